// "Load Next Palette" and "Load Previous Palette" of the main window, raw and compressed.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

#include "toolkit/Strings.h"
#include "toolkit/modMain.h"
#include "editor/frmMain.h"
#include "support/MainWindowFixture.h"
#include "support/RomBuilder.h"
#include "support/TestApp.h"

namespace {

// A ROM whose every offset, even or odd, holds a palette of its own.
QByteArray patternedRom(int length)
{
    // The bytes are worked out from the offset alone, so a test can tell from the colours where
    // they were read. At 0x40 the byte is 64 * 31 = 1984, cut to 0xC0; at 0x41 it is 0xDF. The
    // product with 31 repeats every 256 bytes, and the shifted terms break that: 0x140 gives 0xC7,
    // not 0xC0 again.
    QByteArray rom(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i)
        rom[i] = char((i * 31 + (i >> 8) * 7 + (i >> 16) * 13) & 0xFF);
    // Four bytes replace four, so the length stays as asked. 0xAC is where a GBA header keeps the
    // game code; the ROM must be at least 0xB0 bytes long for this to stay a plain overwrite.
    rom.replace(0xAC, 4, "ABCD");
    return rom;
}

// Gives the sixteen codes a grid should show, two bytes each in file order with no byte swap:
// bytes C0 DF become C0DF. The offset must leave 32 bytes before the end, since mid() returns less
// there and the last codes would come out short or empty.
QStringList codesAt(const QByteArray &rom, int offset)
{
    QStringList codes;
    for (int c = 0; c < 16; ++c)
        codes << QString::fromLatin1(rom.mid(offset + 2 * c, 2).toHex().toUpper());
    return codes;
}

// A step by the menu item or by its button.
void step(frmMain *w, bool next, bool viaButton)
{
    // click() does nothing on a disabled button, so a row that goes by the button also relies on
    // the window having enabled it.
    if (viaButton)
        (next ? w->cmdNextPal : w->cmdPrevPal)->click();
    else
        (next ? w->mnuNextPal : w->mnuPrevPal)->trigger();
}

} // namespace

