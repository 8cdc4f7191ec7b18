/*
 * Replaces a 16-colour palette in a ROM file, raw or compressed, in two steps. Prepare only reads:
 * it works out the bytes of one continuous span before and after the change, or why it can't be
 * made. Apply writes that span and, for a compressed palette, reads it back and restores the old
 * bytes when the check fails. One Result passes through both and carries the outcome, so Apply
 * needs the Result that Prepare made for the same path.
 */
#include "rom/PaletteReplace.h"

#include <algorithm>

namespace PaletteReplace {

namespace {

Result failed(Result result, Stage stage, const QString &error, FileIo::PathKind kind, FileIo::WriteOutcome state)
{
    result.outcome = Outcome::Failed;
    result.stage = stage;
    result.error = error;
    result.kind = kind;
    result.state = state;
    return result;
}

Result refused(Result result, Refusal why)
{
    result.outcome = Outcome::Refused;
    result.refusal = why;
    return result;
}

// The runs laid into the bytes read from `offset` on: the span from the first run's start to
// the last one's end, before and after.
Result ready(Result result, const QByteArray &bytes, qint64 offset, const std::vector<RomFile::ByteRun> &runs)
{
    // For a literal record at 0x100 the runs start at 0x105, 0x10E, 0x117 and 0x120, eight bytes
    // each, so the span is 0x105 to 0x128, 35 bytes. The flag bytes between the runs keep the
    // values read.
    qint64 first = runs.front().offset;
    qint64 end = first;
    for (const RomFile::ByteRun &run : runs) {
        first = std::min(first, run.offset);
        end = std::max(end, run.offset + run.bytes.size());
    }
    result.outcome = Outcome::Ready;
    result.spanOffset = first;
    result.before = bytes.mid(first - offset, end - first);
    result.after = result.before;
    RomFile::layRuns(result.after, first, runs);
    return result;
}

} // namespace

Result Prepare(const QString &path, qint64 offset, const PaletteCodes &codes, bool compressed)
{
    Result result;
    result.paletteOffset = offset;
    result.compressed = compressed;
    const qint64 wanted = compressed ? PaletteRecord::MaxStreamSpan : PaletteRecord::RawSize;
    const RomFile::RomRead read = RomFile::readAt(path, offset, wanted);
    if (!read.ok)
        return failed(result, Stage::Read, read.error, read.kind, FileIo::WriteOutcome::Unchanged);

    if (!compressed) {
        // A file shorter than when it was opened is never lengthened.
        if (read.bytes.size() < PaletteRecord::RawSize)
            return refused(result, Refusal::TooShort);
        return ready(result, read.bytes, offset, {RomFile::ByteRun{offset, PaletteRecord::EncodeRawPalette(codes)}});
    }

    result.plan = PaletteRecord::PlanCompressedReplace(read.bytes, offset, codes);
    // Copied before the switch so that a refusal for lack of room still tells both sizes.
    result.needed = result.plan.needed;
    result.span = result.plan.span;
    switch (result.plan.outcome) {
    case PaletteRecord::CompressedReplace::Outcome::NoStream:
        return refused(result, Refusal::NoPalette);
    case PaletteRecord::CompressedReplace::Outcome::TooLong:
        return refused(result, Refusal::DoesNotFit);
    case PaletteRecord::CompressedReplace::Outcome::Write:
        break;
    }
    return ready(result, read.bytes, offset, result.plan.runs);
}

Result Apply(const QString &path, const Result &ready)
{
    // A refused or failed preparation comes back as it is, which lets Replace chain the two steps
    // unchecked.
    if (ready.outcome != Outcome::Ready)
        return ready;
    Result result = ready;
    const RomFile::RomStatus status = RomFile::writeAt(path, ready.spanOffset, ready.after);
    if (!status.ok)
        return failed(result, Stage::Write, status.error, status.kind, status.outcome);
    // The read starts at the palette, not at spanOffset, which in a literal record lies five bytes
    // on, past the header that decoding needs.
    if (ready.compressed) {
        // The game decodes what is there now: read it back the same way and compare.
        const RomFile::RomRead back = RomFile::readAt(path, ready.paletteOffset, PaletteRecord::MaxStreamSpan);
        if (!back.ok || !PaletteRecord::ReadsBackAsPlanned(back.bytes, ready.plan)) {
            // The state tells how the restoring went: Unchanged when the old bytes are back,
            // Damaged when that write failed too.
            const RomFile::RomStatus putBack = RomFile::writeAt(path, ready.spanOffset, ready.before);
            return failed(result, Stage::ReadBack, putBack.error, putBack.kind,
                          putBack.ok ? FileIo::WriteOutcome::Unchanged : FileIo::WriteOutcome::Damaged);
        }
    }
    result.outcome = Outcome::Written;
    return result;
}

Result Replace(const QString &path, qint64 offset, const PaletteCodes &codes, bool compressed)
{
    return Apply(path, Prepare(path, offset, codes, compressed));
}

} // namespace PaletteReplace
