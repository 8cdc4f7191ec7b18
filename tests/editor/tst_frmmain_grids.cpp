// The two colour grids of the main window: change handling, key rules, the colour answer.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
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

// Drives the main window's two colour grids the way a user or another window would and checks what
// comes of it in the boxes, the swatches, the banks and the menu commands. A test builds its own
// TestApp, opens a ROM built for it, may switch to search mode, then types, pastes or fills boxes
// and reads the results back. The changed grid is backed by a bank that follows its boxes, while
// the actual grid takes typing only in search mode and does not write its bank. The metatype lets
// an optional colour reply travel as a column of a data table.
Q_DECLARE_METATYPE(std::optional<ColorReply>)

class TstFrmMainGrids : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this slot once, ahead of the other tests, so the resources are in place before
    // the first TestApp is built.
    void initTestCase() { initTestResources(); }

    // A code is two bytes with the low byte first, five bits a channel from red upwards. "1F00" is
    // therefore 0x001F, full red and nothing else, and "FF7F" is 0x7FFF, white. "7FFF" reads as
    // 0xFF7F and "0080" as 0x8000; both have bit 15 set, so the box gets the invalid background.
    void typedCodesAreMarkedAndShown_data()
    {
        QTest::addColumn<bool>("actual");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QColor>("back");
        QTest::addColumn<QColor>("swatch");
        const QColor white(Qt::white);
        for (bool actual : {false, true}) {
            const char *grid = actual ? "actual, " : "changed, ";
            QTest::addRow("%swhite", grid) << actual << "ff7f" << "FF7F" << white << white;
            // A code with bit 15 set is not painted from its channels: the expected swatch depends
            // only on whether the first pair is odd. 7F is odd and gives (8, 0, 0), 00 in the next
            // row is even and gives black.
            QTest::addRow("%sbit 15 set, odd first pair", grid) << actual << "7FFF" << "7FFF" << invalidBack << QColor(8, 0, 0);
            QTest::addRow("%sbit 15 set, even first pair", grid) << actual << "0080" << "0080" << invalidBack << QColor(0, 0, 0);
            QTest::addRow("%spure red", grid) << actual << "1F00" << "1F00" << white << QColor(255, 0, 0);
            // An unfinished code is no error: it is put into upper case, and both the background
            // and the swatch stay white until the fourth digit arrives.
            QTest::addRow("%sthree digits", grid) << actual << "7f0" << "7F0" << white << white;
            // Nothing typed, nothing changed: the swatch keeps its colour.
            QTest::addRow("%sno hex keys", grid) << actual << "xyz" << "" << white << QColor();
        }
    }
    // Box 6 stands for the whole grid. The same rows run against both grids, and only the bank
    // check at the end differs between them.
    void typedCodesAreMarkedAndShown()
    {
        QFETCH(bool, actual);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QColor, back);
        QFETCH(QColor, swatch);
        TestApp app;
        frmMain *w = openRom(app);
        if (actual)
            enterSearchMode(w);
        ColorGrid *grid = actual ? w->prevGrid : w->chgGrid;
        // Taken before the keys are sent, because a row with an invalid QColor expects this very
        // colour afterwards.
        const QColor swatchBefore = grid->swatches[6]->color();
        QTest::keyClicks(grid->boxes[6], typed);
        QCOMPARE(grid->boxes[6]->text(), shown);
        QCOMPARE(grid->backColor(6), back);
        QCOMPARE(grid->swatches[6]->color(), swatch.isValid() ? swatch : swatchBefore);
        // The changed bank follows the box even for an unfinished code: after "7f0" the cell holds
        // "7F0".
        if (!actual)
            QCOMPARE(changedBank(w)[6], shown);
        else
            QCOMPARE(actualBank(w)[6], QString());  // typing never writes the actual bank
    }

    // In offset mode the actual grid refuses keys but not setText. The two ways in have to stay
    // apart, since code fills these boxes in a mode where the user may not edit them.
    void actualGridOnlyShowsInOffsetMode()
    {
        TestApp app;
        frmMain *w = openRom(app);
        QTest::keyClicks(w->txtPrevPal[0], QStringLiteral("1F00"));
        QCOMPARE(w->txtPrevPal[0]->text(), QString());
        // Filled by code it still marks and paints, but leaves the commands alone.
        w->txtPrevPal[0]->setText(QStringLiteral("7FFF"));
        QCOMPARE(w->prevGrid->backColor(0), invalidBack);
        QCOMPARE(w->picPrevPreview[0]->color(), QColor(8, 0, 0));
        // Box 0 holds a code by now, so a rule that looked only at the grid's content would have
        // switched Copy and Clear on. In offset mode a change in this grid must leave them as they
        // were.
        QVERIFY(!w->mnuCopyPal->isEnabled());
        QVERIFY(!w->mnuClearPal->isEnabled());
    }

    // Pasting goes round the filter for single keys, so the text is judged as a whole: one wrong
    // character, the G in "12G4", empties the box instead of leaving "124".
    void pastedNonHexTextEmptiesTheBoxAndKeepsTheBank_data()
    {
        QTest::addColumn<bool>("actual");
        QTest::newRow("changed") << false;
        QTest::newRow("actual") << true;
    }
    void pastedNonHexTextEmptiesTheBoxAndKeepsTheBank()
    {
        QFETCH(bool, actual);
        TestApp app;
        frmMain *w = openRom(app);
        if (actual)
            enterSearchMode(w);
        ColorGrid *grid = actual ? w->prevGrid : w->chgGrid;
        QLineEdit *box = grid->boxes[2];
        // The box starts with an invalid code so that the later return to a white background and a
        // white swatch is a visible change and not just the starting state.
        box->setText(QStringLiteral("7FFF"));
        QCOMPARE(grid->backColor(2), invalidBack);
        // With everything selected the paste replaces the old code, so what is judged is "12G4"
        // alone and not a mixture with "7FFF".
        box->selectAll();
        QApplication::clipboard()->setText(QStringLiteral("12G4"));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->text(), QString());
        QCOMPARE(grid->backColor(2), QColor(Qt::white));
        QCOMPARE(grid->swatches[2]->color(), QColor(Qt::white));
        // The box and its bank cell part here on purpose: the box is empty while the bank still
        // has the last code. This differs from clearing, where an emptied box empties its cell
        // too.
        if (!actual)
            QCOMPARE(changedBank(w)[2], QStringLiteral("7FFF"));
        QVERIFY(app.dialogs.shown.isEmpty());
    }

    // The palette index on screen decides which cell a box writes. Box 15 under index 3 must land
    // in cell(3, 15), and cell 15 of the bank, which belongs to palette 1, must stay empty.
    void changedGridIsStoredUnderItsIndex()
    {
        TestApp app;
        frmMain *w = openRom(app);
        moveChanged(w, 3);
        w->txtChgPal[15]->setText(QStringLiteral("E003"));
        QCOMPARE(changedBank(w)[PaletteDocument::cell(3, 15)], QStringLiteral("E003"));
        QCOMPARE(changedBank(w)[15], QString());
        QVERIFY(w->mnuClearPal2->isEnabled());
    }

    // Columns: the box typed into, what the next box holds, whether the first box is selected,
    // whether focus moves on, and the text of both boxes afterwards. Box 15 has no successor, so a
    // fifth digit there is dropped and "1234" stands.
    void fullBoxMovesOnToTheNextBox_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("nextText");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("moves");
        QTest::addColumn<QString>("boxText");
        QTest::addColumn<QString>("nextAfter");
        // The key that moves on is typed into the next box, in place of what it held.
        QTest::newRow("next box empty") << 4 << "" << false << true << "1234" << "5";
        QTest::newRow("next box holds text") << 4 << "7" << false << true << "1234" << "5";
        QTest::newRow("next box holds a code") << 4 << "FF7F" << false << true << "1234" << "5";
        QTest::newRow("box 14 into the last box") << 14 << "" << false << true << "1234" << "5";
        QTest::newRow("last box") << 15 << "" << false << false << "1234" << "";
        // Selected text is replaced where it stands; the next digits follow it in the same box.
        QTest::newRow("selected text is replaced") << 4 << "" << true << false << "5" << "";
        QTest::newRow("selected text is replaced, next box full") << 4 << "FF7F" << true << false << "5" << "FF7F";
    }
    // A fifth digit is the trigger, not the fourth: the box is already full when the key arrives.
    // What happens then depends on the selection and on whether there is a next box.
    void fullBoxMovesOnToTheNextBox()
    {
        QFETCH(int, box);
        QFETCH(QString, nextText);
        QFETCH(bool, selected);
        QFETCH(bool, moves);
        QFETCH(QString, boxText);
        QFETCH(QString, nextAfter);
        TestApp app;
        frmMain *w = openRom(app);
        // Focus can be checked only in a window that is shown and active, so this has to come
        // before setFocus.
        QVERIFY(showActive(w));
        w->txtChgPal[box]->setText(QStringLiteral("1234"));
        // Box 15 is the end of the array, so the neighbour is neither filled nor, further down,
        // read for it.
        if (box < 15)
            w->txtChgPal[box + 1]->setText(nextText);
        w->txtChgPal[box]->setFocus();
        if (selected)
            w->txtChgPal[box]->selectAll();
        else
            w->txtChgPal[box]->end(false);
        QTest::keyClick(w->txtChgPal[box], '5');
        QCOMPARE(w->txtChgPal[box]->text(), boxText);
        QWidget *focused = moves ? w->txtChgPal[box + 1] : w->txtChgPal[box];
        QVERIFY2(focused->hasFocus(), qPrintable(QApplication::focusWidget()->objectName()));
        if (box < 15)
            QCOMPARE(w->txtChgPal[box + 1]->text(), nextAfter);
        // A key that is no hex digit never moves on.
        w->txtChgPal[0]->setText(QStringLiteral("1234"));
        w->txtChgPal[1]->clear();
        w->txtChgPal[0]->setFocus();
        QTest::keyClick(w->txtChgPal[0], 'g');
        QVERIFY(w->txtChgPal[0]->hasFocus());
    }

    // The run is twelve digits and so exactly three codes. The rows with a palette make sure that
    // boxes already full are overwritten on the way, not skipped or added to.
    void codesTypedInARunLandFourDigitsToABox_data()
    {
        QTest::addColumn<bool>("actual");
        QTest::addColumn<bool>("overPalette");
        QTest::newRow("changed grid") << false << false;
        QTest::newRow("actual grid in search mode") << true << false;
        // Load, Copy, then the run typed over box 0 after Ctrl+A.
        QTest::newRow("changed grid holding a palette") << false << true;
        QTest::newRow("actual grid holding a palette, search mode") << true << true;
    }
    void codesTypedInARunLandFourDigitsToABox()
    {
        QFETCH(bool, actual);
        QFETCH(bool, overPalette);
        TestApp app;
        const QStringList palette = RomBuilder::palette(6);
        frmMain *w = openRom(app, RomBuilder(0x4000).raw(0x1000, palette));
        QVERIFY(showActive(w));
        // Load puts the ROM's palette into the actual grid and Copy carries it over to the changed
        // grid, so either grid can serve as the full one. This is done before the switch to search
        // mode, which has to leave the codes standing.
        if (overPalette) {
            load(w, QStringLiteral("1000"));
            w->mnuCopyPal->trigger();
        }
        if (actual)
            enterSearchMode(w);
        const std::array<QLineEdit *, 16> &boxes = actual ? w->txtPrevPal : w->txtChgPal;
        boxes[0]->setFocus();
        if (overPalette)
            QTest::keyClick(boxes[0], Qt::Key_A, Qt::ControlModifier);
        // Keys go to whichever widget has focus at that moment, not to a fixed box. Only so does
        // the fifth key, '0', reach box 1 after "1f7c" has filled box 0.
        for (const QChar key : QStringLiteral("1f7c0300e003"))
            QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
        // Boxes 3 to 15 keep what they had, the palette or nothing; only the three boxes the run
        // went through change.
        QStringList expected = overPalette ? palette : emptyGrid;
        expected[0] = QStringLiteral("1F7C");
        expected[1] = QStringLiteral("0300");
        expected[2] = QStringLiteral("E003");
        QCOMPARE(gridCodes(boxes), expected);
        // Focus still rests in box 2 after its fourth digit, because moving on waits for a further
        // key.
        QVERIFY(boxes[2]->hasFocus());
        if (!actual)
            QCOMPARE(bankCodes(changedBank(w), 1), expected);
    }

    // The expected order is Replace, the sixteen actual boxes, then the sixteen changed boxes, 33
    // widgets in all. The walk starts on Replace, so comparing begins with the second entry.
    void tabOrderRunsThroughEachGrid()
    {
        TestApp app;
        frmMain *w = openRom(app);
        QList<QWidget *> expected{w->cmdReplacePalette};
        for (const auto *boxes : {&w->txtPrevPal, &w->txtChgPal})
            for (QLineEdit *box : *boxes)
                expected << box;
        QWidget *at = expected.first();
        for (int k = 1; k < expected.size(); ++k) {
            at = at->nextInFocusChain();
            // Qt's focus chain also links widgets that take no focus at all; these are passed
            // over, so one standing between two boxes does not count as a wrong order.
            while (at->focusPolicy() == Qt::NoFocus)
                at = at->nextInFocusChain();
            QCOMPARE(at, expected[k]);
        }
    }

    // Replace needs a full grid and a place to write to. In offset mode the place is the offset
    // box; in search mode the offset text alone is not enough, and the search start must have left
    // "0", as with "101" after a find at 100.
    void replaceFollowsTheChangedGrid_data()
    {
        QTest::addColumn<bool>("search");
        QTest::addColumn<QString>("offset");
        QTest::addColumn<QString>("searchStart");
        QTest::addColumn<bool>("replace");
        QTest::newRow("offset mode with an offset") << false << "1000" << "0" << true;
        QTest::newRow("offset mode, empty box") << false << "" << "0" << false;
        QTest::newRow("search mode before a find") << true << "00000000" << "0" << false;
        QTest::newRow("search mode after a find") << true << "00000100" << "101" << true;
    }
    void replaceFollowsTheChangedGrid()
    {
        QFETCH(bool, search);
        QFETCH(QString, offset);
        QFETCH(QString, searchStart);
        QFETCH(bool, replace);
        TestApp app;
        frmMain *w = openRom(app);
        if (search)
            enterSearchMode(w);
        w->txtOffset->setText(offset);
        // Offset and search start are set before the grid is filled, because the checks read the
        // commands as the grid's change leaves them.
        w->setSearchStart(searchStart);
        const QStringList colours = RomBuilder::palette(2);
        fillGrid(w->txtChgPal, colours);
        QCOMPARE(w->cmdReplacePalette->isEnabled(), replace);
        // Export needs only the sixteen full codes, so it is on in all rows, including those where
        // Replace is off.
        QVERIFY(w->mnuExportChgPal->isEnabled());
        // A box with three characters keeps Replace and Export off.
        w->txtChgPal[7]->setText(QStringLiteral("7F0"));
        QCOMPARE(w->chgGrid->backColor(7), QColor(Qt::white));
        QCOMPARE(w->picChgPreview[7]->color(), QColor(Qt::white));
        QVERIFY(!w->cmdReplacePalette->isEnabled());
        QVERIFY(!w->mnuExportChgPal->isEnabled());
    }

    // The commands ask for different amounts of the grid. Some text in box 0 is enough for Copy
    // and Clear, the load button wants a whole code there, and Export wants all sixteen.
    void actualGridInSearchModeSetsItsCommands()
    {
        TestApp app;
        frmMain *w = openRom(app);
        enterSearchMode(w);
        QVERIFY(!w->cmdLoadPalette->isEnabled());
        w->txtPrevPal[0]->setText(QStringLiteral("1F0"));
        QVERIFY(w->mnuClearPal->isEnabled());
        QVERIFY(w->mnuCopyPal->isEnabled());
        QVERIFY(!w->cmdLoadPalette->isEnabled());
        w->txtPrevPal[0]->setText(QStringLiteral("1F00"));
        QVERIFY(w->cmdLoadPalette->isEnabled());
        QVERIFY(!w->mnuExportPrevPal->isEnabled());
        fillGrid(w->txtPrevPal, RomBuilder::palette(1));
        QVERIFY(w->mnuExportPrevPal->isEnabled());
        // Cutting one digit from box 0 breaks both conditions at once: the first code is
        // unfinished and the grid no longer holds sixteen codes.
        w->txtPrevPal[0]->backspace();
        QVERIFY(!w->cmdLoadPalette->isEnabled());
        QVERIFY(!w->mnuExportPrevPal->isEnabled());
    }

    // Boxes are filled by index moves, by Copy and by Clear, and all of these run through the same
    // change handling as typing. The steps build on one another, so the banks and indexes left by
    // one are the start of the next.
    void bulkFillsSteerTheChangeHandling()
    {
        TestApp app;
        frmMain *w = openRom(app);
        const QStringList colours = RomBuilder::palette(3);
        w->txtOffset->setText(QStringLiteral("1000"));

        // Filling from the bank (an index move): nothing stored, the commands from the bank.
        PaletteDocument::Bank bank;
        // Only palette 2 gets colours. Palette 1 stays empty, so a colour that turns up there was
        // stored under the wrong index.
        for (int c = 0; c < 16; ++c)
            bank[PaletteDocument::cell(2, c)] = colours[c];
        setChangedBank(w, bank);
        moveChanged(w, 2);
        moveChanged(w, 1);
        // Going from 2 back to 1 refills the boxes; had that refill been stored while the index
        // was changing, palette 2's colours would now stand in palette 1.
        QCOMPARE(bankCodes(changedBank(w), 1), emptyGrid);
        QVERIFY(!w->cmdReplacePalette->isEnabled());
        moveChanged(w, 2);
        QCOMPARE(w->picChgPreview[1]->color(), ColorRefToColor(ColorCodeToColorRef(colours[1])));

        // Copying: stored under the index on screen.
        moveChanged(w, 1);
        enterSearchMode(w);
        fillGrid(w->txtPrevPal, RomBuilder::palette(4));
        w->mnuCopyPal->trigger();
        QCOMPARE(bankCodes(changedBank(w), 1), RomBuilder::palette(4));
        // The grid is full after Copy, yet Replace stays off: the window is in search mode and
        // nothing has been found so far.
        QVERIFY(!w->cmdReplacePalette->isEnabled());

        // Clearing: an emptied box stands and empties its bank cell.
        w->mnuClearPal2->trigger();
        QCOMPARE(changedBank(w)[5], QString());
        QCOMPARE(w->picChgPreview[5]->color(), QColor(Qt::white));

        // Filling the actual grid from its bank in search mode: Copy and Clear from the grid,
        // "Search" and Export too.
        setActualBank(w, bank);
        moveActual(w, 2);
        QVERIFY(w->mnuCopyPal->isEnabled());
        QVERIFY(w->mnuClearPal->isEnabled());
        QVERIFY(w->mnuExportPrevPal->isEnabled());
        QVERIFY(w->cmdLoadPalette->isEnabled());
    }

    // A waiting colour answer is taken on activation as typing would; one too short to hold a
    // code waits on.
    void colourAnswerOnActivation_data()
    {
        // The type must match the streamed value exactly, which is why the helper below wraps its
        // reply in an optional. An empty replyAfter means that the reply has been used up.
        QTest::addColumn<std::optional<ColorReply>>("reply");
        QTest::addColumn<QString>("replyAfter");
        QTest::addColumn<bool>("actual");
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("code");
        const auto reply = [](const ColorRequest &request, const char *code) {
            return std::optional(ColorReply{request, QString::fromLatin1(code)});
        };
        QTest::newRow("changed box 3") << reply(ColorRequest::changed(3, 0), "FF7F") << "" << false << 3 << "FF7F";
        QTest::newRow("changed box 15, invalid") << reply(ColorRequest::changed(15, 0), "7FFF") << "" << false << 15 << "7FFF";
        QTest::newRow("actual box 12") << reply(ColorRequest::actual(12, 0), "FF7F") << "" << true << 12 << "FF7F";
        QTest::newRow("another window's reply") << reply(ColorRequest::gradientEnd(0), "FF7F") << "" << false << 1 << "";
        // Boxes count from 0 to 15, so 16 and -1 lie just outside. Such replies are used up
        // without filling a box, and the box column names the nearest real one, which must stay
        // empty.
        QTest::newRow("no such box") << reply(ColorRequest::changed(16, 0), "FF7F") << "" << false << 15 << "";
        QTest::newRow("negative box") << reply(ColorRequest::changed(-1, 0), "FF7F") << "" << false << 0 << "";
        QTest::newRow("short reply stays") << reply(ColorRequest::changed(0, 0), "FF7") << "FF7Ch0" << false << 0 << "";
        QTest::newRow("not a code") << reply(ColorRequest::changed(2, 0), "12G4") << "" << false << 2 << "";
    }
    void colourAnswerOnActivation()
    {
        QFETCH(std::optional<ColorReply>, reply);
        QFETCH(QString, replyAfter);
        QFETCH(bool, actual);
        QFETCH(int, box);
        QFETCH(QString, code);
        TestApp app;
        frmMain *w = openRom(app);
        // Search mode is on for all rows: the answer is taken as typing would be, and the actual
        // grid takes typing only in this mode.
        enterSearchMode(w);
        w->takeColorReply(*reply);
        w->activate();
        QCOMPARE(waitingReply(w->pendingColorReply()), replyAfter);
        const auto &boxes = actual ? w->txtPrevPal : w->txtChgPal;
        QCOMPARE(boxes[box]->text(), code);
        // An answer may touch its own box only, so the other fifteen positions are checked in both
        // grids.
        for (int c = 0; c < 16; ++c) {
            if (c != box) {
                QCOMPARE(w->txtPrevPal[c]->text(), QString());
                QCOMPARE(w->txtChgPal[c]->text(), QString());
            }
        }
        // For a code with bit 15 set, such as "7FFF", the box is filled all the same and the
        // invalid background marks it.
        if (!code.isEmpty()) {
            ColorGrid *grid = actual ? w->prevGrid : w->chgGrid;
            QCOMPARE(grid->swatches[box]->color(), ColorRefToColor(ColorCodeToColorRef(code)));
            QCOMPARE(grid->backColor(box), IsValidColorCode(code) ? QColor(Qt::white) : invalidBack);
            if (!actual)
                QCOMPARE(changedBank(w)[box], code);
        }
    }

    // Here the real activation of the window takes the reply, where the test above calls
    // activate() itself. The reply has to be waiting before the window is shown.
    void activationTakesTheAnswer()
    {
        TestApp app;
        frmMain *w = openRom(app);
        w->takeColorReply(ColorReply{ColorRequest::changed(3, 0), QStringLiteral("E003")});
        QVERIFY(showActive(w));
        QCOMPARE(w->txtChgPal[3]->text(), QStringLiteral("E003"));
        QVERIFY(!w->pendingColorReply());
    }
};

// Supplies main() with the application object that widgets need. The moc file is included after
// the class because a Q_OBJECT class defined in a .cpp file has its generated code compiled along
// with it.
QTEST_MAIN(TstFrmMainGrids)
#include "tst_frmmain_grids.moc"
