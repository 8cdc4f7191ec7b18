/*
 * A top-level window whose content sits in a client widget sized in twips, with an optional menu
 * bar above it. Qt's activation and close events are turned into the Form_ handlers, and
 * unloaded() is emitted once the unload handler has run.
 */
#include "toolkit/Form.h"

#include <QCloseEvent>
#include <QMenuBar>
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
    // Ties the window to the layout's size hint, so it follows the fixed client size plus any menu
    // bar.
    layout_->setSizeConstraint(QLayout::SetFixedSize);
}

void Form::setOwner(QWidget *owner)
{
    if (parentWidget() == owner)
        return;
    // setParent hides the widget, so visibility is noted first and restored after.
    const bool wasVisible = isVisible();
    const Qt::WindowFlags flags = windowFlags();
    setParent(owner, flags | Qt::Window);
    if (wasVisible)
        show();
}

void Form::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // This event also arrives when the window loses activation, hence the second test.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void Form::closeEvent(QCloseEvent *event)
{
    // Once unloaded, a further close is accepted without asking or unloading again.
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
    unloading_ = true;
    Form_Unload();
    event->accept();
    emit unloaded();
}

void placeTwips(QWidget *widget, int x, int y, int width, int height)
{
    widget->setGeometry(twips(x), twips(y), twips(width), twips(height));
}
