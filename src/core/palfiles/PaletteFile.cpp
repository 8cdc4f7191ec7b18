#include "palfiles/PaletteFile.h"

#include "toolkit/FileMessages.h"
#include "toolkit/StringIds.h"
#include "toolkit/Strings.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>

namespace {

// No palette file comes near this; anything past it is never looked at.
constexpr qint64 readLimit = 16 * 1024 * 1024;
// The longest start of a file that a byte format reads (Tile Layer Pro: header and colours).
constexpr qsizetype longestByteFormat = 772;

} // namespace

std::optional<QByteArray> readPaletteFile(const QString &path, FileIo::PathKind &kind)
{
    FileIo::WholeRead read = FileIo::readFile(path, readLimit);
    kind = read.kind;
    if (!read.ok)
        return std::nullopt;
    if (!read.complete) {
        // Cut off at a line end, so a text reader never meets a value cut in two; the byte
        // formats need only their first bytes.
        const qsizetype lastLineEnd = read.bytes.lastIndexOf('\n');
        if (lastLineEnd >= longestByteFormat)
            read.bytes.truncate(lastLineEnd + 1);
    }
    return read.bytes;
}

QString paletteRejectionText(const QString &path, const PaletteRead &read)
{
    const QString name = QFileInfo(path).fileName();
    switch (read.fault) {
    case PaletteFault::CountMismatch:
        return Str(StringId::PaletteFile::CountMismatch).arg(name);
    case PaletteFault::BadValue:
        // One pass, so a "%2" in the name stays as it is.
        return Str(StringId::PaletteFile::BadValue).arg(name, QString::number(read.line));
    case PaletteFault::NotIndexed:
        return Str(StringId::Tiles::NotIndexed).arg(name);
    case PaletteFault::Damaged:
        return Str(StringId::Tiles::DamagedPicture).arg(name);
    case PaletteFault::None:
    case PaletteFault::NotAPalette:
        break;
    }
    return Str(StringId::PaletteFile::NotAPalette).arg(name);
}

SafeFile::Result writePaletteFile(const QString &path, const QByteArray &bytes)
{
    const QFileInfo target(path);
    const QFileDevice::Permissions writable =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (target.isFile() && !(target.permissions() & writable)) {
        SafeFile::Result refused;
        refused.error = FileIo::errorText(EACCES);
        return refused;
    }
    return SafeFile::write(path, bytes);
}

namespace {

// A pipe, socket or device named by mistake is named for what it is.
bool namedForWhatItIs(FileIo::PathKind kind)
{
    return kind == FileIo::PathKind::Fifo || kind == FileIo::PathKind::Socket || kind == FileIo::PathKind::Device
        || kind == FileIo::PathKind::Other;
}

} // namespace

QString palettePathMessage(const QString &path, FileIo::PathKind kind, int plainMessage)
{
    return namedForWhatItIs(kind) ? notAFileMessage(path, kind) : Str(plainMessage).arg(QDir::toNativeSeparators(path));
}

QString paletteWriteFailureText(const QString &path, const SafeFile::Result &written)
{
    if (written.outcome == FileIo::WriteOutcome::Damaged)
        return Str(StringId::FileMessage::PaletteFilePartlyWritten).arg(QDir::toNativeSeparators(path), written.error);
    QString message = palettePathMessage(path, written.kind, StringId::Message::CannotWritePaletteFile);
    // The system's reason on a line of its own, where the message does not say what stands
    // in the file's place.
    if (!namedForWhatItIs(written.kind)) {
        const QString reason = written.kind == FileIo::PathKind::Folder ? FileIo::errorText(EISDIR) : written.error;
        if (!reason.isEmpty())
            message += u'\n' + reason;
    }
    return message;
}
