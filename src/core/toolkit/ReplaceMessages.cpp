#include "toolkit/ReplaceMessages.h"

#include "rom/OffsetText.h"
#include "toolkit/FileMessages.h"
#include "toolkit/StringIds.h"
#include "toolkit/Strings.h"

#include <QDir>

QString WithReason(const QString &message, const QString &reason)
{
    return reason.isEmpty() ? message : message + u'\n' + reason;
}

QString RomWriteFailureText(const QString &romPath, const RomFile::RomStatus &status, qint64 offset)
{
    // A pipe, socket or device is named for what it is; otherwise the message says what the
    // file was found to hold after the failure, and why it failed.
    const QString notAFile = notAFileMessage(romPath, status.kind);
    if (!notAFile.isEmpty())
        return notAFile;
    const QString shown = QDir::toNativeSeparators(romPath);
    QString message;
    switch (status.outcome) {
    case RomFile::WriteOutcome::Damaged:
        message = Str(StringId::FileMessage::RomPartlyWritten)
                      .arg(shown, OffsetText::FromValue(status.damagedFrom >= 0 ? status.damagedFrom : offset));
        break;
    case RomFile::WriteOutcome::Unchecked:
        message = Str(StringId::Replace::WriteUnchecked).arg(shown, OffsetText::FromValue(offset));
        break;
    case RomFile::WriteOutcome::Written:
    case RomFile::WriteOutcome::Unchanged:
        message = Str(StringId::Message::CannotWriteRom).arg(shown);
        break;
    }
    return WithReason(message, status.error);
}

QString ReplaceFailureText(const QString &romPath, const PaletteReplace::Result &result)
{
    const QString where = OffsetText::FromValue(result.paletteOffset);
    const QString shown = QDir::toNativeSeparators(romPath);
    if (result.outcome == PaletteReplace::Outcome::Refused) {
        switch (result.refusal) {
        case PaletteReplace::Refusal::TooShort:
            return Str(StringId::Message::RomTooShortForPalette);
        case PaletteReplace::Refusal::NoPalette:
            // A stream too short for a palette, or a record that would run past the end of the
            // ROM and lengthen the file.
            return Str(StringId::Main::NoCompressedPaletteAtOffset);
        case PaletteReplace::Refusal::OtherStream:
            return Str(StringId::Replace::OtherStream).arg(where).arg(result.decodedSize);
        case PaletteReplace::Refusal::Undecodable:
            return Str(StringId::Replace::Undecodable).arg(where);
        case PaletteReplace::Refusal::DoesNotFit:
            return Str(StringId::Stream::DoesNotFit).arg(result.needed).arg(where).arg(result.span);
        case PaletteReplace::Refusal::RomChanged:
            return Str(StringId::Editing::RomChangedSince).arg(where);
        case PaletteReplace::Refusal::None:
            break;
        }
        return QString();
    }
    if (result.outcome != PaletteReplace::Outcome::Failed)
        return QString();
    if (result.stage != PaletteReplace::Stage::ReadBack) {
        const RomFile::RomStatus status{false, result.error, result.state, result.kind, result.damagedFrom};
        return RomWriteFailureText(romPath, status,
                                   result.stage == PaletteReplace::Stage::Write ? result.spanOffset : result.paletteOffset);
    }
    // The stream written did not read back as planned, or could not be read; the old bytes
    // were written back, and the message says what the file was found to hold then.
    const bool putBack = result.state == FileIo::WriteOutcome::Unchanged;
    QString message;
    if (result.checked)
        message = putBack ? Str(StringId::Stream::ReadBackPutBack).arg(where)
                          : Str(StringId::Stream::ReadBackNotPutBack).arg(where, shown);
    else
        message = putBack ? Str(StringId::Replace::NotReadBackPutBack).arg(where)
                          : Str(StringId::Replace::NotReadBackNotPutBack).arg(where, shown);
    if (result.state == FileIo::WriteOutcome::Damaged)
        message += u'\n' + Str(StringId::Replace::DamagedFrom).arg(OffsetText::FromValue(result.damagedFrom));
    else if (result.state == FileIo::WriteOutcome::Unchecked)
        message += u'\n' + Str(StringId::Replace::StateUnchecked);
    return WithReason(message, result.error);
}
