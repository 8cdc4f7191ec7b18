/*
 * Drives the main window's bookmark bar, a combo box with Previous, Next and Load buttons, from a
 * generated bookmark file and a small ROM, and checks what the user would see. Tests build the
 * file text with section(), hand it to a BookmarkFixture, then send keys and clicks or call the
 * form's handlers directly. Results are read from the combo box text, its tag, selectedBookmark()
 * and the buttons' enabled state. Where the bookmark window is open as well, its list row has to
 * follow the bar. Positions count from 0 in sorted order, not in the order the file was written.
 */
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QtTest>

#include "toolkit/modMain.h"
#include "widgets/CommandAction.h"
#include "bookmarks/BookmarkFixture.h"

namespace {
// Writes the ABCD section with one bookmark per description, in the order given, at offsets that
// go up by 0x100. {"zeta", "Alpha"} gives zeta=00000100 and Alpha=00000200, so a test can tell an
// entry by its offset after sorting has moved it. An empty list still gives the section header.
QByteArray section(const QStringList &descriptions)
{
    QByteArray text = "[ABCD]\r\n";
    int offset = 0x100;
    for (const QString &description : descriptions) {
        // The offset is eight upper-case hex digits padded with zeros: 0x100 becomes "100", then
        // "00000100". UTF-8 keeps descriptions outside Latin-1 whole.
        text += description.toUtf8() + '=' + QByteArray::number(offset, 16).rightJustified(8, '0').toUpper() + "\r\n";
        offset += 0x100;
    }
    return text;
}
}

