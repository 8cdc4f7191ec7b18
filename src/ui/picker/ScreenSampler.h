#pragma once
#include <QCursor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// What the screen sampling tools need of the platform: the pointer, copies of the screen, and
// holding the pointer and the task-switch keys while a tool is held. The program uses
// QtScreenSampler; tests use a fake, since an offscreen session has no screen to read.
class ScreenSampler
{
public:
    virtual ~ScreenSampler() = default;

    // False where the platform lets no program read the screen (a Wayland session).
    virtual bool screenReadable() const = 0;
    // The pointer's position on the screen, in global pixels.
    virtual QPoint cursorPos() const = 0;
    // The primary screen's size in pixels.
    virtual QSize screenSize() const = 0;
    // The screen pixels of `rect` (global pixels) in a rect.size() image, black where the
    // rectangle leaves the screens; a null image when the platform gives nothing.
    virtual QImage grab(const QRect &rect) = 0;
    // The mouse buttons held down now.
    virtual Qt::MouseButtons mouseButtons() const = 0;

    // The pointer goes to `tool` wherever it moves, showing `cursor`, until released.
    virtual void capturePointer(QWidget *tool, const QCursor &cursor) = 0;
    virtual void releasePointer() = 0;
    // Every key goes to `window`, so the window manager never sees Alt+Tab, Tab or the Super
    // keys. At most one hold: taking it again moves it.
    virtual void holdKeys(QWidget *window) = 0;
    virtual void releaseKeys() = 0;
    virtual bool keysHeld() const = 0;
};

// The process's own sampler: it outlives every picker window, as a keyboard hold left behind by
// one window must be found by the next.
ScreenSampler &defaultScreenSampler();
