/*
 * Ties buttons to menu actions and supplies a picture button that reports right presses apart from
 * its clicks.
 */
#include "widgets/CommandAction.h"

#include <QAction>
#include <QIcon>
#include <QMouseEvent>

void bindButtonToAction(QAbstractButton *button, QAction *action)
{
    // The changed signal tells only of later changes, so the present state is copied first.
    button->setEnabled(action->isEnabled());
    QObject::connect(button, &QAbstractButton::clicked, action, [action] {
        if (action->isEnabled())
            action->trigger();
    });
    QObject::connect(action, &QAction::changed, button, [button, action] {
        button->setEnabled(action->isEnabled());
    });
}

ImageButton::ImageButton(QWidget *parent) : QToolButton(parent)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
}

void ImageButton::setPictures(const QPixmap &enabled, const QPixmap &disabled)
{
    QIcon icon;
    icon.addPixmap(enabled, QIcon::Normal);
    icon.addPixmap(disabled, QIcon::Disabled);
    setIcon(icon);
    // A null pixmap has an empty size, which would leave no room for an icon.
    setIconSize(enabled.isNull() ? QSize(24, 24) : enabled.size());
}

void ImageButton::mousePressEvent(QMouseEvent *event)
{
    // A right press ends here and does not reach QToolButton's own press handling.
    if (event->button() == Qt::RightButton) {
        emit rightPressed(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QToolButton::mousePressEvent(event);
}
