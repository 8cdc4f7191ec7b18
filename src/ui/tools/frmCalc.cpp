/*
 * Builds a small window that converts one colour at a time between RGB hex and a GBA colour code.
 * The chosen radio button decides which box is the input; the other is read-only and receives the
 * result. A change in the input box runs UpdateCalc, which enables Calculate once enough
 * characters are there; Calculate fills the output box and moves on to Copy, which puts that box's
 * text on the clipboard. Both boxes have change handlers, so each handler first checks the
 * direction, to ignore text that code writes into the output.
 */
#include "tools/frmCalc.h"

#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "toolkit/FormRegistry.h"
#include "toolkit/KeyFilter.h"
#include "toolkit/Strings.h"
#include "toolkit/modMain.h"
#include "color/GbaColor.h"

namespace {
constexpr int RgbDigits = 6;
constexpr int GbaDigits = 4;

QLineEdit *makeColorBox(QWidget *parent, const char *name, int digits)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    // The limit equals the length UpdateCalc asks for, so a leading space costs a digit: a pasted
    // " FF7F" is cut to " FF7", which counts as 3 of 4 and leaves Calculate off.
    box->setMaxLength(digits);
    KeyFilter::install(box, HexKey);
    return box;
}
}

frmCalc::frmCalc(FormRegistry &registry, QWidget *owner) : Form(registry, owner)
{
    setObjectName(QStringLiteral("frmCalc"));
    // With CustomizeWindowHint the window asks for just the title bar and close button named here.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Tag = QString::number(StringId::Converter::Caption);
    setWindowTitle(QStringLiteral("RGB/GBA Converter"));
    setClientSizeTwips(4560, 1800);
    closeOnEscape(this);
    QWidget *surface = client();

    Frame1 = new QGroupBox(QStringLiteral("Options"), surface);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    setCaptionId(Frame1, StringId::Converter::Options);
    placeTwips(Frame1, 120, 60, 2280, 1080);
    optRGB2GBA = new QRadioButton(QStringLiteral("RGB to GBA"), Frame1);
    optRGB2GBA->setObjectName(QStringLiteral("optRGB2GBA"));
    setCaptionId(optRGB2GBA, StringId::Converter::RgbToGba);
    // Set before the signals are connected, so no click handler runs on a half-built window.
    optRGB2GBA->setChecked(true);
    placeTwips(optRGB2GBA, 150, 330, 2040, 300);
    optGBA2RGB = new QRadioButton(QStringLiteral("GBA to RGB"), Frame1);
    optGBA2RGB->setObjectName(QStringLiteral("optGBA2RGB"));
    setCaptionId(optGBA2RGB, StringId::Converter::GbaToRgb);
    placeTwips(optGBA2RGB, 150, 690, 2040, 300);

    Label1 = new QLabel(QStringLiteral("RGB"), surface);
    // Neither label gets a caption id, so LocalizeForm leaves "RGB" and "GBA" as they are.
    Label1->setObjectName(QStringLiteral("Label1"));
    placeTwips(Label1, 2580, 300, 540, 315);
    txtRGBColor = makeColorBox(surface, "txtRGBColor", RgbDigits);
    placeTwips(txtRGBColor, 3120, 285, 1320, 345);
    Label2 = new QLabel(QStringLiteral("GBA"), surface);
    Label2->setObjectName(QStringLiteral("Label2"));
    placeTwips(Label2, 2580, 720, 540, 315);
    txtGBAColor = makeColorBox(surface, "txtGBAColor", GbaDigits);
    txtGBAColor->setReadOnly(true);
    placeTwips(txtGBAColor, 3120, 705, 1320, 345);

    cmdCalc = new QPushButton(QStringLiteral("Calculate"), surface);
    cmdCalc->setObjectName(QStringLiteral("cmdCalc"));
    setCaptionId(cmdCalc, StringId::Converter::Calculate);
    cmdCalc->setAutoDefault(true);
    cmdCalc->setEnabled(false);
    placeTwips(cmdCalc, 120, 1290, 2280, 405);
    cmdCopy = new QPushButton(QStringLiteral("Copy"), surface);
    cmdCopy->setObjectName(QStringLiteral("cmdCopy"));
    setCaptionId(cmdCopy, StringId::Converter::Copy);
    cmdCopy->setAutoDefault(true);
    placeTwips(cmdCopy, 2580, 1290, 1860, 405);

    // Tab starts at the colour boxes, although the radio buttons were created first.
    QWidget::setTabOrder(txtRGBColor, txtGBAColor);
    QWidget::setTabOrder(txtGBAColor, cmdCalc);
    QWidget::setTabOrder(cmdCalc, cmdCopy);
    QWidget::setTabOrder(cmdCopy, optRGB2GBA);
    QWidget::setTabOrder(optRGB2GBA, optGBA2RGB);
    txtRGBColor->setFocus();

    // Switching direction toggles both radio buttons; only the one turned on acts, so one handler
    // runs per switch.
    connect(optRGB2GBA, &QRadioButton::toggled, this, [this](bool on) { if (on) optRGB2GBA_Click(); });
    connect(optGBA2RGB, &QRadioButton::toggled, this, [this](bool on) { if (on) optGBA2RGB_Click(); });
    connect(txtRGBColor, &QLineEdit::textChanged, this, &frmCalc::txtRGBColor_Change);
    connect(txtGBAColor, &QLineEdit::textChanged, this, &frmCalc::txtGBAColor_Change);
    connect(cmdCalc, &QPushButton::clicked, this, &frmCalc::cmdCalc_Click);
    connect(cmdCopy, &QPushButton::clicked, this, &frmCalc::cmdCopy_Click);

    Form_Load();
}

