// Replace: writing the changed grid into the ROM, raw or into a compressed record.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QUndoStack>
#include <QtTest>

#include <cerrno>

#include "io/FileIo.h"
#include "toolkit/Strings.h"
#include "toolkit/modMain.h"
#include "editor/frmMain.h"
#include "support/MainWindowFixture.h"
#include "support/RomBuilder.h"
#include "support/TestApp.h"

namespace {

// Tests what pressing Replace in the main window does to the ROM file. The usual course is to
// build a ROM with RomBuilder, open it in a fresh TestApp, set an offset, fill the changed grid
// and click the button. The file's bytes, the dialogs, the search start and the undo history are
// then compared with their earlier state. Slots ending in _data supply rows to the slot of the
// same name. The failure tests remove the file or inject disk faults, and expect either unchanged
// bytes or a message that names the damage.
QByteArray codeBytes(const QString &code) { return QByteArray::fromHex(code.toLatin1()); }

// Codes are hex text in file byte order, so FF7F is written as the bytes FF 7F. Box 14 gets 7FFF,
// whose second byte has its top bit set, as do the marked codes 0080 and FFFF used further down.
QStringList writtenColours()
{
    QStringList codes = RomBuilder::palette(7);
    codes[0] = QStringLiteral("FF7F");
    codes[1] = QStringLiteral("0000");
    codes[14] = QStringLiteral("7FFF");  // invalid colours are written as they are
    return codes;
}

} // namespace

