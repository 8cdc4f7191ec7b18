#pragma once
#include <QPixmap>
#include <QToolButton>

class QAction;
class QAbstractButton;

// A button that repeats a menu command: clicking it triggers the action, and it is enabled
// exactly when the action is.
void bindButtonToAction(QAbstractButton *button, QAction *action);

// An image button beside the grids: shows its enabled or its greyed picture and reports
// right-button presses (which open the scope popups).
class ImageButton : public QToolButton
{
    Q_OBJECT
public:
    explicit ImageButton(QWidget *parent = nullptr);
    void setPictures(const QPixmap &enabled, const QPixmap &disabled);

signals:
    void rightPressed(const QPoint &globalPos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
