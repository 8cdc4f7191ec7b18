/*
 * Turns a palette into one contiguous span of ROM bytes, old and new, and writes that span with a
 * way back. A single Result travels through the steps: Prepare fills in the span and its old and
 * new bytes, Apply writes from them, and a refusal or failure keeps what was filled in before it.
 * No state is held between calls, so Rewrite compares the ROM with the bytes it is given before
 * writing over them.
 */
#include "rom/PaletteReplace.h"

#include <algorithm>

namespace PaletteReplace {

namespace {

// The Result comes in by value, so offsets, sizes and bytes already set stay in the failure.
// damagedFrom keeps -1 where nothing was written.
Result failed(Result result, Stage stage, const QString &error, FileIo::PathKind kind, FileIo::WriteOutcome state,
              qint64 damagedFrom = -1)
{
    result.outcome = Outcome::Failed;
    result.stage = stage;
    result.error = error;
    result.kind = kind;
    result.state = state;
    result.damagedFrom = damagedFrom;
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
    // Needs at least one run. A literal record's runs start at offset + 5, + 14, + 23 and + 32,
    // eight bytes each, so the span is offset + 5 up to offset + 40: 35 bytes.
    qint64 first = runs.front().offset;
    qint64 end = first;
    for (const RomFile::ByteRun &run : runs) {
        first = std::min(first, run.offset);
        end = std::max(end, run.offset + run.bytes.size());
    }
    result.outcome = Outcome::Ready;
    result.spanOffset = first;
    // Run offsets count from the start of the ROM, `bytes` from `offset`, hence the subtraction.
    // Bytes between runs, such as a record's flag bytes, are in both copies and are written back
    // unchanged.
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
    // 32 bytes for a raw palette, 292 for a stream, whose length is known only once it is decoded.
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
    // Copied ahead of the switch so that a refusal carries the sizes too.
    result.needed = result.plan.needed;
    result.span = result.plan.span;
    result.decodedSize = result.plan.decodedSize;
    switch (result.plan.outcome) {
    case PaletteRecord::CompressedReplace::Outcome::NoStream:
        return refused(result, Refusal::NoPalette);
    case PaletteRecord::CompressedReplace::Outcome::OtherStream:
        return refused(result, Refusal::OtherStream);
    case PaletteRecord::CompressedReplace::Outcome::Undecodable:
        return refused(result, Refusal::Undecodable);
    case PaletteRecord::CompressedReplace::Outcome::TooLong:
        return refused(result, Refusal::DoesNotFit);
    case PaletteRecord::CompressedReplace::Outcome::Write:
        break;
    }
    return ready(result, read.bytes, offset, result.plan.runs);
}

Result Apply(const QString &path, const Result &ready)
{
    // Lets Replace chain the two calls: a refusal or failure of Prepare passes through with
    // nothing written.
    if (ready.outcome != Outcome::Ready)
        return ready;
    Result result = ready;
    const RomFile::RomStatus status = RomFile::writeAt(path, ready.spanOffset, ready.after);
    if (!status.ok)
        return failed(result, Stage::Write, status.error, status.kind, status.outcome, status.damagedFrom);
    // The read starts at paletteOffset, not spanOffset: a literal record's span begins five bytes
    // in, and decoding needs the header. Raw palettes are not read back.
    if (ready.compressed) {
        // The game decodes what is there now: read it back the same way and compare. What
        // cannot be checked is not left standing either.
        const RomFile::RomRead back = RomFile::readAt(path, ready.paletteOffset, PaletteRecord::MaxStreamSpan);
        result.checked = back.ok;
        if (!back.ok || !PaletteRecord::ReadsBackAsPlanned(back.bytes, ready.plan)) {
            const RomFile::RomStatus putBack = RomFile::writeAt(path, ready.spanOffset, ready.before);
            // A put-back that failed and was itself undone leaves the bytes written.
            const FileIo::WriteOutcome state = putBack.ok ? FileIo::WriteOutcome::Unchanged
                                             : putBack.outcome == FileIo::WriteOutcome::Unchanged ? FileIo::WriteOutcome::Written
                                                                                                  : putBack.outcome;
            // After a successful put-back the error is that of the read back; otherwise the
            // put-back's own error matters more, since the old bytes may not be there.
            return failed(result, Stage::ReadBack, putBack.ok ? back.error : putBack.error, putBack.kind, state,
                          putBack.damagedFrom);
        }
    }
    result.outcome = Outcome::Written;
    return result;
}

Result Replace(const QString &path, qint64 offset, const PaletteCodes &codes, bool compressed)
{
    return Apply(path, Prepare(path, offset, codes, compressed));
}

Result Rewrite(const QString &path, qint64 paletteOffset, bool compressed, qint64 spanOffset,
               const QByteArray &expected, const QByteArray &replacement)
{
    Result result;
    result.paletteOffset = paletteOffset;
    result.compressed = compressed;
    result.spanOffset = spanOffset;
    result.before = expected;
    result.after = replacement;
    const RomFile::RomRead now = RomFile::readAt(path, spanOffset, expected.size());
    if (!now.ok)
        return failed(result, Stage::Read, now.error, now.kind, FileIo::WriteOutcome::Unchanged);
    // A ROM that now ends inside the span gives fewer bytes, which also differ from `expected`, so
    // it is refused.
    if (now.bytes != expected)
        return refused(result, Refusal::RomChanged);
    const RomFile::RomStatus status = RomFile::writeAt(path, spanOffset, replacement);
    if (!status.ok)
        return failed(result, Stage::Write, status.error, status.kind, status.outcome, status.damagedFrom);
    result.outcome = Outcome::Written;
    return result;
}

// A Written result gives true as well, so the answer means something only for a Rewrite that did
// not succeed.
bool LeftAsItWas(const Result &result)
{
    if (result.outcome == Outcome::Refused)
        return result.refusal != Refusal::RomChanged;
    // A read that failed wrote nothing; a write that could not be checked is checked again by
    // the next try, which writes only over the bytes it expects.
    return result.outcome != Outcome::Failed || result.state != FileIo::WriteOutcome::Damaged;
}

} // namespace PaletteReplace
