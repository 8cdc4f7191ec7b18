// The two picking surfaces: the mode switch, the field with its marker, the slider with its
// arrows, and what the pointer and the keys do on them.
#include "picker/frmColorPicker.h"

#include <QLabel>
#include <QRadioButton>
#include <QTimer>
#include <cmath>

#include "color/GbaColor.h"
#include "picker/PickerSurface.h"
#include "picker/PickerWidgets.h"

namespace {
// Halves go to the even neighbour, as every conversion to a whole number in the picker does.
int roundEven(double value) { return int(std::nearbyint(value)); }
double clampCell(double value) { return qBound(0.0, value, 255.0); }
}

void frmColorPicker::showField() { picBigBox->setImage(bigBoxField); }
void frmColorPicker::showSlider() { picThinBox->setImage(thinBoxStrip); }

void frmColorPicker::picBigBox_Colorize()
{
    sliderMoveUndrawn_ = false;
    const int mode = selectedMode();
    if (mode == Surfaces::Mode::NoMode)
        return;
    const Surfaces::BoxValues boxes = boxValues();
    Surfaces::renderBigBox(bigBoxField, mode, state, boxes);
    showField();
    if (!blnMarkerInSync) {
        // The colour was set from outside the field: the marker follows the colour.
        blnMarkerPlaced = true;
        const QPoint cell = Surfaces::markerCell(mode, state, boxes);
        intMarkerX = cell.x();
        intMarkerY = cell.y();
        blnMarkerInSync = true;
    }
    if (blnMarkerPlaced) {
        MoveMarker(intMarkerX, intMarkerY);
        // The field changed under a marker that stayed: the colour follows the field.
        setNewColor(Surfaces::fieldColor(bigBoxField, mode, intMarkerX, intMarkerY));
    }
}

void frmColorPicker::PaintThinBox(int mode)
{
    Surfaces::PaintThinBox(thinBoxStrip, mode, state);
    showSlider();
}

void frmColorPicker::MoveMarker(double X, double Y)
{
    if (imgWhiteMarker.isNull()) {
        imgWhiteMarker = QPixmap::fromImage(Surfaces::markerImage(true));
        imgBlackMarker = QPixmap::fromImage(Surfaces::markerImage(false));
    }
    const bool white = Surfaces::markerIsWhite(state.bytLuminance, boxValues().hue, state.bytSaturation);
    imgMarker->setPixmap(white ? imgWhiteMarker : imgBlackMarker);
    // Centred on the pixel that shows the cell.
    const QPointF centre = picBigBox->toInnerPixels(QPointF(X, Y)) + QPointF(picBigBox->contentsRect().topLeft());
    imgMarker->move(qRound(centre.x()) - 5, qRound(centre.y()) - 5);
    imgMarker->show();
}

void frmColorPicker::SyncThinBoxArrows()
{
    if (const std::optional<double> row = Surfaces::arrowRow(selectedMode(), state, boxValues()))
        MoveThinBoxArrows(*row);
}

void frmColorPicker::MoveThinBoxArrows(double row)
{
    arrows = Surfaces::MoveThinBoxArrows(row);
    background->setLines(arrows);
}

void frmColorPicker::objOption_Click(int Index)
{
    const Surfaces::BoxValues boxes = boxValues();
    switch (Index) {
    case Surfaces::Mode::Hue:
    case Surfaces::Mode::Saturation:
    case Surfaces::Mode::Brightness:
        PaintThinBox(Index);
        break;
    case Surfaces::Mode::Red:
    case Surfaces::Mode::Green:
    case Surfaces::Mode::Blue:
        paintChannelSlider(Index, boxes.red, boxes.green, boxes.blue);
        break;
    default:
        return;
    }
    // The marker cell of the new mode holds the current colour.
    const QPoint cell = Surfaces::markerCell(Index, state, boxes);
    intMarkerX = cell.x();
    intMarkerY = cell.y();
    picBigBox_Colorize();
    AddToHistory();
    SyncThinBoxArrows();
    showSlider();
}

void frmColorPicker::picBigBox_MouseDown(Qt::MouseButton button, double X, double Y)
{
    if (!blnMarkerInSync || button != Qt::LeftButton)
        return;
    blnMouseHeld = true;
    pickInBigBox(X, Y);
    blnMarkerPlaced = true;
}

void frmColorPicker::picBigBox_MouseMove(Qt::MouseButtons buttons, double X, double Y)
{
    if (!blnMouseHeld || !(buttons & Qt::LeftButton))
        return;
    // The marker stays hidden for the whole drag; the field is not redrawn meanwhile.
    imgMarker->hide();
    pickInBigBox(X, Y);
}

void frmColorPicker::pickInBigBox(double X, double Y)
{
    // A press on the last pixel may lie a fraction past 255; the hue must stay within 1530.
    X = clampCell(X);
    Y = clampCell(Y);
    switch (selectedMode()) {
    case Surfaces::Mode::Hue:
        HSLToRGB(state.intColorAngle, roundEven(X), 255 - roundEven(Y), true);
        break;
    case Surfaces::Mode::Saturation:
        HSLToRGB(roundEven(X * 6), state.bytSaturation, 255 - roundEven(Y), true);
        PaintThinBox(Surfaces::Mode::Saturation);
        break;
    case Surfaces::Mode::Brightness:
        HSLToRGB(roundEven(X * 6), 255 - roundEven(Y), state.bytLuminance, true);
        PaintThinBox(Surfaces::Mode::Brightness);
        break;
    case Surfaces::Mode::Red:
        BigBoxOpt3Reaction(X, Y);
        break;
    case Surfaces::Mode::Green:
        BigBoxOpt4Reaction(X, Y);
        break;
    case Surfaces::Mode::Blue:
        BigBoxOpt5Reaction(X, Y);
        break;
    default:
        break;
    }
}

