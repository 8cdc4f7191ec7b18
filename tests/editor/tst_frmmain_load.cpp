// The offset box, Load from an offset and the two palette reads of the main window.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <QtTest>

#include "toolkit/Strings.h"
#include "toolkit/modMain.h"
#include "color/GbaColor.h"
#include "editor/frmMain.h"
#include "support/MainWindowFixture.h"
#include "support/RomBuilder.h"
#include "support/TestApp.h"
#include "widgets/ColorGrid.h"
#include "widgets/Swatch.h"

// The tests write palettes at known offsets with RomBuilder, open the result and compare the grid,
// the bank and the remembered offsets with what was written. Each test has its own TestApp, so
// recorded dialogs and loaded palettes start afresh.
class TstFrmMainLoad : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the first test, ahead of the windows that the tests create.
    void initTestCase() { initTestResources(); }

    // Eight of the widest digits fit inside the offset box, so no digit of an offset is cut off.
    void offsetBoxHoldsEightWideDigits()
    {
        TestApp app;
        // Takes the form from the registry without opening a ROM, since only the font and the
        // width of the box matter here.
        frmMain *w = app.registry->form<frmMain>();
        const QFontMetrics metrics(w->txtOffset->font());
        QStyleOptionFrame frame;
        frame.initFrom(w->txtOffset);
        // The frame width comes from the style in use, so the check holds for styles with thick
        // and thin frames.
        const int frameWidth = w->txtOffset->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, w->txtOffset);
        // The room for text is the box width less the frame on both sides and 4 more pixels.
        // Digits differ in width in a proportional font, so several wide candidates are measured.
        for (const QString &offset : {QStringLiteral("0DDDDDDD"), QStringLiteral("0000A000"), QStringLiteral("08888888")})
            QVERIFY2(metrics.horizontalAdvance(offset) <= w->txtOffset->width() - 2 * frameWidth - 4, qPrintable(offset));
    }

    void offsetKeysAreFiltered_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("lower case hex") << "a1" << "A1";
        QTest::newRow("letters past F") << "g" << "";
        QTest::newRow("space") << " " << "";
        QTest::newRow("mixed") << "1x2-Fe" << "12FE";
    }
    // Unwanted keys are swallowed one by one without a message, and the rest are put in upper
    // case. From "1x2-Fe" the x and the dash are dropped and the e is raised, which leaves 12FE.
    void offsetKeysAreFiltered()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        TestApp app;
        // The last palette of this ROM starts at FFE0, so 12FE is within range and is not clamped.
        frmMain *w = openRom(app, RomBuilder(0x10000));
        QTest::keyClicks(w->txtOffset, typed);
        QCOMPARE(w->txtOffset->text(), shown);
        QVERIFY(app.dialogs.shown.isEmpty());
        // Typing an offset turns Load on; an empty box turns it off.
        QCOMPARE(w->cmdLoadPalette->isEnabled(), !shown.isEmpty());
    }

    // A palette takes 32 bytes, so the last offset is the length less 0x20: 0x800000 gives 7FFFE0
    // and 0x1000 gives FE0. Each row passes its limit with the last key only, so the clamp does
    // not cut in halfway through the typing.
    void typedOffsetPastTheLastPaletteIsClamped_data()
    {
        QTest::addColumn<int>("romLength");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("8 MiB") << 0x800000 << "7FFFF0" << "007FFFE0";
        QTest::newRow("16 MiB, eight digits") << 0x1000000 << "01000000" << "00FFFFE0";
        QTest::newRow("small ROM, mid-typing") << 0x1000 << "FFF" << "00000FE0";
    }
    // Going past the limit replaces the text with the last possible offset in eight digits. It
    // also takes the focus from the box and leaves Next off, as no further palette follows.
    void typedOffsetPastTheLastPaletteIsClamped()
    {
        QFETCH(int, romLength);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        TestApp app;
        frmMain *w = openRom(app, RomBuilder(romLength));
        // A widget gets the keyboard focus only in an active window, so without this the focus
        // checks below would mean nothing.
        QVERIFY(showActive(w));
        w->txtOffset->setFocus();
        QVERIFY(w->txtOffset->hasFocus());
        QTest::keyClicks(w->txtOffset, typed);
        QCOMPARE(w->txtOffset->text(), shown);
        QVERIFY(!w->txtOffset->hasFocus());
        QVERIFY(!w->mnuNextPal->isEnabled());
        QVERIFY(!w->cmdNextPal->isEnabled());
        QVERIFY(w->mnuPrevPal->isEnabled());
        QVERIFY(w->cmdPrevPal->isEnabled());
        QVERIFY(w->cmdLoadPalette->isEnabled());
        QVERIFY(app.dialogs.shown.isEmpty());
    }

    // Read as signed 32-bit numbers these offsets are negative and would slip under a plain upper
    // limit. They must count as large and end at 0x1000 - 0x20 = FE0.
    void offsetsWithTheTopBitSetAreClamped()
    {
        TestApp app;
        frmMain *w = openRom(app, RomBuilder(0x1000));
        w->txtOffset->setText(QStringLiteral("80000000"));
        QCOMPARE(w->txtOffset->text(), QStringLiteral("00000FE0"));
        w->txtOffset->setText(QStringLiteral("FFFFFFFF"));
        QCOMPARE(w->txtOffset->text(), QStringLiteral("00000FE0"));
    }

    void offsetWithinRangeSetsTheStepCommands_data()
    {
        QTest::addColumn<QString>("offset");
        QTest::addColumn<bool>("previous");
        QTest::addColumn<bool>("bookmark");
        // Eight zeros turn Add to Bookmarks off, while the short "0" of the next row leaves it on,
        // although both mean the same offset.
        QTest::newRow("zero") << "00000000" << false << false;
        QTest::newRow("short zero") << "0" << false << true;
        // 1F is 31, one byte short of a whole palette, so there is no room to step back. 20 is 32
        // and leads exactly to the start.
        QTest::newRow("below 32") << "1F" << false << true;
        QTest::newRow("32") << "20" << true << true;
    }
    // Next stays on in all rows, since their offsets lie far below FE0, the last one in this ROM.
    // Previous needs at least 32 bytes in front of the offset.
    void offsetWithinRangeSetsTheStepCommands()
    {
        QFETCH(QString, offset);
        QFETCH(bool, previous);
        QFETCH(bool, bookmark);
        TestApp app;
        frmMain *w = openRom(app, RomBuilder(0x1000));
        w->txtOffset->setText(offset);
        QVERIFY(w->mnuNextPal->isEnabled());
        QCOMPARE(w->mnuPrevPal->isEnabled(), previous);
        QCOMPARE(w->mnuAddBookmarks->isEnabled(), bookmark);
        // An empty box is no offset at all, unlike "0": the step commands, the bookmark command
        // and Load go off.
        w->txtOffset->setText(QString());
        QVERIFY(!w->mnuNextPal->isEnabled());
        QVERIFY(!w->mnuPrevPal->isEnabled());
        QVERIFY(!w->mnuAddBookmarks->isEnabled());
        QVERIFY(!w->cmdLoadPalette->isEnabled());
    }

    // Key filtering cannot see pasted text, so the box checks its content again after a change.
    // Bad text is refused whole with one warning: "12XZ" does not leave "12" behind.
    void pastedNonHexTextIsRefused()
    {
        TestApp app;
        frmMain *w = openRom(app, RomBuilder(0x10000));
        QApplication::clipboard()->setText(QStringLiteral("12XZ"));
        // Ctrl+V passes the key filter; the change handling catches the text.
        QTest::keyClick(w->txtOffset, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(app.dialogs.shown.size(), 1);
        QCOMPARE(app.dialogs.shown[0].kind, QStringLiteral("warning"));
        QCOMPARE(app.dialogs.last(), Str(1019));
        QCOMPARE(w->txtOffset->text(), QString());
        QVERIFY(!w->cmdLoadPalette->isEnabled());

        // Pasted hexadecimal text stays as pasted; emptying the box says nothing.
        QApplication::clipboard()->setText(QStringLiteral("1a2b"));
        // Calls paste() directly, so no key press is involved and the lower case letters stay,
        // whereas typed ones are raised.
        w->txtOffset->paste();
        QCOMPARE(w->txtOffset->text(), QStringLiteral("1a2b"));
        w->txtOffset->clear();
        // Still the one warning from before: neither the good paste nor clearing the box has added
        // another.
        QCOMPARE(app.dialogs.shown.size(), 1);
    }

    void normalisingDependsOnTheLayout_data()
    {
        QTest::addColumn<bool>("compressed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("raw") << false << "00001000";
        QTest::newRow("compressed") << true << "1000";
    }
    // A raw load rewrites the offset with eight digits, both in the box and in what is remembered
    // for the index. A compressed load leaves it as typed in both places.
    void normalisingDependsOnTheLayout()
    {
        QFETCH(bool, compressed);
        QFETCH(QString, shown);
        TestApp app;
        const QStringList colours = RomBuilder::palette(3);
        RomBuilder rom(0x4000);
        if (compressed)
            rom.compressed(0x1000, colours);
        else
            rom.raw(0x1000, colours);
        frmMain *w = openRom(app, rom);
        // A colour in the changed grid serves as a marker that the load must not touch.
        w->txtChgPal[3]->setText(QStringLiteral("1F00"));
        // Loading at index 2 shows that the palette goes to the current index; at index 1 a load
        // into a fixed place would go unnoticed.
        moveActual(w, 2);

        load(w, QStringLiteral("1000"), compressed);
        QVERIFY2(app.dialogs.shown.isEmpty(), qPrintable(app.dialogs.last()));
        QCOMPARE(gridCodes(w->txtPrevPal), colours);
        QCOMPARE(bankCodes(actualBank(w), 2), colours);
        QCOMPARE(bankCodes(actualBank(w), 1), emptyGrid);
        QCOMPARE(w->txtOffset->text(), shown);
        // The remembered offsets count from 0, so entry 1 belongs to palette index 2.
        QCOMPARE(loadedOffsets(w)[1], shown);
        QCOMPARE(loadedCompressed(w, 1), compressed ? 1 : 0);
        QVERIFY(w->mnuCopyPal->isEnabled());
        QVERIFY(w->mnuExportPrevPal->isEnabled());
        QVERIFY(w->mnuAddBookmarks->isEnabled());
        QVERIFY(w->mnuPrevPal->isEnabled());
        // Load brings the actual palette only.
        QCOMPARE(w->txtChgPal[3]->text(), QStringLiteral("1F00"));
        QCOMPARE(w->txtChgPal[4]->text(), QString());
    }

    void rawLoadAtTheStartTurnsPreviousOff_data()
    {
        QTest::addColumn<QString>("offset");
        QTest::addColumn<bool>("previous");
        QTest::newRow("0") << "0" << false;
        QTest::newRow("0x20") << "20" << true;
    }
    // The load rewrites the offset box, and the step commands must fit the result: at 0 there is
    // nothing before, at 0x20 there is exactly one palette.
    void rawLoadAtTheStartTurnsPreviousOff()
    {
        QFETCH(QString, offset);
        QFETCH(bool, previous);
        TestApp app;
        frmMain *w = openRom(app, RomBuilder(0x1000));
        load(w, offset, false);
        QCOMPARE(w->mnuPrevPal->isEnabled(), previous);
        QVERIFY(w->mnuNextPal->isEnabled());
    }

    void emptyOffsetLoadsFromTheStart()
    {
        TestApp app;
        const QStringList colours = RomBuilder::palette(1);
        frmMain *w = openRom(app, RomBuilder(0x1000).raw(0, colours));
        // Calls the handler itself, because the button is disabled while the box is empty and a
        // click on it would do nothing. The handler takes the empty box as offset 0.
        w->cmdLoadPalette_Click();
        QCOMPARE(w->txtOffset->text(), QStringLiteral("00000000"));
        QCOMPARE(gridCodes(w->txtPrevPal), colours);
    }

    void compressedHeaderIsTested_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<bool>("reads");
        // The length is given because the headers contain zero bytes; without it the QByteArray
        // would end at the first of them.
        QTest::newRow("10 20 00 00") << QByteArray("\x10\x20\x00\x00", 4) << true;
        QTest::newRow("10 40 00 00") << QByteArray("\x10\x40\x00\x00", 4) << true;
        QTest::newRow("10 00 00 00") << QByteArray("\x10\x00\x00\x00", 4) << false;
        QTest::newRow("11 20 00 00") << QByteArray("\x11\x20\x00\x00", 4) << false;
        QTest::newRow("10 20 00 01") << QByteArray("\x10\x20\x00\x01", 4) << false;
    }
    // The first byte must be 10 and the last 00, and a size of zero is refused. The colours behind
    // the header are valid in every row, so the header alone decides.
    void compressedHeaderIsTested()
    {
        QFETCH(QByteArray, header);
        QFETCH(bool, reads);
        TestApp app;
        const QStringList before = RomBuilder::palette(1);
        const QStringList colours = RomBuilder::palette(2);
        frmMain *w = openRom(app, RomBuilder(0x4000).compressed(0x2000, before).compressed(0x1000, colours, header));
        // Loads a good record first, so that a refused one can be seen to leave the grid, the bank
        // and the remembered offset untouched.
        load(w, QStringLiteral("2000"), true);
        QCOMPARE(gridCodes(w->txtPrevPal), before);
        load(w, QStringLiteral("1000"), true);
        if (reads) {
            QVERIFY(app.dialogs.shown.isEmpty());
            QCOMPARE(gridCodes(w->txtPrevPal), colours);
            QCOMPARE(loadedOffsets(w)[0], QStringLiteral("1000"));
        } else {
            QCOMPARE(app.dialogs.shown.size(), 1);
            QCOMPARE(app.dialogs.shown[0].kind, QStringLiteral("warning"));
            QCOMPARE(app.dialogs.last(), Str(1013));
            QCOMPARE(gridCodes(w->txtPrevPal), before);
            QCOMPARE(bankCodes(actualBank(w), 1), before);
            // The remembered offset still names the palette in the grid, not the one that failed
            // to load. If it moved on, returning to this index would show an offset that does not
            // fit its colours.
            QCOMPARE(loadedOffsets(w)[0], QStringLiteral("2000"));
        }
        // Add to Bookmarks follows a compressed load, read or not.
        QVERIFY(w->mnuAddBookmarks->isEnabled());
    }

    void compressedColoursSkipTheFlagBytes()
    {
        // Flag bytes that are not zero are never read as colours: colours 4-7 come from
        // record offsets 14-21, not 13-20.
        TestApp app;
        const QStringList colours = RomBuilder::palette(5);
        RomBuilder rom(0x4000);
        rom.compressed(0x3000, colours);
        // After 4 header bytes, one flag byte stands before each 8 bytes of colours, so the flags
        // lie 9 apart: 4, 13, 22 and 31. They are overwritten after the record has been placed;
        // the other way round, the record would wipe them out.
        for (int flag : {4, 13, 22, 31})
            rom.bytes(0x3000 + flag, QByteArray(1, char(0xEE)));
        frmMain *w = openRom(app, rom);
        load(w, QStringLiteral("3000"), true);
        QVERIFY(app.dialogs.shown.isEmpty());
        QCOMPARE(gridCodes(w->txtPrevPal), colours);
    }

    // A record takes 4 header bytes, 4 flags and 32 bytes of colours, 40 in total, but only 32
    // remain from FE0 to the end. The header there is valid, so the refusal has to come from the
    // length.
    void compressedRecordPastTheEndIsNoRecord()
    {
        TestApp app;
        const QStringList before = RomBuilder::palette(1);
        RomBuilder rom(0x1000);
        // The last offset the box allows, 8 bytes short of a whole record.
        rom.raw(0x100, before).bytes(0xFE0, QByteArray("\x10\x20\x00\x00", 4));
        frmMain *w = openRom(app, rom);
        load(w, QStringLiteral("100"), false);
        load(w, QStringLiteral("FE0"), true);
        QCOMPARE(w->txtOffset->text(), QStringLiteral("FE0"));
        // The same message as for a bad header: a cut-off record is treated as no record.
        QCOMPARE(app.dialogs.texts(), QStringList{Str(1013)});
        QCOMPARE(gridCodes(w->txtPrevPal), before);
        QCOMPARE(bankCodes(actualBank(w), 1), before);
        // The raw palette loaded before stays in place with its offset and its layout, which the
        // check after this one reads as 0.
        QCOMPARE(loadedOffsets(w)[0], QStringLiteral("00000100"));
        QCOMPARE(loadedCompressed(w, 0), 0);
    }

    // Invalid codes do not stop a load. They are taken into the grid with a marked background, and
    // the cells around them stay white.
    void invalidColoursAreMarkedOnLoad()
    {
        TestApp app;
        QStringList colours = RomBuilder::palette(4);
        colours[2] = QStringLiteral("7FFF");
        colours[9] = QStringLiteral("0080");
        frmMain *w = openRom(app, RomBuilder(0x1000).raw(0x40, colours));
        load(w, QStringLiteral("40"), false);
        for (int c = 0; c < 16; ++c) {
            const bool marked = c == 2 || c == 9;
            QCOMPARE(w->prevGrid->backColor(c), marked ? invalidBack : QColor(Qt::white));
        }
        // A marked cell still paints its preview: 7FFF comes out as (8, 0, 0) and 0080 as black.
        QCOMPARE(w->picPrevPreview[2]->color(), QColor(8, 0, 0));
        QCOMPARE(w->picPrevPreview[9]->color(), QColor(0, 0, 0));
        QCOMPARE(w->picPrevPreview[0]->color(), ColorRefToColor(ColorCodeToColorRef(colours[0])));
    }

    void tooShortRomHoldsNoPalette()
    {
        // Opening refuses such files today; the load keeps its own guard.
        TestApp app;
        const QStringList colours = RomBuilder::palette(1);
        frmMain *w = openRom(app, RomBuilder(0x1000).raw(0, colours));
        load(w, QStringLiteral("0"), false);
        const QString path = romPath(w);
        // 20 bytes are fewer than the 32 of one palette, so no offset in this file can hold one.
        QFile::resize(path, 20);
        // Opened as it once was, before it shrank: the document holds the length of then.
        w->document().openRom({path, QStringLiteral("ABCD"), 20, false});
        w->txtOffset->setText(QStringLiteral("10"));
        // The length less 32 would be negative here, so the clamp stops at 0 instead.
        QCOMPARE(w->txtOffset->text(), QStringLiteral("00000000"));
        app.dialogs.clear();
        w->cmdLoadPalette->click();
        QCOMPARE(app.dialogs.texts(), QStringList{Str(8003)});
        QCOMPARE(gridCodes(w->txtPrevPal), emptyGrid);
        // The compressed read must meet the same guard and report the same text, rather than the
        // message for a missing record.
        w->chkCompressed->setChecked(true);
        w->cmdLoadPalette->click();
        QCOMPARE(app.dialogs.texts(), QStringList({Str(8003), Str(8003)}));
        QCOMPARE(gridCodes(w->txtPrevPal), emptyGrid);
    }

    void unreadableRomIsReported_data()
    {
        QTest::addColumn<bool>("compressed");
        QTest::newRow("raw") << false;
        QTest::newRow("compressed") << true;
    }
    // The file disappears after a good load, so the next read fails at opening. The message names
    // the path, and the earlier palette stays with its offset.
    void unreadableRomIsReported()
    {
        QFETCH(bool, compressed);
        TestApp app;
        const QStringList colours = RomBuilder::palette(1);
        frmMain *w = openRom(app, RomBuilder(0x1000).raw(0x20, colours).compressed(0x200, colours));
        load(w, QStringLiteral("20"), false);
        // A removal that failed would leave the ROM readable and defeat the test, so its result is
        // checked.
        QVERIFY(QFile::remove(romPath(w)));
        load(w, compressed ? QStringLiteral("200") : QStringLiteral("40"), compressed);
        QCOMPARE(app.dialogs.texts(), QStringList{Str(8001).arg(QDir::toNativeSeparators(romPath(w)))});
        QCOMPARE(gridCodes(w->txtPrevPal), colours);
        QCOMPARE(loadedOffsets(w)[0], QStringLiteral("00000020"));
        // The failed read must not bring the file back, as opening it for writing would.
        QVERIFY(!QFile::exists(romPath(w)));
    }

    // A search position found for one layout means nothing for the other, so a change in either
    // direction goes back to 0.
    void layoutBoxRestartsTheSearch()
    {
        TestApp app;
        frmMain *w = openRom(app, RomBuilder(0x1000));
        w->setSearchStart(QStringLiteral("101"));
        w->chkCompressed->setChecked(true);
        QVERIFY(w->document().isCompressed());
        QCOMPARE(w->searchStart(), QStringLiteral("0"));
        // Set again because the first change has already reset it; otherwise the second check
        // would pass by itself.
        w->setSearchStart(QStringLiteral("101"));
        w->chkCompressed->setChecked(false);
        QVERIFY(!w->document().isCompressed());
        QCOMPARE(w->searchStart(), QStringLiteral("0"));
    }

    // Switching to offset mode acts like a load at the remembered offset: box, grid and index
    // entry are filled without a click on Load. The search start is reset as well.
    void choosingOffsetModeLoadsTheRememberedOffset()
    {
        TestApp app;
        const QStringList colours = RomBuilder::palette(6);
        frmMain *w = openRom(app, RomBuilder(0x4000).raw(0x1000, colours));
        // As search mode leaves it: the actual grid editable, the offset box locked.
        w->optSearch->setChecked(true);
        // One button serves both modes, and its caption tells which action a click performs.
        QCOMPARE(w->cmdLoadPalette->text(), Str(1023));
        w->setRememberedOffset(QStringLiteral("00001000"));
        w->setSearchStart(QStringLiteral("1001"));
        w->txtChgPal[0]->setText(QStringLiteral("FF7F"));

        w->optOffset->setChecked(true);
        QCOMPARE(w->txtOffset->text(), QStringLiteral("00001000"));
        QCOMPARE(gridCodes(w->txtPrevPal), colours);
        QCOMPARE(loadedOffsets(w)[0], QStringLiteral("00001000"));
        QCOMPARE(w->searchStart(), QStringLiteral("0"));
        QCOMPARE(w->cmdLoadPalette->text(), Str(1005));
        // The two inputs swap roles with the mode: here the grid is locked and the offset can be
        // typed. Import and Clear for the actual grid go off with it.
        QVERIFY(w->txtPrevPal[0]->isReadOnly());
        QVERIFY(!w->txtOffset->isReadOnly());
        QVERIFY(!w->mnuImportPrevPal->isEnabled());
        QVERIFY(!w->mnuClearPal->isEnabled());
        QVERIFY(w->mnuNextPal->isEnabled());
        QVERIFY(app.dialogs.shown.isEmpty());
    }

    // A find puts its offset into the box and into rememberedOffset alike, so offset mode puts
    // back the text the box already shows: Load must be on all the same.
    void choosingOffsetModeAtTheFoundOffsetKeepsLoadOn()
    {
        TestApp app;
        const QStringList colours = RomBuilder::palette(6);
        frmMain *w = openRom(app, RomBuilder(0x4000).raw(0x1000, colours));
        w->optSearch->click();
        // The first three colours are enough to find the palette at 1000.
        fillGrid(w->txtPrevPal, colours.mid(0, 3));
        w->cmdLoadPalette->click();
        QCOMPARE(w->rememberedOffset(), QStringLiteral("00001000"));
        // Colour 0 left incomplete: "Search" goes off.
        w->txtPrevPal[0]->setText(QStringLiteral("1F0"));
        QVERIFY(!w->cmdLoadPalette->isEnabled());

        w->optOffset->click();
        // QLineEdit sends no textChanged when it is given the text it already has. Turning Load on
        // only in the change handling would therefore leave it off here.
        QCOMPARE(w->txtOffset->text(), QStringLiteral("00001000"));
        QCOMPARE(gridCodes(w->txtPrevPal), colours);
        QVERIFY(w->cmdLoadPalette->isEnabled());
        QVERIFY(w->mnuNextPal->isEnabled());
        QVERIFY(app.dialogs.shown.isEmpty());
    }

    // With nothing remembered, offset mode empties the box and does not load. The ROM has a
    // palette at 0, so a load that took the missing offset for 0 would fill the grid and fail the
    // test.
    void choosingOffsetModeWithoutRememberedOffsetLoadsNothing()
    {
        TestApp app;
        frmMain *w = openRom(app, RomBuilder(0x4000).raw(0, RomBuilder::palette(1)));
        w->optSearch->setChecked(true);
        // Text put into the box by hand is not a remembered offset, so the switch must clear it
        // instead of loading from it.
        w->txtOffset->setText(QStringLiteral("00000000"));
        w->optOffset->setChecked(true);
        QCOMPARE(w->txtOffset->text(), QString());
        QCOMPARE(gridCodes(w->txtPrevPal), emptyGrid);
        QVERIFY(!w->cmdLoadPalette->isEnabled());
    }
};

// Provides main() with the application object that the widgets, the clipboard and the focus
// handling need.
QTEST_MAIN(TstFrmMainLoad)
#include "tst_frmmain_load.moc"
