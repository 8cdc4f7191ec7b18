// The tile view: the sprite of a ROM drawn in the main window's palettes, live as they change,
// moved through with the keys, pointed at, and written out as an indexed PNG.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QtTest>

#include "color/GbaColor.h"
#include "editor/frmMain.h"
#include "gfx/TileSource.h"
#include "palfiles/IndexedPng.h"
#include "palfiles/PaletteFormats.h"
#include "picker/ColorRequest.h"
#include "picker/frmColorPicker.h"
#include "rom/Lz77.h"
#include "support/MainWindowFixture.h"
#include "support/SpriteFixture.h"
#include "support/TestApp.h"
#include "tiles/TileCanvas.h"
#include "tiles/frmTiles.h"
#include "toolkit/FormRegistry.h"
#include "tools/frmGradient.h"

namespace {

constexpr qint64 RawAt = 0x1000;
constexpr qint64 StreamAt = 0x2000;
constexpr qint64 SecondStreamAt = 0x5003;
constexpr qint64 PaletteAt = 0x3000;
constexpr qint64 GreenFiveAt = 0x3100;  // the sprite's palette with colour 5 pure green

QRgb swatch(const QString &code) { return ColorRefToColor(ColorCodeToColorRef(code)).rgb(); }

// Tiles that compress into back-references: the sprite, then rows of repeated runs.
QByteArray secondTiles()
{
    QByteArray bytes;
    for (int t = 0; t < 24; ++t)
        bytes += QByteArray(32, char(0x11 * (t % 4)));
    return bytes;
}

QStringList greenFive()
{
    QStringList codes = SpriteFixture::palette();
    codes[5] = QStringLiteral("E003");
    return codes;
}

RomBuilder spriteRom()
{
    return RomBuilder(0x10000)
        .bytes(int(RawAt), SpriteFixture::tiles4bpp())
        .bytes(int(StreamAt), Lz77::Encode(SpriteFixture::tiles4bpp()))
        .bytes(int(SecondStreamAt), Lz77::Encode(secondTiles()))
        .raw(int(PaletteAt), SpriteFixture::palette())
        .raw(int(GreenFiveAt), greenFive());
}

// The first pixel of the sprite in colour c.
QPoint pixelOf(int c)
{
    const QByteArray pixels = SpriteFixture::pixels();
    const int at = int(pixels.indexOf(char(c)));
    return QPoint(at % SpriteFixture::Side, at / SpriteFixture::Side);
}

// The main window with the sprite's ROM open, its palette loaded and copied into the changed
// grid, and the tile view opened from the View menu over the raw sprite, four tiles across.
struct View
{
    TestApp app;
    frmMain *main = nullptr;
    frmTiles *tiles = nullptr;
    explicit View(const RomBuilder &rom = spriteRom())
    {
        main = openRom(app, rom);
        main->show();
        load(main, QStringLiteral("3000"));
        main->mnuCopyPal->trigger();
        main->mnuTiles->trigger();
        tiles = app.registry->form<frmTiles>();
        tiles->spnWidth->setValue(SpriteFixture::TilesAcross);
        tiles->setOffset(RawAt);
    }
    // The colour drawn at a sprite pixel.
    QRgb shown(QPoint pixel) const
    {
        const int zoom = tiles->spnZoom->value();
        return tiles->picture().pixel(pixel.x() * zoom + zoom / 2, pixel.y() * zoom + zoom / 2) | 0xFF000000u;
    }
    QRgb shownColour(int c) const { return shown(pixelOf(c)); }
    QPoint onCanvas(QPoint pixel) const
    {
        const int zoom = tiles->spnZoom->value();
        return QPoint(pixel.x() * zoom + zoom / 2, pixel.y() * zoom + zoom / 2);
    }
};

// The pointer over a point of the surface, as the window system reports a move.
void hover(QWidget *surface, QPoint point)
{
    QMouseEvent move(QEvent::MouseMove, point, surface->mapToGlobal(point), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &move);
}

void key(QWidget *target, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(target, k, modifiers);
}

QByteArray trueColourPng()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(qRgb(200, 10, 10));
    return SpriteFixture::pngOf(image);
}

} // namespace

class TstFrmTiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initTestResources(); }

    void opensFromTheEndOfTheViewMenu()
    {
        View v;
        const QList<QAction *> items = v.main->mnuView->actions();
        QCOMPARE(items.last(), v.main->mnuTiles);
        QCOMPARE(v.main->mnuTiles->text(), QStringLiteral("Tiles..."));
        QCOMPARE(v.main->mnuTiles->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
        // No other command of the main window has that shortcut.
        for (const QAction *item : v.main->findChildren<QAction *>()) {
            if (item != v.main->mnuTiles)
                QVERIFY2(!item->shortcuts().contains(v.main->mnuTiles->shortcut()), qPrintable(item->objectName()));
        }
        QVERIFY(v.tiles->isVisible());
        QCOMPARE(v.tiles->parentWidget(), static_cast<QWidget *>(v.main));
        QCOMPARE(v.tiles->windowTitle(), QStringLiteral("Tiles"));
        // Closing the main window takes the view with it.
        v.main->close();
        QTRY_VERIFY(!v.app.registry->isLoaded<frmTiles>());
    }

    // The sprite in the changed palette on screen, pixel for pixel.
    void drawsTheSprite()
    {
        View v;
        const QStringList palette = SpriteFixture::palette();
        const QByteArray pixels = SpriteFixture::pixels();
        for (int y = 0; y < SpriteFixture::Side; ++y) {
            for (int x = 0; x < SpriteFixture::Side; ++x)
                QCOMPARE(v.shown(QPoint(x, y)), swatch(palette[pixels[y * SpriteFixture::Side + x]]));
        }
        QCOMPARE(v.tiles->txtOffset->text(), QStringLiteral("00001000"));
        QVERIFY(v.tiles->lblStatus->text().startsWith(QStringLiteral("Offset 00001000: ")));
    }

    // Each route by which the palette shown changes redraws the view from the tiles it holds:
    // the ROM is not read again (not even when its tile bytes have gone meanwhile).
    void recoloursLive_data()
    {
        QTest::addColumn<QString>("route");
        QTest::newRow("typed code") << "typed";
        QTest::newRow("picker reply") << "picker";
        QTest::newRow("undo") << "undo";
        QTest::newRow("redo") << "redo";
        QTest::newRow("copy") << "copy";
        QTest::newRow("clear") << "clear";
        QTest::newRow("import") << "import";
        QTest::newRow("gradient") << "gradient";
    }
    void recoloursLive()
    {
        QFETCH(QString, route);
        View v;
        const QString before = SpriteFixture::palette()[5];
        QCOMPARE(v.shownColour(5), swatch(before));
        const QString code = QStringLiteral("E003");  // pure green
        if (route == "undo" || route == "redo")
            v.main->txtChgPal[5]->setText(code);
        QTRY_COMPARE(v.shownColour(5), swatch(route == "undo" || route == "redo" ? code : before));
        const int reads = v.tiles->romReads();
        // The sprite's bytes gone from the ROM: a view that read them again would show none.
        writeFile(v.app.path(QStringLiteral("rom.gba")), spriteRom().bytes(int(RawAt), QByteArray(512, '\0')).data());

        QString expected = code;
        if (route == "typed") {
            v.main->txtChgPal[5]->setText(code);
        } else if (route == "picker") {
            QVERIFY(AnswerColorRequest(*v.app.registry, code, ColorRequest::changed(5, 0)));
            v.main->activate();
        } else if (route == "undo") {
            v.main->mnuUndo->trigger();
            expected = before;
        } else if (route == "redo") {
            v.main->mnuUndo->trigger();
            QTRY_COMPARE(v.shownColour(5), swatch(before));
            v.main->mnuRedo->trigger();
        } else if (route == "clear") {
            v.main->mnuClearPal2->trigger();
            expected = QString();  // an empty box: its swatch is white
        } else if (route == "import") {
            QStringList codes = SpriteFixture::palette();
            codes[5] = code;
            QImage one(1, 1, QImage::Format_Indexed8);
            one.fill(0);
            v.app.chooser.answer(writeFile(v.app.path(QStringLiteral("sprite.png")), writeIndexedPng(one, codes)));
            v.main->mnuImportChgPal->trigger();
        } else if (route == "copy") {
            load(v.main, QStringLiteral("3100"));
            v.main->mnuCopyPal->trigger();
        } else if (route == "gradient") {
            // A run of three into slots 6-8 (colours 5-7), starting with the code.
            v.main->mnuGradient->trigger();
            frmGradient *g = v.app.registry->form<frmGradient>();
            g->txtStartingColor->setText(code);
            g->txtEndingColor->setText(QStringLiteral("FF7F"));
            g->txtColorNumber->setText(QStringLiteral("3"));
            g->txtFrom->setText(QStringLiteral("6"));
            g->cmdCreate->click();
            QCOMPARE(v.main->txtChgPal[5]->text(), code);
        }
        QTRY_COMPARE(v.shownColour(5), expected.isEmpty() ? qRgb(255, 255, 255) : swatch(expected));
        QCOMPARE(v.tiles->romReads(), reads);
        // The other colours are as they were.
        if (!expected.isEmpty())
            QCOMPARE(v.shownColour(1), swatch(SpriteFixture::palette()[1]));
    }

    // The actual grid's palette, and a palette of the bank that the grids do not show.
    void otherPalettes()
    {
        View v;
        v.tiles->cboPalette->setCurrentIndex(TileViewSettings::ActualOnScreen);
        QCOMPARE(v.shownColour(3), swatch(SpriteFixture::palette()[3]));
        v.main->txtChgPal[3]->setText(QStringLiteral("1F00"));
        QTest::qWait(1);
        QCOMPARE(v.shownColour(3), swatch(SpriteFixture::palette()[3]));

        // Palette 2 of the changed bank, still empty: every colour white; then filled on screen.
        v.tiles->cboPalette->setCurrentIndex(TileViewSettings::FirstBankPalette + 1);
        QCOMPARE(v.shownColour(3), qRgb(255, 255, 255));
        moveChanged(v.main, 2);
        v.main->txtChgPal[3]->setText(QStringLiteral("007C"));
        QTRY_COMPARE(v.shownColour(3), swatch(QStringLiteral("007C")));
        // Moved away, the bank keeps it, and so does the view.
        moveChanged(v.main, 1);
        QTest::qWait(1);
        QCOMPARE(v.shownColour(3), swatch(QStringLiteral("007C")));

        // Replace writes the changed palette into the ROM; the actual grid reads it back.
        v.tiles->cboPalette->setCurrentIndex(TileViewSettings::ActualOnScreen);
        v.main->cmdReplacePalette->click();
        QCOMPARE(v.main->txtPrevPal[3]->text(), QStringLiteral("1F00"));
        QTRY_COMPARE(v.shownColour(3), swatch(QStringLiteral("1F00")));
    }

    // A click puts the focus on the box of the colour under the pointer, in the grid and
    // palette shown; a double-click asks the picker for it.
    void pointingAtAColour_data()
    {
        QTest::addColumn<int>("palette");
        QTest::addColumn<bool>("eightBits");
        QTest::addColumn<int>("colour");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("box");
        QTest::newRow("changed on screen") << TileViewSettings::ChangedOnScreen << false << 11 << 1 << 11;
        QTest::newRow("bank palette 3") << TileViewSettings::FirstBankPalette + 2 << false << 12 << 3 << 12;
        QTest::newRow("8 bpp, the whole bank") << TileViewSettings::ChangedOnScreen << true << 0x32 << 4 << 2;
    }
    void pointingAtAColour()
    {
        QFETCH(int, palette);
        QFETCH(bool, eightBits);
        QFETCH(int, colour);
        QFETCH(int, index);
        QFETCH(int, box);
        View v;
        v.tiles->cboPalette->setCurrentIndex(palette);
        v.tiles->cboDepth->setCurrentIndex(eightBits ? 1 : 0);
        // At 8 bits a pixel each byte of the sprite is a pixel: find one holding the colour.
        QPoint at = pixelOf(colour);
        if (eightBits) {
            const int byte = int(SpriteFixture::tiles4bpp().indexOf(char(colour)));
            QVERIFY(byte >= 0);
            const int tile = byte / 64;
            at = QPoint(tile % 4 * 8 + byte % 8, tile / 4 * 8 + byte % 64 / 8);
        }
        const QPoint point = v.onCanvas(at);
        hover(v.tiles->picTiles, point);
        QVERIFY(v.tiles->lblPointer->text().endsWith(QStringLiteral("colour %1").arg(colour)));
        QTest::mouseClick(v.tiles->picTiles, Qt::LeftButton, {}, point);
        QCOMPARE(v.main->txtChgPalIndex->text(), QString::number(index));
        QCOMPARE(v.main->focusWidget(), static_cast<QWidget *>(v.main->txtChgPal[box]));

        // As for the swatch: an empty box asks for nothing.
        if (v.main->txtChgPal[box]->text().isEmpty()) {
            QTest::mouseDClick(v.tiles->picTiles, Qt::LeftButton, {}, point);
            QVERIFY(!v.app.registry->isLoaded<frmColorPicker>());
            v.main->txtChgPal[box]->setText(QStringLiteral("1F00"));
        }
        QTest::mouseDClick(v.tiles->picTiles, Qt::LeftButton, {}, point);
        QVERIFY(v.app.registry->isLoaded<frmColorPicker>());
        QCOMPARE(v.app.registry->form<frmColorPicker>()->Tag, QStringLiteral("Ch%1").arg(box));
    }

    void pointerInfo()
    {
        View v;
        hover(v.tiles->picTiles, v.onCanvas(QPoint(9, 2)));
        // Tile 1, row 2, pixel 1: byte 32 + 8 + 0.
        QCOMPARE(v.tiles->lblPointer->text(),
                 QStringLiteral("Tile 1, offset 00001028, colour %1").arg(int(SpriteFixture::pixels()[2 * 32 + 9])));
        hover(v.tiles->picTiles, QPoint(v.tiles->picTiles->width() - 1, v.tiles->picTiles->height() - 1));
        QVERIFY(v.tiles->lblPointer->text().isEmpty());
    }

    // Up and Down one tile row, PageUp and PageDown one view, Ctrl+Left and Ctrl+Right one
    // byte, Home and End the ends, each keeping the offset's place in its row.
    void keysMoveTheOffset()
    {
        View v;
        QWidget *canvas = v.tiles->picTiles;
        const qint64 row = 4 * 32;
        const int view = v.tiles->picTiles->height() / (8 * v.tiles->spnZoom->value());
        QVERIFY(view > 2);
        key(canvas, Qt::Key_Down);
        QCOMPARE(v.tiles->offset(), RawAt + row);
        key(canvas, Qt::Key_Up);
        QCOMPARE(v.tiles->offset(), RawAt);
        key(canvas, Qt::Key_PageDown);
        QCOMPARE(v.tiles->offset(), RawAt + view * row);
        key(canvas, Qt::Key_PageUp);
        QCOMPARE(v.tiles->offset(), RawAt);
        key(canvas, Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(v.tiles->offset(), RawAt + 1);
        QCOMPARE(v.tiles->txtOffset->text(), QStringLiteral("00001001"));
        key(canvas, Qt::Key_Down);
        QCOMPARE(v.tiles->offset(), RawAt + 1 + row);
        key(canvas, Qt::Key_Home);
        QCOMPARE(v.tiles->offset(), qint64(1));
        key(canvas, Qt::Key_Left, Qt::ControlModifier);
        QCOMPARE(v.tiles->offset(), qint64(0));
        key(canvas, Qt::Key_Left, Qt::ControlModifier);
        QCOMPARE(v.tiles->offset(), qint64(0));
        key(canvas, Qt::Key_Up);
        QCOMPARE(v.tiles->offset(), qint64(0));
        // The last view ends with the ROM.
        key(canvas, Qt::Key_End);
        QCOMPARE(v.tiles->offset(), 0x10000 - view * row);
        key(canvas, Qt::Key_Down);
        QCOMPARE(v.tiles->offset(), 0x10000 - view * row);
        QCOMPARE(v.tiles->vsbTiles->value(), v.tiles->vsbTiles->maximum());
        // The offset box takes the main window's notations.
        for (const char *typed : {"0x1000", "$1000", "08001000", "1000"}) {
            v.tiles->txtOffset->setText(QLatin1String(typed));
            QTest::keyClick(v.tiles->txtOffset, Qt::Key_Return);
            QCOMPARE(v.tiles->offset(), RawAt);
            v.tiles->setOffset(0);
        }
        v.tiles->txtOffset->setText(QStringLiteral("12XZ"));
        QTest::keyClick(v.tiles->txtOffset, Qt::Key_Return);
        QCOMPARE(v.tiles->offset(), qint64(0));
        QCOMPARE(v.tiles->txtOffset->text(), QStringLiteral("00000000"));
    }

    // Next and Previous stream go to streams of whole tiles, back-references and all, and show
    // them decoded; in a stream the keys scroll its rows.
    void stepsThroughStreams()
    {
        View v;
        QVERIFY(Lz77::Encode(secondTiles()).size() < secondTiles().size() / 2);
        const QImage raw = v.tiles->picture();
        v.tiles->setOffset(0);
        v.tiles->cmdNextStream->click();
        QCOMPARE(v.tiles->cboLayout->currentIndex(), 1);
        QCOMPARE(v.tiles->offset(), StreamAt);
        QCOMPARE(v.tiles->lblStatus->text().left(34), QStringLiteral("LZ77 stream at 00002000: 512 bytes"));
        QCOMPARE(v.tiles->picture().copy(0, 0, 64, 64), raw.copy(0, 0, 64, 64));
        v.tiles->cmdNextStream->click();
        QCOMPARE(v.tiles->offset(), SecondStreamAt);
        QCOMPARE(v.tiles->sheet().tiles, 24);
        key(v.tiles->picTiles, Qt::Key_Down);
        QCOMPARE(v.tiles->firstRow(), 0);  // all six rows fit
        v.tiles->cmdNextStream->click();
        QCOMPARE(v.tiles->offset(), SecondStreamAt);
        QCOMPARE(v.tiles->lblStatus->text(), QStringLiteral("No further LZ77 stream of whole tiles found."));
        v.tiles->cmdPrevStream->click();
        QCOMPARE(v.tiles->offset(), StreamAt);
        // A byte on there is no stream.
        key(v.tiles->picTiles, Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(v.tiles->lblStatus->text(), QStringLiteral("No LZ77 stream at 00002001"));
        QVERIFY(v.tiles->sheet().isEmpty());
    }

    // A PNG without a colour table is refused with its name and the reason; nothing changes.
    void refusedPngChangesNothing()
    {
        View v;
        const QStringList before = gridCodes(v.main->txtChgPal);
        const auto bank = changedBank(v.main);
        const QImage picture = v.tiles->picture();
        v.app.chooser.answer(writeFile(v.app.path(QStringLiteral("photo.png")), trueColourPng()), 8);
        v.main->mnuImportChgPal->trigger();
        QCOMPARE(v.app.dialogs.shown.size(), 1);
        QCOMPARE(v.app.dialogs.shown.last().kind, QStringLiteral("error"));
        QVERIFY(v.app.dialogs.last().contains(QStringLiteral("photo.png is a picture without a colour table")));
        QCOMPARE(gridCodes(v.main->txtChgPal), before);
        QVERIFY(changedBank(v.main) == bank);
        QTest::qWait(1);
        QCOMPARE(v.tiles->picture(), picture);
    }

    // Export writes the tiles shown (a stream: all of it) as an indexed PNG in the palette's
    // colours, through the safe writer; imported again, the same codes.
    void exportsAnIndexedPng()
    {
        View v;
        v.tiles->setOffset(StreamAt);
        v.tiles->cboLayout->setCurrentIndex(1);
        const QString path = v.app.path(QStringLiteral("sprite.png"));
        v.app.chooser.answer(path);
        v.tiles->cmdExportPng->click();
        QCOMPARE(v.app.chooser.requests.last().fileName, QStringLiteral("tiles_00002000"));
        QCOMPARE(v.tiles->lblStatus->text(), QStringLiteral("Exported 16 tiles to sprite.png"));
        QImage back;
        QVERIFY(back.load(path, "PNG"));
        QCOMPARE(back.size(), QSize(32, 32));
        QCOMPARE(back.colorCount(), 16);
        const QImage indexes = back.convertToFormat(QImage::Format_Indexed8);
        const QByteArray pixels = SpriteFixture::pixels();
        for (int k = 0; k < pixels.size(); ++k)
            QCOMPARE(indexes.pixelIndex(k % 32, k / 32), int(pixels[k]));
        const PaletteRead read = readPalette(fileContents(path), 1);
        QVERIFY(read);
        QCOMPARE(read.colors, SpriteFixture::palette());

        // Into another palette of the bank: the palette on screen takes the 16 codes.
        moveChanged(v.main, 4);
        v.app.chooser.answer(path);
        v.main->mnuImportChgPal->trigger();
        QCOMPARE(bankCodes(changedBank(v.main), 4), SpriteFixture::palette());

        // Nothing shown, nothing written.
        v.tiles->setOffset(StreamAt + 1);
        const int requests = int(v.app.chooser.requests.size());
        v.tiles->cmdExportPng->click();
        QCOMPARE(v.app.chooser.requests.size(), requests);
        QCOMPARE(v.app.dialogs.last(), QStringLiteral("Nothing to export: no tiles are shown."));
    }

    // Size and settings come back from the data folder the next time the view opens.
    void remembersItsSettings()
    {
        View v;
        v.tiles->resize(640, 480);
        v.tiles->cboDepth->setCurrentIndex(1);
        v.tiles->spnZoom->setValue(5);
        v.tiles->cboPalette->setCurrentIndex(7);
        v.tiles->chkTransparent->setChecked(true);
        v.tiles->cboLayout->setCurrentIndex(1);
        const TileViewSettings::Settings saved = v.tiles->currentSettings();
        v.tiles->close();
        QTRY_VERIFY(!v.app.registry->isLoaded<frmTiles>());
        QVERIFY(QFile::exists(v.app.path(TileViewSettings::FileName)));
        v.main->mnuTiles->trigger();
        frmTiles *again = v.app.registry->form<frmTiles>();
        QVERIFY(again->currentSettings() == saved);
        QCOMPARE(again->size(), QSize(640, 480));
        QCOMPARE(again->spnWidth->value(), SpriteFixture::TilesAcross);
    }

    void settingsFileIsReadSafely_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("across");
        QTest::newRow("written") << TileViewSettings::Format({}) << 2 << 8;
        QTest::newRow("values out of range") << QByteArray("zoom=9\nacross=0\nwidth=5\n") << 2 << 8;
        QTest::newRow("rubbish") << QByteArray("\x01\x02=\n==\nzoom\n") << 2 << 8;
        QTest::newRow("some lines") << QByteArray("zoom = 3\r\nacross=32\r\n") << 3 << 32;
    }
    void settingsFileIsReadSafely()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, zoom);
        QFETCH(int, across);
        const TileViewSettings::Settings settings = TileViewSettings::Parse(bytes);
        QCOMPARE(settings.zoom, zoom);
        QCOMPARE(settings.tilesAcross, across);
        QCOMPARE(TileViewSettings::Parse(TileViewSettings::Format(settings)) == settings, true);
    }

    // Without a ROM there is nothing to read, and the view says so.
    void withoutARom()
    {
        TestApp app;
        frmMain *main = app.registry->form<frmMain>();
        main->mnuTiles->trigger();
        frmTiles *tiles = app.registry->form<frmTiles>();
        QCOMPARE(tiles->lblStatus->text(), QStringLiteral("No ROM open"));
        QVERIFY(tiles->sheet().isEmpty());
        QVERIFY(!tiles->cmdNextStream->isEnabled());
        QCOMPARE(tiles->romReads(), 0);
        // A ROM opened later is shown at once.
        app.chooser.answer(writeFile(app.path(QStringLiteral("rom.gba")), spriteRom().data()));
        main->mnuOpenROM_Click();
        QTRY_VERIFY(!tiles->sheet().isEmpty());
        QVERIFY(tiles->cmdNextStream->isEnabled());
    }
};

QTEST_MAIN(TstFrmTiles)
#include "tst_frmtiles.moc"