void frmColorPicker::picBigBox_MouseUp(Qt::MouseButton button, double X, double Y)
{
    if (!blnMarkerInSync || button != Qt::LeftButton)
        return;
    blnMouseHeld = false;
    X = clampCell(X);
    Y = clampCell(Y);
    intMarkerX = roundEven(X);
    intMarkerY = roundEven(Y);
    MoveMarker(X, Y);
    AddToHistory();
}

void frmColorPicker::BigBoxOpt3Reaction(double X, double Y) { channelReaction(Surfaces::Mode::Red, X, Y); }
void frmColorPicker::BigBoxOpt4Reaction(double X, double Y) { channelReaction(Surfaces::Mode::Green, X, Y); }
void frmColorPicker::BigBoxOpt5Reaction(double X, double Y) { channelReaction(Surfaces::Mode::Blue, X, Y); }

void frmColorPicker::channelReaction(int mode, double X, double Y)
{
    // The two bottom rows cannot be picked with the pointer in the channel modes.
    if (Y < 254)
        setNewColor(Surfaces::fieldColor(bigBoxField, mode, roundEven(X), roundEven(Y)));
    SplitlblNewColorToRGBboxes();
    paintChannelSlider(mode, state.sngRed, state.sngGreen, state.sngBlue);
    showSlider();
    RGBToHSL(channelBoxesColor());
}

void frmColorPicker::paintChannelSlider(int mode, double red, double green, double blue)
{
    // The mode's own channel runs down the slider; the other two stay.
    if (mode == Surfaces::Mode::Red)
        Surfaces::opt3RedPaintPicThinBox(thinBoxStrip, green, blue);
    else if (mode == Surfaces::Mode::Green)
        Surfaces::opt4GreenPaintPicThinBox(thinBoxStrip, red, blue);
    else
        Surfaces::opt5BluePaintPicThinBox(thinBoxStrip, red, green);
}

void frmColorPicker::picThinBox_MouseDown(Qt::MouseButton button, double Y)
{
    Q_UNUSED(button);
    blnMouseHeld = true;
    picThinBox_MouseMove(Y);
}

void frmColorPicker::picThinBox_MouseMove(double Y)
{
    if (!blnMouseHeld)
        return;
    // Enabling a running timer keeps its rhythm: the field follows at most every 55 ms.
    if (!tmrThinBox->isActive())
        tmrThinBox->start();
    sliderMoveUndrawn_ = true;
    const int row = roundEven(clampCell(Y));
    MoveThinBoxArrows(row);
    const int mode = selectedMode();
    switch (mode) {
    case Surfaces::Mode::Hue:
        HSLToRGB((255 - row) * 6, state.bytSaturation, state.bytLuminance, true);
        break;
    case Surfaces::Mode::Saturation:
        HSLToRGB(state.intColorAngle, 255 - row, state.bytLuminance, true);
        break;
    case Surfaces::Mode::Brightness:
        HSLToRGB(state.intColorAngle, state.bytSaturation, 255 - row, true);
        break;
    case Surfaces::Mode::Red:
    case Surfaces::Mode::Green:
    case Surfaces::Mode::Blue: {
        setBoxText(Text1[size_t(mode)], QString::number(255 - row));
        const ColorRef colour = channelBoxesColor();
        RGBToHSL(colour);
        setNewColor(colour);
        break;
    }
    default:
        break;
    }
}

void frmColorPicker::picThinBox_MouseUp()
{
    tmrThinBox->stop();
    blnMouseHeld = false;
    // A click, or a move in the last 55 ms, has not reached the field yet: the user would pick
    // next from a field of another hue, and in mode H the colour under the marker is still old.
    if (sliderMoveUndrawn_)
        picBigBox_Colorize();
    AddToHistory();
}

void frmColorPicker::tmrThinBox_Timer() { picBigBox_Colorize(); }

void frmColorPicker::picThinBox_KeyDown(int key)
{
    if (selectedMode() != Surfaces::Mode::Hue)
        return;
    if (key == Qt::Key_Up) {
        NudgeHueValue(+10);
        picBigBox_Colorize();
    } else if (key == Qt::Key_Down) {
        NudgeHueValue(-10);
        picBigBox_Colorize();
    }
}

void frmColorPicker::picThinBox_KeyUp(int key)
{
    Q_UNUSED(key);
    AddToHistory();
}

void frmColorPicker::NudgeHueValue(int intDirektion)
{
    // The hue stops at both ends; it does not wrap.
    const int hue = qBound(0, state.intColorAngle + intDirektion, MaxColorAngle);
    state.intColorAngle = qint16(hue);
    HSLToRGB(hue, state.bytSaturation, state.bytLuminance, true);
    MoveThinBoxArrows(255 - double(state.intColorAngle) / MaxColorAngle * 255);
}

void frmColorPicker::picNewColor_Click()
{
    takeNewColorIntoBoxes();
    // The arrows go to the hue's row whatever the mode.
    MoveThinBoxArrows(255 - double(state.intColorAngle) / MaxColorAngle * 255);
    picBigBox_Colorize();
}

void frmColorPicker::lblOldColor_Click()
{
    setNewColor(oldColor());
    picNewColor_Click();
    AddToHistory();
}
