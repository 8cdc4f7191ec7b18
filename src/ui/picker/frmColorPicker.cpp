/*
 * Builds the picker window, connects its controls and takes it down again. The constructor makes
 * the menus and controls, connects them, creates the sampling and only then runs Form_Load, which
 * fills and paints what the earlier steps made. From then on, control signals and the focus
 * changes seen by eventFilter drive the handlers that change the colour. Once closing_ is set,
 * focus changes no longer commit text, and Form_Unload saves the settings.
 */
#include "picker/frmColorPicker.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "about/frmAbout.h"
#include "toolkit/modMain.h"
#include "color/GbaColor.h"
#include "picker/PickerSampling.h"
#include "picker/PickerSurface.h"
#include "picker/PickerWidgets.h"
#include "picker/ScreenSampler.h"
#include "toolkit/FormRegistry.h"
#include "toolkit/StringIds.h"

frmColorPicker::frmColorPicker(FormRegistry &registry, QWidget *owner) : Form(registry, owner)
{
    setObjectName(QStringLiteral("frmColorPicker"));
    // Fixed single border with a minimise button and no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    Tag = QString::number(StringId::Picker::Caption);
    setWindowTitle(QStringLiteral("ZIX's Color Picker"));
    // The client takes the outer figures for now; applyOuterSize, called from Form_Load, then
    // allows for the frame. The units are 1/1440 inch, so a height of 5955 is 397 pixels at 96
    // pixels to the inch.
    setClientSizeTwips(PickerSettings::WideWidth, OuterHeight);
    buildMenus();
    buildLayout();
    connectHandlers();
    // A sampler set in the registry's context takes precedence; without one, the process's shared
    // sampler is used. It must exist before Form_Load, which ends with a call on the sampling.
    ScreenSampler *sampler = registry.context().sampler;
    sampling = new PickerSampling(*this, sampler ? *sampler : defaultScreenSampler());
    // The first control in the tab order; taking the focus selects mode H.
    objOption[0]->setFocus();
    Form_Load();
}

frmColorPicker::~frmColorPicker()
{
    // Destroying the controls can still move the focus, and the event filter must not commit a box
    // by then.
    closing_ = true;
    // Before the controls go: the sampling watches them, and gives back any hold it has.
    delete sampling;
    sampling = nullptr;
}

frmColorPicker *frmColorPicker::Show(FormRegistry &registry)
{
    frmColorPicker *window = registry.form<frmColorPicker>();
    // Only the minimised bit is cleared; the other window state flags stay as they are.
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    // No owner: the picker stands on its own, centred on the screen.
    showOwnedWindow(window, nullptr);
    return window;
}

void frmColorPicker::Form_Load()
{
    SetWindowIcons(this, QStringLiteral("AAA"), true);
    LocalizeForm(this);
    wrapLongToolTips(this);
    Label4->adjustSize();
    placeHistorySwatches();
    arrows = Surfaces::initialArrowLines();
    background->setLines(arrows);
    applyOuterSize();
    LoadSettings();
    // The new colour starts as the old swatch's colour. It is set before the lines below, which
    // work from state.newColor to fill the boxes.
    setNewColor(oldColor());
    PaintThinBox(Surfaces::Mode::Hue);
    SplitlblNewColorToRGBboxes();
    RGBToHSL(state.newColor);
    // A hold on the keys left behind by an earlier window.
    sampling->UnhookKeyboard();
}

