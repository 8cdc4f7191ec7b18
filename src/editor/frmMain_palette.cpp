// The offset box, Load in offset mode, the two palette reads, the layout box, the switch into
// offset mode and Replace.
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QUndoStack>
#include <algorithm>
#include <optional>

#include "toolkit/Dialogs.h"
#include "toolkit/FileMessages.h"
#include "toolkit/FormRegistry.h"
#include "toolkit/ReplaceMessages.h"
#include "toolkit/Strings.h"
#include "app/modMain.h"
#include "color/GbaColor.h"
#include "rom/OffsetText.h"
#include "rom/PaletteRecord.h"
#include "rom/PaletteReplace.h"
#include "rom/RomFile.h"
#include "editor/frmMain.h"
#include "widgets/ColorGrid.h"

namespace {

// The 16 codes of a grid to write; nothing unless every box holds a whole code.
std::optional<PaletteRecord::PaletteCodes> completeCodes(const std::array<QLineEdit *, frmMain::ColorCount> &boxes)
{
    PaletteRecord::PaletteCodes codes;
    for (int c = 0; c < frmMain::ColorCount; ++c) {
        const QString text = boxes[c]->text();
        if (text.size() != 4 || !IsHexText(text))
            return std::nullopt;
        codes[c] = text;
    }
    return codes;
}

} // namespace

void frmMain::connectPaletteHandlers()
{
    connect(txtOffset, &QLineEdit::textChanged, this, &frmMain::txtOffset_Change);
    connect(cmdLoadPalette, &QPushButton::clicked, this, &frmMain::cmdLoadPalette_Click);
    connect(cmdReplacePalette, &QPushButton::clicked, this, &frmMain::cmdReplacePalette_Click);
    connect(chkCompressed, &QCheckBox::toggled, this, &frmMain::chkCompressed_Click);
    connect(optOffset, &QRadioButton::toggled, this, [this](bool selected) {
        if (selected)
            optOffset_Click();
    });
}

// The system's grey text: dark enough to read on an invalid colour's back colour, unlike the
// style's disabled text.
QColor frmMain::greyText() const { return QColor(0x6D, 0x6D, 0x6D); }

QString frmMain::romDisplayPath() const { return QDir::toNativeSeparators(ws.romPath); }

void frmMain::txtOffset_Change()
{
    const QString text = txtOffset->text();
    const bool offsetMode = !isSearchMode();
    if (offsetMode)
        cmdLoadPalette->setEnabled(!text.isEmpty());
    setCommand(mnuNextPal, false);
    setCommand(mnuPrevPal, false);
    // An empty box holds no offset to bookmark either.
    setCommand(mnuAddBookmarks, !text.isEmpty() && text != OffsetText::NoOffset);
    if (text.isEmpty())
        return;

    const std::optional<quint32> value = OffsetText::Value(text);
    if (!value) {
        // Only pasted text gets here: the key filter lets nothing else in. An offset written
        // as other tools write it (0x1000, $1000) is taken as its digits.
        const QString digits = OffsetText::FromNotation(text, ws.romLength);
        if (digits != text && OffsetText::Value(digits)) {
            txtOffset->setText(digits);
            return;
        }
        registry().dialogs().warning(this, Str(StringId::Main::InvalidHexNumber));
        txtOffset->setText(QString());
        return;
    }
    if (offsetMode) {
        setCommand(mnuNextPal, true);
        setCommand(mnuPrevPal, *value >= RawSize);
    }

    // Past the last whole raw palette: the offset is replaced at once, even while typing.
    if (ws.romPath.isEmpty())
        return;
    const qint64 last = qint64(ws.romLength) - PaletteRecord::RawSize;
    if (qint64(*value) > last) {
        if (holdOffsetClamp(text))
            return;
        // Eight digits from 08000000 on are a GBA ROM address: the offset it points to.
        const QString pointed = OffsetText::FromNotation(text, ws.romLength);
        if (pointed != text) {
            txtOffset->setText(pointed);
            return;
        }
        txtOffset->setText(OffsetText::FromValue(std::max<qint64>(last, 0)));
        reportOffsetClamped(std::max<qint64>(last, 0));
        if (focusWidget() == txtOffset)
            client()->setFocus(Qt::OtherFocusReason);
        setCommand(mnuNextPal, false);
    }
}

