/*
 * Drives the converter window as a user would, with keys, clicks and the clipboard, and reads the
 * results from its boxes. The chosen direction decides which box takes input and which is
 * read-only output; a complete input enables Calculate, and Copy takes the output box. Many checks
 * look at the keyboard focus, which exists only in an active window, so those tests start through
 * open(). Each test has its own TestApp and so a newly loaded window.
 */
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "toolkit/FormRegistry.h"
#include "toolkit/Strings.h"
#include "support/TestApp.h"
#include "tools/frmCalc.h"

class tst_frmCalc : public QObject
{
    Q_OBJECT

private:
    // The converter shown and active, as after Tools > RGB/GBA Converter.
    static frmCalc *open(TestApp &app)
    {
        // Waits for activation because focusWidget() gives null while no window of the program is
        // active. QVERIFY cannot be used in a function that returns a value, so a failure only
        // warns here and shows up in the caller's focus checks.
        frmCalc *w = frmCalc::Show(*app.registry, nullptr);
        if (!QTest::qWaitForWindowActive(w))
            qWarning("converter window did not become active");
        return w;
    }
    static void checkDesignState(frmCalc *w)
    {
        // A check that fails here leaves only this helper: the test counts as failed, but its
        // caller goes on.
        QVERIFY(w->optRGB2GBA->isChecked());
        QVERIFY(!w->optGBA2RGB->isChecked());
        QCOMPARE(w->txtRGBColor->text(), QString());
        QCOMPARE(w->txtGBAColor->text(), QString());
        QVERIFY(!w->txtRGBColor->isReadOnly());
        QVERIFY(w->txtGBAColor->isReadOnly());
        QCOMPARE(w->txtRGBColor->maxLength(), 6);
        QCOMPARE(w->txtGBAColor->maxLength(), 4);
        QVERIFY(!w->cmdCalc->isEnabled());
        // Copy is available from the start, even with nothing to copy;
        // copyTakesTheOutputOfTheDirection() shows what it does then.
        QVERIFY(w->cmdCopy->isEnabled());
    }

private slots:
    void initTestCase() { initTestResources(); }

    void controlsCarryTheirIds()
    {
        TestApp app;
        frmCalc *w = app.registry->form<frmCalc>();
        QCOMPARE(w->Tag, QStringLiteral("4000"));
        const QList<QPair<const char *, const char *>> ids = {
            {"Frame1", "4001"}, {"optRGB2GBA", "4002"}, {"optGBA2RGB", "4003"},
            {"cmdCalc", "4004"}, {"cmdCopy", "4005"}};
        for (const auto &[name, id] : ids) {
            // Looked up by object name, so this also fixes the names of the controls, not only
            // their ids.
            QWidget *control = w->findChild<QWidget *>(QLatin1String(name));
            QVERIFY2(control, name);
            QCOMPARE(control->property("Tag").toString(), QLatin1String(id));
        }
        QCOMPARE(w->findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("RGB"));
        QCOMPARE(w->findChild<QLabel *>(QStringLiteral("Label2"))->text(), QStringLiteral("GBA"));
        // Without an entry for 4000 the caption of the design has to stay.
        QCOMPARE(w->windowTitle(), Str(4000).isEmpty() ? QStringLiteral("RGB/GBA Converter") : Str(4000));
    }

