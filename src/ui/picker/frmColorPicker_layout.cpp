// The picker's controls at their designed client pixels, its menus and its two widths.
#include "picker/frmColorPicker.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <vector>

#include "toolkit/modMain.h"
#include "picker/PickerSurface.h"
#include "picker/PickerWidgets.h"
#include "picker/SamplingGeometry.h"
#include "toolkit/KeyFilter.h"
#include "toolkit/StringIds.h"

namespace {
// Rows of the option buttons and their boxes.
constexpr std::array<int, 6> OptionRows{110, 134, 158, 187, 211, 235};
// The lowest designed control ends here (the history frame); the client never gets shorter.
constexpr int ContentBottom = 341;


// The font at the largest size, down from the given one, at which text takes at most room pixels.
QFont fittingFont(QFont font, const QString &text, int room)
{
    // The size falls in half-point steps and stops at 5 points, even if the text is still too wide
    // then. A font set in pixels reports a point size of -1, so it comes back unchanged.
    while (font.pointSizeF() > 5 && QFontMetrics(font).horizontalAdvance(text) > room)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    return font;
}

// No layout manages these labels, so the label must take the size of its caption here; otherwise
// it would keep a default size and could cut the text.
QLabel *autoLabel(QWidget *parent, const QString &name, const QString &caption, int x, int y)
{
    auto *label = named(new QLabel(caption, parent), name);
    label->adjustSize();
    label->move(x, y);
    return label;
}
}

