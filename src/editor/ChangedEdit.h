#pragma once
#include <QString>

#include "editor/EditHistory.h"

class frmMain;

// One undo step for an edit of the changed bank: made on construction, the step is recorded
// when it goes out of scope, if the bank, the grid or its index changed meanwhile. Typing in
// the boxes during the edit is part of it.
class ChangedEdit
{
public:
    ChangedEdit(frmMain *window, QString name);
    ~ChangedEdit();
    ChangedEdit(const ChangedEdit &) = delete;
    ChangedEdit &operator=(const ChangedEdit &) = delete;

private:
    frmMain *window_;
    QString name_;
    ChangedState before_;
    bool outermost_ = false;
};
