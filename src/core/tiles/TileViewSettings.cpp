/*
 * Keeps the tile view's settings as key=value text in one file under the data directory. Load
 * hands the file's bytes to Parse, which starts from the defaults and replaces only what a valid
 * line gives; Save writes what Format produces. Parse and Format share no key table, so a key or
 * value word changed in one must change in the other.
 */
#include "tiles/TileViewSettings.h"

#include "io/FileIo.h"

#include <QDir>
#include <QList>
#include <optional>

namespace TileViewSettings {

namespace {

constexpr qint64 ReadLimit = 4096;

// A whole number in [low, high], or nothing.
std::optional<int> numberIn(const QByteArray &text, int low, int high)
{
    // toInt also clears ok for empty text and for numbers too large for int. Values out of range
    // are dropped, not clamped: a width of 100 leaves the width as it was.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

} // namespace

bool Settings::operator==(const Settings &other) const
{
    return size == other.size && stream == other.stream && depth == other.depth && tilesAcross == other.tilesAcross
           && zoom == other.zoom && palette == other.palette && transparentZero == other.transparentZero;
}

Settings Parse(const QByteArray &bytes)
{
    Settings settings;
    // When a key is repeated the last valid line wins; an invalid later one leaves the earlier
    // value standing.
    for (const QByteArray &line : bytes.split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        // Trimming also removes the carriage return of a file with Windows line ends.
        const QByteArray key = line.left(equals).trimmed();
        const QByteArray value = line.mid(equals + 1).trimmed();
        if (key == "width") {
            if (const auto v = numberIn(value, 200, 16384))
                settings.size.setWidth(*v);
        } else if (key == "height") {
            if (const auto v = numberIn(value, 150, 16384))
                settings.size.setHeight(*v);
        } else if (key == "layout") {
            if (value == "raw" || value == "lz77")
                settings.stream = value == "lz77";
        } else if (key == "depth") {
            if (value == "4" || value == "8")
                settings.depth = value == "8" ? Tiles::Depth::Bpp8 : Tiles::Depth::Bpp4;
        } else if (key == "across") {
            if (const auto v = numberIn(value, 1, Tiles::MaxTilesAcross))
                settings.tilesAcross = *v;
        } else if (key == "zoom") {
            if (const auto v = numberIn(value, MinZoom, MaxZoom))
                settings.zoom = *v;
        } else if (key == "palette") {
            if (const auto v = numberIn(value, 0, PaletteChoices - 1))
                settings.palette = *v;
        } else if (key == "transparent") {
            if (const auto v = numberIn(value, 0, 1))
                settings.transparentZero = *v == 1;
        }
    }
    return settings;
}

// Ranges are not checked here: a width below 200 is written as it is, and Parse then ignores it.
QByteArray Format(const Settings &settings)
{
    QByteArray out;
    // The parentheses make '=' + value a QByteArray first; key + '=' alone would be pointer
    // arithmetic on a const char pointer.
    const auto line = [&out](const char *key, const QByteArray &value) { out += key + ('=' + value) + '\n'; };
    line("width", QByteArray::number(settings.size.width()));
    line("height", QByteArray::number(settings.size.height()));
    line("layout", settings.stream ? "lz77" : "raw");
    line("depth", settings.depth == Tiles::Depth::Bpp8 ? "8" : "4");
    line("across", QByteArray::number(settings.tilesAcross));
    line("zoom", QByteArray::number(settings.zoom));
    line("palette", QByteArray::number(settings.palette));
    line("transparent", settings.transparentZero ? "1" : "0");
    return out;
}

Settings Load(const QString &dataDir)
{
    const FileIo::WholeRead read = FileIo::readFile(QDir(dataDir).filePath(FileName), ReadLimit);
    // A failed read gives the defaults, and the caller is not told of the error.
    return read.ok ? Parse(read.bytes) : Settings{};
}

SafeFile::Result Save(const QString &dataDir, const Settings &settings)
{
    return SafeFile::write(QDir(dataDir).filePath(FileName), Format(settings));
}

} // namespace TileViewSettings
