#pragma once
#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "picker/PickerSurface.h"
#include "picker/frmColorPicker.h"
#include "support/TestApp.h"

// The picker as Tools > Color picker leaves it: shown, active, in mode H.
inline frmColorPicker *openPicker(TestApp &app)
{
    frmColorPicker *w = frmColorPicker::Show(*app.registry);
    if (!QTest::qWaitForWindowActive(w))
        qWarning("picker did not become active");
    return w;
}

inline QColor rgb(ColorRef ref) { return QColor(int(ref & 0xFF), int(ref >> 8 & 0xFF), int(ref >> 16 & 0xFF)); }
inline ColorRef ref(int r, int g, int b) { return ColorRef(r) | ColorRef(g) << 8 | ColorRef(b) << 16; }

// Types into a box that has the focus and then moves the focus on, which commits it.
inline void typeAndLeave(frmColorPicker *w, QLineEdit *box, const QString &text)
{
    box->setFocus(Qt::TabFocusReason);
    box->selectAll();
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        QTest::keyClicks(box, text);
    // A button commits nothing of its own.
    w->cmdMore->setFocus(Qt::TabFocusReason);
}

// A colour given through the hexadecimal box, committed as the user leaving it would.
inline void pickHex(frmColorPicker *w, const QString &hex) { typeAndLeave(w, w->txtHexColor, hex); }

// A real pointer event on a surface at a position on its own scale.
inline void sendMouse(PickerSurface *surface, QEvent::Type type, QPointF units, Qt::MouseButton button,
                      Qt::MouseButtons buttons)
{
    const QPointF pixel = surface->toInnerPixels(units) + QPointF(surface->contentsRect().topLeft());
    QMouseEvent event(type, pixel, surface->mapToGlobal(pixel), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &event);
}

// The pixel a surface shows at a position of its kept image.
inline QRgb shownPixel(PickerSurface *surface, int x, int y)
{
    return surface->grab().toImage().pixel(surface->contentsRect().left() + x, surface->contentsRect().top() + y);
}