class TstFrmMainReplace : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this once, before the first test function, so the resources are set up ahead of
    // the first TestApp.
    void initTestCase() { initTestResources(); }

    // The last row puts a 40-byte record (4 header bytes and four blocks of 9) at 0x3FD8, so it
    // ends exactly at the end of the 0x4000-byte ROM. The odd raw offset shows that no alignment
    // is required.
    void writesExactlyTheColourBytes_data()
    {
        QTest::addColumn<bool>("compressed");
        QTest::addColumn<int>("offset");
        QTest::newRow("raw") << false << 0x1000;
        QTest::newRow("raw, odd offset") << false << 0x1001;
        QTest::newRow("compressed") << true << 0x2000;
        QTest::newRow("compressed, last whole record") << true << 0x4000 - 40;
    }
    // Builds the expected file from the old one by replacing 16 colours of two bytes, then
    // compares the whole file, so a stray write anywhere in the ROM fails the test too.
    void writesExactlyTheColourBytes()
    {
        QFETCH(bool, compressed);
        QFETCH(int, offset);
        TestApp app;
        RomBuilder rom = RomBuilder::patterned(0x4000);
        // A literal record: its header and flag bytes, the rest other data.
        if (compressed) {
            // The length is given because the literal holds zero bytes, at which a plain C string
            // would end. 0x10 is the LZ77 tag, and the size that follows is 0x20, the 32 bytes of
            // 16 colours.
            rom.bytes(offset, QByteArray("\x10\x20\x00\x00", 4));
            // A zero flag byte says that the next eight bytes are literals, which is four colours.
            // Flags therefore recur every 9 bytes from offset 4.
            for (int flag : {4, 13, 22, 31})
                rom.bytes(offset + flag, QByteArray(1, '\0'));
        }
        frmMain *w = openRom(app, rom);
        const QByteArray before = fileContents(romPath(w));
        w->chkCompressed->setChecked(compressed);
        w->txtOffset->setText(QString::number(offset, 16));
        const QStringList codes = writtenColours();
        fillGrid(w->txtChgPal, codes);
        // A start other than 0, so that the reset checked below can be told from a value that was
        // 0 all along.
        w->setSearchStart(QStringLiteral("55"));
        // click() does nothing on a disabled button, so this check tells a Replace that was off
        // from one that failed to write.
        QVERIFY(w->cmdReplacePalette->isEnabled());
        w->cmdReplacePalette->click();

        QVERIFY2(app.dialogs.shown.isEmpty(), qPrintable(app.dialogs.last()));
        QByteArray expected = before;
        // Where colour c lies: two bytes a colour raw; in a record, after the header and the
        // flag byte of each block of four.
        static constexpr int rawAt[16] = {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30};
        // Colour c lies at 5 + 2c + c/4, with c/4 rounded down. Colour 3 is at 11, and colour 4
        // skips the flag byte at 13 and lands at 14.
        static constexpr int recordAt[16] = {5, 7, 9, 11, 14, 16, 18, 20, 23, 25, 27, 29, 32, 34, 36, 38};
        for (int c = 0; c < 16; ++c)
            expected.replace(offset + (compressed ? recordAt[c] : rawAt[c]), 2, codeBytes(codes[c]));
        QCOMPARE(fileContents(romPath(w)), expected);
        if (compressed) {
            // The header and the four flag bytes keep their values.
            for (int kept : {0, 1, 2, 3, 4, 13, 22, 31})
                QCOMPARE(fileContents(romPath(w)).at(offset + kept), before.at(offset + kept));
        }
        QCOMPARE(w->searchStart(), QStringLiteral("0"));
        // Nothing is read back: the changed grid and its bank are as they were.
        QCOMPARE(w->txtChgPal[0]->text(), QStringLiteral("FF7F"));
        QCOMPARE(changedBank(w)[14], QStringLiteral("7FFF"));
    }

    void replaceShowsWhatTheRomNowHolds_data()
    {
        QTest::addColumn<bool>("compressed");
        QTest::newRow("raw") << false;
        QTest::newRow("compressed") << true;
    }
    // Loads one palette, replaces it with another and expects the actual grid, its bank and the
    // status line to follow the write without a new load.
    void replaceShowsWhatTheRomNowHolds()
    {
        QFETCH(bool, compressed);
        TestApp app;
        const QStringList old = RomBuilder::palette(1);
        RomBuilder rom(0x4000);
        if (compressed)
            rom.compressed(0x1000, old);
        else
            rom.raw(0x1000, old);
        frmMain *w = openRom(app, rom, QStringLiteral("game.gba"));
        load(w, QStringLiteral("1000"), compressed);
        const QStringList codes = writtenColours();
        fillGrid(w->txtChgPal, codes);
        w->cmdReplacePalette->click();
        QVERIFY2(app.dialogs.shown.isEmpty(), qPrintable(app.dialogs.last()));
        // Screen and file agree: the actual grid and its bank show the written colours.
        QCOMPARE(gridCodes(w->txtPrevPal), codes);
        QCOMPARE(bankCodes(actualBank(w), 1), codes);
        QCOMPARE(w->statusText(), compressed ? QStringLiteral("Wrote 16 colours at 00001000 (LZ77) into game.gba")
                                             : QStringLiteral("Wrote 16 colours at 00001000 into game.gba"));
        // Loading again reads the file itself, so this shows that the grid was not merely filled
        // from the changed colours.
        w->cmdLoadPalette->click();
        QCOMPARE(gridCodes(w->txtPrevPal), codes);
    }

    void markedActualPaletteAsksFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("No") << false;
        QTest::newRow("Yes") << true;
    }
    // Marked colours in the actual palette, the one about to be overwritten, make Replace ask
    // before it writes. No must leave both the file and the search start alone; Yes writes and
    // sends the search back to 0.
    void markedActualPaletteAsksFirst()
    {
        QFETCH(bool, yes);
        TestApp app;
        QStringList loaded = RomBuilder::palette(2);
        // Two marked colours rather than one, so that a question asked per box would show up as a
        // second dialog.
        loaded[3] = QStringLiteral("0080");
        loaded[11] = QStringLiteral("FFFF");
        frmMain *w = openRom(app, RomBuilder::patterned(0x4000).raw(0x1000, loaded));
        w->txtOffset->setText(QStringLiteral("1000"));
        w->cmdLoadPalette->click();
        const QByteArray before = fileContents(romPath(w));
        fillGrid(w->txtChgPal, writtenColours());
        w->setSearchStart(QStringLiteral("55"));
        app.dialogs.questionAnswers = {yes};
        w->cmdReplacePalette->click();

        QCOMPARE(app.dialogs.shown.size(), 1);  // two marked boxes, one question
        QCOMPARE(app.dialogs.shown[0].kind, QStringLiteral("question"));
        QCOMPARE(app.dialogs.shown[0].text, Str(1026));
        // Covers both rows in one comparison: the file must equal its old content after No and
        // must differ from it after Yes.
        QCOMPARE(fileContents(romPath(w)) == before, !yes);
        QCOMPARE(w->searchStart(), yes ? QStringLiteral("0") : QStringLiteral("55"));
    }

    // The counterpart of the test above: here the mark is among the colours to be written, not in
    // the loaded palette, and Replace goes ahead without a question.
    void marksInTheChangedGridAskNothing()
    {
        TestApp app;
        frmMain *w = openRom(app, RomBuilder(0x4000).raw(0x1000, RomBuilder::palette(2)));
        w->txtOffset->setText(QStringLiteral("1000"));
        w->cmdLoadPalette->click();
        fillGrid(w->txtChgPal, writtenColours());  // holds 7FFF
        w->cmdReplacePalette->click();
        QVERIFY(app.dialogs.shown.isEmpty());
        // Box 14 of a raw palette lies 2 * 14 = 28 bytes in.
        QCOMPARE(fileContents(romPath(w)).mid(0x1000 + 28, 2), codeBytes(QStringLiteral("7FFF")));
    }

    void readOnlyRomAsksFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("No") << false;
        QTest::newRow("Yes") << true;
    }
    // Yes must make the file writable and carry on with the same Replace, without a second click.
    // No must leave the permission, the bytes, the status line and the undo history as they were.
    void readOnlyRomAsksFirst()
    {
        QFETCH(bool, yes);
        TestApp app;
        frmMain *w = openRom(app, RomBuilder::patterned(0x4000));
        const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        QVERIFY(QFile::setPermissions(romPath(w), readOnly));
        const QByteArray before = fileContents(romPath(w));
        w->txtOffset->setText(QStringLiteral("1000"));
        fillGrid(w->txtChgPal, writtenColours());
        // Counted after the grid was filled, so that steps which the filling itself may add are
        // not taken for a step of the refused Replace.
        const int steps = w->history()->count();
        app.dialogs.questionAnswers = {yes};
        w->cmdReplacePalette->click();
        QCOMPARE(app.dialogs.shown.size(), 1);
        QCOMPARE(app.dialogs.shown[0].kind, QStringLiteral("question"));
        QCOMPARE(app.dialogs.shown[0].text, Str(8614).arg(QDir::toNativeSeparators(romPath(w))));
        if (yes) {
            // The write permission stays on after the write; it is not taken away again.
            QVERIFY(QFile::permissions(romPath(w)) & QFile::WriteOwner);
            QCOMPARE(fileContents(romPath(w)).mid(0x1000, 2), codeBytes(QStringLiteral("FF7F")));
        } else {
            QVERIFY(!(QFile::permissions(romPath(w)) & QFile::WriteOwner));
            QCOMPARE(fileContents(romPath(w)), before);
            QVERIFY(w->statusText().isEmpty());
            QCOMPARE(w->history()->count(), steps);
        }
    }

    void failedWriteIsReportedAndNotDone_data()
    {
        QTest::addColumn<bool>("compressed");
        QTest::newRow("raw") << false;
        QTest::newRow("compressed") << true;
    }
    // The ROM is deleted after it was opened, so the write finds no file. The search start must
    // stay at 55, since it goes back to 0 only after a Replace that succeeded.
    void failedWriteIsReportedAndNotDone()
    {
        QFETCH(bool, compressed);
        TestApp app;
        frmMain *w = openRom(app, RomBuilder(0x4000).compressed(0x1000, RomBuilder::palette(1)));
        w->chkCompressed->setChecked(compressed);
        w->txtOffset->setText(QStringLiteral("1000"));
        fillGrid(w->txtChgPal, writtenColours());
        w->setSearchStart(QStringLiteral("55"));
        QVERIFY(QFile::remove(romPath(w)));
        w->cmdReplacePalette->click();
        const QString shown = QDir::toNativeSeparators(romPath(w));
        QCOMPARE(app.dialogs.texts(),
                 QStringList{Str(8002).arg(shown) + QStringLiteral("\nThe file %1 does not exist.").arg(shown)});
        QVERIFY(!QFile::exists(romPath(w)));  // never created anew
        QCOMPARE(w->searchStart(), QStringLiteral("55"));
    }

    // The disk fails while Replace writes (once, or from then on), or a read fails on the way.
    // The message says what the file holds afterwards, and the system's reason on a line of its
    // own: "not changed" when it is byte for byte as before, where it is damaged when it is not,
    // "could not be checked" when it cannot be read.
    void writeFailing_data()
    {
        QTest::addColumn<bool>("compressed");
        QTest::addColumn<qint64>("failAt");    // bytes written before the write fails; -1 none
        QTest::addColumn<bool>("lasting");
        QTest::addColumn<int>("readBudget");   // reads that work before one fails; -1 none
        QTest::addColumn<bool>("readsLasting");
        QTest::addColumn<int>("message");
        QTest::addColumn<int>("reason");
        // Sixteen of the 32 raw bytes are written before the fault, so half the palette is new
        // when the write stops. The fault strikes once, so the old bytes can be put back and the
        // message is the "not changed" one.
        QTest::newRow("raw, put back") << false << qint64(16) << false << -1 << false << 8002 << ENOSPC;
        QTest::newRow("compressed, put back") << true << qint64(27) << false << -1 << false << 8002 << ENOSPC;
        // With a lasting fault the put-back fails as well, so the file keeps part of the new
        // palette and the message must say where the damage is.
        QTest::newRow("raw, the disk stays failing") << false << qint64(16) << true << -1 << false << 8105 << ENOSPC;
        QTest::newRow("compressed, the disk stays failing") << true << qint64(27) << true << -1 << false << 8105 << ENOSPC;
        // Nothing was written before the fault, so there is nothing to put back. The file counts
        // as unchanged even though the disk stays broken.
        QTest::newRow("raw, fails at its first byte and stays failing") << false << qint64(0) << true << -1 << false << 8002 << ENOSPC;
        QTest::newRow("compressed, fails at its first byte and stays failing") << true << qint64(0) << true << -1 << false << 8002 << ENOSPC;
        // Reads: the Replace's own, the write's look at the old bytes, then the check after the
        // put-back.
        QTest::newRow("raw, put back, its check fails once") << false << qint64(16) << false << 2 << false << 8002 << ENOSPC;
        // Here the reads go on failing, so the state of the file cannot be confirmed. The reason
        // given is still that of the write, ENOSPC, not that of the failed read.
        QTest::newRow("raw, put back, the disk stops reading") << false << qint64(16) << false << 2 << true << 8902 << ENOSPC;
        // The write and its own check pass; the stream read back cannot be read.
        QTest::newRow("compressed, the read-back fails once") << true << qint64(-1) << false << 3 << false << 8903 << EIO;
    }
    void writeFailing()
    {
        QFETCH(bool, compressed);
        QFETCH(qint64, failAt);
        QFETCH(bool, lasting);
        QFETCH(int, readBudget);
        QFETCH(bool, readsLasting);
        QFETCH(int, message);
        QFETCH(int, reason);
        TestApp app;
        frmMain *w = openRom(app, RomBuilder::patterned(0x4000).compressed(0x2000, RomBuilder::palette(1)));
        const QByteArray before = fileContents(romPath(w));
        const int offset = compressed ? 0x2000 : 0x1000;
        w->chkCompressed->setChecked(compressed);
        w->txtOffset->setText(QString::number(offset, 16));
        fillGrid(w->txtChgPal, writtenColours());
        const int steps = w->history()->count();
        {
            // Both faults last until the end of this block, so they cover the click alone and are
            // gone before the file is read for the comparisons.
            const FileIo::ScopedWriteFaults faults({failAt, lasting, false});
            const FileIo::ScopedReadFaults readFaults({readBudget, readsLasting});
            w->cmdReplacePalette->click();
        }
        const QString shown = QDir::toNativeSeparators(romPath(w));
        const QByteArray after = fileContents(romPath(w));
        const auto hex8 = [](qint64 value) { return QString::number(value, 16).toUpper().rightJustified(8, '0'); };
        QString expected;
        if (message == 8105) {
            QVERIFY(after != before);
            qsizetype first = 0;
            // Ends because the two contents were just found to differ. The first differing byte is
            // looked for rather than assumed, since a new byte may happen to equal the old one.
            while (after.at(first) == before.at(first))
                ++first;
            expected = Str(8105).arg(shown, hex8(first));
            // Only the palette's bytes can differ.
            const int firstColour = compressed ? offset + 5 : offset;
            QCOMPARE(after.left(firstColour), before.left(firstColour));
            // Forty bytes cover both layouts: a raw palette takes 32, and a record's colours with
            // the flags between them take 35, from offset 5 to 39.
            QCOMPARE(after.mid(firstColour + 40), before.mid(firstColour + 40));
        } else {
            QCOMPARE(after, before);
            // The messages take different arguments: 8902 the path and the palette's offset, 8903
            // the offset alone, 8002 the path alone.
            expected = message == 8902 ? Str(8902).arg(shown, hex8(offset))
                     : message == 8903 ? Str(8903).arg(hex8(offset))
                                       : Str(message).arg(shown);
        }
        expected += u'\n' + FileIo::errorText(reason);
        QCOMPARE(app.dialogs.texts(), QStringList{expected});
        QCOMPARE(w->history()->count(), steps);  // no step of a write that did not stand
    }

    // Undo or Redo of a Replace that fails while the ROM stays as the step left it keeps the
    // step: the same Undo (Redo) is offered again and works once the disk does. One that leaves
    // the ROM damaged is a step no more.
    void failedUndoKeepsItsStep_data()
    {
        QTest::addColumn<bool>("redo");
        QTest::addColumn<qint64>("failAt");
        QTest::addColumn<bool>("lasting");
        QTest::addColumn<bool>("kept");
        QTest::newRow("undo, fails once") << false << qint64(0) << false << true;
        QTest::newRow("undo, the disk stays failing") << false << qint64(0) << true << true;
        QTest::newRow("undo, part way, put back") << false << qint64(16) << false << true;
        QTest::newRow("redo, fails once") << true << qint64(0) << false << true;
        QTest::newRow("redo, the disk stays failing") << true << qint64(0) << true << true;
        QTest::newRow("undo, part way, the disk stays failing") << false << qint64(16) << true << false;
    }
    // Makes one good Replace, then lets its Undo or Redo fail. A kept step must offer the same
    // text, work on the second try and still be reversible afterwards.
    void failedUndoKeepsItsStep()
    {
        QFETCH(bool, redo);
        QFETCH(qint64, failAt);
        QFETCH(bool, lasting);
        QFETCH(bool, kept);
        TestApp app;
        frmMain *w = openRom(app, RomBuilder::patterned(0x4000).raw(0x1000, RomBuilder::palette(1)));
        load(w, QStringLiteral("1000"));
        const QByteArray before = fileContents(romPath(w));
        fillGrid(w->txtChgPal, RomBuilder::palette(5));
        w->cmdReplacePalette->click();
        const QByteArray written = fileContents(romPath(w));
        QVERIFY(written != before);
        // Redo is on offer only after an Undo, so this one has to succeed before any fault is set.
        if (redo)
            w->mnuUndo->trigger();
        QVERIFY2(app.dialogs.shown.isEmpty(), qPrintable(app.dialogs.last()));
        QAction *const step = redo ? w->mnuRedo : w->mnuUndo;
        const QString offered = step->text();
        // What the failed step must leave behind: the new palette when Undo fails, the old one
        // when Redo does.
        const QByteArray left = fileContents(romPath(w));
        {
            const FileIo::ScopedWriteFaults faults({failAt, lasting, false});
            step->trigger();
        }
        const QByteArray after = fileContents(romPath(w));
        QCOMPARE(app.dialogs.shown.size(), 1);
        QCOMPARE(after == left, kept);
        if (!kept) {
            // The file now matches neither side of the step, so undoing or redoing it would start
            // from bytes that are not there.
            QVERIFY(!step->text().contains(QStringLiteral("Replace")));
            return;
        }
        QCOMPARE(app.dialogs.texts(), QStringList{Str(8002).arg(QDir::toNativeSeparators(romPath(w))) + u'\n'
                                                  + FileIo::errorText(ENOSPC)});
        QVERIFY(w->statusText().isEmpty());
        QCOMPARE(step->text(), offered);
        QVERIFY(step->isEnabled());
        // Tried again with the disk working: done, and the other way back works too.
        app.dialogs.clear();
        step->trigger();
        QVERIFY2(app.dialogs.shown.isEmpty(), qPrintable(app.dialogs.last()));
        QCOMPARE(fileContents(romPath(w)), redo ? written : before);
        (redo ? w->mnuUndo : w->mnuRedo)->trigger();
        QVERIFY2(app.dialogs.shown.isEmpty(), qPrintable(app.dialogs.last()));
        QCOMPARE(fileContents(romPath(w)), redo ? before : written);
    }

    // The header at 0x3FE0 is a proper one, and 32 raw bytes would just fit there, but a record of
    // 40 bytes would end at 0x4008, 8 bytes past the end of the ROM.
    void compressedRecordPastTheEndIsNotWritten()
    {
        TestApp app;
        frmMain *w = openRom(app, RomBuilder::patterned(0x4000).bytes(0x4000 - 32, QByteArray("\x10\x20\x00\x00", 4)));
        const QByteArray before = fileContents(romPath(w));
        w->chkCompressed->setChecked(true);
        w->txtOffset->setText(QStringLiteral("3FE0"));
        fillGrid(w->txtChgPal, writtenColours());
        w->setSearchStart(QStringLiteral("55"));
        w->cmdReplacePalette->click();
        QCOMPARE(app.dialogs.texts(), QStringList{Str(1013)});
        QCOMPARE(fileContents(romPath(w)), before);
        QCOMPARE(w->searchStart(), QStringLiteral("55"));
    }

    void emptiedOffsetIsNeverWrittenTo()
    {
        // Replace stays available when the offset box is emptied after the grid was filled;
        // it must not write at offset 0 then.
        TestApp app;
        frmMain *w = openRom(app, RomBuilder::patterned(0x4000));
        const QByteArray before = fileContents(romPath(w));
        w->txtOffset->setText(QStringLiteral("1000"));
        fillGrid(w->txtChgPal, writtenColours());
        w->txtOffset->clear();
        // Calls the handler itself, so the check for an empty offset is reached whatever state the
        // button is in.
        w->cmdReplacePalette_Click();
        QCOMPARE(app.dialogs.texts(), QStringList{Str(1019)});
        QCOMPARE(fileContents(romPath(w)), before);
    }

    // The form is created without opening a ROM. Both handlers must then return without a message,
    // even when called directly.
    void noRomWritesNothing()
    {
        TestApp app;
        frmMain *w = app.registry->form<frmMain>();
        w->cmdReplacePalette_Click();
        w->cmdLoadPalette_Click();
        QVERIFY(app.dialogs.shown.isEmpty());
    }
};

// Supplies main(), which runs the private slots as tests. The moc file included after it is needed
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstFrmMainReplace)
#include "tst_frmmain_replace.moc"