void frmMain::cmdLoadPalette_Click()
{
    if (ws.romPath.isEmpty())
        return;
    settleOffsetBox();
    if (ws.romLength < PaletteRecord::RawSize) {
        registry().dialogs().warning(this, Str(StringId::Message::RomTooShortForPalette));
        return;
    }
    setCommand(mnuCopyPal, true);
    setCommand(mnuExportPrevPal, true);
    if (txtOffset->text().isEmpty())
        txtOffset->setText(OffsetText::NoOffset);

    if (isSearchMode()) {
        if (chkCompressed->isChecked())
            SearchCompressedPalette();
        else
            SearchRawPalette();
        txtChgPal_Change(0);
        return;
    }
    const std::optional<quint32> value = OffsetText::Value(txtOffset->text());
    if (!value)
        return;  // the offset box has reported it and emptied itself
    // The offset box never holds more than romLength - 32.
    ws.palOffset = OffsetText::toPalOffset(*value);
    showStatus(QString());
    const bool compressed = chkCompressed->isChecked();
    if (compressed ? ReadCompressedPalette() : ReadRawPalette())
        showLoadedStatus(compressed);
    setCommand(mnuAddBookmarks, true);
}

void frmMain::showLoadedStatus(bool compressed)
{
    showStatus(Str(compressed ? StringId::Editing::LoadedCompressed : StringId::Editing::Loaded)
                   .arg(OffsetText::FromValue(ws.palOffset)));
}

int frmMain::actualBankBase() const
{
    const int index = actualIndex();
    return (index >= 1 && index <= PaletteCount) ? ColorCount * (index - 1) : 0;
}

int frmMain::actualIndexCell() const
{
    const int index = txtPrevPalIndex->text().trimmed().toInt();
    return (index >= 1 && index <= PaletteCount) ? index - 1 : -1;
}

void frmMain::storeLoadedOffset()
{
    const int cell = actualIndexCell();
    if (cell < 0)
        return;
    ws.prevPalOffsets[cell] = txtOffset->text();
    ws.prevPalCompressed[cell] = chkCompressed->isChecked() ? 1 : 0;
}

bool frmMain::ReadRawPalette()
{
    if (ws.romPath.isEmpty())
        return false;
    const RomFile::RomRead read = RomFile::readAt(ws.romPath, ws.palOffset, PaletteRecord::RawSize);
    const std::optional<PaletteRecord::PaletteCodes> codes =
        read.ok ? PaletteRecord::DecodeRawPalette(read.bytes) : std::nullopt;
    if (!codes) {
        // Unreadable, or shorter than when it was opened: the grid and the bank stay.
        reportRomReadFailure(read.kind);
        return false;
    }
    const int base = actualBankBase();
    for (int c = 0; c < ColorCount; ++c) {
        txtPrevPal[c]->setText((*codes)[c]);
        ws.prevPalColors[base + c] = txtPrevPal[c]->text();
    }
    txtOffset->setText(OffsetText::Normalised(txtOffset->text()));
    storeLoadedOffset();
    if (ws.palOffset == 0)
        setCommand(mnuPrevPal, false);
    else if (ws.palOffset >= RawSize && ws.palOffset <= ws.romLength - RawSize)
        setCommand(mnuPrevPal, true);
    return true;
}

bool frmMain::ReadCompressedPalette()
{
    if (ws.romPath.isEmpty())
        return false;
    // As many bytes as a stream that passes the header test can use; fewer at the end of the
    // ROM, where a short stream may still end in time.
    const RomFile::RomRead read = RomFile::readAt(ws.romPath, ws.palOffset, PaletteRecord::MaxStreamSize);
    if (!read.ok) {
        reportRomReadFailure(read.kind);
        return false;
    }
    // The palette is the first 32 bytes the stream decodes to; a literal record reads as it
    // always has.
    const std::optional<PaletteRecord::PaletteCodes> codes = PaletteRecord::ReadCompressedLayout(read.bytes);
    if (!codes) {
        registry().dialogs().warning(this, Str(StringId::Main::NoCompressedPaletteAtOffset));
    } else {
        const int base = actualBankBase();
        for (int c = 0; c < ColorCount; ++c) {
            txtPrevPal[c]->setText((*codes)[c]);
            ws.prevPalColors[base + c] = txtPrevPal[c]->text();
        }
        // Stored as it stands: this read leaves the offset text unnormalised.
        storeLoadedOffset();
    }
    if (ws.palOffset == 0)
        setCommand(mnuPrevPal, false);
    else if (ws.palOffset >= RawSize)
        setCommand(mnuPrevPal, true);
    return codes.has_value();
}

