/*
 * Runs two press-and-hold tools on top of the picker window: one turns the pixel under the pointer
 * into the new colour, the other enlarges the screen around it. Events reach both through one
 * event filter. A press tests the screen, sets held_, captures the pointer and the keys and starts
 * that tool's timer; each tick reads the pointer, grabs pixels and pushes them into the window.
 * Release, lost grab, failed grab and window deactivation all meet in the MouseUp methods, which
 * clear held_ first, so ending a tool twice does nothing.
 */
#include "picker/PickerSampling.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTimer>

#include "color/GbaColor.h"
#include "picker/PickerSettings.h"
#include "picker/PickerWidgets.h"
#include "picker/SamplingGeometry.h"
#include "picker/SamplingPictures.h"
#include "picker/ScreenSampler.h"
#include "picker/frmColorPicker.h"
#include "toolkit/Dialogs.h"
#include "toolkit/FormRegistry.h"
#include "toolkit/StringIds.h"
#include "toolkit/Strings.h"

namespace {

constexpr int SamplingInterval = 10;

QTimer *samplingTimer(QObject *parent, const char *name)
{
    auto *timer = new QTimer(parent);
    timer->setObjectName(QLatin1String(name));
    timer->setInterval(SamplingInterval);
    return timer;
}

} // namespace

// The window's two tool pictures must exist and carry their pixmaps by now: they are copied here
// and given an event filter.
PickerSampling::PickerSampling(frmColorPicker &window, ScreenSampler &sampler)
    : QObject(&window), window_(window), sampler_(sampler)
{
    setObjectName(QStringLiteral("sampling"));
    tmrScreenColor = samplingTimer(this, "tmrScreenColor");
    Timer1 = samplingTimer(this, "Timer1");
    imgMouse1 = SamplingPictures::samplingCursor();
    // The pictures the window's layout drew, put back at each release.
    imgMouse2 = window_.imgEyedropper->pixmap();
    imgMouse3 = window_.imgMagnifier->pixmap();
    connect(tmrScreenColor, &QTimer::timeout, this, &PickerSampling::tmrScreenColor_Timer);
    connect(Timer1, &QTimer::timeout, this, &PickerSampling::Timer1_Timer);
    window_.imgEyedropper->installEventFilter(this);
    window_.imgMagnifier->installEventFilter(this);
    window_.installEventFilter(this);
}

// Only the sampler is touched, not the MouseUp methods: as a child object this can be deleted from
// the window's base destructor, when its frmColorPicker part is already gone. The sampler must
// still exist if a tool is held.
PickerSampling::~PickerSampling()
{
    // The keyboard and the pointer are always given back.
    if (held_ != Tool::None) {
        sampler_.releasePointer();
        UnhookKeyboard();
    }
}

bool PickerSampling::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == window_.imgEyedropper || watched == window_.imgMagnifier) {
        const bool eyedropper = watched == window_.imgEyedropper;
        // Qt sends a double click in place of the second of two quick presses, so it has to start
        // the tool as well.
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            const auto button = static_cast<QMouseEvent *>(event)->button();
            if (eyedropper)
                imgEyedropper_MouseDown(button);
            else
                imgMagnifier_MouseDown(button);
            return true;
        }
        // Whichever button is released ends the tool, even when another one started it.
        if (type == QEvent::MouseButtonRelease) {
            if (eyedropper && held_ == Tool::Eyedropper)
                imgEyedropper_MouseUp();
            else if (!eyedropper && held_ == Tool::Magnifier)
                imgMagnifier_MouseUp();
            return true;
        }
        return false;
    }
    if (watched != &window_ || held_ == Tool::None)
        return false;
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride: {
        // Tab would move the focus; while a tool is held it does nothing at all.
        const int key = static_cast<QKeyEvent *>(event)->key();
        return key == Qt::Key_Tab || key == Qt::Key_Backtab;
    }
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
    case QEvent::Close:
        endHeldTool();
        return false;
    default:
        return false;
    }
}

void PickerSampling::HookKeyboard()
{
    UnhookKeyboard();
    sampler_.holdKeys(&window_);
}

void PickerSampling::UnhookKeyboard()
{
    if (sampler_.keysHeld())
        sampler_.releaseKeys();
}

// A readable screen is not enough: a one-pixel trial grab at the pointer must succeed as well.
// Either failure warns and makes the press do nothing.
bool PickerSampling::screenAvailable()
{
    if (sampler_.screenReadable()
        && !sampler_.grab(QRect(sampler_.cursorPos(), QSize(1, 1))).isNull())
        return true;
    reportUnreadableScreen();
    return false;
}

void PickerSampling::reportUnreadableScreen()
{
    if (failureShown_)
        return;
    // Set before the dialog opens, so that ticks arriving while it is shown cannot open another. A
    // press with no tool held clears it, which allows one warning per press.
    failureShown_ = true;
    window_.registry().dialogs().warning(&window_, Str(StringId::ScreenSampling::ScreenUnreadable));
}

void PickerSampling::endHeldTool()
{
    if (held_ == Tool::Eyedropper)
        imgEyedropper_MouseUp();
    else if (held_ == Tool::Magnifier)
        imgMagnifier_MouseUp();
}

