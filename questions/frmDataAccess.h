#pragma once

#include "BoundControls.h"
#include "DataControl.h"

#include <QString>
#include <array>
#include <chrono>
#include <memory>

// The hidden window that holds the data control over the question table and the controls
// bound to its fields. Never shown; nothing is drawn.
class frmDataAccess {
public:
    // busyTimeout: how long a walk waits for another program's lock on the file to clear.
    explicit frmDataAccess(QString databaseName = QStringLiteral("db1.mdb"),
                           std::chrono::milliseconds busyTimeout = std::chrono::seconds(3));
    ~frmDataAccess();
    frmDataAccess(const frmDataAccess&) = delete;
    frmDataAccess& operator=(const frmDataAccess&) = delete;

    // Opens the database and the recordset over "Sheet1"; a second Load does nothing. No
    // record is current and no lock is held until a walk moves to its first or last record;
    // a walk takes the write lock only once it has a mark to write. Throws
    // QuestionDatabaseError.
    void Load();
    // Closes the recordset and the database; nothing to do when never loaded.
    void Unload();
    bool IsLoaded() const;
    // Repaint request of the hidden window: moves nothing, changes nothing.
    void Refresh();

    // Refers to the data control; loads the window first when it is not loaded.
    DataControl& datQuestions();

    // The bound controls, showing the fields of the current record.
    BoundText Question{*this, BoundField::Question};
    BoundText Correct{*this, BoundField::Correct};
    std::array<BoundText, 3> Incorrect{BoundText{*this, BoundField::Alt1},
                                       BoundText{*this, BoundField::Alt2},
                                       BoundText{*this, BoundField::Alt3}};
    BoundLabel DiffLevel{*this, BoundField::Difficulty};
    BoundLabel AgeLevel{*this, BoundField::AgeGroup};
    BoundCheckBox Used{*this};

private:
    QString databaseName_;
    std::chrono::milliseconds busyTimeout_;
    std::unique_ptr<DataControl> data_;
};
