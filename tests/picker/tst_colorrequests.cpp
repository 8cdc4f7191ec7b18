// Colours between windows: a swatch's double-click bringing the picker up with its colour, the
// picker's answer reaching the window that asked, and what that window does with it when it is
// next activated.
#include <QAction>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

#include "bookmarks/frmBookmarks.h"
#include "color/GbaColor.h"
#include "editor/frmMain.h"
#include "picker/ColorRequest.h"
#include "picker/PickerWindowSupport.h"
#include "toolkit/StringIds.h"
#include "toolkit/Strings.h"
#include "support/MainWindowFixture.h"
#include "support/TestApp.h"
#include "toolkit/FormRegistry.h"
#include "tools/frmGradient.h"
#include "widgets/ColorGrid.h"
#include "widgets/Swatch.h"

Q_DECLARE_METATYPE(std::optional<ColorRequest>)

namespace {
QColor colorOf(const QString &code) { return ColorRefToColor(ColorCodeToColorRef(code)); }

// The main window with a ROM open, shown and active.
frmMain *openMain(TestApp &app)
{
    frmMain *w = openRom(app);
    if (!showActive(w))
        qWarning("main window did not become active");
    return w;
}

void doubleClick(QWidget *swatch) { QTest::mouseDClick(swatch, Qt::LeftButton); }

// The picker as a request leaves it once its transfer timer has run: shown and active, timer off.
frmColorPicker *pickerUp(TestApp &app)
{
    if (!app.registry->isLoaded<frmColorPicker>())
        return nullptr;
    frmColorPicker *p = app.registry->form<frmColorPicker>();
    if (!QTest::qWaitFor([p] { return p->isActiveWindow() && !p->tmrTransfer->isActive(); }))
        return nullptr;
    return p;
}

// Closes the picker as its Exit does; the window beneath it becomes the active one again.
void closePicker(TestApp &app, Form *beneath)
{
    app.registry->form<frmColorPicker>()->mnuExit->trigger();
    QTRY_VERIFY(!app.registry->isLoaded<frmColorPicker>());
    beneath->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(beneath));
}
}

