#pragma once

#include "TaskBarWindows.h"

// Hides and shows the task bar, looking it up afresh at every call.
class ViewTaskBar {
public:
    explicit ViewTaskBar(TaskBarWindows& windows) : windows_(windows) {}
    void HideTaskBar();
    void ShowTaskBar();

private:
    TaskBarWindows& windows_;
};
