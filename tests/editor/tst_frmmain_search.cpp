// Search mode and the raw and compressed palette searches of the main window.
#include <QAction>
#include <QCheckBox>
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

// Tests search mode, in which the actual grid holds the colours to look for and the load button
// becomes "Search". A search starts at searchStart; a find sets that to the byte after the found
// offset, so pressing again walks on through the ROM. Changing the layout, searching for other
// colours or replacing sends it back to 0. The tests build ROMs with known matches and near
// misses, then compare the offset box, the search start, the remembered offset and the messages. A
// find sets the document's offset but loads nothing, and it is what makes Replace available in
// this mode.
QStringList padded(QStringList codes)
{
    while (codes.size() < 16)
        codes << QString();
    return codes;
}

// Joins the codes into one hex string, so 16 codes become the 32 bytes that a raw palette takes in
// the file.
QByteArray rawBytes(const QStringList &codes)
{
    return QByteArray::fromHex(codes.join(QString()).toLatin1());
}

} // namespace

class TstFrmMainSearch : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this once before the first test function.
    void initTestCase() { initTestResources(); }

    void enteringSearchModeSetsTheWindowUp_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::newRow("empty grid") << false;
        QTest::newRow("loaded grid") << true;
    }
    // Switches to search mode with and without a loaded palette. What depends on the actual grid,
    // such as "Search" and the clear command, follows the loaded flag; the rest must come out the
    // same in both rows.
    void enteringSearchModeSetsTheWindowUp()
    {
        QFETCH(bool, loaded);
        TestApp app;
        const QStringList colours = RomBuilder::palette(2);
        frmMain *w = openRom(app, RomBuilder(0x4000).raw(0x100, colours));
        w->txtOffset->setText(QStringLiteral("100"));
        if (loaded)
            w->cmdLoadPalette->click();
        // Filling the changed grid turns Replace on beforehand, so finding it off later shows that
        // entering search mode did it.
        fillGrid(w->txtChgPal, RomBuilder::palette(7));
        QVERIFY(w->cmdReplacePalette->isEnabled());
        QVERIFY(w->cmdLoadPalette->isEnabled());

        w->optSearch->click();
        QCOMPARE(w->cmdLoadPalette->text(), Str(1023));
        // Loading has rewritten the box as eight digits, while an offset that was merely typed is
        // remembered as typed. It has to be kept here because the box itself is set to zeros.
        QCOMPARE(w->rememberedOffset(), loaded ? QStringLiteral("00000100") : QStringLiteral("100"));
        QCOMPARE(w->txtOffset->text(), QStringLiteral("00000000"));
        QVERIFY(w->txtOffset->isReadOnly());
        for (QLineEdit *box : w->txtPrevPal)
            QVERIFY(!box->isReadOnly());
        QVERIFY(w->mnuImportPrevPal->isEnabled());
        QVERIFY(!w->mnuNextPal->isEnabled());
        QVERIFY(!w->mnuPrevPal->isEnabled());
        QVERIFY(!w->cmdNextPal->isEnabled());
        QVERIFY(!w->cmdPrevPal->isEnabled());
        QVERIFY(!w->mnuAddBookmarks->isEnabled());
        QCOMPARE(w->mnuClearPal->isEnabled(), loaded);
        // "Search" needs a colour 0; nothing has been found to replace.
        QCOMPARE(w->cmdLoadPalette->isEnabled(), loaded);
        QVERIFY(!w->cmdReplacePalette->isEnabled());
        QCOMPARE(w->searchStart(), QStringLiteral("0"));
        QCOMPARE(gridCodes(w->txtPrevPal), loaded ? colours : emptyGrid);
        QVERIFY(app.dialogs.shown.isEmpty());

        // Typing a colour 0 turns "Search" on.
        w->txtPrevPal[0]->setText(QStringLiteral("1F00"));
        QVERIFY(w->cmdLoadPalette->isEnabled());
    }

    // Each step presses "Search" once and expects "<offset box> <searchStart>", followed by
    // the id of the message shown when nothing was found; "reset" ticks and clears the layout
    // box, which sends the search back to the start of the ROM.
    void searchesWalkThroughTheRom_data()
    {
        QTest::addColumn<QByteArray>("rom");
        QTest::addColumn<bool>("compressed");
        QTest::addColumn<QStringList>("colours");
        QTest::addColumn<QStringList>("steps");

        const QStringList p = RomBuilder::palette(1);
        const QStringList q = RomBuilder::palette(9);
        const QStringList four = p.mid(0, 4);
        const QString x = QStringLiteral("5A1C");

        // Three equal colours at 0x100 hold the two-colour pattern twice, at 0x100 and 0x102. The
        // second is found because the search goes on one byte after a find, not after the whole
        // match. A further press gives 1016 and leaves the position alone, so pressing again
        // repeats it.
        QTest::newRow("raw, overlapping matches")
            << RomBuilder(0x1000).raw(0x100, {x, x, x}).data() << false << QStringList{x, x}
            << QStringList{"00000100 101", "00000102 103", "00000102 103 1016", "00000102 103 1016",
                           "reset", "00000100 101"};
        // Matches are looked for at odd addresses too, not just where a two-byte colour would be
        // aligned.
        QTest::newRow("raw, odd offset")
            << RomBuilder(0x1000).raw(0x301, p.mid(0, 3)).data() << false << p.mid(0, 3)
            << QStringList{"00000301 302", "00000301 302 1016"};
        // Message 1015 stands for no match when nothing was found before; 1016 is for no further
        // match after a find.
        QTest::newRow("raw, nothing there")
            << RomBuilder(0x1000).data() << false << p.mid(0, 3)
            << QStringList{"00000000 0 1015", "00000000 0 1015"};
        // Boxes 0-2 complete, box 3 empty, box 4 complete: the 6 bytes of colours 0-2.
        QTest::newRow("raw, pattern ends at an empty box")
            << RomBuilder(0x1000).raw(0x100, p.mid(0, 2)).raw(0x200, p.mid(0, 3)).data() << false
            << QStringList{p[0], p[1], p[2], QString(), p[4]}
            << QStringList{"00000200 201", "00000200 201 1016"};
        // A code of three digits ends the pattern just as an empty box does.
        QTest::newRow("raw, pattern ends at an incomplete box")
            << RomBuilder(0x1000).raw(0x100, p.mid(0, 2)).raw(0x200, p.mid(0, 3)).data() << false
            << QStringList{p[0], p[1], p[2], QStringLiteral("12F"), p[4]}
            << QStringList{"00000200 201", "00000200 201 1016"};
        // The record at 0x700 holds the same colours, but its flag bytes break up the run of 32
        // bytes, so a raw search passes it over.
        QTest::newRow("raw, whole palette beside its record")
            << RomBuilder(0x1000).compressed(0x700, p).raw(0x100, p).data() << false << p
            << QStringList{"00000100 101", "00000100 101 1016"};

        // Four colours match 8 colour bytes and the flag byte after them, nothing more.
        RomBuilder inTurn(0x8000);
        // The changed byte at 13 is the flag after the first four colours. It belongs to the
        // pattern, so the record at 0x5000 is no match.
        inTurn.compressed(0x4000, p).compressed(0x5000, p).bytes(0x5000 + 13, "\xEE");
        // Here the colours from the fifth on and the flag at 22 differ. Both lie beyond the
        // pattern, so the record at 0x6000 is still found.
        inTurn.compressed(0x6000, four + q.mid(4)).bytes(0x6000 + 22, "\xEE");
        QTest::newRow("compressed, records in turn")
            << inTurn.data() << true << four
            << QStringList{"00004000 4001", "00006000 6001", "00006000 6001 1016"};
        // The reverse of the raw case: the plain copy at 0x100 lacks the flag bytes between the
        // colours, so the record at 0x700 is the first match.
        QTest::newRow("compressed, whole palette beside its raw copy")
            << RomBuilder(0x1000).raw(0x100, p).compressed(0x700, p).data() << true << p
            << QStringList{"00000700 701", "00000700 701 1016"};
        // A record whose size bytes 2-3 are not zero, with no stream behind it, ends the search
        // and starts it over.
        QTest::newRow("compressed, size bytes not zero")
            << RomBuilder(0x4000).compressed(0x1000, p).compressed(0x2000, p, QByteArray("\x10\x20\x00\x01", 4)).bytes(0x2004, QByteArray(1, '\x80')).data()
            << true << four << QStringList{"00001000 1001", "00000000 0 1015", "00001000 1001"};
        // The second record has 0x00 where the size 0x20 would stand and is found all the same.
        QTest::newRow("compressed, size byte 1 is not tested")
            << RomBuilder(0x4000).compressed(0x1000, p).compressed(0x2000, p, QByteArray("\x10\x00\x00\x00", 4)).data()
            << true << four << QStringList{"00001000 1001", "00002000 2001", "00002000 2001 1016"};
        // Colours not preceded by 0x10 where their record would begin are passed over.
        QTest::newRow("compressed, untagged match before a record")
            << RomBuilder(0x4000).compressed(0x2000, p, QByteArray("\x11\x20\x00\x00", 4)).compressed(0x3000, p).data()
            << true << four << QStringList{"00003000 3001", "00003000 3001 1016"};
        QTest::newRow("compressed, only an untagged match")
            << RomBuilder(0x4000).compressed(0x2000, p, QByteArray("\x11\x20\x00\x00", 4)).data()
            << true << four << QStringList{"00000000 0 1015", "00000000 0 1015"};
        // A rejected match after a find counts as no further match: 1016 appears and the last find
        // stays in the box.
        QTest::newRow("compressed, untagged match after a record")
            << RomBuilder(0x4000).compressed(0x1000, p).compressed(0x2000, p, QByteArray("\x00\x20\x00\x00", 4)).data()
            << true << four << QStringList{"00001000 1001", "00001000 1001 1016", "00001000 1001 1016"};
    }
    // Plays the steps of a row one after another in the same window, so each press depends on the
    // search start left by the one before.
    void searchesWalkThroughTheRom()
    {
        QFETCH(QByteArray, rom);
        QFETCH(bool, compressed);
        QFETCH(QStringList, colours);
        QFETCH(QStringList, steps);
        TestApp app;
        frmMain *w = openRom(app, rom);
        w->chkCompressed->setChecked(compressed);
        w->optSearch->click();
        fillGrid(w->txtPrevPal, colours);
        const QStringList typed = padded(colours);

        for (const QString &step : steps) {
            if (step == QLatin1String("reset")) {
                // Two changes are needed to come back to the row's own layout; after them the next
                // press must search from the start.
                w->chkCompressed->setChecked(!compressed);
                w->chkCompressed->setChecked(compressed);
                continue;
            }
            const QStringList expected = step.split(QLatin1Char(' '));
            const QString remembered = w->rememberedOffset();
            // Cleared before each press, so that the comparisons below see the messages of this
            // step alone.
            app.dialogs.clear();
            w->cmdLoadPalette->click();
            QCOMPARE(w->txtOffset->text(), expected[0]);
            QCOMPARE(w->searchStart(), expected[1]);
            // A third word means that nothing was found: a single warning is expected, and the
            // remembered offset must be the one from before the press.
            if (expected.size() > 2) {
                QCOMPARE(app.dialogs.texts(), QStringList{Str(expected[2].toInt())});
                QCOMPARE(app.dialogs.shown[0].kind, QStringLiteral("warning"));
                QCOMPARE(w->rememberedOffset(), remembered);
            } else {
                QVERIFY2(app.dialogs.shown.isEmpty(), qPrintable(app.dialogs.last()));
                // A find also goes into the document, where Replace takes its offset from, and
                // becomes the remembered offset.
                QCOMPARE(w->document().palOffset(), expected[0].toInt(nullptr, 16));
                QCOMPARE(w->rememberedOffset(), expected[0]);
            }
            // The colours searched for stay as typed.
            QCOMPARE(gridCodes(w->txtPrevPal), typed);
        }
    }

    // Follows a find through Replace and back to offset mode. The palette loaded earlier at 0x1000
    // must stay untouched both in its bank and in the file.
    void foundPaletteIsNotLoadedButCanBeReplaced()
    {
        TestApp app;
        const QStringList loaded = RomBuilder::palette(2);
        const QStringList sought = RomBuilder::palette(5).mid(0, 2);
        const QStringList changed = RomBuilder::palette(8);
        frmMain *w = openRom(app, RomBuilder(0x4000).raw(0x1000, loaded).raw(0x2003, sought));
        w->txtOffset->setText(QStringLiteral("1000"));
        w->cmdLoadPalette->click();
        fillGrid(w->txtChgPal, changed);

        w->optSearch->click();
        fillGrid(w->txtPrevPal, sought);
        // The changed grid is full, yet Replace is off: in search mode it also needs a find.
        QVERIFY(!w->cmdReplacePalette->isEnabled());
        w->cmdLoadPalette->click();
        QCOMPARE(w->txtOffset->text(), QStringLiteral("00002003"));
        QCOMPARE(w->document().palOffset(), 0x2003);
        // Neither the bank nor the index's offset take what was found.
        QCOMPARE(bankCodes(actualBank(w), 1), loaded);
        QCOMPARE(loadedOffsets(w)[0], QStringLiteral("00001000"));
        QCOMPARE(gridCodes(w->txtPrevPal), padded(sought));
        QVERIFY(w->cmdReplacePalette->isEnabled());

        w->cmdReplacePalette->click();
        QVERIFY2(app.dialogs.shown.isEmpty(), qPrintable(app.dialogs.last()));
        QFile file(romPath(w));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray after = file.readAll();
        // All 32 bytes are written at the find, although the search pattern was just two colours,
        // or 4 bytes.
        QCOMPARE(after.mid(0x2003, 32), rawBytes(changed));
        QCOMPARE(after.mid(0x1000, 32), rawBytes(loaded));
        QCOMPARE(w->searchStart(), QStringLiteral("0"));
        // The grid keeps the colours searched for, so that the next search finds the next place.
        QCOMPARE(gridCodes(w->txtPrevPal), padded(sought));

        // Offset mode takes the found offset back and loads what is there now.
        w->optOffset->click();
        QCOMPARE(w->txtOffset->text(), QStringLiteral("00002003"));
        QCOMPARE(gridCodes(w->txtPrevPal), changed);
        QCOMPARE(bankCodes(actualBank(w), 1), changed);
        QCOMPARE(w->cmdLoadPalette->text(), Str(1005));
    }

    void otherColoursSearchFromTheStart_data()
    {
        QTest::addColumn<bool>("compressed");
        QTest::newRow("raw") << false;
        QTest::newRow("compressed") << true;
    }
    // The second search is for colours that lie before the first find. Going on from 0x1061 would
    // miss them at 0x1020, so finding them shows that new colours restart the search.
    void otherColoursSearchFromTheStart()
    {
        QFETCH(bool, compressed);
        TestApp app;
        const QStringList early = RomBuilder::palette(3);
        const QStringList late = RomBuilder::palette(4);
        RomBuilder rom(0x4000);
        if (compressed)
            rom.compressed(0x1020, early).compressed(0x1060, late);
        else
            rom.raw(0x1020, early).raw(0x1060, late);
        frmMain *w = openRom(app, rom);
        w->chkCompressed->setChecked(compressed);
        w->optSearch->click();
        fillGrid(w->txtPrevPal, late.mid(0, 4));
        w->cmdLoadPalette->click();
        QCOMPARE(w->txtOffset->text(), QStringLiteral("00001060"));
        QCOMPARE(w->statusText(), QStringLiteral("Found at 00001060"));
        fillGrid(w->txtPrevPal, early.mid(0, 4));
        w->cmdLoadPalette->click();
        QVERIFY2(app.dialogs.shown.isEmpty(), qPrintable(app.dialogs.last()));
        QCOMPARE(w->txtOffset->text(), QStringLiteral("00001020"));
        // The same colours again go on past the last find.
        w->cmdLoadPalette->click();
        QCOMPARE(app.dialogs.texts(), QStringList{Str(1016)});
        QCOMPARE(w->txtOffset->text(), QStringLiteral("00001020"));
    }

    // A find belongs to the layout it was made in. Changing the layout drops it, so Replace goes
    // off and the search starts over.
    void changingTheLayoutAfterAFindTurnsReplaceOff()
    {
        TestApp app;
        const QStringList sought = RomBuilder::palette(5).mid(0, 2);
        frmMain *w = openRom(app, RomBuilder(0x4000).raw(0x2003, sought));
        fillGrid(w->txtChgPal, RomBuilder::palette(8));
        w->optSearch->click();
        fillGrid(w->txtPrevPal, sought);
        w->cmdLoadPalette->click();
        QVERIFY(w->cmdReplacePalette->isEnabled());
        const QByteArray before = fileContents(romPath(w));
        // A raw find is no compressed record: nothing may be written there in that layout.
        w->chkCompressed->click();
        QCOMPARE(w->searchStart(), QStringLiteral("0"));
        QVERIFY(!w->cmdReplacePalette->isEnabled());
        w->cmdReplacePalette->click();
        QCOMPARE(fileContents(romPath(w)), before);
    }

    // The match at 0xFFC takes the last 4 bytes of the ROM, but a whole palette needs 32, so the
    // box shows 0x1000 - 32 = 0xFE0, while the document keeps the true offset.
    void matchInTheLastPaletteShowsTheClampedOffset()
    {
        TestApp app;
        const QStringList sought = RomBuilder::palette(3).mid(0, 2);
        frmMain *w = openRom(app, RomBuilder(0x1000).raw(0xFFC, sought));
        w->optSearch->click();
        fillGrid(w->txtPrevPal, sought);
        w->cmdLoadPalette->click();
        QVERIFY2(app.dialogs.shown.isEmpty(), qPrintable(app.dialogs.last()));
        QCOMPARE(w->txtOffset->text(), QStringLiteral("00000FE0"));
        QCOMPARE(w->document().palOffset(), 0xFFC);
        // Counted from the true find. From the clamped offset the search would go on at 0xFE1 and
        // find the same match again, so the press below would not end in 1016.
        QCOMPARE(w->searchStart(), QStringLiteral("FFD"));
        QCOMPARE(w->rememberedOffset(), QStringLiteral("00000FE0"));
        w->cmdLoadPalette->click();
        QCOMPARE(app.dialogs.texts(), QStringList{Str(1016)});
    }

    void unreadableRomIsReported_data()
    {
        QTest::addColumn<bool>("compressed");
        QTest::newRow("raw") << false;
        QTest::newRow("compressed") << true;
    }
    // After one find the file is removed and the search pressed again. The error must leave the
    // box, the search start and the remembered offset on that find.
    void unreadableRomIsReported()
    {
        QFETCH(bool, compressed);
        TestApp app;
        const QStringList p = RomBuilder::palette(4);
        // The second record gives the next search something to find, so with the file in place it
        // would not end in 1016.
        frmMain *w = openRom(app, RomBuilder(0x4000).compressed(0x1000, p).compressed(0x2000, p));
        w->chkCompressed->setChecked(compressed);
        w->optSearch->click();
        fillGrid(w->txtPrevPal, p.mid(0, 4));
        w->cmdLoadPalette->click();
        // Taken from the window because the rows differ: the record is found at 0x1000, while the
        // raw search finds its colours 5 bytes further on.
        const QString shown = w->txtOffset->text();
        const QString start = w->searchStart();
        QVERIFY(start != QLatin1String("0"));

        QVERIFY(QFile::remove(romPath(w)));
        app.dialogs.clear();
        w->cmdLoadPalette->click();
        QCOMPARE(app.dialogs.texts(), QStringList{Str(8001).arg(QDir::toNativeSeparators(romPath(w)))});
        QCOMPARE(w->txtOffset->text(), shown);
        QCOMPARE(w->searchStart(), start);
        QCOMPARE(w->rememberedOffset(), shown);
        QVERIFY(!QFile::exists(romPath(w)));
    }

    void noColourZeroSearchesNothing_data()
    {
        QTest::addColumn<bool>("compressed");
        QTest::newRow("raw") << false;
        QTest::newRow("compressed") << true;
    }
    // Box 0 holds an incomplete code and box 1 a complete one. The pattern starts at box 0, so it
    // is empty and the later colour does not count.
    void noColourZeroSearchesNothing()
    {
        QFETCH(bool, compressed);
        TestApp app;
        frmMain *w = openRom(app, RomBuilder(0x1000));
        w->chkCompressed->setChecked(compressed);
        w->optSearch->click();
        fillGrid(w->txtPrevPal, {QStringLiteral("12F"), QStringLiteral("1F00")});
        QVERIFY(!w->cmdLoadPalette->isEnabled());
        // Not even the ROM is read: a missing file would be reported.
        QVERIFY(QFile::remove(romPath(w)));
        // Its handler runs the search even though the button is off.
        w->cmdLoadPalette_Click();
        QVERIFY(app.dialogs.shown.isEmpty());
        QCOMPARE(w->txtOffset->text(), QStringLiteral("00000000"));
        QCOMPARE(w->searchStart(), QStringLiteral("0"));
    }
};

// Supplies main() for this test program; the moc file after it holds the meta-object code of the
// class above, through which Qt Test finds the slots.
QTEST_MAIN(TstFrmMainSearch)
#include "tst_frmmain_search.moc"
