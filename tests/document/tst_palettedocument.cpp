// The document behind the main window, without a window: the rules of availability that follow
// the path taken, the index moves, Copy and Clear, the searches and steps, and the history.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include "document/PaletteDocument.h"
#include "support/RomBuilder.h"

namespace {

using Side = PaletteDocument::Side;
using Notice = PaletteDocument::Notice;

QStringList list(const PaletteDocument::Codes &codes) { return QStringList(codes.cbegin(), codes.cend()); }

// Reads one palette out of the bank, which holds the palettes in one run of cells. index counts
// from 1 and c from 0. The bank can differ from the grid that codes() gives, as after closing a
// ROM.
QStringList bankPalette(const PaletteDocument &doc, Side side, int index)
{
    QStringList codes;
    for (int c = 0; c < 16; ++c)
        codes << doc.bank(side)[PaletteDocument::cell(index, c)];
    return codes;
}

// A document with a ROM open, and what it told.
struct Fixture
{
    // Members are destroyed in reverse order, so the directory with the ROM file is removed after
    // the document is gone.
    QTemporaryDir dir;
    QByteArray rom;
    PaletteDocument doc;
    QList<Notice> notices;

    explicit Fixture(const RomBuilder &builder)
    {
        rom = builder.data();
        const QString path = builder.write(dir.filePath(QStringLiteral("rom.gba")));
        // Connected before the ROM is opened, so what opening tells is recorded too.
        QObject::connect(&doc, &PaletteDocument::notice, &doc, [this](const Notice &n) { notices << n; });
        doc.openRom({path, QStringLiteral("ABCD"), rom.size(), false});
    }
    // Leaves out the four kinds that go with ordinary work, so a test can state exactly which
    // warnings it expects, often none. A test that needs one of the four reads notices itself.
    QList<Notice::Kind> kinds() const
    {
        QList<Notice::Kind> k;
        for (const Notice &n : notices)
            if (n.kind != Notice::StatusCleared && n.kind != Notice::Loaded && n.kind != Notice::LeftBookmark
                && n.kind != Notice::Found)
                k << n.kind;
        return k;
    }
    // Sets the layout, then the offset, then loads. With no second argument the layout is set back
    // to raw, whatever an earlier load used.
    void load(const QString &offset, bool compressed = false)
    {
        doc.setCompressed(compressed);
        doc.setOffsetText(offset);
        doc.load();
    }
    // Fills the boxes from box 0 on, one editBox call each. Fewer than 16 codes leave the
    // remaining boxes as they were, and on the changed side each new code is a step in the
    // history.
    void type(Side side, const QStringList &codes)
    {
        for (int c = 0; c < codes.size(); ++c)
            doc.editBox(side, c, codes[c]);
    }
};

} // namespace

// Each test builds its own Fixture, with its own ROM file and document, so no state passes from
// one test to another. Within a test the order matters: many checks rely on the state the lines
// before them left.
class TstPaletteDocument : public QObject
{
    Q_OBJECT
private slots:
    void openingARomSetsTheCommands()
    {
        Fixture f(RomBuilder(0x4000));
        const PaletteDocument::Commands c = f.doc.commands();
        QCOMPARE(f.doc.index(Side::Actual), 1);
        QCOMPARE(f.doc.index(Side::Changed), 1);
        QVERIFY(c.romControls && c.importChanged && c.gotoActual && c.gotoChanged);
        QVERIFY(c.nextActual && c.nextChanged);
        QVERIFY(!c.previousActual && !c.previousChanged);
        // With no offset there is nothing to load or write, and with empty grids nothing to copy,
        // clear or export.
        QVERIFY(!c.load && !c.replace && !c.nextPalette && !c.previousPalette && !c.copy && !c.clearActual
                && !c.exportActual && !c.clearChanged && !c.exportChanged && !c.addBookmark && !c.importActual);
        // Typing an offset turns Load on.
        f.doc.setOffsetText(QStringLiteral("1"));
        QVERIFY(f.doc.commands().load);
    }