class TstColorRequests : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initTestResources(); }

    void answersReachTheWindowThatAsked_data()
    {
        QTest::addColumn<std::optional<ColorRequest>>("request");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("mainReply");
        QTest::addColumn<QString>("gradientReply");
        QTest::newRow("changed colour") << std::optional(ColorRequest::changed(3, 0)) << true << "E003Ch3" << "";
        QTest::newRow("actual colour 12") << std::optional(ColorRequest::actual(12, 0)) << true << "E003Pr12" << "";
        QTest::newRow("starting colour") << std::optional(ColorRequest::gradientStart(0)) << true << "" << "E003GrS";
        QTest::newRow("ending colour") << std::optional(ColorRequest::gradientEnd(0)) << true << "" << "E003GrE";
        QTest::newRow("no request") << std::optional<ColorRequest>() << false << "" << "";
    }
    void answersReachTheWindowThatAsked()
    {
        QFETCH(std::optional<ColorRequest>, request);
        QFETCH(bool, sent);
        QFETCH(QString, mainReply);
        QFETCH(QString, gradientReply);
        TestApp app;
        frmMain *w = openRom(app);
        QCOMPARE(AnswerColorRequest(*app.registry, QStringLiteral("E003"), request), sent);
        QCOMPARE(waitingReply(w->pendingColorReply()), mainReply);
        // The gradient window is loaded for its answer only, and not shown by it.
        QCOMPARE(app.registry->isLoaded<frmGradient>(), !gradientReply.isEmpty());
        if (!gradientReply.isEmpty()) {
            frmGradient *g = app.registry->form<frmGradient>();
            QCOMPARE(waitingReply(g->pendingColorReply()), gradientReply);
            QVERIFY(!g->isVisible());
        }
    }

    // An answer waits for the window; the window's next activation applies it as typing would.
    void answersTakeEffectOnActivation()
    {
        TestApp app;
        frmMain *w = openRom(app);
        QVERIFY(AnswerColorRequest(*app.registry, QStringLiteral("E003"), ColorRequest::changed(3, 0)));
        QCOMPARE(w->txtChgPal[3]->text(), QString());
        w->activate();
        QCOMPARE(w->txtChgPal[3]->text(), QStringLiteral("E003"));
        QCOMPARE(w->chgGrid->swatches[3]->color(), QColor(0, 255, 0));
        QCOMPARE(changedBank(w)[3], QStringLiteral("E003"));
        QVERIFY(!w->pendingColorReply());

        // A gradient window closed while the picker was open takes its answer once it is shown.
        QVERIFY(AnswerColorRequest(*app.registry, QStringLiteral("1F00"), ColorRequest::gradientEnd(0)));
        w->mnuGradient->trigger();
        frmGradient *g = app.registry->form<frmGradient>();
        g->activate();
        QCOMPARE(g->txtEndingColor->text(), QStringLiteral("1F00"));
        QCOMPARE(g->lblEndingColor->color(), colorOf(QStringLiteral("1F00")));
        QVERIFY(!g->pendingColorReply());
    }

    // The main window takes its tool windows with it: an answer sent while they go (here as the
    // bookmark window goes) reaches no window and loads none.
    void closingMainWindowTakesNoAnswer()
    {
        TestApp app;
        frmMain *w = openRom(app);
        w->mnuBookmarks_Click();
        QVERIFY(app.registry->isLoaded<frmBookmarks>());
        bool sentToMain = true;
        bool sentToGradient = true;
        connect(app.registry->form<frmBookmarks>(), &Form::unloaded, this, [&] {
            sentToMain = AnswerColorRequest(*app.registry, QStringLiteral("E003"), ColorRequest::changed(3, 0));
            sentToGradient = AnswerColorRequest(*app.registry, QStringLiteral("E003"), ColorRequest::gradientStart(0));
            QVERIFY(!w->pendingColorReply());
        });
        w->close();
        QVERIFY(!sentToMain);
        QVERIFY(!sentToGradient);
        QVERIFY(!app.registry->isLoaded<frmGradient>());
    }

    // A changed colour edited in the picker: the request, the picker in mode H with the colour,
    // and the answer on the main window's activation; with Auto Paste off nothing comes back.
    void changedColourThroughThePicker_data()
    {
        QTest::addColumn<bool>("autoPaste");
        QTest::newRow("Auto Paste on") << true;
        QTest::newRow("Auto Paste off") << false;
    }
    void changedColourThroughThePicker()
    {
        QFETCH(bool, autoPaste);
        TestApp app;
        frmMain *w = openMain(app);
        w->txtChgPal[3]->setText(QStringLiteral("1F00"));
        doubleClick(w->chgGrid->swatches[3]);
        QVERIFY(app.registry->isLoaded<frmColorPicker>());
        frmColorPicker *p = app.registry->form<frmColorPicker>();
        // The three steps are done before the picker shows itself.
        QCOMPARE(p->Tag, QStringLiteral("Ch3"));
        QVERIFY(p->colorRequest() == ColorRequest::changed(3, ColorCodeToColorRef(QStringLiteral("1F00"))));
        QCOMPARE(p->newColor(), ref(255, 0, 0));
        QVERIFY(p->tmrTransfer->isActive());
        QCOMPARE(p->tmrTransfer->interval(), 10);
        QVERIFY(!p->isVisible());

        QCOMPARE(pickerUp(app), p);
        QCOMPARE(p->selectedMode(), int(Surfaces::Mode::Hue));
        QVERIFY(p->objOption[0]->isChecked());
        QCOMPARE(p->txtHexColor->text(), QStringLiteral("FF0000"));
        QCOMPARE(p->txtGBAColor->text(), QStringLiteral("1F00"));
        QVERIFY(!p->blnNoHistory);
        // Just loaded, the picker had no mode: selecting H recorded the colour, once.
        QCOMPARE(p->history.swatches[0].color, ref(255, 0, 0));
        QVERIFY(p->history.swatches[1].blank);

        p->mnuAutoPaste->setChecked(autoPaste);
        pickHex(p, QStringLiteral("00FF00"));
        QCOMPARE(p->txtGBAColor->text(), QStringLiteral("E003"));
        closePicker(app, w);
        const QString code = autoPaste ? QStringLiteral("E003") : QStringLiteral("1F00");
        QCOMPARE(w->txtChgPal[3]->text(), code);
        QCOMPARE(w->chgGrid->swatches[3]->color(), colorOf(code));
        QCOMPARE(changedBank(w)[3], code);
        QVERIFY(!w->pendingColorReply());
    }

    // Only the last of two requests is answered; box 12 takes an eight-character answer.
    void lastRequestIsAnswered()
    {
        TestApp app;
        frmMain *w = openMain(app);
        enterSearchMode(w);
        w->txtPrevPal[2]->setText(QStringLiteral("1F00"));
        w->txtChgPal[12]->setText(QStringLiteral("007C"));
        doubleClick(w->prevGrid->swatches[2]);
        frmColorPicker *p = pickerUp(app);
        QVERIFY(p);
        QCOMPARE(p->Tag, QStringLiteral("Pr2"));
        QCOMPARE(p->txtGBAColor->text(), QStringLiteral("1F00"));

        doubleClick(w->chgGrid->swatches[12]);
        QCOMPARE(pickerUp(app), p);
        QCOMPARE(p->Tag, QStringLiteral("Ch12"));
        QCOMPARE(p->txtHexColor->text(), QStringLiteral("0000FF"));
        // Already in mode H: the second colour is drawn without being recorded.
        QVERIFY(p->history.swatches[1].blank);
        pickHex(p, QStringLiteral("FFFFFF"));
        p->mnuExit->trigger();
        QTRY_VERIFY(!app.registry->isLoaded<frmColorPicker>());
        QCOMPARE(waitingReply(w->pendingColorReply()), QStringLiteral("FF7FCh12"));
        w->activate();
        QCOMPARE(w->txtChgPal[12]->text(), QStringLiteral("FF7F"));
        QCOMPARE(w->txtPrevPal[2]->text(), QStringLiteral("1F00"));
        QVERIFY(!w->pendingColorReply());
    }

    // Swatches that do not ask: an empty box, the actual grid in offset mode, an invalid changed
    // colour whose question is answered No. Answered Yes, the invalid colour is asked for.
    void swatchesThatDoNotAsk()
    {
        TestApp app;
        frmMain *w = openMain(app);
        load(w, QStringLiteral("00000100"));
        QCOMPARE(w->txtPrevPal[0]->text().size(), 4);
        doubleClick(w->prevGrid->swatches[0]);
        doubleClick(w->chgGrid->swatches[0]);
        QVERIFY(!app.registry->isLoaded<frmColorPicker>());
        QVERIFY(app.dialogs.shown.isEmpty());

        w->txtChgPal[7]->setText(QStringLiteral("7FFF"));
        app.dialogs.questionAnswers = {false};
        doubleClick(w->chgGrid->swatches[7]);
        QCOMPARE(app.dialogs.texts(), QStringList{Str(StringId::Main::EditUnrealColor)});
        QVERIFY(!app.registry->isLoaded<frmColorPicker>());

        app.dialogs.questionAnswers = {true};
        doubleClick(w->chgGrid->swatches[7]);
        frmColorPicker *p = pickerUp(app);
        QVERIFY(p);
        QCOMPARE(p->Tag, QStringLiteral("Ch7"));
        // Bit 15 is no part of the colour: red 8 of the dark red swatch.
        QCOMPARE(p->newColor(), ColorCodeToColorRef(QStringLiteral("7FFF")));
    }

    // The gradient's ending swatch: closing the picker activates the gradient window again,
    // which takes the waiting answer into the ending code. An incomplete code asks for
    // nothing.
    void gradientEndingColour()
    {
        TestApp app;
        frmMain *w = openMain(app);
        w->mnuGradient->trigger();
        frmGradient *g = app.registry->form<frmGradient>();
        QVERIFY(QTest::qWaitForWindowActive(g));
        g->txtEndingColor->setText(QStringLiteral("1F0"));
        doubleClick(g->lblEndingColor);
        QVERIFY(!app.registry->isLoaded<frmColorPicker>());

        g->txtEndingColor->setText(QStringLiteral("1F00"));
        doubleClick(g->lblEndingColor);
        frmColorPicker *p = pickerUp(app);
        QVERIFY(p);
        QCOMPARE(p->Tag, QStringLiteral("GrE"));
        QCOMPARE(p->txtGBAColor->text(), QStringLiteral("1F00"));
        pickHex(p, QStringLiteral("00FF00"));
        p->mnuExit->trigger();
        QTRY_VERIFY(!app.registry->isLoaded<frmColorPicker>());
        QVERIFY(QTest::qWaitForWindowActive(g));
        QTRY_COMPARE(g->txtEndingColor->text(), QStringLiteral("E003"));
        QCOMPARE(g->lblEndingColor->color(), QColor(0, 255, 0));
        QVERIFY(!g->pendingColorReply());
        QVERIFY(!w->pendingColorReply());
        QCOMPARE(QApplication::activeWindow(), g);
    }

    // A gradient window closed while the picker was open is not shown by the answer: the
    // answer waits for it, and the main window stays where it was.
    void closedGradientWindowIsNotShown()
    {
        TestApp app;
        frmMain *w = openMain(app);
        w->mnuGradient->trigger();
        frmGradient *g = app.registry->form<frmGradient>();
        QVERIFY(QTest::qWaitForWindowActive(g));
        g->txtStartingColor->setText(QStringLiteral("1F00"));
        doubleClick(g->lblStartingColor);
        frmColorPicker *p = pickerUp(app);
        QVERIFY(p);
        g->cmdExit->click();
        QTRY_VERIFY(!app.registry->isLoaded<frmGradient>());
        pickHex(p, QStringLiteral("0000FF"));
        p->mnuExit->trigger();
        QTRY_VERIFY(!app.registry->isLoaded<frmColorPicker>());
        QTest::qWait(50);
        QVERIFY(app.registry->isLoaded<frmGradient>());
        g = app.registry->form<frmGradient>();
        QVERIFY(!g->isVisible());
        QCOMPARE(waitingReply(g->pendingColorReply()), QStringLiteral("007CGrS"));
        QCOMPARE(g->txtStartingColor->text(), QStringLiteral("FF7F"));
    }

    // Tools > Color picker asks for nothing, and its close answers nothing.
    void pickerFromTheMenuSendsNothing()
    {
        TestApp app;
        frmMain *w = openMain(app);
        w->mnuColorPicker->trigger();
        frmColorPicker *p = app.registry->form<frmColorPicker>();
        QVERIFY(QTest::qWaitForWindowActive(p));
        QCOMPARE(p->Tag, QStringLiteral("3000"));
        QVERIFY(!p->colorRequest());
        pickHex(p, QStringLiteral("00FF00"));
        closePicker(app, w);
        QVERIFY(!w->pendingColorReply());
        QVERIFY(!app.registry->isLoaded<frmGradient>());
        QCOMPARE(gridCodes(w->txtChgPal), emptyGrid);
    }

    // Closing the main window while a request is pending, before or after the picker came up:
    // the picker goes first, its answer reaches no window, and no picker comes back.
    void closingMainWindowWithARequestPending_data()
    {
        QTest::addColumn<bool>("pickerShown");
        QTest::newRow("picker shown") << true;
        QTest::newRow("picker not up yet") << false;
    }
    void closingMainWindowWithARequestPending()
    {
        QFETCH(bool, pickerShown);
        TestApp app;
        frmMain *w = openMain(app);
        w->txtChgPal[3]->setText(QStringLiteral("1F00"));
        doubleClick(w->chgGrid->swatches[3]);
        QVERIFY(app.registry->isLoaded<frmColorPicker>());
        frmColorPicker *p = app.registry->form<frmColorPicker>();
        if (pickerShown)
            QCOMPARE(pickerUp(app), p);
        QString tagAtPickerClose = QStringLiteral("unset");
        connect(p, &Form::unloaded, this, [&] { tagAtPickerClose = waitingReply(w->pendingColorReply()); });
        w->close();
        QVERIFY(tagAtPickerClose.isEmpty());
        QTest::qWait(50);
        QVERIFY(!app.registry->isLoaded<frmColorPicker>());
        QVERIFY(!app.registry->isLoaded<frmGradient>());
        QVERIFY(!app.registry->isLoaded<frmMain>());
    }
};

QTEST_MAIN(TstColorRequests)
#include "tst_colorrequests.moc"
