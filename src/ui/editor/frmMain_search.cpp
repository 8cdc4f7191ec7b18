// Search mode, and "Load Next Palette" / "Load Previous Palette": the document searches and
// steps.
#include <QAction>
#include <QRadioButton>

#include "editor/frmMain.h"

void frmMain::connectSearchHandlers()
{
    connect(optSearch, &QRadioButton::toggled, this, [this](bool selected) {
        if (selected)
            optSearch_Click();
    });
    // cmdNextPal and cmdPrevPal trigger these menu items.
    connect(mnuNextPal, &QAction::triggered, this, &frmMain::mnuNextPal_Click);
    connect(mnuPrevPal, &QAction::triggered, this, &frmMain::mnuPrevPal_Click);
}

void frmMain::optSearch_Click() { doc->chooseSearchMode(); }
void frmMain::mnuNextPal_Click() { doc->stepPalette(true); }
void frmMain::mnuPrevPal_Click() { doc->stepPalette(false); }
