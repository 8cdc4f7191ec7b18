#pragma once
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QPointF>
#include <array>
#include <optional>

#include "picker/ColorHandOff.h"
#include "picker/ColorModel.h"
#include "picker/PickerSettings.h"
#include "picker/Surfaces.h"
#include "toolkit/Form.h"

class ClickLabel;
class PickerBackground;
class PickerSampling;
class PickerSurface;
class QAction;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTimer;

// The colour picker: one colour at a time, the new colour, picked on a 256 x 256 field and a
// slider in one of six modes (H, S, B of the hue model; R, G, B of the channels), read and typed
// in eight value boxes, with a ring of the last six colours and the options and width kept in
// Colorpicker.dat between openings. Modeless and without an owner.
class frmColorPicker : public Form
{
    Q_OBJECT
public:
    explicit frmColorPicker(FormRegistry &registry, QWidget *owner = nullptr);
    ~frmColorPicker() override;

    // Tools > Color picker: loads the picker when needed (centred on the screen the first time
    // it shows) and shows it or brings it forward.
    static frmColorPicker *Show(FormRegistry &registry);

    // Outer window size in window units (1/1440 inch).
    static constexpr int OuterHeight = 5955;
    int Width() const;
    void setWidth(int units);

    // --- controls ---
    // The client background: draws the arrows; a press on it drags the window (Form_MouseDown).
    PickerBackground *background = nullptr;
    QLabel *Label4 = nullptr;  // "Select a color:"
    PickerSurface *picBigBox = nullptr;
    PickerSurface *picThinBox = nullptr;
    QLabel *imgMarker = nullptr;
    QLabel *lblContainer = nullptr;
    ClickLabel *picNewColor = nullptr;
    ClickLabel *lblOldColor = nullptr;
    // The only element of its control array, index 3.
    ClickLabel *lblComplementaryColor = nullptr;
    std::array<QRadioButton *, 6> objOption{};
    std::array<QLineEdit *, 6> Text1{};
    std::array<QLabel *, 3> lblSuffix{};
    QPushButton *cmdLess = nullptr;
    QPushButton *cmdMore = nullptr;
    QLabel *Label1 = nullptr;  // "#"
    QLineEdit *txtHexColor = nullptr;
    QLabel *Label2 = nullptr;  // "GBA"
    QLineEdit *txtGBAColor = nullptr;
    QGroupBox *Frame1 = nullptr;  // "Color History"
    std::array<ClickLabel *, PickerSettings::HistorySlots> lblHistoryColor{};
    // The sampling panel, right of client x 459: shown at the wide width only.
    QLabel *picZoom = nullptr;
    QComboBox *cboPercent = nullptr;
    QLineEdit *txtCoords = nullptr;
    QFrame *shpEyedropper = nullptr;
    QFrame *shpMagnifier = nullptr;
    QLabel *imgEyedropper = nullptr;
    QLabel *imgMagnifier = nullptr;
    // The eyedropper and the magnifier at work.
    PickerSampling *sampling = nullptr;

    QMenu *mnufile = nullptr;
    QAction *mnuExit = nullptr;
    QMenu *mnuOptions = nullptr;
    QAction *mnuAutoCopy = nullptr;
    QAction *mnuAutoPaste = nullptr;
    QAction *mnuSep1 = nullptr;
    QAction *mnuClearHistory = nullptr;

    QTimer *tmrThinBox = nullptr;   // 55 ms: redraws the field while the slider is held
    QTimer *tmrTransfer = nullptr;  // 10 ms: brings the picker up for another window's request

    // --- state ---
    PickerColorState state;  // hue, saturation, brightness, channels, the new colour
    bool blnMarkerPlaced = false;
    int intMarkerX = 0;
    int intMarkerY = 0;
    bool blnMarkerInSync = false;
    bool blnMouseHeld = false;
    bool blnNoHistory = false;
    PickerSettings::History history;  // the six slots and bytHistoryPos
    QImage bigBoxField;  // the kept 256 x 256 field
    QImage thinBoxStrip; // the kept 20 x 256 slider
    Surfaces::ArrowLines arrows{};
    // The two circles the marker copies its picture from.
    QPixmap imgWhiteMarker;
    QPixmap imgBlackMarker;

    // The index of the selected option button; Surfaces::Mode::NoMode before the first.
    int selectedMode() const;
    ColorRef newColor() const { return state.newColor; }
    ColorRef oldColor() const;
    // The integer values of the six numeric boxes (empty or not a number: 0).
    Surfaces::BoxValues boxValues() const;
    // red box + 256 x green box + 65536 x blue box.
    ColorRef channelBoxesColor() const;
    // The new colour and its swatch.
    void setNewColor(ColorRef colour);