    // Typing the colour digit by digit: Calculate becomes available and focused with the last
    // digit, Enter converts and moves to Copy, Space there copies the result.
    void convert_data()
    {
        QTest::addColumn<bool>("gbaToRgb");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");
        // A GBA colour has five bits per channel, red lowest, and is written with its low byte
        // first. White is 7FFF and so reads "FF7F"; red is 001F and reads "1F00".
        QTest::newRow("white to GBA") << false << "FFFFFF" << "FFFFFF" << "FF7F";
        QTest::newRow("red to GBA") << false << "FF0000" << "FF0000" << "1F00";
        QTest::newRow("black to GBA") << false << "000000" << "000000" << "0000";
        // 8 / 8 = 1 in each channel: 1 + 32 + 1024 = 1057, which is 0421 in hex and is written
        // "2104".
        QTest::newRow("8 per channel is 1") << false << "080808" << "080808" << "2104";
        // Red and blue at 31 give 7C1F, written "1F7C". The input box shows capitals although
        // small letters were typed.
        QTest::newRow("lower case typed") << false << "ff00ff" << "FF00FF" << "1F7C";
        // A full channel of 31 must come back as FF. Multiplying by 8 alone would give F8.
        QTest::newRow("white to RGB") << true << "FF7F" << "FF7F" << "FFFFFF";
        QTest::newRow("red to RGB") << true << "1F00" << "1F00" << "FF0000";
        // "0100" is the number 0001, so red is 1 and becomes 08.
        QTest::newRow("red 1 scales to 8") << true << "0100" << "0100" << "080000";
        // "E003" is 03E0, which has only the five green bits set.
        QTest::newRow("lower case code") << true << "e003" << "E003" << "00FF00";
    }
    void convert()
    {
        QFETCH(bool, gbaToRgb);
        QFETCH(QString, typed);
        QFETCH(QString, input);
        QFETCH(QString, output);
        TestApp app;
        frmCalc *w = open(app);
        if (gbaToRgb)
            w->optGBA2RGB->click();
        QLineEdit *in = gbaToRgb ? w->txtGBAColor : w->txtRGBColor;
        QLineEdit *out = gbaToRgb ? w->txtRGBColor : w->txtGBAColor;
        // The input box of the chosen direction has the focus, both after opening and after the
        // switch.
        QCOMPARE(QApplication::focusWidget(), in);

        // All digits but the last, to show that an incomplete colour neither enables Calculate nor
        // moves the focus.
        QTest::keyClicks(in, typed.chopped(1));
        QVERIFY(!w->cmdCalc->isEnabled());
        QCOMPARE(QApplication::focusWidget(), in);
        QTest::keyClicks(in, typed.right(1));
        QCOMPARE(in->text(), input);
        QVERIFY(w->cmdCalc->isEnabled());
        // The last digit moves the focus on, so the Enter below lands on Calculate without a Tab
        // key.
        QCOMPARE(QApplication::focusWidget(), w->cmdCalc);

        QTest::keyClick(w->cmdCalc, Qt::Key_Return);
        QCOMPARE(out->text(), output);
        QCOMPARE(in->text(), input);
        QCOMPARE(QApplication::focusWidget(), w->cmdCopy);
        QVERIFY(w->cmdCalc->isEnabled());  // writing the output box leaves Calculate alone

        // Other text goes in first, so that the result can only have come from the Copy button.
        QGuiApplication::clipboard()->setText(QStringLiteral("junk"));
        QTest::keyClick(w->cmdCopy, Qt::Key_Space);
        QCOMPARE(QGuiApplication::clipboard()->text(), output);
    }

