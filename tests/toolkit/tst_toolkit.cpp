/*
 * These tests build real forms, input boxes and temporary files and check how the toolkit treats
 * them. A probe form loaded through the registry carries one widget or action for each way a text
 * id can be given, and counts its own activation and unload events. Tests that need a registry
 * create their own TestApp, so forms loaded in one do not carry over to the next. The filter tests
 * feed the same kinds of box by typed keys, input method commits and key presses holding several
 * characters.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>

#include "toolkit/Form.h"
#include "toolkit/FormRegistry.h"
#include "toolkit/KeyFilter.h"
#include "toolkit/Strings.h"
#include "toolkit/modMain.h"
#include "bookmarks/frmBookmarks.h"
#include "editor/frmMain.h"
#include "support/TestApp.h"
#include "tools/frmCalc.h"

// A small window carrying ids the way the designed windows do.
class frmProbe : public Form
{
    Q_OBJECT
public:
    explicit frmProbe(FormRegistry &registry, QWidget *owner = nullptr) : Form(registry, owner)
    {
        // The window's own id: 4000 becomes the title "RGB/GBA Converter" once LocalizeForm runs.
        Tag = QStringLiteral("4000");
        setClientSizeTwips(3000, 1500);
        // Returns the widget so that a caller can go on setting it up, as the tooltip label below
        // does.
        auto add = [this](QWidget *w, const QString &name, const QString &tag) {
            w->setObjectName(name);
            setTag(w, tag);
            return w;
        };
        add(new QPushButton(QStringLiteral("design"), client()), QStringLiteral("byId"), QStringLiteral("4004"));
        add(new QLabel(QStringLiteral("design"), client()), QStringLiteral("zero"), QStringLiteral("0"));
        add(new QLabel(QStringLiteral("design"), client()), QStringLiteral("blank"), QStringLiteral("blank"));
        // 4999 is a well-formed number with no text in the table, whose 4000 group ends at 4005,
        // so the design caption has to survive.
        add(new QLabel(QStringLiteral("design"), client()), QStringLiteral("missing"), QStringLiteral("4999"));
        // 40000 is above 32767, the largest 16-bit id, so it counts as no id.
        add(new QLabel(QStringLiteral("design"), client()), QStringLiteral("overflow"), QStringLiteral("40000"));
        add(new QGroupBox(QStringLiteral("design"), client()), QStringLiteral("frame"), QStringLiteral("4001"));
        // 4002 is a real id, but what a line edit shows is the user's text, so it must not be
        // replaced.
        add(new QLineEdit(QStringLiteral("text"), client()), QStringLiteral("box"), QStringLiteral("4002"));
        QWidget *tip = add(new QLabel(QStringLiteral("design"), client()), QStringLiteral("tip"), QString());
        // The tooltip id travels in a property of its own. The Tag is empty here, so the label's
        // caption stays while its tooltip becomes "Copy".
        tip->setProperty("ToolTipText", QStringLiteral("4005"));
        auto *menu = menuBar()->addMenu(QStringLiteral("design"));
        menu->menuAction()->setObjectName(QStringLiteral("menu"));
        menu->menuAction()->setProperty("HelpContextID", 1);
        QAction *item = menu->addAction(QStringLiteral("item design"));
        item->setObjectName(QStringLiteral("item"));
        // 0 means no id, for actions as for widgets, so the caption stays.
        item->setProperty("HelpContextID", 0);
        // 65537 would be id 1 in its low 16 bits: read as a 16-bit number it overflows.
        QAction *wide = menu->addAction(QStringLiteral("wide design"));
        wide->setObjectName(QStringLiteral("wide"));
        wide->setProperty("HelpContextID", 65537);
        menu->addSeparator()->setObjectName(QStringLiteral("sep"));
        // Has to come last: the widgets, actions and ids must all be in place before the texts are
        // applied.
        LocalizeForm(this);
    }
    int activations = 0;
    int unloads = 0;
    // Copied into cancel by Form_QueryUnload. While true, close() leaves the form loaded.
    bool refuse = false;

protected:
    void Form_Activate() override { ++activations; }
    void Form_QueryUnload(bool &cancel) override { cancel = refuse; }
    void Form_Unload() override { ++unloads; }
};

class TstToolkit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initTestResources(); }

    void localizeAppliesIdsAndLeavesTheRestAlone()
    {
        TestApp app;
        auto *probe = app.registry->form<frmProbe>();
        // Finds a child by object name and reads its caption through whichever type matches. An
        // unknown name gives a null object, which fails every cast and ends as an empty string.
        auto text = [probe](const char *name) {
            QObject *o = probe->findChild<QObject *>(QLatin1String(name));
            if (auto *b = qobject_cast<QAbstractButton *>(o)) return b->text();
            if (auto *l = qobject_cast<QLabel *>(o)) return l->text();
            if (auto *g = qobject_cast<QGroupBox *>(o)) return g->title();
            if (auto *e = qobject_cast<QLineEdit *>(o)) return e->text();
            if (auto *a = qobject_cast<QAction *>(o)) return a->text();
            return QString();
        };
        QCOMPARE(probe->windowTitle(), QStringLiteral("RGB/GBA Converter"));
        QCOMPARE(text("byId"), QStringLiteral("Calculate"));
        QCOMPARE(text("frame"), QStringLiteral("Options"));
        QCOMPARE(text("zero"), QStringLiteral("design"));
        QCOMPARE(text("blank"), QStringLiteral("design"));
        QCOMPARE(text("missing"), QStringLiteral("design"));
        QCOMPARE(text("overflow"), QStringLiteral("design"));
        QCOMPARE(text("box"), QStringLiteral("text"));  // a text box has no caption
        QCOMPARE(probe->findChild<QWidget *>(QStringLiteral("tip"))->toolTip(), QStringLiteral("Copy"));
        QCOMPARE(text("menu"), QStringLiteral("&File"));
        QCOMPARE(text("item"), QStringLiteral("item design"));
        QCOMPARE(text("wide"), QStringLiteral("wide design"));
        QVERIFY(probe->findChild<QAction *>(QStringLiteral("sep"))->isSeparator());
        // The Tags stay as they were: later code keeps state in them.
        QCOMPARE(tagOf(probe->findChild<QWidget *>(QStringLiteral("zero"))), QStringLiteral("0"));
    }

    // The number at the start of the text is rounded, with halves going to the even neighbour: 7.6
    // gives 8, 2.5 gives 2. Text without a number and values above 32767 both give 0, the value
    // for no id.
    void leadingIdNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("id");
        QTest::newRow("plain") << "1005" << 1005;
        QTest::newRow("leading blanks") << "  31" << 31;
        QTest::newRow("trailing text") << "12abc" << 12;
        QTest::newRow("fraction rounds") << "7.6" << 8;
        QTest::newRow("half to even") << "2.5" << 2;
        QTest::newRow("word") << "blank" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("past 16 bits") << "40000" << 0;
        QTest::newRow("largest") << "32767" << 32767;
    }
    void leadingIdNumber()
    {
        QFETCH(QString, text);
        QFETCH(int, id);
        QCOMPARE(LeadingIdNumber(text), id);
    }

    void registryLoadsOnceAndUnloads()
    {
        TestApp app;
        QVERIFY(!app.registry->isLoaded<frmProbe>());
        frmProbe *first = app.registry->form<frmProbe>();
        QCOMPARE(app.registry->form<frmProbe>(), first);
        QVERIFY(app.registry->isLoaded(QStringLiteral("frmProbe")));
        first->refuse = true;
        first->close();
        QVERIFY(app.registry->isLoaded<frmProbe>());  // QueryUnload kept it
        first->refuse = false;
        // Closing does not delete the form at once, so its unload count can still be read
        // afterwards. The guarded pointer turns null when the deletion really happens.
        QPointer<frmProbe> watch(first);
        first->close();
        QCOMPARE(watch->unloads, 1);
        QVERIFY(!app.registry->isLoaded<frmProbe>());
        // Deferred deletes wait for the event loop, which does not run inside a test function, so
        // they are delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(watch.isNull());
        app.registry->unload<frmProbe>();  // not loaded: nothing happens
        QVERIFY(!app.registry->isLoaded<frmProbe>());
        QVERIFY(app.registry->form<frmProbe>() != nullptr);  // loads anew
    }

    // Closing the main window unloads the converter, then the bookmark window (loaded hidden, as
    // after Open ROM); nothing of the program stays on screen, so it ends.
    void closingTheMainWindowUnloadsToolWindowsInOrder()
    {
        TestApp app;
        frmMain *w = app.registry->form<frmMain>();
        w->show();
        QStringList order;
        // A braced list is evaluated left to right, so the bookmark window is loaded before the
        // converter. The expected unload order below is the reverse of this.
        const QList<Form *> tools = {app.registry->form<frmBookmarks>(), frmCalc::Show(*app.registry, w)};
        // The tool pointer is captured by value because the loop variable changes; the order list
        // is shared by reference so that both signals append to it.
        for (Form *tool : tools)
            connect(tool, &Form::unloaded, this, [&order, tool] { order << tool->objectName(); });
        w->close();
        QCOMPARE(order, (QStringList{QStringLiteral("frmCalc"), QStringLiteral("frmBookmarks")}));
        QVERIFY(!app.registry->isLoaded<frmMain>());
        QVERIFY(!app.registry->isLoaded<frmCalc>());
        QVERIFY(!app.registry->isLoaded<frmBookmarks>());
        for (QWidget *window : QApplication::topLevelWidgets())
            QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
    }

    void activationRunsFormActivate()
    {
        TestApp app;
        frmProbe *probe = app.registry->form<frmProbe>();
        probe->show();
        QVERIFY(QTest::qWaitForWindowExposed(probe));
        probe->activateWindow();
        // Activation arrives from the window system some time after the request, so the check is
        // retried until it holds. More than one activation is accepted.
        QTRY_VERIFY(probe->activations >= 1);
    }

    void keyFilters_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Traced: a becomes A, 1 stays, f becomes F, then G, the blank and z are dropped and 9
        // stays, giving "A1F9".
        QTest::newRow("hex upper-cases a-f") << 0 << "a1fG z9" << "A1F9";
        QTest::newRow("number") << 1 << "1a2.3-" << "123";
        QTest::newRow("description") << 2 << "a=b;[c] d" << "abc d";
    }
    void keyFilters()
    {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QLineEdit box;
        KeyFilter::install(&box, kind == 0 ? HexKey : kind == 1 ? NumberKey : DescriptionKey);
        QTest::keyClicks(&box, typed);
        QCOMPARE(box.text(), shown);
        // Backspace is a key press too, and the filter must let it through: "A1F9" becomes "A1F".
        QTest::keyClick(&box, Qt::Key_Backspace);
        QCOMPARE(box.text(), shown.left(shown.size() - 1));
    }

    // Text that does not arrive one key per character gets the same filter: what the input
    // method composes (dead keys, compose sequences) and a key press carrying several.
    void composedTextIsFiltered_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("hex: accented letter dropped") << 0 << QStringLiteral("\u00e9") << "";
        QTest::newRow("hex: kept and upper-cased") << 0 << QStringLiteral("\u00e91a") << "1A";
        // Superscript two is a number character in Unicode but not one of 0 to 9, so it is dropped
        // along with the blank.
        QTest::newRow("number") << 1 << QStringLiteral("\u00b2 4") << "4";
        QTest::newRow("description: accents pass") << 2 << QStringLiteral("caf\u00e9=") << QStringLiteral("caf\u00e9");
    }
    void composedTextIsFiltered()
    {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QLineEdit box;
        KeyFilter::install(&box, kind == 0 ? HexKey : kind == 1 ? NumberKey : DescriptionKey);
        QInputMethodEvent composed;
        composed.setCommitString(typed);
        QCoreApplication::sendEvent(&box, &composed);
        QCOMPARE(box.text(), shown);
        // Emptied so that the second route starts from nothing and its result can be compared with
        // the same expected text.
        box.clear();
        // Key code 0 with the whole string as its text: the filter has to judge each character of
        // the text, not the key.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, typed);
        QCoreApplication::sendEvent(&box, &press);
        QCOMPARE(box.text(), shown);
    }

    // FileExists is true only for the ordinary file here; an empty path, a directory, a hidden
    // file and a missing name all give false. Removing a missing file must simply return.
    void fileExistsAndRemoveFile()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("a.dat"));
        // Opening for writing creates the empty file, and the temporary QFile closes it at the end
        // of the statement.
        QFile(file).open(QIODevice::WriteOnly);
        QFile(dir.filePath(QStringLiteral(".hidden"))).open(QIODevice::WriteOnly);
        QVERIFY(FileExists(file));
        QVERIFY(!FileExists(QString()));
        QVERIFY(!FileExists(dir.path()));
        QVERIFY(!FileExists(dir.filePath(QStringLiteral(".hidden"))));
        QVERIFY(!FileExists(dir.filePath(QStringLiteral("none"))));
        RemoveFile(dir.filePath(QStringLiteral("none")));
        RemoveFile(file);
        QVERIFY(!QFile::exists(file));
    }

    // Sizes divide by 15: 7950 twips are 530 pixels and 195 are 13.
    void twipsAreFifteenToAPixel()
    {
        QCOMPARE(twips(7950), 530);
        QCOMPARE(twips(15), 1);
        QCOMPARE(twips(195), 13);
        QCOMPARE(twips(0), 0);
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included because
// the Q_OBJECT classes are declared in this source, not in a header.
QTEST_MAIN(TstToolkit)
#include "tst_toolkit.moc"