// The order matters. The background comes first because it is the parent of nearly all the
// controls, and buildSamplingPanel must run before the tooltips and the tab order, which use the
// controls it makes.
void frmColorPicker::buildLayout()
{
    background = named(new PickerBackground(client()), QStringLiteral("background"));

    Label4 = named(new QLabel(QStringLiteral("Select a color:"), background), QStringLiteral("Label4"),
                   StringId::Picker::SelectColor);
    Label4->move(12, 8);
    Label4->adjustSize();

    picBigBox = named(new PickerSurface(background), QStringLiteral("picBigBox"));
    picBigBox->setGeometry(12, 32, 259, 258);
    picBigBox->setScale(QSizeF(Surfaces::FieldSize, Surfaces::FieldSize));
    picBigBox->setCursor(PickerPictures::ringCursor());
    picBigBox->setFocusPolicy(Qt::StrongFocus);
    imgMarker = named(new QLabel(picBigBox), QStringLiteral("imgMarker"));
    // The marker is a child lying on the field. With this attribute, mouse events at its place go
    // straight to the field, so a drag can start on the marker itself.
    imgMarker->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The odd size gives the marker a middle pixel: MoveMarker subtracts 5, so for a cell shown at
    // pixel 100 the label covers 95 to 105.
    imgMarker->resize(11, 11);
    imgMarker->hide();

    picThinBox = named(new PickerSurface(background), QStringLiteral("picThinBox"));
    picThinBox->setGeometry(284, 32, 21, 258);
    picThinBox->setFocusPolicy(Qt::StrongFocus);

    lblContainer = named(new QLabel(background), QStringLiteral("lblContainer"));
    lblContainer->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblContainer->setGeometry(318, 32, 54, 69);
    lblOldColor = named(new ClickLabel(background), QStringLiteral("lblOldColor"));
    lblOldColor->setGeometry(319, 66, 51, 34);
    lblOldColor->setBackColor(QColor(192, 192, 192));
    picNewColor = named(new ClickLabel(background), QStringLiteral("picNewColor"));
    // This swatch covers rows 33 to 66 and the old colour rows 66 to 99. They share row 66, which
    // is why the stacking order is settled further down.
    picNewColor->setGeometry(319, 33, 51, 34);
    picNewColor->setBackColor(Qt::black);

    lblComplementaryColor = named(new ClickLabel(QStringLiteral(" C.C."), background),
                                  QStringLiteral("lblComplementaryColor(3)"));
    // Its one-pixel border is black on black: a margin of the label's own colour.
    lblComplementaryColor->setContentsMargins(1, 1, 1, 1);
    lblComplementaryColor->setBackColor(Qt::black);
    {
        // Starting from the label's own palette changes the text colour alone and leaves its other
        // colours as they are.
        QPalette colours = lblComplementaryColor->palette();
        colours.setColor(QPalette::WindowText, Qt::white);
        lblComplementaryColor->setPalette(colours);
        // Bold, and small enough to fit inside the 27-pixel label whatever the desktop's font.
        QFont bold = lblComplementaryColor->font();
        bold.setBold(true);
        // The room is 24 pixels: the label's 27 less its two margins and one to spare.
        lblComplementaryColor->setFont(fittingFont(bold, QStringLiteral(" C.C."), 27 - 2 - 1));
    }
    lblComplementaryColor->setGeometry(376, 56, 27, 17);

    // The position in this list is also the mode number used elsewhere: picThinBox_MouseMove
    // writes to Text1[mode], and objOption_Click takes the index as a mode. Moving an entry would
    // make a button select the wrong mode. The first "B:" is brightness, the second blue.
    static const char *const captions[6] = {"H:", "S:", "B:", "R:", "G:", "B:"};
    static const char *const suffixes[3] = {"\u00B0", "%", "%"};
    for (int n = 0; n < 6; ++n) {
        objOption[n] = named(new QRadioButton(QLatin1String(captions[n]), background),
                             QStringLiteral("objOption(%1)").arg(n));
        objOption[n]->setGeometry(320, OptionRows[n], 33, 17);
        Text1[n] = named(new QLineEdit(background), QStringLiteral("Text1(%1)").arg(n));
        Text1[n]->setMaxLength(3);
        Text1[n]->setGeometry(352, OptionRows[n], 33, 19);
        KeyFilter::install(Text1[n], NumberKey);
        if (n < 3) {
            // Only the first three rows have a unit; the channel rows have none, so lblSuffix must
            // not be indexed with a channel mode. The degree sign is decoded as UTF-8, so the
            // compiler's narrow strings must be UTF-8 too.
            lblSuffix[n] = autoLabel(background, QStringLiteral("lblSuffix(%1)").arg(n),
                                     QString::fromUtf8(suffixes[n]), 387, OptionRows[n] + 2);
        }
    }

    cmdLess = named(new QPushButton(QStringLiteral("<"), background), QStringLiteral("cmdLess"));
    cmdLess->setGeometry(416, 120, 25, 25);
    cmdMore = named(new QPushButton(QStringLiteral(">"), background), QStringLiteral("cmdMore"));
    cmdMore->setGeometry(416, 153, 25, 25);

    txtHexColor = named(new QLineEdit(background), QStringLiteral("txtHexColor"));
    txtHexColor->setMaxLength(6);
    txtHexColor->setGeometry(352, 264, 65, 19);
    KeyFilter::install(txtHexColor, HexKey);
    Label1 = named(new QLabel(QStringLiteral("#"), background), QStringLiteral("Label1"));
    Label1->adjustSize();
    // The label is placed by its right edge, 4 pixels before the box at 352, whatever the font. A
    // label 10 pixels wide starts at 338. Its width is right only after adjustSize.
    Label1->move(348 - Label1->width(), 266);

    txtGBAColor = named(new QLineEdit(background), QStringLiteral("txtGBAColor"));
    txtGBAColor->setMaxLength(4);
    txtGBAColor->setGeometry(352, 288, 41, 19);
    KeyFilter::install(txtGBAColor, HexKey);
    Label2 = named(new QLabel(QStringLiteral("GBA"), background), QStringLiteral("Label2"));
    {
        // The slant can change the text's width, so the font is set before the label is measured
        // and placed.
        QFont italic = Label2->font();
        italic.setItalic(true);
        Label2->setFont(italic);
    }
    Label2->adjustSize();
    Label2->move(348 - Label2->width(), 290);

    Frame1 = named(new QGroupBox(QStringLiteral("Color History"), background), QStringLiteral("Frame1"),
                   StringId::Picker::History);
    Frame1->setGeometry(12, 296, 259, 41);
    // The swatches are children of the frame, so their positions count from its corner. They get
    // none here; placeHistorySwatches sets them once all exist.
    for (int n = 0; n < PickerSettings::HistorySlots; ++n) {
        lblHistoryColor[n] = named(new ClickLabel(Frame1), QStringLiteral("lblHistoryColor(%1)").arg(n),
                                   QStringLiteral("blank"));
        lblHistoryColor[n]->setFrameStyle(QFrame::Box | QFrame::Plain);
        lblHistoryColor[n]->setBackColor(Qt::white);
    }
    placeHistorySwatches();

    buildSamplingPanel();
    setToolTipIds();

    // The swatch lies over the old colour's top row, as designed.
    picNewColor->raise();

    // Each call links one control to the one before it, so the pairs must be set from first to
    // last. A new control joins the Tab chain by being put at its place in this list.
    QWidget *order[] = {objOption[0], Text1[0], objOption[1], Text1[1], objOption[2], Text1[2],
                        objOption[3], Text1[3], objOption[4], Text1[4], objOption[5], Text1[5],
                        txtHexColor, txtGBAColor, cmdLess, cmdMore, cboPercent, picThinBox, picBigBox};
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    // Neither timer is started here, and both repeat until stopped. picThinBox_MouseMove starts
    // this one during a drag and picThinBox_MouseUp stops it.
    tmrThinBox = new QTimer(this);
    tmrThinBox->setObjectName(QStringLiteral("tmrThinBox"));
    tmrThinBox->setInterval(55);
    tmrTransfer = new QTimer(this);
    tmrTransfer->setObjectName(QStringLiteral("tmrTransfer"));
    tmrTransfer->setInterval(10);
}