    // No row keeps more than four characters, so its result fits both boxes, which take six and
    // four.
    void keyFilter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::newRow("a becomes A") << "a" << "A";
        QTest::newRow("hex digits pass") << "9aF0" << "9AF0";
        QTest::newRow("G dropped") << "G" << "";
        QTest::newRow("g dropped") << "g" << "";
        QTest::newRow("space dropped") << " " << "";
        QTest::newRow("punctuation dropped") << ".,-#$x" << "";
        QTest::newRow("mixed") << "1g2 3;z4" << "1234";
    }
    void keyFilter()
    {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        TestApp app;
        frmCalc *w = open(app);
        QTest::keyClicks(w->txtRGBColor, typed);
        QCOMPARE(w->txtRGBColor->text(), text);
        // Each box has a filter of its own, and this one takes typing only once the direction is
        // switched.
        w->optGBA2RGB->click();
        QTest::keyClicks(w->txtGBAColor, typed);
        QCOMPARE(w->txtGBAColor->text(), text);
    }

    void removingADigitMakesCalculateUnavailable()
    {
        TestApp app;
        frmCalc *w = open(app);
        QTest::keyClicks(w->txtRGBColor, QStringLiteral("FFFFFF"));
        QVERIFY(w->cmdCalc->isEnabled());
        // The sixth digit moved the focus to Calculate, so it is fetched back. end(false) puts the
        // cursor behind the text with nothing selected, so Backspace removes one digit and not the
        // whole colour.
        w->txtRGBColor->setFocus();
        w->txtRGBColor->end(false);
        QTest::keyClick(w->txtRGBColor, Qt::Key_Backspace);
        QCOMPARE(w->txtRGBColor->text(), QStringLiteral("FFFFF"));
        QVERIFY(!w->cmdCalc->isEnabled());
        // A different sixth digit: being complete depends on the length, not on the colour typed
        // before.
        QTest::keyClick(w->txtRGBColor, Qt::Key_0);
        QVERIFY(w->cmdCalc->isEnabled());
    }

    // Pasting skips the key filter; spaces around the colour do not count towards its length.
    void pastedTextIsUnfiltered()
    {
        TestApp app;
        frmCalc *w = open(app);
        w->optGBA2RGB->click();
        // Four characters fill the box, but without the blank only three count, so Calculate stays
        // off.
        QGuiApplication::clipboard()->setText(QStringLiteral(" ff7"));
        QTest::keyClick(w->txtGBAColor, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w->txtGBAColor->text(), QStringLiteral(" ff7"));
        QVERIFY(!w->cmdCalc->isEnabled());
        // Only spaces are discounted: a tab is a character of the colour.
        w->txtGBAColor->clear();
        QGuiApplication::clipboard()->setText(QStringLiteral("\tff7"));
        QTest::keyClick(w->txtGBAColor, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w->txtGBAColor->text(), QStringLiteral("\tff7"));
        QVERIFY(w->cmdCalc->isEnabled());
        w->txtGBAColor->clear();
        // Pasted small letters stay small, unlike typed ones, so the conversion itself has to
        // accept them.
        QGuiApplication::clipboard()->setText(QStringLiteral("ff7f"));
        QTest::keyClick(w->txtGBAColor, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w->txtGBAColor->text(), QStringLiteral("ff7f"));
        QVERIFY(w->cmdCalc->isEnabled());
        w->cmdCalc->click();
        QCOMPARE(w->txtRGBColor->text(), QStringLiteral("FFFFFF"));
    }

    void outputBoxTakesNoTyping()
    {
        TestApp app;
        frmCalc *w = open(app);
        // The window opens in the RGB to GBA direction, so this box is the read-only output.
        QTest::keyClicks(w->txtGBAColor, QStringLiteral("FF7F"));
        QCOMPARE(w->txtGBAColor->text(), QString());
        QVERIFY(!w->cmdCalc->isEnabled());
    }

    // The result can be converted back at once: the new input box keeps its text, the new
    // output box is emptied.
    void switchingDirectionKeepsTheResult()
    {
        TestApp app;
        frmCalc *w = open(app);
        QTest::keyClicks(w->txtRGBColor, QStringLiteral("FFFFFF"));
        w->cmdCalc->click();
        QCOMPARE(w->txtGBAColor->text(), QStringLiteral("FF7F"));

        // The old result is now a complete four-digit input, so Calculate is available without any
        // typing.
        w->optGBA2RGB->click();
        QCOMPARE(w->txtRGBColor->text(), QString());
        QCOMPARE(w->txtGBAColor->text(), QStringLiteral("FF7F"));
        QVERIFY(w->txtRGBColor->isReadOnly());
        QVERIFY(!w->txtGBAColor->isReadOnly());
        QCOMPARE(QApplication::focusWidget(), w->txtGBAColor);
        QVERIFY(w->cmdCalc->isEnabled());
        w->cmdCalc->click();
        QCOMPARE(w->txtRGBColor->text(), QStringLiteral("FFFFFF"));

        // The way back follows the same rule: the RGB result stays as input and the GBA box is
        // emptied.
        w->optRGB2GBA->click();
        QCOMPARE(w->txtGBAColor->text(), QString());
        QCOMPARE(w->txtRGBColor->text(), QStringLiteral("FFFFFF"));
        QVERIFY(!w->txtRGBColor->isReadOnly());
        QVERIFY(w->txtGBAColor->isReadOnly());
        QCOMPARE(QApplication::focusWidget(), w->txtRGBColor);
    }

    // A whole colour typed in one direction does not leave Calculate available for an
    // incomplete input in the other.
    void switchingToAnIncompleteInputMakesCalculateUnavailable()
    {
        TestApp app;
        frmCalc *w = open(app);
        QTest::keyClicks(w->txtRGBColor, QStringLiteral("FFFFFF"));
        QVERIFY(w->cmdCalc->isEnabled());
        w->optGBA2RGB->click();
        QCOMPARE(w->txtGBAColor->text(), QString());
        QVERIFY(!w->cmdCalc->isEnabled());
        // Four digits complete this box, while the RGB box needs six.
        QTest::keyClicks(w->txtGBAColor, QStringLiteral("1F00"));
        QVERIFY(w->cmdCalc->isEnabled());
    }

    void copyTakesTheOutputOfTheDirection()
    {
        TestApp app;
        frmCalc *w = open(app);
        QGuiApplication::clipboard()->setText(QStringLiteral("junk"));
        QTest::keyClicks(w->txtRGBColor, QStringLiteral("FFFFFF"));
        // Copying the empty output box replaces the clipboard with an empty text; it does not
        // leave "junk" there.
        w->cmdCopy->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString());  // nothing converted yet

        w->optGBA2RGB->click();
        // Low byte first, "007C" is 7C00: the five blue bits, hence 0000FF.
        QTest::keyClicks(w->txtGBAColor, QStringLiteral("007C"));
        w->cmdCalc->click();
        w->cmdCopy->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("0000FF"));
    }

    void everyLoadStartsFromTheDesignState()
    {
        TestApp app;
        frmCalc *w = open(app);
        checkDesignState(w);
        QCOMPARE(QApplication::focusWidget(), w->txtRGBColor);
        // Changes the text, the result and the direction before closing, so that anything carried
        // over to the next window would show.
        QTest::keyClicks(w->txtRGBColor, QStringLiteral("FFFFFF"));
        w->cmdCalc->click();
        w->optGBA2RGB->click();
        w->close();
        QVERIFY(!app.registry->isLoaded<frmCalc>());

        // The closed window is no longer loaded, so the old pointer is of no use and is replaced
        // by the newly built one.
        w = open(app);
        checkDesignState(w);
        QCOMPARE(QApplication::focusWidget(), w->txtRGBColor);
    }

    void showingAgainBringsTheSameWindowForward()
    {
        TestApp app;
        // Declared after app and so destroyed before it; as a child of this widget, the converter
        // goes at the same time.
        QWidget owner;
        owner.setGeometry(100, 100, 600, 400);
        owner.show();
        frmCalc *w = frmCalc::Show(*app.registry, &owner);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->parentWidget(), &owner);
        QVERIFY(w->isWindow());
        QCOMPARE(w->windowModality(), Qt::NonModal);
        // An unfinished input serves as a mark: finding it again below shows that the window was
        // not rebuilt or reset.
        QTest::keyClicks(w->txtRGBColor, QStringLiteral("12"));
        // Brings the owner forward first, so that the second Show() has to activate the converter
        // again.
        owner.activateWindow();
        QCOMPARE(frmCalc::Show(*app.registry, &owner), w);
        QVERIFY(w->isVisible());
        QCOMPARE(w->txtRGBColor->text(), QStringLiteral("12"));
        QVERIFY(QTest::qWaitForWindowActive(w));
    }

    // Every caption fits its control in every language.
    void textsFit_data()
    {
        QTest::addColumn<QString>("language");
        // The rows come from the list of tables, so a new language is tested without a change
        // here.
        for (const QString &tag : Strings::languages())
            QTest::newRow(qPrintable(tag)) << tag;
    }
    void textsFit()
    {
        QFETCH(QString, language);
        // Chosen before the form is loaded, so that its captions come from this table.
        Strings::setLanguage(language);
        TestApp app;
        frmCalc *w = app.registry->form<frmCalc>();
        w->show();
        // The size hint of a radio button includes its round mark and the gap, so it can be
        // compared with the width directly.
        for (QRadioButton *option : w->findChildren<QRadioButton *>())
            QVERIFY2(option->sizeHint().width() <= option->width(), qPrintable(option->text()));
        for (QLabel *label : w->findChildren<QLabel *>())
            QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->text()));
        // A style may give push buttons a minimum width in their size hint, so the text is
        // measured instead, with 16 pixels added for the edges.
        for (QPushButton *button : w->findChildren<QPushButton *>())
            QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) + 16 <= button->width(),
                     qPrintable(button->text()));
        QVERIFY(w->Frame1->fontMetrics().horizontalAdvance(w->Frame1->title()) + 16 <= w->Frame1->width());
        Strings::setLanguage(QStringLiteral("en-US"));
    }
};

QTEST_MAIN(tst_frmCalc)
#include "tst_frmcalc.moc"