std::optional<QPoint> PickerSampling::tickPointer(Tool tool)
{
    if (held_ != tool)
        return std::nullopt;
    // A release the picker never heard of (the grab was lost) ends the tool here.
    if (sampler_.mouseButtons() == Qt::NoButton) {
        endHeldTool();
        return std::nullopt;
    }
    const QPoint pointer = sampler_.cursorPos();
    window_.txtCoords->setText(Sampling::coordsText(pointer));
    return pointer;
}

QImage PickerSampling::grabForTick(const QRect &area)
{
    QImage pixels = sampler_.grab(area);
    if (pixels.isNull()) {
        reportUnreadableScreen();
        // The warning may already have cost the window its activation and so ended the tool; this
        // call then finds nothing held.
        endHeldTool();
    }
    return pixels;
}

void PickerSampling::imgEyedropper_MouseDown(Qt::MouseButton)
{
    if (held_ != Tool::None)
        return;
    failureShown_ = false;
    // Where nothing can be read, nothing is held and nothing changes.
    if (!screenAvailable())
        return;
    // Set before the timer starts, since tickPointer drops ticks for a tool that is not held.
    held_ = Tool::Eyedropper;
    sampler_.capturePointer(window_.imgEyedropper, imgMouse1);
    // The tool is lifted from its frame.
    window_.imgEyedropper->setPixmap(QPixmap());
    window_.picBigBox_Colorize();
    tmrScreenColor->start();
    HookKeyboard();
}

void PickerSampling::tmrScreenColor_Timer()
{
    const std::optional<QPoint> pointer = tickPointer(Tool::Eyedropper);
    if (!pointer)
        return;
    const QImage pixel = grabForTick(QRect(*pointer, QSize(1, 1)));
    if (pixel.isNull())
        return;
    window_.setNewColor(Surfaces::rgbToColorRef(pixel.pixel(0, 0)));
    window_.SplitlblNewColorToRGBboxes();
    window_.RGBToHSL(window_.state.newColor);
    // The slider of mode H is the same rainbow whatever the colour; only its arrows move.
    window_.SyncThinBoxArrows();
    // The first tick switches to mode H (drawing both surfaces); later ticks find it selected.
    window_.objOption[Surfaces::Mode::Hue]->setChecked(true);
}

void PickerSampling::imgEyedropper_MouseUp()
{
    if (held_ != Tool::Eyedropper)
        return;
    held_ = Tool::None;
    sampler_.releasePointer();
    window_.imgEyedropper->setPixmap(imgMouse2);
    tmrScreenColor->stop();
    window_.cboPercent->setEnabled(true);
    window_.blnMarkerInSync = false;
    // Called directly because after a tick the Hue option is already checked, and checking it
    // again would signal nothing.
    window_.objOption_Click(Surfaces::Mode::Hue);
    UnhookKeyboard();
}

void PickerSampling::imgMagnifier_MouseDown(Qt::MouseButton)
{
    if (held_ != Tool::None)
        return;
    failureShown_ = false;
    if (!screenAvailable())
        return;
    held_ = Tool::Magnifier;
    Timer1->start();
    // The zoom list stays locked while the button is held, so the user cannot change the factor
    // mid-drag.
    window_.cboPercent->setEnabled(false);
    sampler_.capturePointer(window_.imgMagnifier, imgMouse1);
    window_.imgMagnifier->setPixmap(QPixmap());
    HookKeyboard();
}

void PickerSampling::Timer1_Timer()
{
    const std::optional<QPoint> pointer = tickPointer(Tool::Magnifier);
    if (!pointer)
        return;
    if (window_.cboPercent->currentIndex() < 0)
        window_.cboPercent->setCurrentIndex(1);
    // Missing or non-numeric data reads as 0, which qMax raises to 1: data 4 gives factor 4, no
    // data gives 1.
    const int factor = qMax(1, window_.cboPercent->currentData().toInt());
    const Sampling::MagnifierView view =
        Sampling::magnifierView(*pointer, sampler_.screenSize(), factor);
    // One grab a tick: only the pixels the zoom box shows.
    const QImage pixels = grabForTick(view.visible);
    if (pixels.isNull())
        return;
    window_.picZoom->setPixmap(QPixmap::fromImage(Sampling::magnify(pixels, factor)));
}

void PickerSampling::imgMagnifier_MouseUp()
{
    if (held_ != Tool::Magnifier)
        return;
    held_ = Tool::None;
    Timer1->stop();
    window_.cboPercent->setEnabled(true);
    // The picture saved is the one the last successful tick left in picZoom. If the box holds
    // none, as can happen when the button is released before a first tick, a white picture of size
    // ZoomInner is saved instead.
    QImage view = window_.picZoom->pixmap().toImage();
    if (view.isNull()) {
        view = QImage(Sampling::ZoomInner, QImage::Format_RGB32);
        view.fill(Qt::white);
    }
    // A folder that refuses the file keeps the earlier view; the tool ends all the same.
    PickerSettings::SaveZoomPicture(window_.registry().context().dataDir, view);
    sampler_.releasePointer();
    window_.imgMagnifier->setPixmap(imgMouse3);
    UnhookKeyboard();
}
