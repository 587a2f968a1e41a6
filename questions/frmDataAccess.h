#pragma once

#include "DataControl.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>

// A bound text control: holds one text field of the current record.
struct BoundText {
    QString Text;
};

// A bound label: its caption is the field's value as text.
struct BoundLabel {
    QString Caption;
};

// The bound check box of the Used mark: 0 clear, 1 ticked, 2 greyed. Setting it changes only
// the control; the data control writes it back when the record position next moves.
struct BoundCheckBox {
    int16_t Value = 0;
};

// The hidden window that holds the data control over the question table and the controls
// bound to its fields. Never shown; it need not be drawn.
class frmDataAccess {
public:
    explicit frmDataAccess(QString databaseName = QStringLiteral("db1.mdb"));
    ~frmDataAccess();

    // Opens the database and its recordset over "Sheet1", first record current; a second
    // Load does nothing. Throws QuestionDatabaseError.
    void Load();
    // Closes the recordset and the database; nothing to do when never loaded.
    void Unload();
    bool IsLoaded() const;
    // Repaint request of the hidden window: moves nothing, changes nothing.
    void Refresh();

    // Refer to the data control; loads the window first when it is not loaded.
    DataControl& datQuestions();

    // The bound controls, holding the fields of the current record.
    BoundText Question;
    BoundText Correct;
    std::array<BoundText, 3> Incorrect;
    BoundLabel DiffLevel;
    BoundLabel AgeLevel;
    BoundCheckBox Used;

private:
    QString databaseName_;
    std::unique_ptr<DataControl> data_;
};
