#include "recent/RecentFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "io/FileIo.h"
#include "io/SafeFile.h"

namespace {
const QLatin1String romKey("rom="), romFolderKey("romFolder="), paletteFolderKey("paletteFolder=");

// A path the one-entry-a-line file can hold.
bool storable(const QString &path)
{
    return !path.isEmpty() && !path.contains(u'\n') && !path.contains(u'\r');
}

QString cleaned(const QString &path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }
}

QString RecentFiles::fileName() { return QStringLiteral("Recent.txt"); }

bool RecentFiles::load()
{
    roms_.clear();
    romFolder_.clear();
    paletteFolder_.clear();
    unread_ = false;
    // Read without blocking: a pipe or a device of that name is refused, never waited on.
    const FileIo::WholeRead read = FileIo::readFile(path_);
    if (read.kind == FileIo::PathKind::Missing)
        return true;
    if (!read.ok) {
        // What the file holds is not known: it must not be written over with what is.
        unread_ = true;
        return false;
    }
    // CR LF, LF and a bare CR all end a line.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = QString::fromUtf8(read.bytes).split(lineEnd);
    for (const QString &line : lines) {
        if (line.startsWith(romKey)) {
            const QString rom = line.mid(romKey.size());
            if (!rom.isEmpty() && !roms_.contains(rom) && roms_.size() < MaxRoms)
                roms_ << rom;
        } else if (line.startsWith(romFolderKey)) {
            romFolder_ = line.mid(romFolderKey.size());
        } else if (line.startsWith(paletteFolderKey)) {
            paletteFolder_ = line.mid(paletteFolderKey.size());
        }
    }
    return true;
}

bool RecentFiles::save()
{
    if (unread_) {
        // The file could not be read when the list was: read it now, and put what was added
        // since on top of it; while it still cannot be read it stays as it is.
        RecentFiles onDisk(path_);
        if (!onDisk.load())
            return false;
        for (const QString &rom : std::as_const(onDisk.roms_)) {
            if (!roms_.contains(rom) && roms_.size() < MaxRoms)
                roms_ << rom;
        }
        if (romFolder_.isEmpty())
            romFolder_ = onDisk.romFolder_;
        if (paletteFolder_.isEmpty())
            paletteFolder_ = onDisk.paletteFolder_;
        unread_ = false;
    }
    QString text;
    for (const QString &rom : roms_)
        text += romKey + rom + u'\n';
    if (!romFolder_.isEmpty())
        text += romFolderKey + romFolder_ + u'\n';
    if (!paletteFolder_.isEmpty())
        text += paletteFolderKey + paletteFolder_ + u'\n';
    return SafeFile::write(path_, text.toUtf8()).ok();
}

void RecentFiles::addRom(const QString &path)
{
    if (!storable(path))
        return;
    const QString rom = cleaned(path);
    roms_.removeAll(rom);
    roms_.prepend(rom);
    while (roms_.size() > MaxRoms)
        roms_.removeLast();
    setFolderOf(Kind::Rom, rom);
}

void RecentFiles::setFolderOf(Kind kind, const QString &filePath)
{
    if (!storable(filePath))
        return;
    const QString folder = QFileInfo(cleaned(filePath)).absolutePath();
    (kind == Kind::Rom ? romFolder_ : paletteFolder_) = folder;
}
