/*
 * Starts a game without a database file and follows the error from its message box to the closed
 * window.
 */
#include "GameFixture.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTimer>

using DatabaseErrors = GameFixture;

TEST_F(DatabaseErrors, AMissingDatabaseIsReportedAndTheGameClosesThroughItsShutdown) {
    StartGame();
    QString shown;
    // Queued before the key press because the message box blocks inside it; without this answer
    // Press would not return.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
        }
    });
    const std::size_t mark = Mark();
    Press(Qt::Key_F12);
    EXPECT_TRUE(shown.contains("db1.mdb")) << shown.toStdString();
    EXPECT_TRUE(main->FatalErrorReported());
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(LogSince(mark).contains("SetWindowPos(0x7, 0x0, 0, 0, 0, 0, 0x40)"));
    EXPECT_GE(cursor.count, 0);
    // SQLite can create a missing file when it opens one, so the failed attempt must leave none
    // behind.
    EXPECT_FALSE(QFile::exists(databasePath));
}
