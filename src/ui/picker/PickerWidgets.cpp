#include "picker/PickerWidgets.h"

#include "picker/Surfaces.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>
#include <QWindow>

PickerBackground::PickerBackground(QWidget *parent) : QWidget(parent) {}

void wrapLongToolTips(QWidget *window)
{
    // Plain text is shown on one line, however long; about 60 characters still read at a glance.
    constexpr int longTip = 60;
    constexpr int lineLength = 50;
    for (QWidget *control : window->findChildren<QWidget *>()) {
        const QString tip = control->toolTip();
        if (tip.size() <= longTip || Qt::mightBeRichText(tip))
            continue;
        // Lines of about equal length: Qt's own wrapping of rich text makes a narrow column.
        const int lines = (int(tip.size()) + lineLength - 1) / lineLength;
        const int width = (int(tip.size()) + lines - 1) / lines;
        QStringList wrapped{QString()};
        for (const QString &word : tip.split(u' ', Qt::SkipEmptyParts)) {
            if (!wrapped.last().isEmpty() && wrapped.last().size() + 1 + word.size() > width + 4)
                wrapped.append(QString());
            wrapped.last() += (wrapped.last().isEmpty() ? QString() : QStringLiteral(" ")) + word;
        }
        for (QString &line : wrapped)
            line = line.toHtmlEscaped();
        control->setToolTip(QStringLiteral("<p style=\"white-space:pre\">%1</p>").arg(wrapped.join(QStringLiteral("<br>"))));
    }
}

void PickerBackground::setLines(const std::array<QLine, 7> &lines)
{
    if (lines == lines_)
        return;
    // Only the strip between the big box and the value boxes holds arrows.
    QRect dirty;
    for (const QLine &line : lines_)
        dirty |= QRect(line.p1(), line.p2()).normalized().adjusted(-1, -1, 1, 1);
    for (const QLine &line : lines)
        dirty |= QRect(line.p1(), line.p2()).normalized().adjusted(-1, -1, 1, 1);
    lines_ = lines;
    update(dirty);
}

void PickerBackground::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(QColor::fromRgb(Surfaces::ArrowColor), 1));
    for (const QLine &line : lines_)
        painter.drawLine(line);
}

void PickerBackground::mousePressEvent(QMouseEvent *event)
{
    // Form_MouseDown: any button on the background drags the window as its title bar would.
    QWindow *handle = window()->windowHandle();
    if (handle && handle->startSystemMove()) {
        event->accept();
        return;
    }
    // No window manager to take the move over: follow the pointer until the release.
    movingByHand_ = true;
    grabOffset_ = event->globalPosition().toPoint() - window()->frameGeometry().topLeft();
    event->accept();
}

void PickerBackground::mouseMoveEvent(QMouseEvent *event)
{
    if (movingByHand_)
        window()->move(event->globalPosition().toPoint() - grabOffset_);
    event->accept();
}

void PickerBackground::mouseReleaseEvent(QMouseEvent *event)
{
    movingByHand_ = false;
    event->accept();
}

void ClickLabel::setBackColor(const QColor &color)
{
    back_ = color;
    QPalette colours = palette();
    colours.setColor(QPalette::Window, color);
    setPalette(colours);
    setAutoFillBackground(true);
}

void ClickLabel::mousePressEvent(QMouseEvent *event)
{
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click)
        emit clicked();
}

namespace PickerPictures {

QCursor ringCursor()
{
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(7.5, 7.5);
    // Black ring in a white one, so it shows on any colour of the field.
    painter.setPen(QPen(Qt::white, 3));
    painter.drawEllipse(centre, 6, 6);
    painter.setPen(QPen(Qt::black, 1.2));
    painter.drawEllipse(centre, 6, 6);
    painter.end();
    return QCursor(picture, 7, 7);
}

QPixmap eyedropper()
{
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(16, 16);
    painter.rotate(45);
    // Bulb, collar and glass tube, tip pointing to the lower left.
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor(60, 60, 60));
    painter.drawRoundedRect(QRectF(-4, -15, 8, 8), 3, 3);
    painter.setBrush(QColor(150, 150, 150));
    painter.drawRect(QRectF(-5, -7.5, 10, 3));
    painter.setBrush(QColor(220, 235, 250));
    QPainterPath tube;
    tube.moveTo(-2.5, -4.5);
    tube.lineTo(2.5, -4.5);
    tube.lineTo(2.5, 9);
    tube.lineTo(0, 14);
    tube.lineTo(-2.5, 9);
    tube.closeSubpath();
    painter.drawPath(tube);
    return picture;
}

QPixmap magnifier()
{
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(70, 50, 30), 5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(20, 20), QPointF(28, 28));
    painter.setPen(QPen(Qt::black, 2.5));
    painter.setBrush(QColor(210, 230, 250));
    painter.drawEllipse(QPointF(13, 13), 9, 9);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(QRectF(7, 7, 12, 12), 100 * 16, 70 * 16);
    return picture;
}

} // namespace PickerPictures
