#pragma once

#include "DataControl.h"

#include <QString>
#include <cstdint>
#include <optional>

class frmDataAccess;

// A control of frmDataAccess bound to one field of the current record. It reads the record
// when asked, so a walk pays only for the fields it looks at; referring to it loads the window
// when it is not loaded.
class BoundControl {
public:
    BoundControl(frmDataAccess& form, BoundField field) : form_(form), field_(field) {}

protected:
    TableRecordset& recordset() const;
    QString fieldText() const { return recordset().FieldText(field_); }
    std::optional<sqlite3_int64> fieldInteger() const { return recordset().FieldInteger(field_); }

private:
    frmDataAccess& form_;
    BoundField field_;
};

// A bound rich text box: its default value is the field's stored text, caret codes and all.
class BoundText : public BoundControl {
public:
    using BoundControl::BoundControl;
    QString Text() const { return fieldText(); }
};

// A bound label: its caption is the field's value as text.
class BoundLabel : public BoundControl {
public:
    using BoundControl::BoundControl;
    QString Caption() const { return fieldText(); }
    // The caption read as a number, as CaptionNumber reads it; empty when it is none. A whole
    // number stored as such is taken without making its text, which a walk would pay for on
    // every record.
    std::optional<double> Number() const;
};

// The bound check box of the Used mark: 0 clear, 1 ticked, 2 greyed. Setting it changes only
// the control; the data control writes it back when the record position next moves.
class BoundCheckBox : public BoundControl {
public:
    explicit BoundCheckBox(frmDataAccess& form) : BoundControl(form, BoundField::Used) {}
    int16_t Value() const { return recordset().UsedValue(); }
    // The field's stored value as text, for naming an odd one.
    QString StoredText() const { return fieldText(); }
    void setValue(int16_t value) { recordset().setUsedValue(value); }
};
