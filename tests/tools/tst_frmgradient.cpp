// The gradient window: its input rules, Create, Insert into the main window's changed palette,
// Reset, and colour replies taken on activation.
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QtTest>

#include "color/GbaColor.h"
#include "editor/frmMain.h"
#include "support/MainWindowFixture.h"
#include "support/TestApp.h"
#include "toolkit/FormRegistry.h"
#include "toolkit/StringIds.h"
#include "toolkit/Strings.h"
#include "tools/frmGradient.h"
#include "widgets/Swatch.h"

// Drives the gradient window through its own widgets and checks the texts, swatches, enabled
// states and palette slots that result. Tests of the window alone take it from the form registry
// of a new TestApp. Tests that write into the changed palette use Windows, which opens a ROM in
// the main window first. Text set with setText stands for pasting and reaches the window without
// key events, while QTest key clicks stand for typing, so the two can give different results for
// the same input. The data-driven tests pair a _data slot, which fills the rows, with a slot of
// the same name that runs once per row.
Q_DECLARE_METATYPE(std::optional<ColorReply>)

namespace {
// The resting colour of a swatch in these tests: it is expected after loading, after Reset, and
// beside text that is no colour code.
const QColor white(Qt::white);

// Expected swatch colours go through the same two conversions as GBA codes: code text to colour
// value, then to QColor. The code has its low byte first, so "1F00" is the value 001F, pure red.
QColor colorOf(const QString &code) { return ColorRefToColor(ColorCodeToColorRef(code)); }

// Gives the sixteen result texts in slot order, so one comparison with a full list also proves
// that the boxes behind the run are empty.
QStringList results(const frmGradient *g)
{
    QStringList codes;
    for (const QLineEdit *box : g->txtGradient)
        codes << box->text();
    return codes;
}

// Counts the result slots on show, or gives -1 when a box and its swatch disagree, which no
// expected count can match. isVisibleTo(g) asks whether a child would show if the window did, so
// this also works on a window that was never shown.
int shownResults(const frmGradient *g)
{
    int shown = 0;
    for (int k = 0; k < 16; ++k) {
        if (g->txtGradient[k]->isVisibleTo(g) != g->lblGradient[k]->isVisibleTo(g))
            return -1;
        shown += g->txtGradient[k]->isVisibleTo(g) ? 1 : 0;
    }
    return shown;
}

// The main window with a ROM open and the gradient window opened from its menu.
struct Windows
{
    TestApp app;
    // Both window pointers are plain lookups made in the constructor. The gradient pointer is not
    // cleared when its window closes, so a test that expects the window to close must ask
    // gradientLoaded() before using it again.
    frmMain *main = nullptr;
    frmGradient *gradient = nullptr;
    Windows()
    {
        // The order matters: the ROM is opened and the main window shown before the menu action is
        // triggered, and only then is the window that the action loaded fetched from the registry.
        main = openRom(app);
        main->show();
        main->mnuGradient->trigger();
        gradient = app.registry->form<frmGradient>();
    }
    // Fills the inputs as pasted text. The count goes in before From because a changed count can
    // move From: with From at 9, a count of 16 sets it back to 1. Setting From last keeps the
    // value the test asked for.
    void setRun(const QString &start, const QString &end, const QString &count, const QString &from)
    {
        gradient->txtStartingColor->setText(start);
        gradient->txtEndingColor->setText(end);
        gradient->txtColorNumber->setText(count);
        gradient->txtFrom->setText(from);
    }
    // Asks the registry instead of the stored pointer, and uses isLoaded because form() would load
    // a new window if none were there.
    bool gradientLoaded() const { return app.registry->isLoaded<frmGradient>(); }
};
}

