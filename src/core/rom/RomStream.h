#pragma once
#include "io/FileIo.h"
#include "rom/CandidateScan.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

// Scans over a ROM read in chunks into one reused buffer, never the whole ROM at once. Each
// chunk keeps the bytes that a candidate near its end still needs from the chunk before it
// (forward) or after it (backward), so what a scan finds does not depend on where chunks end.
// A large ROM is shared out in pieces scanned at the same time, each reading its own range.
namespace RomStream {

// Reads of one piece, on one thread.
class Reader
{
public:
    virtual ~Reader() = default;
    // Exactly count bytes at offset, or false.
    virtual bool read(qint64 offset, char *into, qint64 count) = 0;
    virtual QString error() const = 0;
};

class Source
{
public:
    virtual ~Source() = default;
    virtual qint64 size() const = 0;
    // A reader of its own for each piece; nothing (and error() says why) when that fails.
    virtual std::unique_ptr<Reader> open() const = 0;
    virtual QString error() const { return QString(); }
};

// A ROM file, opened once when the source is made: every piece reads that one descriptor, so a
// scan sees one file even while another is renamed over its path. Its length is taken then
// too; a file that turns out shorter while it is read fails the scan rather than giving a
// result about bytes that are not there.
class FileSource : public Source
{
public:
    explicit FileSource(const QString &path);
    bool isValid() const { return length >= 0; }
    qint64 size() const override { return std::max<qint64>(length, 0); }
    std::unique_ptr<Reader> open() const override;
    QString error() const override { return problem; }

private:
    std::shared_ptr<const FileIo::File> file;
    qint64 length = -1;
    QString problem;
};

// Bytes in memory, read through the same chunks as a file.
class MemorySource : public Source
{
public:
    explicit MemorySource(const QByteArray &bytes)
        : bytes(bytes)
    {
    }
    qint64 size() const override { return bytes.size(); }
    std::unique_ptr<Reader> open() const override;

private:
    QByteArray bytes;
};

struct Options
{
    // No piece smaller than this; at most this many pieces. On a 32 MiB ROM four pieces read
    // and test in about half the time one stream takes to read alone.
    qint64 minimumPiece = 4 * 1024 * 1024;
    int maximumPieces = DefaultPieces();
    // Bytes read at a time by each piece. Tests make it small so that chunk edges fall
    // everywhere.
    qint64 chunkSize = 256 * 1024;

    // Up to four, no more than the machine runs at once.
    static int DefaultPieces();
};

// One scan: candidate places [first, last] of the ROM, the first (forward) or the last one
// that passes `test` wins. A place is tested only where both probes match; the test sees the
// bytes from the place on, `span` of them or fewer at the end of the ROM. The probes look
// within the span.
struct Scan
{
    qint64 first = 0;
    qint64 last = -1;
    int span = 1;
    bool forward = true;
    CandidateScan::Probe a;
    CandidateScan::Probe b;
    CandidateScan::Refine refine;
    // 0: no; any other value is a hit of that kind. Runs on the pieces' threads.
    std::function<int(const uchar *at, qint64 available)> test;
    // When given, asked about each hit of the test before it counts, for what the span alone
    // cannot tell: the kind it is after all (0: no hit), or -1 when the reader failed (the scan
    // then fails with its error). Reads through the piece's reader, on its thread.
    std::function<int(qint64 place, int kind, Reader &reader)> confirm;
};

struct Hit
{
    qint64 offset = -1; // -1: none
    int kind = 0;
    bool ok = true; // false: the ROM could not be read, and error says why
    QString error;
};

Hit Run(const Source &source, const Scan &scan, const Options &options = {});

// Runs work(piece index) for every piece: piece 0 on this thread, every other on a thread of
// its own (on this one too when no thread is to be had).
void RunPieces(size_t count, const std::function<void(size_t)> &work);

// The floor under every scan: the whole source read once through buffers of the same kind,
// shared out in the same pieces on as many threads, testing nothing. False when a read fails.
// `visit`, when given, sees each chunk once it is read, on its piece's thread.
bool ReadThrough(const Source &source, const Options &options = {},
                 const std::function<void(const char *bytes, qint64 count)> &visit = {});

} // namespace RomStream
