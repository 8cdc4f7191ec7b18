// Palette files: either grid's bank exported to a file of the type chosen in the dialog, or a
// palette file imported into it. An import is read by what the file holds; the chosen type only
// breaks ties.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <optional>

#include "io/SafeFile.h"
#include "toolkit/Dialogs.h"
#include "toolkit/FileMessages.h"
#include "toolkit/FormRegistry.h"
#include "toolkit/Strings.h"
#include "app/modMain.h"
#include "rom/OffsetText.h"
#include "editor/ChangedEdit.h"
#include "editor/frmMain.h"
#include "palfiles/PaletteFile.h"
#include "palfiles/PaletteFormats.h"
#include "toolkit/clsCommonDialog.h"

namespace {

// The palette index a grid's index box shows; 1 when it shows none.
int shownIndex(const QLineEdit *indexBox)
{
    const int index = indexBox->text().trimmed().toInt();
    return index >= 1 && index <= PaletteWorkspace::PaletteCount ? index : 1;
}

// The format of a file type; a chooser that names no type gets the first, as the dialog
// preselects it.
const PaletteFormat &formatOf(int filterIndex)
{
    const PaletteFormat *format = paletteFormat(filterIndex);
    return format ? *format : paletteFormats().front();
}

} // namespace

void frmMain::connectFileHandlers()
{
    // The image buttons trigger their menu items.
    connect(mnuImportPrevPal, &QAction::triggered, this, &frmMain::mnuImportPrevPal_Click);
    connect(mnuExportPrevPal, &QAction::triggered, this, &frmMain::mnuExportPrevPal_Click);
    connect(mnuImportChgPal, &QAction::triggered, this, &frmMain::mnuImportChgPal_Click);
    connect(mnuExportChgPal, &QAction::triggered, this, &frmMain::mnuExportChgPal_Click);
}

void frmMain::mnuExportPrevPal_Click() { ExportPaletteFile(ws.prevPalColors, txtPrevPal, shownIndex(txtPrevPalIndex)); }
void frmMain::mnuExportChgPal_Click() { ExportPaletteFile(ws.chgPalColors, txtChgPal, shownIndex(txtChgPalIndex)); }

void frmMain::ExportPaletteFile(const std::array<QString, PaletteWorkspace::BankSize> &bank,
                                const std::array<QLineEdit *, ColorCount> &grid, int paletteIndex)
{
    clsCommonDialog dialog(*registry().context().chooser);
    const QString path = dialog.ShowSave(this, Str(StringId::Main::ExportTitle), QStringLiteral("palette_") + txtOffset->text(),
                                         startFolder(RecentFiles::Kind::Palette), paletteExportFilter(), clsCommonDialog::saveFlags);
    ws.paletteFilterIndex = dialog.FilterIndex();
    rememberFolder(RecentFiles::Kind::Palette, path);
    if (path.isEmpty())
        return;
    showStatus(QString());
    // The chosen type decides the contents, whatever the name's extension says.
    QStringList shownColors;
    for (const QLineEdit *box : grid)
        shownColors.append(box->text());
    const SafeFile::Result written = writePaletteFile(path, formatOf(ws.paletteFilterIndex).writer(bank, {paletteIndex, ws.gameCode, shownColors}));
    if (written.ok()) {
        showStatus(Str(StringId::Editing::Exported).arg(QFileInfo(path).fileName()));
        return;
    }
    registry().dialogs().warning(this, paletteWriteFailureText(path, written));
}

QString frmMain::choosePaletteFile()
{
    clsCommonDialog dialog(*registry().context().chooser);
    const QString path = dialog.ShowOpen(this, Str(StringId::Main::ImportTitle), startFolder(RecentFiles::Kind::Palette),
                                         paletteImportFilter() + allPaletteFilesFilter(Str(StringId::MainStatus::AllPaletteFiles)),
                                         clsCommonDialog::openFlags);
    ws.paletteFilterIndex = dialog.FilterIndex();
    rememberFolder(RecentFiles::Kind::Palette, path);
    return path;
}