frmCalc *frmCalc::Show(FormRegistry &registry, QWidget *owner)
{
    frmCalc *window = registry.form<frmCalc>();
    showOwnedWindow(window, owner);
    return window;
}

// Runs last in the constructor, because LocalizeForm can only reach controls that already exist.
void frmCalc::Form_Load() { LocalizeForm(this); }

void frmCalc::optRGB2GBA_Click()
{
    txtRGBColor->setFocus();
    txtRGBColor->setReadOnly(false);
    txtGBAColor->setReadOnly(true);
    // Clearing the old result fires txtGBAColor_Change, which does nothing while this direction is
    // chosen.
    txtGBAColor->setText(QString());
    // The box that becomes the input keeps its text; Calculate follows it at once.
    UpdateCalc(txtRGBColor, RgbDigits, false);
}

void frmCalc::optGBA2RGB_Click()
{
    txtGBAColor->setFocus();
    txtGBAColor->setReadOnly(false);
    txtRGBColor->setReadOnly(true);
    txtRGBColor->setText(QString());
    UpdateCalc(txtGBAColor, GbaDigits, false);
}

void frmCalc::txtRGBColor_Change()
{
    if (optRGB2GBA->isChecked())
        UpdateCalc(txtRGBColor, RgbDigits, true);
}

void frmCalc::txtGBAColor_Change()
{
    if (optGBA2RGB->isChecked())
        UpdateCalc(txtGBAColor, GbaDigits, true);
}

// takeFocus is true for edits, where the last digit moves the focus to Calculate, and false for a
// change of direction, where the focus stays in the new input box.
void frmCalc::UpdateCalc(QLineEdit *input, int digits, bool takeFocus)
{
    // Only spaces around the colour are discounted; a pasted tab counts as a character.
    const bool whole = trimmedSpaces(input->text()).size() >= digits;
    cmdCalc->setEnabled(whole);
    if (whole && takeFocus)
        cmdCalc->setFocus();
}

void frmCalc::cmdCalc_Click()
{
    if (optRGB2GBA->isChecked())
        txtGBAColor->setText(RgbHexToColorCode(txtRGBColor->text()));
    else
        txtRGBColor->setText(ColorCodeToRgbHex(txtGBAColor->text(), false));
    cmdCopy->setFocus();
}

void frmCalc::cmdCopy_Click()
{
    // Before the first calculation the output box is empty, and so is the text then put on the
    // clipboard.
    const QString result = optRGB2GBA->isChecked() ? txtGBAColor->text() : txtRGBColor->text();
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(result);
}
