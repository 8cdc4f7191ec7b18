#pragma once
#include "rom/PaletteFind.h"
#include "rom/RomStream.h"

#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// The pass of the listing searches (PaletteFind, ColourSetSearch): the ROM shared out in pieces
// on threads of their own, each read in chunks into a buffer of its own that keeps the bytes a
// place near a chunk's end still needs. Unlike RomStream::Run a piece never stops at a find:
// it hands every run of places whose bytes are all there to its visitor, which keeps its rows.
namespace PieceStream {

struct Piece
{
    qint64 first = 0; // the places the piece answers for
    qint64 last = -1;
    std::vector<PaletteFind::Row> rows;
    bool ok = true;
    QString error;
};

// What a piece's pass needs for itself, kept from one pass to the next (a few of each kind): the
// pages of a repeated search stay mapped rather than being faulted in afresh, which on a thread
// of its own costs more than testing the bytes.
template <typename T>
class Kept
{
public:
    Kept()
        : item(take())
    {
    }
    ~Kept() { give(std::move(item)); }
    Kept(const Kept &) = delete;
    Kept &operator=(const Kept &) = delete;
    T &operator*() const { return *item; }
    T *operator->() const { return item.get(); }

private:
    static constexpr size_t MostKept = 8;
    struct Shelf
    {
        std::mutex lock;
        std::vector<std::unique_ptr<T>> items;
    };
    static Shelf &shelf()
    {
        static Shelf kept;
        return kept;
    }
    static std::unique_ptr<T> take()
    {
        Shelf &kept = shelf();
        {
            const std::lock_guard<std::mutex> hold(kept.lock);
            if (!kept.items.empty()) {
                std::unique_ptr<T> item = std::move(kept.items.back());
                kept.items.pop_back();
                return item;
            }
        }
        return std::make_unique<T>();
    }
    static void give(std::unique_ptr<T> item)
    {
        Shelf &kept = shelf();
        const std::lock_guard<std::mutex> hold(kept.lock);
        if (kept.items.size() < MostKept)
            kept.items.push_back(std::move(item));
    }

    std::unique_ptr<T> item;
};

// The bytes a piece reads into.
struct ChunkBuffer
{
    static constexpr size_t MostKept = 4 * 1024 * 1024;
    std::vector<char> bytes;
};

// [0, size) in pieces as RomStream shares out a scan, each starting at an even offset.
std::vector<Piece> ShareOut(qint64 size, const RomStream::Options &options);

// Gives the pieces' rows to the sink in offset order and says how the pass went.
PaletteFind::Outcome Deliver(std::vector<Piece> &pieces, PaletteFind::Sink &sink, const PaletteFind::Progress *progress);

// Streams the places [from, to] of the ROM (to < size) with `span` bytes after each (fewer at
// the end of the ROM) through a buffer of about chunk + span bytes: visit(window, lo, hi, first,
// last) sees ROM bytes [lo, hi) at window[0] and is to test the places [first, last], first
// even (a multiple of 64 but in the first run) and, but for the ROM's last place, last odd.
// False when a read fails (piece says why) or the search was cancelled.
template <typename Visit>
bool Stream(const RomStream::Source &source, qint64 from, qint64 to, int span, qint64 chunk,
            PaletteFind::Progress *progress, Piece &piece, Visit &&visit)
{
    const std::unique_ptr<RomStream::Reader> reader = source.open();
    if (!reader) {
        piece.ok = false;
        piece.error = source.error().isEmpty() ? QStringLiteral("The file could not be opened as a regular file.")
                                               : source.error();
        return false;
    }
    const qint64 dataEnd = std::min(source.size(), to + span);
    // Never more room than the piece reads: a chunk larger than the ROM gets no larger buffer.
    chunk = std::clamp<qint64>(chunk, 2, std::max<qint64>(dataEnd - from, 2) + 1) / 2 * 2;
    // Every ROM byte lands at an address that lies as far into a page as the byte lies into one
    // of the file's, so the kernel copies page to page alike, and the runs, which begin at a
    // multiple of 64 but for the first, begin on a cache line.
    constexpr qint64 Page = 4096;
    constexpr qint64 Line = 64;
    const qint64 carryRoom = (span + 2 * Line + Page - 1) / Page * Page;
    const Kept<ChunkBuffer> kept;
    std::vector<char> &bytes = kept->bytes;
    bytes.resize(std::max(bytes.size(), size_t(carryRoom + chunk + Line + 2 * Page)));
    // A buffer much larger than the default chunk's is not kept for the next search.
    struct Trim
    {
        std::vector<char> &bytes;
        ~Trim()
        {
            if (bytes.size() > ChunkBuffer::MostKept)
                std::vector<char>().swap(bytes);
        }
    } trim{bytes};
    const auto address = reinterpret_cast<quintptr>(bytes.data());
    char *const chunkStart = bytes.data() + ((address + Page - 1) / Page * Page - address) + carryRoom + from % Page;
    char *window = chunkStart;
    qint64 lo = from;
    qint64 hi = from;
    qint64 next = from;
    while (next <= to) {
        if (progress && progress->cancel.load(std::memory_order_relaxed))
            return false;
        const qint64 carry = hi - next;
        std::memmove(chunkStart - carry, window + (next - lo), size_t(carry));
        window = chunkStart - carry;
        lo = next;
        const qint64 count = std::min(chunk, dataEnd - hi);
        if (count > 0 && !reader->read(hi, chunkStart, count)) {
            piece.ok = false;
            piece.error = reader->error();
            return false;
        }
        hi += count;
        // A place is tested once its bytes are all here, or all that the ROM has; runs end
        // before a multiple of 64 so the next starts on one.
        qint64 ready = hi == dataEnd ? to : std::min(to, hi - span);
        if (ready < to)
            ready = (ready + 1) / Line * Line - 1;
        if (ready < next)
            continue;
        visit(reinterpret_cast<const uchar *>(window), lo, hi, next, ready);
        if (progress)
            progress->scanned.fetch_add(ready - next + 1, std::memory_order_relaxed);
        next = ready + 1;
    }
    return true;
}

} // namespace PieceStream