// These controls start at x 464 and are built whatever the window's width. Nothing here hides them
// for a narrow window: the smaller client simply cuts them off.
void frmColorPicker::buildSamplingPanel()
{
    picZoom = named(new QLabel(background), QStringLiteral("picZoom"));
    picZoom->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    picZoom->setLineWidth(2);
    picZoom->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A plain label does not paint its background; with this set, the white chosen below fills the
    // area the picture leaves free.
    picZoom->setAutoFillBackground(true);
    {
        QPalette white = picZoom->palette();
        white.setColor(QPalette::Window, Qt::white);
        picZoom->setPalette(white);
    }
    picZoom->setGeometry(464, 64, 150, 150);

    cboPercent = named(new QComboBox(background), QStringLiteral("cboPercent"));
    cboPercent->setEditable(true);
    // Typing chooses among the ten factors; it never adds an item (a new index would be taken
    // for a damaged settings file at the next opening, and has no factor).
    cboPercent->setInsertPolicy(QComboBox::NoInsert);
    // The item's index is also its index in ZoomFactors and the number currentSettings stores, so
    // the order of the items must stay that of the table. The factor itself travels as the item's
    // data.
    for (int i = 0; i < PickerSettings::ZoomItems; ++i)
        cboPercent->addItem(PickerSettings::zoomText(i), PickerSettings::ZoomFactors[size_t(i)]);
    // Adding the first item to an empty box selects it, so the selection is taken back here. That
    // also empties the edit field, so the text has to be set afterwards.
    cboPercent->setCurrentIndex(-1);
    cboPercent->setEditText(QStringLiteral("200%"));
    cboPercent->setGeometry(464, 214, 65, cboPercent->sizeHint().height());

    txtCoords = named(new QLineEdit(background), QStringLiteral("txtCoords"));
    txtCoords->setReadOnly(true);
    // Tab passes this box by, but a click still gives it the focus, so the position can be
    // selected and copied.
    txtCoords->setFocusPolicy(Qt::ClickFocus);
    // The size must be set before the style is asked for the text area below, since that is worked
    // out from the box's current rectangle.
    txtCoords->setGeometry(528, 214, 86, 21);
    {
        // Four-digit positions in full: the box is narrower than they are in most desktop fonts.
        QStyleOptionFrame frame;
        frame.initFrom(txtCoords);
        frame.rect = txtCoords->rect();
        frame.lineWidth = txtCoords->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, txtCoords);
        const QRect text = txtCoords->style()->subElementRect(QStyle::SE_LineEditContents, &frame, txtCoords);
        // The box keeps 2 pixels each side and 1 for the cursor.
        txtCoords->setFont(fittingFont(txtCoords->font(), Sampling::coordsText(QPoint(8888, 8888)), text.width() - 5));
    }

    // The frame leaves 4 pixels round a 32-pixel picture: for x 505 it covers 501 to 540 and the
    // picture 505 to 536. The pictures are siblings made after the frames, so they lie on top. As
    // children they would get the border too, because QLabel is a QFrame and the style rule would
    // match it.
    const auto toolFrame = [this](const QString &name, int x) {
        auto *frame = named(new QFrame(background), name);
        frame->setStyleSheet(QStringLiteral("QFrame { border: 1px solid rgb(192, 192, 192); border-radius: 5px; }"));
        frame->setGeometry(x - 4, 244, 40, 40);
        return frame;
    };
    shpEyedropper = toolFrame(QStringLiteral("shpEyedropper"), 505);
    shpMagnifier = toolFrame(QStringLiteral("shpMagnifier"), 545);
    imgEyedropper = named(new QLabel(background), QStringLiteral("imgEyedropper"));
    imgEyedropper->setPixmap(PickerPictures::eyedropper());
    imgEyedropper->setGeometry(505, 248, 32, 32);
    imgMagnifier = named(new QLabel(background), QStringLiteral("imgMagnifier"));
    imgMagnifier->setPixmap(PickerPictures::magnifier());
    imgMagnifier->setGeometry(545, 248, 32, 32);
}

