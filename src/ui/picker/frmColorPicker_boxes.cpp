// The colour model as the window shows it: the conversions copied into the value boxes, the
// commits of the eight boxes and the complementary colour.
#include "picker/frmColorPicker.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>

#include "color/GbaColor.h"
#include "picker/PickerWidgets.h"
#include "toolkit/Dialogs.h"
#include "toolkit/FormRegistry.h"
#include "toolkit/StringIds.h"
#include "toolkit/Strings.h"

ColorRef frmColorPicker::HSLToRGB(int intLocalColorAngle, int Saturation, int Luminance, bool blnUpdateTextBoxes)
{
    // The leading :: picks the free function, which the member of the same name would otherwise
    // hide. It works on the window's state; this wrapper adds the message, the boxes and the
    // swatch. A hue out of range leaves the boxes and the swatch alone, and so does a call with
    // blnUpdateTextBoxes false.
    const HslResult result = ::HSLToRGB(state, intLocalColorAngle, Saturation, Luminance, blnUpdateTextBoxes);
    if (result.hueOutOfRange) {
        registry().dialogs().message(this, windowTitle(),
                                     Str(StringId::Picker::HslError) + QString::number(result.badHue));
        return result.color;
    }
    if (blnUpdateTextBoxes) {
        applyBoxes(result.boxes);
        showNewColor();
    }
    return result.color;
}

void frmColorPicker::RGBToHSL(ColorRef colour) { applyBoxes(::RGBToHSL(state, colour)); }

void frmColorPicker::SplitlblNewColorToRGBboxes() { applyBoxes(::SplitlblNewColorToRGBboxes(state)); }

void frmColorPicker::applyBoxes(const BoxTexts &boxes)
{
    // A text that is not set leaves its box untouched. The hexadecimal box goes before the GBA box
    // because its change handler rewrites the GBA box; in this order a GBA text supplied by the
    // conversion has the last word.
    for (size_t n = 0; n < boxes.text1.size(); ++n) {
        if (boxes.text1[n])
            setBoxText(Text1[n], *boxes.text1[n]);
    }
    if (boxes.hexColor)
        setBoxText(txtHexColor, *boxes.hexColor);
    if (boxes.gbaColor)
        setBoxText(txtGBAColor, *boxes.gbaColor);
}

void frmColorPicker::setBoxText(QLineEdit *box, const QString &text)
{
    // Kept so that Text1_LostFocus can put this text back when the user leaves something that is
    // not a number.
    shownText_.insert(box, text);
    box->setText(text);
}

void frmColorPicker::setNewColor(ColorRef colour)
{
    state.newColor = colour;
    showNewColor();
}

void frmColorPicker::takeNewColorIntoBoxes()
{
    blnMarkerInSync = false;
    SplitlblNewColorToRGBboxes();
    RGBToHSL(state.newColor);
}

void frmColorPicker::showNewColor() { picNewColor->setBackColor(ColorRefToColor(state.newColor)); }

void frmColorPicker::Text1_LostFocus(int Index)
{
    QLineEdit *box = Text1[size_t(Index)];
    const std::optional<int> typed = boxNumber(box->text());
    if (!typed) {
        // Empty, or pasted text that is not a number: nothing is applied.
        box->setText(shownText_.value(box));
        return;
    }
    blnMarkerInSync = false;
    int v = *typed;
    // A number above the box's limit is cut to it, and the cut value also becomes the text to put
    // back later.
    if (v > boxLimit(Index)) {
        v = boxLimit(Index);
        setBoxText(box, QString::number(v));
    }
    // The two parts not typed come from state and not from their boxes. A percent box has 101
    // whole steps where a byte has 256, so reading them back would shift them.
    switch (Index) {
    case ValueBox::Hue:
        HSLToRGB(hueFromDegrees(v), state.bytSaturation, state.bytLuminance, true);
        break;
    case ValueBox::Saturation:
        HSLToRGB(state.intColorAngle, byteFromPercent(v), state.bytLuminance, true);
        break;
    case ValueBox::Brightness:
        HSLToRGB(state.intColorAngle, state.bytSaturation, byteFromPercent(v), true);
        break;
    default: {
        // The field under the marker gives the new colour at the redraw below.
        RGBToHSL(channelBoxesColor());
        break;
    }
    }
    SyncThinBoxArrows();
    picBigBox_Colorize();
    // Comes last because, after a channel box, the new colour is settled only by the redraw above.
    AddToHistory();
}

void frmColorPicker::txtHexColor_Change()
{
    // The GBA box follows while the user types, whatever the box holds: an empty box is black,
    // "0000", so Auto Copy and a reply to another window always carry a code.
    txtGBAColor->setText(RgbHexToColorCode(txtHexColor->text()));
    // This runs at each change of the text, so Auto Copy replaces the clipboard while the user
    // types, but only with a code of four characters.
    if (mnuAutoCopy->isChecked() && txtGBAColor->text().size() == 4) {
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setText(txtGBAColor->text());
    }
}

void frmColorPicker::restoreColorBoxes()
{
    const QString hex = colorRefToRgbHex(state.newColor);
    // Setting a text the box already holds emits no textChanged, so the handler is called directly
    // to rewrite the GBA box.
    if (txtHexColor->text() == hex)
        txtHexColor_Change();
    else
        setBoxText(txtHexColor, hex);
}

void frmColorPicker::txtHexColor_LostFocus()
{
    const QString text = txtHexColor->text();
    // With fewer than six characters nothing is committed, and the text stays as typed.
    if (text.size() < 6)
        return;
    const std::optional<ColorRef> colour = rgbHexToColorRef(text);
    if (!colour) {
        restoreColorBoxes();
        return;
    }
    setNewColor(*colour);
    SplitlblNewColorToRGBboxes();
    // One commit covers all three channels, since the branch for a channel box reads them
    // together. For 102030 the boxes hold 16, 32 and 48, and this call brings the hue boxes,
    // slider, field and history into line.
    Text1_LostFocus(ValueBox::Red);
    picBigBox_Colorize();
}

void frmColorPicker::txtGBAColor_LostFocus()
{
    const QString code = txtGBAColor->text();
    if (code.size() != 4)
        return;
    if (!IsHexText(code)) {
        restoreColorBoxes();
        return;
    }
    // A GBA code is committed by way of the hexadecimal box, so both boxes share one path.
    setBoxText(txtHexColor, ColorCodeToRgbHex(code, false));
    txtHexColor_LostFocus();
}

void frmColorPicker::lblComplementaryColor_Click(int Index)
{
    Q_UNUSED(Index);
    QLineEdit *box = Text1[ValueBox::Hue];
    std::optional<int> degrees = boxNumber(box->text());
    if (!degrees) {
        box->setText(shownText_.value(box));
        degrees = boxNumber(box->text());
        if (!degrees)
            return;
    }
    // The opposite side of the 360 degree circle: 30 becomes 210, 180 becomes 0 and 359 becomes
    // 179. Adding only below 180 keeps the result under 360.
    setBoxText(box, QString::number(*degrees < 180 ? *degrees + 180 : *degrees - 180));
    Text1_LostFocus(ValueBox::Hue);
}
