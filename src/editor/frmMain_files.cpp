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
#include <cerrno>
#include <optional>

#include "io/SafeFile.h"
#include "toolkit/Dialogs.h"
#include "toolkit/FileMessages.h"
#include "toolkit/FormRegistry.h"
#include "toolkit/Strings.h"
#include "app/modMain.h"
#include "rom/OffsetText.h"
#include "editor/frmMain.h"
#include "palfiles/PaletteFormats.h"
#include "toolkit/clsCommonDialog.h"

namespace {

// No palette file comes near this; anything past it is never looked at.
constexpr qint64 readLimit = 16 * 1024 * 1024;
// The longest start of a file that a byte format reads (Tile Layer Pro: header and colours).
constexpr qsizetype longestByteFormat = 772;

// The reason a file was refused, with the file's name, for a line of its own.
QString rejectionText(const QString &path, const PaletteRead &read)
{
    const QString name = QFileInfo(path).fileName();
    switch (read.fault) {
    case PaletteFault::CountMismatch:
        return Str(StringId::PaletteFile::CountMismatch).arg(name);
    case PaletteFault::BadValue:
        // One pass, so a "%2" in the name stays as it is.
        return Str(StringId::PaletteFile::BadValue).arg(name, QString::number(read.line));
    case PaletteFault::NotIndexed:
        return Str(StringId::Tiles::NotIndexed).arg(name);
    case PaletteFault::Damaged:
        return Str(StringId::Tiles::DamagedPicture).arg(name);
    case PaletteFault::None:
    case PaletteFault::NotAPalette:
        break;
    }
    return Str(StringId::PaletteFile::NotAPalette).arg(name);
}

// The format of a file type; a chooser that names no type gets the first, as the dialog
// preselects it.
const PaletteFormat &formatOf(int filterIndex)
{
    const PaletteFormat *format = paletteFormat(filterIndex);
    return format ? *format : paletteFormats().front();
}

// The bytes of a palette file, or nothing when it cannot be read at all (a pipe or a device
// chosen by name is never opened for reading).
std::optional<QByteArray> readPaletteFile(const QString &path, FileIo::PathKind &kind)
{
    FileIo::WholeRead read = FileIo::readFile(path, readLimit);
    kind = read.kind;
    if (!read.ok)
        return std::nullopt;
    if (!read.complete) {
        // Cut off at a line end, so a text reader never meets a value cut in two; the byte
        // formats need only their first bytes.
        const qsizetype lastLineEnd = read.bytes.lastIndexOf('\n');
        if (lastLineEnd >= longestByteFormat)
            read.bytes.truncate(lastLineEnd + 1);
    }
    return read.bytes;
}

// Replaces the file whole or leaves it as it was (SafeFile). A file marked read-only (no
// write bit for anyone) stays as it is, also for a user who could replace it.
SafeFile::Result writePaletteFile(const QString &path, const QByteArray &bytes)
{
    const QFileInfo target(path);
    const QFileDevice::Permissions writable =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (target.isFile() && !(target.permissions() & writable)) {
        SafeFile::Result refused;
        refused.error = FileIo::errorText(EACCES);
        return refused;
    }
    return SafeFile::write(path, bytes);
}

// The message for a palette file that could not be read or written: a pipe, socket or device
// chosen by mistake is named for what it is; anything else gets the plain message.
bool namedForWhatItIs(FileIo::PathKind kind)
{
    return kind == FileIo::PathKind::Fifo || kind == FileIo::PathKind::Socket || kind == FileIo::PathKind::Device
        || kind == FileIo::PathKind::Other;
}

QString palettePathMessage(const QString &path, FileIo::PathKind kind, int plainMessage)
{
    return namedForWhatItIs(kind) ? notAFileMessage(path, kind) : Str(plainMessage).arg(QDir::toNativeSeparators(path));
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
    if (written.outcome == FileIo::WriteOutcome::Damaged) {
        registry().dialogs().warning(this, Str(StringId::FileMessage::PaletteFilePartlyWritten).arg(QDir::toNativeSeparators(path), written.error));
        return;
    }
    QString message = palettePathMessage(path, written.kind, StringId::Message::CannotWritePaletteFile);
    // The system's reason on a line of its own, where the message does not say what stands
    // in the file's place.
    if (!namedForWhatItIs(written.kind)) {
        const QString reason = written.kind == FileIo::PathKind::Folder ? FileIo::errorText(EISDIR) : written.error;
        if (!reason.isEmpty())
            message += u'\n' + reason;
    }
    registry().dialogs().warning(this, message);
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
                                             + rejectionText(path, read));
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
