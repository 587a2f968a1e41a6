/*
 * Looks the recordset up through the form at each call, so the controls keep no field values.
 */
#include "BoundControls.h"

#include "CaptionNumbers.h"
#include "frmDataAccess.h"

TableRecordset& BoundControl::recordset() const {
    return form_.datQuestions().Recordset();
}

std::optional<double> BoundLabel::Number() const {
    if (const auto whole = fieldInteger())
        return static_cast<double>(*whole);
    return CaptionNumber(Caption());
}