// Each test builds its own TestApp and opens its own ROM, so a row does not depend on the one
// before it. Expected colours come from the bytes or palettes the test itself wrote, not from the
// window.
class TstFrmMainNeighbours : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initTestResources(); }

    void rawStepIs32Bytes_data()
    {
        QTest::addColumn<int>("romLength");
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("next");
        QTest::addColumn<bool>("viaButton");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("nextOn");
        QTest::addColumn<bool>("previousOn");
        // A raw step moves by 0x20, sixteen colours of two bytes: 40 becomes 60. Odd starts stay
        // odd, 41 to 61, so the step must not round to a multiple of 0x20.
        QTest::newRow("next from 40") << 0x1000 << "40" << true << false << "00000060" << true << true;
        QTest::newRow("previous from 60") << 0x1000 << "60" << false << true << "00000040" << true << true;
        QTest::newRow("previous from 20") << 0x1000 << "20" << false << false << "00000000" << true << false;
        QTest::newRow("next from odd 41") << 0x1000 << "41" << true << true << "00000061" << true << true;
        QTest::newRow("previous from odd 61") << 0x1000 << "61" << false << false << "00000041" << true << true;
        // 0x7FFFD0 + 0x20 is 0x7FFFF0, and a palette there would end at 0x800010, past the ROM.
        // The step stops at 0x800000 - 0x20 = 0x7FFFE0, the last offset with 32 bytes left, and
        // Next goes off.
        QTest::newRow("next clamps, 8 MiB") << 0x800000 << "7FFFD0" << true << false << "007FFFE0" << false << true;
        QTest::newRow("next at the end, 8 MiB") << 0x800000 << "7FFFE0" << true << true << "007FFFE0" << false << true;
        QTest::newRow("previous from the end, 8 MiB") << 0x800000 << "7FFFE0" << false << false << "007FFFC0" << true << true;
    }
    void rawStepIs32Bytes()
    {
        QFETCH(int, romLength);
        QFETCH(QString, start);
        QFETCH(bool, next);
        QFETCH(bool, viaButton);
        QFETCH(QString, shown);
        QFETCH(bool, nextOn);
        QFETCH(bool, previousOn);
        TestApp app;
        const QByteArray rom = patternedRom(romLength);
        frmMain *w = openRom(app, rom);
        load(w, start, false);
        // Next is on after the load in every row, even at 7FFFE0 with no palette after it. It is
        // the step that finds the end and turns Next off.
        QVERIFY(w->mnuNextPal->isEnabled());
        // Both texts are set after the load and before the step, so the checks below can tell what
        // the step clears, the bookmark name, from what it leaves alone.
        w->txtChgPal[2]->setText(QStringLiteral("1F00"));
        w->cboLoadedBookmark->setEditText(QStringLiteral("Title screen"));

        step(w, next, viaButton);
        QVERIFY2(app.dialogs.shown.isEmpty(), qPrintable(app.dialogs.last()));
        QCOMPARE(w->txtOffset->text(), shown);
        const int offset = shown.toInt(nullptr, 16);
        QCOMPARE(w->document().palOffset(), offset);
        // The palette has to arrive in the grid, the bank and the loaded offset together. A step
        // that moved only the box and the document would pass the checks above and fail here.
        QCOMPARE(gridCodes(w->txtPrevPal), codesAt(rom, offset));
        QCOMPARE(bankCodes(actualBank(w), 1), codesAt(rom, offset));
        QCOMPARE(loadedOffsets(w)[0], shown);
        QCOMPARE(loadedCompressed(w, 0), 0);
        QCOMPARE(w->mnuNextPal->isEnabled(), nextOn);
        QCOMPARE(w->cmdNextPal->isEnabled(), nextOn);
        QCOMPARE(w->mnuPrevPal->isEnabled(), previousOn);
        QCOMPARE(w->cmdPrevPal->isEnabled(), previousOn);
        QCOMPARE(w->cboLoadedBookmark->currentText(), QString());
        QVERIFY(w->mnuCopyPal->isEnabled());
        QVERIFY(w->mnuExportPrevPal->isEnabled());
        // The changed grid and the search start are not the step's business.
        QCOMPARE(w->txtChgPal[2]->text(), QStringLiteral("1F00"));
        QCOMPARE(w->searchStart(), QStringLiteral("0"));
    }

    // 0x20 is the first offset with a whole palette before it: Previous is on right after the
    // load, and takes the window to offset 0, where it goes off.
    void previousIsOnRightAfterALoadAt20_data()
    {
        QTest::addColumn<bool>("compressed");
        QTest::newRow("raw") << false;
        QTest::newRow("compressed") << true;
    }
    void previousIsOnRightAfterALoadAt20()
    {
        QFETCH(bool, compressed);
        TestApp app;
        RomBuilder rom(0x1000);
        // Palette 1 lies at 0 and palette 2 at 0x20 in either form, so both rows share the offsets
        // and all the checks that follow.
        if (compressed)
            rom.compressed(0, RomBuilder::palette(1)).compressed(0x20, RomBuilder::palette(2));
        else
            rom.raw(0, RomBuilder::palette(1)).raw(0x20, RomBuilder::palette(2));
        frmMain *w = openRom(app, rom);
        load(w, QStringLiteral("20"), compressed);
        QVERIFY2(app.dialogs.shown.isEmpty(), qPrintable(app.dialogs.last()));
        QCOMPARE(gridCodes(w->txtPrevPal), RomBuilder::palette(2));
        QVERIFY(w->mnuPrevPal->isEnabled());
        QVERIFY(w->cmdPrevPal->isEnabled());

        step(w, false, false);
        QVERIFY2(app.dialogs.shown.isEmpty(), qPrintable(app.dialogs.last()));
        QCOMPARE(w->txtOffset->text(), QStringLiteral("00000000"));
        QCOMPARE(w->document().palOffset(), 0);
        QVERIFY(!w->mnuPrevPal->isEnabled());
        QVERIFY(w->mnuNextPal->isEnabled());
    }

    // A step the offset box has to clamp takes the focus off the box, as a typed offset does.
    void clampedRawStepLeavesTheOffsetBox_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("focusLeaves");
        // The ROM is 0x1000 bytes long, so its last palette is at FE0. FD0 + 20 = FF0 and FE0 + 20
        // = 1000 both fall back to FE0, while FA0 + 20 = FC0 fits and needs no clamping.
        QTest::newRow("step past the end") << "FD0" << true;
        QTest::newRow("step from the last palette") << "FE0" << true;
        QTest::newRow("step within the ROM") << "FA0" << false;
    }
    void clampedRawStepLeavesTheOffsetBox()
    {
        QFETCH(QString, start);
        QFETCH(bool, focusLeaves);
        TestApp app;
        frmMain *w = openRom(app, patternedRom(0x1000));
        load(w, start, false);
        // Qt reports keyboard focus only in an active window. Without this the box would not have
        // the focus to begin with, and the test could not see it leave.
        QVERIFY(showActive(w));
        w->txtOffset->setFocus();
        QVERIFY(w->txtOffset->hasFocus());
        // click() from code does not move the focus as a mouse press may, so if the box loses it,
        // the step itself took it away.
        w->cmdNextPal->click();
        QCOMPARE(w->txtOffset->text(), focusLeaves ? QStringLiteral("00000FE0") : QStringLiteral("00000FC0"));
        QCOMPARE(w->txtOffset->hasFocus(), !focusLeaves);
        QCOMPARE(w->mnuNextPal->isEnabled(), !focusLeaves);
    }

    // Goes 40, 60, 80 and back over 60 to 40, by menu item and button in turn: both work on the
    // same position, and away from the ends a step back undoes a step forward.
    void rawStepsKeepTheirWay()
    {
        TestApp app;
        const QByteArray rom = patternedRom(0x1000);
        frmMain *w = openRom(app, rom);
        load(w, QStringLiteral("40"), false);
        step(w, true, false);
        step(w, true, true);
        QCOMPARE(w->txtOffset->text(), QStringLiteral("00000080"));
        step(w, false, false);
        step(w, false, true);
        QCOMPARE(w->txtOffset->text(), QStringLiteral("00000040"));
        QCOMPARE(gridCodes(w->txtPrevPal), codesAt(rom, 0x40));
        QVERIFY(app.dialogs.shown.isEmpty());
    }

    // A compressed step looks for the nearest record that holds one palette, however far off: 1000
    // to 1400 is 0x400 bytes, not 0x20. The record at 1200 lies between the two and has to be
    // passed over in both directions.
    void compressedStepGoesFromRecordToRecord()
    {
        TestApp app;
        const QStringList first = RomBuilder::palette(1);
        const QStringList wide = RomBuilder::palette(2);
        const QStringList second = RomBuilder::palette(3);
        RomBuilder rom(0x4000);
        // The length 4 is given because the bytes contain zeros; without it QByteArray would stop
        // at the first one and keep two bytes. Size 0x40 is twice the 0x20 bytes of one palette.
        rom.compressed(0x1000, first).compressed(0x1200, wide, QByteArray("\x10\x40\x00\x00", 4)).compressed(0x1400, second);
        frmMain *w = openRom(app, rom);

        // Load reads a record of size 0x40; stepping passes it over.
        load(w, QStringLiteral("1200"), true);
        QCOMPARE(gridCodes(w->txtPrevPal), wide);
        // Loading 1000 last puts the window in front of the wide record, so the next step has it
        // in its way.
        load(w, QStringLiteral("1000"), true);
        QCOMPARE(gridCodes(w->txtPrevPal), first);

        w->cboLoadedBookmark->setEditText(QStringLiteral("Title screen"));
        step(w, true, false);
        QVERIFY2(app.dialogs.shown.isEmpty(), qPrintable(app.dialogs.last()));
        QCOMPARE(w->txtOffset->text(), QStringLiteral("00001400"));
        QCOMPARE(w->document().palOffset(), 0x1400);
        QCOMPARE(gridCodes(w->txtPrevPal), second);
        QCOMPARE(bankCodes(actualBank(w), 1), second);
        QCOMPARE(loadedOffsets(w)[0], QStringLiteral("00001400"));
        QCOMPARE(loadedCompressed(w, 0), 1);
        QCOMPARE(w->cboLoadedBookmark->currentText(), QString());
        // Next stays on although 1400 is the last record. A raw end follows from the ROM length,
        // but a further record can only be ruled out by looking for it.
        QVERIFY(w->mnuNextPal->isEnabled());
        QVERIFY(w->mnuPrevPal->isEnabled());

        step(w, false, true);
        QVERIFY(app.dialogs.shown.isEmpty());
        QCOMPARE(w->txtOffset->text(), QStringLiteral("00001000"));
        QCOMPARE(gridCodes(w->txtPrevPal), first);
        QCOMPARE(loadedOffsets(w)[0], QStringLiteral("00001000"));

        step(w, true, true);
        QCOMPARE(w->txtOffset->text(), QStringLiteral("00001400"));
    }

    void compressedStepWithoutAnotherRecordStays_data()
    {
        QTest::addColumn<bool>("next");
        QTest::addColumn<QString>("start");
        QTest::newRow("next after the last record") << true << "1400";
        QTest::newRow("previous before the first record") << false << "1000";
    }
    void compressedStepWithoutAnotherRecordStays()
    {
        QFETCH(bool, next);
        QFETCH(QString, start);
        TestApp app;
        const QStringList first = RomBuilder::palette(1);
        const QStringList second = RomBuilder::palette(3);
        frmMain *w = openRom(app, RomBuilder(0x4000).compressed(0x1000, first).compressed(0x1400, second));
        load(w, start, true);
        const QStringList before = gridCodes(w->txtPrevPal);
        QCOMPARE(before, start == QLatin1String("1000") ? first : second);
        w->cboLoadedBookmark->setEditText(QStringLiteral("Title screen"));

        step(w, next, false);
        // Finding no record is reported once, as a warning. A raw step at the end of the ROM
        // differs: it clamps and says nothing.
        QCOMPARE(app.dialogs.texts(), QStringList{Str(1014)});
        QCOMPARE(app.dialogs.shown[0].kind, QStringLiteral("warning"));
        QCOMPARE(w->txtOffset->text(), start);
        QCOMPARE(gridCodes(w->txtPrevPal), before);
        QCOMPARE(loadedOffsets(w)[0], start);
        // Nothing moved, so the bar still names what is shown.
        QCOMPARE(w->cboLoadedBookmark->currentText(), QStringLiteral("Title screen"));
        QVERIFY(w->mnuNextPal->isEnabled());
        QVERIFY(w->mnuPrevPal->isEnabled());
    }

    void unreadableRomStepsNowhere_data()
    {
        QTest::addColumn<bool>("compressed");
        QTest::addColumn<bool>("next");
        QTest::newRow("raw next") << false << true;
        QTest::newRow("raw previous") << false << false;
        QTest::newRow("compressed next") << true << true;
        QTest::newRow("compressed previous") << true << false;
    }
    void unreadableRomStepsNowhere()
    {
        QFETCH(bool, compressed);
        QFETCH(bool, next);
        TestApp app;
        const QStringList colours = RomBuilder::palette(1);
        RomBuilder rom(0x4000);
        // Records lie on both sides of 1000, and the ROM has room for a raw step either way, so
        // every row has a neighbour to go to. Only the missing file can stop the step.
        rom.compressed(0x800, colours).compressed(0x1000, colours).compressed(0x1400, colours);
        frmMain *w = openRom(app, rom);
        load(w, QStringLiteral("1000"), compressed);
        const QString offset = w->txtOffset->text();
        const QStringList before = gridCodes(w->txtPrevPal);
        w->cboLoadedBookmark->setEditText(QStringLiteral("Title screen"));
        // The file goes after the load, so the step has to return to the disk and fail there. The
        // window still knows the path, which the message names.
        QVERIFY(QFile::remove(romPath(w)));

        step(w, next, false);
        QCOMPARE(app.dialogs.texts(), QStringList{Str(8001).arg(QDir::toNativeSeparators(romPath(w)))});
        QCOMPARE(w->txtOffset->text(), offset);
        QCOMPARE(gridCodes(w->txtPrevPal), before);
        QCOMPARE(loadedOffsets(w)[0], offset);
        QCOMPARE(w->cboLoadedBookmark->currentText(), QStringLiteral("Title screen"));
        QVERIFY(w->mnuNextPal->isEnabled());
        QVERIFY(w->mnuPrevPal->isEnabled());
        // Opening a missing file for reading and writing would create it, so this shows that the
        // failed step left no new file behind.
        QVERIFY(!QFile::exists(romPath(w)));
    }

    // The handlers are called directly, past the disabled menu items and buttons, so each has to
    // check for itself that there is a ROM, a loaded offset and offset mode.
    void stepsNeedOffsetModeAndAnOffset()
    {
        TestApp app;
        frmMain *w = app.registry->form<frmMain>();
        // No ROM: nothing happens, nothing is said.
        w->mnuNextPal_Click();
        w->mnuPrevPal_Click();
        QVERIFY(app.dialogs.shown.isEmpty());

        const QByteArray rom = patternedRom(0x1000);
        w = openRom(app, rom);
        QVERIFY(!w->mnuNextPal->isEnabled());
        QVERIFY(!w->cmdNextPal->isEnabled());
        w->mnuNextPal_Click();
        QCOMPARE(w->txtOffset->text(), QString());

        load(w, QStringLiteral("40"), false);
        w->optSearch->click();
        QVERIFY(!w->mnuNextPal->isEnabled());
        QVERIFY(!w->mnuPrevPal->isEnabled());
        QVERIFY(!w->cmdNextPal->isEnabled());
        QVERIFY(!w->cmdPrevPal->isEnabled());
        w->mnuNextPal_Click();
        w->mnuPrevPal_Click();
        // In search mode the box reads 00000000. A step that took this for an offset would move it
        // to 00000020 and replace the colours from 0x40 in the grid.
        QCOMPARE(w->txtOffset->text(), QStringLiteral("00000000"));
        QCOMPARE(gridCodes(w->txtPrevPal), codesAt(rom, 0x40));
        QVERIFY(app.dialogs.shown.isEmpty());
    }
};

// The test class is declared in a .cpp file, so its meta-object code has to be included below it;
// without that the program would not link.
QTEST_MAIN(TstFrmMainNeighbours)
#include "tst_frmmain_neighbours.moc"
