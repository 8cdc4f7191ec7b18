// Palette index navigation of the main window: Next, Previous and Go to for both grids.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include "toolkit/Strings.h"
#include "toolkit/modMain.h"
#include "editor/frmMain.h"
#include "support/MainWindowFixture.h"
#include "support/RomBuilder.h"
#include "support/TestApp.h"
#include "widgets/CommandAction.h"

namespace {

// The four index commands of one grid, and its index box.
struct IndexPanel
{
    // The pointers are borrowed from the window given to panel() and nothing here deletes them, so
    // a panel can be used only while that window lives.
    QLineEdit *box;
    QAction *next, *prev, *gotoIndex;
    QToolButton *nextButton, *prevButton;
};

// True picks the widgets of the actual palette, false those of the changed one. The braces fill
// the struct by position, so the order must match its fields: next and prev have the same type,
// and swapping them would still compile.
IndexPanel panel(frmMain *w, bool actual)
{
    if (actual)
        return {w->txtPrevPalIndex, w->mnuNextPrPal, w->mnuPrevPrPal, w->mnuGotoPrev, w->cmdNextPrPal, w->cmdPrevPrPal};
    return {w->txtChgPalIndex, w->mnuNextChPal, w->mnuPrevChPal, w->mnuGotoChg, w->cmdNextChPal, w->cmdPrevChPal};
}

// Next and previous as the menu and the button show them: always the same.
void verifyArrows(const IndexPanel &p, bool next, bool prev)
{
    // A failed QCOMPARE returns from this helper alone. The calling test is marked as failed but
    // runs on, so later failures in the same test may just follow from the first.
    QCOMPARE(p.next->isEnabled(), next);
    QCOMPARE(p.nextButton->isEnabled(), next);
    QCOMPARE(p.prev->isEnabled(), prev);
    QCOMPARE(p.prevButton->isEnabled(), prev);
}

// Queues the answer before triggering, because the prompt opens and wants its answer while
// trigger() is still running. The prompt itself is recorded in app.dialogs.shown, which tests that
// count dialogs have to allow for.
void goTo(TestApp &app, const IndexPanel &p, const QString &answer)
{
    app.dialogs.inputAnswers << answer;
    p.gotoIndex->trigger();
}

} // namespace

