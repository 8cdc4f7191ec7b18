#pragma once
#include <QCheckBox>

// A check box whose caption wraps onto further lines within the box's width, for captions that
// are wider than the narrow window they sit in.
class WrapCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit WrapCheckBox(const QString &text, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    QRect captionRect() const;
};
