// Palette files: a whole bank of either grid exported to, or imported from, a file in one of
// the four palette formats. The file type chosen in the dialog decides the format.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <algorithm>
#include <optional>

#include "toolkit/Dialogs.h"
#include "toolkit/FormRegistry.h"
#include "toolkit/Strings.h"
#include "app/modMain.h"
#include "rom/OffsetText.h"
#include "editor/ChangedEdit.h"
#include "editor/frmMain.h"
#include "palfiles/PaletteFormats.h"
#include "toolkit/clsCommonDialog.h"

namespace {

// No palette file comes near this; anything past it is never looked at.
constexpr qint64 readLimit = 16 * 1024 * 1024;
// The longest start of a file that a byte format reads (Tile Layer Pro: header and colours).
constexpr qsizetype longestByteFormat = 772;

// The format of a file type; a chooser that names no type gets the first, as the dialog
// preselects it.
const PaletteFormat &formatOf(int filterIndex)
{
    const PaletteFormat *format = paletteFormat(filterIndex);
    return format ? *format : paletteFormats().front();
}

// The bytes of a palette file, or nothing when it cannot be read at all.
std::optional<QByteArray> readPaletteFile(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.read(readLimit);
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    if (!file.atEnd()) {
        // Cut off at a line end, so a text reader never meets a value cut in two; the byte
        // formats need only their first bytes.
        const qsizetype lastLineEnd = bytes.lastIndexOf('\n');
        if (lastLineEnd >= longestByteFormat)
            bytes.truncate(lastLineEnd + 1);
    }
    return bytes;
}

// Replaces the file whole or leaves it as it was: the new contents go to a temporary file in
// the same folder, which then takes the file's place.
bool writePaletteFile(const QString &path, const QByteArray &bytes)
{
    const QFileInfo target(path);
    if (target.exists()) {
        // A file marked read-only (no write bit for anyone) stays as it is, also for a user who
        // could replace it; a folder or a device is no palette file.
        const QFileDevice::Permissions writable =
            QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
        if (!target.isFile() || !(target.permissions() & writable))
            return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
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

void frmMain::mnuExportPrevPal_Click() { ExportPaletteFile(ws.prevPalColors); }
void frmMain::mnuExportChgPal_Click() { ExportPaletteFile(ws.chgPalColors); }

void frmMain::ExportPaletteFile(const std::array<QString, PaletteWorkspace::BankSize> &bank)
{
    clsCommonDialog dialog(*registry().context().chooser);
    const QString path = dialog.ShowSave(this, Str(StringId::Main::ExportTitle), QStringLiteral("palette_") + txtOffset->text(),
                                         QString(), paletteFilter(), clsCommonDialog::saveFlags);
    ws.paletteFilterIndex = dialog.FilterIndex();
    if (path.isEmpty())
        return;
    showStatus(QString());
    // The chosen type decides the contents, whatever the name's extension says.
    if (!writePaletteFile(path, formatOf(ws.paletteFilterIndex).writer(bank))) {
        registry().dialogs().warning(this, Str(StringId::Message::CannotWritePaletteFile).arg(QDir::toNativeSeparators(path)));
        return;
    }
    showStatus(Str(StringId::Editing::Exported).arg(bank.size()).arg(QFileInfo(path).fileName()));
}

QString frmMain::choosePaletteFile()
{
    clsCommonDialog dialog(*registry().context().chooser);
    const QString path = dialog.ShowOpen(this, Str(StringId::Main::ImportTitle), QString(), paletteFilter(),
                                         clsCommonDialog::openFlags);
    ws.paletteFilterIndex = dialog.FilterIndex();
    return path;
}

frmMain::ImportRead frmMain::readImportFile(std::array<QString, PaletteWorkspace::BankSize> &bank, QString &path)
{
    path = choosePaletteFile();
    if (path.isEmpty())
        return ImportRead::Cancelled;
    showStatus(QString());
    const std::optional<QByteArray> bytes = readPaletteFile(path);
    if (!bytes) {
        // A file that cannot be read says nothing about the palette: everything stays.
        registry().dialogs().warning(this, Str(StringId::Message::CannotReadPaletteFile).arg(QDir::toNativeSeparators(path)));
        return ImportRead::Unreadable;
    }
    const std::optional<PaletteBank> read = wholeBank(formatOf(ws.paletteFilterIndex).reader(*bytes));
    if (!read)
        return ImportRead::Rejected;
    bank = *read;
    return ImportRead::Accepted;
}

void frmMain::mnuImportPrevPal_Click()
{
    PaletteBank bank;
    QString path;
    switch (readImportFile(bank, path)) {
    case ImportRead::Cancelled:
    case ImportRead::Unreadable:
        return;
    case ImportRead::Rejected:
        failImport(true);
        return;
    case ImportRead::Accepted:
        break;
    }

    // The whole file was accepted: the actual palettes no longer come from the ROM.
    ws.prevPalOffsets.fill(QString());
    ws.prevPalCompressed.fill(0);
    txtOffset->setText(OffsetText::NoOffset);

    ws.prevPalColors = bank;
    ws.suppressPrevRefresh = true;
    for (int c = 0; c < ColorCount; ++c)
        txtPrevPal[c]->setText(ws.prevPalColors[c]);
    txtPrevPalIndex->setText(QStringLiteral("1"));
    ws.suppressPrevRefresh = false;

    setCommand(mnuCopyPal, true);
    setCommand(mnuClearPal, true);
    setCommand(mnuExportPrevPal, true);
    cmdLoadPalette->setEnabled(true);
    // A new palette to search for: its search starts at the beginning of the ROM, and the last
    // find, whose place the offset box no longer shows, is nowhere to write (Replace would
    // otherwise write over the ROM's header at offset 0).
    resetSearchStart();
    refreshReplaceCommand();
    showImportedStatus(path, PaletteWorkspace::BankSize, 1);
}

void frmMain::showImportedStatus(const QString &path, int colours, int index)
{
    const QString name = QFileInfo(path).fileName();
    if (colours >= PaletteWorkspace::BankSize)
        showStatus(Str(StringId::Editing::ImportedWholeBank).arg(colours).arg(name));
    else
        showStatus(Str(StringId::Editing::ImportedIntoPalette).arg(colours).arg(name).arg(index));
}

void frmMain::failImport(bool actual)
{
    // The file changed nothing: only the Clear, with its scope, empties the bank.
    if (actual)
        mnuClearPal_Click();
    else
        mnuClearPal2_Click();
    (actual ? txtPrevPalIndex : txtChgPalIndex)->setText(QString());
    for (QAction *command : actual ? std::array{mnuPrevPrPal, mnuNextPrPal} : std::array{mnuPrevChPal, mnuNextChPal})
        setCommand(command, false);
    registry().dialogs().error(this, Str(StringId::Main::InvalidPaletteLoaded));
}

void frmMain::mnuImportChgPal_Click()
{
    PaletteBank bank;
    QString path;
    const ImportRead read = readImportFile(bank, path);
    if (read == ImportRead::Unreadable)
        return;
    // The import, or the Clear of a rejected file, is one step of the history.
    std::optional<ChangedEdit> edit;
    if (read != ImportRead::Cancelled)
        edit.emplace(this, Str(StringId::Editing::ImportFrom).arg(QFileInfo(path).fileName()));
    if (read == ImportRead::Rejected) {
        failImport(false);
        return;
    }
    if (read == ImportRead::Accepted) {
        // Palette 1 goes on screen without being stored over the index shown before.
        ws.chgPalColors = bank;
        ws.suppressChgStore = true;
        for (int c = 0; c < ColorCount; ++c)
            txtChgPal[c]->setText(ws.chgPalColors[c]);
        txtChgPalIndex->setText(QStringLiteral("1"));
        ws.suppressChgStore = false;

        // The grid now shows a whole palette 1: it can be exported, and written where the
        // window knows where to write; Replace is otherwise left as it was.
        const bool whole = gridComplete(txtChgPal);
        setCommand(mnuExportChgPal, whole);
        if (whole && replaceTargetKnown())
            cmdReplacePalette->setEnabled(true);
        setCommand(mnuPrevChPal, false);
        showImportedStatus(path, PaletteWorkspace::BankSize, 1);
    }
    // Also after a cancel: the way back to a palette after a failed import.
    setCommand(mnuNextChPal, true);
}
