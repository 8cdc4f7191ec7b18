#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include "picker/PickerWidgets.h"
#include "picker/PickerWindowSupport.h"

// Pointer and keys on the field and the slider, the mode switch, the swatches and the widths.
class tst_PickerInteraction : public QObject
{
    Q_OBJECT

    static void selectMode(frmColorPicker *w, int mode) { w->objOption[mode]->setChecked(true); }

private slots:
    void initTestCase() { initTestResources(); }

    // Each mode draws its field and slider; the marker stands on the colour's cell, which holds
    // the colour, and the arrows on its row.
    void modeSwitch_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<int>("arrowRow");
        // The colour (32, 64, 96): hue 892, saturation 170 (67 %), brightness 96 (38 %).
        QTest::newRow("H") << 0 << QPoint(170, 159) << 106;
        QTest::newRow("S") << 1 << QPoint(149, 159) << 84;
        QTest::newRow("B") << 2 << QPoint(149, 85) << 158;
        QTest::newRow("R") << 3 << QPoint(96, 191) << 223;
        QTest::newRow("G") << 4 << QPoint(96, 223) << 191;
        QTest::newRow("B of the channels") << 5 << QPoint(32, 191) << 159;
    }
    void modeSwitch()
    {
        QFETCH(int, mode);
        QFETCH(QPoint, cell);
        QFETCH(int, arrowRow);
        TestApp app;
        frmColorPicker *w = openPicker(app);
        pickHex(w, QStringLiteral("204060"));
        selectMode(w, mode);
        QCOMPARE(w->selectedMode(), mode);
        QCOMPARE(QPoint(w->intMarkerX, w->intMarkerY), cell);
        QCOMPARE(w->arrows, Surfaces::MoveThinBoxArrows(arrowRow));
        QCOMPARE(w->arrows[Surfaces::Arrow::Point].y1(), arrowRow + 33);
        // The marker is centred on the pixel that shows its cell, and that cell is the colour.
        const QPoint centre = w->imgMarker->geometry().center();
        QCOMPARE(centre - w->picBigBox->contentsRect().topLeft(), w->picBigBox->toInnerPixels(cell).toPoint());
        QCOMPARE(Surfaces::fieldColor(w->bigBoxField, mode, cell.x(), cell.y()), w->newColor());
        QCOMPARE(shownPixel(w->picBigBox, 10, 10), w->bigBoxField.pixel(10, 10));
        QCOMPARE(shownPixel(w->picThinBox, 5, 100), w->thinBoxStrip.pixel(5, 100));
        // The mode switch records the colour it took from the field.
        QCOMPARE(w->history.swatches[size_t(w->history.bytHistoryPos)].color, w->newColor());
    }

    // Mode H: a left press sets saturation X and brightness 255 - Y at the hue; a right press
    // does nothing; the pointer arrives on the 256-unit scale.
    void pressInModeH()
    {
        TestApp app;
        frmColorPicker *w = openPicker(app);
        pickHex(w, QStringLiteral("FF0000"));
        w->picBigBox_MouseDown(Qt::RightButton, 128, 64);
        QCOMPARE(w->newColor(), ref(255, 0, 0));
        QVERIFY(!w->blnMouseHeld);
        w->picBigBox_MouseDown(Qt::LeftButton, 128, 64);
        QCOMPARE(int(w->state.intColorAngle), 0);
        QCOMPARE(int(w->state.bytSaturation), 128);
        QCOMPARE(int(w->state.bytLuminance), 191);
        QCOMPARE(w->Text1[1]->text(), QStringLiteral("50"));
        w->picBigBox_MouseUp(Qt::LeftButton, 128, 64);

        // The last inner pixel reads as 255 units (254.996), the first as 0.
        sendMouse(w->picBigBox, QEvent::MouseButtonPress, w->picBigBox->toUnits(QPointF(254, 253)),
                  Qt::LeftButton, Qt::LeftButton);
        QCOMPARE(int(w->state.bytSaturation), 255);
        QCOMPARE(int(w->state.bytLuminance), 0);
        sendMouse(w->picBigBox, QEvent::MouseButtonRelease, w->picBigBox->toUnits(QPointF(254, 253)),
                  Qt::LeftButton, Qt::NoButton);
        QCOMPARE(QPoint(w->intMarkerX, w->intMarkerY), QPoint(255, 255));
        QCOMPARE(w->picBigBox->cursor().hotSpot(), QPoint(7, 7));
    }

    // A drag beyond the edges clamps to 0 and 255; the marker hides for the drag and shows again
    // at the clamped release.
    void dragPastTheEdges()
    {
        TestApp app;
        frmColorPicker *w = openPicker(app);
        pickHex(w, QStringLiteral("00FF00"));
        sendMouse(w->picBigBox, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
        QVERIFY(w->imgMarker->isVisible());
        sendMouse(w->picBigBox, QEvent::MouseMove, {-40, 400}, Qt::NoButton, Qt::LeftButton);
        QVERIFY(!w->imgMarker->isVisible());
        QCOMPARE(w->newColor(), ref(0, 0, 0));
        sendMouse(w->picBigBox, QEvent::MouseMove, {400, -40}, Qt::NoButton, Qt::LeftButton);
        QCOMPARE(w->newColor(), ref(0, 255, 0));
        QVERIFY(!w->imgMarker->isVisible());
        sendMouse(w->picBigBox, QEvent::MouseButtonRelease, {400, -40}, Qt::LeftButton, Qt::NoButton);
        QVERIFY(w->imgMarker->isVisible());
        QCOMPARE(QPoint(w->intMarkerX, w->intMarkerY), QPoint(255, 0));
        QVERIFY(!w->blnMouseHeld);
        // The release recorded the colour of the drag's end.
        QCOMPARE(w->history.swatches[size_t(w->history.bytHistoryPos)].color, ref(0, 255, 0));
        // A press on the box's border reaches nothing.
        QTest::mousePress(w->picBigBox, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
        QVERIFY(!w->blnMouseHeld);
        QTest::mouseRelease(w->picBigBox, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    }

    // The channel modes: the two bottom rows keep the colour but the slider and the boxes are
    // read again; elsewhere the field's cell is the colour.
    void channelModePress_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QRgb>("sliderTop");  // slider row 0 after the press at (10, 100)
        QTest::addColumn<ColorRef>("picked");
        QTest::newRow("R") << 3 << qRgb(255, 155, 10) << ref(32, 155, 10);
        QTest::newRow("G") << 4 << qRgb(155, 255, 10) << ref(155, 64, 10);
        QTest::newRow("B") << 5 << qRgb(10, 155, 255) << ref(10, 155, 96);
    }
    void channelModePress()
    {
        QFETCH(int, mode);
        QFETCH(QRgb, sliderTop);
        QFETCH(ColorRef, picked);
        TestApp app;
        frmColorPicker *w = openPicker(app);
        pickHex(w, QStringLiteral("204060"));
        selectMode(w, mode);
        for (double y : {254.0, 255.0}) {
            w->Text1[3]->setText(QStringLiteral("1"));
            w->picBigBox_MouseDown(Qt::LeftButton, 10, y);
            QCOMPARE(w->newColor(), ref(32, 64, 96));
            QCOMPARE(w->Text1[3]->text(), QStringLiteral("32"));
            w->picBigBox_MouseUp(Qt::LeftButton, 10, y);
        }
        w->picBigBox_MouseDown(Qt::LeftButton, 10, 100);
        QCOMPARE(w->newColor(), picked);
        QCOMPARE(w->txtHexColor->text(), colorRefToRgbHex(picked));
        QCOMPARE(w->thinBoxStrip.pixel(0, 0), sliderTop);
        QCOMPARE(shownPixel(w->picThinBox, 0, 0), sliderTop);
    }

    // The slider in mode H: its top is hue 1530, beyond its bottom hue 0; the field follows on
    // the 55 ms timer while the button is held, and the release records the colour.
    void sliderDragInModeH()
    {
        TestApp app;
        frmColorPicker *w = openPicker(app);
        pickHex(w, QStringLiteral("804040"));
        const QPoint cell(w->intMarkerX, w->intMarkerY);
        const int historyPos = w->history.bytHistoryPos;
        sendMouse(w->picThinBox, QEvent::MouseButtonPress, {5, 0}, Qt::LeftButton, Qt::LeftButton);
        QCOMPARE(int(w->state.intColorAngle), 1530);
        QVERIFY(w->tmrThinBox->isActive());
        QCOMPARE(w->arrows, Surfaces::MoveThinBoxArrows(0));
        sendMouse(w->picThinBox, QEvent::MouseMove, {5, 400}, Qt::NoButton, Qt::LeftButton);
        QCOMPARE(int(w->state.intColorAngle), 0);
        QCOMPARE(w->arrows, Surfaces::MoveThinBoxArrows(255));
        sendMouse(w->picThinBox, QEvent::MouseMove, {5, 213}, Qt::NoButton, Qt::LeftButton);
        QCOMPARE(int(w->state.intColorAngle), 252);
        // The timer redraws the field at the new hue; the colour under the marker follows.
        QTRY_COMPARE(Surfaces::fieldColor(w->bigBoxField, 0, 255, 0), ref(255, 252, 0));
        QCOMPARE(QPoint(w->intMarkerX, w->intMarkerY), cell);
        QCOMPARE(w->newColor(), Surfaces::fieldColor(w->bigBoxField, 0, cell.x(), cell.y()));
        sendMouse(w->picThinBox, QEvent::MouseButtonRelease, {5, 213}, Qt::LeftButton, Qt::NoButton);
        QVERIFY(!w->tmrThinBox->isActive());
        QCOMPARE(w->history.bytHistoryPos, historyPos + 1);
    }

    // A release that comes before the timer has drawn the last move draws it: after a click,
    // and after a drag whose last move was not drawn, the field shows the slider's value and, in
    // mode H, the colour recorded is the one under the marker in that field.
    void sliderReleaseDrawsTheLastMove_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("drag");
        QTest::newRow("click in mode H") << 0 << false;
        QTest::newRow("drag in mode H") << 0 << true;
        QTest::newRow("click in mode S") << 1 << false;
        QTest::newRow("drag in mode G") << 4 << true;
    }
    void sliderReleaseDrawsTheLastMove()
    {
        QFETCH(int, mode);
        QFETCH(bool, drag);
        TestApp app;
        frmColorPicker *w = openPicker(app);
        pickHex(w, QStringLiteral("804040"));
        selectMode(w, mode);
        const QPoint cell(w->intMarkerX, w->intMarkerY);
        sendMouse(w->picThinBox, QEvent::MouseButtonPress, {5, drag ? 0.0 : 213.0}, Qt::LeftButton, Qt::LeftButton);
        if (drag) {
            // The timer draws the press; the move after it is left for the release.
            QTest::qWait(120);
            sendMouse(w->picThinBox, QEvent::MouseMove, {5, 213}, Qt::NoButton, Qt::LeftButton);
        }
        sendMouse(w->picThinBox, QEvent::MouseButtonRelease, {5, 213}, Qt::LeftButton, Qt::NoButton);
        QImage expected = w->bigBoxField;
        Surfaces::renderBigBox(expected, mode, w->state, w->boxValues());
        QVERIFY(w->bigBoxField == expected);
        QVERIFY(w->picBigBox->image() == expected);
        if (mode == 0) {
            QCOMPARE(int(w->state.intColorAngle), 252);
            QCOMPARE(QPoint(w->intMarkerX, w->intMarkerY), cell);
            QCOMPARE(w->newColor(), Surfaces::fieldColor(expected, mode, cell.x(), cell.y()));
            QCOMPARE(w->history.swatches[w->history.bytHistoryPos].color, w->newColor());
        }
        // Once drawn, the release of a press that moved nothing does not draw again.
        const qint64 drawn = w->bigBoxField.cacheKey();
        w->picThinBox_MouseUp();
        QCOMPARE(w->bigBoxField.cacheKey(), drawn);
    }

    // The slider in a channel mode sets that box and takes the colour at once.
    void sliderInChannelMode()
    {
        TestApp app;
        frmColorPicker *w = openPicker(app);
        pickHex(w, QStringLiteral("204060"));
        selectMode(w, 4);
        w->picThinBox_MouseDown(Qt::LeftButton, 55);
        QCOMPARE(w->Text1[4]->text(), QStringLiteral("200"));
        QCOMPARE(w->newColor(), ref(32, 200, 96));
        QCOMPARE(w->txtHexColor->text(), QStringLiteral("20C860"));
        w->picThinBox_MouseUp();
    }

    // Up and Down on the slider in mode H move the hue by 10 and stop at the ends; other modes
    // ignore them; every key release records the colour.
    void hueKeys_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<QList<int>>("hues");  // after each of two presses
        QTest::newRow("Up at 1525") << 0 << 1525 << int(Qt::Key_Up) << QList<int>{1530, 1530};
        QTest::newRow("Down at 5") << 0 << 5 << int(Qt::Key_Down) << QList<int>{0, 0};
        QTest::newRow("Up at 700") << 0 << 700 << int(Qt::Key_Up) << QList<int>{710, 720};
        QTest::newRow("Up in mode S") << 1 << 700 << int(Qt::Key_Up) << QList<int>{700, 700};
        QTest::newRow("Left in mode H") << 0 << 700 << int(Qt::Key_Left) << QList<int>{700, 700};
    }
    void hueKeys()
    {
        QFETCH(int, mode);
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(QList<int>, hues);
        TestApp app;
        frmColorPicker *w = openPicker(app);
        w->mnuClearHistory->trigger();
        selectMode(w, mode);
        w->HSLToRGB(start, 255, 255, true);
        w->picBigBox_Colorize();
        w->picThinBox->setFocus();
        for (int hue : hues) {
            QTest::keyClick(w->picThinBox, Qt::Key(key));
            QCOMPARE(int(w->state.intColorAngle), hue);
            QCOMPARE(w->history.swatches[size_t(w->history.bytHistoryPos)].color, w->newColor());
        }
        if (mode == 0 && key == Qt::Key_Up)
            QCOMPARE(w->arrows, Surfaces::MoveThinBoxArrows(255 - hues.last() / 1530.0 * 255));
    }

    // The new-colour swatch brings the boxes back to it and records nothing; the old colour
    // becomes the new one and is recorded.
    void swatchClicks()
    {
        TestApp app;
        frmColorPicker *w = openPicker(app);
        pickHex(w, QStringLiteral("FF0000"));
        selectMode(w, 3);
        const int historyPos = w->history.bytHistoryPos;
        w->Text1[4]->setText(QStringLiteral("99"));
        QTest::mouseClick(w->picNewColor, Qt::LeftButton);
        QCOMPARE(w->Text1[4]->text(), QStringLiteral("0"));
        QCOMPARE(w->history.bytHistoryPos, historyPos);
        QCOMPARE(w->arrows, Surfaces::MoveThinBoxArrows(255));

        QTest::mouseClick(w->lblOldColor, Qt::LeftButton);
        QCOMPARE(w->newColor(), ref(192, 192, 192));
        QCOMPARE(w->txtHexColor->text(), QStringLiteral("C0C0C0"));
        QCOMPARE(w->history.swatches[size_t(w->history.bytHistoryPos)].color, ref(192, 192, 192));
        QCOMPARE(w->history.bytHistoryPos, (historyPos + 1) % 6);
        QCOMPARE(QPoint(w->intMarkerX, w->intMarkerY), QPoint(192, 63));
    }

    // "<" and ">": the narrow and wide outer widths, then centred across the screen.
    void sampleButtonsSetTheWidth()
    {
        TestApp app;
        frmColorPicker *w = openPicker(app);
        w->move(3, 40);
        const QRect screen = w->screen()->geometry();
        QTest::mouseClick(w->cmdLess, Qt::LeftButton);
        QCOMPARE(w->Width(), 6975);
        QCOMPARE(w->frameGeometry().width(), 465);
        QCOMPARE(w->frameGeometry().left(), screen.left() + (screen.width() - 465) / 2);
        QCOMPARE(w->frameGeometry().top(), 40);
        QCOMPARE(w->client()->width(), 465 - (w->frameGeometry().width() - w->width()));
        QTest::mouseClick(w->cmdMore, Qt::LeftButton);
        QCOMPARE(w->Width(), 9435);
        QCOMPARE(w->frameGeometry().width(), 629);
        QCOMPARE(w->frameGeometry().left(), screen.left() + (screen.width() - 629) / 2);
        QCOMPARE(w->frameGeometry().height(), 397);
    }

    // A press on the background drags the window (by hand where no window manager takes it).
    void dragByTheBackground()
    {
        TestApp app;
        frmColorPicker *w = openPicker(app);
        w->move(100, 100);
        const QPoint start = w->pos();
        QTest::mousePress(w->background, Qt::LeftButton, Qt::NoModifier, QPoint(200, 5));
        QMouseEvent move(QEvent::MouseMove, QPointF(230, 25), w->background->mapToGlobal(QPointF(230, 25)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w->background, &move);
        QTest::mouseRelease(w->background, Qt::LeftButton, Qt::NoModifier, QPoint(230, 25));
        QCOMPARE(w->pos(), start + QPoint(30, 20));
    }
};

QTEST_MAIN(tst_PickerInteraction)
#include "tst_pickerinteraction.moc"
