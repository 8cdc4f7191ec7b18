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
#include "toolkit/modMain.h"
#include "rom/OffsetText.h"
#include "editor/frmMain.h"
#include "palfiles/PaletteFile.h"
#include "palfiles/PaletteFormats.h"
#include "toolkit/clsCommonDialog.h"

namespace {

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

void frmMain::mnuExportPrevPal_Click() { ExportPaletteFile(PaletteDocument::Side::Actual); }
void frmMain::mnuExportChgPal_Click() { ExportPaletteFile(PaletteDocument::Side::Changed); }

void frmMain::ExportPaletteFile(PaletteDocument::Side side)
{
    clsCommonDialog dialog(*registry().context().chooser);
    const QString path = dialog.ShowSave(this, Str(StringId::Main::ExportTitle), QStringLiteral("palette_") + doc->offsetText(),
                                         startFolder(RecentFiles::Kind::Palette), paletteExportFilter(), clsCommonDialog::saveFlags);
    filterIndex = dialog.FilterIndex();
    rememberFolder(RecentFiles::Kind::Palette, path);
    if (path.isEmpty())
        return;
    showStatus(QString());
    // The chosen type decides the contents, whatever the name's extension says.
    const PaletteDocument::Codes &grid = doc->codes(side);
    const QStringList shownColors(grid.cbegin(), grid.cend());
    const SafeFile::Result written = writePaletteFile(
        path, formatOf(filterIndex).writer(doc->bank(side), {doc->index(side), doc->rom().gameCode, shownColors}));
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
    filterIndex = dialog.FilterIndex();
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
    read = readPalette(*bytes, filterIndex);
    if (!read) {
        // A wrong file picked costs nothing: no cell, index or arrow changes.
        registry().dialogs().error(this, Str(StringId::Main::InvalidPaletteLoaded) + QLatin1Char('\n')
                                             + paletteRejectionText(path, read));
        return ImportRead::Rejected;
    }
    return ImportRead::Accepted;
}

void frmMain::showImportedStatus(const QString &path, int colours, int index)
{
    const QString name = QFileInfo(path).fileName();
    const int last = std::min(PaletteDocument::PaletteCount, index + (colours - 1) / ColorCount);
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
    const int index = doc->importColours(PaletteDocument::Side::Actual, read.colors, QFileInfo(path).fileName());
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
        const int index = doc->importColours(PaletteDocument::Side::Changed, read.colors, QFileInfo(path).fileName());
        showImportedStatus(path, int(read.colors.size()), index);
        return;
    }
    // After a cancel: the way back to a palette when the index box shows none.
    doc->importChangedCancelled();
}
