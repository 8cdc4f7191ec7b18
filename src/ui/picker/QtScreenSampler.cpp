/*
 * Gives the sampling tools their view of the desktop through Qt: copies of screen pixels, the
 * pointer's position and buttons, and the mouse and keyboard grabs. A copy is refused early where
 * the session is unreadable; otherwise it is assembled from the part that each screen supplies.
 * The two grabs are independent, and taking either one first gives back its earlier holder.
 */
#include "picker/QtScreenSampler.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

ScreenSampler &defaultScreenSampler()
{
    static QtScreenSampler sampler;
    return sampler;
}

bool QtScreenSampler::screenReadable() const
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

QPoint QtScreenSampler::cursorPos() const
{
    return QCursor::pos();
}

QSize QtScreenSampler::screenSize() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

QImage QtScreenSampler::grab(const QRect &rect)
{
    if (rect.isEmpty() || !screenReadable())
        return {};
    QImage result(rect.size(), QImage::Format_RGB32);
    result.fill(Qt::black);
    bool asked = false;
    bool given = false;
    QPainter painter(&result);
    for (QScreen *screen : QGuiApplication::screens()) {
        const QRect part = rect & screen->geometry();
        if (part.isEmpty())
            continue;
        asked = true;
        // grabWindow(0, ...) takes positions relative to the screen it is asked on.
        const QPoint local = part.topLeft() - screen->geometry().topLeft();
        const QPixmap shot = screen->grabWindow(0, local.x(), local.y(), part.width(), part.height());
        if (shot.isNull())
            continue;
        // Each part lands at its offset inside the rectangle. With two screens 1920 wide side by
        // side, a rectangle at x 1900, 40 wide, takes 20 columns from local x 1900 of the first,
        // drawn at 0, and 20 from local x 0 of the second, drawn at 20.
        painter.drawPixmap(part.topLeft() - rect.topLeft(), shot);
        given = true;
    }
    painter.end();
    // A rectangle wholly off the screens is black; one the platform would not copy is nothing.
    return asked && !given ? QImage() : result;
}

Qt::MouseButtons QtScreenSampler::mouseButtons() const
{
    return QGuiApplication::mouseButtons();
}

void QtScreenSampler::capturePointer(QWidget *tool, const QCursor &cursor)
{
    releasePointer();
    if (!tool)
        return;
    tool->grabMouse(cursor);
    pointerHolder_ = tool;
}

void QtScreenSampler::releasePointer()
{
    // A QPointer turns null when its widget is destroyed, so a holder that has already gone is
    // skipped.
    if (pointerHolder_)
        pointerHolder_->releaseMouse();
    pointerHolder_.clear();
}

void QtScreenSampler::holdKeys(QWidget *window)
{
    releaseKeys();
    if (!window)
        return;
    window->grabKeyboard();
    keyHolder_ = window;
}

void QtScreenSampler::releaseKeys()
{
    if (keyHolder_)
        keyHolder_->releaseKeyboard();
    keyHolder_.clear();
}

bool QtScreenSampler::keysHeld() const
{
    return !keyHolder_.isNull();
}