void frmColorPicker::setToolTipIds()
{
    namespace Tip = StringId::PickerTips;
    // Every pointer listed must already be set, since the loop below uses them without a check.
    // The number is stored, not the text, so the language can be chosen later.
    std::vector<std::pair<QWidget *, int>> tips = {
        {objOption[0], Tip::Hue},         {objOption[1], Tip::Saturation}, {objOption[2], Tip::Brightness},
        {objOption[3], Tip::Red},         {objOption[4], Tip::Green},      {objOption[5], Tip::Blue},
        {lblComplementaryColor, Tip::Complementary},
        {cmdLess, Tip::Less},             {cmdMore, Tip::More},
        {imgEyedropper, Tip::Eyedropper}, {imgMagnifier, Tip::Magnifier},  {cboPercent, Tip::Zoom},
        {txtCoords, Tip::Coords},         {picNewColor, Tip::NewColor},    {lblOldColor, Tip::OldColor},
        {txtHexColor, Tip::HexColor},     {txtGBAColor, Tip::GbaColor},
        {picThinBox, Tip::ThinBox}};
    for (ClickLabel *slot : lblHistoryColor)
        tips.emplace_back(slot, Tip::HistoryColor);
    // LocalizeForm puts each text in the user's language.
    for (const auto &[control, id] : tips)
        control->setProperty("ToolTipText", QString::number(id));
}

// applyOuterSize takes the menu bar's height off the client, so the menus should be in place
// before the window is sized.
void frmColorPicker::buildMenus()
{
    QMenuBar *bar = menuBar();
    mnufile = subMenu(bar, "mnufile", QStringLiteral("&File"), StringId::Picker::File);
    mnuExit = menuItem(mnufile, "mnuExit", QStringLiteral("Exit"), StringId::Picker::Exit,
                       QKeySequence(Qt::CTRL | Qt::Key_Q));
    mnuOptions = subMenu(bar, "mnuOptions", QStringLiteral("&Options"), StringId::Picker::Options);
    mnuAutoCopy = menuItem(mnuOptions, "mnuAutoCopy", QStringLiteral("Auto Copy"), StringId::Picker::AutoCopy);
    mnuAutoCopy->setCheckable(true);
    // Both options start checked; LoadSettings then replaces these values with the stored ones.
    mnuAutoCopy->setChecked(true);
    mnuAutoPaste = menuItem(mnuOptions, "mnuAutoPaste", QStringLiteral("Auto Paste"), StringId::Picker::AutoPaste);
    mnuAutoPaste->setCheckable(true);
    mnuAutoPaste->setChecked(true);
    mnuSep1 = mnuOptions->addSeparator();
    mnuSep1->setObjectName(QStringLiteral("mnuSep1"));
    mnuClearHistory = menuItem(mnuOptions, "mnuClearHistory", QStringLiteral("Clear Color History"),
                               StringId::Picker::ClearHistory, QKeySequence(Qt::CTRL | Qt::Key_H));
}