    // --- colour model and value boxes ---
    ColorRef HSLToRGB(int intLocalColorAngle, int Saturation, int Luminance, bool blnUpdateTextBoxes);
    void RGBToHSL(ColorRef colour);
    void SplitlblNewColorToRGBboxes();
    void Text1_LostFocus(int Index);
    void txtHexColor_Change();
    void txtHexColor_LostFocus();
    void txtGBAColor_LostFocus();
    void lblComplementaryColor_Click(int Index);

    // --- surfaces ---
    void picBigBox_Colorize();
    void PaintThinBox(int mode);
    void MoveMarker(double X, double Y);
    void SyncThinBoxArrows();
    void MoveThinBoxArrows(double row);

    // --- interaction ---
    void objOption_Click(int Index);
    void picBigBox_MouseDown(Qt::MouseButton button, double X, double Y);
    void picBigBox_MouseMove(Qt::MouseButtons buttons, double X, double Y);
    void picBigBox_MouseUp(Qt::MouseButton button, double X, double Y);
    // The colour at (X, Y) of the big box, and the slider that goes with it: a press and a drag
    // pick alike.
    void pickInBigBox(double X, double Y);
    void BigBoxOpt3Reaction(double X, double Y);
    void BigBoxOpt4Reaction(double X, double Y);
    void BigBoxOpt5Reaction(double X, double Y);
    void picThinBox_MouseDown(Qt::MouseButton button, double Y);
    void picThinBox_MouseMove(double Y);
    void picThinBox_MouseUp();
    void picThinBox_KeyDown(int key);
    void picThinBox_KeyUp(int key);
    void tmrThinBox_Timer();
    void NudgeHueValue(int intDirektion);
    void picNewColor_Click();
    void lblOldColor_Click();
    void cmdLess_Click();
    void cmdMore_Click();
    void mnuExit_Click();

    // --- colours for other windows ---
    // A window asks for a colour: the new colour becomes the request's colour, the transfer
    // timer starts and the request is kept (the Tag shows it printed, "Ch3", "GrE"), in that
    // order. A request replaces one still pending.
    void takeColorRequest(const ColorRequest &request);
    // The request the picker's close answers; none when it was opened from a menu.
    const std::optional<ColorRequest> &colorRequest() const { return pendingRequest; }
    // Once the asking handler has returned: the colour in the boxes, mode H, the picker shown.
    void tmrTransfer_Timer();

    // --- history and settings ---
    void AddToHistory();
    void mnuClearHistory_Click();
    void lblHistoryColor_Click(int Index);
    void LoadSettings();
    PickerSettings::Settings currentSettings() const;
    // A zoom typed into the list: one of the ten factors selects its item; anything else shows
    // the selected item again. Typing never adds an item.
    void takeTypedZoom();

protected:
    // With Auto Paste on, answers the pending request with the GBA box's code.
    void Form_QueryUnload(bool &cancel) override;
    void Form_Unload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    std::optional<ColorRequest> pendingRequest;

    void Form_Load();
    void buildLayout();
    void buildSamplingPanel();
    void buildMenus();
    // The string ids of the controls' tooltips.
    void setToolTipIds();
    void connectHandlers();

    // Copies a conversion's texts into the boxes: Text1 first, then the hexadecimal box.
    void applyBoxes(const BoxTexts &boxes);
    void setBoxText(QLineEdit *box, const QString &text);
    void showNewColor();
    // The boxes from the new colour, which the marker no longer shows.
    void takeNewColorIntoBoxes();
    // The hexadecimal and GBA boxes show the new colour again (after text that is not hex).
    void restoreColorBoxes();
    void showField();
    void showSlider();
    void showHistory();
    // The six history swatches in a row inside the contents of their frame.
    void placeHistorySwatches();
    // Sizes the client so that the outer frame has the designed width and height.
    void applyOuterSize();
    // What a press or drag does in the channel mode R, G or B (BigBoxOpt3/4/5Reaction).
    void channelReaction(int mode, double X, double Y);
    // The slider of a channel mode (R, G or B) from the three channels.
    void paintChannelSlider(int mode, double red, double green, double blue);
    // Left edge at (screen width - window width) / 2; the top stays.
    void centreHorizontally();

    int outerWidth_ = PickerSettings::WideWidth;
    QSize appliedFrame_{-1, -1};
    // What each value box showed last when the program wrote it: a commit of text that is not
    // a number puts it back.
    QHash<const QLineEdit *, QString> shownText_;
    // A user click on an option button that is already selected still switches the mode.
    bool optionWasChecked_ = false;
    // The slider moved since the field was last drawn.
    bool sliderMoveUndrawn_ = false;
    // Set while the window goes away: focus changes then commit nothing.
    bool closing_ = false;
};
