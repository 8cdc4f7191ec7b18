// Search mode, and "Load Next Palette" / "Load Previous Palette": the document searches and
// steps.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <optional>

#include "toolkit/Dialogs.h"
#include "toolkit/FormRegistry.h"
#include "toolkit/Strings.h"
#include "app/modMain.h"
#include "color/GbaColor.h"
#include "rom/OffsetText.h"
#include "rom/PaletteRecord.h"
#include "rom/PaletteSearch.h"
#include "rom/RomFile.h"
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
