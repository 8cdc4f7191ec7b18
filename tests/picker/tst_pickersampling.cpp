/*
 * Runs the picker's eyedropper and magnifier against a fake screen, whose picture, cursor, buttons
 * and failures the tests set themselves. A test builds a SamplingApp, opens the picker, presses a
 * tool's label, as a rule calls that tool's tick slot by hand, and releases. It then compares the
 * picker's boxes, timers and pictures with what the fake recorded: grabbed rectangles, holds and
 * releases. The fake has to be in the registry before the picker opens, and a tick counts only
 * while its tool is held.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include "picker/FakeScreenSampler.h"
#include "picker/PickerSampling.h"
#include "picker/PickerWidgets.h"
#include "picker/PickerWindowSupport.h"
#include "picker/SamplingPictures.h"
#include "toolkit/StringIds.h"
#include "toolkit/Strings.h"

// The eyedropper and the magnifier over a screen of our own.
class tst_PickerSampling : public QObject
{
    Q_OBJECT

    // The test's surroundings with the fake screen in place of the real one.
    struct SamplingApp
    {
        TestApp app;
        FakeScreenSampler screen;
        SamplingApp()
        {
            // The context is copied, pointed at the fake and handed to a new registry that
            // replaces the first. This has to happen before openPicker, because a form made by the
            // old registry would have been given the old sampler.
            AppContext context = app.registry->context();
            context.sampler = &screen;
            app.registry = std::make_unique<FormRegistry>(context);
        }
    };

    static void press(QLabel *tool)
    {
        QTest::mousePress(tool, Qt::LeftButton, Qt::NoModifier, QPoint(16, 16));
    }
    static void release(QLabel *tool)
    {
        QTest::mouseRelease(tool, Qt::LeftButton, Qt::NoModifier, QPoint(16, 16));
    }
    static void closePicker(TestApp &app, frmColorPicker *w)
    {
        // Closing is not complete when close() returns, so the event loop runs until the registry
        // has let the form go. After this the caller must not use w again.
        w->close();
        QTRY_VERIFY(!app.registry->isLoaded<frmColorPicker>());
    }
    // A screen whose every pixel tells where it is: red x, green y, blue 7.
    static void paintCoordinates(QImage &screen)
    {
        // Only the low eight bits fit a channel, so the pattern repeats every 256 pixels: (500,
        // 300) is painted red 244, green 44. The zoom box shows at most 146 pixels a side, so no
        // two pixels in one view share a colour. The cast to QRgb needs a format of 32 bits a
        // pixel.
        for (int y = 0; y < screen.height(); ++y) {
            QRgb *line = reinterpret_cast<QRgb *>(screen.scanLine(y));
            for (int x = 0; x < screen.width(); ++x)
                line[x] = qRgb(x & 0xFF, y & 0xFF, 7);
        }
    }

private slots:
    void initTestCase() { initTestResources(); }

    // The eyedropper over white: the boxes follow at the tick; the colour is recorded at the
    // release; the hold lasts from the press to the release.
    void eyedropperOverWhite()
    {
        SamplingApp s;
        s.screen.screen.fill(Qt::white);
        s.screen.cursor = QPoint(640, 512);
        frmColorPicker *w = openPicker(s.app);
        PickerSampling *sampling = w->sampling;

        // The press alone takes the hold, changes the pointer, empties the label and starts the
        // timer. The boxes are filled by the tick, which is called directly below so that the test
        // need not wait the 10 ms.
        press(w->imgEyedropper);
        QCOMPARE(sampling->heldTool(), PickerSampling::Tool::Eyedropper);
        QVERIFY(s.screen.held);
        QCOMPARE(s.screen.keyWindow.data(), static_cast<QWidget *>(w));
        QCOMPARE(s.screen.pointerTool.data(), static_cast<QWidget *>(w->imgEyedropper));
        QCOMPARE(s.screen.pointerShape.hotSpot(), QPoint(15, 15));
        QVERIFY(w->imgEyedropper->pixmap().isNull());
        QVERIFY(sampling->tmrScreenColor->isActive());
        QCOMPARE(sampling->tmrScreenColor->interval(), 10);

        sampling->tmrScreenColor_Timer();
        QCOMPARE(w->txtCoords->text(), QString(" X: 640  Y: 512"));
        // White as the boxes show it: hue 0, saturation 0, brightness 100, then red, green and
        // blue at 255.
        const QStringList expected{"0", "0", "100", "255", "255", "255"};
        for (int n = 0; n < 6; ++n)
            QCOMPARE(w->Text1[n]->text(), expected[n]);
        QCOMPARE(w->txtHexColor->text(), QString("FFFFFF"));
        // White with five bits a channel is 7FFF; the box shows the low byte first, hence FF7F.
        QCOMPARE(w->txtGBAColor->text(), QString("FF7F"));
        QCOMPARE(w->newColor(), ref(255, 255, 255));
        QVERIFY(w->history.swatches[w->history.bytHistoryPos].color != ref(255, 255, 255));

        release(w->imgEyedropper);
        QCOMPARE(sampling->heldTool(), PickerSampling::Tool::None);
        QVERIFY(!s.screen.held);
        QVERIFY(!s.screen.pointerTool);
        QVERIFY(!sampling->tmrScreenColor->isActive());
        QVERIFY(!w->imgEyedropper->pixmap().isNull());
        QCOMPARE(w->history.swatches[w->history.bytHistoryPos].color, ref(255, 255, 255));
        QVERIFY(w->objOption[0]->isChecked());
    }

    // A four-digit position shows whole in its box, whatever the desktop's font.
    void coordinatesFitTheirBox()
    {
        SamplingApp s;
        // The cursor stands on the last pixel of this screen, 3840 - 1 and 2160 - 1, which gives
        // four digits in both numbers while still lying inside the picture.
        s.screen.screen = QImage(3840, 2160, QImage::Format_RGB32);
        s.screen.cursor = QPoint(3839, 2159);
        frmColorPicker *w = openPicker(s.app);
        press(w->imgEyedropper);
        w->sampling->tmrScreenColor_Timer();
        release(w->imgEyedropper);
        QCOMPARE(w->txtCoords->text(), QString(" X: 3839  Y: 2159"));
        const int textWidth = QFontMetrics(w->txtCoords->font()).horizontalAdvance(w->txtCoords->text());
        // The box's frame and its inner margins take 4 pixels a side.
        QVERIFY2(textWidth <= w->txtCoords->width() - 8, qPrintable(QString::number(textWidth)));
    }

    void eyedropperSwitchesToHueAtTheFirstTick()
    {
        SamplingApp s;
        s.screen.screen.fill(qRgb(10, 20, 30));
        frmColorPicker *w = openPicker(s.app);
        // Another option is chosen first so that the switch can be seen. The press must leave it
        // alone; the tick is what goes back to option 0.
        w->objOption[3]->setChecked(true);
        press(w->imgEyedropper);
        QVERIFY(w->objOption[3]->isChecked());
        w->sampling->tmrScreenColor_Timer();
        QVERIFY(w->objOption[0]->isChecked());
        // The usual formula gives hue 60 * (4 + (10 - 20) / 20) = 210 for this colour. The box is
        // expected to show 209, so a change to the rounding or to the order of the conversions
        // shows up here.
        QCOMPARE(w->Text1[0]->text(), QString("209"));
        // The tick's colour is the one under the marker of the redrawn field.
        QCOMPARE(w->newColor(), ref(10, 20, 30));
        release(w->imgEyedropper);
    }

    void magnifierView_data()
    {
        QTest::addColumn<int>("zoomIndex");
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QRect>("grabbed");

        // The zoom box is 146 pixels wide, so a factor of 2 needs 146 / 2 = 73 screen pixels,
        // starting 73 / 2 = 36 before the pointer: 500 - 36 = 464 and 300 - 36 = 264.
        QTest::newRow("200% at (500, 300)") << 1 << QPoint(500, 300) << QRect(464, 264, 73, 73);
        // At a factor of 1 half the view is 73, so y starts at 300 - 73 = 227. The expected x is
        // -73, not 30 - 73 = -43: the left edge is where a pointer at x 0 would put it.
        QTest::newRow("100% at x 30") << 0 << QPoint(30, 300) << QRect(-73, 227, 146, 146);
        // 146 / 16 is a little over 9, so ten pixels are grabbed and the last block is cut off by
        // the edge of the box. The start is 500 - 5 = 495 and 300 - 5 = 295.
        QTest::newRow("1600%") << 9 << QPoint(500, 300) << QRect(495, 295, 10, 10);
    }

    // One grab a tick, of the pixels the zoom box shows, each drawn as a block of the factor.
    void magnifierView()
    {
        QFETCH(int, zoomIndex);
        QFETCH(QPoint, pointer);
        QFETCH(QRect, grabbed);

        SamplingApp s;
        paintCoordinates(s.screen.screen);
        s.screen.cursor = pointer;
        frmColorPicker *w = openPicker(s.app);
        // The zoom is set before the press, since the box is disabled while the magnifier is held.
        w->cboPercent->setCurrentIndex(zoomIndex);
        press(w->imgMagnifier);
        QVERIFY(!w->cboPercent->isEnabled());
        QVERIFY(s.screen.held);
        QVERIFY(w->imgMagnifier->pixmap().isNull());
        // Forgets whatever was grabbed up to here, so that the comparison below counts the tick's
        // grab alone.
        s.screen.grabbed.clear();
        w->sampling->Timer1_Timer();
        QCOMPARE(s.screen.grabbed, QList<QRect>{grabbed});
        QCOMPARE(w->txtCoords->text(),
                 QStringLiteral(" X: %1  Y: %2").arg(pointer.x()).arg(pointer.y()));

        const int f = PickerSettings::ZoomFactors[size_t(zoomIndex)];
        const QImage shown = w->picZoom->pixmap().toImage();
        QCOMPARE(shown.size(), QSize(146, 146));
        // A grab may reach past the edge of the screen, as the row with x -73 does. Such pixels
        // are expected black, and QImage::pixel must not be asked for a position outside the
        // picture.
        const auto screenAt = [&](int x, int y) {
            return QRect(QPoint(0, 0), s.screen.screen.size()).contains(x, y)
                       ? s.screen.screen.pixel(x, y)
                       : qRgb(0, 0, 0);
        };
        // The corner, the first pixel of the second block, a pixel inside the third column of
        // blocks, and the far corner. At a factor of 16 the third point is (33, 48), which belongs
        // to grabbed pixel (2, 3), on the screen (497, 298).
        for (const QPoint at : {QPoint(0, 0), QPoint(f, 0), QPoint(2 * f + 1, 3 * f), QPoint(145, 145)}) {
            QCOMPARE(shown.pixel(at), screenAt(grabbed.x() + at.x() / f, grabbed.y() + at.y() / f));
        }
        release(w->imgMagnifier);
        QVERIFY(w->cboPercent->isEnabled());
        QVERIFY(!s.screen.held);
        QVERIFY(!w->imgMagnifier->pixmap().isNull());
    }

    void firstMagnifierTickSelects200()
    {
        SamplingApp s;
        s.screen.cursor = QPoint(500, 300);
        frmColorPicker *w = openPicker(s.app);
        // A first opening has no zoom chosen. The tick has to choose 200% before it works out its
        // rectangle, or the grab would not be 73 pixels wide.
        QCOMPARE(w->cboPercent->currentIndex(), -1);
        press(w->imgMagnifier);
        w->sampling->Timer1_Timer();
        QCOMPARE(w->cboPercent->currentIndex(), 1);
        QCOMPARE(s.screen.grabbed.last(), QRect(464, 264, 73, 73));
        release(w->imgMagnifier);
    }

    // The release keeps the view in scr.bmp; the next opening shows it.
    void magnifierViewSurvivesReopening()
    {
        SamplingApp s;
        s.screen.screen.fill(qRgb(0, 128, 255));
        s.screen.cursor = QPoint(500, 300);
        frmColorPicker *w = openPicker(s.app);
        press(w->imgMagnifier);
        w->sampling->Timer1_Timer();
        release(w->imgMagnifier);
        const QImage saved(s.app.path(QStringLiteral("scr.bmp")));
        QCOMPARE(saved.size(), QSize(146, 146));
        QCOMPARE(saved.pixel(70, 70), qRgb(0, 128, 255));
        closePicker(s.app, w);

        // The zoom index has to come back as well as the picture; 1 is what the first tick had
        // chosen, as nobody set it.
        w = openPicker(s.app);
        QCOMPARE(w->picZoom->pixmap().toImage().pixel(70, 70), qRgb(0, 128, 255));
        QCOMPARE(w->cboPercent->currentIndex(), 1);
    }

    // A folder that will not take scr.bmp: the tool still ends normally.
    void unwritableViewEndsTheToolAllTheSame()
    {
        SamplingApp s;
        frmColorPicker *w = openPicker(s.app);
        // A folder named scr.bmp takes the place of the file, so the view cannot be written. It is
        // made after the opening, so that only the saving meets it.
        QVERIFY(QDir().mkpath(s.app.path(QStringLiteral("scr.bmp"))));
        press(w->imgMagnifier);
        w->sampling->Timer1_Timer();
        release(w->imgMagnifier);
        QCOMPARE(w->sampling->heldTool(), PickerSampling::Tool::None);
        QVERIFY(!s.screen.held);
        QVERIFY(w->cboPercent->isEnabled());
        // The view that could not be kept is not reported to the user.
        QVERIFY(s.app.dialogs.shown.isEmpty());
    }

    // At most one hold: taking it again gives the earlier one back first; every load gives
    // back a hold left behind.
    void holdIsTakenOnceAndGivenBackAtLoad()
    {
        SamplingApp s;
        // Stands for a hold left over from before this picker was loaded; the opening accounts for
        // the first release counted below.
        s.screen.held = true;
        frmColorPicker *w = openPicker(s.app);
        QVERIFY(!s.screen.held);
        QCOMPARE(s.screen.releases, 1);

        // The second call gives back the first hold before taking its own, so there are two holds
        // and, with the one at loading, two releases. Of the two calls to UnhookKeyboard only the
        // first finds a hold, which makes three.
        w->sampling->HookKeyboard();
        w->sampling->HookKeyboard();
        QCOMPARE(s.screen.holds, 2);
        QCOMPARE(s.screen.releases, 2);
        w->sampling->UnhookKeyboard();
        w->sampling->UnhookKeyboard();
        QCOMPARE(s.screen.releases, 3);
        QVERIFY(!s.screen.held);
    }

    // Tab moves nothing while a tool is held.
    void tabIsSwallowedWhileHeld()
    {
        SamplingApp s;
        frmColorPicker *w = openPicker(s.app);
        w->Text1[2]->setFocus();
        press(w->imgEyedropper);
        QTest::keyClick(w, Qt::Key_Tab);
        // focusWidget() tells which child has the focus within its window, so the check does not
        // need the window to be active.
        QCOMPARE(w->focusWidget(), static_cast<QWidget *>(w->Text1[2]));
        release(w->imgEyedropper);
    }

    void lostGrabEndsTheTool_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("deactivated") << 0;
        QTest::newRow("release never heard") << 1;
        QTest::newRow("closed") << 2;
    }

    void lostGrabEndsTheTool()
    {
        QFETCH(int, how);
        for (const bool magnifier : {false, true}) {
            SamplingApp s;
            frmColorPicker *w = openPicker(s.app);
            QLabel *tool = magnifier ? w->imgMagnifier : w->imgEyedropper;
            press(tool);
            QVERIFY(s.screen.held);
            if (how == 0) {
                // Sent straight to the form, so the test does not depend on a window manager
                // taking the focus away.
                QEvent deactivate(QEvent::WindowDeactivate);
                QCoreApplication::sendEvent(w, &deactivate);
            } else if (how == 1) {
                // The buttons are up but no release event comes, so the tick itself has to notice
                // it and end the tool.
                s.screen.buttons = Qt::NoButton;
                if (magnifier)
                    w->sampling->Timer1_Timer();
                else
                    w->sampling->tmrScreenColor_Timer();
            } else {
                // The form is gone after this, so only the fake can still be asked; the checks
                // through w further down are skipped.
                closePicker(s.app, w);
                QVERIFY(!s.screen.held);
                QVERIFY(!s.screen.pointerTool);
                continue;
            }
            QCOMPARE(w->sampling->heldTool(), PickerSampling::Tool::None);
            QVERIFY(!s.screen.held);
            QVERIFY(!s.screen.pointerTool);
            QVERIFY(!w->sampling->tmrScreenColor->isActive() && !w->sampling->Timer1->isActive());
            QVERIFY(!tool->pixmap().isNull());
            QVERIFY(w->cboPercent->isEnabled());
        }
    }

    // Where the screen cannot be read: one message, nothing held, nothing changed.
    void unreadableScreen_data()
    {
        QTest::addColumn<bool>("readable");
        QTest::addColumn<bool>("magnifier");
        QTest::newRow("Wayland, eyedropper") << false << false;
        QTest::newRow("Wayland, magnifier") << false << true;
        QTest::newRow("empty grab, eyedropper") << true << false;
        QTest::newRow("empty grab, magnifier") << true << true;
    }

    void unreadableScreen()
    {
        QFETCH(bool, readable);
        QFETCH(bool, magnifier);
        SamplingApp s;
        // Two ways to fail: a sampler that says it cannot read the screen, and one that says it
        // can but returns nothing. Both must be found out before a hold is taken, so holds stays
        // 0.
        s.screen.readable = readable;
        s.screen.grabsFail = true;
        frmColorPicker *w = openPicker(s.app);
        const ColorRef before = w->newColor();
        const QString hex = w->txtHexColor->text();
        QLabel *tool = magnifier ? w->imgMagnifier : w->imgEyedropper;
        press(tool);
        // The release after a refused press must do nothing, and above all not bring a second
        // message.
        release(tool);
        QCOMPARE(s.app.dialogs.shown.size(), 1);
        QCOMPARE(s.app.dialogs.shown[0].text, Str(StringId::ScreenSampling::ScreenUnreadable));
        QCOMPARE(w->sampling->heldTool(), PickerSampling::Tool::None);
        QCOMPARE(s.screen.holds, 0);
        QVERIFY(!s.screen.pointerTool);
        QCOMPARE(w->newColor(), before);
        QCOMPARE(w->txtHexColor->text(), hex);
        QVERIFY(!tool->pixmap().isNull());
        QVERIFY(w->cboPercent->isEnabled());
    }

    // A grab that fails while a tool is held ends it with one message, however many ticks.
    void grabFailingWhileHeld()
    {
        SamplingApp s;
        frmColorPicker *w = openPicker(s.app);
        press(w->imgMagnifier);
        // Set after the press, so that the tool starts normally and the failure falls to the first
        // tick. The second tick finds no tool held and must stay silent.
        s.screen.grabsFail = true;
        w->sampling->Timer1_Timer();
        w->sampling->Timer1_Timer();
        QCOMPARE(s.app.dialogs.shown.size(), 1);
        QCOMPARE(w->sampling->heldTool(), PickerSampling::Tool::None);
        QVERIFY(!s.screen.held);
    }

    void samplingPointer()
    {
        // The picture is 32 pixels square with its hot spot at (15, 15). The two points tested
        // first lie 12 pixels above and 12 to the right of it, one on each hair.
        const QImage pointer = SamplingPictures::samplingPointer();
        QCOMPARE(pointer.size(), QSize(32, 32));
        // Cross hairs through the hot spot, a clear centre, a transparent corner.
        QVERIFY(qAlpha(pointer.pixel(15, 3)) > 0 && qAlpha(pointer.pixel(27, 15)) > 0);
        QCOMPARE(qAlpha(pointer.pixel(15, 15)), 0);
        QCOMPARE(qAlpha(pointer.pixel(0, 0)), 0);
    }
};

// Widgets need a full QApplication, which this main creates. The .moc file is included because the
// Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(tst_PickerSampling)
#include "tst_pickersampling.moc"
