// Colours between windows: the picker's answer reaching the window that asked, and what each
// window does with it when it is next activated.
#include <QLineEdit>
#include <QtTest>

#include "bookmarks/frmBookmarks.h"
#include "color/GbaColor.h"
#include "editor/frmMain.h"
#include "picker/ColorRequest.h"
#include "support/MainWindowFixture.h"
#include "support/TestApp.h"
#include "toolkit/FormRegistry.h"
#include "tools/frmGradient.h"
#include "widgets/ColorGrid.h"
#include "widgets/Swatch.h"

namespace {
QColor colorOf(const QString &code) { return ColorRefToColor(ColorCodeToColorRef(code)); }
}

class TstColorRequests : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initTestResources(); }

    void answersReachTheWindowThatAsked_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("mainTag");
        QTest::addColumn<QString>("gradientTag");
        QTest::newRow("changed colour") << "Ch3" << true << "E003Ch3" << "";
        QTest::newRow("actual colour 12") << "Pr12" << true << "E003Pr12" << "";
        QTest::newRow("starting colour") << "GrS" << true << "" << "E003GrS";
        QTest::newRow("ending colour") << "GrE" << true << "" << "E003GrE";
        QTest::newRow("the picker's caption id") << "3000" << false << "" << "";
        QTest::newRow("empty") << "" << false << "" << "";
    }
    void answersReachTheWindowThatAsked()
    {
        QFETCH(QString, request);
        QFETCH(bool, sent);
        QFETCH(QString, mainTag);
        QFETCH(QString, gradientTag);
        TestApp app;
        frmMain *w = openRom(app);
        QCOMPARE(AnswerColorRequest(*app.registry, QStringLiteral("E003"), request), sent);
        QCOMPARE(w->Tag, mainTag);
        // The gradient window is loaded for its answer only, and not shown by it.
        QCOMPARE(app.registry->isLoaded<frmGradient>(), !gradientTag.isEmpty());
        if (!gradientTag.isEmpty()) {
            frmGradient *g = app.registry->form<frmGradient>();
            QCOMPARE(g->Tag, gradientTag);
            QVERIFY(!g->isVisible());
        }
    }

    // An answer waits in the Tag; the window's next activation applies it as typing would.
    void answersTakeEffectOnActivation()
    {
        TestApp app;
        frmMain *w = openRom(app);
        QVERIFY(AnswerColorRequest(*app.registry, QStringLiteral("E003"), QStringLiteral("Ch3")));
        QCOMPARE(w->txtChgPal[3]->text(), QString());
        w->activate();
        QCOMPARE(w->txtChgPal[3]->text(), QStringLiteral("E003"));
        QCOMPARE(w->chgGrid->swatches[3]->color(), QColor(0, 255, 0));
        QCOMPARE(w->ws.chgPalColors[3], QStringLiteral("E003"));
        QVERIFY(w->Tag.isEmpty());

        // A gradient window closed while the picker was open takes its answer once it is shown.
        QVERIFY(AnswerColorRequest(*app.registry, QStringLiteral("1F00"), QStringLiteral("GrE")));
        w->mnuGradient->trigger();
        frmGradient *g = app.registry->form<frmGradient>();
        g->activate();
        QCOMPARE(g->txtEndingColor->text(), QStringLiteral("1F00"));
        QCOMPARE(g->lblEndingColor->color(), colorOf(QStringLiteral("1F00")));
        QVERIFY(g->Tag.isEmpty());
    }

    // The main window takes its tool windows with it: an answer sent while they go (here as the
    // bookmark window goes) reaches no window and loads none.
    void closingMainWindowTakesNoAnswer()
    {
        TestApp app;
        frmMain *w = openRom(app);
        QVERIFY(app.registry->isLoaded<frmBookmarks>());
        bool sentToMain = true;
        bool sentToGradient = true;
        connect(app.registry->form<frmBookmarks>(), &Form::unloaded, this, [&] {
            sentToMain = AnswerColorRequest(*app.registry, QStringLiteral("E003"), QStringLiteral("Ch3"));
            sentToGradient = AnswerColorRequest(*app.registry, QStringLiteral("E003"), QStringLiteral("GrS"));
            QVERIFY(w->Tag.isEmpty());
        });
        w->close();
        QVERIFY(!sentToMain);
        QVERIFY(!sentToGradient);
        QVERIFY(!app.registry->isLoaded<frmGradient>());
    }
};

QTEST_MAIN(TstColorRequests)
#include "tst_colorrequests.moc"