    // Closing empties both grids and the offset, but the banks behind them keep the palettes. The
    // test loads one and copies it, so that both banks have something to lose.
    void closingKeepsTheBanks()
    {
        Fixture f(RomBuilder(0x4000).raw(0x100, RomBuilder::palette(1)));
        f.load(QStringLiteral("100"));
        f.doc.copyActual(false);
        // Made after the set-up, so it counts only what closing tells: many commands go off, with
        // one signal.
        QSignalSpy commands(&f.doc, &PaletteDocument::commandsChanged);
        f.doc.closeRom();
        QCOMPARE(commands.count(), 1);
        QVERIFY(!f.doc.isRomOpen());
        QCOMPARE(list(f.doc.codes(Side::Actual)), QStringList(16, QString()));
        QCOMPARE(list(f.doc.codes(Side::Changed)), QStringList(16, QString()));
        QCOMPARE(bankPalette(f.doc, Side::Actual, 1), RomBuilder::palette(1));
        QCOMPARE(bankPalette(f.doc, Side::Changed, 1), RomBuilder::palette(1));
        QCOMPARE(f.doc.offsetText(), QString());
        const PaletteDocument::Commands c = f.doc.commands();
        QVERIFY(!c.romControls && !c.nextActual && !c.nextChanged && !c.gotoActual && !c.copy && !c.clearChanged
                && !c.exportChanged && !c.addBookmark);
        QVERIFY(!f.doc.history()->canUndo());
    }

