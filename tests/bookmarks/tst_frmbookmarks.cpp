/*
 * Checks the bookmark window as a user meets it, through key strokes, clicks and direct calls of
 * its handlers, against a bookmark file in INI form. Each test builds its own BookmarkFixture,
 * which holds the main window, the file and the recorded dialogs, then opens the window and
 * compares four things that must agree: the window's list and boxes, the bookmark bar of the main
 * window, the file's contents and the messages shown. Entries of the open game live in the section
 * [ABCD]; WXYZ stands for another game whose entries must survive. Questions count as answered No
 * unless a test queues an answer first.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>
#include <cerrno>
#include <optional>

#include "io/FileIo.h"
#include "toolkit/Form.h"
#include "toolkit/Strings.h"
#include "bookmarks/frmBookmarkSearch.h"
#include "bookmarks/BookmarkFixture.h"

namespace {
// Goes through key events, so the box's key filter takes part and the result is what a user would
// see after typing. Tests that want to get past the filter call setText() instead, which sends no
// key events.
QString typed(QLineEdit *box, const QString &keys)
{
    // Without this the keys would be added to whatever the selection had already filled in, and a
    // length limit would count the old text too.
    box->clear();
    QTest::keyClicks(box, keys);
    return box->text();
}
}

// Qt Test runs each private slot as a test, apart from the reserved names: a slot ending in _data
// fills the table for the slot of the same name, which then runs once per row.
class TstFrmBookmarks : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, before the first test, so the resources are there when the first fixture is
    // built.
    void initTestCase() { initTestResources(); }
    // Runs after every test and every data row, also after a failed one. Many tests compare with
    // English literals, so a language left over from switchFollowsTheLanguage would break
    // whichever test came next.
    void cleanup() { Strings::setLanguage(QStringLiteral("en-US")); }

    // --- opening, layouts and placement -------------------------------------------------------

    void emptyGameOpensInEditorWithFocusInDescription()
    {
        // The open game's section is present but empty, while the other section has an entry. A
        // count of 0 therefore also shows that entries of another game are not listed.
        BookmarkFixture f("[ABCD]\r\n[WXYZ]\r\nother=00000999\r\n");
        frmBookmarks *b = f.openWindow();
        // QApplication::focusWidget() gives a widget only while one of the application's windows
        // is active, so the focus check below has to wait for this.
        QVERIFY(QTest::qWaitForWindowActive(b));
        QVERIFY(b->isEditorLayout());
        QCOMPARE(b->windowTitle(), QStringLiteral("Bookmark Editor"));
        QCOMPARE(b->cmdSwitch->text(), QStringLiteral("View"));
        QCOMPARE(b->lstBookmark->count(), 0);
        QCOMPARE(QApplication::focusWidget(), b->txtDescription);
        // Load, change and remove have no selected entry to work on, and add has no description or
        // offset yet.
        for (QWidget *c : std::initializer_list<QWidget *>{b->cmdLoad, b->cmdChange, b->cmdRemove, b->cmdAdd})
            QVERIFY2(!c->isEnabled(), qPrintable(c->objectName()));

        // "View" is refused while the list is empty.
        const QPoint before = b->pos();
        QTest::mouseClick(b->cmdSwitch, Qt::LeftButton);
        QVERIFY(b->isEditorLayout());
        // A real switch of layout shifts the window by 3060 twips, so an unchanged position shows
        // that no part of the switch was carried out.
        QCOMPARE(b->pos(), before);
        QCOMPARE(b->client()->width(), twips(7550));
    }

    void layoutsMoveTheWindowBesideTheMainWindow()
    {
        BookmarkFixture f(fourBookmarks());
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main));
        // The window must not exist yet: its place is worked out when it opens, and here that has
        // to happen after the main window has been shown.
        QVERIFY(!f.windowLoaded());
        frmBookmarks *b = f.openWindow();
        QVERIFY(QTest::qWaitForWindowExposed(b));
        // Beside the main window, at the designed height less the main window's title bar,
        // which it did not have yet when the ROM was opened.
        const int viewLeft = f.main->frameGeometry().left() + twips(8310);
        QCOMPARE(b->pos().x(), viewLeft);
        QCOMPARE(b->pos().y(), twips(2790));
        QCOMPARE(b->parentWidget(), f.main);  // owned by the main window
        QVERIFY(!b->isEditorLayout());
        QCOMPARE(b->windowTitle(), QStringLiteral("Bookmarks"));
        QCOMPARE(b->cmdSwitch->text(), QStringLiteral("Editor"));
        QCOMPARE(b->client()->width(), twips(2940));
        QVERIFY(b->Frame1->x() >= b->client()->width());  // cut off by the narrow layout
        // The buttons are placed separately for each layout. Going to the editor moves both by the
        // same distance: 300 to 2655 and 1530 to 3885 are each 2355 twips.
        QCOMPARE(b->cmdLoad->x(), twips(300));
        QCOMPARE(b->cmdRefresh->x(), twips(1530));

        QTest::mouseClick(b->cmdSwitch, Qt::LeftButton);
        QVERIFY(b->isEditorLayout());
        QCOMPARE(b->windowTitle(), QStringLiteral("Bookmark Editor"));
        // The editor layout reaches further left than the narrow one, so the window itself moves
        // 3060 twips to the left and goes back by as much when switched again.
        QCOMPARE(b->pos().x(), viewLeft - twips(3060));
        QCOMPARE(b->client()->width(), twips(7550));
        QCOMPARE(b->width(), twips(7550));  // at once, not on the next layout pass
        QCOMPARE(b->cmdLoad->x(), twips(2655));
        QCOMPARE(b->cmdRefresh->x(), twips(3885));
        QVERIFY(b->Frame2->geometry().right() < b->client()->width());

        QTest::mouseClick(b->cmdSwitch, Qt::LeftButton);
        QVERIFY(!b->isEditorLayout());
        // Compared through the string table this time; in English it is the same title as the
        // literal checked on opening.
        QCOMPARE(b->windowTitle(), Str(5001));
        QCOMPARE(b->pos().x(), viewLeft);
        QCOMPARE(b->cmdLoad->x(), twips(300));

        // "Add to Bookmarks" takes the owner away and keeps the window where it was.
        f.main->mnuAddBookmarks_Click();
        QCOMPARE(b->parentWidget(), nullptr);
        // Qt hides a widget when its parent is changed, so the window has to be shown again after
        // its owner is taken away.
        QVERIFY(b->isVisible());
        // The place of the editor layout: 8310 - 3060 = 5250 twips to the right of the main
        // window's left edge.
        QCOMPARE(b->pos().x(), viewLeft - twips(3060));
    }

    // The window opens beside the place the main window had when the ROM was opened, as long as
    // it has not been opened since; once closed, it opens beside the main window as it stands.
    void opensBesideWhereOpenRomFoundTheMainWindow()
    {
        BookmarkFixture f(fourBookmarks());
        // Read before the main window is shown or moved, because the fixture has already opened
        // the ROM and this is the place that was noted then.
        const int leftAtOpen = f.main->frameGeometry().left();
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main));
        // Sets the noted place and the present place 100 pixels apart, so the two comparisons
        // below cannot both pass by using the same one.
        f.main->move(f.main->pos() + QPoint(-100, 0));
        QCOMPARE(f.main->frameGeometry().left(), leftAtOpen - 100);
        // Another ROM opened meanwhile keeps the first place.
        f.main->OpenRomFile(romPath(f.main));
        frmBookmarks *b = f.openWindow();
        QCOMPARE(b->pos().x(), leftAtOpen + twips(8310));

        b->close();
        // Keeps the event loop running while it waits, so the test also holds if the unloading
        // ends only after close() has returned. The old pointer is not used again; b is set anew
        // from the next openWindow().
        QTRY_VERIFY(!f.windowLoaded());
        b = f.openWindow();
        // The noted place was used up by the first opening, so the 100 pixels now count.
        QCOMPARE(b->pos().x(), leftAtOpen - 100 + twips(8310));
    }

    void switchFollowsTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en-US";
        QTest::newRow("de") << "de-DE";
        QTest::newRow("nl") << "nl-NL";
    }
    void switchFollowsTheLanguage()
    {
        QFETCH(QString, language);
        // Has to come before the fixture, as the windows take their texts while they are built.
        // The result is checked so that a row cannot go on in the wrong language.
        QVERIFY(Strings::setLanguage(language));
        BookmarkFixture f(fourBookmarks());
        frmBookmarks *b = f.openWindow();
        QCOMPARE(b->cmdSwitch->text(), Str(5002));
        QCOMPARE(b->Frame1->title(), Str(5005));
        QCOMPARE(b->chkOpen->text(), Str(5013));
        // The button names the layout it leads to, not the present one: string 5002 while the list
        // is shown, 5018 while the editor is shown. The second click below checks the way back as
        // well.
        b->cmdSwitch_Click();
        QCOMPARE(b->cmdSwitch->text(), Str(5018));
        QCOMPARE(b->windowTitle(), Str(5017));
        b->cmdSwitch_Click();
        QCOMPARE(b->cmdSwitch->text(), Str(5002));
    }

    void listIsSortedAndSelectionFillsTheBoxes()
    {
        BookmarkFixture f(fourBookmarks());
        frmBookmarks *b = f.openWindow();
        QCOMPARE(BookmarkFixture::listed(b->lstBookmark),
                 (QStringList{"Alpha", "Bravo", "charlie", "delta"}));
        // Opening selects the first entry, and this is what fills the boxes and enables the three
        // commands checked below.
        QCOMPARE(b->lstBookmark->currentRow(), 0);
        QCOMPARE(b->txtBookmarkDescription->text(), QStringLiteral("Alpha"));
        QCOMPARE(b->txtBookmarkOffset->text(), QStringLiteral("00000100"));
        for (QWidget *c : std::initializer_list<QWidget *>{b->cmdLoad, b->cmdChange, b->cmdRemove})
            QVERIFY2(c->isEnabled(), qPrintable(c->objectName()));
        // Changing the current row is enough to refill both boxes; no click is needed.
        b->lstBookmark->setCurrentRow(2);
        QCOMPARE(b->txtBookmarkDescription->text(), QStringLiteral("charlie"));
        QCOMPARE(b->txtBookmarkOffset->text(), QStringLiteral("00000300"));
    }

    // --- add ----------------------------------------------------------------------------------

    void otherOffsetIsStoredPadded()
    {
        // This fixture starts without a bookmark file, as changeWithoutSelectionDoesNothing shows,
        // so the first add also has to create the file and the section.
        BookmarkFixture f;
        frmBookmarks *b = f.openWindow();
        QCOMPARE(typed(b->txtOtherOffset, QStringLiteral("1a2b")), QStringLiteral("1A2B"));
        // An offset alone is not enough; the command waits for a description too.
        QVERIFY(!b->cmdAdd->isEnabled());
        typed(b->txtDescription, QStringLiteral("Title screen"));
        QVERIFY(b->cmdAdd->isEnabled());
        QTest::mouseClick(b->cmdAdd, Qt::LeftButton);
        // The offset is filled up to eight digits before it is stored: 1A2B becomes 00001A2B. The
        // box is rewritten in the same form.
        QCOMPARE(f.stored(QStringLiteral("Title screen")), QStringLiteral("00001A2B"));
        QCOMPARE(b->txtOtherOffset->text(), QStringLiteral("00001A2B"));
        QCOMPARE(BookmarkFixture::listed(b->lstBookmark), QStringList{QStringLiteral("Title screen")});
        QCOMPARE(b->lstBookmark->currentRow(), 0);
        QCOMPARE(b->txtBookmarkOffset->text(), QStringLiteral("00001A2B"));
        for (QWidget *c : std::initializer_list<QWidget *>{b->cmdLoad, b->cmdChange, b->cmdRemove})
            QVERIFY2(c->isEnabled(), qPrintable(c->objectName()));
        // Looks at the raw bytes rather than through the INI reader, to pin down the CR LF line
        // ends and the place directly under the section name.
        QVERIFY(f.iniText().contains("[ABCD]\r\nTitle screen=00001A2B\r\n"));
    }

    void addIsAvailableWithDescriptionAndOffset_data()
    {
        QTest::addColumn<bool>("actual");
        QTest::addColumn<QString>("mainOffset");
        QTest::addColumn<QString>("otherOffset");
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("available");
        // Each refusing row for a missing offset fills in the offset of the other kind, 100 or 20,
        // so it fails if the window looks at the wrong one. The row with three blanks shows that a
        // box that is not empty can still count as having no description.
        QTest::newRow("other, both") << false << "" << "20" << "x" << true;
        QTest::newRow("other, no offset") << false << "100" << "" << "x" << false;
        QTest::newRow("other, no description") << false << "" << "20" << "" << false;
        QTest::newRow("other, blanks only") << false << "" << "20" << "   " << false;
        QTest::newRow("actual, main offset") << true << "100" << "" << "x" << true;
        QTest::newRow("actual, no main offset") << true << "" << "20" << "x" << false;
    }
    void addIsAvailableWithDescriptionAndOffset()
    {
        QFETCH(bool, actual);
        QFETCH(QString, mainOffset);
        QFETCH(QString, otherOffset);
        QFETCH(QString, description);
        QFETCH(bool, available);
        BookmarkFixture f;
        f.main->txtOffset->setText(mainOffset);
        frmBookmarks *b = f.openWindow();
        // Set before the kind of offset is chosen, because choosing the actual offset makes this
        // box read-only and replaces its text with the main window's offset.
        b->txtOtherOffset->setText(otherOffset);
        // Button 0 stands for the main window's actual offset, button 1 for the other offset typed
        // in this window.
        b->optAddType[actual ? 0 : 1]->setChecked(true);
        b->txtDescription->setText(description);
        QCOMPARE(b->cmdAdd->isEnabled(), available);
        QCOMPARE(b->txtOtherOffset->isReadOnly(), actual);
        if (actual)
            QCOMPARE(b->txtOtherOffset->text(), f.main->txtOffset->text());
    }

    void actualOffsetStoresTheMainOffsetBox()
    {
        BookmarkFixture f;
        // Three digits on purpose: filling up would show as 000001A0. The actual offset is stored
        // as it stands, unlike the other offset in otherOffsetIsStoredPadded.
        f.main->txtOffset->setText(QStringLiteral("1A0"));
        frmBookmarks *b = f.openWindow();
        b->optAddType[0]->setChecked(true);
        b->txtDescription->setText(QStringLiteral("typed"));
        b->cmdAdd_Click();
        QCOMPARE(f.stored(QStringLiteral("typed")), QStringLiteral("1A0"));  // as the box holds it
        QCOMPARE(b->txtOtherOffset->text(), QStringLiteral("1A0"));
    }

    void caseOnlyDifferentDescriptionReplacesTheOffset()
    {
        BookmarkFixture f(fourBookmarks());
        frmBookmarks *b = f.openWindow();
        b->txtOtherOffset->setText(QStringLiteral("2000"));
        // Descriptions are matched without regard to letter case, so this finds the stored
        // charlie. Its offset becomes 00002000, but the entry keeps its old spelling and no fifth
        // entry appears.
        b->txtDescription->setText(QStringLiteral("CHARLIE"));
        b->cmdAdd_Click();
        QCOMPARE(BookmarkFixture::listed(b->lstBookmark), (QStringList{"Alpha", "Bravo", "charlie", "delta"}));
        QCOMPARE(f.keys().size(), 4);
        QCOMPARE(f.stored(QStringLiteral("charlie")), QStringLiteral("00002000"));
        QCOMPARE(b->lstBookmark->currentRow(), 0);  // no entry equals it exactly: the selection stays

        // The same description exactly: selected, and its box shows the new offset.
        b->lstBookmark->setCurrentRow(1);
        b->txtOtherOffset->setText(QStringLiteral("3000"));
        b->txtDescription->setText(QStringLiteral("Bravo"));
        b->cmdAdd_Click();
        QCOMPARE(b->lstBookmark->count(), 4);
        QCOMPARE(b->lstBookmark->currentRow(), 1);
        // Bravo was already the current row before the add, so an implementation that refreshes
        // the box only when the row changes would still show the old 00000200 here.
        QCOMPARE(b->txtBookmarkOffset->text(), QStringLiteral("00003000"));
    }

    void newEntriesGoToTheirSortedPlace()
    {
        BookmarkFixture f(fourBookmarks());
        frmBookmarks *b = f.openWindow();
        b->txtOtherOffset->setText(QStringLiteral("10"));
        // Chosen to land in the middle, at the end and at the start of the list, with mixed letter
        // case.
        for (const char *name : {"beta", "Zulu", "aardvark"}) {
            b->txtDescription->setText(QLatin1String(name));
            b->cmdAdd_Click();
        }
        // The order ignores letter case. Sorting by character code would put Zulu before aardvark
        // and beta, since capitals come first there.
        QCOMPARE(BookmarkFixture::listed(b->lstBookmark),
                 (QStringList{"aardvark", "Alpha", "beta", "Bravo", "charlie", "delta", "Zulu"}));
        QCOMPARE(b->lstBookmark->currentItem()->text(), QStringLiteral("aardvark"));
        // The bar is not refilled by the window.
        QCOMPARE(f.main->bookmarkBarEntries().size(), 4);
    }

    void descriptionsThatWouldBreakTheFileAreRefused_data()
    {
        QTest::addColumn<QString>("description");
        // Each of these would be read back as something else: an equals sign ends the key, an
        // opening bracket starts a section and a semicolon starts a comment. The last row shows
        // that blanks in front do not hide the bracket.
        QTest::newRow("equals") << "a=b";
        QTest::newRow("section") << "[ABCD]";
        QTest::newRow("comment") << ";note";
        QTest::newRow("blank then section") << "  [x";
    }
    void descriptionsThatWouldBreakTheFileAreRefused()
    {
        QFETCH(QString, description);
        BookmarkFixture f(fourBookmarks());
        // The file is compared as a whole, so even a change that leaves the entries readable would
        // be noticed.
        const QByteArray before = f.iniText();
        frmBookmarks *b = f.openWindow();
        // Pasted: the key filter does not see it.
        b->txtOtherOffset->setText(QStringLiteral("10"));
        b->txtDescription->setText(description);
        b->cmdAdd_Click();
        QCOMPARE(f.app.dialogs.last(), Str(8005));
        QCOMPARE(f.iniText(), before);
        QCOMPARE(b->lstBookmark->count(), 4);

        // Renaming to it is refused the same way.
        f.app.dialogs.clear();
        // Row 0, Alpha, is selected since the window opened, so this attempts to rename Alpha.
        b->txtBookmarkDescription->setText(description);
        b->cmdChange_Click();
        QCOMPARE(f.app.dialogs.last(), Str(8005));
        QCOMPARE(f.iniText(), before);
        QCOMPARE(b->lstBookmark->item(0)->text(), QStringLiteral("Alpha"));
    }

    void pastedOffsetThatIsNotHexIsRefused()
    {
        BookmarkFixture f(fourBookmarks());
        const QByteArray before = f.iniText();
        frmBookmarks *b = f.openWindow();
        // Set directly, so the key filter cannot drop the X and the Z; the check has to be made
        // again when the command runs.
        b->txtOtherOffset->setText(QStringLiteral("12XZ"));
        b->txtDescription->setText(QStringLiteral("new"));
        b->cmdAdd_Click();
        QCOMPARE(f.app.dialogs.last(), Str(1019));
        b->txtBookmarkOffset->setText(QStringLiteral("G1"));
        b->cmdChange_Click();
        // One message for each of the two refused commands, the add and the change.
        QCOMPARE(f.app.dialogs.shown.size(), 2);
        QCOMPARE(f.iniText(), before);
        QCOMPARE(b->lstBookmark->count(), 4);
    }

    // --- change -------------------------------------------------------------------------------

    void changeRepointsWhenTheDescriptionStays()
    {
        BookmarkFixture f(fourBookmarks());
        frmBookmarks *b = f.openWindow();
        b->lstBookmark->setCurrentRow(1);
        // Only the offset box is edited. The description still equals the selected entry, and that
        // makes the change a new offset rather than a rename: 3f is shown as 3F and stored as
        // 0000003F.
        QCOMPARE(typed(b->txtBookmarkOffset, QStringLiteral("3f")), QStringLiteral("3F"));
        QTest::mouseClick(b->cmdChange, Qt::LeftButton);
        QCOMPARE(f.stored(QStringLiteral("Bravo")), QStringLiteral("0000003F"));
        QCOMPARE(b->txtBookmarkOffset->text(), QStringLiteral("0000003F"));
        QCOMPARE(f.keys().size(), 4);
    }

    void renameAndRepointAtOnceRenamesOnly()
    {
        BookmarkFixture f(fourBookmarks());
        frmBookmarks *b = f.openWindow();
        f.main->cmdNextBookmark_Click();  // the bar shows Bravo
        b->lstBookmark->setCurrentRow(1);
        // Both boxes now differ from the stored entry, and the description decides. Bravo becomes
        // zebra with its old offset 00000200, and 777 is not written.
        b->txtBookmarkOffset->setText(QStringLiteral("777"));
        b->txtBookmarkDescription->setText(QStringLiteral("zebra"));
        b->cmdChange_Click();
        QCOMPARE(f.stored(QStringLiteral("zebra")), QStringLiteral("00000200"));
        QVERIFY(!f.keys().contains(QStringLiteral("Bravo")));
        // In place, not re-sorted, in the list and in the bar.
        QCOMPARE(BookmarkFixture::listed(b->lstBookmark), (QStringList{"Alpha", "zebra", "charlie", "delta"}));
        QCOMPARE(f.main->bookmarkBarEntries(), (QStringList{"Alpha", "zebra", "charlie", "delta"}));
        // The bar was showing Bravo, so its visible text has to follow the rename as well as its
        // list.
        QCOMPARE(f.main->cboLoadedBookmark->currentText(), QStringLiteral("zebra"));
    }

    void renameFindsTheBarEntryByItsOldDescription()
    {
        BookmarkFixture f(fourBookmarks());
        frmBookmarks *b = f.openWindow();
        b->txtOtherOffset->setText(QStringLiteral("50"));
        b->txtDescription->setText(QStringLiteral("Able"));
        b->cmdAdd_Click();  // the list now has Able at 0, the bar does not
        // The list is now Able, Alpha, Bravo, charlie, delta, so charlie is at 3 here but at 2 in
        // the bar. A rename by position would change delta in the bar.
        b->lstBookmark->setCurrentRow(3);
        QCOMPARE(b->txtBookmarkDescription->text(), QStringLiteral("charlie"));
        b->txtBookmarkDescription->setText(QStringLiteral("Charles"));
        b->cmdChange_Click();
        QCOMPARE(f.main->bookmarkBarEntries(), (QStringList{"Alpha", "Bravo", "Charles", "delta"}));
        QCOMPARE(b->lstBookmark->item(3)->text(), QStringLiteral("Charles"));
    }

    void renameOntoAnotherBookmarkAsksFirst()
    {
        BookmarkFixture f(fourBookmarks());
        frmBookmarks *b = f.openWindow();
        const QByteArray before = f.iniText();
        b->lstBookmark->setCurrentRow(3);  // delta
        // Collides with Alpha although the letter case differs, since the file's keys are compared
        // without it.
        b->txtBookmarkDescription->setText(QStringLiteral("ALPHA"));
        b->cmdChange_Click();  // answered No
        QCOMPARE(f.app.dialogs.shown.size(), 1);
        QCOMPARE(f.app.dialogs.shown[0].kind, QStringLiteral("question"));
        QCOMPARE(f.app.dialogs.last(), Str(8006));
        QCOMPARE(f.iniText(), before);
        QCOMPARE(BookmarkFixture::listed(b->lstBookmark), (QStringList{"Alpha", "Bravo", "charlie", "delta"}));

        // The boxes still hold the refused change, so answering Yes this time repeats the same
        // rename without typing it again.
        f.app.dialogs.questionAnswers = {true};
        b->cmdChange_Click();
        // The offset is delta's, 00000400: the renamed entry replaces the one it collides with,
        // and Alpha's own offset is lost. Three keys remain of the four.
        QCOMPARE(f.stored(QStringLiteral("alpha")), QStringLiteral("00000400"));
        QCOMPARE(f.keys().size(), 3);
        // Alpha's row goes and delta's row is renamed in place. With one row fewer above it, the
        // entry moves from position 3 to 2, in the window and in the bar alike.
        QCOMPARE(BookmarkFixture::listed(b->lstBookmark), (QStringList{"Bravo", "charlie", "ALPHA"}));
        QCOMPARE(b->lstBookmark->currentItem()->text(), QStringLiteral("ALPHA"));
        QCOMPARE(f.main->bookmarkBarEntries(), (QStringList{"Bravo", "charlie", "ALPHA"}));
        QCOMPARE(f.main->cboLoadedBookmark->currentText(), QStringLiteral("ALPHA"));
        QCOMPARE(f.main->selectedBookmark(), 2);

        // Renaming to its own description in another letter case asks nothing.
        f.app.dialogs.clear();
        // The only entry that matches is the selected one itself, so nothing would be overwritten
        // and there is nothing to ask.
        b->txtBookmarkDescription->setText(QStringLiteral("Alpha"));
        b->cmdChange_Click();
        QVERIFY(f.app.dialogs.shown.isEmpty());
        QCOMPARE(f.keys(), (QStringList{"charlie", "Bravo", "Alpha"}));  // file order: renamed last
    }

    void changeWithoutSelectionDoesNothing()
    {
        BookmarkFixture f;
        frmBookmarks *b = f.openWindow();
        // Both boxes hold valid values, so the missing selection is the one thing that can stop
        // the commands.
        b->txtBookmarkOffset->setText(QStringLiteral("10"));
        b->txtBookmarkDescription->setText(QStringLiteral("x"));
        // The handlers are called directly because the buttons are disabled without a selection
        // and would ignore a mouse click.
        b->cmdChange_Click();
        // Button 1 is the choice to remove the selected entry; with the choice to remove all, a
        // question would come up.
        b->optRemoveType[1]->setChecked(true);
        b->cmdRemove_Click();
        b->cmdLoad_Click();
        // Not even an empty file may be created by a command that does nothing.
        QVERIFY(!QFile::exists(f.iniPath()));
        QVERIFY(f.app.dialogs.shown.isEmpty());
    }

    // --- remove -------------------------------------------------------------------------------

    void removeSelectedSelectsTheEntryAbove_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("shown");
        // The new row is the old one less one, but not below 0. Removing row 0 leaves the
        // selection on 0, where Bravo has moved up.
        QTest::newRow("3 selects 2") << 3 << 2 << "charlie";
        QTest::newRow("1 selects 0") << 1 << 0 << "Alpha";
        QTest::newRow("0 selects the new 0") << 0 << 0 << "Bravo";
    }
    void removeSelectedSelectsTheEntryAbove()
    {
        QFETCH(int, position);
        QFETCH(int, selected);
        QFETCH(QString, shown);
        BookmarkFixture f(fourBookmarks());
        frmBookmarks *b = f.openWindow();
        // Taken before the removal, because the same position names another entry afterwards.
        const QString removed = b->lstBookmark->item(position)->text();
        b->lstBookmark->setCurrentRow(position);
        QTest::mouseClick(b->cmdRemove, Qt::LeftButton);
        QVERIFY(f.app.dialogs.shown.isEmpty());  // no question for "Selected"
        QCOMPARE(b->lstBookmark->count(), 3);
        QCOMPARE(b->lstBookmark->currentRow(), selected);
        QCOMPARE(b->txtBookmarkDescription->text(), shown);
        QCOMPARE(b->txtBookmarkOffset->text(), f.stored(shown));
        QVERIFY(!f.keys().contains(removed));
        QCOMPARE(f.main->bookmarkBarEntries().size(), 4);  // the bar lists it until refilled
    }

    void removingTheLastEntryEmptiesTheWindow()
    {
        BookmarkFixture f("[ABCD]\r\nonly=00000010\r\n");
        frmBookmarks *b = f.openWindow();
        b->cmdRemove_Click();
        QCOMPARE(b->lstBookmark->count(), 0);
        QVERIFY(b->txtBookmarkOffset->text().isEmpty());
        // With no row left to select, the offset box is cleared while the description of the
        // removed entry stays in its box.
        QCOMPARE(b->txtBookmarkDescription->text(), QStringLiteral("only"));
        for (QWidget *c : std::initializer_list<QWidget *>{b->cmdLoad, b->cmdChange, b->cmdRemove})
            QVERIFY2(!c->isEnabled(), qPrintable(c->objectName()));
        QVERIFY(f.iniText().contains("[ABCD]"));  // the section stays
    }

    void removeAllAsksFirst()
    {
        BookmarkFixture f(fourBookmarks());
        const QByteArray before = f.iniText();
        frmBookmarks *b = f.openWindow();
        // Button 0 is the choice to remove all entries, and this one asks before it acts.
        b->optRemoveType[0]->setChecked(true);
        b->cmdRemove_Click();  // answered No
        QCOMPARE(f.app.dialogs.shown.size(), 1);
        QCOMPARE(f.app.dialogs.shown[0].kind, QStringLiteral("question"));
        QCOMPARE(f.app.dialogs.last(), Str(5016));
        QCOMPARE(f.iniText(), before);
        QCOMPARE(b->lstBookmark->count(), 4);

        f.app.dialogs.questionAnswers = {true};
        b->cmdRemove_Click();
        QCOMPARE(b->lstBookmark->count(), 0);
        QVERIFY(f.keys().isEmpty());
        // Removing all means all entries of the open game; the other game's section must keep its
        // entry.
        QCOMPARE(ReadIniValue(f.iniPath(), QStringLiteral("WXYZ"), QStringLiteral("other")), QStringLiteral("00000999"));
        QVERIFY(b->txtBookmarkOffset->text().isEmpty());
        for (QWidget *c : std::initializer_list<QWidget *>{b->cmdLoad, b->cmdChange, b->cmdRemove})
            QVERIFY2(!c->isEnabled(), qPrintable(c->objectName()));
    }

    // --- a bookmark file that cannot be written -------------------------------------------------

    void failedWritesChangeNothing_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::newRow("a folder in the file's place") << "folder";
        QTest::newRow("disk full") << "full";
        QTest::newRow("disk fills half way") << "half";
    }
    void failedWritesChangeNothing()
    {
        QFETCH(QString, cause);
        BookmarkFixture f(fourBookmarks());
        const QByteArray before = f.iniText();
        frmBookmarks *b = f.openWindow();
        // Optional for two reasons: the folder row needs no simulated fault, and the other rows
        // must be able to end theirs before the function does.
        std::optional<FileIo::ScopedWriteFaults> faults;
        if (cause == QLatin1String("folder")) {
            // It can be neither read nor replaced.
            QVERIFY(QFile::remove(f.iniPath()));
            QVERIFY(QDir().mkdir(f.iniPath()));
        } else if (cause == QLatin1String("full")) {
            // The two simulated rows differ in the first value, 0 here and 40 below. The third is
            // false in both; halfWrittenFileIsSaidSo sets it to true and expects a different
            // message.
            faults.emplace(FileIo::WriteFaults{0, true, false});
        } else {
            faults.emplace(FileIo::WriteFaults{40, true, false});
        }
        const QString message = Str(8009).arg(QDir::toNativeSeparators(f.iniPath()));
        const QStringList entries{"Alpha", "Bravo", "charlie", "delta"};

        b->txtOtherOffset->setText(QStringLiteral("1A"));
        b->txtDescription->setText(QStringLiteral("new"));
        b->cmdAdd_Click();
        QCOMPARE(f.app.dialogs.last(), message);
        // The box keeps the text as typed. Filling up to 0000001A belongs to a successful add, so
        // its absence shows that the command stopped at the failed write.
        QCOMPARE(b->txtOtherOffset->text(), QStringLiteral("1A"));

        b->lstBookmark->setCurrentRow(2);
        b->txtBookmarkOffset->setText(QStringLiteral("5"));
        b->cmdChange_Click();
        QCOMPARE(b->txtBookmarkOffset->text(), QStringLiteral("5"));
        b->txtBookmarkDescription->setText(QStringLiteral("renamed"));
        b->cmdChange_Click();
        b->cmdRemove_Click();
        // Without this answer, removing all would end at the question and never reach the write
        // that has to fail.
        f.app.dialogs.questionAnswers = {true};
        b->optRemoveType[0]->setChecked(true);
        b->cmdRemove_Click();

        // One message for each failed command: the add, the new offset, the rename, the removal of
        // the selected entry and the removal of all.
        QCOMPARE(f.app.dialogs.texts().count(message), 5);
        QCOMPARE(BookmarkFixture::listed(b->lstBookmark), entries);
        QCOMPARE(f.main->bookmarkBarEntries(), entries);
        QCOMPARE(b->lstBookmark->currentRow(), 2);
        // Ends the simulated fault before the file is read back and its folder is listed.
        faults.reset();
        // In the folder row the file was deleted on purpose, so there are no bytes to compare.
        if (cause != QLatin1String("folder")) {
            // Every game's entries byte for byte, and nothing left beside the file.
            QCOMPARE(f.iniText(), before);
            QVERIFY(!f.app.dialogs.texts().isEmpty());
            // Lists hidden files too, so a temporary file left behind with Bookmarks in its name
            // would show up as a second entry.
            QCOMPARE(QDir(f.app.dir.path()).entryList({QStringLiteral("*Bookmarks*")}, QDir::Files | QDir::Hidden),
                     QStringList{QFileInfo(f.iniPath()).fileName()});
        }
    }

    // The folder takes no temporary file and the disk fills while the file is written in its
    // place: the message says the file was left half written.
    void halfWrittenFileIsSaidSo()
    {
        BookmarkFixture f(fourBookmarks());
        frmBookmarks *b = f.openWindow();
        const QStringList entries{"Alpha", "Bravo", "charlie", "delta"};
        b->txtOtherOffset->setText(QStringLiteral("1A"));
        b->txtDescription->setText(QStringLiteral("new"));
        {
            // Lives in a block of its own, so the fault covers the add and has ended before the
            // results are checked.
            const FileIo::ScopedWriteFaults full({20, true, true});
            b->cmdAdd_Click();
        }
        // The whole list of messages is compared: exactly one, with the path and the system's text
        // for a full disk, and not the message 8009 that failedWritesChangeNothing expects when
        // the old contents are kept.
        QCOMPARE(f.app.dialogs.texts(),
                 QStringList{Str(8107).arg(QDir::toNativeSeparators(f.iniPath()), FileIo::errorText(ENOSPC))});
        QCOMPARE(BookmarkFixture::listed(b->lstBookmark), entries);
        QCOMPARE(f.main->bookmarkBarEntries(), entries);
    }

    // --- typing rules -------------------------------------------------------------------------

    void typingRules_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        // The characters with a meaning in the file, semicolon, equals sign and brackets, are
        // dropped. Angle brackets and blanks must pass, as a description beginning with <C> marks
        // a compressed palette.
        QTest::newRow("description") << "txtDescription" << "a;b=c[d]e <C>" << "abcde <C>";
        QTest::newRow("bookmark description") << "txtBookmarkDescription" << "x=y;z" << "xyz";
        QTest::newRow("description length") << "txtDescription" << QString(30, u'd') << QString(25, u'd');
        // The filter drops g, the blank and z, and turns letters into capitals: 1a2g Fz9 leaves
        // 1A2F9. The row below ends after eight digits, so the final 00 is not taken.
        QTest::newRow("other offset") << "txtOtherOffset" << "1a2g Fz9" << "1A2F9";
        QTest::newRow("bookmark offset") << "txtBookmarkOffset" << "deadBEEF00" << "DEADBEEF";
    }
    void typingRules()
    {
        QFETCH(QString, box);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        BookmarkFixture f;
        frmBookmarks *b = f.openWindow();
        // The row names the box by its object name. A name that does not match gives a null
        // pointer, which typed() would then use.
        QCOMPARE(typed(b->findChild<QLineEdit *>(box), keys), shown);
    }

    // --- load, refresh and the search popup -----------------------------------------------------

    void loadPutsTheBookmarkIntoTheMainWindow_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("compressed");
        QTest::addColumn<int>("seed");
        QTest::newRow("raw") << "raw one" << false << 1;
        // The compressed setting comes from the description itself: <C> at its beginning ticks the
        // box in the main window, and an entry without it leaves the box unticked.
        QTest::newRow("<C> compressed") << "<C>packed" << true << 2;
    }
    void loadPutsTheBookmarkIntoTheMainWindow()
    {
        QFETCH(QString, description);
        QFETCH(bool, compressed);
        QFETCH(int, seed);
        BookmarkFixture f("[ABCD]\r\nraw one=00000100\r\n<C>packed=00000200\r\nzzz=00000300\r\n");
        frmBookmarks *b = f.openWindow();
        b->lstBookmark->setCurrentRow(FindRow(b, description));
        b->cmdLoad_Click();
        QCOMPARE(f.main->txtOffset->text(), f.stored(description));
        QCOMPARE(f.main->chkCompressed->isChecked(), compressed);
        // The seed ties the row to the palette expected at its offset: seed 1 for 00000100 and
        // seed 2 for 00000200. Loading from the wrong offset, or reading packed data as raw, would
        // show other colours.
        QCOMPARE(f.main->txtPrevPal[0]->text(), RomBuilder::palette(seed)[0]);
        QCOMPARE(f.main->txtPrevPal[15]->text(), RomBuilder::palette(seed)[15]);
        QCOMPARE(f.main->cboLoadedBookmark->currentText(), description);
        // Without "Keep open after loading bookmark" the window goes.
        QVERIFY(!f.windowLoaded());
    }

    // A stored offset that is no offset of 1-8 digits is never cut to fit the box: it shows
    // whole, loads nothing (from the window or the bar) and stays in the file as it is.
    void storedOffsetThatIsNoOffsetLoadsNothing_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("fromBar");
        for (bool fromBar : {false, true}) {
            const char *where = fromBar ? "bar" : "window";
            // Cut to eight digits, 000001000 would turn into 00000100, a valid but different
            // offset, and the wrong palette would load without a message. The other value has the
            // right length but a G in it.
            QTest::addRow("%s, nine digits", where) << QByteArray("000001000") << fromBar;
            QTest::addRow("%s, not hexadecimal", where) << QByteArray("00000G00") << fromBar;
        }
    }
    void storedOffsetThatIsNoOffsetLoadsNothing()
    {
        QFETCH(QByteArray, stored);
        QFETCH(bool, fromBar);
        BookmarkFixture f("[ABCD]\r\nbad=" + stored + "\r\nzz=00000300\r\n");
        const QByteArray before = f.iniText();
        frmMain *w = f.main;
        // A known offset and a copy of the grid are noted first, so that any trace of a partial
        // load shows up below.
        w->txtOffset->setText(QStringLiteral("20"));
        const QStringList grid = gridCodes(w->txtPrevPal);
        if (fromBar) {
            QCOMPARE(w->cboLoadedBookmark->currentText(), QStringLiteral("bad"));
            w->cmdLoadBookmark_Click();
        } else {
            frmBookmarks *b = f.openWindow();
            QCOMPARE(b->lstBookmark->currentRow(), 0);
            QCOMPARE(b->txtBookmarkOffset->text(), QString::fromLatin1(stored));
            b->cmdLoad_Click();
            // The box for keeping the window open is not ticked, yet the window stays, because
            // nothing was loaded.
            QVERIFY(f.windowLoaded());
        }
        QCOMPARE(f.app.dialogs.texts(), QStringList{Str(1019)});
        QCOMPARE(w->txtOffset->text(), QStringLiteral("20"));
        QCOMPARE(gridCodes(w->txtPrevPal), grid);
        QCOMPARE(f.iniText(), before);
    }

    void keepOpenKeepsTheWindowAndTheBarFollows()
    {
        BookmarkFixture f("[ABCD]\r\nabc=00000100\r\nabcd=00000200\r\nx=00000300\r\n");
        frmBookmarks *b = f.openWindow();
        b->chkOpen->setChecked(true);
        b->lstBookmark->setCurrentRow(0);  // abc: the type-ahead alone would go on to abcd
        b->cmdLoad_Click();
        QVERIFY(f.windowLoaded());
        QCOMPARE(f.main->txtOffset->text(), QStringLiteral("00000100"));
        QCOMPARE(f.main->cboLoadedBookmark->currentText(), QStringLiteral("abc"));
        QCOMPARE(f.main->selectedBookmark(), 0);
        QCOMPARE(b->lstBookmark->currentRow(), 0);
        // The bar's two step buttons follow the loaded position: at the first entry there is none
        // before it, and at position 2, the last, there is none after it.
        QVERIFY(!f.main->cmdPrevBookmark->isEnabled());
        QVERIFY(f.main->cmdNextBookmark->isEnabled());
        b->lstBookmark->setCurrentRow(2);
        b->cmdLoad_Click();
        QVERIFY(f.main->cmdPrevBookmark->isEnabled());
        QVERIFY(!f.main->cmdNextBookmark->isEnabled());
        QCOMPARE(f.main->selectedBookmark(), 2);
    }

    void refreshRefillsTheListAndTheBar()
    {
        BookmarkFixture f("[ABCD]\r\none=00000010\r\n");
        frmBookmarks *b = f.openWindow();
        // With a single entry the bar's list is disabled; the second entry read by the refresh
        // enables it.
        QVERIFY(!f.main->cboLoadedBookmark->isEnabled());
        // Changes the file behind the window's back, so the new entry can come only from reading
        // the file again.
        f.writeIni("[ABCD]\r\none=00000010\r\ntwo=00000020\r\n");
        QTest::mouseClick(b->cmdRefresh, Qt::LeftButton);
        QCOMPARE(BookmarkFixture::listed(b->lstBookmark), (QStringList{"one", "two"}));
        QCOMPARE(f.main->bookmarkBarEntries(), (QStringList{"one", "two"}));
        QVERIFY(f.main->cboLoadedBookmark->isEnabled());
    }

    // Entries equal but for case keep the file's order in both lists, so a position names the
    // same bookmark in the bar and in the window.
    void barAndWindowNameTheSameEntryAtEachPosition()
    {
        BookmarkFixture f("[ABCD]\r\nb=1\r\nA=2\r\na=3\r\n<C>x=4\r\nB=5\r\n<c>X=6\r\nab=7\r\n");
        frmBookmarks *b = f.openWindow();
        // Of each pair equal but for case, the one that stands first in the file comes first: b=1
        // before B=5, A=2 before a=3 and <C>x=4 before <c>X=6. An unstable sort could swap them
        // differently in the two lists.
        const QStringList expected{"<C>x", "<c>X", "A", "a", "ab", "b", "B"};
        QCOMPARE(BookmarkFixture::listed(b->lstBookmark), expected);
        QCOMPARE(f.main->bookmarkBarEntries(), expected);
        b->lstBookmark->setCurrentRow(4);
        b->chkOpen->setChecked(true);
        b->cmdLoad_Click();
        QCOMPARE(f.main->selectedBookmark(), 4);
        QCOMPARE(f.main->cboLoadedBookmark->currentText(), QStringLiteral("ab"));
        // The file holds ab=7. A short offset is still valid and is filled up to eight digits on
        // its way to the main window.
        QCOMPARE(f.main->txtOffset->text(), QStringLiteral("00000007"));
    }

    void refreshToAnEmptyListEndsInTheEditor()
    {
        BookmarkFixture f(fourBookmarks());
        frmBookmarks *b = f.openWindow();
        QVERIFY(QTest::qWaitForWindowActive(b));
        QVERIFY(!b->isEditorLayout());
        f.writeIni("[ABCD]\r\n");
        const QByteArray before = f.iniText();
        QTest::mouseClick(b->cmdRefresh, Qt::LeftButton);
        QCOMPARE(b->lstBookmark->count(), 0);
        QVERIFY(b->isEditorLayout());
        QCOMPARE(QApplication::focusWidget(), b->txtDescription);
        QVERIFY(b->txtBookmarkOffset->text().isEmpty());
        QCOMPARE(b->txtBookmarkDescription->text(), QStringLiteral("Alpha"));
        // Refilling does not touch the commands; with no entry selected they do nothing.
        for (QWidget *c : std::initializer_list<QWidget *>{b->cmdLoad, b->cmdChange, b->cmdRemove})
            QVERIFY2(c->isEnabled(), qPrintable(c->objectName()));
        // A valid offset is put in, so the commands below cannot be stopped by an empty box, but
        // only by the missing selection.
        b->txtBookmarkOffset->setText(QStringLiteral("10"));
        QTest::mouseClick(b->cmdChange, Qt::LeftButton);
        QTest::mouseClick(b->cmdRemove, Qt::LeftButton);
        QTest::mouseClick(b->cmdLoad, Qt::LeftButton);
        QVERIFY(f.windowLoaded());
        // The main window's offset box was empty from the start, so this shows that the load did
        // nothing.
        QVERIFY(f.main->txtOffset->text().isEmpty());
        QCOMPARE(f.iniText(), before);
        QVERIFY(f.app.dialogs.shown.isEmpty());
    }

    void searchPopupFindsByBeginning()
    {
        BookmarkFixture f(fourBookmarks());
        // Room on the small test screen for the popup to be centred without being kept on it.
        f.main->move(-200, 0);
        // The window Open ROM placed opened and closed: the next one opens beside the moved window.
        f.openWindow();
        f.app.registry->unload<frmBookmarks>();
        frmBookmarks *b = f.openWindow();
        b->lstBookmark->setCurrentRow(3);
        // A list widget receives its mouse events through its viewport, so the press has to be
        // sent there. The point lies near the top, well away from the selected row 3.
        QTest::mousePress(b->lstBookmark->viewport(), Qt::RightButton, {}, QPoint(5, 5));
        QVERIFY(f.app.registry->isLoaded<frmBookmarkSearch>());
        frmBookmarkSearch *s = f.app.registry->form<frmBookmarkSearch>();
        QCOMPARE(s->windowTitle(), QStringLiteral("Bookmark Search"));
        QCOMPARE(s->parentWidget(), b);
        // Centred, give or take the frame that the popup gets once shown.
        const QPoint offCentre = s->frameGeometry().center() - b->frameGeometry().center();
        QVERIFY2(qAbs(offCentre.x()) <= 2 && qAbs(offCentre.y()) <= 2, qPrintable(QStringLiteral("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
        QCOMPARE(b->lstBookmark->currentRow(), 3);  // the right press selects nothing

        // The popup filters keys as the description boxes do: the equals sign is dropped and ch is
        // left, which finds charlie at row 2.
        QTest::keyClicks(s->txtSearch, QStringLiteral("c=h"));
        QCOMPARE(s->txtSearch->text(), QStringLiteral("ch"));
        QCOMPARE(b->lstBookmark->currentRow(), 2);
        QCOMPARE(b->txtBookmarkDescription->text(), QStringLiteral("charlie"));
        QTest::keyClicks(s->txtSearch, QStringLiteral("x"));  // matches nothing: selection stays
        QCOMPARE(b->lstBookmark->currentRow(), 2);
        s->txtSearch->setText(QStringLiteral("B"));
        QCOMPARE(b->lstBookmark->currentRow(), 1);
        // Every entry begins with an empty text, so a plain search by beginning would jump to row
        // 0; clearing the box must leave Bravo selected.
        s->txtSearch->setText(QString());
        QCOMPARE(b->lstBookmark->currentRow(), 1);

        // The popup goes with the bookmark window.
        b->close();
        QVERIFY(!f.windowLoaded());
        QVERIFY(!f.app.registry->isLoaded<frmBookmarkSearch>());
    }

    void cancellingOpenRomClosesTheWindows()
    {
        BookmarkFixture f(fourBookmarks());
        f.openWindow();
        // Opens the popup directly instead of by a right press, with the bookmark window as its
        // owner, so that both windows are open when the menu command runs.
        frmBookmarkSearch::Show(*f.app.registry, f.app.registry->form<frmBookmarks>());
        f.main->mnuOpenROM_Click();  // cancelled
        QVERIFY(!f.windowLoaded());
        QVERIFY(!f.app.registry->isLoaded<frmBookmarkSearch>());
    }

private:
    // Compares exactly, with letter case. A text that is not in the list gives -1, which as a
    // current row means no selection, so a misspelt data row would load nothing.
    static int FindRow(frmBookmarks *b, const QString &text)
    {
        return int(BookmarkFixture::listed(b->lstBookmark).indexOf(text));
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TstFrmBookmarks)
#include "tst_frmbookmarks.moc"
