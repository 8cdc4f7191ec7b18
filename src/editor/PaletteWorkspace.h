#pragma once
#include <QString>
#include <QtGlobal>
#include <array>

#include "rom/PaletteRecord.h"

// The main window's model: the open ROM, the two banks behind the grids and the flags that
// steer the grids' change handling during bulk fills.
struct PaletteWorkspace
{
    // The colours of a palette (the boxes of a grid) and the palettes of a bank (indexes 1-16).
    static constexpr int ColorCount = PaletteRecord::ColorCount;
    static constexpr int PaletteCount = 16;
    static constexpr int BankSize = ColorCount * PaletteCount;

    qint32 palOffset = 0;
    qint32 workIndex = 0;
    qint32 workPos = 0;
    qint16 fileNumber = 0;
    QString romPath;            // empty: no ROM open
    qint32 romLength = 0;
    qint32 paletteFilterIndex = 0;
    bool compressedMode = false;
    bool suppressPrevRefresh = false;
    bool suppressChgStore = false;
    bool copyingToChg = false;
    bool clearingPrev = false;
    bool clearingChg = false;
    std::array<QString, BankSize> prevPalColors;
    std::array<QString, BankSize> chgPalColors;
    std::array<QString, PaletteCount> prevPalOffsets;
    std::array<quint8, PaletteCount> prevPalCompressed{};
    bool bookmarkEraseKey = false;
    qint32 bookmarkMatchIndex = 0;

    // The game code of the open ROM (4 characters).
    QString gameCode;

    // Cell of box c (0-15) of palette index n (1-16).
    static int cell(int index, int box) { return (index - 1) * ColorCount + box; }
};
