/*
 * Shows ROM bytes, or the decoded bytes of a stream, as a scrollable sheet of tiles and lets the
 * user search, point at, pick from and export them. Data takes one path: readTiles fills data_,
 * updateSheet decodes the visible part into sheet_, and redraw renders that with colours_ into the
 * picture the canvas paints. Each kind of change enters this path as late as it can, so a new
 * colour reads nothing from the ROM. Scrolling moves offset_ in a raw view but firstRow_ in a
 * stream, whose offset_ stays at the stream's start. Notifications from the main window are
 * gathered by schedule and handled from the event loop.
 */
#include "tiles/frmTiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <limits>
#include <utility>

#include "toolkit/modMain.h"
#include "document/PaletteDocument.h"
#include "gfx/TileSource.h"
#include "palfiles/IndexedPng.h"
#include "rom/OffsetText.h"
#include "rom/RomFile.h"
#include "tiles/TileCanvas.h"
#include "toolkit/Dialogs.h"
#include "toolkit/FileMessages.h"
#include "toolkit/FormRegistry.h"
#include "toolkit/Strings.h"
#include "toolkit/clsCommonDialog.h"

using namespace TileViewSettings;
namespace TileText = StringId::Tiles;

namespace {

QLabel *caption(QWidget *parent, const char *name, int captionId, QWidget *buddy)
{
    auto *label = named(new QLabel(parent), QLatin1String(name), captionId);
    label->setText(Str(captionId));
    // The buddy is the control that gets the focus when the caption's mnemonic is pressed.
    label->setBuddy(buddy);
    return label;
}

} // namespace

