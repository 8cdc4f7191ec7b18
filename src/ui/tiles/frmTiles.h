#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>
#include <array>
#include <optional>

#include "editor/MainWindowDoor.h"
#include "gfx/TileSheet.h"
#include "tiles/TileViewSettings.h"
#include "toolkit/Form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QSpinBox;
class TileCanvas;

// The tile view: the ROM's bytes from an offset (or an LZ77 stream's decoded bytes) shown as
// GBA tiles in a palette of the main window, redrawn whenever that palette changes. It only
// reads: nothing it does writes into the ROM. It keeps no copy of the ROM, only the tiles it
// shows (of a stream, the decoded bytes), read again when the offset or the layout changes.
class frmTiles : public Form
{
    Q_OBJECT
public:
    explicit frmTiles(FormRegistry &registry, QWidget *owner = nullptr);

    // View > Tiles...: loads the window when needed, owned by the owner's window, at its
    // remembered size, and shows it or brings it forward.
    static frmTiles *Show(FormRegistry &registry, QWidget *owner);

    QLabel *lblOffset = nullptr;
    QLineEdit *txtOffset = nullptr;
    QLabel *lblLayout = nullptr;
    QComboBox *cboLayout = nullptr;  // 0 raw, 1 LZ77 stream
    QLabel *lblDepth = nullptr;
    QComboBox *cboDepth = nullptr;   // 0 4 bpp, 1 8 bpp
    QLabel *lblWidth = nullptr;
    QSpinBox *spnWidth = nullptr;    // tiles across, 1-32
    QLabel *lblZoom = nullptr;
    QSpinBox *spnZoom = nullptr;     // 1-8
    QLabel *lblPalette = nullptr;
    QComboBox *cboPalette = nullptr; // TileViewSettings' palette choices
    QCheckBox *chkTransparent = nullptr;
    QPushButton *cmdPrevStream = nullptr;
    QPushButton *cmdNextStream = nullptr;
    QPushButton *cmdExportPng = nullptr;
    TileCanvas *picTiles = nullptr;
    QScrollBar *vsbTiles = nullptr;
    QLabel *lblStatus = nullptr;
    QLabel *lblPointer = nullptr;

    // Where the tiles start: the ROM offset of the first one shown (raw), or of the stream.
    qint64 offset() const { return offset_; }
    void setOffset(qint64 offset);
    // Of a stream: the first tile row shown.
    int firstRow() const { return firstRow_; }
    // What is drawn: the tiles shown, the picture as painted, the colours by index.
    const Tiles::TileSheet &sheet() const { return sheet_; }
    const QImage &picture() const;
    const Tiles::ColourTable &colours() const { return colours_; }
    // How often the tile data was read from the ROM.
    int romReads() const { return romReads_; }
    TileViewSettings::Settings currentSettings() const;

    void txtOffset_Enter();
    void cmdPrevStream_Click();
    void cmdNextStream_Click();
    void cmdExportPng_Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void Form_Unload() override;

private:
    void buildControls();
    void applySettings(const TileViewSettings::Settings &settings);
    MainWindowDoor *door() const;
    bool isStream() const;
    Tiles::Depth depth() const;
    int tilesAcross() const;
    int zoom() const;
    qint64 rowBytes() const;
    // Tile rows the surface shows, the last one perhaps in part; whole rows in it (a view).
    int shownRows() const;
    int wholeRows() const;
    // Rows of the ROM from the offset's place in its row (raw), or of the decoded stream.
    qint64 totalRows() const;
    qint64 lastFirstRow() const;

    // A change notification: the work is done once the event loop is back, once for a burst.
    void schedule(bool romToo);
    void runScheduled();
    // The ROM's path and length from the main window, then the tile data.
    void refreshRom();
    // The tile data at the offset, from the ROM.
    void readTiles();
    // The tiles shown, from what was read, then drawn.
    void updateSheet();
    // After a change of the tiles' size, the rows' width or the zoom: the tiles shown again,
    // read again where the view needs other bytes of the ROM.
    void reshape();
    // The palette's colours from the main window; drawn again when they changed (or when
    // forced). True when they were drawn.
    bool refreshColours(bool force);
    void redraw();
    void updateScrollBar();
    void updateStatus();
    void vsbTiles_Change(int value);
    void moveRows(qint64 rows);
    void findStream(bool forward);

    // The grid and the bank palette (1-16) whose colours are shown; the bank cell of a colour.
    MainWindowDoor::Grid paletteGrid() const;
    int palettePosition() const;
    int cellOf(int colour) const;
    // The codes of the palette shown: 16, or 256 at 8 bpp.
    QStringList shownCodes() const;
    std::optional<Tiles::PixelInfo> pixelUnder(const QPoint &picturePixel) const;
    void picTiles_Pointed(const QPoint &picturePixel);
    void picTiles_Click(const QPoint &picturePixel);
    void picTiles_DblClick(const QPoint &picturePixel);

    QString romPath_;
    qint64 romLength_ = 0;
    qint64 offset_ = 0;
    int firstRow_ = 0;
    // Raw: the bytes shown. Stream: all it decodes to; noStream_ when none decodes there.
    QByteArray data_;
    qint64 streamUsed_ = 0;
    bool noStream_ = false;
    QString readError_;
    QString note_;  // a search's miss, until the next move
    Tiles::TileSheet sheet_;
    Tiles::ColourTable colours_{};
    QStringList codes_;
    QImage picture_;
    int romReads_ = 0;
    bool scheduled_ = false;
    bool romScheduled_ = false;
    bool applying_ = false;
};
