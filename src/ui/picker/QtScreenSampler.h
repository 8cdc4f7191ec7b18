#pragma once
#include "picker/ScreenSampler.h"

#include <QPointer>
#include <QWidget>

// The screen as Qt sees it: QScreen::grabWindow(0, ...) of the screens the rectangle meets
// (X11; empty under Wayland), QWidget::grabMouse and grabKeyboard for the holds.
class QtScreenSampler : public ScreenSampler
{
public:
    bool screenReadable() const override;
    QPoint cursorPos() const override;
    QSize screenSize() const override;
    QImage grab(const QRect &rect) override;
    Qt::MouseButtons mouseButtons() const override;
    void capturePointer(QWidget *tool, const QCursor &cursor) override;
    void releasePointer() override;
    void holdKeys(QWidget *window) override;
    void releaseKeys() override;
    bool keysHeld() const override;

private:
    QPointer<QWidget> pointerHolder_;
    QPointer<QWidget> keyHolder_;
};
