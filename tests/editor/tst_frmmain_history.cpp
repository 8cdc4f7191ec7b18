// Undo and redo of the main window, and its status line: Replace's writes into the ROM, the
// edits of the changed bank, and the history ending with another ROM.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QUndoStack>
#include <QtTest>

#include "toolkit/Strings.h"
#include "editor/MainWindowDoor.h"
#include "editor/frmMain.h"
#include "palfiles/PaletteFormats.h"
#include "support/MainWindowFixture.h"
#include "support/RomBuilder.h"
#include "support/TestApp.h"
#include "tools/frmGradient.h"

namespace {

// Changes a file behind the window's back. ReadWrite opens it without cutting it short, so only
// the given bytes at the offset are replaced and the length stays as it was unless the write runs
// past the end.
void writeAt(const QString &path, qint64 offset, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek(offset));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Every cell of the bank as a list, to compare whole banks.
QStringList cells(const std::array<QString, 256> &bank) { return QStringList(bank.cbegin(), bank.cend()); }

} // namespace

// Checks the main window's undo history from the outside: an edit is made through a menu command,
// the keyboard or another window, then undone and redone, and files, banks, grids and captions are
// compared. ROM writes and edits of the changed bank share the one pair of Undo and Redo items.
// The caption names the step that would come next, and the status line names the step just made.
// Many tests compare whole files or all 256 bank cells, so a change outside the edited span is
// noticed as well.
class TstFrmMainHistory : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initTestResources(); }

    // No ROM is opened here: the menu's order, the shortcuts and the disabled state must hold in a
    // window that has just been made.
    void itemsComeLastInTheEditMenu()
    {
        TestApp app;
        frmMain *w = app.registry->form<frmMain>();
        const QList<QAction *> items = w->mnuEdit->actions();
        // The checks below count back from the end of the list, so it must have at least three
        // entries.
        QCOMPARE(items.size() >= 3, true);
        QVERIFY(items[items.size() - 3]->isSeparator());
        QCOMPARE(items[items.size() - 2], w->mnuUndo);
        QCOMPARE(items.last(), w->mnuRedo);
        QCOMPARE(w->mnuUndo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
        QCOMPARE(w->mnuRedo->shortcuts(), QList<QKeySequence>({QKeySequence(QStringLiteral("Ctrl+Y")),
                                                               QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}));
        QVERIFY(!w->mnuUndo->isEnabled());
        QVERIFY(!w->mnuRedo->isEnabled());
        // With no step to undo the item carries its plain caption, with no step name after it.
        QCOMPARE(w->mnuUndo->text(), Str(8621));
    }

    void replaceIsUndoneAndRedoneByteForByte_data()
    {
        QTest::addColumn<bool>("compressed");
        QTest::newRow("raw") << false;
        QTest::newRow("compressed") << true;
    }
    // Follows one Replace through undo and redo, comparing the complete file each time. The
    // patterned ROM puts varied bytes around the palette, so a write that is too long or in the
    // wrong place shows up in the comparison.
    void replaceIsUndoneAndRedoneByteForByte()
    {
        QFETCH(bool, compressed);
        TestApp app;
        const QStringList old = RomBuilder::palette(1);
        RomBuilder rom = RomBuilder::patterned(0x4000);
        if (compressed)
            rom.compressed(0x1000, old);
        else
            rom.raw(0x1000, old);
        frmMain *w = openRom(app, rom);
        load(w, QStringLiteral("1000"), compressed);
        // The state to come back to, read from the disk after the load and before Replace.
        // Comparing the file itself and not a copy in memory shows that undo really writes it
        // back.
        const QByteArray before = fileContents(romPath(w));
        const QStringList codes = RomBuilder::palette(5);
        fillGrid(w->txtChgPal, codes);
        w->cmdReplacePalette->click();
        const QByteArray written = fileContents(romPath(w));
        // Without this check a Replace that wrote nothing would let the comparison after the undo
        // pass.
        QVERIFY(written != before);
        QCOMPARE(w->mnuUndo->text(), QStringLiteral("Undo Replace at 00001000"));

        w->mnuUndo->trigger();
        // On failure the text of the last dialog is reported, since a refused undo would explain
        // itself there.
        QVERIFY2(app.dialogs.shown.isEmpty(), qPrintable(app.dialogs.last()));
        QCOMPARE(fileContents(romPath(w)), before);
        QCOMPARE(w->statusText(), QStringLiteral("Undid Replace at 00001000"));
        // The actual grid shows what the ROM holds again; the changed grid keeps its colours.
        QCOMPARE(gridCodes(w->txtPrevPal), old);
        QCOMPARE(gridCodes(w->txtChgPal), codes);
        QCOMPARE(w->mnuRedo->text(), QStringLiteral("Redo Replace at 00001000"));

        w->mnuRedo->trigger();
        QCOMPARE(fileContents(romPath(w)), written);
        QCOMPARE(w->statusText(), QStringLiteral("Redid Replace at 00001000"));
        // After the redo the actual grid follows the ROM again and now shows the new codes, while
        // after the undo it showed the old ones.
        QCOMPARE(gridCodes(w->txtPrevPal), codes);
    }

    void undoIsRefusedWhenTheRomChangedSince_data()
    {
        QTest::addColumn<bool>("redo");
        QTest::newRow("undo") << false;
        QTest::newRow("redo") << true;
    }
    // A step may be made only while the ROM still holds the bytes the step left there. Otherwise
    // undo would overwrite what somebody else wrote, so it is refused with a warning and the step
    // is dropped.
    void undoIsRefusedWhenTheRomChangedSince()
    {
        QFETCH(bool, redo);
        TestApp app;
        frmMain *w = openRom(app, RomBuilder::patterned(0x4000).raw(0x1000, RomBuilder::palette(1)));
        load(w, QStringLiteral("1000"));
        fillGrid(w->txtChgPal, RomBuilder::palette(5));
        w->cmdReplacePalette->click();
        QVERIFY2(app.dialogs.shown.isEmpty(), qPrintable(app.dialogs.last()));
        if (redo)
            w->mnuUndo->trigger();
        // Another program writes one byte of the span.
        writeAt(romPath(w), 0x1000 + 31, QByteArray("\x5A", 1));
        const QByteArray changed = fileContents(romPath(w));
        // Cleared so that the refusal is the first and only dialog the checks below find.
        app.dialogs.clear();

        (redo ? w->mnuRedo : w->mnuUndo)->trigger();
        QCOMPARE(app.dialogs.texts(), QStringList{Str(8615).arg(QStringLiteral("00001000"))});
        QCOMPARE(app.dialogs.shown[0].kind, QStringLiteral("warning"));
        // The refusal comes before anything is written: the file keeps the foreign byte, and no
        // part of the old palette has been put back.
        QCOMPARE(fileContents(romPath(w)), changed);
        // Loading had left a message here, so an empty line means that the refused step also took
        // the old message away.
        QVERIFY(w->statusText().isEmpty());
        // The step is gone: it can no longer be made.
        QVERIFY(!(redo ? w->mnuRedo : w->mnuUndo)->text().contains(QStringLiteral("Replace")));
    }

    void changedBankEditsAreUndone_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("name");
        QTest::newRow("Copy") << "copy" << "Copy";
        QTest::newRow("Clear, all palettes") << "clear all" << "Clear";
        QTest::newRow("import") << "import" << "Import from in.act";
        QTest::newRow("typed codes") << "typing" << "Typing";
        QTest::newRow("colours from another window") << "door" << "Colours into boxes 3-5";
    }
    // Five ways of editing the changed bank go through the same checks. An undo must restore all
    // 256 cells, the boxes and the palette index on screen, and a redo must bring back the state
    // recorded after the edit.
    void changedBankEditsAreUndone()
    {
        QFETCH(QString, edit);
        QFETCH(QString, name);
        TestApp app;
        frmMain *w = openRom(app, RomBuilder(0x4000).raw(0x100, RomBuilder::palette(1)));
        load(w, QStringLiteral("100"));
        // Palettes 1 and 2 get different colours and palette 2 stays on screen. An edit that
        // reaches beyond it, such as clearing all palettes, is then undone correctly only if
        // palette 1 comes back too.
        fillGrid(w->txtChgPal, RomBuilder::palette(6));
        moveChanged(w, 2);
        fillGrid(w->txtChgPal, RomBuilder::palette(7));
        const QStringList bankBefore = cells(changedBank(w));
        const QStringList gridBefore = gridCodes(w->txtChgPal);

        if (edit == QLatin1String("copy")) {
            w->mnuCopyPal->trigger();
        } else if (edit == QLatin1String("clear all")) {
            w->mnuAllPalettes2[0]->trigger();
            w->mnuClearPal2->trigger();
        } else if (edit == QLatin1String("import")) {
            PaletteBank file;
            // Each palette of the file gets its own colours: entry 35 is colour 3 of the file's
            // third palette and comes from RomBuilder::palette(4).
            for (int k = 0; k < 256; ++k)
                file[k] = RomBuilder::palette(k / 16 + 2)[k % 16];
            app.chooser.answer(writeFile(app.path(QStringLiteral("in.act")), writeAdobeColorTable(file)), 2);
            w->mnuImportChgPal->trigger();
            QCOMPARE(w->statusText(), QStringLiteral("Imported 256 colours from in.act into palettes 1-16"));
        } else if (edit == QLatin1String("typing")) {
            QVERIFY(showActive(w));
            for (int box : {3, 4}) {
                w->txtChgPal[box]->setFocus();
                // The boxes are full already; with the old code selected the four digits replace
                // it instead of running on into the next box.
                w->txtChgPal[box]->selectAll();
                QTest::keyClicks(w->txtChgPal[box], box == 3 ? QStringLiteral("1f7c") : QStringLiteral("0300"));
            }
        } else {
            MainWindowDoor *door = w;
            // Slots count from 0 and the caption counts boxes from 1, so slots 2 to 4 appear as
            // "boxes 3-5".
            for (int slot = 2; slot <= 4; ++slot)
                door->setChangedCode(slot, QStringLiteral("1F7C"));
            // Three separate calls have to end up as one step, so waiting events are worked off
            // before the bank and the caption are read.
            QCoreApplication::processEvents();
        }
        // Makes sure that the edit changed something, as the comparison after the undo would
        // otherwise prove nothing.
        QVERIFY(cells(changedBank(w)) != bankBefore);
        const QStringList bankAfter = cells(changedBank(w));
        const QStringList gridAfter = gridCodes(w->txtChgPal);
        // Recorded and not assumed, because an edit may leave another palette on screen; redo has
        // to return to that one.
        const QString indexAfter = w->txtChgPalIndex->text();
        QCOMPARE(w->mnuUndo->text(), QStringLiteral("Undo %1").arg(name));

        // Typed codes are one step per completed code; the others one step for the command.
        const int steps = edit == QLatin1String("typing") ? 2 : 1;
        for (int k = 0; k < steps; ++k)
            w->mnuUndo->trigger();
        QCOMPARE(cells(changedBank(w)), bankBefore);
        QCOMPARE(gridCodes(w->txtChgPal), gridBefore);
        QCOMPARE(w->txtChgPalIndex->text(), QStringLiteral("2"));
        QCOMPARE(w->statusText(), QStringLiteral("Undid %1").arg(name));
        // Palette 2 has a palette before it, so the button back must be on again along with the
        // restored index.
        QVERIFY(w->mnuPrevChPal->isEnabled());

        for (int k = 0; k < steps; ++k)
            w->mnuRedo->trigger();
        QCOMPARE(cells(changedBank(w)), bankAfter);
        QCOMPARE(gridCodes(w->txtChgPal), gridAfter);
        QCOMPARE(w->txtChgPalIndex->text(), indexAfter);
        QVERIFY(app.dialogs.shown.isEmpty());
    }

    // Colours coming from other windows are steps of the history too. A gradient fills several
    // boxes in one step, a picked colour fills one box in a step of its own, and they are undone
    // in reverse order.
    void gradientAndPickerRepliesAreOneStepEach()
    {
        TestApp app;
        frmMain *w = openRom(app);
        w->show();
        w->mnuGradient->trigger();
        frmGradient *g = app.registry->form<frmGradient>();
        g->txtStartingColor->setText(QStringLiteral("0000"));
        g->txtEndingColor->setText(QStringLiteral("FF7F"));
        g->txtColorNumber->setText(QStringLiteral("4"));
        // Four colours from box 3 on fill boxes 3 to 6, which are slots 2 to 5. The first gets the
        // starting colour and slot 5 the ending colour, FF7F.
        g->txtFrom->setText(QStringLiteral("3"));
        g->cmdCreate->click();
        QCoreApplication::processEvents();
        QCOMPARE(w->txtChgPal[5]->text(), QStringLiteral("FF7F"));
        QCOMPARE(w->mnuUndo->text(), QStringLiteral("Undo Colours into boxes 3-6"));

        // The picker's reply arrives when the window is next activated.
        QVERIFY(showActive(w));
        // Handed over only once the window is active, or the activation above would already have
        // taken it.
        w->takeColorReply(ColorReply{ColorRequest::changed(0, 0), QStringLiteral("E003")});
        // The window is active already and gets no such event by itself, so one is sent by hand to
        // play the return from the picker.
        QEvent activation(QEvent::ActivationChange);
        QApplication::sendEvent(w, &activation);
        QCoreApplication::processEvents();
        QCOMPARE(w->txtChgPal[0]->text(), QStringLiteral("E003"));
        QCOMPARE(w->mnuUndo->text(), QStringLiteral("Undo Colour into box 1"));

        // Only the picked colour goes; slot 2 still shows the start of the gradient. The second
        // undo then empties the grid and the bank.
        w->mnuUndo->trigger();
        QCOMPARE(w->txtChgPal[0]->text(), QString());
        QCOMPARE(w->txtChgPal[2]->text(), QStringLiteral("0000"));
        w->mnuUndo->trigger();
        QCOMPARE(gridCodes(w->txtChgPal), emptyGrid);
        QCOMPARE(cells(changedBank(w)), QStringList(256, QString()));
    }

    // Sixteen codes separated by spaces, pasted into box 0, spread over the whole grid. One Ctrl+Z
    // must empty it again, and Undo being off afterwards shows that no second step was left
    // behind.
    void pastedPaletteIsOneStep()
    {
        TestApp app;
        frmMain *w = openRom(app);
        QVERIFY(showActive(w));
        const QStringList codes = RomBuilder::palette(4);
        QGuiApplication::clipboard()->setText(codes.join(u' '));
        w->txtChgPal[0]->setFocus();
        QTest::keySequence(w->txtChgPal[0], QKeySequence::Paste);
        QCOMPARE(gridCodes(w->txtChgPal), codes);
        QCOMPARE(w->mnuUndo->text(), QStringLiteral("Undo Paste"));
        QTest::keyClick(w->txtChgPal[0], Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(gridCodes(w->txtChgPal), emptyGrid);
        QVERIFY(!w->mnuUndo->isEnabled());
    }

    // A QLineEdit has an undo of its own on the same keys. Here the keys must reach the window's
    // history even while a colour box has focus, or box and bank would drift apart.
    void ctrlZWorksInAColourBox()
    {
        TestApp app;
        frmMain *w = openRom(app);
        QVERIFY(showActive(w));
        w->txtChgPal[0]->setFocus();
        // Six digits make one whole code and the start of the next: "1F7C" in box 0 and "03" in
        // box 1.
        for (const QChar key : QStringLiteral("1f7c03"))
            QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
        QCOMPARE(gridCodes(w->txtChgPal).mid(0, 2), QStringList({QStringLiteral("1F7C"), QStringLiteral("03")}));
        // The unfinished code goes first, then the whole one; the box's own undo never runs.
        QCOMPARE(QApplication::focusWidget(), w->txtChgPal[1]);
        QTest::keyClick(w->txtChgPal[1], Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(gridCodes(w->txtChgPal).mid(0, 2), QStringList({QStringLiteral("1F7C"), QString()}));
        // From here on the keys go to the widget that has focus, as an undo may move it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(gridCodes(w->txtChgPal), emptyGrid);
        QCOMPARE(changedBank(w)[0], QString());
        // The two steps come back in the order they were typed, one by Ctrl+Y and the other by
        // Ctrl+Shift+Z, so both shortcuts of Redo are tried from inside a box.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(w->txtChgPal[0]->text(), QStringLiteral("1F7C"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w->txtChgPal[1]->text(), QStringLiteral("03"));
    }

    // The steps of Replace belong to the ROM they were made in. Opening another one must end the
    // history, so that an undo can no longer write into either file.
    void historyEndsWhenARomIsOpened()
    {
        TestApp app;
        frmMain *w = openRom(app, RomBuilder(0x4000), QStringLiteral("first.gba"));
        load(w, QStringLiteral("1000"));
        fillGrid(w->txtChgPal, RomBuilder::palette(5));
        w->cmdReplacePalette->click();
        QVERIFY(w->mnuUndo->isEnabled());
        // Kept now, because romPath(w) gives the second ROM once that one is open.
        const QString first = romPath(w);
        const QByteArray written = fileContents(first);

        app.chooser.answer(writeFile(app.path(QStringLiteral("second.gba")), RomBuilder(0x4000).data()));
        w->mnuOpenROM->trigger();
        QCOMPARE(w->statusText(), QStringLiteral("Opened second.gba"));
        QVERIFY(!w->mnuUndo->isEnabled());
        QVERIFY(!w->mnuRedo->isEnabled());
        QCOMPARE(w->mnuUndo->text(), Str(8621));
        // The handler is called directly, since triggering the disabled item would do nothing.
        // Even then the first ROM must keep its replaced palette.
        w->mnuUndo_Click();
        QCOMPARE(fileContents(first), written);
    }

    // Goes through the messages of the commands in one window, so each message also has to take
    // the place of the one before it.
    void statusLineAfterLoadExportAndImport()
    {
        TestApp app;
        frmMain *w = openRom(app, RomBuilder(0x4000).raw(0x1000, RomBuilder::palette(1)).compressed(0x2000, RomBuilder::palette(2)));
        load(w, QStringLiteral("1000"));
        QCOMPARE(w->statusText(), QStringLiteral("Loaded the palette at 00001000"));
        load(w, QStringLiteral("2000"), true);
        QCOMPARE(w->statusText(), QStringLiteral("Loaded the palette at 00002000 (LZ77)"));
        // trigger() does nothing on a disabled action, so the item is switched on first to make
        // sure that the export runs.
        w->mnuExportPrevPal->setEnabled(true);
        app.chooser.answer(app.path(QStringLiteral("out.act")), 2);
        w->mnuExportPrevPal->trigger();
        QCOMPARE(w->statusText(), QStringLiteral("Exported to out.act"));
        // Sixteen colours go into the palette on screen.
        PaletteBank bank;
        // Entries 16 to 31 hold RomBuilder::palette(4). They are the bank's palette 2, the one
        // written to x.pal below, which is why palette 4 is expected after the import.
        for (int k = 0; k < 256; ++k)
            bank[k] = RomBuilder::palette(k / 16 + 3)[k % 16];
        // The import goes to the index on screen, so palette 2 of the source ends up in palette 5
        // of the changed bank.
        moveChanged(w, 5);
        app.chooser.answer(writeFile(app.path(QStringLiteral("x.pal")), writeJascSinglePalette(bank, 2)), 3);
        w->mnuImportChgPal->trigger();
        QVERIFY2(app.dialogs.shown.isEmpty(), qPrintable(app.dialogs.last()));
        QCOMPARE(w->statusText(), QStringLiteral("Imported 16 colours from x.pal into palette 5"));
        QCOMPARE(bankCodes(changedBank(w), 5), RomBuilder::palette(4));
        // A long line is shortened on screen, whole in the tooltip.
        const QString longName = QString(120, u'x') + QStringLiteral(".gba");
        w->showStatus(Str(8620).arg(longName));
        QVERIFY(w->lblStatus->text().size() < w->statusText().size());
        QCOMPARE(w->lblStatus->toolTip(), w->statusText());
    }
};

// Supplies main() for this program, so these tests run apart from those of the grids.
QTEST_MAIN(TstFrmMainHistory)
#include "tst_frmmain_history.moc"
