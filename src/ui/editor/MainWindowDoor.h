#pragma once
#include <QRect>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <functional>

struct ColorReply;
class FormRegistry;
class QObject;
class QWidget;

// The main window as the other windows see it: the few things they may read or ask of it.
// They include this header, never frmMain.h, so none of them can reach its controls; frmMain
// implements it. Asking for it never loads a main window that is not there.
class MainWindowDoor
{
public:
    // The loaded main window, or nullptr.
    static MainWindowDoor *find(FormRegistry &registry);

    // The window itself, to place another window beside it or to give it the focus back.
    virtual QWidget *mainWidget() = 0;
    // The text of the offset box and the open game's code (4 characters; empty without a ROM).
    virtual QString offsetText() const = 0;
    virtual QString gameCode() const = 0;
    // Loads a bookmark: offset mode, its offset in the box, the layout box ticked for a "<C>"
    // description, then Load. The bookmark bar names it, its arrows set for the bookmark at
    // position among count entries of the list it was chosen from. A stored offset that is not
    // 1-8 hexadecimal digits is refused with a message and nothing is loaded: false.
    virtual bool loadBookmark(const QString &description, const QString &offsetText, int position, int count) = 0;
    // Puts a code into box slot (0-15) of the changed grid; the box's change handling runs as
    // it does for typing.
    virtual void setChangedCode(int slot, const QString &code) = 0;
    // The colour picker's answer to a request of the grids, kept until the window is next
    // activated; a later answer replaces it.
    virtual void takeColorReply(const ColorReply &reply) = 0;
    // The window is closing for good: nothing is sent to it any more, nor to the tool windows
    // it takes with it.
    virtual bool isClosing() const = 0;
    // The bookmark bar is filled again from the bookmark store with the open game's bookmarks,
    // in the order the bookmark window's list has.
    virtual void LoadINIMain() = 0;
    // The main window's frame and client area for placing a new bookmark window beside: as they
    // were when a ROM was opened with no bookmark window about (the window opens where it always
    // has, beside that place), else as they are. Asking uses the remembered place up.
    struct Standing
    {
        QRect frame;
        QRect client;
    };
    virtual Standing bookmarkWindowAnchor() = 0;
    // After a rename: the bar's entry of the old description takes the new one.
    virtual void renameBookmarkEntry(const QString &oldDescription, const QString &newDescription) = 0;
    // Loads a palette a search found in the ROM at romPath as Load does: offset mode, the
    // offset in the box, the layout box ticked for a compressed one, then Load. False, and
    // nothing loaded, when that ROM is not the one open.
    virtual bool loadFoundPalette(const QString &romPath, qint64 offset, bool compressed) = 0;

    // What the tile view reads and asks. The grids: the actual one and the changed one.
    enum class Grid { Actual, Changed };
    using Bank = std::array<QString, 256>;
    // The open ROM's path; empty without one.
    virtual QString romPath() const = 0;
    // A grid's bank, the palette on screen as its boxes show it.
    virtual Bank bankCodes(Grid grid) const = 0;
    // The palette index (1-16) the grid shows; 0 when it shows none.
    virtual int shownPalette(Grid grid) const = 0;
    // The grid moved to the palette of bank cell (0-255) when it shows another, and the focus
    // put on the cell's box.
    virtual void focusColorBox(Grid grid, int cell) = 0;
    // The same, then the colour picker asked for the box's colour as a double-click on its
    // swatch asks (and under the same conditions).
    virtual void requestColor(Grid grid, int cell) = 0;
    // For as long as context lives: palettes runs whenever a palette of either bank may have
    // changed (by any route), rom when a ROM was opened or closed or the ROM was written.
    virtual void watchWorkspace(QObject *context, std::function<void()> palettes, std::function<void()> rom) = 0;

protected:
    ~MainWindowDoor() = default;
};
