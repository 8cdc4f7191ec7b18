// Opening a ROM from the command line, by a drop and from Recent ROMs; the folders the file
// dialogs start in; Enter, Esc and the added shortcuts; offsets and colours pasted as other
// tools write them; Copy colours as text.
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "toolkit/modMain.h"
#include "bookmarks/modINI.h"
#include "editor/frmMain.h"
#include "support/MainWindowFixture.h"
#include "support/RomBuilder.h"
#include "support/TestApp.h"
#include "toolkit/Strings.h"
#include "tools/frmCalc.h"
#include "tools/frmGradient.h"
#include "widgets/ColorGrid.h"
#include "widgets/CommandAction.h"

namespace {

// A drop of urls on a widget: whether the drag was accepted when it entered.
bool dragAccepted(QWidget *target, const QList<QUrl> &urls, bool drop)
{
    // The events keep only a pointer to this object, which may live on the stack because sendEvent
    // returns after the handler has run.
    QMimeData data;
    data.setUrls(urls);
    const QPoint where(20, 20);
    QDragEnterEvent enter(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    // As in a real drag, the drop follows only if the widget accepted the drag on entry. A refused
    // drag therefore ends here, and the caller can check that nothing was opened.
    if (drop && enter.isAccepted()) {
        QDropEvent dropped(QPointF(where), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &dropped);
    }
    return enter.isAccepted();
}

// Text put into a box as Ctrl+V does.
void paste(QLineEdit *box, const QString &text)
{
    // The text goes through the clipboard and the paste key, not setText, so that the box's own
    // paste handling does the converting. The box needs the focus, so the window must be active
    // before this is called.
    QGuiApplication::clipboard()->setText(text);
    box->setFocus();
    QTest::keySequence(box, QKeySequence::Paste);
}

// Emits by hand the signal a menu gives just before it opens, so that entries renewed at that
// moment are up to date without a popup on screen. Call it before reading the menu's actions, even
// when the returned texts are not needed.
QStringList recentEntries(frmMain *w)
{
    emit w->mnuRecentRoms->aboutToShow();
    QStringList entries;
    for (QAction *item : w->mnuRecentRoms->actions())
        entries << item->text();
    return entries;
}

// The window of a new start of the program over the same data folder.
void restart(TestApp &app)
{
    app.registry.reset();
    AppContext context;
    context.dataDir = app.dir.path();
    context.dialogs = &app.dialogs;
    context.chooser = &app.chooser;
    context.launcher = &app.launcher;
    app.registry = std::make_unique<FormRegistry>(context);
}

} // namespace

// Each test works in its own TestApp, hence in its own data folder and clear of the others' recent
// files. Tests that press keys call showActive first, because keyboard focus exists only in an
// active window.
class TstFrmMainDesktop : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initTestResources(); }

    void commandLineOpensTheRom()
    {
        TestApp app;
        // The section name equals the code given to the ROM below, which is how the bookmarks are
        // matched to it. Its two entries account for the count of 2 checked further on.
        writeFile(bookmarkFilePath(app.dir.path()), "[ABCD]\r\nTitle=00000100\r\nMap=00000200\r\n");
        const QString rom = RomBuilder(0x1000, "ABCD").write(app.path(QStringLiteral("game.gba")));
        frmMain *w = app.registry->form<frmMain>();
        // The list is a whole command line: the program name comes first and "-x" is an option, so
        // the ROM has to be found as the first argument that is neither.
        w->openFromCommandLine({QStringLiteral("zixara"), QStringLiteral("-x"), rom});
        QCOMPARE(w->lblROMName->text(), QStringLiteral("ROM: [ABCD] game.gba"));
        QVERIFY(w->cboLoadedBookmark->isEnabled());
        QCOMPARE(w->cboLoadedBookmark->count(), 2);
        // Asks the window for its focus widget, not the application, because the window has not
        // been shown here.
        QCOMPARE(w->focusWidget(), w->txtOffset);
        QVERIFY(app.chooser.requests.isEmpty());

        // A name that is no file is reported and opens nothing; what was open stays open.
        w->openFromCommandLine({QStringLiteral("zixara"), app.path(QStringLiteral("none.gba"))});
        QCOMPARE(w->lblROMName->text(), QStringLiteral("ROM: [ABCD] game.gba"));
        QCOMPARE(app.dialogs.shown.size(), 1);
        // A second, untouched program covers the same failure with nothing open before: the label
        // must stay at "None", where the first window kept its ROM.
        TestApp fresh;
        frmMain *started = fresh.registry->form<frmMain>();
        started->openFromCommandLine({QStringLiteral("zixara"), fresh.path(QStringLiteral("none.gba"))});
        QCOMPARE(started->lblROMName->text(), QStringLiteral("ROM: None"));
        QCOMPARE(fresh.dialogs.shown.size(), 1);
    }

    void dropOpensOneRomAndRefusesTheRest()
    {
        TestApp app;
        frmMain *w = app.registry->form<frmMain>();
        const QString first = RomBuilder(0x1000, "AAAA").write(app.path(QStringLiteral("a.gba")));
        const QString second = RomBuilder(0x1000, "BBBB").write(app.path(QStringLiteral("b.gba")));
        QVERIFY(QDir(app.dir.path()).mkdir(QStringLiteral("folder")));

        QVERIFY(dragAccepted(w, {QUrl::fromLocalFile(first)}, true));
        QCOMPARE(w->lblROMName->text(), QStringLiteral("ROM: [AAAA] a.gba"));

        // Three kinds of drop are refused on entry: a folder, more than one file, and an address
        // that is not a local file. The second list begins with a valid ROM, so it also shows that
        // the window does not simply take the first.
        QVERIFY(!dragAccepted(w, {QUrl::fromLocalFile(app.path(QStringLiteral("folder")))}, true));
        QVERIFY(!dragAccepted(w, {QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)}, true));
        QVERIFY(!dragAccepted(w, {QUrl(QStringLiteral("https://example.org/b.gba"))}, true));
        QCOMPARE(w->lblROMName->text(), QStringLiteral("ROM: [AAAA] a.gba"));

        // Over the offset box the ROM opens too, rather than its path being typed in.
        QVERIFY(dragAccepted(w->txtOffset, {QUrl::fromLocalFile(second)}, true));
        QCOMPARE(w->lblROMName->text(), QStringLiteral("ROM: [BBBB] b.gba"));
        QVERIFY(app.dialogs.shown.isEmpty());
    }

    void recentRomsListOrderAndSurviveARestart()
    {
        TestApp app;
        frmMain *w = app.registry->form<frmMain>();
        // With no ROM opened yet the list is empty, and the submenu is greyed instead of opening
        // with nothing in it.
        QVERIFY(!w->mnuRecentRoms->menuAction()->isEnabled());
        // Recent ROMs stands after a separator, before Exit.
        const QList<QAction *> file = w->mnuFile->actions();
        const int at = file.indexOf(w->mnuRecentRoms->menuAction());
        QVERIFY(file.at(at - 1)->isSeparator());
        QVERIFY(file.at(at + 1)->isSeparator());
        QCOMPARE(file.at(at + 2), w->mnuExit);
        QCOMPARE(file.last(), w->mnuExit);

        QStringList paths;
        for (int k = 0; k < 10; ++k)
            paths << RomBuilder(0x1000).write(app.path(QStringLiteral("rom%1.gba").arg(k)));
        // Nine ROMs are opened, one more than the list holds, so the oldest, rom0, has to drop
        // out. Each answer is queued before the command that asks for it.
        for (int k = 0; k < 9; ++k) {
            app.chooser.answer(paths[k]);
            w->mnuOpenROM_Click();
        }
        w->OpenRomFile(paths[3]);  // opened again: moves to the top
        // After the loop the list reads 8, 7, 6, 5, 4, 3, 2, 1. Opening 3 again moves it to the
        // front without a second entry, which gives 3, 8, 7, 6, 5, 4, 2, 1.
        const QStringList expected = {paths[3], paths[8], paths[7], paths[6], paths[5], paths[4], paths[2], paths[1]};
        QCOMPARE(w->recentRoms(), expected);
        QStringList texts = recentEntries(w);
        QCOMPARE(texts.size(), 8);
        // The "&" makes the number the entry's access key in the menu.
        QCOMPARE(texts.first(), QStringLiteral("&1 ") + QDir::toNativeSeparators(paths[3]));

        // Removed before the restart: the stored list must still hold the path, and only the menu
        // entry shows that the file is gone.
        QVERIFY(QFile::remove(paths[8]));
        restart(app);
        w = app.registry->form<frmMain>();
        QCOMPARE(w->recentRoms(), expected);
        recentEntries(w);
        const QList<QAction *> items = w->mnuRecentRoms->actions();
        QVERIFY(items.at(0)->isEnabled());
        QVERIFY(!items.at(1)->isEnabled());  // greyed: the file is gone

        // Entry 2 is rom7, by the order above. Opening from the menu counts as a use like any
        // other, so the ROM moves to the top.
        items.at(2)->trigger();
        QCOMPARE(w->lblROMName->text(), QStringLiteral("ROM: [ABCD] rom7.gba"));
        QCOMPARE(w->recentRoms().first(), paths[7]);
    }

    void dialogsStartInTheFolderLastUsed()
    {
        TestApp app;
        QDir(app.dir.path()).mkpath(QStringLiteral("roms"));
        QDir(app.dir.path()).mkpath(QStringLiteral("palettes"));
        const QString rom = RomBuilder(0x1000).raw(0, RomBuilder::palette(1)).write(app.path(QStringLiteral("roms/game.gba")));
        frmMain *w = app.registry->form<frmMain>();
        app.chooser.answer(rom);
        w->mnuOpenROM_Click();
        // Export needs an actual palette, so one is loaded from offset 0, where the builder put
        // it.
        load(w, QStringLiteral("0"));
        app.chooser.answer(app.path(QStringLiteral("palettes/out.pal")), 1);
        w->mnuExportPrevPal->trigger();
        QVERIFY(QFile::exists(app.path(QStringLiteral("palettes/out.pal"))));

        restart(app);
        w = app.registry->form<frmMain>();
        // No answer is queued, so the chooser returns as if cancelled, but it still records the
        // request with the folder it was to start in.
        w->mnuOpenROM_Click();  // cancelled
        QCOMPARE(app.chooser.requests.last().initialDir, app.path(QStringLiteral("roms")));
        w->OpenRomFile(rom);
        // The folder was last used to export the actual palette, and importing the changed one
        // starts there too. The ROM opened in between lies in another folder and must not alter
        // it.
        w->mnuImportChgPal->trigger();  // cancelled
        QCOMPARE(app.chooser.requests.last().initialDir, app.path(QStringLiteral("palettes")));
    }

    void enterInTheOffsetBoxLoads()
    {
        TestApp app;
        frmMain *w = openRom(app, RomBuilder(0x1000).raw(0x40, RomBuilder::palette(2)));
        QVERIFY(showActive(w));
        QCOMPARE(QApplication::focusWidget(), w->txtOffset);
        // Only two digits are typed; loading pads them to the eight-digit form checked below.
        QTest::keyClicks(w->txtOffset, QStringLiteral("40"));
        QTest::keyClick(w->txtOffset, Qt::Key_Return);
        QCOMPARE(gridCodes(w->txtPrevPal), RomBuilder::palette(2));
        QCOMPARE(w->txtOffset->text(), QStringLiteral("00000040"));

        // With Load off, Enter does nothing.
        w->txtOffset->clear();
        QVERIFY(!w->cmdLoadPalette->isEnabled());
        // Key_Enter is the key on the number pad and Key_Return the main one; the test uses both,
        // since Qt reports them as different keys.
        QTest::keyClick(w->txtOffset, Qt::Key_Enter);
        QCOMPARE(w->txtOffset->text(), QString());
        QVERIFY(app.dialogs.shown.isEmpty());

        // In search mode Enter runs Search.
        enterSearchMode(w);
        // Three colours are enough to search with: the grid need not be complete, and the match at
        // 0x40 is found from these alone.
        fillGrid(w->txtPrevPal, RomBuilder::palette(2).mid(0, 3));
        w->txtOffset->setFocus();
        QTest::keyClick(w->txtOffset, Qt::Key_Return);
        QCOMPARE(w->txtOffset->text(), QStringLiteral("00000040"));
    }

    void pastedOffsets_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0x") << QStringLiteral("0x1000") << QStringLiteral("00001000");
        QTest::newRow("0X, blanks") << QStringLiteral(" 0X1000 ") << QStringLiteral("00001000");
        QTest::newRow("$") << QStringLiteral("$1000") << QStringLiteral("00001000");
        // A ROM address is the file offset plus 0x08000000, so 08001000 stands for offset 0x1000,
        // the same place the other notations name.
        QTest::newRow("ROM pointer") << QStringLiteral("08001000") << QStringLiteral("00001000");
        QTest::newRow("0x ROM pointer") << QStringLiteral("0x08001000") << QStringLiteral("00001000");
        QTest::newRow("plain digits") << QStringLiteral("1000") << QStringLiteral("00001000");
    }

    void pastedOffsets()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        TestApp app;
        // The ROM is 1 MiB long, so 08001000 read as a plain offset would lie far past its end;
        // only the address reading leads to the palette at 0x1000.
        frmMain *w = openRom(app, RomBuilder(0x100000).raw(0x1000, RomBuilder::palette(3)));
        QVERIFY(showActive(w));
        w->txtOffset->clear();
        paste(w->txtOffset, text);
        w->cmdLoadPalette->click();
        QCOMPARE(w->txtOffset->text(), expected);
        QCOMPARE(gridCodes(w->txtPrevPal), RomBuilder::palette(3));
        QVERIFY(app.dialogs.shown.isEmpty());
    }

    void romAddressTyped_data()
    {
        QTest::addColumn<int>("romLength");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("then");  // "", "enter", "ctrl+l", "focus", "menu key"
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("focusStays");
        // In a 16 MiB ROM the first seven digits are still an offset inside it; in a smaller
        // one the seventh is held back until the eighth can make the address.
        QTest::newRow("16 MiB") << 0x1000000 << "08001000" << "" << "00001000" << true;
        QTest::newRow("8 MiB") << 0x800000 << "08001000" << "" << "00001000" << true;
        QTest::newRow("4 MiB") << 0x400000 << "08001000" << "" << "00001000" << true;
        // 09001000 is taken as an address too and gives offset 0x1001000. That is past a 4 MiB
        // ROM, so it is clamped to the last whole palette: 0x400000 - 0x20 = 0x3FFFE0.
        QTest::newRow("09, pointing past the end") << 0x400000 << "09001000" << "" << "003FFFE0" << false;
        // As an offset, 0800100 is 0x800100, past the end of a 4 MiB ROM, yet one more digit can
        // turn it into an address such as 08001000. Clamping now would replace the text while it
        // is still being typed.
        QTest::newRow("seven digits held") << 0x400000 << "0800100" << "" << "0800100" << true;
        QTest::newRow("seven digits, Enter") << 0x400000 << "0800100" << "enter" << "003FFFE0" << false;
        QTest::newRow("seven digits, Ctrl+L") << 0x400000 << "0800100" << "ctrl+l" << "003FFFE0" << false;
        QTest::newRow("seven digits, focus leaves") << 0x400000 << "0800100" << "focus" << "003FFFE0" << false;
        QTest::newRow("seven digits, a command key") << 0x400000 << "0900100" << "menu key" << "003FFFE0" << false;
        // Other digits past the end are clamped at once, as before.
        QTest::newRow("07 clamped at once") << 0x400000 << "0700100" << "" << "003FFFE0" << false;
        // Eight digits leave nothing to wait for, and 0A does not begin an address here, unlike 08
        // and 09, so the number is clamped as a plain offset.
        QTest::newRow("eight digits past the end") << 0x400000 << "0A001000" << "" << "003FFFE0" << false;
    }
    // Types the digits one key at a time, because the outcome depends on what the box does after
    // each. Then it performs the row's follow-up action and checks the text, the focus and, where
    // something was loaded, the colours. In the rows that end clamped, the focus has left the box.
    void romAddressTyped()
    {
        QFETCH(int, romLength);
        QFETCH(QString, typed);
        QFETCH(QString, then);
        QFETCH(QString, shown);
        QFETCH(bool, focusStays);
        TestApp app;
        // Different palettes lie at the address's target and in the last 32 bytes, so the grid
        // tells which of the two places was loaded.
        const QStringList atPointer = RomBuilder::palette(5), atEnd = RomBuilder::palette(6);
        frmMain *w = openRom(app, RomBuilder(romLength).raw(0x1000, atPointer).raw(romLength - 32, atEnd));
        QVERIFY(showActive(w));
        QTest::keyClicks(w->txtOffset, typed);
        // True for the "seven digits held" row alone; the other seven-digit rows end up clamped,
        // so their expected text differs from what was typed.
        if (typed.size() == 7 && shown == typed) {
            // Nothing that needs an offset runs on the digits held back.
            QVERIFY(!w->cmdNextPal->isEnabled());
            QVERIFY(!w->cmdPrevPal->isEnabled());
            QVERIFY(!w->imgAddBookmarks->isEnabled());
        }
        if (then == QLatin1String("enter"))
            QTest::keyClick(w->txtOffset, Qt::Key_Return);
        else if (then == QLatin1String("ctrl+l"))
            QTest::keyClick(w->txtOffset, Qt::Key_L, Qt::ControlModifier);
        else if (then == QLatin1String("focus"))
            w->txtChgPal[0]->setFocus();
        else if (then == QLatin1String("menu key"))
            QTest::keyClick(w->txtOffset, Qt::Key_B, Qt::ControlModifier);  // Bookmarks...
        QCOMPARE(w->txtOffset->text(), shown);
        QCOMPARE(QApplication::focusWidget() == w->txtOffset, focusStays);
        // Enter and Ctrl+L first settle the held digits, here by clamping, and then load from the
        // result, hence the palette at the end of the ROM.
        if (then == QLatin1String("enter") || then == QLatin1String("ctrl+l"))
            QCOMPARE(gridCodes(w->txtPrevPal), atEnd);
        // Where the address was understood, one more Return proves that the converted offset can
        // really be loaded.
        if (shown == QLatin1String("00001000")) {
            QTest::keyClick(w->txtOffset, Qt::Key_Return);
            QCOMPARE(gridCodes(w->txtPrevPal), atPointer);
        }
        QVERIFY(app.dialogs.shown.isEmpty());
    }

    void pasteFromTheContextMenu()
    {
        TestApp app;
        frmMain *w = openRom(app, RomBuilder(0x100000));
        QVERIFY(showActive(w));
        QGuiApplication::clipboard()->setText(QStringLiteral("0x08001000"));
        // The event is marked as coming from the keyboard, so no mouse press has to be imitated;
        // the position is given in box and screen coordinates.
        QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(4, 4), w->txtOffset->mapToGlobal(QPoint(4, 4)));
        QCoreApplication::sendEvent(w->txtOffset, &menuEvent);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QAction *pasteItem = nullptr;
        // A standard edit menu puts the shortcut after a tab in the item's text. Matching that
        // part finds Paste whatever language the label is in.
        for (QAction *item : menu->actions())
            if (item->text().endsWith(u'\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText)))
                pasteItem = item;
        QVERIFY(pasteItem);
        pasteItem->trigger();
        menu->close();
        QCOMPARE(w->txtOffset->text(), QStringLiteral("00001000"));
    }

    void offsetsPastTheEnd()
    {
        TestApp app;
        frmMain *w = openRom(app, RomBuilder(0x1000));
        // Connected before the box is changed, since a spy records only signals emitted after it
        // was made.
        QSignalSpy notes(w, &frmMain::statusNoted);
        // A ROM address past the ROM's end is followed, and what it points to clamped and said.
        w->txtOffset->setText(QStringLiteral("08001000"));
        // The address 08001000 points to offset 0x1000, which is exactly the ROM's length. The
        // last place with 32 bytes left is 0x1000 - 0x20 = 0xFE0.
        QCOMPARE(w->txtOffset->text(), QStringLiteral("00000FE0"));
        QCOMPARE(notes.size(), 1);
        const QString said = QStringLiteral("Past the last whole palette of the ROM: the offset is now 00000FE0.");
        QCOMPARE(notes.first().first().toString(), said);
        QCOMPARE(w->statusText(), said);
        // A prefixed text that reached the box some other way is taken as its digits.
        w->txtOffset->setText(QStringLiteral("$20"));
        QCOMPARE(w->txtOffset->text(), QStringLiteral("20"));
        // Text that is no offset in any notation is refused as before.
        w->txtOffset->setText(QStringLiteral("0xZZ"));
        QCOMPARE(w->txtOffset->text(), QString());
        QCOMPARE(app.dialogs.shown.size(), 1);
    }

    void pastedColours_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Each 8-bit channel is cut to 5 bits and the 15-bit result is written low byte first:
        // white is 0x7FFF, so FF7F; red, the lowest channel, is 0x001F, so 1F00.
        QTest::newRow("#RRGGBB white") << QStringLiteral("#FFFFFF") << QStringLiteral("FF7F");
        QTest::newRow("#rrggbb red") << QStringLiteral(" #ff0000 ") << QStringLiteral("1F00");
        QTest::newRow("0x white") << QStringLiteral("0x7FFF") << QStringLiteral("FF7F");
        // A 0x prefix marks a number, so its bytes are swapped for the box: 0x7C00 becomes 007C.
        // Without the prefix the digits are already in the box's order and are only put in upper
        // case.
        QTest::newRow("0x blue") << QStringLiteral("0x7C00") << QStringLiteral("007C");
        QTest::newRow("code") << QStringLiteral("1f00") << QStringLiteral("1F00");
        QTest::newRow("part of a code") << QStringLiteral("12") << QStringLiteral("12");
    }

    void pastedColours()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        TestApp app;
        frmMain *w = openRom(app);
        QVERIFY(showActive(w));
        paste(w->txtChgPal[5], text);
        QCOMPARE(w->txtChgPal[5]->text(), expected);
    }

    void sixteenCodesFillTheChangedGrid()
    {
        TestApp app;
        frmMain *w = openRom(app);
        QVERIFY(showActive(w));
        const QStringList codes = RomBuilder::palette(4);
        // Commas, a line break and single blanks are mixed on purpose: the first eight codes are
        // joined one way, the last eight another.
        QString text = codes.mid(0, 8).join(QStringLiteral(", ")) + QStringLiteral("\n") + codes.mid(8).join(u' ');
        // Rewrites the second code as a 0x number with its bytes swapped; a code 1F00 would become
        // 0x001F. The grid must read it back as the original code.
        text.replace(codes[1], QStringLiteral("0x") + codes[1].mid(2, 2) + codes[1].mid(0, 2));

        // Into another box the text is no colour: the box pastes as usual.
        paste(w->txtChgPal[1], text);
        QCOMPARE(w->txtChgPal[2]->text(), QString());

        paste(w->txtChgPal[0], text);
        QCOMPARE(gridCodes(w->txtChgPal), codes);
        QVERIFY(w->cmdReplacePalette->isEnabled() == w->replaceTargetKnown());

        // Copy colours as text, the last item of Edit before Undo and Redo, puts them back on
        // the clipboard.
        const QList<QAction *> editItems = w->mnuEdit->actions();
        QCOMPARE(editItems.at(editItems.size() - 4), w->mnuCopyColorsAsText);
        // Emptied first, because the clipboard still holds the pasted text. What is checked next
        // is also in plain form: bare codes with one blank between them, not the mixed notation
        // that was pasted.
        QGuiApplication::clipboard()->clear();
        w->mnuCopyColorsAsText->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), codes.join(u' '));

        // Fifteen codes are not a palette.
        fillGrid(w->txtChgPal, emptyGrid);
        paste(w->txtChgPal[0], codes.mid(1).join(u' '));
        QCOMPARE(w->txtChgPal[1]->text(), QString());
        // A marker text shows that the command leaves the clipboard alone when it has no full
        // palette to copy.
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
        w->mnuCopyColorsAsText->trigger();  // the grid is not complete
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    }

    void shortcutsAreDistinctAndShown()
    {
        TestApp app;
        frmMain *w = openRom(app);
        QHash<QKeySequence, QString> seen;
        // Searches the window's whole object tree, so actions inside menus and submenus count as
        // well as those of the window itself.
        for (QAction *action : w->findChildren<QAction *>()) {
            if (action->shortcut().isEmpty())
                continue;
            // Two enabled actions with the same key make it ambiguous in Qt, and then neither is
            // triggered; the message names the second one found.
            QVERIFY2(!seen.contains(action->shortcut()), qPrintable(action->objectName()));
            seen.insert(action->shortcut(), action->objectName());
        }
        // Load and Replace have theirs from the window (the actions above), whatever their
        // captions.
        QCOMPARE(seen.value(QKeySequence(QStringLiteral("Ctrl+L"))), QStringLiteral("cmdLoadPaletteKey"));
        QCOMPARE(seen.value(QKeySequence(QStringLiteral("Ctrl+R"))), QStringLiteral("cmdReplacePaletteKey"));
        for (const char *name : {"mnuCopyPal", "mnuImportPrevPal", "mnuExportPrevPal", "mnuImportChgPal", "mnuExportChgPal"})
            QVERIFY2(!findAction(w, name)->shortcut().isEmpty(), name);
        // The designed ones stay as they were.
        QCOMPARE(findAction(w, "mnuOpenROM")->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
        QCOMPARE(findAction(w, "mnuNextPal")->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));

        QCOMPARE(w->cmdLoadPalette->toolTip(), QStringLiteral("Load (Ctrl+L)"));
        QCOMPARE(w->imgImportChgPal->toolTip(), w->imgImportChgPal->property("ToolTipText").toString() + QStringLiteral(" (Ctrl+Shift+I)"));
        // The tooltip follows the caption: Search in search mode.
        enterSearchMode(w);
        // The tooltip is read after a ToolTip event, which Qt sends when the mouse rests on a
        // widget, so a text brought up to date at that moment is the one compared.
        QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), w->cmdLoadPalette->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(w->cmdLoadPalette, &tip);
        // The "&" marks the caption's access key and does not belong in a tooltip; it is removed
        // from a copy of the text, not from the button.
        QCOMPARE(w->cmdLoadPalette->toolTip(), w->cmdLoadPalette->text().remove(u'&') + QStringLiteral(" (Ctrl+L)"));
    }

    // Every key a menu or a tooltip shows works wherever the focus is in the window, unless the
    // focused box uses the key itself; Ctrl+L searches from the colour box just typed into.
    void shownKeysWorkWhereverTheFocusIs()
    {
        TestApp app;
        const QStringList colours = RomBuilder::palette(2);
        frmMain *w = openRom(app, RomBuilder(0x4000).raw(0x300, colours));
        QVERIFY(showActive(w));
        enterSearchMode(w);
        w->txtPrevPal[0]->setFocus();
        // Each digit goes to whichever widget has the focus by then, not to a fixed box, so the
        // check below would notice if typing had moved the focus on.
        for (const QChar key : colours[0])
            QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
        QCOMPARE(QApplication::focusWidget(), w->txtPrevPal[0]);
        QTest::keyClick(w->txtPrevPal[0], Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(w->txtOffset->text(), QStringLiteral("00000300"));
        QCOMPARE(w->searchStart(), QStringLiteral("301"));

        // Each command is counted instead of run, so that none closes or resets the window.
        struct Shown { QKeySequence keys; QString name; std::function<int()> count; };
        QList<Shown> keys;
        // Held by pointer because a QSignalSpy cannot be copied and the counting lambdas keep its
        // address: the vector may move its elements as it grows, but the spies stay where they
        // are.
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (QAction *action : w->findChildren<QAction *>()) {
            // The actions whose names end in "Key" serve Load and Replace. Those two are counted
            // at their buttons below, which also proves that the key reaches the button.
            if (action->shortcut().isEmpty() || action->objectName().endsWith(QLatin1String("Key")))
                continue;
            // Cuts the connections from the action to the window before the action is enabled, so
            // a key press is still counted by the spy but runs no command of the window.
            QObject::disconnect(action, nullptr, w, nullptr);
            action->setEnabled(true);
            spies.push_back(std::make_unique<QSignalSpy>(action, &QAction::triggered));
            QSignalSpy *spy = spies.back().get();
            keys.append({action->shortcut(), action->objectName(), [spy] { return int(spy->count()); }});
        }
        for (const auto &[button, shown] : {std::pair{w->cmdLoadPalette, QStringLiteral("Ctrl+L")},
                                             std::pair{w->cmdReplacePalette, QStringLiteral("Ctrl+R")}}) {
            QObject::disconnect(button, nullptr, w, nullptr);
            button->setEnabled(true);
            QVERIFY(button->toolTip().endsWith(QStringLiteral(" (") + shown + u')'));
            spies.push_back(std::make_unique<QSignalSpy>(button, &QPushButton::clicked));
            QSignalSpy *spy = spies.back().get();
            keys.append({QKeySequence(shown), button->objectName(), [spy] { return int(spy->count()); }});
        }
        // Guards the loops below: with hardly any keys collected they would pass without having
        // tested much.
        QVERIFY(keys.size() >= 15);

        QList<QWidget *> places;
        // Gathers the widgets that can take the focus right now. Combo boxes and classes derived
        // from them are left out.
        for (QWidget *widget : w->findChildren<QWidget *>()) {
            if (widget->isVisible() && widget->isEnabled() && widget->focusPolicy() != Qt::NoFocus
                && !widget->inherits("QComboBox"))
                places << widget;
        }
        QVERIFY(places.contains(w->txtChgPal[15]) && places.contains(w->txtOffset));
        int tried = 0;
        for (QWidget *place : std::as_const(places)) {
            for (const Shown &shown : std::as_const(keys)) {
                const QKeyCombination combination = shown.keys[0];
                place->setFocus();
                QCOMPARE(QApplication::focusWidget(), place);
                // Before using a key as a shortcut, Qt asks the focused widget with this event;
                // accepting it claims the key as ordinary input. A new event counts as accepted,
                // so it has to be set to ignored first, or each box would seem to claim each key.
                QKeyEvent asked(QEvent::ShortcutOverride, combination.key(), combination.keyboardModifiers());
                asked.ignore();
                QCoreApplication::sendEvent(place, &asked);
                if (asked.isAccepted())
                    continue;  // the box's own key
                // The spies count over the whole test, so each press is judged by the difference,
                // which must be exactly one.
                const int before = shown.count();
                QTest::keyClick(place, combination.key(), combination.keyboardModifiers());
                QVERIFY2(shown.count() == before + 1,
                         qPrintable(shown.name + u' ' + shown.keys.toString() + QStringLiteral(" in ") + place->objectName()));
                ++tried;
            }
        }
        // Shows that the skipping above did not swallow all the combinations.
        QVERIFY(tried > 0);
    }

    void escapeClosesTheToolWindows()
    {
        TestApp app;
        frmMain *w = openRom(app);
        QVERIFY(showActive(w));
        w->mnuCalc->trigger();
        frmCalc *calc = app.registry->form<frmCalc>();
        // The tool window is made active before the key is sent, so that Escape acts on it and not
        // on the main window.
        QApplication::setActiveWindow(calc);
        QVERIFY(QTest::qWaitForWindowActive(calc));
        QTest::keyClick(calc, Qt::Key_Escape);
        // Escape has to unload the form, not just hide it, so the registry must no longer know it.
        // The pointer taken above must not be used from here on.
        QVERIFY(!app.registry->isLoaded<frmCalc>());

        w->mnuGradient->trigger();
        frmGradient *gradient = app.registry->form<frmGradient>();
        QApplication::setActiveWindow(gradient);
        QVERIFY(QTest::qWaitForWindowActive(gradient));
        QTest::keyClick(gradient, Qt::Key_Escape);
        QVERIFY(!app.registry->isLoaded<frmGradient>());
    }
};

// Makes main() with a widget application around this class; the .moc include must stay below the
// class, because the generated code refers to it.
QTEST_MAIN(TstFrmMainDesktop)
#include "tst_frmmain_desktop.moc"
