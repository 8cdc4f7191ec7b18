#pragma once
#include "gfx/TileSheet.h"
#include "io/SafeFile.h"

#include <QByteArray>
#include <QSize>
#include <QString>

// What the tile view remembers between sessions, in "Tiles.dat" in the data folder: one
// "key=value" line each. A line that is missing or holds no fit value keeps its default.
namespace TileViewSettings {

inline const QString FileName = QStringLiteral("Tiles.dat");

// The palette the view shows: the changed grid's on screen, the actual grid's, or palette 1-16
// of the changed bank.
constexpr int ChangedOnScreen = 0;
constexpr int ActualOnScreen = 1;
constexpr int FirstBankPalette = 2;
constexpr int PaletteChoices = FirstBankPalette + 16;

constexpr int MinZoom = 1;
constexpr int MaxZoom = 8;

struct Settings
{
    QSize size = QSize(720, 600);
    bool stream = false;  // the tiles are an LZ77 stream's decoded bytes
    Tiles::Depth depth = Tiles::Depth::Bpp4;
    int tilesAcross = 8;
    int zoom = 2;
    int palette = ChangedOnScreen;
    bool transparentZero = false;

    bool operator==(const Settings &other) const;
};

Settings Parse(const QByteArray &bytes);
QByteArray Format(const Settings &settings);
// The file in dataDir; the defaults when it is missing or unreadable.
Settings Load(const QString &dataDir);
SafeFile::Result Save(const QString &dataDir, const Settings &settings);

} // namespace TileViewSettings