void frmMain::chkCompressed_Click()
{
    ws.compressedMode = chkCompressed->isChecked();
    resetSearchStart();
    // A find in one layout is no place to write the other layout.
    refreshReplaceCommand();
}

void frmMain::optOffset_Click()
{
    SetSearchEditing(true, greyText(), Qt::black);
    resetSearchStart();
    txtOffset->setText(rememberedOffset());
    cmdLoadPalette->setText(Str(StringId::Main::Load));
    if (ws.romPath.isEmpty())
        return;
    // Putting back the text the box already shows runs no change handling, so Load is set here
    // too: in offset mode it is on while the box holds an offset.
    cmdLoadPalette->setEnabled(!txtOffset->text().isEmpty());
    setCommand(mnuClearPal, false);
    if (txtOffset->text().isEmpty())
        return;
    setCommand(mnuNextPal, true);
    cmdLoadPalette_Click();
    txtPrevPalIndex_Change();
    txtChgPal_Change(0);
}

void frmMain::cmdReplacePalette_Click()
{
    // What was loaded from the place about to be overwritten does not look like a palette.
    const QColor invalid = ColorRefToColor(invalidColorBack);
    for (int c = 0; c < ColorCount; ++c) {
        if (prevGrid->backColor(c) == invalid) {
            if (!registry().dialogs().question(this, Str(StringId::Main::UnsafeReplace)))
                return;
            break;
        }
    }
    if (ws.romPath.isEmpty())
        return;
    // Never write to an offset the box does not show, nor half a palette.
    const std::optional<quint32> value = OffsetText::Value(txtOffset->text());
    if (!value) {
        registry().dialogs().warning(this, Str(StringId::Main::InvalidHexNumber));
        return;
    }
    if (!completeCodes(txtChgPal))
        return;
    ws.palOffset = OffsetText::toPalOffset(*value);
    showStatus(QString());

    const bool compressed = ws.compressedMode;
    replaceStep.reset();
    if (!(compressed ? WriteCompressedPalette() : writeRawPalette()))
        return;
    // Only a write that stands is a step of the history.
    if (replaceStep) {
        commitChangedEdits(Str(StringId::Editing::Typing));
        history()->push(replaceStep.release());
    }
    resetSearchStart();
    showStatus(Str(compressed ? StringId::Editing::WroteCompressed : StringId::Editing::Wrote)
                   .arg(ColorCount)
                   .arg(OffsetText::FromValue(ws.palOffset), QFileInfo(ws.romPath).fileName()));
    // In offset mode the actual grid shows what the ROM now holds there; in search mode it
    // keeps the colours searched for, so the next search finds the next place.
    showRomPaletteAt(ws.palOffset, compressed);
}

bool frmMain::writeRawPalette()
{
    return replaceInRom(false);
}

bool frmMain::WriteCompressedPalette()
{
    return replaceInRom(true);
}

bool frmMain::replaceInRom(bool compressed)
{
    const std::optional<PaletteRecord::PaletteCodes> codes = completeCodes(txtChgPal);
    if (!codes || ws.romPath.isEmpty())
        return false;
    const PaletteReplace::Result plan = PaletteReplace::Prepare(ws.romPath, ws.palOffset, *codes, compressed);
    if (plan.outcome != PaletteReplace::Outcome::Ready) {
        reportReplaceFailure(plan);
        return false;
    }
    if (!confirmWritableRom())
        return false;
    const PaletteReplace::Result written = PaletteReplace::Apply(ws.romPath, plan);
    emit romChanged();
    if (written.outcome != PaletteReplace::Outcome::Written) {
        reportReplaceFailure(written);
        return false;
    }
    // Replace makes it a step once the write stands.
    replaceStep = std::make_unique<RomWriteCommand>(this, Str(StringId::Editing::ReplaceAt).arg(OffsetText::FromValue(ws.palOffset)),
                                                    ws.palOffset, compressed, written.spanOffset, written.before,
                                                    written.after);
    return true;
}

void frmMain::reportReplaceFailure(const PaletteReplace::Result &result)
{
    // A refused undo step says so where the history runs it.
    if (result.outcome == PaletteReplace::Outcome::Refused && result.refusal == PaletteReplace::Refusal::RomChanged)
        return;
    const QString message = ReplaceFailureText(ws.romPath, result);
    if (!message.isEmpty())
        registry().dialogs().warning(this, message);
}

void frmMain::reportRomWriteFailure(const RomFile::RomStatus &status, qint64 offset)
{
    registry().dialogs().warning(this, RomWriteFailureText(ws.romPath, status, offset));
}
