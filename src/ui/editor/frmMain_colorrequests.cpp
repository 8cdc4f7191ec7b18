// Double-clicks on the grids' swatches ask the colour picker for a new colour; the answer comes
// back as a ColorReply and is taken on activation (frmMain_grids.cpp).
#include <QLineEdit>

#include "color/GbaColor.h"
#include "editor/frmMain.h"
#include "picker/ColorRequest.h"
#include "toolkit/Dialogs.h"
#include "toolkit/FormRegistry.h"
#include "toolkit/StringIds.h"
#include "toolkit/Strings.h"
#include "widgets/ColorGrid.h"
#include "widgets/Swatch.h"

void frmMain::picPrevPreview_DblClick(int Index)
{
    // The actual grid is the search pattern in search mode; in offset mode it shows the ROM.
    if (!isSearchMode() || doc->code(PaletteDocument::Side::Actual, Index).isEmpty())
        return;
    AskPickerForColor(registry(), ColorRequest::actual(Index, ColorToColorRef(picPrevPreview[Index]->color())));
}

void frmMain::picChgPreview_DblClick(int Index)
{
    const QString code = doc->code(PaletteDocument::Side::Changed, Index);
    if (code.isEmpty())
        return;
    if (!IsValidColorCode(code)
        && !registry().dialogs().question(this, Str(StringId::Main::EditUnrealColor)))
        return;
    AskPickerForColor(registry(), ColorRequest::changed(Index, ColorToColorRef(picChgPreview[Index]->color())));
}

void frmMain::takeColorReply(const ColorReply &reply) { colorReply = reply; }
