// Copy and the two Clear commands of the main window, with their scope popups.
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include "toolkit/modMain.h"
#include "editor/frmMain.h"
#include "support/MainWindowFixture.h"
#include "support/RomBuilder.h"
#include "support/TestApp.h"
#include "widgets/ColorGrid.h"
#include "widgets/CommandAction.h"
#include "widgets/Swatch.h"

namespace {

// Triggers the first item of a scope pair and checks that it took the mark. It suits a freshly
// made window only: with "All Palettes" already marked, the trigger would move the mark to the
// other item. A failed check returns from this helper alone, so the calling test records the
// failure and goes on.
void chooseAllPalettes(std::array<QAction *, 2> &scope)
{
    scope[0]->trigger();
    QVERIFY(scope[0]->isChecked());
}

// A ROM with three palettes: raw at 0x100 and 0x200, compressed at 0x300.
RomBuilder threePalettes()
{
    // A raw palette takes 32 bytes, 16 colours of two bytes, so the one at 0x100 ends at 0x11F,
    // well clear of the next. Different numbers give different colours, which lets a comparison
    // tell which palette landed where.
    return RomBuilder(0x4000)
        .raw(0x100, RomBuilder::palette(1))
        .raw(0x200, RomBuilder::palette(2))
        .compressed(0x300, RomBuilder::palette(3));
}

} // namespace

