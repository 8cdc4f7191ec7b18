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
#include "toolkit/modMain.h"
#include "color/GbaColor.h"
#include "rom/OffsetText.h"
#include "rom/PaletteRecord.h"
#include "rom/PaletteReplace.h"
#include "rom/RomFile.h"
#include "editor/frmMain.h"
#include "widgets/ColorGrid.h"

namespace {

// The 16 codes of the changed grid to write; nothing unless every box holds a whole code.
std::optional<PaletteRecord::PaletteCodes> completeCodes(const PaletteDocument &doc)
{
    const PaletteRecord::PaletteCodes &codes = doc.codes(PaletteDocument::Side::Changed);
    for (const QString &code : codes) {
        if (!ColorHandOff::isColorCode(code))
            return std::nullopt;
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

QString frmMain::romDisplayPath() const { return QDir::toNativeSeparators(doc->rom().path); }

void frmMain::txtOffset_Change()
{
    // Typed while the box has the focus, the start of a ROM address is held back.
    doc->setOffsetText(txtOffset->text(), focusWidget() == txtOffset);
}

void frmMain::cmdLoadPalette_Click() { doc->load(); }

void frmMain::chkCompressed_Click() { doc->setCompressed(chkCompressed->isChecked()); }

void frmMain::optOffset_Click() { doc->chooseOffsetMode(); }

void frmMain::cmdReplacePalette_Click()
{
    // What was loaded from the place about to be overwritten does not look like a palette.
    if (doc->actualHasInvalidColour() && !registry().dialogs().question(this, Str(StringId::Main::UnsafeReplace)))
        return;
    if (!doc->isRomOpen())
        return;
    // Never write to an offset the box does not show, nor half a palette.
    const std::optional<quint32> value = OffsetText::Value(doc->offsetText());
    if (!value) {
        registry().dialogs().warning(this, Str(StringId::Main::InvalidHexNumber));
        return;
    }
    if (!completeCodes(*doc))
        return;
    const qint32 palOffset = OffsetText::toPalOffset(*value);
    showStatus(QString());

    const bool compressed = doc->isCompressed();
    replaceStep.reset();
    if (!(compressed ? WriteCompressedPalette(palOffset) : writeRawPalette(palOffset)))
        return;
    // Only a write that stands is a step of the history.
    if (replaceStep) {
        doc->commitTyping();
        history()->push(replaceStep.release());
    }
    doc->noteReplaced(palOffset);
    showStatus(Str(compressed ? StringId::Editing::WroteCompressed : StringId::Editing::Wrote)
                   .arg(ColorCount)
                   .arg(OffsetText::FromValue(palOffset), QFileInfo(doc->rom().path).fileName()));
    // In offset mode the actual grid shows what the ROM now holds there; in search mode it
    // keeps the colours searched for, so the next search finds the next place.
    doc->reloadIfShown(palOffset, compressed);
}

bool frmMain::writeRawPalette(qint32 palOffset) { return replaceInRom(false, palOffset); }

bool frmMain::WriteCompressedPalette(qint32 palOffset) { return replaceInRom(true, palOffset); }

bool frmMain::replaceInRom(bool compressed, qint32 palOffset)
{
    const std::optional<PaletteRecord::PaletteCodes> codes = completeCodes(*doc);
    const QString romPath = doc->rom().path;
    if (!codes || romPath.isEmpty())
        return false;
    const PaletteReplace::Result plan = PaletteReplace::Prepare(romPath, palOffset, *codes, compressed);
    if (plan.outcome != PaletteReplace::Outcome::Ready) {
        reportReplaceFailure(plan);
        return false;
    }
    if (!confirmWritableRom())
        return false;
    const PaletteReplace::Result written = PaletteReplace::Apply(romPath, plan);
    doc->noteRomWritten();
    if (written.outcome != PaletteReplace::Outcome::Written) {
        reportReplaceFailure(written);
        return false;
    }
    // Replace makes it a step once the write stands.
    replaceStep = std::make_unique<RomWriteStep>(doc, Str(StringId::Editing::ReplaceAt).arg(OffsetText::FromValue(palOffset)),
                                                 palOffset, compressed, written.spanOffset, written.before, written.after);
    return true;
}

void frmMain::reportReplaceFailure(const PaletteReplace::Result &result)
{
    // A refused undo step says so where the history runs it.
    if (result.outcome == PaletteReplace::Outcome::Refused && result.refusal == PaletteReplace::Refusal::RomChanged)
        return;
    const QString message = ReplaceFailureText(doc->rom().path, result);
    if (!message.isEmpty())
        registry().dialogs().warning(this, message);
}

void frmMain::reportRomWriteFailure(const RomFile::RomStatus &status, qint64 offset)
{
    registry().dialogs().warning(this, RomWriteFailureText(doc->rom().path, status, offset));
}
