#pragma once
#include "rom/PaletteRecord.h"
#include "rom/RomFile.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Replace: the 16 codes of a palette written into a ROM file at an offset, raw or in the
// compressed layout, with every rule of what may be written where, in one place for every
// front end. Prepare reads the ROM and decides; Apply writes what Prepare decided, checks it
// and puts the old bytes back when it does not stand. Nothing here asks the user anything: a
// window asks between the two (a read-only file), a command line need not.
namespace PaletteReplace {

using PaletteRecord::PaletteCodes;

enum class Outcome {
    Ready,   // Prepare: the span can be written
    Written, // Apply: written and checked
    Refused, // nothing written: refusal says why
    Failed   // reading or writing failed: stage, state and error say what is known
};

enum class Refusal {
    None,
    TooShort,  // raw: the file ends before the palette's 32 bytes
    NoPalette, // compressed: no record and no stream of a palette at the offset
    DoesNotFit // compressed: the stream encoded again needs more than the old one's span
};

// Where a failure happened.
enum class Stage {
    Read,    // the bytes there could not be read: nothing was written
    Write,   // the write itself failed
    ReadBack // the write went through, but the stream read back is not the one planned
};

struct Result
{
    Outcome outcome = Outcome::Refused;
    Refusal refusal = Refusal::None;
    Stage stage = Stage::Read;

    qint64 paletteOffset = 0;
    bool compressed = false;

    // DoesNotFit: the new stream's size and the old one's span.
    qint64 needed = 0;
    qint64 span = 0;

    // Failed: the system's words, what the path named, how the file was left and, when it is
    // damaged, from where.
    QString error;
    FileIo::PathKind kind = FileIo::PathKind::Regular;
    FileIo::WriteOutcome state = FileIo::WriteOutcome::Unchanged;

    // Ready and Written: the span written, its bytes before and after (what undo needs).
    qint64 spanOffset = 0;
    QByteArray before;
    QByteArray after;
    // Ready: what the compressed layout must read back as once written.
    PaletteRecord::CompressedReplace plan;
};

// Reads the ROM at offset and decides what Replace writes there.
Result Prepare(const QString &path, qint64 offset, const PaletteCodes &codes, bool compressed);
// Writes a Ready result's span; anything else comes back as it is.
Result Apply(const QString &path, const Result &ready);
// Prepare and Apply in one.
Result Replace(const QString &path, qint64 offset, const PaletteCodes &codes, bool compressed);

} // namespace PaletteReplace