// Each test builds its own BookmarkFixture, so no bar position, typed text or stored bookmark
// carries over from one test or data row to the next.
class TstBookmarkBar : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this once, ahead of the first test.
    void initTestCase() { initTestResources(); }

    // The rows cover both sides of the two-bookmark limit, and descriptions whose file order
    // differs from the sorted one.
    void fillingNeedsTwoBookmarks_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("shown");
        QTest::newRow("none") << QStringList{} << QStringList{} << "";
        // A single bookmark is listed but not shown: the entry is there while the box stays blank.
        QTest::newRow("one") << QStringList{"lonely"} << QStringList{"lonely"} << "";
        QTest::newRow("two") << QStringList{"zeta", "Alpha"} << QStringList{"Alpha", "zeta"} << "Alpha";
        // Sorting ignores case: b, C, a become a, b, C, where plain character order would put C
        // first.
        QTest::newRow("three") << QStringList{"b", "C", "a"} << QStringList{"a", "b", "C"} << "a";
    }
    void fillingNeedsTwoBookmarks()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, entries);
        QFETCH(QString, shown);
        BookmarkFixture f(section(stored));
        frmMain *w = f.main;
        QCOMPARE(w->bookmarkBarEntries(), entries);
        QCOMPARE(w->cboLoadedBookmark->currentText(), shown);
        // Two entries are the least that switches the bar on. Below that the box, Next and Load
        // are off and the tag is empty; from two up the tag is "0", the first entry.
        const bool usable = entries.size() >= 2;
        QCOMPARE(w->cboLoadedBookmark->isEnabled(), usable);
        QCOMPARE(w->cmdNextBookmark->isEnabled(), usable);
        QCOMPARE(w->cmdLoadBookmark->isEnabled(), usable);
        // Off in all the rows, since a freshly filled bar stands on its first entry or on none.
        QVERIFY(!w->cmdPrevBookmark->isEnabled());
        QCOMPARE(tagOf(w->cboLoadedBookmark), usable ? QStringLiteral("0") : QString());
        // The bar is filled from the store: no bookmark window is loaded for it.
        QVERIFY(!f.windowLoaded());
    }

    // The drop-down list is at least as wide as laying out every entry asks for.
    void listShowsTheWidestDescriptionWhole_data()
    {
        QTest::addColumn<QStringList>("stored");
        // The 21 narrow letters make the longest description but not the widest, so choosing by
        // character count would pick the wrong entry.
        QTest::newRow("wide letters against many narrow ones")
            << QStringList{"iiiiiiiiiiiiiiiiiiiii", "WWWWWWWWW", "lil", "MMMMMMMW"};
        // Kerning draws pairs such as AV closer together, so adding up the widths of single
        // letters does not give the laid-out width.
        QTest::newRow("pairs that kern") << QStringList{"AVAVAVAVAVAV", "To Ta Te Ty", "LT LT LT", "abcdefghijk"};
        QTest::newRow("beyond Latin") << QStringList{"\u00C9t\u00E9 \u00FCber", "\u03A9\u03A9\u03A9\u03A9", "a"};
    }
    void listShowsTheWidestDescriptionWhole()
    {
        QFETCH(QStringList, stored);
        BookmarkFixture f(section(stored));
        QAbstractItemView *list = f.main->cboLoadedBookmark->view();
        // The width wanted is the widest entry as the view itself measures it, plus the frame on
        // both sides and room for a vertical scroll bar.
        const int needed = list->sizeHintForColumn(0) + 2 * list->frameWidth()
            + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        QVERIFY2(list->minimumWidth() >= needed, qPrintable(QStringLiteral("%1 < %2").arg(list->minimumWidth()).arg(needed)));
        // The upper bound keeps the list from passing just by being far too wide; two average
        // characters are allowed as slack.
        QVERIFY(list->minimumWidth() <= needed + list->fontMetrics().averageCharWidth() * 2);
    }

    void anotherRomRefillsTheBar()
    {
        // Both games' bookmarks are in the one file from the start, so what changes the bar is the
        // game code of the ROM opened next, not a rewritten file.
        BookmarkFixture f(section({"one", "two"}) + "[WXYZ]\r\nw1=00000010\r\nw2=00000020\r\nw3=00000030\r\n");
        openRom(f.app, RomBuilder(0x1000, "WXYZ"), QStringLiteral("other.gba"));
        QCOMPARE(f.main->bookmarkBarEntries(), (QStringList{"w1", "w2", "w3"}));
        QCOMPARE(f.main->cboLoadedBookmark->currentText(), QStringLiteral("w1"));
    }

    void typeAheadCompletesAndHighlights_data()
    {
        // Keys reach the combo box when it has the focus; tests may also send them to its line edit.
        QTest::addColumn<bool>("toComboBox");
        QTest::newRow("line edit") << false;
        QTest::newRow("combo box") << true;
    }
    void typeAheadCompletesAndHighlights()
    {
        QFETCH(bool, toComboBox);
        BookmarkFixture f(section({"abc", "abd"}));
        QLineEdit *edit = f.main->cboLoadedBookmark->lineEdit();
        // The cast gives both branches a common type, as a combo box and a line edit pointer do
        // not convert to each other.
        QWidget *target = toComboBox ? static_cast<QWidget *>(f.main->cboLoadedBookmark) : edit;
        edit->clear();
        // "a" begins both abc and abd. The bar fills in the rest of its match and highlights what
        // was not typed, so the next key replaces it.
        QTest::keyClicks(target, QStringLiteral("a"));
        QCOMPARE(edit->text(), QStringLiteral("abd"));  // entry 0 is tried last
        QCOMPARE(edit->selectedText(), QStringLiteral("bd"));
        QCOMPARE(f.main->bookmarkMatchIndex, 1);
        QCOMPARE(tagOf(f.main->cboLoadedBookmark), QStringLiteral("1"));
        QVERIFY(f.main->cmdLoadBookmark->isEnabled());
        QTest::keyClicks(target, QStringLiteral("b"));
        QCOMPARE(edit->text(), QStringLiteral("abd"));
        QCOMPARE(edit->selectedText(), QStringLiteral("d"));
        // "c" replaces the highlighted "d", making "abc". That fits entry 0 whole, so nothing is
        // left to highlight and the position moves from 1 to 0.
        QTest::keyClicks(target, QStringLiteral("c"));
        QCOMPARE(edit->text(), QStringLiteral("abc"));
        QCOMPARE(edit->selectedText(), QString());
        QCOMPARE(f.main->selectedBookmark(), 0);
        QCOMPARE(tagOf(f.main->cboLoadedBookmark), QStringLiteral("0"));

        // Upper case typing finds the entry and shows it as stored.
        edit->clear();
        QTest::keyClicks(target, QStringLiteral("ABC"));
        QCOMPARE(edit->text(), QStringLiteral("abc"));
        // Nothing matches: Load goes off.
        QTest::keyClicks(target, QStringLiteral("x"));
        QCOMPARE(edit->text(), QStringLiteral("abcx"));
        QCOMPARE(f.main->bookmarkMatchIndex, -1);
        QVERIFY(!f.main->cmdLoadBookmark->isEnabled());
        QCOMPARE(f.main->selectedBookmark(), -1);
    }

    // Were erasing to search, "ab" would be completed to "abd" again at once and the text could
    // never be shortened.
    void erasingNeverSearches_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("backspace") << int(Qt::Key_Backspace);
        QTest::newRow("delete") << int(Qt::Key_Delete);
    }
    void erasingNeverSearches()
    {
        QFETCH(int, key);
        BookmarkFixture f(section({"abc", "abd"}));
        QLineEdit *edit = f.main->cboLoadedBookmark->lineEdit();
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("ab"));
        QCOMPARE(edit->text(), QStringLiteral("abd"));
        // Both keys do the same here because the completed "d" is selected, and either key removes
        // a selection.
        QTest::keyClick(edit, Qt::Key(key));  // removes the highlighted "d"
        QCOMPARE(edit->text(), QStringLiteral("ab"));
        // The flag stays set after the key and is cleared by the next typed character, as checked
        // at the end.
        QVERIFY(f.main->bookmarkEraseKey);
        QVERIFY(f.main->cmdLoadBookmark->isEnabled());
        // Selecting first lets Delete empty the box too; with the cursor at the end it would have
        // nothing to remove.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key(key));
        QCOMPARE(edit->text(), QString());
        QVERIFY(!f.main->cmdLoadBookmark->isEnabled());
        // The next typed character searches again.
        QTest::keyClicks(edit, QStringLiteral("a"));
        QVERIFY(!f.main->bookmarkEraseKey);
        QCOMPARE(edit->text(), QStringLiteral("abd"));
    }

    void twentySixCharactersAtMost()
    {
        BookmarkFixture f(section({"abc", "abd"}));
        QLineEdit *edit = f.main->cboLoadedBookmark->lineEdit();
        edit->clear();
        // No entry begins with "x", so completion adds nothing and the length is that of the typed
        // text: 30 keys leave 26 characters.
        QTest::keyClicks(f.main->cboLoadedBookmark, QString(30, u'x'));
        QCOMPARE(edit->text(), QString(26, u'x'));
        QTest::keyClick(f.main->cboLoadedBookmark, Qt::Key_Backspace);  // Backspace still passes
        QCOMPARE(edit->text(), QString(25, u'x'));
    }

    void gettingTheFocusSelectsTheText()
    {
        BookmarkFixture f(section({"abc", "abd"}));
        f.main->show();
        // A widget gets the keyboard focus only once its window is active, so the test waits for
        // that before setting it.
        QVERIFY(QTest::qWaitForWindowActive(f.main));
        QLineEdit *edit = f.main->cboLoadedBookmark->lineEdit();
        // Clears any selection left from filling the bar, so the one checked below comes from the
        // focus change.
        edit->deselect();
        f.main->cboLoadedBookmark->setFocus(Qt::MouseFocusReason);
        QCOMPARE(edit->selectedText(), QStringLiteral("abc"));
    }

    void lostFocusSelectsTheTypedEntry()
    {
        BookmarkFixture f(section({"abc", "abcd", "b"}));
        frmMain *w = f.main;
        QLineEdit *edit = w->cboLoadedBookmark->lineEdit();
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("abcd"));
        QCOMPARE(w->bookmarkMatchIndex, 1);
        QTest::keyClick(edit, Qt::Key_Backspace);  // "abc": entry 0 by its text, not selected
        QCOMPARE(w->selectedBookmark(), -1);
        // Sets the match by hand and calls the handler directly, which tests the step from match
        // to selection without moving the real focus.
        w->bookmarkMatchIndex = 0;
        w->cboLoadedBookmark_LostFocus();
        QCOMPARE(w->selectedBookmark(), 0);
    }

    void choosingFromTheListReachesTheEntry()
    {
        BookmarkFixture f(section({"abc", "abcd", "b"}));
        frmMain *w = f.main;
        // Opened before the choices are made, so that its list can be seen to follow them.
        frmBookmarks *b = f.openWindow();
        QLineEdit *edit = w->cboLoadedBookmark->lineEdit();
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("q"));  // no match: Load off
        QVERIFY(!w->cmdLoadBookmark->isEnabled());
        // Entry 0 is the telling choice: "abc" also begins "abcd", which a search would try first
        // and put in its place.
        w->cboLoadedBookmark->setCurrentIndex(0);  // as the drop-down list does
        QCOMPARE(w->cboLoadedBookmark->currentText(), QStringLiteral("abc"));  // no search for abcd
        QCOMPARE(w->selectedBookmark(), 0);
        QCOMPARE(tagOf(w->cboLoadedBookmark), QStringLiteral("0"));
        QVERIFY(w->cmdLoadBookmark->isEnabled());
        QVERIFY(!w->cmdPrevBookmark->isEnabled());
        QVERIFY(w->cmdNextBookmark->isEnabled());
        QCOMPARE(b->lstBookmark->currentRow(), 0);
        w->cboLoadedBookmark->setCurrentIndex(2);
        QCOMPARE(b->lstBookmark->currentRow(), 2);
        QVERIFY(w->cmdPrevBookmark->isEnabled());
        QVERIFY(!w->cmdNextBookmark->isEnabled());
        // Typing still searches after that.
        edit->clear();
        // Of abc and abcd, both beginning with "a", entry 1 wins again because entry 0 is tried
        // last.
        QTest::keyClicks(edit, QStringLiteral("a"));
        QCOMPARE(edit->text(), QStringLiteral("abcd"));
    }

    // Goes from the first entry to the last and back, checking that the arrow pointing past either
    // end is off while the one leading back is on.
    void arrowsStepThroughTheEntries()
    {
        BookmarkFixture f(section({"a", "b", "c"}));
        frmMain *w = f.main;
        QTest::mouseClick(w->cmdNextBookmark, Qt::LeftButton);
        QCOMPARE(w->cboLoadedBookmark->currentText(), QStringLiteral("b"));
        QCOMPARE(tagOf(w->cboLoadedBookmark), QStringLiteral("1"));
        QVERIFY(w->cmdPrevBookmark->isEnabled());
        QVERIFY(w->cmdNextBookmark->isEnabled());
        QTest::mouseClick(w->cmdNextBookmark, Qt::LeftButton);  // the last entry but one reaches the last
        QCOMPARE(w->cboLoadedBookmark->currentText(), QStringLiteral("c"));
        QVERIFY(!w->cmdNextBookmark->isEnabled());
        QTest::mouseClick(w->cmdPrevBookmark, Qt::LeftButton);
        QTest::mouseClick(w->cmdPrevBookmark, Qt::LeftButton);
        QCOMPARE(w->cboLoadedBookmark->currentText(), QStringLiteral("a"));
        QCOMPARE(tagOf(w->cboLoadedBookmark), QStringLiteral("0"));
        QVERIFY(!w->cmdPrevBookmark->isEnabled());
        QVERIFY(w->cmdNextBookmark->isEnabled());
        QVERIFY(w->cmdLoadBookmark->isEnabled());
        // Moving never loads.
        QVERIFY(w->txtOffset->text().isEmpty());
    }

    void loadTicksCompressedOnlyForUpperCaseMark_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("compressed");
        QTest::addColumn<QString>("offset");
        QTest::addColumn<int>("seed");
        // The offsets match the fixture's ROM: 0x200 holds palette(2) compressed and 0x100 holds
        // palette(1) raw. A wrong tick would read the record the wrong way, so the colours check
        // it too.
        QTest::newRow("<C>") << "<C>record" << true << "00000200" << 2;
        QTest::newRow("<c>") << "<c>record" << false << "00000100" << 1;
        QTest::newRow("plain") << "plain" << false << "00000100" << 1;
    }
    void loadTicksCompressedOnlyForUpperCaseMark()
    {
        QFETCH(QString, description);
        QFETCH(bool, compressed);
        QFETCH(QString, offset);
        QFETCH(int, seed);
        // The second bookmark, zz, switches the bar on and sorts after all three descriptions,
        // which leaves the tested one as the first entry shown.
        BookmarkFixture f("[ABCD]\r\n" + description.toUtf8() + '=' + offset.toLatin1() + "\r\nzz=00000300\r\n");
        frmMain *w = f.main;
        // Starts the box at the opposite of the expected state, so the load itself has to change
        // it.
        w->chkCompressed->setChecked(!compressed);
        QCOMPARE(w->cboLoadedBookmark->currentText(), description);
        QTest::mouseClick(w->cmdLoadBookmark, Qt::LeftButton);
        QVERIFY(w->optOffset->isChecked());
        QCOMPARE(w->chkCompressed->isChecked(), compressed);
        // The first and last of the sixteen colours are compared, which shows that the palette was
        // read through to its end.
        QCOMPARE(w->txtPrevPal[0]->text(), RomBuilder::palette(seed)[0]);
        QCOMPARE(w->txtPrevPal[15]->text(), RomBuilder::palette(seed)[15]);
        QVERIFY(!w->cmdPrevBookmark->isEnabled());
        QVERIFY(w->cmdNextBookmark->isEnabled());
        QVERIFY(w->imgAddBookmarks->isEnabled());
    }

    void loadWithoutSelectedEntryDoesNothing()
    {
        BookmarkFixture f(section({"abc", "abd"}));
        f.main->cboLoadedBookmark->lineEdit()->clear();
        QTest::keyClicks(f.main->cboLoadedBookmark->lineEdit(), QStringLiteral("q"));
        // Called directly because Load is disabled when nothing matches and a mouse click would
        // not reach the handler, which has to cope by itself.
        f.main->cmdLoadBookmark_Click();
        QVERIFY(f.main->txtOffset->text().isEmpty());
        QVERIFY(f.main->txtPrevPal[0]->text().isEmpty());
    }

    void barMovesTheWindowsSelection()
    {
        // Sorted order equals file order here, so position 3 is "c" at 0x400, the offset expected
        // further down.
        BookmarkFixture f(section({"abc", "abd", "b", "c"}));
        frmBookmarks *b = f.openWindow();
        QCOMPARE(b->lstBookmark->currentRow(), 0);
        f.main->cmdNextBookmark_Click();
        QCOMPARE(b->lstBookmark->currentRow(), 1);
        QCOMPARE(b->txtBookmarkDescription->text(), QStringLiteral("abd"));
        f.main->cmdNextBookmark_Click();
        QCOMPARE(b->lstBookmark->currentRow(), 2);
        f.main->cmdPrevBookmark_Click();
        QCOMPARE(b->lstBookmark->currentRow(), 1);
        QLineEdit *edit = f.main->cboLoadedBookmark->lineEdit();
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("c"));
        QCOMPARE(b->lstBookmark->currentRow(), 3);
        QCOMPARE(b->txtBookmarkOffset->text(), QStringLiteral("00000400"));
        // A position the window's list does not hold changes nothing there.
        b->lstBookmark->clear();
        // The bar moves from 3 to 2 while the window's list is empty; its current row has to stay
        // at -1.
        f.main->cmdPrevBookmark_Click();
        QCOMPARE(b->lstBookmark->currentRow(), -1);
    }

    void bookmarksCommandSelectsTheBarsPosition()
    {
        BookmarkFixture f(section({"a", "b", "c"}));
        // The bar is moved before the window exists, so the window has to take up position 2 when
        // it opens rather than follow a later change.
        f.main->cmdNextBookmark_Click();
        f.main->cmdNextBookmark_Click();
        QVERIFY(f.main->cmdBookmarks->isEnabled());
        QTest::mouseClick(f.main->cmdBookmarks, Qt::LeftButton);
        frmBookmarks *b = f.app.registry->form<frmBookmarks>();
        QVERIFY(b->isVisible());
        QCOMPARE(b->parentWidget(), f.main);
        QCOMPARE(b->lstBookmark->currentRow(), 2);
        QCOMPARE(b->txtBookmarkDescription->text(), QStringLiteral("c"));
    }

    void addToBookmarksOpensTheEditorReadyToAdd_data()
    {
        QTest::addColumn<bool>("compressed");
        QTest::addColumn<QString>("offset");
        QTest::addColumn<QString>("description");
        // A raw offset typed as "100" is offered padded to eight digits, while a compressed one
        // typed as "200" stays as typed and brings the <C> mark that a later load looks for.
        QTest::newRow("raw") << false << "00000100" << "";
        QTest::newRow("compressed") << true << "200" << "<C>";
    }
    void addToBookmarksOpensTheEditorReadyToAdd()
    {
        QFETCH(bool, compressed);
        QFETCH(QString, offset);
        QFETCH(QString, description);
        BookmarkFixture f(section({"a", "b"}));
        frmMain *w = f.main;
        w->show();
        w->chkCompressed->setChecked(compressed);
        w->txtOffset->setText(compressed ? QStringLiteral("200") : QStringLiteral("100"));
        // The palette is loaded first, and the add button is checked to be on before it is
        // clicked.
        w->cmdLoadPalette_Click();
        QVERIFY(w->imgAddBookmarks->isEnabled());
        QTest::mouseClick(w->imgAddBookmarks, Qt::LeftButton);
        frmBookmarks *b = f.app.registry->form<frmBookmarks>();
        // The focus check below needs this window to be the active one.
        QVERIFY(QTest::qWaitForWindowActive(b));
        QCOMPARE(b->parentWidget(), nullptr);  // no owner
        QVERIFY(b->isEditorLayout());
        QVERIFY(b->optAddType[0]->isChecked());
        QCOMPARE(b->txtOtherOffset->text(), offset);
        QVERIFY(b->txtOtherOffset->isReadOnly());
        QCOMPARE(b->txtDescription->text(), description);
        QCOMPARE(QApplication::focusWidget(), b->txtDescription);
        // The cursor stands after any mark already filled in, so typing "boss" gives "<C>boss" for
        // the compressed row and plain "boss" for the raw one.
        QCOMPARE(b->txtDescription->cursorPosition(), description.size());
        QTest::keyClicks(b->txtDescription, QStringLiteral("boss"));
        QTest::mouseClick(b->cmdAdd, Qt::LeftButton);
        QCOMPARE(f.stored(description + QStringLiteral("boss")), offset);

        // Again while the Editor layout is showing: it stays, and the offset is the current one.
        w->txtOffset->setText(QStringLiteral("00000300"));
        w->mnuAddBookmarks_Click();
        QVERIFY(b->isEditorLayout());
        QCOMPARE(b->txtOtherOffset->text(), QStringLiteral("00000300"));
    }
};

// Creates the QApplication these widgets need and runs the tests. The .moc include that follows is
// needed because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TstBookmarkBar)
#include "tst_bookmarkbar.moc"