frmMain::ImportRead frmMain::readImportFile(PaletteRead &read, QString &path)
{
    path = choosePaletteFile();
    if (path.isEmpty())
        return ImportRead::Cancelled;
    showStatus(QString());
    FileIo::PathKind kind = FileIo::PathKind::Missing;
    const std::optional<QByteArray> bytes = readPaletteFile(path, kind);
    if (!bytes) {
        // A file that cannot be read says nothing about the palette: everything stays.
        registry().dialogs().warning(this, palettePathMessage(path, kind, StringId::Message::CannotReadPaletteFile));
        return ImportRead::Unreadable;
    }
    read = readPalette(*bytes, ws.paletteFilterIndex);
    if (!read) {
        // A wrong file picked costs nothing: no cell, index or arrow changes.
        registry().dialogs().error(this, Str(StringId::Main::InvalidPaletteLoaded) + QLatin1Char('\n')
                                             + paletteRejectionText(path, read));
        return ImportRead::Rejected;
    }
    return ImportRead::Accepted;
}

int frmMain::placeImport(PaletteBank &bank, const std::array<QLineEdit *, ColorCount> &grid, QLineEdit *indexBox,
                         bool &suppress, const QStringList &colors)
{
    // The grid shows the palette the file's first colour went to, without being stored over
    // the index shown before.
    const int index = placeColors(bank, colors, shownIndex(indexBox));
    suppress = true;
    for (int c = 0; c < ColorCount; ++c)
        grid[c]->setText(bank[PaletteWorkspace::cell(index, c)]);
    indexBox->setText(QString::number(index));
    suppress = false;
    emit palettesChanged();
    return index;
}

void frmMain::showImportedStatus(const QString &path, int colours, int index)
{
    const QString name = QFileInfo(path).fileName();
    const int last = std::min(PaletteWorkspace::PaletteCount, index + (colours - 1) / ColorCount);
    if (last == index)
        showStatus(Str(StringId::Editing::ImportedIntoPalette).arg(colours).arg(name).arg(index));
    else
        showStatus(Str(StringId::Editing::ImportedIntoPalettes).arg(colours).arg(name).arg(index).arg(last));
}

void frmMain::mnuImportPrevPal_Click()
{
    PaletteRead read;
    QString path;
    if (readImportFile(read, path) != ImportRead::Accepted)
        return;

    const int index = placeImport(ws.prevPalColors, txtPrevPal, txtPrevPalIndex, ws.suppressPrevRefresh, read.colors);
    // The palettes the file covers no longer come from the ROM: all of them for a whole bank.
    const int firstCell = PaletteWorkspace::cell(index, 0);
    const int lastCell = std::min<int>(PaletteWorkspace::BankSize, firstCell + int(read.colors.size())) - 1;
    for (int palette = firstCell / ColorCount; palette <= lastCell / ColorCount; ++palette) {
        ws.prevPalOffsets[palette].clear();
        ws.prevPalCompressed[palette] = 0;
    }
    txtOffset->setText(OffsetText::NoOffset);

    // A whole bank always fills the grid; fewer colours may leave some of its boxes as they were.
    const bool whole = gridComplete(txtPrevPal);
    setCommand(mnuCopyPal, true);
    setCommand(mnuClearPal, true);
    setCommand(mnuExportPrevPal, whole);
    cmdLoadPalette->setEnabled(txtPrevPal[0]->text().size() == 4);
    // A new palette to search for: its search starts at the beginning of the ROM, and the last
    // find, whose place the offset box no longer shows, is nowhere to write (Replace would
    // otherwise write over the ROM's header at offset 0).
    resetSearchStart();
    refreshReplaceCommand();
    showImportedStatus(path, int(read.colors.size()), index);
}

void frmMain::mnuImportChgPal_Click()
{
    PaletteRead read;
    QString path;
    const ImportRead outcome = readImportFile(read, path);
    if (outcome == ImportRead::Unreadable || outcome == ImportRead::Rejected)
        return;
    if (outcome == ImportRead::Accepted) {
        const ChangedEdit edit(this, Str(StringId::Editing::ImportFrom).arg(QFileInfo(path).fileName()));
        const int index = placeImport(ws.chgPalColors, txtChgPal, txtChgPalIndex, ws.suppressChgStore, read.colors);

        // The grid can be exported once whole, and written where the window knows where to
        // write; Replace is otherwise left as it was.
        const bool whole = gridComplete(txtChgPal);
        setCommand(mnuExportChgPal, whole);
        if (whole && replaceTargetKnown())
            cmdReplacePalette->setEnabled(true);
        setChangedArrows(index);
        showImportedStatus(path, int(read.colors.size()), index);
        return;
    }
    // After a cancel: the way back to a palette when the index box shows none.
    setCommand(mnuNextChPal, true);
}