// Qt Test runs the private slots as tests, and a slot with a twin ending in _data once per row of
// that twin. Each test builds its own TestApp and window, so no index, bank or queued answer
// carries over from one test or row to the next.
class TstFrmMainIndexes : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this slot once, before the first test.
    void initTestCase() { initTestResources(); }

    // Both grids start at index 1, where there is a next index but no previous one. The index box
    // is disabled, so the index changes through the commands and not by typing.
    void indexCommandsAfterOpeningARom()
    {
        TestApp app;
        frmMain *w = openRom(app);
        for (bool actual : {true, false}) {
            const IndexPanel p = panel(w, actual);
            QCOMPARE(p.box->text(), QStringLiteral("1"));
            QVERIFY(!p.box->isEnabled());
            verifyArrows(p, true, false);
            QVERIFY(p.gotoIndex->isEnabled());
        }
        QCOMPARE(w->txtPrevPalIndex->text(), QStringLiteral("1"));
    }

    // Starts with a ROM open and then cancels the prompt for another one. The window must end up
    // as if no ROM were open: both indexes back at 1 and their commands off.
    void noRomLeavesEveryIndexCommandOff()
    {
        TestApp app;
        frmMain *w = openRom(app);
        // Puts the actual index at 2, so that the 1 expected below proves a reset and is not just
        // the starting value.
        w->mnuNextPrPal->trigger();
        w->mnuOpenROM_Click();  // unscripted: cancelled
        for (bool actual : {true, false}) {
            const IndexPanel p = panel(w, actual);
            QCOMPARE(p.box->text(), QStringLiteral("1"));
            // With a ROM open, index 1 would have Next on. Here both arrows are off, so the state
            // depends on the ROM as well as on the index.
            verifyArrows(p, false, false);
            QVERIFY(!p.gotoIndex->isEnabled());
        }
    }

    void arrowsStopAtTheBounds_data()
    {
        QTest::addColumn<bool>("actual");
        QTest::newRow("actual") << true;
        QTest::newRow("changed") << false;
    }
    // Walks one grid from index 1 up to 16 and back, checking the box and both arrows after each
    // step.
    void arrowsStopAtTheBounds()
    {
        QFETCH(bool, actual);
        TestApp app;
        frmMain *w = openRom(app);
        const IndexPanel p = panel(w, actual);
        // The button goes up, the menu item comes down: they are one command each.
        for (int n = 2; n <= 16; ++n) {
            p.nextButton->click();
            QCOMPARE(p.box->text(), QString::number(n));
            // At n = 15 both arrows are on; at n = 16 Next goes off while Previous stays on.
            verifyArrows(p, n < 16, true);
        }
        // Starts at 15 because the first trigger leaves 16. That step must also turn Next on
        // again, and the last one, to 1, turns Previous off.
        for (int n = 15; n >= 1; --n) {
            p.prev->trigger();
            QCOMPARE(p.box->text(), QString::number(n));
            verifyArrows(p, true, n > 1);
        }
        if (actual)
            QCOMPARE(w->txtPrevPalIndex->text(), QStringLiteral("1"));
    }

    void actualIndexBringsBackItsOffsetAndLayout_data()
    {
        QTest::addColumn<bool>("byGoto");
        QTest::newRow("arrows") << false;
        QTest::newRow("go to") << true;
    }
    // Index 3 gets a compressed palette and index 4 a raw one, so moving between them has to
    // switch colours, offset and layout together. The two rows make the same moves with the arrows
    // and with Go to.
    void actualIndexBringsBackItsOffsetAndLayout()
    {
        QFETCH(bool, byGoto);
        TestApp app;
        const QStringList three = RomBuilder::palette(3);
        const QStringList four = RomBuilder::palette(4);
        frmMain *w = openRom(app, RomBuilder(0x4000).compressed(0x1000, three).raw(0x2000, four));
        const IndexPanel p = panel(w, true);
        // Two steps from index 1 lead to index 3, where the compressed palette is loaded next.
        p.next->trigger();
        p.next->trigger();
        load(w, QStringLiteral("1000"), true);
        p.next->trigger();
        load(w, QStringLiteral("2000"), false);
        QVERIFY2(app.dialogs.shown.isEmpty(), qPrintable(app.dialogs.last()));
        // A compressed read keeps the offset as typed; the move pads it.
        QCOMPARE(loadedOffsets(w)[2], QStringLiteral("1000"));

        // The second round starts from index 4 again and expects the same results, which shows
        // that a visit does not spoil what is remembered for an index.
        for (int round = 0; round < 2; ++round) {
            // The bookmark text and the search start are set anew in each round, to values that
            // differ from their reset state. Otherwise the checks at the end of the round would
            // pass without a reset.
            cboText(w, QStringLiteral("Title screen"));
            w->setSearchStart(QStringLiteral("2001"));
            if (byGoto)
                goTo(app, p, QStringLiteral("3"));
            else
                p.prev->trigger();
            QCOMPARE(w->txtPrevPalIndex->text(), QStringLiteral("3"));
            QCOMPARE(gridCodes(w->txtPrevPal), three);
            // The offset was typed as 1000 and remembered that way; the move to the index shows it
            // with eight digits.
            QCOMPARE(w->txtOffset->text(), QStringLiteral("00001000"));
            QVERIFY(w->chkCompressed->isChecked());
            // The tick and the document's own flag are checked apart, since a box that changed
            // without the document would make the next load use the wrong layout.
            QVERIFY(w->document().isCompressed());

            if (byGoto)
                goTo(app, p, QStringLiteral("4"));
            else
                p.next->trigger();
            QCOMPARE(gridCodes(w->txtPrevPal), four);
            QCOMPARE(w->txtOffset->text(), QStringLiteral("00002000"));
            QVERIFY(!w->chkCompressed->isChecked());
            QVERIFY(!w->document().isCompressed());
            // The arrows also empty the bookmark box and start the next search from the beginning.
            QCOMPARE(w->cboLoadedBookmark->currentText(), byGoto ? QStringLiteral("Title screen") : QString());
            // Go to ends at 0 too, because going from index 3 to 4 flips the layout box and that
            // restarts the search. When the layout stays the same, Go to leaves the start alone,
            // as the next test shows.
            QCOMPARE(w->searchStart(), QStringLiteral("0"));
        }
        // Two prompts in each of two rounds make 4 dialogs for Go to. The arrows ask nothing, so
        // they must leave 0.
        QVERIFY(app.dialogs.shown.size() == (byGoto ? 4 : 0));
        QVERIFY(w->mnuCopyPal->isEnabled());
        QVERIFY(w->mnuExportPrevPal->isEnabled());
        QVERIFY(w->cmdLoadPalette->isEnabled());
    }

    // The counterpart to the test above: the palette at index 1 is raw and the layout box is
    // already unticked, so Go to changes no layout and the start of 101 survives.
    void goToKeepsTheSearchStartWhenTheLayoutStays()
    {
        TestApp app;
        frmMain *w = openRom(app, RomBuilder(0x4000).raw(0x100, RomBuilder::palette(1)));
        load(w, QStringLiteral("100"), false);
        w->setSearchStart(QStringLiteral("101"));
        // Goes to the index that is already shown, which counts as a normal move and puts the same
        // offset back.
        goTo(app, panel(w, true), QStringLiteral("1"));
        QCOMPARE(w->searchStart(), QStringLiteral("101"));
        QCOMPARE(w->txtOffset->text(), QStringLiteral("00000100"));
    }

    void anIndexWithoutOffsetLeavesTheOffsetBoxAlone_data()
    {
        QTest::addColumn<bool>("byGoto");
        QTest::newRow("next") << false;
        QTest::newRow("go to") << true;
    }
    // Index 2 has had no load, so it has neither an offset nor a layout to bring back. The offset
    // box and the layout tick must then stay as the user left them, while the grid still changes
    // to the empty palette.
    void anIndexWithoutOffsetLeavesTheOffsetBoxAlone()
    {
        QFETCH(bool, byGoto);
        TestApp app;
        frmMain *w = openRom(app, RomBuilder(0x4000).raw(0x20, RomBuilder::palette(2)));
        load(w, QStringLiteral("20"), false);
        // The user ticks the layout box without loading again.
        w->chkCompressed->setChecked(true);
        if (byGoto)
            goTo(app, panel(w, true), QStringLiteral("2"));
        else
            w->mnuNextPrPal->trigger();
        QCOMPARE(w->txtPrevPalIndex->text(), QStringLiteral("2"));
        QCOMPARE(gridCodes(w->txtPrevPal), emptyGrid);
        QCOMPARE(w->txtOffset->text(), QStringLiteral("00000020"));
        // The tick differs from the raw layout loaded at index 1. Its staying on shows that the
        // move did not fall back to the layout of the index it came from.
        QVERIFY(w->chkCompressed->isChecked());
        // An empty grid has nothing to copy or export.
        QVERIFY(!w->mnuCopyPal->isEnabled());
        QVERIFY(!w->imgCopyPal->isEnabled());
        QVERIFY(!w->mnuExportPrevPal->isEnabled());
        // Back at index 1 the loaded palette brings back its layout.
        if (byGoto)
            goTo(app, panel(w, true), QStringLiteral("1"));
        else
            w->mnuPrevPrPal->trigger();
        // The empty index 2 has not overwritten the palette of index 1, and Copy and Export come
        // back on with it.
        QCOMPARE(gridCodes(w->txtPrevPal), RomBuilder::palette(2));
        QVERIFY(!w->chkCompressed->isChecked());
        QVERIFY(w->mnuCopyPal->isEnabled());
        QVERIFY(w->mnuExportPrevPal->isEnabled());
    }

    // Half a palette waits at index 2 while index 1 is shown. The move has to set the commands
    // from the colours it brings in, not from the full grid it leaves.
    void goToOnAPartlyFilledActualPalette()
    {
        TestApp app;
        frmMain *w = openRom(app);
        // The actual grid can be edited in search mode only, and the test needs to fill it by
        // hand.
        enterSearchMode(w);
        // Writes colours 0 to 7 of index 2 straight into the bank, behind the grid, which still
        // shows index 1.
        for (int c = 0; c < 8; ++c)
            setActualCell(w, PaletteDocument::cell(2, c), RomBuilder::palette(5).at(c));
        // A full grid turns Copy and Export on first, so that finding them off after the move is a
        // real change.
        fillGrid(w->txtPrevPal, RomBuilder::palette(6));
        QVERIFY(w->mnuCopyPal->isEnabled());
        QVERIFY(w->mnuExportPrevPal->isEnabled());
        goTo(app, panel(w, true), QStringLiteral("2"));
        QCOMPARE(gridCodes(w->txtPrevPal).mid(0, 8), RomBuilder::palette(5).mid(0, 8));
        QCOMPARE(gridCodes(w->txtPrevPal).mid(8), QStringList(8, QString()));
        // Copy and Export need a whole palette; Clear has something to clear.
        QVERIFY(!w->mnuCopyPal->isEnabled());
        QVERIFY(!w->mnuExportPrevPal->isEnabled());
        QVERIFY(w->mnuClearPal->isEnabled());
        // Searching does not need sixteen colours, so the eight at the start of the grid are
        // enough to keep the button on.
        QVERIFY(w->cmdLoadPalette->isEnabled());
    }

    // Colours typed into the actual grid in search mode are a search pattern and are dropped by a
    // move. Colours typed into the changed grid are edits, kept in the bank under their index.
    void searchColoursGoWhileChangedEditsStay()
    {
        TestApp app;
        const QStringList loaded = RomBuilder::palette(7);
        frmMain *w = openRom(app, RomBuilder(0x4000).raw(0x40, loaded));
        load(w, QStringLiteral("40"), false);
        enterSearchMode(w);
        w->txtPrevPal[0]->setText(QStringLiteral("1F00"));
        // An incomplete code, so the pattern holds a whole colour and a half-typed one; both must
        // go.
        w->txtPrevPal[9]->setText(QStringLiteral("12"));
        // Sent as key presses in lower case; the code comes back as 7C00 after the moves below.
        QTest::keyClicks(w->txtChgPal[2], QStringLiteral("7c00"));

        w->mnuNextPrPal->trigger();
        QCOMPARE(gridCodes(w->txtPrevPal), emptyGrid);
        // Nothing left to search for: "Search", Copy, Clear and Export are off.
        QVERIFY(!w->cmdLoadPalette->isEnabled());
        QVERIFY(!w->mnuCopyPal->isEnabled());
        QVERIFY(!w->mnuClearPal->isEnabled());
        QVERIFY(!w->mnuExportPrevPal->isEnabled());
        w->mnuPrevPrPal->trigger();
        QCOMPARE(gridCodes(w->txtPrevPal), loaded);
        // The bank still holds the loaded colours, so the 1F00 typed over colour 0 did not reach
        // it.
        QCOMPARE(bankCodes(actualBank(w), 1), loaded);
        QVERIFY(w->cmdLoadPalette->isEnabled());
        QVERIFY(w->mnuClearPal->isEnabled());

        // Moves the changed grid only. Its index is separate from the actual one, which has just
        // gone to 2 and back.
        goTo(app, panel(w, false), QStringLiteral("2"));
        QCOMPARE(gridCodes(w->txtChgPal), emptyGrid);
        QCOMPARE(w->txtChgPal[2]->text(), QString());
        w->mnuPrevChPal->trigger();
        QCOMPARE(w->txtChgPal[2]->text(), QStringLiteral("7C00"));
        QCOMPARE(changedBank(w)[PaletteDocument::cell(1, 2)], QStringLiteral("7C00"));
        // The edit belongs to index 1, and passing through index 2 must not leave a copy there.
        QCOMPARE(bankCodes(changedBank(w), 2), emptyGrid);
    }

    void changedMovesSetItsCommands_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("arrows") << "arrows";
        QTest::newRow("go to") << "goto";
    }
    // Takes the changed grid through an empty, a full and a partly filled palette and checks which
    // commands each allows. Both ways of moving must give the same result.
    void changedMovesSetItsCommands()
    {
        QFETCH(QString, how);
        TestApp app;
        frmMain *w = openRom(app);
        const IndexPanel p = panel(w, false);
        // Replace needs an offset as well as a full palette, so one is set here to let the palette
        // alone decide in the first checks.
        w->txtOffset->setText(QStringLiteral("100"));
        // Fills index 3 completely and, after the loop, index 4 with a single colour. Both go
        // straight into the bank while index 1 is shown.
        for (int c = 0; c < 16; ++c)
            setChangedCell(w, PaletteDocument::cell(3, c), RomBuilder::palette(8).at(c));
        setChangedCell(w, PaletteDocument::cell(4, 0), QStringLiteral("FF7F"));
        fillGrid(w->txtChgPal, RomBuilder::palette(9));
        QVERIFY(w->cmdReplacePalette->isEnabled());

        // Captures how by reference, so the row picks the way of moving: a prompt answered with
        // the index, or the arrows through moveChanged().
        auto moveTo = [&](int index) {
            if (how == QLatin1String("goto"))
                goTo(app, p, QString::number(index));
            else
                moveChanged(w, index);
        };
        moveTo(2);
        QCOMPARE(gridCodes(w->txtChgPal), emptyGrid);
        QVERIFY(!w->cmdReplacePalette->isEnabled());
        QVERIFY(!w->mnuClearPal2->isEnabled());
        QVERIFY(!w->imgClearPal2->isEnabled());
        QVERIFY(!w->mnuExportChgPal->isEnabled());
        QVERIFY(!w->imgExportChgPal->isEnabled());
        // Moving never stores into the bank: index 1 keeps its palette.
        QCOMPARE(bankCodes(changedBank(w), 1), RomBuilder::palette(9));

        moveTo(3);
        QCOMPARE(gridCodes(w->txtChgPal), RomBuilder::palette(8));
        QVERIFY(w->cmdReplacePalette->isEnabled());
        QVERIFY(w->mnuClearPal2->isEnabled());
        QVERIFY(w->imgClearPal2->isEnabled());
        QVERIFY(w->mnuExportChgPal->isEnabled());

        // A partly filled palette can be cleared, not exported or written.
        moveTo(4);
        QVERIFY(w->mnuClearPal2->isEnabled());
        QVERIFY(!w->mnuExportChgPal->isEnabled());
        QVERIFY(!w->cmdReplacePalette->isEnabled());

        // Replace also needs somewhere to write.
        moveTo(3);
        w->txtOffset->setText(QString());
        // Index 1 holds a full palette, as Export being on confirms, so the empty offset is the
        // only thing left that can keep Replace off.
        moveTo(1);
        QVERIFY(w->mnuExportChgPal->isEnabled());
        QVERIFY(!w->cmdReplacePalette->isEnabled());
    }

    // The grid name goes into each row name, so a failure tells which of the two grids it came
    // from.
    void goToAcceptsWholeIndexes_data()
    {
        QTest::addColumn<bool>("actual");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("index");
        for (bool actual : {true, false}) {
            const char *name = actual ? "actual" : "changed";
            QTest::addRow("%s, blanks around", name) << actual << " 7 " << 7;
            QTest::addRow("%s, first", name) << actual << "1" << 1;
            QTest::addRow("%s, last", name) << actual << "16" << 16;
            QTest::addRow("%s, leading zero", name) << actual << "05" << 5;
        }
    }
    // Blanks around the number and a leading zero are accepted, so " 7 " leads to 7 and "05" to 5.
    // The box shows the plain number, not the text as typed.
    void goToAcceptsWholeIndexes()
    {
        QFETCH(bool, actual);
        QFETCH(QString, answer);
        QFETCH(int, index);
        TestApp app;
        frmMain *w = openRom(app);
        const IndexPanel p = panel(w, actual);
        // Leaves index 1 first, so that the answer "1" has to move. None of the answers is 3, so a
        // refused one would show up as a wrong index.
        goTo(app, p, QStringLiteral("3"));
        goTo(app, p, answer);
        // Two prompts and nothing else: a refused answer would have added a warning as a third
        // dialog.
        QCOMPARE(app.dialogs.shown.size(), 2);
        QCOMPARE(app.dialogs.shown.last().kind, QStringLiteral("input"));
        QCOMPARE(app.dialogs.last(), Str(1022));
        QCOMPARE(p.box->text(), QString::number(index));
        if (actual)
            QCOMPARE(w->txtPrevPalIndex->text(), QString::number(index));
        verifyArrows(p, index < 16, index > 1);
    }

    // At 16 Next is off, and a jump down to 5 must turn it on again without passing the indexes in
    // between.
    void goToChangedSixteenThenFive()
    {
        TestApp app;
        frmMain *w = openRom(app);
        const IndexPanel p = panel(w, false);
        goTo(app, p, QStringLiteral("3"));
        goTo(app, p, QStringLiteral("16"));
        verifyArrows(p, false, true);
        goTo(app, p, QStringLiteral("5"));
        verifyArrows(p, true, true);
    }

    void goToRefusesAnythingButAnIndexAndCancelDoesNothing_data()
    {
        QTest::addColumn<bool>("actual");
        QTest::addColumn<QString>("answer");
        for (bool actual : {true, false}) {
            const char *name = actual ? "actual" : "changed";
            QTest::addRow("%s, zero", name) << actual << "0";
            QTest::addRow("%s, 17", name) << actual << "17";
            QTest::addRow("%s, letters", name) << actual << "abc";
            QTest::addRow("%s, fraction", name) << actual << "2.5";
            QTest::addRow("%s, negative", name) << actual << "-3";
            // A parser that skips group separators would read this as 16, a valid index, so it
            // must be refused as text.
            QTest::addRow("%s, group separator", name) << actual << "1,6";
            QTest::addRow("%s, number and text", name) << actual << "4x";
            // A null string stands for Cancel: the test queues no answer for it. The empty string
            // in the next row is OK pressed on an empty prompt.
            QTest::addRow("%s, cancel", name) << actual << QString();
            QTest::addRow("%s, empty", name) << actual << "";
            QTest::addRow("%s, blanks only", name) << actual << "   ";
        }
    }
    // Runs with both grids filled and an offset set, so that an unwanted move or reset would show.
    // Out of range or malformed answers get a warning, and in no case may the window change.
    void goToRefusesAnythingButAnIndexAndCancelDoesNothing()
    {
        QFETCH(bool, actual);
        QFETCH(QString, answer);
        TestApp app;
        frmMain *w = openRom(app, RomBuilder(0x4000).raw(0x60, RomBuilder::palette(1)));
        load(w, QStringLiteral("60"), false);
        fillGrid(w->txtChgPal, RomBuilder::palette(2));
        const IndexPanel p = panel(w, actual);
        const QStringList actualBefore = gridCodes(w->txtPrevPal);
        const QStringList changedBefore = gridCodes(w->txtChgPal);
        // Drops what the setup may have recorded, since the checks below compare the whole list of
        // dialogs.
        app.dialogs.clear();

        // Cancel is an unscripted prompt; it (and OK on nothing) chooses nothing and reports nothing.
        if (!answer.isNull())
            app.dialogs.inputAnswers << answer;
        p.gotoIndex->trigger();
        // True for a null, an empty and a blank answer alike. "17" takes the other branch: the
        // prompt, then the warning, and the index stays at 1.
        if (answer.trimmed().isEmpty()) {
            QCOMPARE(app.dialogs.texts(), QStringList({Str(1022)}));
        } else {
            QCOMPARE(app.dialogs.texts(), QStringList({Str(1022), Str(1017)}));
            QCOMPARE(app.dialogs.shown.last().kind, QStringLiteral("warning"));
        }
        QCOMPARE(p.box->text(), QStringLiteral("1"));
        QCOMPARE(w->txtPrevPalIndex->text(), QStringLiteral("1"));
        QCOMPARE(gridCodes(w->txtPrevPal), actualBefore);
        QCOMPARE(gridCodes(w->txtChgPal), changedBefore);
        QCOMPARE(w->txtOffset->text(), QStringLiteral("00000060"));
        verifyArrows(p, true, false);
        QVERIFY(w->mnuCopyPal->isEnabled());
        QVERIFY(w->mnuExportChgPal->isEnabled());
        // Replace stays on because the changed palette is full and the offset is still there.
        QVERIFY(w->cmdReplacePalette->isEnabled());
    }

private:
    // Sets the edit text without choosing an entry from the list, so no bookmark needs to exist.
    static void cboText(frmMain *w, const QString &text) { w->cboLoadedBookmark->setEditText(text); }
};

// Supplies main() with an application object. The moc file has to be included below because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TstFrmMainIndexes)
#include "tst_frmmain_indexes.moc"
