#include "rom/RomStream.h"

#include "io/FileIo.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <system_error>
#include <thread>
#include <vector>

namespace RomStream {

namespace {

// Reads land on cache-line boundaries: the kernel copies into a misaligned buffer at a third
// of the speed.
constexpr qint64 Alignment = 64;

qint64 alignUp(qint64 value)
{
    return (value + Alignment - 1) / Alignment * Alignment;
}

// Reads of one piece from the descriptor every piece shares: positioned reads, so the pieces
// never move a file position under each other.
class FileReader : public Reader
{
public:
    explicit FileReader(std::shared_ptr<const FileIo::File> file)
        : file(std::move(file))
    {
    }
    bool read(qint64 offset, char *into, qint64 count) override
    {
        const qint64 got = FileIo::readInto(*file, offset, into, count, &errorNumber);
        shortRead = got >= 0 && got < count;
        return got == count;
    }
    QString error() const override
    {
        return shortRead ? QStringLiteral("The file is shorter than when it was opened.")
                         : FileIo::errorText(errorNumber);
    }

private:
    std::shared_ptr<const FileIo::File> file;
    bool shortRead = false;
    int errorNumber = 0;
};

class MemoryReader : public Reader
{
public:
    explicit MemoryReader(const QByteArray &bytes)
        : bytes(bytes)
    {
    }
    bool read(qint64 offset, char *into, qint64 count) override
    {
        if (offset < 0 || count < 0 || offset > bytes.size() - count)
            return false;
        std::memcpy(into, bytes.constData() + offset, size_t(count));
        return true;
    }
    QString error() const override { return QStringLiteral("read past the end"); }

private:
    const QByteArray &bytes;
};

// One buffer for all pieces, each piece's part on a cache-line boundary.
class Buffer
{
public:
    Buffer(int parts, qint64 partSize)
        : stride(alignUp(partSize))
        , storage(new char[size_t(stride * parts + Alignment)])
    {
    }
    char *part(int index) const
    {
        const auto address = reinterpret_cast<quintptr>(storage.get());
        const auto aligned = (address + Alignment - 1) / Alignment * Alignment;
        return reinterpret_cast<char *>(aligned) + stride * index;
    }

private:
    qint64 stride;
    std::unique_ptr<char[]> storage;
};

// Where the pieces stand: a piece stops once a piece before it (forward) or after it
// (backward) has decided the answer, with a hit or a failed read.
class Decided
{
public:
    explicit Decided(bool forward)
        : forward(forward)
        , place(forward ? std::numeric_limits<qint64>::max() : -1)
    {
    }
    // Whether a piece over [first, last] can still matter.
    bool settledBefore(qint64 first, qint64 last) const
    {
        const qint64 at = place.load(std::memory_order_relaxed);
        return forward ? at < first : at > last;
    }
    void decide(qint64 at)
    {
        qint64 seen = place.load(std::memory_order_relaxed);
        while ((forward ? at < seen : at > seen) && !place.compare_exchange_weak(seen, at)) {
        }
    }

private:
    bool forward;
    std::atomic<qint64> place;
};

struct Piece
{
    qint64 first = 0;
    qint64 last = -1;
    Hit hit;
};

int highestProbe(const Scan &scan)
{
    int highest = std::max(scan.a.offset, scan.b.offset);
    for (int k = 0; k < scan.refine.count; ++k)
        highest = std::max(highest, scan.refine.probe[k].offset);
    return highest;
}

// The test of the place `at` of the window starting at window[0] = ROM offset lo.
int testAt(const Scan &scan, const char *window, qint64 lo, qint64 hi, qint64 at)
{
    const auto *bytes = reinterpret_cast<const uchar *>(window + (at - lo));
    return scan.test(bytes, std::min<qint64>(scan.span, hi - at));
}

bool failRead(Piece &piece, const Reader &reader)
{
    piece.hit.ok = false;
    piece.hit.error = reader.error();
    return false;
}

// Tests the candidates of [from, to] in the window holding ROM bytes [lo, hi); a hit goes into
// piece.hit.
bool scanWindow(const Scan &scan, Reader &reader, const char *window, qint64 lo, qint64 hi, qint64 from, qint64 to,
                Piece &piece)
{
    const auto *data = reinterpret_cast<const uchar *>(window);
    // Places whose probe bytes lie past the end of the ROM cannot match.
    const qint64 end = std::min(to + 1, hi - highestProbe(scan)) - lo;
    const qint64 begin = from - lo;
    if (begin >= end)
        return false;
    int kind = 0;
    const CandidateScan::Accept accept = [&](qint64 at) {
        kind = testAt(scan, window, lo, hi, lo + at);
        if (kind != 0 && scan.confirm)
            kind = scan.confirm(lo + at, kind, reader);
        return kind != 0;
    };
    const qint64 at = scan.forward ? CandidateScan::First(data, begin, end, scan.a, scan.b, scan.refine, accept)
                                   : CandidateScan::Last(data, begin, end, scan.a, scan.b, scan.refine, accept);
    if (at < begin || at >= end)
        return false;
    if (kind < 0) {
        failRead(piece, reader);
        return true;
    }
    piece.hit.offset = lo + at;
    piece.hit.kind = kind;
    return true;
}

// Front to back: the window [lo, hi) starts at `window`; each round keeps the bytes from the
// next untested place on (fewer than span) just before the chunk read next.
void runForward(const Scan &scan, Reader &reader, char *buffer, qint64 carryRoom, qint64 chunk, qint64 dataEnd,
                const Decided &decided, Piece &piece)
{
    char *const chunkStart = buffer + carryRoom;
    char *window = chunkStart;
    qint64 lo = piece.first;
    qint64 hi = piece.first;
    qint64 next = piece.first;
    while (next <= piece.last) {
        if (decided.settledBefore(piece.first, piece.last))
            return;
        const qint64 carry = hi - next;
        std::memmove(chunkStart - carry, window + (next - lo), size_t(carry));
        window = chunkStart - carry;
        lo = next;
        const qint64 count = std::min(chunk, dataEnd - hi);
        if (count > 0 && !reader.read(hi, chunkStart, count)) {
            failRead(piece, reader);
            return;
        }
        hi += count;
        // A place is tested once its bytes are all here, or all that the ROM has.
        const qint64 lastReady = hi == dataEnd ? piece.last : std::min(piece.last, hi - scan.span);
        if (lastReady < next)
            continue;
        if (scanWindow(scan, reader, window, lo, hi, next, lastReady, piece))
            return;
        next = lastReady + 1;
    }
}

// Back to front: each round reads the chunk before the window and keeps the window's first
// span - 1 bytes after it, for the places at the end of the new chunk.
void runBackward(const Scan &scan, Reader &reader, char *buffer, qint64 chunk, qint64 dataEnd,
                 const Decided &decided, Piece &piece)
{
    char *window = buffer;
    qint64 lo = dataEnd;
    qint64 hi = dataEnd;
    qint64 next = piece.last;
    while (next >= piece.first) {
        if (decided.settledBefore(piece.first, piece.last))
            return;
        const qint64 newLo = std::max(piece.first, lo - chunk);
        const qint64 carry = std::min<qint64>(hi, lo + scan.span - 1) - lo;
        const qint64 count = lo - newLo;
        std::memmove(buffer + count, window, size_t(carry));
        if (count > 0 && !reader.read(newLo, buffer, count)) {
            failRead(piece, reader);
            return;
        }
        window = buffer;
        hi = lo + carry;
        lo = newLo;
        const qint64 topReady = hi == dataEnd ? next : std::min(next, hi - scan.span);
        if (topReady < lo)
            continue;
        if (scanWindow(scan, reader, window, lo, hi, lo, topReady, piece))
            return;
        next = lo - 1;
    }
}

void runPiece(const Source &source, const Scan &scan, qint64 chunk, char *buffer, qint64 carryRoom,
              Decided &decided, Piece &piece)
{
    const std::unique_ptr<Reader> reader = source.open();
    if (!reader) {
        piece.hit.ok = false;
        // A file that passed its check when the source was made can still fail to open: gone,
        // no longer readable, or something else in its place.
        piece.hit.error = source.error().isEmpty() ? QStringLiteral("The file could not be opened as a regular file.")
                                                   : source.error();
    } else {
        const qint64 dataEnd = std::min(source.size(), piece.last + scan.span);
        if (scan.forward)
            runForward(scan, *reader, buffer, carryRoom, chunk, dataEnd, decided, piece);
        else
            runBackward(scan, *reader, buffer, chunk, dataEnd, decided, piece);
    }
    if (!piece.hit.ok)
        decided.decide(scan.forward ? piece.first : piece.last);
    else if (piece.hit.offset >= 0)
        decided.decide(piece.hit.offset);
}

} // namespace

FileSource::FileSource(const QString &path)
{
    // Opened once, here, for every piece of every scan of this source: a new file renamed over
    // the path meanwhile (a build replacing the ROM) is not mixed in. Only a regular file is
    // read: a pipe or a device in the ROM's place is refused at once, never waited on.
    FileIo::Opened opened = FileIo::openExisting(path, FileIo::Access::Read);
    if (!opened.ok()) {
        problem = opened.kind == FileIo::PathKind::Regular
                      ? FileIo::errorText(opened.error)
                      : QStringLiteral("The path names %1, not a regular file.").arg(FileIo::kindText(opened.kind));
        return;
    }
    length = opened.size;
    file = std::make_shared<const FileIo::File>(std::move(opened.file));
}

std::unique_ptr<Reader> FileSource::open() const
{
    if (!file)
        return nullptr;
    return std::make_unique<FileReader>(file);
}

std::unique_ptr<Reader> MemorySource::open() const
{
    return std::make_unique<MemoryReader>(bytes);
}

int Options::DefaultPieces()
{
    static const int pieces = int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    return pieces;
}

namespace {

// [first, last] shared out as a scan shares its places: pieces of at least minimumPiece, up to
// maximumPieces of them.
std::vector<Piece> shareOut(qint64 first, qint64 last, const Options &options)
{
    const qint64 places = last - first + 1;
    const qint64 minimum = std::max<qint64>(options.minimumPiece, 1);
    const int count = int(std::clamp<qint64>(places / minimum, 1, std::max(options.maximumPieces, 1)));
    const qint64 pieceSize = (places + count - 1) / count;
    std::vector<Piece> pieces;
    for (qint64 at = first; at <= last; at += pieceSize)
        pieces.push_back(Piece{at, std::min(last, at + pieceSize - 1), Hit{}});
    return pieces;
}

} // namespace

void RunPieces(size_t count, const std::function<void(size_t)> &work)
{
    std::vector<std::thread> workers;
    for (size_t index = 1; index < count; ++index) {
        try {
            workers.emplace_back(work, index);
        } catch (const std::system_error &) {
            work(index);
        }
    }
    if (count > 0)
        work(0);
    for (std::thread &worker : workers)
        worker.join();
}

namespace {

// The chunk of options, never longer than what the longest piece reads (its places and the
// `extra` bytes after them): a small ROM searched with a large chunk gets no large buffer.
qint64 chunkFor(const std::vector<Piece> &pieces, const Options &options, qint64 extra)
{
    qint64 longest = 1;
    for (const Piece &piece : pieces)
        longest = std::max(longest, piece.last - piece.first + 1 + extra);
    return std::clamp<qint64>(options.chunkSize, 1, longest);
}

} // namespace

Hit Run(const Source &source, const Scan &scan, const Options &options)
{
    if (const QString problem = source.error(); !problem.isEmpty())
        return Hit{-1, 0, false, problem};
    const qint64 first = std::max<qint64>(scan.first, 0);
    const qint64 last = std::min(scan.last, source.size() - 1);
    if (first > last || scan.span < 1 || highestProbe(scan) >= scan.span)
        return Hit{};
    std::vector<Piece> pieces = shareOut(first, last, options);

    const qint64 chunk = chunkFor(pieces, options, scan.span);
    const qint64 carryRoom = alignUp(scan.span);
    const Buffer buffer(int(pieces.size()), carryRoom + chunk + scan.span);
    Decided decided(scan.forward);
    RunPieces(pieces.size(), [&](size_t index) {
        runPiece(source, scan, chunk, buffer.part(int(index)), carryRoom, decided, pieces[index]);
    });

    // The first piece (forward) or the last that has a hit or a failed read gives the answer.
    const auto decides = [](const Piece &piece) { return !piece.hit.ok || piece.hit.offset >= 0; };
    if (scan.forward) {
        for (const Piece &piece : pieces) {
            if (decides(piece))
                return piece.hit;
        }
    } else {
        for (auto piece = pieces.crbegin(); piece != pieces.crend(); ++piece) {
            if (decides(*piece))
                return piece->hit;
        }
    }
    return Hit{};
}

bool ReadThrough(const Source &source, const Options &options,
                 const std::function<void(const char *bytes, qint64 count)> &visit)
{
    const qint64 size = source.size();
    if (size <= 0)
        return source.error().isEmpty();
    std::vector<Piece> pieces = shareOut(0, size - 1, options);
    const qint64 chunk = chunkFor(pieces, options, 0);
    const Buffer buffer(int(pieces.size()), chunk);
    RunPieces(pieces.size(), [&](size_t index) {
        Piece &piece = pieces[index];
        const std::unique_ptr<Reader> reader = source.open();
        piece.hit.ok = reader != nullptr;
        char *into = buffer.part(int(index));
        for (qint64 at = piece.first; piece.hit.ok && at <= piece.last; at += chunk) {
            const qint64 count = std::min(chunk, piece.last + 1 - at);
            piece.hit.ok = reader->read(at, into, count);
            if (piece.hit.ok && visit)
                visit(into, count);
        }
    });
    return std::all_of(pieces.begin(), pieces.end(), [](const Piece &piece) { return piece.hit.ok; });
}

} // namespace RomStream
