#include "frmDataAccess.h"

frmDataAccess::frmDataAccess(QString databaseName, std::chrono::milliseconds busyTimeout)
    : databaseName_(std::move(databaseName)), busyTimeout_(busyTimeout) {}

frmDataAccess::~frmDataAccess() = default;

void frmDataAccess::Load() {
    if (!data_)
        data_ = std::make_unique<DataControl>(databaseName_, busyTimeout_);
}

void frmDataAccess::Unload() {
    data_.reset();
}

bool frmDataAccess::IsLoaded() const {
    return data_ != nullptr;
}

void frmDataAccess::Refresh() {
    // Nothing is drawn on the hidden window, so there is nothing to repaint.
}

DataControl& frmDataAccess::datQuestions() {
    Load();
    return *data_;
}