void frmColorPicker::connectHandlers()
{
    for (int n = 0; n < 6; ++n) {
        QRadioButton *option = objOption[size_t(n)];
        option->installEventFilter(this);
        // A change of mode toggles two buttons, the one left and the one selected. Only the one
        // turned on acts, so the mode is switched once.
        connect(option, &QRadioButton::toggled, this, [this, n](bool on) {
            if (on)
                objOption_Click(n);
        });
        // A click on the button already selected switches the mode again.
        connect(option, &QRadioButton::pressed, this, [this, option] { optionWasChecked_ = option->isChecked(); });
        // pressed comes before the button changes and clicked comes after it. On an unselected
        // button, pressed notes false, toggled switches the mode and clicked does nothing more. On
        // the selected one, pressed notes true, toggled stays silent and clicked does the switch.
        connect(option, &QRadioButton::clicked, this, [this, n] {
            if (optionWasChecked_)
                objOption_Click(n);
            optionWasChecked_ = false;
        });
        Text1[size_t(n)]->installEventFilter(this);
    }
    txtHexColor->installEventFilter(this);
    txtGBAColor->installEventFilter(this);
    // textChanged also fires for text the program sets, so writing the hexadecimal box refreshes
    // the GBA box too.
    connect(txtHexColor, &QLineEdit::textChanged, this, &frmColorPicker::txtHexColor_Change);
    connect(lblComplementaryColor, &ClickLabel::clicked, this, [this] { lblComplementaryColor_Click(3); });
    connect(cmdLess, &QPushButton::clicked, this, &frmColorPicker::cmdLess_Click);
    connect(cmdMore, &QPushButton::clicked, this, &frmColorPicker::cmdMore_Click);
    connect(picNewColor, &ClickLabel::clicked, this, &frmColorPicker::picNewColor_Click);
    connect(lblOldColor, &ClickLabel::clicked, this, &frmColorPicker::lblOldColor_Click);
    for (int n = 0; n < PickerSettings::HistorySlots; ++n)
        connect(lblHistoryColor[size_t(n)], &ClickLabel::clicked, this, [this, n] { lblHistoryColor_Click(n); });

    connect(picBigBox, &PickerSurface::mouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPointF at) { picBigBox_MouseDown(button, at.x(), at.y()); });
    connect(picBigBox, &PickerSurface::mouseMove, this,
            [this](Qt::MouseButtons buttons, Qt::KeyboardModifiers, QPointF at) { picBigBox_MouseMove(buttons, at.x(), at.y()); });
    connect(picBigBox, &PickerSurface::mouseUp, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPointF at) { picBigBox_MouseUp(button, at.x(), at.y()); });
    // The slider runs vertically, so its handlers get the row and the x position is dropped.
    connect(picThinBox, &PickerSurface::mouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPointF at) { picThinBox_MouseDown(button, at.y()); });
    connect(picThinBox, &PickerSurface::mouseMove, this,
            [this](Qt::MouseButtons, Qt::KeyboardModifiers, QPointF at) { picThinBox_MouseMove(at.y()); });
    connect(picThinBox, &PickerSurface::mouseUp, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, QPointF) { picThinBox_MouseUp(); });
    connect(picThinBox, &PickerSurface::keyDown, this, [this](int key, Qt::KeyboardModifiers) { picThinBox_KeyDown(key); });
    connect(picThinBox, &PickerSurface::keyUp, this, [this](int key, Qt::KeyboardModifiers) { picThinBox_KeyUp(key); });
    connect(tmrThinBox, &QTimer::timeout, this, &frmColorPicker::tmrThinBox_Timer);
    connect(tmrTransfer, &QTimer::timeout, this, &frmColorPicker::tmrTransfer_Timer);

    connect(cboPercent->lineEdit(), &QLineEdit::editingFinished, this, &frmColorPicker::takeTypedZoom);

    connect(mnuExit, &QAction::triggered, this, &frmColorPicker::mnuExit_Click);
    connect(mnuClearHistory, &QAction::triggered, this, &frmColorPicker::mnuClearHistory_Click);
}

bool frmColorPicker::eventFilter(QObject *watched, QEvent *event)
{
    // Everything but a focus change goes to the base class, and so do focus changes while the
    // window closes. The cast below relies on this test.
    if (closing_ || (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut))
        return Form::eventFilter(watched, event);
    const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
    // Switching to another window or opening a menu leaves the focus where it is.
    const bool stays = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
    if (event->type() == QEvent::FocusIn) {
        // Mouse focus is left out because it arrives before the press: selecting here would make
        // pressed note the button as already selected, and clicked would switch the mode a second
        // time. Focus that returns with the window selects a button only while no mode is
        // selected.
        for (QRadioButton *option : objOption) {
            // An option button that takes the focus becomes selected; a click selects it itself.
            if (watched == option && !option->isChecked() && reason != Qt::MouseFocusReason
                && (!stays || selectedMode() == Surfaces::Mode::NoMode))
                option->setChecked(true);
        }
        return false;
    }
    if (stays)
        return false;
    // Leaving a box commits it whether or not its text was edited. Returning false lets the box
    // handle the focus change as well.
    for (int n = 0; n < 6; ++n) {
        if (watched == Text1[size_t(n)])
            Text1_LostFocus(n);
    }
    if (watched == txtHexColor)
        txtHexColor_LostFocus();
    else if (watched == txtGBAColor)
        txtGBAColor_LostFocus();
    return false;
}

bool frmColorPicker::event(QEvent *event)
{
    const bool handled = Form::event(event);
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        // The window manager's frame arrives after the first showing.
        if (isVisible() && frameGeometry().size() - geometry().size() != appliedFrame_)
            applyOuterSize();
        break;
    default:
        break;
    }
    return handled;
}

void frmColorPicker::mnuExit_Click() { close(); }

void frmColorPicker::Form_Unload()
{
    // Set first, so that a box losing the focus as the window goes away commits nothing before the
    // settings are saved.
    closing_ = true;
    tmrThinBox->stop();
    // A request not brought up yet goes with the window.
    tmrTransfer->stop();
    // A settings file that cannot be written is left as it was.
    PickerSettings::SaveSettings(registry().context().dataDir, currentSettings());
}

int frmColorPicker::selectedMode() const
{
    // The button's index is also the mode number, so the order of objOption must match
    // Surfaces::Mode.
    for (int n = 0; n < 6; ++n) {
        if (objOption[size_t(n)]->isChecked())
            return n;
    }
    return Surfaces::Mode::NoMode;
}

ColorRef frmColorPicker::oldColor() const
{
    // The swatch's background is where the old colour is read from, so repainting the swatch
    // changes what this returns.
    return ColorToColorRef(lblOldColor->backColor());
}

Surfaces::BoxValues frmColorPicker::boxValues() const
{
    const auto value = [this](int n) { return boxNumber(Text1[size_t(n)]->text()).value_or(0); };
    return {value(0), value(1), value(2), value(3), value(4), value(5)};
}

ColorRef frmColorPicker::channelBoxesColor() const
{
    // Reads the boxes and not state.newColor, so a channel just typed already counts. Boxes of 16,
    // 32 and 48 give 16 + 8192 + 3145728 = 3153936.
    const Surfaces::BoxValues boxes = boxValues();
    return channelsToColorRef({toByte(boxes.red), toByte(boxes.green), toByte(boxes.blue)});
}