    void offsetTextIsTestedAndClamped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("nextOn");
        QTest::addColumn<bool>("previousOn");
        QTest::addColumn<QList<Notice::Kind>>("told");
        using K = QList<Notice::Kind>;
        QTest::newRow("an offset") << "1A2B" << "1A2B" << true << true << K{};
        // 0x1F is 31: a step back of 32 would pass the start, so Previous is off.
        QTest::newRow("below 32") << "1F" << "1F" << true << false << K{};
        // The last offset with room for 32 bytes is 0x800000 - 0x20 = 0x7FFFE0. The offset is
        // pulled back to it, written with eight digits, and Next goes off.
        QTest::newRow("past the end") << "7FFFF0" << "007FFFE0" << false << true << K{Notice::OffsetClamped};
        QTest::newRow("pasted garbage") << "12XZ" << "" << false << false << K{Notice::InvalidOffset};
        QTest::newRow("another tool's notation") << "0x1000" << "1000" << true << true << K{};
        // The ROM is addressed from 0x08000000, so 08001000 stands for 0x1000. It is changed
        // without a notice, unlike a clamped offset.
        QTest::newRow("a ROM address") << "08001000" << "00001000" << true << true << K{};
    }
    void offsetTextIsTestedAndClamped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, nextOn);
        QFETCH(bool, previousOn);
        QFETCH(QList<Notice::Kind>, told);
        Fixture f(RomBuilder(0x800000));
        QSignalSpy texts(&f.doc, &PaletteDocument::offsetTextChanged);
        f.doc.setOffsetText(typed);
        QCOMPARE(f.doc.offsetText(), shown);
        QCOMPARE(texts.last().at(0).toString(), shown);
        QCOMPARE(f.doc.commands().nextPalette, nextOn);
        QCOMPARE(f.doc.commands().previousPalette, previousOn);
        QCOMPARE(f.doc.commands().load, !shown.isEmpty());
        QCOMPARE(f.kinds(), told);
    }

    // The second argument of setOffsetText says the text is still being typed. 0800100 is past the
    // end of this ROM, but one more digit could make it the address 08001000, so it is held as it
    // stands, with the steps and Add Bookmark off.
    void startOfARomAddressIsHeldWhileTyped()
    {
        Fixture f(RomBuilder(0x4000));
        f.doc.setOffsetText(QStringLiteral("0800100"), true);
        QCOMPARE(f.doc.offsetText(), QStringLiteral("0800100"));
        QVERIFY(!f.doc.commands().nextPalette && !f.doc.commands().previousPalette && !f.doc.commands().addBookmark);
        f.doc.setOffsetText(QStringLiteral("08001000"), true);
        QCOMPARE(f.doc.offsetText(), QStringLiteral("00001000"));
        // Not typed, or settled: clamped at once.
        f.doc.setOffsetText(QStringLiteral("0800100"), true);
        // Settling ends the typing, and 0x800100 is clamped to 0x4000 - 0x20 = 0x3FE0.
        f.doc.settleOffset();
        QCOMPARE(f.doc.offsetText(), QStringLiteral("00003FE0"));
        QCOMPARE(f.kinds(), QList<Notice::Kind>{Notice::OffsetClamped});
        f.doc.setOffsetText(QStringLiteral("0900100"));
        QCOMPARE(f.doc.offsetText(), QStringLiteral("00003FE0"));
    }

    void rawStepIs32Bytes_data()
    {
        QTest::addColumn<int>("romLength");
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("next");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("nextOn");
        QTest::addColumn<bool>("previousOn");
        QTest::newRow("next from 40") << 0x1000 << "40" << true << "00000060" << true << true;
        QTest::newRow("previous from 60") << 0x1000 << "60" << false << "00000040" << true << true;
        QTest::newRow("previous from 20") << 0x1000 << "20" << false << "00000000" << true << false;
        QTest::newRow("next from odd 41") << 0x1000 << "41" << true << "00000061" << true << true;
        // 0x7FFFD0 + 0x20 = 0x7FFFF0 leaves only 16 bytes to the end, so the step stops at
        // 0x7FFFE0.
        QTest::newRow("next clamps, 8 MiB") << 0x800000 << "7FFFD0" << true << "007FFFE0" << false << true;
        QTest::newRow("next at the end, 8 MiB") << 0x800000 << "7FFFE0" << true << "007FFFE0" << false << true;
        QTest::newRow("previous from the end, 8 MiB") << 0x800000 << "7FFFE0" << false << "007FFFC0" << true << true;
    }
    void rawStepIs32Bytes()
    {
        QFETCH(int, romLength);
        QFETCH(QString, start);
        QFETCH(bool, next);
        QFETCH(QString, shown);
        QFETCH(bool, nextOn);
        QFETCH(bool, previousOn);
        Fixture f(RomBuilder::patterned(romLength));
        f.load(start);
        f.doc.stepPalette(next);
        const int offset = shown.toInt(nullptr, 16);
        QCOMPARE(f.doc.offsetText(), shown);
        QCOMPARE(f.doc.palOffset(), offset);
        // Builds the expected codes from the ROM's own bytes: colour c is the 2 bytes at offset +
        // 2 * c, as hex in file order. At offset 0x60, colour 3 comes from 0x66.
        QStringList expected;
        for (int c = 0; c < 16; ++c)
            expected << QString::fromLatin1(f.rom.mid(offset + 2 * c, 2).toHex().toUpper());
        QCOMPARE(list(f.doc.codes(Side::Actual)), expected);
        QCOMPARE(bankPalette(f.doc, Side::Actual, 1), expected);
        // The list counts from 0 and the index from 1, so [0] belongs to index 1.
        QCOMPARE(f.doc.loadedOffsets()[0], shown);
        QCOMPARE(f.doc.loadedCompressed()[0], false);
        QCOMPARE(f.doc.commands().nextPalette, nextOn);
        QCOMPARE(f.doc.commands().previousPalette, previousOn);
        QVERIFY(f.doc.commands().copy && f.doc.commands().exportActual);
        QCOMPARE(f.notices.last().kind, Notice::LeftBookmark);
        // A step past the end is clamped, as a typed offset is, with nothing to warn of.
        QVERIFY(f.kinds().isEmpty() || f.kinds() == QList<Notice::Kind>{Notice::OffsetClamped});
    }

    // A compressed record has no fixed length, so a step searches for the next one: from 0x1000 it
    // goes to 0x1400, not to 0x1020.
    void compressedStepsGoFromRecordToRecord()
    {
        Fixture f(RomBuilder(0x4000).compressed(0x1000, RomBuilder::palette(1)).compressed(0x1400, RomBuilder::palette(2)));
        f.load(QStringLiteral("1000"), true);
        // This read keeps the offset as typed.
        QCOMPARE(f.doc.loadedOffsets()[0], QStringLiteral("1000"));
        f.doc.stepPalette(true);
        QCOMPARE(f.doc.offsetText(), QStringLiteral("00001400"));
        QCOMPARE(list(f.doc.codes(Side::Actual)), RomBuilder::palette(2));
        QCOMPARE(f.doc.loadedCompressed()[0], true);
        // Both steps stay on at the last record; that nothing follows is found out only by
        // stepping.
        QVERIFY(f.doc.commands().nextPalette && f.doc.commands().previousPalette);
        // No later record: told, and nothing moves.
        f.notices.clear();
        f.doc.stepPalette(true);
        QCOMPARE(f.kinds(), QList<Notice::Kind>{Notice::CompressedPaletteNotFound});
        QCOMPARE(f.doc.offsetText(), QStringLiteral("00001400"));
        QCOMPARE(list(f.doc.codes(Side::Actual)), RomBuilder::palette(2));
        f.doc.stepPalette(false);
        QCOMPARE(f.doc.offsetText(), QStringLiteral("00001000"));
        QCOMPARE(list(f.doc.codes(Side::Actual)), RomBuilder::palette(1));
    }

    // An actual index remembers where its palette was loaded from and in which layout. Index 3 is
    // loaded compressed from 0x1000 and index 4 raw from 0x2000, and moving between them brings
    // back both.
    void actualIndexBringsBackItsOffsetAndLayout()
    {
        Fixture f(RomBuilder(0x4000).compressed(0x1000, RomBuilder::palette(1)).raw(0x2000, RomBuilder::palette(2)));
        f.doc.stepIndex(Side::Actual, 1);
        f.doc.stepIndex(Side::Actual, 1);
        f.load(QStringLiteral("1000"), true);
        f.doc.stepIndex(Side::Actual, 1);
        QVERIFY(f.doc.commands().previousActual);
        f.load(QStringLiteral("2000"), false);
        f.doc.stepIndex(Side::Actual, -1);
        QCOMPARE(f.doc.index(Side::Actual), 3);
        // The offset was typed as 1000 and comes back with eight digits.
        QCOMPARE(f.doc.offsetText(), QStringLiteral("00001000"));
        QVERIFY(f.doc.isCompressed());
        QCOMPARE(list(f.doc.codes(Side::Actual)), RomBuilder::palette(1));
        f.doc.gotoIndex(Side::Actual, 4);
        QCOMPARE(f.doc.offsetText(), QStringLiteral("00002000"));
        QVERIFY(!f.doc.isCompressed());
        // An index never loaded leaves the offset and the layout.
        f.doc.gotoIndex(Side::Actual, 9);
        QCOMPARE(f.doc.offsetText(), QStringLiteral("00002000"));
        QCOMPARE(list(f.doc.codes(Side::Actual)), QStringList(16, QString()));
        QVERIFY(!f.doc.commands().copy && !f.doc.commands().exportActual);
        // Indexes run from 1 to 16, and the arrow that would leave the range is off at each end.
        f.doc.gotoIndex(Side::Actual, 16);
        QVERIFY(!f.doc.commands().nextActual && f.doc.commands().previousActual);
        f.doc.gotoIndex(Side::Actual, 1);
        QVERIFY(f.doc.commands().nextActual && !f.doc.commands().previousActual);
    }

    // On this side Next Index depends on what was done last and not on the index alone, so the
    // same index 16 is seen with the arrow off, on and off again.
    void changedArrowsFollowTheirOwnRules()
    {
        Fixture f(RomBuilder(0x4000));
        f.doc.gotoIndex(Side::Changed, 16);
        QVERIFY(!f.doc.commands().nextChanged && f.doc.commands().previousChanged);
        f.doc.gotoIndex(Side::Changed, 5);
        QVERIFY(f.doc.commands().nextChanged);
        f.doc.gotoIndex(Side::Changed, 16);
        // A cancelled import makes Next Index available, even at index 16; pressing it there
        // stays at 16 and turns it off again.
        f.doc.importChangedCancelled();
        QVERIFY(f.doc.commands().nextChanged);
        f.doc.stepIndex(Side::Changed, 1);
        QCOMPARE(f.doc.index(Side::Changed), 16);
        QVERIFY(!f.doc.commands().nextChanged);
        f.doc.stepIndex(Side::Changed, -1);
        QCOMPARE(f.doc.index(Side::Changed), 15);
        QVERIFY(f.doc.commands().nextChanged && f.doc.commands().previousChanged);
    }

    // Replace needs both an offset and colours in the grid. The offset stays throughout, so the
    // moves between the filled index 1 and the empty index 2 are what turn the three commands on
    // and off.
    void changedIndexMovesSetReplaceClearAndExport()
    {
        Fixture f(RomBuilder(0x4000));
        f.doc.setOffsetText(QStringLiteral("100"));
        f.type(Side::Changed, RomBuilder::palette(3));
        QVERIFY(f.doc.commands().replace && f.doc.commands().exportChanged && f.doc.commands().clearChanged);
        f.doc.stepIndex(Side::Changed, 1);
        QVERIFY(!f.doc.commands().replace && !f.doc.commands().exportChanged && !f.doc.commands().clearChanged);
        // The changed grid keeps its edits across moves.
        f.doc.stepIndex(Side::Changed, -1);
        QCOMPARE(list(f.doc.codes(Side::Changed)), RomBuilder::palette(3));
        QVERIFY(f.doc.commands().replace && f.doc.commands().exportChanged && f.doc.commands().clearChanged);
    }

    // G is no hex digit, so the pasted text empties the box, but the bank keeps the last good
    // code, 1F00.
    void emptiedBoxKeepsItsCell()
    {
        Fixture f(RomBuilder(0x4000));
        f.doc.editBox(Side::Changed, 2, QStringLiteral("1F00"));
        QSignalSpy boxes(&f.doc, &PaletteDocument::boxChanged);
        f.doc.editBox(Side::Changed, 2, QStringLiteral("12G4"));
        QCOMPARE(f.doc.code(Side::Changed, 2), QString());
        QCOMPARE(f.doc.bank(Side::Changed)[2], QStringLiteral("1F00"));
        QCOMPARE(boxes.count(), 2);  // the pasted text, then the empty box
    }

    void replaceNeedsAPlaceToWrite()
    {
        // The second raw() writes over part of the first, so the first code of palette 1 stands at
        // 0x100 and again at 0x102. That gives the search two hits that overlap as palettes.
        Fixture f(RomBuilder(0x4000).raw(0x100, RomBuilder::palette(1)).raw(0x102, RomBuilder::palette(1).mid(0, 2)));
        f.type(Side::Changed, RomBuilder::palette(4));
        QVERIFY(!f.doc.commands().replace);  // no offset
        // In search mode load() looks for the codes typed in the actual grid, so Load stays off
        // until there is one.
        f.doc.chooseSearchMode();
        QVERIFY(f.doc.commands().importActual);
        QVERIFY(!f.doc.commands().load);
        f.type(Side::Actual, RomBuilder::palette(1).mid(0, 1));
        QVERIFY(f.doc.commands().load && f.doc.commands().copy && f.doc.commands().clearActual);
        QVERIFY(!f.doc.commands().replace);
        f.doc.load();
        QCOMPARE(f.doc.offsetText(), QStringLiteral("00000100"));
        // The next search starts one byte past the hit, 0x100 + 1 = 0x101, so the hit at 0x102 is
        // not skipped as it would be after a step of a whole palette.
        QCOMPARE(f.doc.searchStart(), QStringLiteral("101"));
        QVERIFY(f.doc.commands().replace);
        f.doc.load();
        QCOMPARE(f.doc.searchStart(), QStringLiteral("103"));
        f.doc.load();
        QCOMPARE(f.kinds(), QList<Notice::Kind>{Notice::NoMoreIdenticalPalettes});
        QCOMPARE(f.doc.searchStart(), QStringLiteral("103"));
        // Changing the layout starts again, and is no place to write.
        f.doc.setCompressed(true);
        QCOMPARE(f.doc.searchStart(), QStringLiteral("0"));
        QVERIFY(!f.doc.commands().replace);
        // Back to offset mode: the offset found comes back and its palette is loaded.
        f.doc.setCompressed(false);
        f.doc.chooseOffsetMode();
        QCOMPARE(f.doc.offsetText(), QStringLiteral("00000102"));
        QVERIFY(f.doc.commands().replace && f.doc.commands().load && !f.doc.commands().importActual);
        QVERIFY(!f.doc.commands().clearActual);
    }

    void copyAndClear_data()
    {
        QTest::addColumn<bool>("all");
        QTest::newRow("only the active palette") << false;
        QTest::newRow("all palettes") << true;
    }
    // Actual index 1 holds palette 1 and index 2, the active one, palette 2. Copying one puts
    // palette 2 into changed index 5; copying all replaces the whole changed bank, so index 5
    // becomes empty and index 1 gets palette 1. The grid shows palette 2 either way.
    void copyAndClear()
    {
        QFETCH(bool, all);
        Fixture f(RomBuilder(0x4000).raw(0x100, RomBuilder::palette(1)).raw(0x200, RomBuilder::palette(2)));
        f.load(QStringLiteral("100"));
        f.doc.stepIndex(Side::Actual, 1);
        f.load(QStringLiteral("200"));
        f.doc.gotoIndex(Side::Changed, 5);
        f.doc.copyActual(all);
        QCOMPARE(list(f.doc.codes(Side::Changed)), RomBuilder::palette(2));
        QCOMPARE(bankPalette(f.doc, Side::Changed, 5), all ? QStringList(16, QString()) : RomBuilder::palette(2));
        QCOMPARE(bankPalette(f.doc, Side::Changed, 1), all ? RomBuilder::palette(1) : QStringList(16, QString()));
        const PaletteDocument::Commands copied = f.doc.commands();
        QVERIFY(copied.clearChanged && copied.importChanged && copied.exportChanged && copied.replace);

        f.doc.clear(Side::Actual, all);
        QCOMPARE(list(f.doc.codes(Side::Actual)), QStringList(16, QString()));
        QCOMPARE(bankPalette(f.doc, Side::Actual, 1), all ? QStringList(16, QString()) : RomBuilder::palette(1));
        // A raw load keeps its offset with eight digits, 100 as 00000100. Clearing drops the
        // offset together with the palette, so index 1 keeps its own unless all are cleared.
        QCOMPARE(f.doc.loadedOffsets()[0], all ? QString() : QStringLiteral("00000100"));
        QCOMPARE(f.doc.loadedOffsets()[1], QString());
        QVERIFY(!f.doc.commands().copy && !f.doc.commands().clearActual && !f.doc.commands().exportActual);

        f.doc.clear(Side::Changed, all);
        QCOMPARE(list(f.doc.codes(Side::Changed)), QStringList(16, QString()));
        QVERIFY(!f.doc.commands().replace && !f.doc.commands().clearChanged && !f.doc.commands().exportChanged);
    }

    void importsPlaceTheirColours()
    {
        Fixture f(RomBuilder(0x4000).raw(0x100, RomBuilder::palette(1)));
        // Loaded first so that index 1 has an offset on record, which the import must then drop.
        f.load(QStringLiteral("100"));
        f.doc.chooseSearchMode();
        // 256 colours in 16 runs: colour k belongs to palette(k / 16 + 2), so colours 0 to 15 are
        // palette(2) and colour 64 starts palette(6), since 64 / 16 + 2 = 6.
        QStringList whole;
        for (int k = 0; k < 256; ++k)
            whole << RomBuilder::palette(k / 16 + 2)[k % 16];
        f.doc.stepIndex(Side::Actual, 1);
        QCOMPARE(f.doc.importColours(Side::Actual, whole, QStringLiteral("in.act")), 1);
        QCOMPARE(f.doc.index(Side::Actual), 1);
        QCOMPARE(list(f.doc.codes(Side::Actual)), RomBuilder::palette(2));
        QCOMPARE(f.doc.offsetText(), QStringLiteral("00000000"));
        // Colours from a file have no place in the ROM, so the offset of index 1 is emptied and
        // Add Bookmark is off.
        QCOMPARE(f.doc.loadedOffsets()[0], QString());
        const PaletteDocument::Commands c = f.doc.commands();
        QVERIFY(c.copy && c.clearActual && c.exportActual && c.load && !c.addBookmark);

        // Into the changed palette at index 5: the grid shows index 1, and index 5 holds the
        // file's colours 64 to 79.
        f.doc.gotoIndex(Side::Changed, 5);
        QCOMPARE(f.doc.importColours(Side::Changed, whole, QStringLiteral("in.act")), 1);
        QCOMPARE(list(f.doc.codes(Side::Changed)), RomBuilder::palette(2));
        QCOMPARE(bankPalette(f.doc, Side::Changed, 5), RomBuilder::palette(6));
        QVERIFY(!f.doc.commands().previousChanged && f.doc.commands().nextChanged);
        QCOMPARE(f.doc.history()->undoText(), QStringLiteral("Import from in.act"));
    }

    // The copy overwrites palette 7 at changed index 2; undo must bring back those colours and
    // leave the index at 2.
    void undoPutsTheChangedPaletteBack()
    {
        Fixture f(RomBuilder(0x4000).raw(0x100, RomBuilder::palette(1)));
        f.load(QStringLiteral("100"));
        f.type(Side::Changed, RomBuilder::palette(6));
        f.doc.stepIndex(Side::Changed, 1);
        f.type(Side::Changed, RomBuilder::palette(7));
        const QStringList before = list(f.doc.codes(Side::Changed));
        f.doc.copyActual(false);
        QCOMPARE(f.doc.history()->undoText(), QStringLiteral("Copy"));
        QVERIFY(f.doc.commands().undo && !f.doc.commands().redo);
        f.notices.clear();
        f.doc.undo();
        QCOMPARE(list(f.doc.codes(Side::Changed)), before);
        QCOMPARE(f.doc.index(Side::Changed), 2);
        // The arrows come back from the document, not from a control.
        QVERIFY(f.doc.commands().previousChanged);
        QCOMPARE(f.notices.last().kind, Notice::Undid);
        QCOMPARE(f.notices.last().text, QStringLiteral("Copy"));
        f.doc.redo();
        QCOMPARE(list(f.doc.codes(Side::Changed)), RomBuilder::palette(1));
        // Each completed code is a step of its own.
        f.doc.editBox(Side::Changed, 3, QStringLiteral("1F7C"));
        f.doc.editBox(Side::Changed, 4, QStringLiteral("03"));
        QCOMPARE(f.doc.history()->undoText(), QStringLiteral("Typing"));
        // The half-typed box is a step of its own, undone first.
        f.doc.undo();
        QCOMPARE(f.doc.code(Side::Changed, 4), RomBuilder::palette(1)[4]);
        QCOMPARE(f.doc.code(Side::Changed, 3), QStringLiteral("1F7C"));
        f.doc.undo();
        QCOMPARE(f.doc.code(Side::Changed, 3), RomBuilder::palette(1)[3]);
    }

    // Boxes count from 0 in the calls and from 1 in the text shown, so 2 to 4 read as 3-5. The
    // codes are gathered, and the step is made only when the event loop runs; hence
    // processEvents() before the count.
    void coloursFromOtherWindowsAreOneStep()
    {
        Fixture f(RomBuilder(0x4000));
        for (int box = 2; box <= 4; ++box)
            f.doc.putChangedCode(box, QStringLiteral("1F7C"));
        QVERIFY(!f.doc.history()->canUndo());
        QCoreApplication::processEvents();
        QCOMPARE(f.doc.history()->count(), 1);
        QCOMPARE(f.doc.history()->undoText(), QStringLiteral("Colours into boxes 3-5"));
        QCOMPARE(f.doc.bank(Side::Changed)[3], QStringLiteral("1F7C"));
    }

    void commandsAreToldOncePerOperation()
    {
        Fixture f(RomBuilder(0x4000).raw(0x100, RomBuilder::palette(1)));
        f.doc.setOffsetText(QStringLiteral("100"));
        QSignalSpy commands(&f.doc, &PaletteDocument::commandsChanged);
        f.doc.load();
        QCOMPARE(commands.count(), 1);
        // An operation that changes no availability tells nothing.
        f.doc.load();
        QCOMPARE(commands.count(), 1);
    }

    // Typing an offset touches no colours, so it must not count; load, copy and undo each add one
    // signal, however many cells they change.
    void palettesChangedOncePerOperation()
    {
        Fixture f(RomBuilder(0x4000).raw(0x100, RomBuilder::palette(1)));
        QSignalSpy palettes(&f.doc, &PaletteDocument::palettesChanged);
        f.doc.setOffsetText(QStringLiteral("100"));
        QCOMPARE(palettes.count(), 0);
        f.doc.load();
        QCOMPARE(palettes.count(), 1);
        f.doc.copyActual(true);
        QCOMPARE(palettes.count(), 2);
        // The same colours again: the grids and banks hold what they held.
        f.doc.load();
        QCOMPARE(palettes.count(), 2);
        f.doc.undo();
        QCOMPARE(palettes.count(), 3);
    }
};

// The document needs no window, so a QCoreApplication is enough; processEvents() above depends on
// it. The class is declared in a .cpp file, so its moc output is included below.
QTEST_GUILESS_MAIN(TstPaletteDocument)
#include "tst_palettedocument.moc"
