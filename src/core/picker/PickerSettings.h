#pragma once
#include "picker/ColorModel.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <array>
#include <optional>

// The picker's colour history and its settings file "Colorpicker.dat": twelve lines ended by
// CR LF (the new colour, the outer width, the zoom index, Auto Copy, Auto Paste, the history
// position, six history swatches), and the last magnifier view "scr.bmp" beside it.

namespace PickerSettings {

inline const QString SettingsFileName = QStringLiteral("Colorpicker.dat");
inline const QString ZoomPictureFileName = QStringLiteral("scr.bmp");

constexpr int HistorySlots = 6;
constexpr ColorRef EmptySlotColor = 0xFFFFFF;

// A history swatch: an empty slot is white with the tag "blank"; a used one carries its colour
// and, as tag, the colour in decimal.
struct HistorySlot
{
    bool blank = true;
    ColorRef color = EmptySlotColor;
    QString tag() const;
    bool operator==(const HistorySlot &other) const
    {
        return blank == other.blank && color == other.color;
    }
};

struct History
{
    std::array<HistorySlot, HistorySlots> swatches{};
    // The slot with the newest colour. A file may leave 6-255 here: the next add treats it as 0.
    int bytHistoryPos = 0;
};

// Records the colour: the same colour twice in a row stays in one slot; while slot 0 is empty
// every colour goes there; then each new colour takes the next slot, wrapping after slot 5.
// Returns the slot written.
int AddToHistory(History &history, ColorRef newColor);
void ClearHistory(History &history);

// Outer widths in window units (1/1440 inch).
constexpr int NarrowWidth = 6975;
constexpr int WideWidth = 9435;
constexpr int DamagedFileWidth = 9690;

struct Settings
{
    // Line 1: read into the old colour, written from the new colour. Light grey until a file
    // says otherwise.
    ColorRef oldColor = 0xC0C0C0;
    int outerWidth = WideWidth;
    // -1: no item selected (the list shows "200%").
    int zoomIndex = -1;
    bool autoCopy = true;
    bool autoPaste = true;
    History history;
};

struct LoadResult
{
    // The state to apply: the design state when there is no file, the failure branch's
    // defaults (plus the old colour and the swatches read before the fault) when it is damaged.
    Settings settings;
    bool fileFound = false;
    bool damaged = false;
    // "scr.bmp" when it exists and loads (never when the settings file is missing).
    std::optional<QImage> zoomPicture;
};

// LoadSettings: reads dataDir/Colorpicker.dat and dataDir/scr.bmp. Never fails loudly: a
// damaged file gives the defaults without a message.
LoadResult LoadSettings(const QString &dataDir);
// The same from the file's bytes (no file: pass std::nullopt); zoomPicture comes from the
// caller's attempt to load scr.bmp: nullopt = no such file, a null image = it would not load.
LoadResult readSettings(const std::optional<QByteArray> &fileBytes,
                        const std::optional<QImage> &zoomPicture);

// The twelve lines as the picker writes them; a width below 6975 (a minimised window) is
// written as 6975.
QByteArray settingsFileText(const Settings &settings);

struct SaveResult
{
    bool ok = false;
    QString error;
};
// Writes the file whole the safe way (SafeFile): a failed write leaves the old file as it was.
// A read-only file is made writable first.
SaveResult SaveSettings(const QString &dataDir, const Settings &settings);

// Writes the magnifier's last view as dataDir/scr.bmp, the same way: a failed write keeps the
// earlier picture.
SaveResult SaveZoomPicture(const QString &dataDir, const QImage &picture);

// The zoom list: ten items, "100%" ... "1600%", and their factors.
constexpr int ZoomItems = 10;
constexpr std::array<int, ZoomItems> ZoomFactors{1, 2, 3, 4, 5, 6, 7, 8, 12, 16};
QString zoomText(int index);
// The item a typed zoom names ("300%", "300", " 300 % "), or -1 when it names none of the ten.
int zoomIndexOf(const QString &typed);

} // namespace PickerSettings
