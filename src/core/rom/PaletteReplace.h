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
    TooShort,    // raw: the file ends before the palette's 32 bytes
    NoPalette,   // compressed: no LZ77 stream, one too short for a palette, or a record cut
                 // short by the end of the ROM
    OtherStream, // compressed: an LZ77 header of a size no palette stream has (decodedSize)
    Undecodable, // compressed: a palette's header with no stream behind it
    DoesNotFit,  // compressed: the stream encoded again needs more than the old one's span
    RomChanged   // Rewrite: the span no longer holds the bytes it expects
};

// Where a failure happened.
enum class Stage {
    Read,    // the bytes there could not be read: nothing was written
    Write,   // the write itself failed
    ReadBack // the write went through, but the stream read back is not the one planned, or
             // could not be read (checked is false); the old bytes were then written back
};

struct Result
{
    Outcome outcome = Outcome::Refused;
    Refusal refusal = Refusal::None;
    Stage stage = Stage::Read;

    qint64 paletteOffset = 0;
    bool compressed = false;

    // DoesNotFit: the new stream's size and the old one's span. OtherStream: the size its
    // header gives.
    qint64 needed = 0;
    qint64 span = 0;
    qint64 decodedSize = -1;

    // Failed: the system's words (empty where the system reported nothing), what the path
    // named, and what the file was found to hold afterwards: Unchanged (the old bytes),
    // Damaged (changed from damagedFrom on), Unchecked (it could not be read) or, after a
    // read-back whose put-back failed, Written (the bytes written stayed).
    QString error;
    FileIo::PathKind kind = FileIo::PathKind::Regular;
    FileIo::WriteOutcome state = FileIo::WriteOutcome::Unchanged;
    qint64 damagedFrom = -1;
    bool checked = true; // ReadBack: the stream written could be read back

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

// Undo and redo of a Replace: replacement written over the span at spanOffset while the ROM
// still holds expected there (Refused with RomChanged otherwise), the palette being the one at
// paletteOffset. Failures as Apply's.
Result Rewrite(const QString &path, qint64 paletteOffset, bool compressed, qint64 spanOffset,
               const QByteArray &expected, const QByteArray &replacement);
// Whether the ROM is known to hold what it held before a failed Rewrite: refused because it
// holds other bytes, or left damaged, it is not.
bool LeftAsItWas(const Result &result);

} // namespace PaletteReplace
