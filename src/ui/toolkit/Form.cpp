/*
 * Builds a top-level window from a menu bar and a client surface, and turns Qt's activation and
 * close events into the Form_ hooks. A close runs Form_QueryUnload, which may stop it, then
 * Form_Unload, and last emits unloaded, on which FormRegistry hides and deletes the window. The
 * free functions convert designed geometry to pixels and centre, show and close windows.
 */
#include "toolkit/Form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

Form::Form(FormRegistry &registry, QWidget *owner)
    : QWidget(owner, Qt::Window), registry_(registry)
{
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    layout_->addWidget(client_);
}

QMenuBar *Form::menuBar()
{
    if (!menuBar_) {
        menuBar_ = new QMenuBar(this);
        menuBar_->setNativeMenuBar(false);
        layout_->setMenuBar(menuBar_);
    }
    return menuBar_;
}

void Form::setClientSizeTwips(int width, int height)
{
    client_->setFixedSize(twips(width), twips(height));
    // The window now follows its layout's size hint and the user can't resize it; a menu bar added
    // later makes it taller instead of taking room from the client. For a width of 1500, twips
    // gives (3000 + 15) / 30 = 100 pixels.
    layout_->setSizeConstraint(QLayout::SetFixedSize);
}

void Form::setOwner(QWidget *owner)
{
    if (parentWidget() == owner)
        return;
    const bool wasVisible = isVisible();
    const Qt::WindowFlags flags = windowFlags();
    // setParent hides the window and replaces its flags, so both states are read beforehand and
    // visibility is restored below.
    setParent(owner, flags | Qt::Window);
    if (wasVisible)
        show();
}

void Form::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The event comes on losing activation too; only gaining it counts.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void Form::closeEvent(QCloseEvent *event)
{
    if (unloading_) {
        event->accept();
        return;
    }
    bool cancel = false;
    Form_QueryUnload(cancel);
    if (cancel) {
        event->ignore();
        return;
    }
    // Set before Form_Unload, so that a close() made inside that hook is accepted at the top and
    // runs no hook twice.
    unloading_ = true;
    Form_Unload();
    event->accept();
    emit unloaded();
}

void placeTwips(QWidget *widget, int x, int y, int width, int height)
{
    widget->setGeometry(twips(x), twips(y), twips(width), twips(height));
}

void centreOnOwner(QWidget *window)
{
    window->adjustSize();
    centreOnOwnerAsSized(window);
}

void centreOnOwnerAsSized(QWidget *window)
{
    const QWidget *owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    QScreen *screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    QSize frameSize = window->frameGeometry().size();
    // Before its first showing the window manager has not framed the window yet: assume the
    // owner's frame.
    if (owner && frameSize == window->size())
        frameSize += owner->frameGeometry().size() - owner->size();
    QRect frame(QPoint(0, 0), frameSize);
    // The frame is centred, not the bare widget, because move() positions the frame including its
    // title bar.
    frame.moveCenter(owner ? owner->frameGeometry().center() : area.center());
    if (area.isValid()) {
        // QRect::right() is left + width - 1, hence the + 1: on an area from 0 to 1919 a frame 400
        // wide may start at 1520 at most. A frame wider than the area would give a negative limit,
        // so qMax pins it to the left edge; the top works likewise.
        frame.moveLeft(qBound(area.left(), frame.left(), qMax(area.left(), area.right() - frame.width() + 1)));
        frame.moveTop(qBound(area.top(), frame.top(), qMax(area.top(), area.bottom() - frame.height() + 1)));
    }
    window->move(frame.topLeft());
}

void showOwnedWindow(Form *window, QWidget *owner, bool keepSize)
{
    window->setOwner(owner ? owner->window() : nullptr);
    if (!window->isVisible()) {
        if (keepSize)
            centreOnOwnerAsSized(window);
        else
            centreOnOwner(window);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void closeOnEscape(QWidget *window)
{
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    escape->setContext(Qt::WindowShortcut);
    QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);
}
