#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>

// File access below every reader and writer of the program: a file opened by name is used only
// when it is a regular file (a pipe, socket or device is seen for what it is without ever
// blocking), reads and writes go fully to explicit positions, and failures come back as the
// system's error number. Tests can make writes fail at a chosen byte (WriteFaults).
namespace FileIo {

// What a path names. Only a regular file is ever read or written.
enum class PathKind { Missing, Regular, Folder, Fifo, Socket, Device, Other };

// How a write left the file: every byte as asked, exactly as before (nothing written, or what
// was written put back), partly changed with the old bytes lost, or not known: the file could
// not be read to tell.
enum class WriteOutcome { Written, Unchanged, Damaged, Unchecked };

// What the path names now, symbolic links followed; through `size`, when given, the length of
// what it names, from the same look.
PathKind kindOf(const QString &path, qint64 *size = nullptr);

// An open file descriptor, closed when it goes out of scope.
class File
{
public:
    File() = default;
    explicit File(int fd) : m_fd(fd) {}
    File(File &&other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    File &operator=(File &&other) noexcept;
    File(const File &) = delete;
    File &operator=(const File &) = delete;
    ~File();

    int fd() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    // False with errno set when the system reports a failure on closing.
    bool close();

private:
    int m_fd = -1;
};

enum class Access { Read, ReadWrite };

struct Opened
{
    File file;
    // What the path named; Regular also when it could not be told (the error then says why).
    PathKind kind = PathKind::Missing;
    int error = 0; // errno when it was not opened
    qint64 size = -1; // its length when it was opened, from the same look as its kind
    bool ok() const { return file.isOpen(); }
};

// Opens an existing regular file; never creates one. Anything else is opened without
// blocking (or not at all), recognised and refused with its kind.
Opened openExisting(const QString &path, Access access);

// The file's size, -1 with errno in *error on failure.
qint64 size(const File &file, int *error);
// Up to count bytes at offset into `into`; fewer only where the file ends. -1 with errno in
// *error on failure.
qint64 readInto(const File &file, qint64 offset, char *into, qint64 count, int *error);
// Up to count bytes at offset into out; fewer only where the file ends.
bool readAt(const File &file, qint64 offset, qint64 count, QByteArray &out, int *error);
// Every byte at offset, or false with errno (some bytes may have been written).
bool writeAt(const File &file, qint64 offset, const QByteArray &bytes, int *error);
bool truncate(const File &file, qint64 length, int *error);
// Data on the disk, not just in the cache.
bool sync(const File &file, int *error);

// A whole regular file read by name, or its first limit bytes (-1: no limit).
struct WholeRead
{
    QByteArray bytes;
    PathKind kind = PathKind::Missing;
    int error = 0;
    bool ok = false;
    bool complete = false; // the bytes run to the end of the file
};
WholeRead readFile(const QString &path, qint64 limit = -1);

// Adds the owner's write permission when it is missing. True when the file is writable then.
bool makeWritable(const QString &path);

// The system's words for an error number.
QString errorText(int error);
// An English phrase for the kind ("a named pipe (FIFO)"), for error texts.
QString kindText(PathKind kind);

// Test seam: makes writes through writeAt (and the creation of new files by SafeFile) fail as
// a full disk or a folder without write permission would, and reads through readInto fail as
// a failing disk does.
struct WriteFaults
{
    // Bytes that writes may still put into files before one fails with ENOSPC; -1: none fails.
    qint64 budget = -1;
    // After the first failure: false, writes work again (a passing fault); true, every write
    // fails from then on (the disk stays full).
    bool lasting = false;
    // Creating a new file fails with EACCES, as in a folder the user cannot write to.
    bool refuseNewFiles = false;
};

class ScopedWriteFaults
{
public:
    explicit ScopedWriteFaults(const WriteFaults &faults);
    ~ScopedWriteFaults();
    ScopedWriteFaults(const ScopedWriteFaults &) = delete;
    ScopedWriteFaults &operator=(const ScopedWriteFaults &) = delete;

private:
    WriteFaults m_before;
};

// The same seam for reads through readInto: a failing disk.
struct ReadFaults
{
    // Reads that still work before one fails with EIO; -1: none fails.
    int budget = -1;
    // After the first failure: false, reads work again; true, every read fails from then on.
    bool lasting = false;
};

class ScopedReadFaults
{
public:
    explicit ScopedReadFaults(const ReadFaults &faults);
    ~ScopedReadFaults();
    ScopedReadFaults(const ScopedReadFaults &) = delete;
    ScopedReadFaults &operator=(const ScopedReadFaults &) = delete;

private:
    ReadFaults m_before;
};

// Whether the seam refuses new files now (SafeFile asks before it creates one).
bool newFilesRefused();

} // namespace FileIo
