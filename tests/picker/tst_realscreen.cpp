#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QtTest>

#include "picker/PickerSampling.h"
#include "picker/PickerWindowSupport.h"
#include "picker/QtScreenSampler.h"

// The sampler on a real X screen: the pixels of a window of a known colour read back as that
// colour. CTest runs everything offscreen, where nothing can be read, so this suite skips there;
// tests/picker/realscreen.sh runs it under Xvfb and a window manager.
class tst_RealScreen : public QObject
{
    Q_OBJECT

    static constexpr QRgb Known = qRgb(18, 200, 77);

    // A plain window of the known colour at a fixed place on the screen.
    static std::unique_ptr<QWidget> swatch(const QRect &where)
    {
        auto window = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        QPalette colours = window->palette();
        colours.setColor(QPalette::Window, QColor(Known));
        window->setPalette(colours);
        window->setAutoFillBackground(true);
        window->setGeometry(where);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("the swatch was not shown");
        // The window manager and the X server may take a moment to put it on the screen.
        QTest::qWait(300);
        return window;
    }

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X display: run tests/picker/realscreen.sh");
        initTestResources();
    }

    void pixelAndRectangle()
    {
        const auto window = swatch(QRect(200, 150, 120, 90));
        QtScreenSampler sampler;
        QVERIFY(sampler.screenReadable());
        QCOMPARE(sampler.screenSize(), QGuiApplication::primaryScreen()->geometry().size());
        const QImage pixel = sampler.grab(QRect(250, 190, 1, 1));
        QCOMPARE(pixel.size(), QSize(1, 1));
        QCOMPARE(pixel.pixel(0, 0), Known);
        // A rectangle across the window's left edge: the window's colour from its edge on.
        const QImage across = sampler.grab(QRect(190, 160, 20, 4));
        QCOMPARE(across.size(), QSize(20, 4));
        QCOMPARE(across.pixel(10, 2), Known);
        QCOMPARE(across.pixel(19, 0), Known);
        // Off the screen's left edge: black, as the magnifier shows it.
        const QImage offScreen = sampler.grab(QRect(-10, 160, 20, 4));
        QCOMPARE(offScreen.pixel(0, 0), qRgb(0, 0, 0));
    }

    // The eyedropper with the program's own sampler: held over the window, the picker takes its
    // colour; the release gives the pointer and the keyboard back.
    void eyedropperTakesTheWindowsColour()
    {
        TestApp app;
        frmColorPicker *w = openPicker(app);
        w->move(500, 300);
        const auto window = swatch(QRect(40, 600, 100, 100));
        QCursor::setPos(90, 650);
        QTest::qWait(100);
        QTest::mousePress(w->imgEyedropper, Qt::LeftButton, Qt::NoModifier, QPoint(16, 16));
        QCOMPARE(w->sampling->heldTool(), PickerSampling::Tool::Eyedropper);
        QVERIFY(QWidget::keyboardGrabber() == w);
        QVERIFY(QWidget::mouseGrabber() == w->imgEyedropper);
        // The tick asks the platform for the buttons held: a pressed button that X never saw
        // would end the tool at once, so the ticks are run as the timer runs them.
        QTRY_COMPARE(w->txtHexColor->text(), QStringLiteral("12C84D"));
        QCOMPARE(w->txtCoords->text(), QStringLiteral(" X: 90  Y: 650"));
        QTest::mouseRelease(w->imgEyedropper, Qt::LeftButton, Qt::NoModifier, QPoint(16, 16));
        QCOMPARE(w->sampling->heldTool(), PickerSampling::Tool::None);
        QVERIFY(!QWidget::keyboardGrabber());
        QVERIFY(!QWidget::mouseGrabber());
        // The release places the marker in mode H and takes the colour of its cell: the
        // sampled colour to within the field's rounding.
        const QColor taken = rgb(w->newColor());
        QVERIFY2(qAbs(taken.red() - 18) <= 1 && qAbs(taken.green() - 200) <= 1 && qAbs(taken.blue() - 77) <= 1,
                 qPrintable(taken.name()));
    }
};

int main(int argc, char **argv)
{
    // CTest asks for the offscreen platform; the script asks for the real screen.
    if (qEnvironmentVariableIsSet("ZIXARA_REAL_SCREEN") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    tst_RealScreen suite;
    return QTest::qExec(&suite, argc, argv);
}

#include "tst_realscreen.moc"
