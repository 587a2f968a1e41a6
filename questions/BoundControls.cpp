#include "BoundControls.h"

#include "frmDataAccess.h"

TableRecordset& BoundControl::recordset() const {
    return form_.datQuestions().Recordset();
}