void frmColorPicker::placeHistorySwatches()
{
    // The designed row (frame y 16) lies on the title and border of a frame drawn in today's
    // styles: the swatches go inside the frame's contents, and the frame grows downwards when a
    // tall title leaves them too little room.
    constexpr int swatchHeight = 17;
    // Going back to the designed size first makes the method repeatable: a second call does not
    // add to the growth of the first.
    Frame1->setGeometry(12, 296, 259, 41);
    // If the style leaves 14 pixels inside the frame, 3 are missing and the frame becomes 44 high
    // instead of 41.
    const int missing = swatchHeight - Frame1->contentsRect().height();
    if (missing > 0)
        Frame1->resize(Frame1->width(), Frame1->height() + missing);
    // This is read again because the resize above may have changed it. With 25 pixels of height, 8
    // are spare and the row starts 4 below the top.
    const QRect contents = Frame1->contentsRect();
    const int y = contents.top() + qMax(0, contents.height() - swatchHeight) / 2;
    for (int n = 0; n < PickerSettings::HistorySlots; ++n)
        lblHistoryColor[size_t(n)]->setGeometry(12 + 40 * n, y, 33, swatchHeight);
}

// This is the width last set, not one measured from the window, so saving and loading it does not
// drift with the window manager's frame.
int frmColorPicker::Width() const { return outerWidth_; }

// The units are twips, 15 to a pixel at 96 dpi, so the limits mean 1 and 8000 pixels. A value of
// 200000 becomes 120000.
void frmColorPicker::setWidth(int units)
{
    // A width from the settings file may be anything; keep the window on a sane size.
    outerWidth_ = qBound(15, units, 15 * 8000);
    applyOuterSize();
}

// Works from the outer size inwards: the frame and the menu bar are taken off, and the client is
// fixed at what remains. The background and Frame1 must exist, so buildLayout has to come first.
void frmColorPicker::applyOuterSize()
{
    // The window manager's frame is known once the window has been framed; before that the
    // client takes the whole outer size and is corrected when the frame arrives.
    const QSize frame = isWindow() && isVisible() ? frameGeometry().size() - geometry().size() : QSize(0, 0);
    const int menuHeight = menuBar()->sizeHint().height();
    const int clientWidth = qMax(1, twips(outerWidth_) - frame.width());
    // The undisturbed frame ends at row 336, and 5 more give exactly ContentBottom, 341. If
    // placeHistorySwatches made the frame 3 pixels taller, the client reaches 344.
    const int contentBottom = qMax(ContentBottom, Frame1->geometry().bottom() + 5);
    const int clientHeight = qMax(contentBottom, twips(OuterHeight) - frame.height() - menuHeight);
    client()->setFixedSize(clientWidth, clientHeight);
    background->setGeometry(0, 0, clientWidth, clientHeight);
    // Keeps the frame size this calculation allowed for, so that a later, different one can be
    // told apart.
    appliedFrame_ = frame;
    // The window takes its new size now, not at the next pass of the event loop.
    if (layout())
        layout()->activate();
}

void frmColorPicker::cmdLess_Click()
{
    // The width must be set first, because centreHorizontally works from the stored value.
    setWidth(PickerSettings::NarrowWidth);
    centreHorizontally();
}

void frmColorPicker::cmdMore_Click()
{
    setWidth(PickerSettings::WideWidth);
    centreHorizontally();
}

void frmColorPicker::centreHorizontally()
{
    QScreen *where = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!where)
        return;
    // This is the whole screen, panels included, and its x matters with several monitors: on a
    // screen starting at 1920 and 1920 wide, a 640-pixel window moves to 2560. The height on the
    // screen stays as it was.
    const QRect area = where->geometry();
    move(area.x() + (area.width() - twips(outerWidth_)) / 2, pos().y());
}
