/*
 * Drives the picker window as a user would, through menu actions, focus changes, key strokes and
 * mouse clicks, and checks what its boxes, surfaces, history, clipboard and stored colour state
 * hold afterwards. A colour box commits when the focus leaves it, so the tests type, move the
 * focus on, and only then read the new colour. Each test builds its own TestApp, whose registry
 * loads the picker on demand and tells whether it is still loaded. The language is shared by the
 * whole process, so a test that switches to German has to switch back.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTextDocumentFragment>
#include <QtTest>

#include "color/GbaColor.h"
#include "editor/frmMain.h"
#include "picker/PickerWidgets.h"
#include "picker/PickerWindowSupport.h"
#include "support/MainWindowFixture.h"
#include "toolkit/StringIds.h"
#include "toolkit/Strings.h"
#include "tools/frmGradient.h"

// Qt Test runs the private slots in the order they are declared. A slot ending in _data supplies
// the rows for the slot with the same name before it, and that slot then runs once per row.
class tst_frmColorPicker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initTestResources(); }

    // Tools > Color picker loads the picker, which takes mode H on showing, draws both surfaces
    // and records the start colour; a second use brings the same window forward.
    void openingFromTheMainWindow()
    {
        TestApp app;
        frmMain *main = app.registry->form<frmMain>();
        main->show();
        main->mnuColorPicker->trigger();
        QVERIFY(app.registry->isLoaded<frmColorPicker>());
        auto *w = app.registry->form<frmColorPicker>();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // The picker is a top-level window with no parent widget, so its closing together with the
        // main window, checked at the end, does not come from Qt's parent and child ownership.
        QVERIFY(!w->parentWidget());
        QVERIFY(w->objOption[0]->isChecked());
        QCOMPARE(w->selectedMode(), 0);
        // The start colour is a light grey: 192 is C0 in hexadecimal, so the box reads C0C0C0. The
        // marker check below uses the same 192.
        QCOMPARE(w->newColor(), ref(192, 192, 192));
        QCOMPARE(w->txtHexColor->text(), QStringLiteral("C0C0C0"));
        QCOMPARE(w->history.swatches[0].color, ref(192, 192, 192));
        QVERIFY(!w->history.swatches[0].blank);
        QVERIFY(w->history.swatches[1].blank);
        QVERIFY(!w->picBigBox->image().isNull());
        QVERIFY(!w->picThinBox->image().isNull());
        QVERIFY(w->imgMarker->isVisible());
        // Grey has no saturation: the marker stands at (0, 255 - 192).
        QCOMPARE(QPoint(w->intMarkerX, w->intMarkerY), QPoint(0, 63));
        QCOMPARE(w->windowTitle(), Str(StringId::Picker::Caption));
        // This is the Tag of a picker that nobody asked for a colour. A request puts its printed
        // record there instead, such as Ch3.
        QCOMPARE(w->Tag, QStringLiteral("3000"));
        QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(w->windowFlags() & Qt::WindowMinimizeButtonHint);

        // The window is moved off its opening position so that a second use that placed it again,
        // or loaded another picker, would show in the checks below.
        w->move(10, 10);
        main->activateWindow();
        main->mnuColorPicker->trigger();
        QCOMPARE(app.registry->form<frmColorPicker>(), w);
        QCOMPARE(w->pos(), QPoint(10, 10));
        // Mode H records the colour when it is first selected. A second entry here would mean that
        // bringing the window forward had selected the mode again.
        QVERIFY(w->history.swatches[1].blank);

        // Closing the main window unloads the picker first, which saves its settings.
        main->close();
        // Unloading may need the event loop, which QTRY_VERIFY keeps running while it waits. A
        // plain QVERIFY could look too early.
        QTRY_VERIFY(!app.registry->isLoaded<frmColorPicker>());
        QVERIFY(QFile::exists(app.path(QStringLiteral("Colorpicker.dat"))));
    }

    // Every control the user works with says what it does, in the user's language.
    void tooltips_data()
    {
        // The control column holds object names. Members of a control array carry their index in
        // parentheses, as in objOption(3), and findChild matches the whole string.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("tip");
        const QList<QPair<const char *, const char *>> tips = {
            {"objOption(0)", "Hue"},
            {"objOption(1)", "Saturation"},
            {"objOption(2)", "Brightness"},
            {"objOption(3)", "Red"},
            {"objOption(4)", "Green"},
            {"objOption(5)", "Blue"},
            {"lblComplementaryColor(3)", "Jump to the complementary color (the hue turned by 180°)"},
            {"cmdLess", "Hide the sampling panel"},
            {"cmdMore", "Show the sampling panel (eyedropper and magnifier)"},
            {"imgEyedropper", "Eyedropper: hold the mouse button down on it, point at any color on the screen and "
                              "release to take it"},
            {"imgMagnifier", "Magnifier: hold the mouse button down on it and move over the screen; on release the "
                             "view stays in the box"},
            {"cboPercent", "Magnification of the magnifier"},
            {"txtCoords", "The pointer's position on the screen"},
            {"picNewColor", "New color: click to show it again in the field and the boxes"},
            {"lblOldColor", "The color when the picker was last closed: click to take it again"},
            {"lblHistoryColor(0)", "Click to take this color again"},
            {"lblHistoryColor(5)", "Click to take this color again"},
            {"txtHexColor", "The color as RGB hexadecimal (RRGGBB)"},
            {"txtGBAColor", "The color as a GBA color code"},
            {"picThinBox", "Drag to change the selected value; in H mode the Up and Down keys move the hue"}};
        // The tips go through fromUtf8 because the degree sign takes two bytes in UTF-8. Read as
        // Latin-1 it would become two characters and the comparison would fail.
        for (const auto &[control, tip] : tips)
            QTest::newRow(control) << QString::fromLatin1(control) << QString::fromUtf8(tip);
    }
    void tooltips()
    {
        QFETCH(QString, control);
        QFETCH(QString, tip);
        TestApp app;
        // The picker is loaded here but never shown, so the tips have to be in place once loading
        // is done.
        frmColorPicker *w = app.registry->form<frmColorPicker>();
        QWidget *widget = w->findChild<QWidget *>(control);
        QVERIFY(widget);
        // Long ones are wrapped onto lines of about 50 characters, as rich text.
        const QString shown = QTextDocumentFragment::fromHtml(widget->toolTip()).toPlainText();
        // Joining the wrapped lines with spaces must give back the exact tip. The replacement
        // works on a copy because the loop below still needs the line breaks.
        QCOMPARE(QString(shown).replace(u'\n', u' '), tip);
        for (const QString &line : shown.split(u'\n'))
            QVERIFY2(line.size() <= 60, qPrintable(line));
        // The limit is inclusive: the tip of picNewColor has exactly 60 characters and must stay
        // plain text, while anything longer must be rich text.
        QCOMPARE(Qt::mightBeRichText(widget->toolTip()), tip.size() > 60);

        // The same control in German.
        Strings::setLanguage(QStringLiteral("de-DE"));
        // The language is set before this second application loads its picker, because the form
        // takes its texts while loading. The English picker above stays loaded beside it.
        TestApp german;
        QWidget *translated = german.registry->form<frmColorPicker>()->findChild<QWidget *>(control);
        // English returns before the next check, since a failing check leaves the function at once
        // and would otherwise hand German to the rows that follow. The tip read below stays German
        // because the form already holds it.
        Strings::setLanguage(QStringLiteral("en-US"));
        const QString germanTip = QTextDocumentFragment::fromHtml(translated->toolTip()).toPlainText();
        for (const QString &line : germanTip.split(u'\n'))
            QVERIFY2(line.size() <= 60, qPrintable(line));
        QVERIFY(!germanTip.isEmpty());
        // A tip left untranslated would equal the English one.
        QVERIFY(germanTip != tip);
    }

    void windowLayoutAndMenus()
    {
        TestApp app;
        frmColorPicker *w = openPicker(app);
        // Width() counts fifteen units to the pixel: 629 pixels of frame width times 15 is 9435.
        QCOMPARE(w->Width(), 9435);
        QCOMPARE(w->frameGeometry().width(), 629);
        QCOMPARE(w->frameGeometry().height(), 397);
        const QScreen *screen = w->screen();
        QCOMPARE(w->frameGeometry().center().x(), screen->availableGeometry().center().x());

        // The rectangles are x, y, width and height in pixels, measured from each control's own
        // parent, as geometry() reports them.
        const QList<QPair<QWidget *, QRect>> designed = {
            {w->picBigBox, {12, 32, 259, 258}},      {w->picThinBox, {284, 32, 21, 258}},
            {w->picNewColor, {319, 33, 51, 34}},     {w->lblOldColor, {319, 66, 51, 34}},
            {w->lblComplementaryColor, {376, 56, 27, 17}}, {w->objOption[3], {320, 187, 33, 17}},
            {w->Text1[5], {352, 235, 33, 19}},       {w->cmdLess, {416, 120, 25, 25}},
            {w->cmdMore, {416, 153, 25, 25}},        {w->txtHexColor, {352, 264, 65, 19}},
            {w->txtGBAColor, {352, 288, 41, 19}},    {w->Frame1, {12, 296, 259, 41}},
            {w->picZoom, {464, 64, 150, 150}},       {w->txtCoords, {528, 214, 86, 21}},
            {w->imgEyedropper, {505, 248, 32, 32}},  {w->imgMagnifier, {545, 248, 32, 32}}};
        // The message names the control, since every failure in this loop is reported from the
        // same place.
        for (const auto &[control, rect] : designed)
            QVERIFY2(control->geometry() == rect, qPrintable(control->objectName()));
        // The border takes two pixels on each side: 259 by 258 outside leaves 255 by 254 to draw
        // on, and 150 by 150 leaves 146 by 146 for the magnifier.
        QCOMPARE(w->picBigBox->contentsRect().size(), QSize(255, 254));
        QCOMPARE(w->picZoom->contentsRect().size(), QSize(146, 146));
        // The designed column and size; the row is inside the frame's contents (the history tests).
        QCOMPARE(w->lblHistoryColor[5]->x(), 212);
        QCOMPARE(w->lblHistoryColor[5]->size(), QSize(33, 17));
        QCOMPARE(w->lblComplementaryColor->objectName(), QStringLiteral("lblComplementaryColor(3)"));
        QCOMPARE(w->lblComplementaryColor->text(), QStringLiteral(" C.C."));
        // The label is only 27 pixels wide, so the text is measured in the label's own bold font.
        // A wider text would be cut off.
        QVERIFY(w->lblComplementaryColor->fontMetrics().horizontalAdvance(w->lblComplementaryColor->text())
                <= w->lblComplementaryColor->contentsRect().width());
        QVERIFY(w->lblComplementaryColor->font().bold());
        QCOMPARE(w->cboPercent->count(), 10);
        QCOMPARE(w->cboPercent->itemText(8), QStringLiteral("1200%"));
        // No entry is selected at the start although the box reads 200%, so the index says nothing
        // about the first magnification.
        QCOMPARE(w->cboPercent->currentIndex(), -1);
        QCOMPARE(w->cboPercent->currentText(), QStringLiteral("200%"));
        QVERIFY(w->picZoom->pixmap().isNull());
        // This picker was opened without a request, so the timer that brings it up after one is
        // idle. Its interval is in milliseconds, like that of tmrThinBox.
        QVERIFY(!w->tmrTransfer->isActive());
        QCOMPARE(w->tmrTransfer->interval(), 10);
        QCOMPARE(w->tmrThinBox->interval(), 55);

        // Tab order: the option buttons and their boxes in pairs, then the rest. (Tab itself
        // stops only at the selected option button of the group.)
        QList<QWidget *> expected;
        for (int n = 0; n < 6; ++n)
            expected << w->objOption[n] << w->Text1[n];
        expected << w->txtHexColor << w->txtGBAColor << w->cmdLess << w->cmdMore << w->cboPercent
                 << w->picThinBox << w->picBigBox;
        QList<QWidget *> chain;
        QWidget *at = w->objOption[0];
        // The focus chain is a ring that also passes through labels and other widgets. Only the
        // expected ones are kept, and the walk ends when it is back at the first option button.
        do {
            if (expected.contains(at))
                chain << at;
            at = at->nextInFocusChain();
        } while (at != w->objOption[0]);
        QCOMPARE(chain, expected);

        QCOMPARE(w->mnufile->actions(), QList<QAction *>({w->mnuExit}));
        QCOMPARE(w->mnuExit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        // The list is compared in order and includes the separator, so a new menu entry has to be
        // added here as well.
        QCOMPARE(w->mnuOptions->actions(),
                 QList<QAction *>({w->mnuAutoCopy, w->mnuAutoPaste, w->mnuSep1, w->mnuClearHistory}));
        QVERIFY(w->mnuSep1->isSeparator());
        QCOMPARE(w->mnuClearHistory->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
        QVERIFY(w->mnuAutoCopy->isChecked() && w->mnuAutoPaste->isChecked());
        w->mnuAutoCopy->trigger();
        QVERIFY(!w->mnuAutoCopy->isChecked());

        w->mnuExit->trigger();
        QTRY_VERIFY(!app.registry->isLoaded<frmColorPicker>());
    }

    // The localised captions, and the labels that carry no id keep theirs.
    void germanCaptions()
    {
        // The German texts must be selected before the form loads, because it takes its captions
        // then.
        initTestResources(QStringLiteral("de-DE"));
        TestApp app;
        frmColorPicker *w = app.registry->form<frmColorPicker>();
        QCOMPARE(w->Label4->text(), QStringLiteral("Farbe auswählen:"));
        QCOMPARE(w->Frame1->title(), QStringLiteral("Letzte Farben"));
        QCOMPARE(w->mnuClearHistory->text(), QStringLiteral("Letzte Farben löschen"));
        QCOMPARE(w->objOption[2]->text(), QStringLiteral("B:"));
        // A translated caption can be longer than the designed one, so the label must be at least
        // as wide as its text asks for.
        QVERIFY(w->Label4->width() >= w->Label4->sizeHint().width());
        // The tests that follow expect the default language again.
        initTestResources();
    }

    // The window that loads has no mode until the first focus; the field is not drawn then.
    void noModeBeforeTheFirstFocus()
    {
        TestApp app;
        frmColorPicker *w = app.registry->form<frmColorPicker>();
        // Loading alone gives the window no focus, so no mode is selected yet, which reads as -1.
        // Mode H is 0.
        QCOMPARE(w->selectedMode(), -1);
        // Drawing is asked for directly to show that without a mode it does nothing: no image, no
        // marker and no history entry.
        w->picBigBox_Colorize();
        QVERIFY(w->picBigBox->image().isNull());
        QVERIFY(!w->imgMarker->isVisible());
        QVERIFY(w->history.swatches[0].blank);
        // The slider shows the rainbow and the right arrow its first place.
        QVERIFY(!w->picThinBox->image().isNull());
        QCOMPARE(w->arrows[Surfaces::Arrow::Triang2Vert], QLine(311, 251, 311, 261));
    }

    // Commits of the numeric boxes, their clamps, and boxes that hold no number.
    void numericCommits_data()
    {
        // The box index counts H, S, B, R, G, B from 0 to 5. The last three columns are the stored
        // state, where hue runs from 0 to 1530 and the other two from 0 to 255.
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("hue");
        QTest::addColumn<int>("saturation");
        QTest::addColumn<int>("luminance");
        // From red (hue 0, saturation 255, brightness 255).
        QTest::newRow("H 400 clamps to 360") << 0 << "400" << "360" << 1530 << 255 << 255;
        // A degree is 4.25 steps of hue, so 90 degrees is 382.5 and is stored as 382. Below, 50
        // percent of 255 is 127.5 and is stored as 128. In both cases the half goes to the even
        // number.
        QTest::newRow("H 90 is hue 382") << 0 << "90" << "90" << 382 << 255 << 255;
        QTest::newRow("S 150 clamps and uses 100") << 1 << "150" << "100" << 0 << 255 << 255;
        QTest::newRow("S 50") << 1 << "50" << "50" << 0 << 128 << 255;
        QTest::newRow("B 200 clamps and uses 100") << 2 << "200" << "100" << 0 << 255 << 255;
        // Black keeps the saturation of 255 it had as red. Working the state out again from the
        // RGB value would lose it, since black has none.
        QTest::newRow("B 0 is black") << 2 << "0" << "0" << 0 << 255 << 0;
        // Full green added to red gives yellow at 60 degrees, and 60 times 4.25 is 255, which is
        // why the hue column also reads 255.
        QTest::newRow("G 300 clamps to 255") << 4 << "300" << "255" << 255 << 255 << 255;
        // The box shows 0 because that is the hue of red, the colour in place, and not because an
        // empty text counts as zero.
        QTest::newRow("empty H keeps everything") << 0 << "" << "0" << 0 << 255 << 255;
    }
    void numericCommits()
    {
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, hue);
        QFETCH(int, saturation);
        QFETCH(int, luminance);
        TestApp app;
        frmColorPicker *w = openPicker(app);
        // Every row starts from red, and the check that follows makes sure of it before the row's
        // own text is typed.
        pickHex(w, QStringLiteral("FF0000"));
        QCOMPARE(w->newColor(), ref(255, 0, 0));
        typeAndLeave(w, w->Text1[box], typed);
        QCOMPARE(w->Text1[box]->text(), shown);
        // The state fields are cast because QCOMPARE wants both sides of one type and the columns
        // hold int.
        QCOMPARE(int(w->state.intColorAngle), hue);
        QCOMPARE(int(w->state.bytSaturation), saturation);
        QCOMPARE(int(w->state.bytLuminance), luminance);
    }

    // Text pasted past the key filters: nothing is applied and the boxes show the colour again.
    void pastedTextThatIsNoNumber()
    {
        TestApp app;
        frmColorPicker *w = openPicker(app);
        pickHex(w, QStringLiteral("FF8000"));
        const int hue = w->state.intColorAngle;
        // The position is read after the valid commit, so an entry made by that commit is not
        // taken for one made by the rejected texts.
        const int historyPos = w->history.bytHistoryPos;
        w->Text1[0]->setFocus();
        // setText sends no key events, so the text gets past the filter just as a paste does.
        // Moving the focus to the red box then tries to commit it.
        w->Text1[0]->setText(QStringLiteral("1x"));
        w->Text1[3]->setFocus();
        QCOMPARE(w->Text1[0]->text(), QStringLiteral("30"));
        QCOMPARE(int(w->state.intColorAngle), hue);

        w->txtHexColor->setFocus();
        w->txtHexColor->setText(QStringLiteral("GG00ZZ"));
        QCOMPARE(w->txtGBAColor->text(), QStringLiteral("0000"));  // its leading digits: none
        w->Text1[3]->setFocus();
        QCOMPARE(w->txtHexColor->text(), QStringLiteral("FF8000"));
        // FF8000 has red 31, green 16 and blue 0 in five bits each. 31 + 16 * 32 is 543, or 021F
        // in hexadecimal, and the code puts the low byte first: 1F02.
        QCOMPARE(w->txtGBAColor->text(), QStringLiteral("1F02"));

        w->txtGBAColor->setFocus();
        w->txtGBAColor->setText(QStringLiteral("x1y2"));
        w->Text1[3]->setFocus();
        QCOMPARE(w->txtGBAColor->text(), QStringLiteral("1F02"));
        QCOMPARE(w->newColor(), ref(255, 128, 0));
        // None of the three rejected texts may reach the history, just as none may change the
        // colour.
        QCOMPARE(w->history.bytHistoryPos, historyPos);
    }

    // The hexadecimal and GBA boxes: the filter, the GBA box following while typing, the commits,
    // Auto Copy.
    void hexadecimalAndGbaBoxes()
    {
        TestApp app;
        frmColorPicker *w = openPicker(app);
        // The clipboard belongs to the whole desktop session, so it is emptied first to keep older
        // text out of the checks.
        QGuiApplication::clipboard()->clear();
        w->txtHexColor->setFocus();
        w->txtHexColor->selectAll();
        // The filter drops g and x and turns the rest into capitals, so seven key strokes leave
        // the five characters FF800.
        QTest::keyClicks(w->txtHexColor, QStringLiteral("ff8g0x0"));
        QCOMPARE(w->txtHexColor->text(), QStringLiteral("FF800"));
        QCOMPARE(w->txtGBAColor->text(), RgbHexToColorCode(QStringLiteral("FF800")));
        // Five digits: leaving changes nothing.
        w->Text1[0]->setFocus();
        QCOMPARE(w->newColor(), ref(192, 192, 192));
        // An incomplete text stays as typed, unlike the six characters GG00ZZ in the test before,
        // which give way to the current colour.
        QCOMPARE(w->txtHexColor->text(), QStringLiteral("FF800"));

        typeAndLeave(w, w->txtHexColor, QStringLiteral("ff8000"));
        QCOMPARE(w->newColor(), ref(255, 128, 0));
        QCOMPARE(w->Text1[3]->text(), QStringLiteral("255"));
        QCOMPARE(w->Text1[4]->text(), QStringLiteral("128"));
        QCOMPARE(w->Text1[5]->text(), QStringLiteral("0"));
        QCOMPARE(w->Text1[0]->text(), QStringLiteral("30"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1F02"));

        typeAndLeave(w, w->txtGBAColor, QStringLiteral("1F00"));
        // Going back from a GBA code, the full five-bit value 31 becomes 255 and not 248, so pure
        // red survives the round trip.
        QCOMPARE(w->txtHexColor->text(), QStringLiteral("FF0000"));
        QCOMPARE(w->newColor(), ref(255, 0, 0));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1F00"));

        // Auto Copy off: the clipboard stays.
        w->mnuAutoCopy->trigger();
        typeAndLeave(w, w->txtHexColor, QStringLiteral("0000FF"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1F00"));
        // Only the copying is switched off; the conversion still runs. Blue 31 times 1024 is 7C00
        // in hexadecimal, written low byte first as 007C.
        QCOMPARE(w->txtGBAColor->text(), QStringLiteral("007C"));
    }

    // The GBA box converts whatever the hexadecimal box holds, as the user types or pastes:
    // Auto Copy copies that code, and a reply to the window that asked carries it.
    void gbaBoxFollowsAnyHexText_data()
    {
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QString>("gba");
        QTest::newRow("empty") << "" << "0000";
        QTest::newRow("pasted letters") << "GG00ZZ" << "0000";
        // The letters in the red pair count as 0 while the green pair 80 still counts: 16 * 32 is
        // 512, or 0200 in hexadecimal, written as 0002.
        QTest::newRow("leading letters") << "ZZ8000" << "0002";
        // Two digits are not read as a red pair with nothing after it, which would give 1F00. The
        // result is the code of white, with all 15 colour bits set.
        QTest::newRow("two digits") << "FF" << "FF7F";
        QTest::newRow("six digits") << "FF8000" << "1F02";
    }
    void gbaBoxFollowsAnyHexText()
    {
        QFETCH(QString, hex);
        QFETCH(QString, gba);
        TestApp app;
        frmColorPicker *w = openPicker(app);
        // A request is needed for the picker to answer at all when it closes. Its timer has to run
        // out before the boxes are touched, so that the hand-over cannot fall between the steps
        // below.
        w->takeColorRequest(ColorRequest::gradientEnd(ref(1, 2, 3)));
        QTRY_VERIFY(!w->tmrTransfer->isActive());
        // This commit leaves a code that no row expects, so a GBA box that failed to follow the
        // next text would be noticed. Auto Copy puts that code on the clipboard, which is why the
        // clipboard is emptied afterwards.
        pickHex(w, QStringLiteral("123456"));
        QGuiApplication::clipboard()->clear();
        w->txtHexColor->setFocus();
        w->txtHexColor->setText(hex);
        QCOMPARE(w->txtGBAColor->text(), gba);
        QCOMPARE(QGuiApplication::clipboard()->text(), gba);
        // The hexadecimal box still has the focus when the picker closes. The reply must carry the
        // text of the GBA box even where the hexadecimal text is no complete colour, as with FF,
        // which is answered as FF7FGrE.
        w->mnuExit->trigger();
        QTRY_VERIFY(!app.registry->isLoaded<frmColorPicker>());
        QCOMPARE(waitingReply(app.registry->form<frmGradient>()->pendingColorReply()), gba + QStringLiteral("GrE"));
    }

    void complementaryColour_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("30 to 210") << "30" << "210";
        // The turned hue stays below a full circle: 180 + 180 gives 0 and not 360, and 360 + 180
        // is 540, which gives 180.
        QTest::newRow("180 to 0") << "180" << "0";
        QTest::newRow("360 to 180") << "360" << "180";
    }
    void complementaryColour()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        TestApp app;
        frmColorPicker *w = openPicker(app);
        // Red is fully saturated, so each hue typed next gives a different colour. The grey the
        // picker starts with would look the same at every hue.
        pickHex(w, QStringLiteral("FF0000"));
        typeAndLeave(w, w->Text1[0], from);
        QTest::mouseClick(w->lblComplementaryColor, Qt::LeftButton);
        QCOMPARE(w->Text1[0]->text(), to);
        QCOMPARE(int(w->state.intColorAngle), hueFromDegrees(to.toInt()));
    }

    void hueOutOfRangeMessage()
    {
        TestApp app;
        frmColorPicker *w = openPicker(app);
        const ColorRef before = w->newColor();
        // 1531 is one step past 1530, the full circle. The conversion answers with black and
        // reports the angle in a single message box.
        QCOMPARE(w->HSLToRGB(1531, 255, 255, true), ColorRef(0));
        QCOMPARE(app.dialogs.shown.size(), 1);
        QCOMPARE(app.dialogs.shown[0].kind, QStringLiteral("message"));
        // The text is compared character for character, and the rejected angle follows the equals
        // sign.
        QCOMPARE(app.dialogs.shown[0].text, QStringLiteral("Error occured in HSLToRGB. intSystemColorAngleMax1530= 1531"));
        QCOMPARE(app.dialogs.shown[0].title, w->windowTitle());
        // The failed conversion must leave the picker's own colour alone.
        QCOMPARE(w->newColor(), before);
    }
};

// QTEST_MAIN creates the QApplication that widgets need. The class is declared in this source
// file, so the code moc generates for it is included after it.
QTEST_MAIN(tst_frmColorPicker)
#include "tst_frmcolorpicker.moc"