class TstFrmGradient : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initTestResources(); }

    // Every control the user works with says what it does, in the user's language.
    void tooltips_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("tip");
        // Keys are object names, so the array controls are written with their index, as in
        // "txtGradient(0)". One member of each result array stands for its row.
        const QList<QPair<const char *, const char *>> tips = {
            {"txtStartingColor", "The starting color as a GBA color code"},
            {"lblStartingColor", "Double-click to pick the starting color in the color picker"},
            {"txtEndingColor", "The ending color as a GBA color code"},
            {"lblEndingColor", "Double-click to pick the ending color in the color picker"},
            {"txtColorNumber", "How many colors the gradient has: 3 to 16"},
            {"txtFrom", "The first color of the changed palette that the gradient replaces"},
            {"txtTo", "The last color of the changed palette that the gradient replaces"},
            {"chkInsert", "Only show the gradient here; write nothing into the changed palette"},
            {"cmdCreate", "Make the gradient from the starting to the ending color"},
            {"cmdReset", "Empty every box"},
            {"chkOpen", "Keep this window open once the gradient is written into the changed palette"},
            {"cmdInsert", "Write the gradient into the changed palette"},
            {"cmdExit", "Close this window"},
            {"txtGradient(0)", "The colors of the gradient, first to last"},
            {"lblGradient(15)", "The colors of the gradient, first to last"}};
        for (const auto &[control, tip] : tips)
            QTest::newRow(control) << QString::fromLatin1(control) << QString::fromLatin1(tip);
    }
    void tooltips()
    {
        QFETCH(QString, control);
        QFETCH(QString, tip);
        TestApp app;
        frmGradient *g = app.registry->form<frmGradient>();
        // Finds the control by object name, so a renamed control fails here on the null check and
        // not further down.
        QWidget *widget = g->findChild<QWidget *>(control);
        QVERIFY(widget);
        // Long ones are wrapped onto lines of about 50 characters, as rich text.
        const QString shown = QTextDocumentFragment::fromHtml(widget->toolTip()).toPlainText();
        // Line breaks put in by wrapping are turned back into spaces before the comparison. The
        // replace works on a copy because the wrapped text is still needed for the line lengths
        // below.
        QCOMPARE(QString(shown).replace(u'\n', u' '), tip);
        for (const QString &line : shown.split(u'\n'))
            QVERIFY2(line.size() <= 60, qPrintable(line));
        // Only tips over 60 characters may be rich text. "Empty every box" has 15 and stays plain;
        // the tip of chkOpen has 75 and is wrapped.
        QCOMPARE(Qt::mightBeRichText(widget->toolTip()), tip.size() > 60);

        // The same control in German.
        Strings::setLanguage(QStringLiteral("de-DE"));
        // A second application is built after the language switch, so its window is made with
        // German strings while the English one stays as it is.
        TestApp german;
        QWidget *translated = german.registry->form<frmGradient>()->findChild<QWidget *>(control);
        // English is restored before any German check runs: a failing QVERIFY returns from the
        // function at once and would otherwise leave German set for the rows that follow.
        Strings::setLanguage(QStringLiteral("en-US"));
        const QString germanTip = QTextDocumentFragment::fromHtml(translated->toolTip()).toPlainText();
        for (const QString &line : germanTip.split(u'\n'))
            QVERIFY2(line.size() <= 60, qPrintable(line));
        QVERIFY(!germanTip.isEmpty());
        QVERIFY(germanTip != tip);
    }

    void loadsInItsDesignState()
    {
        TestApp app;
        frmGradient *g = app.registry->form<frmGradient>();
        QCOMPARE(g->Tag, QStringLiteral("7000"));
        QCOMPARE(g->windowTitle(), QStringLiteral("Gradient-o-matic"));
        const QList<QPair<const char *, const char *>> captions = {
            {"Label1", "Starting Color"}, {"Label2", "Ending Color"}, {"Frame1", "Options"},
            {"Label3", "Colors number"}, {"Label4", "Insert colors from"}, {"Label5", "to"},
            {"chkInsert", "Don't insert the gradient"}, {"cmdCreate", "Create"}, {"cmdReset", "Reset"},
            {"Frame2", "Gradient colors"}, {"chkOpen", "Keep open after inserting gradient"},
            {"cmdExit", "Exit"}, {"cmdInsert", "Insert"}};
        for (const auto &[name, caption] : captions) {
            QWidget *control = g->findChild<QWidget *>(QLatin1String(name));
            QVERIFY2(control, name);
            // Group boxes keep their caption in title(), labels and buttons in text(). Whatever is
            // neither group box nor label is taken as a button, so a new row here must name one of
            // these three kinds.
            const QString text = qobject_cast<QGroupBox *>(control) ? qobject_cast<QGroupBox *>(control)->title()
                                 : qobject_cast<QLabel *>(control) ? qobject_cast<QLabel *>(control)->text()
                                                                    : qobject_cast<QAbstractButton *>(control)->text();
            QCOMPARE(text, QLatin1String(caption));
        }
        QCOMPARE(g->txtStartingColor->text(), QStringLiteral("FF7F"));
        QCOMPARE(g->txtEndingColor->text(), QStringLiteral("FF7F"));
        QCOMPARE(g->lblStartingColor->color(), white);
        QCOMPARE(g->lblEndingColor->color(), white);
        QCOMPARE(g->txtColorNumber->text(), QStringLiteral("4"));
        QCOMPARE(g->txtFrom->text(), QStringLiteral("1"));
        // To follows from the other two boxes as From + count - 1, here 1 + 4 - 1 = 4. That is why
        // it is disabled for the user.
        QCOMPARE(g->txtTo->text(), QStringLiteral("4"));
        QVERIFY(!g->txtTo->isEnabled());
        QVERIFY(!g->chkInsert->isChecked());
        QVERIFY(!g->chkOpen->isChecked());
        // Create is off although both codes are valid, because the starting and ending colours are
        // the same.
        QVERIFY(!g->cmdCreate->isEnabled());
        QVERIFY(!g->cmdInsert->isEnabled());
        QVERIFY(!g->gradientCreated);
        QCOMPARE(results(g), QStringList(16, QString()));
        QCOMPARE(shownResults(g), 16);
        for (int k = 0; k < 16; ++k) {
            QVERIFY(g->txtGradient[k]->isReadOnly());
            QCOMPARE(g->lblGradient[k]->color(), white);
            QCOMPARE(g->txtGradient[k]->objectName(), QStringLiteral("txtGradient(%1)").arg(k));
            QCOMPARE(g->lblGradient[k]->objectName(), QStringLiteral("lblGradient(%1)").arg(k));
        }
    }

    // Tools > Gradient-o-matic: one window, owned by the main window, a tool window that stays
    // off the task bar; a second use brings the same window forward.
    void openedFromTheMainWindow()
    {
        TestApp app;
        frmMain *main = openRom(app);
        QVERIFY(showActive(main));
        QVERIFY(main->mnuGradient->isEnabled());
        main->mnuGradient->trigger();
        frmGradient *g = app.registry->form<frmGradient>();
        // Activation is up to the window system and arrives later, so the test waits for it
        // instead of checking at once.
        QVERIFY(QTest::qWaitForWindowActive(g));
        QCOMPARE(g->parentWidget(), main);
        QCOMPARE(g->windowType(), Qt::Tool);
        // The window is centred on the main window horizontally; two pixels are allowed for
        // rounding and frame widths.
        QVERIFY(qAbs(g->frameGeometry().center().x() - main->frameGeometry().center().x()) <= 2);
        // This text serves as a marker. It differs from the default FF7F, so finding it after the
        // second use shows that the window was not loaded afresh.
        g->txtStartingColor->setText(QStringLiteral("0000"));
        main->activateWindow();
        main->mnuGradient->trigger();
        QCOMPARE(app.registry->form<frmGradient>(), g);
        QCOMPARE(g->txtStartingColor->text(), QStringLiteral("0000"));
        QVERIFY(QTest::qWaitForWindowActive(g));
    }

    // Typed keys are filtered; a code with bit 15 becomes white; pasted text that is no code
    // paints no colour and keeps Create off.
    void codeBoxes_data()
    {
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QColor>("swatch");
        QTest::addColumn<bool>("create");
        // Red is the colour set before each input. A row that expects red says the swatch was left
        // alone; a row that expects white says it was repainted.
        const QColor red(255, 0, 0);
        // Create comes on only in this row: the ending colour is still the default FF7F, and E003
        // is a full code that differs from it.
        QTest::newRow("typed lower case") << false << "e003" << "E003" << QColor(0, 255, 0) << true;
        // With the low byte first, 0080 is the value 8000, which has bit 15 set. The box turns
        // into FF7F, which equals the ending colour, so Create stays off.
        QTest::newRow("typed bit 15") << false << "0080" << "FF7F" << white << false;
        // Looks like white written high byte first, but is read as FF7F with bit 15 set, so it too
        // is replaced.
        QTest::newRow("typed 7FFF") << false << "7FFF" << "FF7F" << white << false;
        // Fewer than four digits leave the swatch as it was.
        QTest::newRow("letters past F dropped") << false << "aGz0" << "A0" << red << false;
        QTest::newRow("pasted no code") << true << "12G4" << "12G4" << white << false;
        QTest::newRow("pasted short no code") << true << "x" << "x" << white << false;
        QTest::newRow("pasted bit 15") << true << "00FF" << "FF7F" << white << false;
        QTest::newRow("emptied") << true << "" << "" << white << false;
    }
    void codeBoxes()
    {
        QFETCH(bool, paste);
        QFETCH(QString, input);
        TestApp app;
        frmGradient *g = app.registry->form<frmGradient>();
        QLineEdit *box = g->txtStartingColor;
        // Starts from a known valid code, so that both a repainted and an untouched swatch can be
        // told from the default white.
        box->setText(QStringLiteral("1F00"));
        QCOMPARE(g->lblStartingColor->color(), QColor(255, 0, 0));
        if (paste) {
            box->setText(input);
        } else {
            // Selecting everything makes the first key that is accepted replace 1F00 instead of
            // adding to it.
            box->selectAll();
            QTest::keyClicks(box, input);
        }
        QTEST(box->text(), "shown");
        QTEST(g->lblStartingColor->color(), "swatch");
        QTEST(g->cmdCreate->isEnabled(), "create");
    }

    void createNeedsTwoDifferentCodesAndACount()
    {
        TestApp app;
        frmGradient *g = app.registry->form<frmGradient>();
        QVERIFY(!g->cmdCreate->isEnabled());
        // Walks through the conditions one at a time: differing codes turn Create on, an empty
        // count turns it off, a count of 5 turns it on again, a three-digit code turns it off, and
        // equal codes keep it off.
        g->txtEndingColor->setText(QStringLiteral("0000"));
        QVERIFY(g->cmdCreate->isEnabled());
        g->txtColorNumber->clear();
        QVERIFY(!g->cmdCreate->isEnabled());
        g->txtColorNumber->setText(QStringLiteral("5"));
        QVERIFY(g->cmdCreate->isEnabled());
        g->txtEndingColor->setText(QStringLiteral("FF7"));
        QVERIFY(!g->cmdCreate->isEnabled());
        g->txtEndingColor->setText(QStringLiteral("FF7F"));
        QVERIFY(!g->cmdCreate->isEnabled());
    }

    // The colours number is pulled into 3..16 when its box loses the focus.
    void colorsNumberOnFocusLoss_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::newRow("20") << "20" << "16";
        QTest::newRow("2") << "2" << "3";
        QTest::newRow("0") << "0" << "3";
        QTest::newRow("16") << "16" << "16";
        QTest::newRow("7") << "7" << "7";
        // An empty box is left empty and not raised to 3; the next row ends the same way because
        // its only key is filtered out.
        QTest::newRow("empty") << "" << "";
        QTest::newRow("letters dropped") << "x" << "";
    }
    void colorsNumberOnFocusLoss()
    {
        QFETCH(QString, typed);
        QFETCH(QString, after);
        TestApp app;
        frmGradient *g = app.registry->form<frmGradient>();
        // Focus changes reach the boxes only in an active window, so it has to be shown and active
        // before the focus is moved.
        QVERIFY(showActive(g));
        g->txtColorNumber->setFocus();
        g->txtColorNumber->clear();
        QTest::keyClicks(g->txtColorNumber, typed);
        // Moving the focus to another box is what triggers the correction; until then the typed
        // number stands.
        g->txtStartingColor->setFocus();
        QCOMPARE(g->txtColorNumber->text(), after);
    }

    // From and To keep the run inside slots 1..16 as keys are released.
    void fromAndTo_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("fromTyped");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // The highest From is 16 - count + 1. For four colours that is 13, so 14 is pulled back to
        // 13 and To becomes 16.
        QTest::newRow("n 4, 14 typed") << "4" << "14" << "13" << "16";
        QTest::newRow("n 4, 5 typed") << "4" << "5" << "5" << "8";
        QTest::newRow("n 4, 0 typed") << "4" << "0" << "1" << "4";
        // For three colours the limit is 16 - 3 + 1 = 14, which gives the run 14 to 16.
        QTest::newRow("n 3, 99 typed") << "3" << "99" << "14" << "16";
        QTest::newRow("emptied") << "4" << "" << "1" << "4";
    }
    void fromAndTo()
    {
        QFETCH(QString, count);
        QFETCH(QString, fromTyped);
        TestApp app;
        frmGradient *g = app.registry->form<frmGradient>();
        QVERIFY(showActive(g));
        g->txtColorNumber->setText(count);
        g->txtFrom->setFocus();
        g->txtFrom->selectAll();
        // keyClicks with an empty string sends no key at all, so the correction on key release
        // would not run. Backspace empties the selected text and releases a key, after which From
        // is back at 1.
        if (fromTyped.isEmpty())
            QTest::keyClick(g->txtFrom, Qt::Key_Backspace);
        else
            QTest::keyClicks(g->txtFrom, fromTyped);
        QTEST(g->txtFrom->text(), "from");
        QTEST(g->txtTo->text(), "to");
    }

    void sixteenColoursFillEverySlot()
    {
        TestApp app;
        frmGradient *g = app.registry->form<frmGradient>();
        // No key is released in this test, so it shows what the text changes do by themselves: 9 +
        // 4 - 1 gives 12 in To.
        g->txtFrom->setText(QStringLiteral("9"));
        QCOMPARE(g->txtTo->text(), QStringLiteral("12"));
        // Sixteen colours fit only from slot 1. From 9 they would end at 24, so the change of
        // count itself moves From back.
        g->txtColorNumber->setText(QStringLiteral("16"));
        QCOMPARE(g->txtFrom->text(), QStringLiteral("1"));
        QCOMPARE(g->txtTo->text(), QStringLiteral("16"));
        // Emptying From empties To.
        g->txtFrom->clear();
        QCOMPARE(g->txtTo->text(), QString());
    }

    // Create shows the run in boxes 0..n-1 with their swatches and hides the rest.
    void createShowsTheRun()
    {
        TestApp app;
        frmGradient *g = app.registry->form<frmGradient>();
        // With the tick set, Create only shows the run. It neither writes to the main window nor
        // closes this one, so the boxes can be read afterwards and Create can be clicked again.
        g->chkInsert->setChecked(true);
        g->txtStartingColor->setText(QStringLiteral("1F00"));
        g->txtEndingColor->setText(QStringLiteral("007C"));
        g->txtColorNumber->setText(QStringLiteral("5"));
        g->cmdCreate->click();
        // Each step starts from the rounded previous entry. Red goes 255, 191, 127 and blue 0, 64,
        // 128; in 5 bits the middle pair is 15 and 16, the value 400F, written 0F40.
        const QStringList run{"1F00", "1720", "0F40", "0760", "007C"};
        QCOMPARE(results(g), run + QStringList(11, QString()));
        QCOMPARE(shownResults(g), 5);
        for (int k = 0; k < 5; ++k)
            QCOMPARE(g->lblGradient[k]->color(), colorOf(run[k]));
        // Pins the middle colour to plain numbers, apart from the conversions that colorOf shares
        // with the window: channel 15 scales to 123 and 16 to 132.
        QCOMPARE(g->lblGradient[2]->color(), QColor(123, 0, 132));
        QVERIFY(g->gradientCreated);

        // A shorter run follows a longer one to show that boxes 3 and 4, filled the first time,
        // are emptied and hidden again.
        g->txtColorNumber->setText(QStringLiteral("3"));
        g->cmdCreate->click();
        QCOMPARE(results(g), QStringList({"1F00", "1040", "007C"}) + QStringList(13, QString()));
        QCOMPARE(shownResults(g), 3);
        QCOMPARE(g->lblGradient[5]->color(), white);

        // A count that never lost the focus is pulled into 3..16 all the same.
        g->txtColorNumber->setText(QStringLiteral("1"));
        g->cmdCreate->click();
        QCOMPARE(g->txtColorNumber->text(), QStringLiteral("3"));
        QCOMPARE(shownResults(g), 3);
    }

    // Create inserts into slots From..To of the changed palette as if typed: the swatches,
    // the bank and Replace/Export follow; then the window closes and the main window is active.
    void createInsertsAndCloses()
    {
        Windows w;
        QVERIFY(showActive(w.main));
        load(w.main, QStringLiteral("00000100"));
        QStringList codes(16, QStringLiteral("1F00"));
        // Leaves slot 13 empty, which keeps Replace and Export off. The run into slots 11 to 14
        // fills this gap, so both must come on afterwards.
        codes[12] = QString();
        fillGrid(w.main->txtChgPal, codes);
        QVERIFY(!w.main->cmdReplacePalette->isEnabled());
        QVERIFY(!w.main->mnuExportChgPal->isEnabled());

        // The main window was made active in between, so the menu action brings the gradient
        // window forward again, and the pointer is fetched anew from the registry.
        w.main->mnuGradient->trigger();
        w.gradient = w.app.registry->form<frmGradient>();
        QVERIFY(QTest::qWaitForWindowActive(w.gradient));
        w.setRun(QStringLiteral("0000"), QStringLiteral("FF7F"), QStringLiteral("4"), QStringLiteral("11"));
        QCOMPARE(w.gradient->txtTo->text(), QStringLiteral("14"));
        w.gradient->cmdCreate->click();

        const QStringList run{"0000", "4A29", "B556", "FF7F"};
        for (int slot = 1; slot <= 16; ++slot) {
            // Slots count from 1 and the arrays from 0. Slot 12 takes run[1], which is 4A29, while
            // slots 1 to 10, 15 and 16 must keep their old codes.
            const QString expected = slot >= 11 && slot <= 14 ? run[slot - 11] : codes[slot - 1];
            QCOMPARE(w.main->txtChgPal[slot - 1]->text(), expected);
            // The bank is checked beside the boxes, since text that shows in the grid but never
            // reaches the bank would otherwise pass.
            QCOMPARE(changedBank(w.main)[slot - 1], expected);
        }
        // Index 11 is slot 12, the second colour of the run.
        QCOMPARE(w.main->picChgPreview[11]->color(), colorOf(QStringLiteral("4A29")));
        QVERIFY(w.main->cmdReplacePalette->isEnabled());
        QVERIFY(w.main->mnuExportChgPal->isEnabled());
        QVERIFY(!w.gradientLoaded());
        QVERIFY(QTest::qWaitForWindowActive(w.main));
    }

    // Keep open: the window stays and Insert writes the result again, into the slots of the
    // From shown then; a later Insert writes the boxes as they are.
    void keepOpenAndInsertAgain()
    {
        Windows w;
        w.gradient->chkOpen->setChecked(true);
        w.setRun(QStringLiteral("1F00"), QStringLiteral("0000"), QStringLiteral("3"), QStringLiteral("1"));
        w.gradient->cmdCreate->click();
        QVERIFY(w.gradientLoaded());
        QVERIFY(w.gradient->cmdInsert->isEnabled());
        // The fourth, empty entry shows that the three colours did not run on into slot 4.
        QCOMPARE(gridCodes(w.main->txtChgPal).mid(0, 4), QStringList({"1F00", "1000", "0000", ""}));

        // Three colours from slot 14 end exactly on slot 16. Create is not clicked again, so
        // Insert has to use the From that is shown now.
        w.gradient->txtFrom->setText(QStringLiteral("14"));
        w.gradient->cmdInsert->click();
        QCOMPARE(gridCodes(w.main->txtChgPal).mid(13), QStringList({"1F00", "1000", "0000"}));
        QCOMPARE(changedBank(w.main)[15], QStringLiteral("0000"));
        QVERIFY(w.gradientLoaded());
    }

    // "Don't insert": Create writes nothing and Insert stays off until the tick is cleared;
    // then Insert writes and closes.
    void dontInsert()
    {
        Windows w;
        w.gradient->chkInsert->setChecked(true);
        QVERIFY(!w.gradient->txtFrom->isEnabled());
        QVERIFY(!w.gradient->Label4->isEnabled());
        QVERIFY(!w.gradient->Label5->isEnabled());
        QVERIFY(!w.gradient->chkOpen->isEnabled());
        w.setRun(QStringLiteral("0000"), QStringLiteral("FF7F"), QStringLiteral("4"), QStringLiteral("1"));
        w.gradient->cmdCreate->click();
        // Create has run, yet the grid is still empty and the window is still loaded, so neither
        // writing nor closing has taken place.
        QCOMPARE(gridCodes(w.main->txtChgPal), emptyGrid);
        QVERIFY(!w.gradient->cmdInsert->isEnabled());
        QVERIFY(w.gradientLoaded());

        w.gradient->chkInsert->setChecked(false);
        // Clearing the tick is enough to turn Insert on, because a gradient has already been made;
        // it need not be created again.
        QVERIFY(w.gradient->cmdInsert->isEnabled());
        QVERIFY(w.gradient->txtFrom->isEnabled());
        QVERIFY(w.gradient->chkOpen->isEnabled());
        w.gradient->cmdInsert->click();
        QCOMPARE(gridCodes(w.main->txtChgPal).mid(0, 5), QStringList({"0000", "4A29", "B556", "FF7F", ""}));
        QVERIFY(!w.gradientLoaded());
    }

    // A From pasted past the palette writes only what falls on real slots, and nothing else.
    void insertStaysInsideThePalette()
    {
        Windows w;
        w.gradient->chkOpen->setChecked(true);
        w.setRun(QStringLiteral("0000"), QStringLiteral("FF7F"), QStringLiteral("4"), QStringLiteral("1"));
        w.gradient->cmdCreate->click();
        // Removes what Create has just written into slots 1 to 4, so that whatever shows up later
        // comes from Insert.
        fillGrid(w.main->txtChgPal, emptyGrid);
        w.gradient->txtFrom->setText(QStringLiteral("99"));  // pasted: no key is released
        // To is computed without a limit here: 99 + 4 - 1 = 102. All four slots lie past the
        // palette, so nothing may be written.
        QCOMPARE(w.gradient->txtTo->text(), QStringLiteral("102"));
        w.gradient->cmdInsert->click();
        QCOMPARE(gridCodes(w.main->txtChgPal), emptyGrid);
        w.gradient->txtFrom->setText(QStringLiteral("15"));
        w.gradient->cmdInsert->click();
        // The run would cover slots 15 to 18, so only its first two colours land.
        QCOMPARE(gridCodes(w.main->txtChgPal).mid(14), QStringList({"0000", "4A29"}));
        w.gradient->txtFrom->setText(QStringLiteral("-1"));
        w.gradient->cmdInsert->click();
        // The run would cover slots -1, 0, 1 and 2. The first two colours fall away and the last
        // two land in slots 1 and 2, so colours are skipped and not shifted.
        QCOMPARE(gridCodes(w.main->txtChgPal).mid(0, 3), QStringList({"B556", "FF7F", ""}));
    }

    void resetEmptiesEverything()
    {
        TestApp app;
        frmGradient *g = app.registry->form<frmGradient>();
        // Keeps the window open and the palette out of play while the gradient is made; clearing
        // the tick further down then gives Insert a reason to be on before Reset.
        g->chkInsert->setChecked(true);
        g->txtEndingColor->setText(QStringLiteral("1F00"));
        g->txtColorNumber->setText(QStringLiteral("3"));
        g->cmdCreate->click();
        QVERIFY(g->cmdInsert->isEnabled() == false);
        g->chkInsert->setChecked(false);
        QVERIFY(g->cmdInsert->isEnabled());

        g->cmdReset->click();
        // To is included although it is disabled, since it has to empty along with From.
        for (QLineEdit *box : {g->txtStartingColor, g->txtEndingColor, g->txtColorNumber, g->txtFrom, g->txtTo})
            QCOMPARE(box->text(), QString());
        QCOMPARE(g->lblStartingColor->color(), white);
        QCOMPARE(g->lblEndingColor->color(), white);
        QCOMPARE(results(g), QStringList(16, QString()));
        QCOMPARE(shownResults(g), 16);
        for (const Swatch *swatch : g->lblGradient)
            QCOMPARE(swatch->color(), white);
        QVERIFY(!g->cmdCreate->isEnabled());
        QVERIFY(!g->cmdInsert->isEnabled());
        QVERIFY(!g->gradientCreated);
        // The window stays emptied; the defaults come back with a new load.
        g->cmdExit->click();
        QVERIFY(!app.registry->isLoaded<frmGradient>());
        // The old window is gone, so form() loads a new one, and the count is the default 4 again
        // instead of the emptied box.
        QCOMPARE(app.registry->form<frmGradient>()->txtColorNumber->text(), QStringLiteral("4"));
    }

    // A waiting reply is taken on activation: the box changes as if typed, the reply is used up.
    // One too short to hold a code waits on; the Tag keeps the caption id.
    void repliesOnActivation_data()
    {
        // A column of this type needs the metatype declaration at the top; without it QTest cannot
        // store the value.
        QTest::addColumn<std::optional<ColorReply>>("reply");
        QTest::addColumn<QString>("starting");
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QString>("replyAfter");
        const auto reply = [](const ColorRequest &request, const char *code) {
            return std::optional(ColorReply{request, QString::fromLatin1(code)});
        };
        const ColorRequest start = ColorRequest::gradientStart(0);
        const ColorRequest end = ColorRequest::gradientEnd(0);
        QTest::newRow("ending colour") << reply(end, "E003") << "1F00" << "E003" << "";
        QTest::newRow("starting colour") << reply(start, "007C") << "007C" << "0000" << "";
        QTest::newRow("white ending") << reply(end, "FF7F") << "1F00" << "FF7F" << "";
        // An empty optional means that no reply is handed over, so activation by itself must
        // change nothing.
        QTest::newRow("no reply") << std::optional<ColorReply>() << "1F00" << "0000" << "";
        // Three digits cannot hold a code, so the reply is neither taken nor dropped and is still
        // waiting after activation.
        QTest::newRow("short reply left alone") << reply(end, "E00") << "1F00" << "0000" << "E00GrE";
        // A reply meant for a palette slot changes neither box but is used up all the same, unlike
        // the short one.
        QTest::newRow("another window's reply") << reply(ColorRequest::changed(3, 0), "E003") << "1F00" << "0000" << "";
        // Four characters are enough for the reply to be taken, but G is no hex digit, so it is
        // used up without touching the box.
        QTest::newRow("damaged code") << reply(end, "E0G3") << "1F00" << "0000" << "";
        QTest::newRow("bit 15 code, as if typed") << reply(start, "0080") << "FF7F" << "0000" << "";
    }
    void repliesOnActivation()
    {
        QFETCH(std::optional<ColorReply>, reply);
        // Only the ending code is fetched, because it is needed twice, as text and as swatch
        // colour. QTEST reads the other expected columns by name.
        QFETCH(QString, ending);
        TestApp app;
        frmGradient *g = app.registry->form<frmGradient>();
        g->txtStartingColor->setText(QStringLiteral("1F00"));
        g->txtEndingColor->setText(QStringLiteral("0000"));
        // The reply is handed over while the window is still hidden, and showActive then brings
        // the activation on which it is taken.
        if (reply)
            g->takeColorReply(*reply);
        QVERIFY(showActive(g));
        QTEST(g->txtStartingColor->text(), "starting");
        QCOMPARE(g->txtEndingColor->text(), ending);
        QCOMPARE(g->lblEndingColor->color(), colorOf(ending));
        QTEST(waitingReply(g->pendingColorReply()), "replyAfter");
        QCOMPARE(g->Tag, QStringLiteral("7000"));
    }

    void dutchCaptions()
    {
        // The language has to be set before the window is made, and is put back at the end because
        // it is shared by everything that runs in this program.
        Strings::setLanguage(QStringLiteral("nl-NL"));
        TestApp app;
        frmGradient *g = app.registry->form<frmGradient>();
        QCOMPARE(g->chkOpen->text(), Str(StringId::Gradient::KeepOpen));
        // The first comparison ties the caption to its string id; the literal one proves that the
        // Dutch text was really loaded, which two equal English strings would not.
        QCOMPARE(g->chkOpen->text(), QStringLiteral("Open laten na invoegen van verloop"));
        Strings::setLanguage(QStringLiteral("en-US"));
    }
};

// Supplies a main function with a QApplication, which the widgets need, and runs the private
// slots. The moc include below belongs with it because the test class is declared in a source
// file.
QTEST_MAIN(TstFrmGradient)
#include "tst_frmgradient.moc"
