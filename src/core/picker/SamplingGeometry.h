#pragma once
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

// What the screen sampling tools work out from the pointer: the coordinates text and the
// magnifier's view of the screen around the pointer.

namespace Sampling {

// The inner area of the zoom box, in pixels.
constexpr QSize ZoomInner(146, 146);

// " X: 640  Y: 512" for a pointer at (640, 512).
QString coordsText(QPoint pointer);

struct MagnifierView
{
    int halfW = 0;
    int halfH = 0;
    int destW = 0;
    int destH = 0;
    // The point the view centres on: the pointer, or 0 on an axis where the pointer is within
    // the view's half of the screen's edge (by more than 40 pixels) or off the screen.
    QPoint centre;
    // The w x h screen rectangle the stretch copies from, top-left (cx - halfW, cy - halfH).
    QRect source;
    // The part of it the zoom box shows: ceil(w / f) x ceil(h / f) pixels from the same corner.
    QRect visible;
};

// factor is the zoom list's factor (1-16); screen the primary screen's size in pixels.
MagnifierView magnifierView(QPoint pointer, QSize screen, int factor, QSize inner = ZoomInner);

// The zoom box's picture: each pixel of `pixels` (the grab of the view's visible rectangle)
// drawn as a factor x factor block from the top-left, cut to `inner`; white where nothing falls.
QImage magnify(const QImage &pixels, int factor, QSize inner = ZoomInner);

} // namespace Sampling
