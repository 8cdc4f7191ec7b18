#include "palfiles/PaletteFile.h"

#include "toolkit/FileMessages.h"
#include "toolkit/StringIds.h"
#include "toolkit/Strings.h"

#include <QDir>
#include <QFileInfo>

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
    if (target.isFile() && !(target.permissions() & writable))
        return SafeFile::Result{};
    return SafeFile::write(path, bytes);
}

QString palettePathMessage(const QString &path, FileIo::PathKind kind, int plainMessage)
{
    const bool special = kind == FileIo::PathKind::Fifo || kind == FileIo::PathKind::Socket
        || kind == FileIo::PathKind::Device || kind == FileIo::PathKind::Other;
    return special ? notAFileMessage(path, kind) : Str(plainMessage).arg(QDir::toNativeSeparators(path));
}
