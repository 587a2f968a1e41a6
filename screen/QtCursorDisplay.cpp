/*
 * Keeps a show/hide count and touches Qt's override cursor only when the count crosses between 0
 * and -1.
 */
#include "QtCursorDisplay.h"

#include <QCursor>
#include <QGuiApplication>

int32_t QtCursorDisplay::ShowCursor(bool show) {
    const bool wasShown = count_ >= 0;
    count_ += show ? 1 : -1;
    const bool shown = count_ >= 0;
    if (qGuiApp && wasShown && !shown)
        QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    else if (qGuiApp && !wasShown && shown)
        QGuiApplication::restoreOverrideCursor();
    return count_;
}