// Each test, and each data row of it, builds its own TestApp and window, so marks, banks and grids
// never carry over from one case to the next.
class TstFrmMainCopyClear : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initTestResources(); }

    void scopeMarksMoveOnEveryChoice_data()
    {
        // The rows hold the common part of the object names; the test adds "(0)" for "All
        // Palettes" and "(1)" for "Only Active Palette".
        QTest::addColumn<QString>("popup");
        QTest::newRow("copy") << "mnuCopyAllPalettes";
        QTest::newRow("clear actual") << "mnuAllPalettes";
        QTest::newRow("clear changed") << "mnuAllPalettes2";
    }
    void scopeMarksMoveOnEveryChoice()
    {
        QFETCH(QString, popup);
        TestApp app;
        // No ROM is opened here: the scope items can be chosen on a window that has just been
        // made.
        frmMain *w = app.registry->form<frmMain>();
        QAction *all = findAction(w, popup + QStringLiteral("(0)"));
        QAction *active = findAction(w, popup + QStringLiteral("(1)"));
        QVERIFY(all && active);
        // At start: "Only Active Palette".
        QVERIFY(!all->isChecked());
        QVERIFY(active->isChecked());
        // The mark changes sides on each trigger, whichever item is chosen. From the start it runs
        // active, all, active, all, active, so the last two steps differ from an ordinary
        // exclusive group, where choosing the marked item changes nothing.
        const struct { QAction *chosen; bool allMarked; } steps[] = {
            {all, true},       // to "All Palettes"
            {active, false},   // and back
            {active, true},    // the marked item: the mark still moves
            {all, false},      // the same for "All Palettes"
        };
        for (const auto &step : steps) {
            step.chosen->trigger();
            QCOMPARE(all->isChecked(), step.allMarked);
            QCOMPARE(active->isChecked(), !step.allMarked);
        }
    }

    void rightPressOpensTheScopePopup_data()
    {
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("popup");
        QTest::addColumn<bool>("available");
        // Three buttons in two states make six rows; the state goes into the row name so that a
        // failure tells which half broke.
        for (bool available : {true, false}) {
            const char *state = available ? "available" : "unavailable";
            QTest::addRow("copy, %s", state) << "imgCopyPal" << "mnuCopyOptions" << available;
            QTest::addRow("clear actual, %s", state) << "imgClearPal" << "mnuClearOptions" << available;
            QTest::addRow("clear changed, %s", state) << "imgClearPal2" << "mnuClearOptions2" << available;
        }
    }
    void rightPressOpensTheScopePopup()
    {
        QFETCH(QString, image);
        QFETCH(QString, popup);
        QFETCH(bool, available);
        TestApp app;
        frmMain *w = openRom(app);
        // The popup's visibility is what gets checked, so the window has to be really on screen
        // before the mouse events are sent.
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        auto *button = w->findChild<ImageButton *>(image);
        auto *menu = w->findChild<QMenu *>(popup);
        QVERIFY(button && menu);
        if (available) {
            // Search mode with a colour typed: Copy and both Clears are on.
            enterSearchMode(w);
            w->txtPrevPal[0]->setText(QStringLiteral("1F00"));
            // The order matters: the typed colour turns on Copy and the actual Clear, and running
            // Copy then fills the changed grid, which is what turns on the changed Clear.
            w->mnuCopyPal->trigger();
        }
        for (QAction *command : {w->mnuCopyPal, w->mnuClearPal, w->mnuClearPal2})
            QCOMPARE(command->isEnabled(), available);

        // Press and release are sent apart to show that the press alone opens the popup. On an
        // unavailable button the same press must open nothing.
        QTest::mousePress(button, Qt::RightButton);
        QCOMPARE(menu->isVisible(), available);
        // Closed by hand before the release, so that the left press further down starts with no
        // popup open and its check means something.
        menu->hide();
        QTest::mouseRelease(button, Qt::RightButton);
        // Opening the popup changes no scope.
        QVERIFY(menu->actions().at(1)->isChecked());
        QVERIFY(!menu->actions().at(0)->isChecked());
        // The left button is the command itself, never the popup.
        QTest::mousePress(button, Qt::LeftButton);
        QVERIFY(!menu->isVisible());
        QTest::mouseRelease(button, Qt::LeftButton);
    }

    void copyTakesTheGridIntoTheChangedIndexOnScreen_data()
    {
        QTest::addColumn<bool>("byImage");
        QTest::newRow("menu") << false;
        QTest::newRow("image") << true;
    }
    // Before the copy, actual palettes 1 and 2 are loaded with 2 on screen, changed palette 3
    // holds one typed colour, and the empty changed palette 5 is on screen. A copy into a wrong
    // index, or of a wrong one, would show in one of the bank checks.
    void copyTakesTheGridIntoTheChangedIndexOnScreen()
    {
        QFETCH(bool, byImage);
        TestApp app;
        frmMain *w = openRom(app, threePalettes());
        load(w, QStringLiteral("100"), false);
        moveActual(w, 2);
        load(w, QStringLiteral("200"), false);
        moveChanged(w, 3);
        w->txtChgPal[0]->setText(QStringLiteral("1F00"));
        moveChanged(w, 5);
        // Changed palette 3 has a colour by now, yet Clear is off: it follows the palette on
        // screen, here the empty number 5.
        QVERIFY(!w->mnuClearPal2->isEnabled());

        if (byImage)
            w->imgCopyPal->click();
        else
            w->mnuCopyPal->trigger();
        QCOMPARE(gridCodes(w->txtChgPal), RomBuilder::palette(2));
        QCOMPARE(w->picChgPreview[1]->color(), w->picPrevPreview[1]->color());
        QCOMPARE(bankCodes(changedBank(w), 5), RomBuilder::palette(2));
        // The other changed palettes are untouched, the actual bank too.
        QCOMPARE(bankCodes(changedBank(w), 2), emptyGrid);
        // The palette number counts from 1 as in the index box, the colour within it from 0; this
        // is the 1F00 typed into the first box of changed palette 3.
        QCOMPARE(changedBank(w)[PaletteDocument::cell(3, 0)], QStringLiteral("1F00"));
        QCOMPARE(bankCodes(changedBank(w), 1), emptyGrid);
        QCOMPARE(bankCodes(actualBank(w), 2), RomBuilder::palette(2));
        QVERIFY(w->mnuClearPal2->isEnabled());
        QVERIFY(w->imgClearPal2->isEnabled());
        QVERIFY(w->mnuImportChgPal->isEnabled());
        QVERIFY(w->mnuExportChgPal->isEnabled());
        QVERIFY(w->cmdReplacePalette->isEnabled());
    }

    // Copy, both Clears and Copy colours as text say in the status line what they did.
    void commandsSayWhatTheyDid_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("all");
        QTest::addColumn<QString>("said");
        QTest::newRow("Copy") << "mnuCopyPal" << false << "Copied actual palette 2 into changed palette 5";
        QTest::newRow("Copy, all") << "mnuCopyPal" << true << "Copied all actual palettes into the changed palettes";
        QTest::newRow("Clear actual") << "mnuClearPal" << false << "Cleared actual palette 2";
        QTest::newRow("Clear actual, all") << "mnuClearPal" << true << "Cleared all actual palettes";
        QTest::newRow("Clear changed") << "mnuClearPal2" << false << "Cleared changed palette 5";
        QTest::newRow("Clear changed, all") << "mnuClearPal2" << true << "Cleared all changed palettes";
        QTest::newRow("Copy colours as text") << "mnuCopyColorsAsText" << false
                                              << "Copied the 16 colours of changed palette 5 as text";
    }
    void commandsSayWhatTheyDid()
    {
        QFETCH(QString, command);
        QFETCH(bool, all);
        QFETCH(QString, said);
        TestApp app;
        frmMain *w = openRom(app, threePalettes());
        moveActual(w, 2);
        load(w, QStringLiteral("200"), false);
        moveChanged(w, 5);
        // Clear changed and Copy colours as text need something in the changed grid. For Copy it
        // stays empty, since the command fills it itself.
        if (command != QLatin1String("mnuCopyPal"))
            fillGrid(w->txtChgPal, RomBuilder::palette(1));
        if (all) {
            // Each command has a scope pair of its own, so "All Palettes" must be chosen in the
            // pair belonging to the command under test. The reference avoids copying the array.
            auto &scope = command == QLatin1String("mnuCopyPal") ? w->mnuCopyAllPalettes
                : command == QLatin1String("mnuClearPal") ? w->mnuAllPalettes : w->mnuAllPalettes2;
            chooseAllPalettes(scope);
        }
        if (command == QLatin1String("mnuClearPal"))
            enterSearchMode(w);  // where the actual grid can be cleared
        // A known text goes in first, so that a message left by the loading above cannot pass for
        // the command's own.
        w->showStatus(QStringLiteral("before"));
        QAction *action = findAction(w, command);
        // Triggering a disabled QAction does nothing, so without this check a command that was off
        // would show up only as a wrong status text.
        QVERIFY(action && action->isEnabled());
        action->trigger();
        QCOMPARE(w->statusText(), said);
    }

    // With the "all" scope, Copy does two things: the changed bank becomes the actual bank, and
    // the grid takes the actual palette on screen. With actual palette 2 and changed palette 3 on
    // screen, the grid shows palette 2 while bank entry 3 is empty, as actual palette 3 is. The
    // two agree again once the index moves.
    void copyOfAllPalettesFollowsTheGridCopy()
    {
        TestApp app;
        frmMain *w = openRom(app, threePalettes());
        load(w, QStringLiteral("100"), false);
        moveActual(w, 2);
        load(w, QStringLiteral("200"), false);
        moveChanged(w, 3);
        fillGrid(w->txtChgPal, RomBuilder::palette(9));
        moveChanged(w, 4);
        // A lone colour in changed palette 4, which is off screen during the copy. Actual palette
        // 4 is empty, so the copy has to wipe this colour too.
        w->txtChgPal[0]->setText(QStringLiteral("FF7F"));
        moveChanged(w, 3);
        chooseAllPalettes(w->mnuCopyAllPalettes);

        w->mnuCopyPal->trigger();
        // The grid shows actual palette 2, while the bank became the actual bank.
        QCOMPARE(gridCodes(w->txtChgPal), RomBuilder::palette(2));
        QCOMPARE(changedBank(w), actualBank(w));
        QCOMPARE(bankCodes(changedBank(w), 3), emptyGrid);
        // Offsets belong to the actual bank only.
        QCOMPARE(loadedOffsets(w)[0], QStringLiteral("00000100"));

        // The first move leaves index 3, whose grid differs from its bank entry. If leaving stored
        // the grid, palette 2 would be written into entry 3 and the later visit to 3 would fail.
        for (int index : {1, 2, 4, 3, 16}) {
            moveChanged(w, index);
            QCOMPARE(gridCodes(w->txtChgPal), bankCodes(actualBank(w), index));
        }
        moveChanged(w, 1);
        QCOMPARE(gridCodes(w->txtChgPal), RomBuilder::palette(1));
        QVERIFY(w->mnuExportChgPal->isEnabled());
        // The scope stays until it is chosen again.
        QVERIFY(w->mnuCopyAllPalettes[0]->isChecked());
    }

    void copyOfAnIncompleteGrid()
    {
        TestApp app;
        frmMain *w = openRom(app);
        enterSearchMode(w);
        w->txtPrevPal[0]->setText(QStringLiteral("1F00"));
        w->txtPrevPal[1]->setText(QStringLiteral("7C"));
        fillGrid(w->txtChgPal, RomBuilder::palette(4));
        w->txtOffset->setText(QStringLiteral("00000100"));
        // Together with the offset box this is the state a search hit at 0x100 leaves: the box on
        // the hit, the next search starting one byte on, at 101. With a full changed grid Replace
        // is then on, so the copy can be seen turning it off.
        w->setSearchStart(QStringLiteral("101"));
        w->txtChgPal[0]->setText(QStringLiteral("0000"));
        QVERIFY(w->cmdReplacePalette->isEnabled());

        w->mnuCopyPal->trigger();
        QCOMPARE(gridCodes(w->txtChgPal).mid(0, 3), QStringList({"1F00", "7C", ""}));
        // Clear, Import and Export of the changed palette come on all the same; Replace does not.
        QVERIFY(w->mnuClearPal2->isEnabled());
        QVERIFY(w->mnuImportChgPal->isEnabled());
        QVERIFY(w->imgImportChgPal->isEnabled());
        QVERIFY(w->mnuExportChgPal->isEnabled());
        QVERIFY(!w->cmdReplacePalette->isEnabled());
    }

    void clearOfTheActualPalette_data()
    {
        QTest::addColumn<bool>("all");
        QTest::addColumn<bool>("byImage");
        QTest::newRow("active, menu") << false << false;
        QTest::newRow("active, image") << false << true;
        QTest::newRow("all palettes") << true << false;
    }
    // Actual palette 1 comes from 0x100, 3 from the compressed block at 0x300 and 4 from 0x200.
    // Ending on 3 makes the cleared palette the compressed one, so its offset and its compressed
    // flag both have something to lose.
    void clearOfTheActualPalette()
    {
        QFETCH(bool, all);
        QFETCH(bool, byImage);
        TestApp app;
        frmMain *w = openRom(app, threePalettes());
        load(w, QStringLiteral("100"), false);
        moveActual(w, 3);
        load(w, QStringLiteral("300"), true);
        moveActual(w, 4);
        load(w, QStringLiteral("200"), false);
        moveActual(w, 3);
        fillGrid(w->txtChgPal, RomBuilder::palette(5));
        // A copy by value, taken before the command, so the comparison afterwards shows whether
        // the changed bank was touched.
        const auto changedBefore = changedBank(w);
        if (all)
            chooseAllPalettes(w->mnuAllPalettes);
        // The image is available only in search mode; in offset mode the command's handler runs.
        if (byImage) {
            enterSearchMode(w);
            QVERIFY(w->imgClearPal->isEnabled());
            w->imgClearPal->click();
        } else {
            // Called directly because the menu action is off in offset mode, and triggering a
            // disabled action would not reach the handler.
            w->mnuClearPal_Click();
        }
        QCOMPARE(gridCodes(w->txtPrevPal), emptyGrid);
        QCOMPARE(w->picPrevPreview[0]->color(), QColor(Qt::white));
        QCOMPARE(w->prevGrid->backColor(0), QColor(Qt::white));
        QCOMPARE(bankCodes(actualBank(w), 3), emptyGrid);
        // These lists count from 0, while bankCodes and moveActual count from 1: entry 2 belongs
        // to actual palette 3, and entry 3 below to palette 4.
        QCOMPARE(loadedOffsets(w)[2], QString());
        QCOMPARE(loadedCompressed(w, 2), 0);
        QCOMPARE(bankCodes(actualBank(w), 1), all ? emptyGrid : RomBuilder::palette(1));
        QCOMPARE(loadedOffsets(w)[3], all ? QString() : QStringLiteral("00000200"));
        QCOMPARE(changedBank(w), changedBefore);
        for (QAction *command : {w->mnuCopyPal, w->mnuClearPal, w->mnuExportPrevPal})
            QVERIFY(!command->isEnabled());
        QVERIFY(!w->imgCopyPal->isEnabled());
        // The index, the offset box and the layout stay.
        QCOMPARE(w->txtPrevPalIndex->text(), QStringLiteral("3"));
        // Entering search mode had set the box to 00000000; in offset mode it still shows the
        // 00000300 that came back with index 3. Clear leaves either as it is.
        QCOMPARE(w->txtOffset->text(), byImage ? QStringLiteral("00000000") : QStringLiteral("00000300"));
        QVERIFY(w->chkCompressed->isChecked());

        // A cleared index brings back no offset any more.
        moveActual(w, 4);
        // Moving to an index with a remembered offset puts it in the box; an index without one
        // leaves the box alone. After clearing only palette 3, index 4 still brings 00000200, and
        // going back to 3 keeps that. After clearing all, 00000300 stays throughout.
        QCOMPARE(w->txtOffset->text(), all ? QStringLiteral("00000300") : QStringLiteral("00000200"));
        moveActual(w, 3);
        QCOMPARE(w->txtOffset->text(), all ? QStringLiteral("00000300") : QStringLiteral("00000200"));
        QCOMPARE(gridCodes(w->txtPrevPal), emptyGrid);
    }

    void clearOfTheChangedPalette_data()
    {
        QTest::addColumn<bool>("all");
        QTest::addColumn<bool>("byImage");
        QTest::newRow("active, menu") << false << false;
        QTest::newRow("active, image") << false << true;
        QTest::newRow("all palettes") << true << true;
    }
    void clearOfTheChangedPalette()
    {
        QFETCH(bool, all);
        QFETCH(bool, byImage);
        TestApp app;
        frmMain *w = openRom(app, threePalettes());
        load(w, QStringLiteral("100"), false);
        fillGrid(w->txtChgPal, RomBuilder::palette(6));
        moveChanged(w, 2);
        fillGrid(w->txtChgPal, RomBuilder::palette(7));
        // White is written FF7F, so 7FFF is another colour, and the white found in this cell
        // afterwards can only come from the clearing.
        w->txtChgPal[4]->setText(QStringLiteral("7FFF"));
        QVERIFY(w->cmdReplacePalette->isEnabled());
        const auto actualBefore = actualBank(w);
        if (all)
            chooseAllPalettes(w->mnuAllPalettes2);

        if (byImage)
            w->imgClearPal2->click();
        else
            w->mnuClearPal2->trigger();
        QCOMPARE(gridCodes(w->txtChgPal), emptyGrid);
        QCOMPARE(w->chgGrid->backColor(4), QColor(Qt::white));
        QCOMPARE(w->picChgPreview[4]->color(), QColor(Qt::white));
        QCOMPARE(bankCodes(changedBank(w), 2), emptyGrid);
        // Changed palette 1 is off screen during the command, so it tells the two scopes apart:
        // kept with the active scope, emptied with the other.
        QCOMPARE(bankCodes(changedBank(w), 1), all ? emptyGrid : RomBuilder::palette(6));
        QCOMPARE(actualBank(w), actualBefore);
        QVERIFY(!w->cmdReplacePalette->isEnabled());
        QVERIFY(!w->mnuClearPal2->isEnabled());
        QVERIFY(!w->imgClearPal2->isEnabled());
        QVERIFY(!w->mnuExportChgPal->isEnabled());
        // The actual palette's commands are not the changed Clear's business.
        QVERIFY(w->mnuCopyPal->isEnabled());
        QCOMPARE(w->txtChgPalIndex->text(), QStringLiteral("2"));
    }

    void clearInSearchModeTurnsSearchOff()
    {
        TestApp app;
        frmMain *w = openRom(app);
        enterSearchMode(w);
        fillGrid(w->txtPrevPal, RomBuilder::palette(2));
        // In search mode this button searches for the colours in the actual grid. Emptying the
        // grid leaves nothing to look for, so the button must go off along with the palette
        // commands.
        QVERIFY(w->cmdLoadPalette->isEnabled());
        QVERIFY(w->imgClearPal->isEnabled());
        w->imgClearPal->click();
        QCOMPARE(gridCodes(w->txtPrevPal), emptyGrid);
        QVERIFY(!w->cmdLoadPalette->isEnabled());
        QVERIFY(!w->mnuClearPal->isEnabled());
        QVERIFY(!w->imgClearPal->isEnabled());
        QVERIFY(!w->mnuCopyPal->isEnabled());
        QVERIFY(!w->mnuExportPrevPal->isEnabled());
    }
};

// Supplies main() with the application object the widgets need. The moc include below is required
// because the Q_OBJECT class is defined in this .cpp file rather than in a header.
QTEST_MAIN(TstFrmMainCopyClear)
#include "tst_frmmain_copyclear.moc"