frmTiles::frmTiles(FormRegistry &registry, QWidget *owner) : Form(registry, owner)
{
    setObjectName(QStringLiteral("frmTiles"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    Tag = QString::number(TileText::Caption);
    setWindowTitle(Str(TileText::Caption));
    buildControls();
    LocalizeForm(this);
    SetWindowIcons(this, QStringLiteral("AAA"), false);
    closeOnEscape(this);
    // The settings go in before the first refreshRom, so that the first read already uses the
    // remembered layout, depth and width.
    applySettings(Load(registry.context().dataDir));

    // The first callback asks for new colours only, the second for the ROM as well. Both merely
    // schedule the work, so a burst of notifications costs one refresh.
    if (MainWindowDoor *main = door())
        main->watchWorkspace(this, [this] { schedule(false); }, [this] { schedule(true); });
    refreshRom();
}

frmTiles *frmTiles::Show(FormRegistry &registry, QWidget *owner)
{
    frmTiles *window = registry.form<frmTiles>();
    showOwnedWindow(window, owner, true);
    // The canvas handles no keys itself, so with the focus there the arrow and paging keys travel
    // up to keyPressEvent instead of moving the caret in the offset box.
    window->picTiles->setFocus();
    return window;
}

void frmTiles::buildControls()
{
    QWidget *surface = client();
    auto *rows = new QVBoxLayout(surface);
    rows->setContentsMargins(6, 6, 6, 4);
    rows->setSpacing(4);

    // Three rows of controls: where the tiles come from, how they are cut and zoomed (and
    // written out), and the palette they are drawn in.
    txtOffset = named(new QLineEdit(surface), QStringLiteral("txtOffset"));
    txtOffset->setMaxLength(12);
    txtOffset->setFixedWidth(txtOffset->fontMetrics().horizontalAdvance(QStringLiteral("0x00000000")) + 16);
    lblOffset = caption(surface, "lblOffset", TileText::Offset, txtOffset);
    cboLayout = named(new QComboBox(surface), QStringLiteral("cboLayout"));
    // Index 1 has to stay the stream: isStream tests for it, and applySettings and findStream set
    // it.
    cboLayout->addItems({Str(TileText::Raw), Str(TileText::Stream)});
    lblLayout = caption(surface, "lblLayout", TileText::Layout, cboLayout);
    cmdPrevStream = named(new QPushButton(surface), QStringLiteral("cmdPrevStream"), TileText::PreviousStream);
    cmdNextStream = named(new QPushButton(surface), QStringLiteral("cmdNextStream"), TileText::NextStream);

    cboDepth = named(new QComboBox(surface), QStringLiteral("cboDepth"));
    cboDepth->addItems({Str(TileText::Bpp4), Str(TileText::Bpp8)});
    lblDepth = caption(surface, "lblDepth", TileText::Depth, cboDepth);
    spnWidth = named(new QSpinBox(surface), QStringLiteral("spnWidth"));
    // The lower limit of 1 also keeps rowBytes and tilesAcross from being zero, as the row
    // calculations divide by both.
    spnWidth->setRange(1, Tiles::MaxTilesAcross);
    lblWidth = caption(surface, "lblWidth", TileText::Width, spnWidth);
    spnZoom = named(new QSpinBox(surface), QStringLiteral("spnZoom"));
    spnZoom->setRange(MinZoom, MaxZoom);
    spnZoom->setSuffix(QStringLiteral("\u00D7"));
    lblZoom = caption(surface, "lblZoom", TileText::Zoom, spnZoom);
    cmdExportPng = named(new QPushButton(surface), QStringLiteral("cmdExportPng"), TileText::ExportPng);

    cboPalette = named(new QComboBox(surface), QStringLiteral("cboPalette"));
    // The order has to agree with ActualOnScreen and FirstBankPalette, because paletteGrid and
    // palettePosition compare the bare index with them.
    cboPalette->addItems({Str(TileText::ChangedOnScreen), Str(TileText::ActualOnScreen)});
    for (int n = 1; n <= 16; ++n)
        cboPalette->addItem(Str(TileText::BankPalette).arg(n));
    lblPalette = caption(surface, "lblPalette", TileText::Palette, cboPalette);
    chkTransparent = named(new QCheckBox(surface), QStringLiteral("chkTransparent"), TileText::TransparentZero);

    // A nullptr stands for a stretch: what follows it is pushed to the right edge, and at the end
    // of a row it keeps the controls together on the left.
    const std::initializer_list<std::initializer_list<QWidget *>> controlRows = {
        {lblOffset, txtOffset, lblLayout, cboLayout, nullptr, cmdPrevStream, cmdNextStream},
        {lblDepth, cboDepth, lblWidth, spnWidth, lblZoom, spnZoom, nullptr, cmdExportPng},
        {lblPalette, cboPalette, chkTransparent, nullptr},
    };
    for (const auto &widgets : controlRows) {
        auto *row = new QHBoxLayout;
        for (QWidget *widget : widgets) {
            if (!widget) {
                row->addStretch(1);
                continue;
            }
            if (auto *box = qobject_cast<QComboBox *>(widget))
                box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            // In a dialog an auto-default button reacts to Return, the key that confirms the
            // offset box.
            if (auto *button = qobject_cast<QPushButton *>(widget))
                button->setAutoDefault(false);
            row->addWidget(widget);
        }
        rows->addLayout(row);
    }

    auto *middle = new QHBoxLayout;
    middle->setSpacing(0);
    picTiles = named(new TileCanvas(surface), QStringLiteral("picTiles"));
    picTiles->setMinimumSize(64, 64);
    vsbTiles = named(new QScrollBar(surface), QStringLiteral("vsbTiles"));
    vsbTiles->setOrientation(Qt::Vertical);
    middle->addWidget(picTiles, 1);
    middle->addWidget(vsbTiles);
    rows->addLayout(middle, 1);

    auto *bottom = new QHBoxLayout;
    lblStatus = named(new QLabel(surface), QStringLiteral("lblStatus"));
    lblPointer = named(new QLabel(surface), QStringLiteral("lblPointer"));
    lblStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    bottom->addWidget(lblStatus, 1);
    bottom->addWidget(lblPointer);
    rows->addLayout(bottom);
    setMinimumSize(480, 320);

    // The connections are made after the lists and ranges are filled, so filling them starts no
    // read while the canvas and labels do not exist yet.
    connect(txtOffset, &QLineEdit::returnPressed, this, &frmTiles::txtOffset_Enter);
    connect(cboLayout, &QComboBox::currentIndexChanged, this, [this] {
        if (applying_)
            return;
        // offset_ is kept, so the same place in the ROM is now read the other way; only the scroll
        // position within a stream starts again.
        firstRow_ = 0;
        readTiles();
    });
    // Tiles of another size or rows of another width start a stream's view again from its first
    // tile; a raw view reads the bytes it now shows.
    connect(cboDepth, &QComboBox::currentIndexChanged, this, [this] {
        if (applying_)
            return;
        firstRow_ = 0;
        // The colours come before the tiles: 4 bpp needs 16 codes and 8 bpp 256, so the lists
        // differ and colours_ is rebuilt before reshape draws the newly cut tiles.
        refreshColours(false);
        reshape();
    });
    connect(spnWidth, &QSpinBox::valueChanged, this, [this] {
        if (applying_)
            return;
        firstRow_ = 0;
        reshape();
    });
    connect(spnZoom, &QSpinBox::valueChanged, this, [this] {
        if (!applying_)
            reshape();
    });
    connect(cboPalette, &QComboBox::currentIndexChanged, this, [this] {
        if (!applying_)
            refreshColours(true);
    });
    connect(chkTransparent, &QCheckBox::toggled, this, [this] {
        if (!applying_)
            redraw();
    });
    connect(cmdPrevStream, &QPushButton::clicked, this, &frmTiles::cmdPrevStream_Click);
    connect(cmdNextStream, &QPushButton::clicked, this, &frmTiles::cmdNextStream_Click);
    connect(cmdExportPng, &QPushButton::clicked, this, &frmTiles::cmdExportPng_Click);
    connect(vsbTiles, &QScrollBar::valueChanged, this, &frmTiles::vsbTiles_Change);
    connect(picTiles, &TileCanvas::resized, this, &frmTiles::reshape);
    // The canvas counts steps up as positive while rows count downwards, hence the sign: two
    // notches up give moveRows(-6).
    connect(picTiles, &TileCanvas::wheeled, this, [this](int steps) { moveRows(-3 * qint64(steps)); });
    connect(picTiles, &TileCanvas::pointed, this, &frmTiles::picTiles_Pointed);
    connect(picTiles, &TileCanvas::clicked, this, &frmTiles::picTiles_Click);
    connect(picTiles, &TileCanvas::doubleClicked, this, &frmTiles::picTiles_DblClick);
}

// --- settings ---------------------------------------------------------------------------------

void frmTiles::applySettings(const Settings &settings)
{
    // Each setter below can emit a change signal whose handler would read or draw with half of the
    // settings in place. The flag silences those handlers; the caller has to refresh afterwards,
    // as the constructor does.
    applying_ = true;
    cboLayout->setCurrentIndex(settings.stream ? 1 : 0);
    cboDepth->setCurrentIndex(settings.depth == Tiles::Depth::Bpp8 ? 1 : 0);
    spnWidth->setValue(settings.tilesAcross);
    spnZoom->setValue(settings.zoom);
    cboPalette->setCurrentIndex(settings.palette);
    chkTransparent->setChecked(settings.transparentZero);
    applying_ = false;
    resize(settings.size);
}

Settings frmTiles::currentSettings() const
{
    Settings settings;
    settings.size = size();
    settings.stream = isStream();
    settings.depth = depth();
    settings.tilesAcross = tilesAcross();
    settings.zoom = zoom();
    settings.palette = cboPalette->currentIndex();
    settings.transparentZero = chkTransparent->isChecked();
    return settings;
}

void frmTiles::Form_Unload()
{
    // Settings are a convenience: a folder that takes no file loses them, and nothing else.
    Save(registry().context().dataDir, currentSettings());
}

// --- what is shown ------------------------------------------------------------------------------

MainWindowDoor *frmTiles::door() const { return MainWindowDoor::find(registry()); }
bool frmTiles::isStream() const { return cboLayout->currentIndex() == 1; }
Tiles::Depth frmTiles::depth() const { return cboDepth->currentIndex() == 1 ? Tiles::Depth::Bpp8 : Tiles::Depth::Bpp4; }
int frmTiles::tilesAcross() const { return spnWidth->value(); }
int frmTiles::zoom() const { return spnZoom->value(); }
// At 4 bpp a tile takes 32 bytes, so 16 tiles across make rows of 512 bytes. The 64-bit result
// keeps products with large row numbers from overflowing.
qint64 frmTiles::rowBytes() const { return qint64(tilesAcross()) * Tiles::BytesPerTile(depth()); }
const QImage &frmTiles::picture() const { return picTiles->picture(); }

// Rounds up, so that a row cut off at the bottom is read and drawn too. With 8-pixel tiles at zoom
// 2 a row is 16 pixels high, and a canvas of 100 pixels shows (100 + 15) / 16 = 7 rows.
int frmTiles::shownRows() const
{
    const int rowHeight = Tiles::TileSide * zoom();
    return std::max(1, (picTiles->height() + rowHeight - 1) / rowHeight);
}

// Rounds down, to 6 rows for the same 100 pixels. Paging and the scroll limit use this count, so a
// page skips no row that was only partly visible.
int frmTiles::wholeRows() const { return std::max(1, picTiles->height() / (Tiles::TileSide * zoom())); }

// Both branches round up, so a last row that is partly filled counts: 33 tiles at 16 across make 3
// rows. In a raw view the bytes before the phase belong to no row: with 2048 bytes of ROM, rows of
// 512 and an offset of 528 the phase is 16, and the remaining 2032 bytes make 4 rows.
qint64 frmTiles::totalRows() const
{
    if (isStream())
        return (Tiles::TilesIn(data_.size(), depth()) + tilesAcross() - 1) / tilesAcross();
    const qint64 phase = offset_ % rowBytes();
    return std::max<qint64>(0, (romLength_ - phase + rowBytes() - 1) / rowBytes());
}

// Zero when everything fits into the view, so the result can serve as the upper bound of a clamp.
qint64 frmTiles::lastFirstRow() const { return std::max<qint64>(0, totalRows() - wholeRows()); }

void frmTiles::schedule(bool romToo)
{
    // A request for the ROM is remembered even when the run was already scheduled for colours
    // only, and a later request for colours does not cancel it.
    romScheduled_ = romScheduled_ || romToo;
    if (scheduled_)
        return;
    scheduled_ = true;
    QTimer::singleShot(0, this, &frmTiles::runScheduled);
}

void frmTiles::runScheduled()
{
    // Both flags are cleared before the work starts, so a notification that arrives during it
    // schedules another run instead of being lost.
    scheduled_ = false;
    if (std::exchange(romScheduled_, false))
        refreshRom();
    else
        refreshColours(false);
}

// Takes over the main window's ROM. Another path starts at offset 0; the same path keeps the
// place, limited to the file's present length. Without a main window or a ROM the path is empty,
// and the view ends up empty with its offset box and buttons disabled.
void frmTiles::refreshRom()
{
    const MainWindowDoor *main = door();
    const QString path = main ? main->romPath() : QString();
    if (path != romPath_) {
        offset_ = 0;
        firstRow_ = 0;
    }
    romPath_ = path;
    romLength_ = 0;
    if (!romPath_.isEmpty()) {
        const RomFile::RomLength length = RomFile::fileLength(romPath_);
        // A length that cannot be determined counts as 0, which also brings the offset back to 0.
        romLength_ = length.ok ? length.length : 0;
    }
    // The inner max keeps the upper bound from becoming -1 for an empty ROM; std::clamp needs
    // bounds in order.
    offset_ = std::clamp<qint64>(offset_, 0, std::max<qint64>(romLength_ - 1, 0));
    txtOffset->setText(OffsetText::FromValue(offset_));
    txtOffset->setEnabled(!romPath_.isEmpty());
    for (QPushButton *button : {cmdPrevStream, cmdNextStream, cmdExportPng})
        button->setEnabled(!romPath_.isEmpty());
    // The colours are brought up to date first, so the sheet that readTiles ends by drawing
    // already has them.
    refreshColours(false);
    readTiles();
}

void frmTiles::readTiles()
{
    // Everything known from the previous read goes first, so without a ROM the steps below work on
    // empty data and no old error or stream size remains in the status.
    data_.clear();
    streamUsed_ = 0;
    noStream_ = false;
    readError_.clear();
    if (!romPath_.isEmpty()) {
        // Counts attempts, failed ones included.
        ++romReads_;
        const TileSource::TileBytes read = isStream() ? TileSource::ReadStream(romPath_, offset_)
                                                      : TileSource::ReadRaw(romPath_, offset_, shownRows() * rowBytes());
        if (!read.ok)
            readError_ = Str(StringId::Message::CannotReadFile).arg(QDir::toNativeSeparators(romPath_));
        data_ = read.bytes;
        streamUsed_ = read.used;
        noStream_ = read.noStream;
    }
    updateSheet();
}

// Decides whether the bytes at hand still do. At zoom 2 with rows of 512 bytes, growing the canvas
// from 100 to 110 pixels still needs 7 rows, 3584 bytes, and only decodes again; 120 pixels need 8
// rows and a new read. After a failed read a raw view tries the file again each time.
void frmTiles::reshape()
{
    // A raw view holds the bytes it shows; a stream all of its decoded bytes.
    if (isStream() || (shownRows() * rowBytes() == data_.size() && readError_.isEmpty()))
        updateSheet();
    else
        readTiles();
}

void frmTiles::updateSheet()
{
    if (isStream()) {
        // Another width, zoom or canvas size can leave fewer rows to scroll through, so the
        // position is limited here, before it is used to find the first byte: row 3 of 512 bytes
        // starts at 1536.
        firstRow_ = int(std::clamp<qint64>(firstRow_, 0, lastFirstRow()));
        const qint64 from = firstRow_ * rowBytes();
        // The rows shown, read in place: a scroll step copies nothing.
        const qsizetype at = std::min<qsizetype>(from, data_.size());
        sheet_ = Tiles::DecodeTiles(data_.constData() + at, std::min<qsizetype>(data_.size() - at, shownRows() * rowBytes()),
                                    depth(), tilesAcross());
    } else {
        sheet_ = Tiles::DecodeTiles(data_, depth(), tilesAcross());
    }
    // The scroll bar and the status come after the decoding, since the raw status shows
    // sheet_.tiles.
    updateScrollBar();
    updateStatus();
    redraw();
}

bool frmTiles::refreshColours(bool force)
{
    const QStringList codes = shownCodes();
    // Comparing the codes lets a notification that leaves the shown palette alone pass without
    // drawing. The new codes are stored before redraw, which uses the table made from them.
    if (!force && codes == codes_)
        return false;
    codes_ = codes;
    colours_ = Tiles::ColoursOf(codes_);
    redraw();
    return true;
}

void frmTiles::redraw()
{
    Tiles::RenderStyle style;
    style.zoom = zoom();
    style.transparentZero = chkTransparent->isChecked();
    // The same palette role that the canvas fills its free area with, so the background matches
    // the surroundings.
    style.background = palette().color(QPalette::Window).rgb();
    Tiles::RenderSheet(sheet_, colours_, style, picture_);
    picTiles->setPicture(picture_);
}

void frmTiles::updateScrollBar()
{
    // Setting the range or the value would otherwise call vsbTiles_Change, which moves the view
    // and comes back here.
    const QSignalBlocker blocker(vsbTiles);
    const qint64 value = isStream() ? firstRow_ : (offset_ - offset_ % rowBytes()) / rowBytes();
    // An offset typed near the end can lie below the last full view, and the range has to reach it
    // or the bar would limit the value. With 4 rows in all, 2 whole rows visible and the offset in
    // row 3, lastFirstRow is 2 but the range becomes 0 to 3.
    vsbTiles->setRange(0, int(std::max(lastFirstRow(), value)));
    vsbTiles->setPageStep(wholeRows());
    vsbTiles->setValue(int(value));
}

void frmTiles::updateStatus()
{
    QString text;
    // The first case that holds wins: a missing ROM, then a read error, then a note hide the
    // description of the view.
    if (romPath_.isEmpty())
        text = Str(TileText::NoRom);
    else if (!readError_.isEmpty())
        text = readError_;
    else if (!note_.isEmpty())
        text = note_;
    else if (!isStream())
        text = Str(TileText::RawStatus).arg(OffsetText::FromValue(offset_)).arg(data_.size()).arg(sheet_.tiles);
    else if (noStream_)
        text = Str(TileText::NoStream).arg(OffsetText::FromValue(offset_));
    else
        text = Str(TileText::StreamStatus).arg(OffsetText::FromValue(offset_)).arg(data_.size()).arg(Tiles::TilesIn(data_.size(), depth())).arg(streamUsed_);
    lblStatus->setText(text);
}

// --- moving -------------------------------------------------------------------------------------

void frmTiles::setOffset(qint64 offset)
{
    // The last allowed offset is the ROM's last byte: in a ROM of 2048 bytes, 5000 becomes 2047.
    offset = std::clamp<qint64>(offset, 0, std::max<qint64>(romLength_ - 1, 0));
    txtOffset->setText(OffsetText::FromValue(offset));
    // The box is rewritten before this test, so odd spelling or a limited value is corrected even
    // when the view stays put. With a note pending the work goes on at the same offset, to bring
    // the normal status back.
    if (offset == offset_ && note_.isEmpty())
        return;
    offset_ = offset;
    firstRow_ = 0;
    note_.clear();
    readTiles();
}

void frmTiles::txtOffset_Enter()
{
    const std::optional<quint32> value = OffsetText::Value(OffsetText::FromNotation(txtOffset->text(), romLength_));
    if (!value) {
        // Not an offset: the box shows where the view is.
        txtOffset->setText(OffsetText::FromValue(offset_));
        // With the text selected, the next typing replaces it.
        txtOffset->selectAll();
        return;
    }
    setOffset(qint64(*value));
}

// In a stream only the visible rows are decoded again. In a raw view the bar counts whole rows and
// the phase is added back: offset 528 with rows of 512 has phase 16, so value 3 leads to 16 + 1536
// = 1552.
void frmTiles::vsbTiles_Change(int value)
{
    if (isStream()) {
        firstRow_ = value;
        updateSheet();
        return;
    }
    setOffset(offset_ % rowBytes() + qint64(value) * rowBytes());
}

void frmTiles::moveRows(qint64 rows)
{
    if (isStream()) {
        // The sum is made in 64 bits because rows is a qint64; the huge counts for Home and End
        // are limited before the cast to int.
        firstRow_ = int(std::clamp<qint64>(firstRow_ + rows, 0, lastFirstRow()));
        updateSheet();
        return;
    }
    // Whole rows from the offset's place in its row, so a found alignment is kept; no further
    // down than the view that ends with the ROM.
    const qint64 phase = offset_ % rowBytes();
    const qint64 lowest = phase + lastFirstRow() * rowBytes();
    const qint64 target = offset_ + rows * rowBytes();
    // With 2048 bytes of ROM, rows of 512, phase 16 and 2 whole rows visible, lowest is 1040:
    // three rows down from 528 would be 2064 and stop at 1040. Taking the larger of offset_ and
    // lowest keeps a view that already starts further down from jumping back up. Upwards the limit
    // is the phase, so Home leads to 16 here, not to 0.
    setOffset(rows > 0 ? std::min(target, std::max(offset_, lowest)) : std::max(target, phase));
}

void frmTiles::keyPressEvent(QKeyEvent *event)
{
    const bool control = event->modifiers() & Qt::ControlModifier;
    // More rows than a view can have, so moveRows stops at its limit. Even at 2048 bytes a row, 32
    // tiles at 8 bpp, the product fits easily into a qint64.
    const qint64 all = std::numeric_limits<int>::max();
    switch (event->key()) {
    case Qt::Key_Up: moveRows(-1); break;
    case Qt::Key_Down: moveRows(1); break;
    case Qt::Key_PageUp: moveRows(-wholeRows()); break;
    case Qt::Key_PageDown: moveRows(wholeRows()); break;
    case Qt::Key_Home: moveRows(-all); break;
    case Qt::Key_End: moveRows(all); break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // Plain Left and Right are left to the base class. With Ctrl they shift the offset by one
        // byte, which changes the phase and so lets the user find the alignment of the tiles.
        if (!control) {
            Form::keyPressEvent(event);
            return;
        }
        setOffset(offset_ + (event->key() == Qt::Key_Left ? -1 : 1));
        break;
    default:
        Form::keyPressEvent(event);
        return;
    }
    event->accept();
}

void frmTiles::cmdPrevStream_Click() { findStream(false); }
void frmTiles::cmdNextStream_Click() { findStream(true); }

void frmTiles::findStream(bool forward)
{
    if (romPath_.isEmpty())
        return;
    const TileSource::Found found = TileSource::FindTileStream(RomStream::FileSource(romPath_), offset_, forward);
    // A failed search and one without a result both leave the view where it is; only the note
    // tells them apart, and it stays until a move clears it.
    if (!found.ok || !found.offset) {
        note_ = found.ok ? Str(TileText::NoFurtherStream) : Str(StringId::Message::CannotReadFile).arg(QDir::toNativeSeparators(romPath_));
        updateStatus();
        return;
    }
    // Without the flag the layout's handler would read a stream at the old offset first; the one
    // read wanted is at the end.
    applying_ = true;
    cboLayout->setCurrentIndex(1);
    applying_ = false;
    // Set directly, not through setOffset, which returns early for an unchanged offset and would
    // leave raw bytes on show after the switch to the stream layout.
    offset_ = *found.offset;
    firstRow_ = 0;
    note_.clear();
    txtOffset->setText(OffsetText::FromValue(offset_));
    readTiles();
}

// --- the palette shown and pointing --------------------------------------------------------------

MainWindowDoor::Grid frmTiles::paletteGrid() const
{
    // Every other choice takes the changed grid, the sixteen bank palettes included.
    return cboPalette->currentIndex() == ActualOnScreen ? MainWindowDoor::Grid::Actual : MainWindowDoor::Grid::Changed;
}

int frmTiles::palettePosition() const
{
    const int choice = cboPalette->currentIndex();
    // Bank palettes count from 1: the first such entry gives 1, the last 16.
    if (choice >= FirstBankPalette)
        return choice - FirstBankPalette + 1;
    const MainWindowDoor *main = door();
    const int shown = main ? main->shownPalette(paletteGrid()) : 0;
    // The choices that follow the screen use the main window's current palette; 0 means that it
    // names none, and palette 1 is used instead.
    return shown ? shown : 1;
}

int frmTiles::cellOf(int colour) const
{
    // At 8 bpp a pixel's value already counts through the whole bank; at 4 bpp it only counts
    // within the palette shown.
    if (depth() == Tiles::Depth::Bpp8)
        return colour;
    return PaletteDocument::cell(palettePosition(), colour & 0x0F);
}

QStringList frmTiles::shownCodes() const
{
    const MainWindowDoor *main = door();
    // Without a main window a default bank is used. It has to have all its cells too, as the slice
    // below checks no bounds.
    const MainWindowDoor::Bank bank = main ? main->bankCodes(paletteGrid()) : MainWindowDoor::Bank{};
    if (depth() == Tiles::Depth::Bpp8)
        return QStringList(bank.cbegin(), bank.cend());
    const auto first = bank.cbegin() + PaletteDocument::cell(palettePosition(), 0);
    return QStringList(first, first + PaletteDocument::ColorCount);
}

std::optional<Tiles::PixelInfo> frmTiles::pixelUnder(const QPoint &picturePixel) const
{
    // This test has to come before the division: -1 / 4 is 0 in C++, so a pointer off the picture
    // would otherwise count as the first pixel. Inside, (37, 10) at zoom 4 is pixel (9, 2) of the
    // sheet.
    if (picturePixel.x() < 0 || picturePixel.y() < 0)
        return std::nullopt;
    return Tiles::PixelAt(sheet_, picturePixel.x() / zoom(), picturePixel.y() / zoom());
}

void frmTiles::picTiles_Pointed(const QPoint &picturePixel)
{
    const std::optional<Tiles::PixelInfo> info = pixelUnder(picturePixel);
    if (!info) {
        lblPointer->clear();
        return;
    }
    if (isStream()) {
        // The sheet of a stream begins at firstRow_, so tile and byte are shifted by the rows
        // scrolled past: tile 5 of the view, at row 3 and 16 across, is tile 53 of the stream. A
        // raw sheet begins at offset_ itself, so its tile number counts from the view's first
        // tile.
        const qint64 tile = qint64(firstRow_) * tilesAcross() + info->tile;
        lblPointer->setText(Str(TileText::StreamPixel).arg(tile).arg(OffsetText::FromValue(firstRow_ * rowBytes() + info->byte)).arg(info->colour));
    } else {
        lblPointer->setText(Str(TileText::RawPixel).arg(info->tile).arg(OffsetText::FromValue(offset_ + info->byte)).arg(info->colour));
    }
}

void frmTiles::picTiles_Click(const QPoint &picturePixel)
{
    const std::optional<Tiles::PixelInfo> info = pixelUnder(picturePixel);
    // Nothing happens beyond the tiles or without a main window. The cell is looked up in the same
    // grid and palette that the pixel was drawn from.
    if (MainWindowDoor *main = door(); main && info)
        main->focusColorBox(paletteGrid(), cellOf(info->colour));
}

void frmTiles::picTiles_DblClick(const QPoint &picturePixel)
{
    const std::optional<Tiles::PixelInfo> info = pixelUnder(picturePixel);
    if (MainWindowDoor *main = door(); main && info)
        main->requestColor(paletteGrid(), cellOf(info->colour));
}

// --- export -------------------------------------------------------------------------------------

void frmTiles::cmdExportPng_Click()
{
    // The tiles shown, or the whole stream.
    const Tiles::TileSheet whole = isStream() ? Tiles::DecodeTiles(data_, depth(), tilesAcross()) : sheet_;
    if (whole.isEmpty()) {
        registry().dialogs().warning(this, Str(TileText::NothingToExport));
        return;
    }
    clsCommonDialog dialog(*registry().context().chooser);
    const QString path = dialog.ShowSave(this, Str(TileText::ExportPng), QStringLiteral("tiles_") + OffsetText::FromValue(offset_), QString(),
                                         Str(TileText::PngFilter) + QStringLiteral("|*.png|"), clsCommonDialog::saveFlags);
    if (path.isEmpty())
        return;
    // The file gets colour indexes and palette codes, not the rendered picture, so neither the
    // zoom nor the transparency setting affects it.
    const SafeFile::Result written = SafeFile::write(path, writeIndexedPng(whole.indexes, shownCodes()));
    const QString shownPath = QDir::toNativeSeparators(path);
    if (written.ok()) {
        // The note is borrowed for a single update: the label keeps the message until the status
        // is next written, while the cleared note_ cannot bring it back.
        note_ = Str(TileText::ExportedTiles).arg(whole.tiles).arg(QFileInfo(path).fileName());
        updateStatus();
        note_.clear();
    } else if (written.outcome == FileIo::WriteOutcome::Damaged) {
        // Damage is reported first, because a file may then be left behind in part; next comes a
        // message for a path that is no ordinary file, and last the general one.
        registry().dialogs().warning(this, Str(TileText::PicturePartlyWritten).arg(shownPath, written.error));
    } else if (const QString special = notAFileMessage(path, written.kind); !special.isEmpty()) {
        registry().dialogs().warning(this, special);
    } else {
        registry().dialogs().warning(this, Str(TileText::CannotWritePicture).arg(shownPath));
    }
}
