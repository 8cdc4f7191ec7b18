/*
 * Builds the window that makes a gradient between two colour codes, shows it in 16 result slots
 * and writes it into the main window's changed palette. Edits drive the rest through change
 * handlers: a code paints its swatch, and the colour count and From together determine To. Create
 * fills the slots and inserts at once, while Insert repeats the writing for a window kept open.
 * Colours from the picker arrive through takeColorReply and are applied at the next Form_Activate.
 * gradientCreated records whether the slots hold a gradient, and Insert depends on it and on the
 * "don't insert" box.
 */
#include "tools/frmGradient.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

#include "toolkit/modMain.h"
#include "color/GbaColor.h"
#include "editor/MainWindowDoor.h"
#include "picker/ColorHandOff.h"
#include "picker/ColorRequest.h"
#include "picker/PickerWidgets.h"
#include "toolkit/FormRegistry.h"
#include "toolkit/KeyFilter.h"
#include "toolkit/StringIds.h"
#include "tools/Gradient.h"
#include "widgets/ColorGrid.h"
#include "widgets/Swatch.h"

namespace {
constexpr int MinColors = 3;
constexpr int Slots = 16;
const QColor resultText(0x6D, 0x6D, 0x6D);

// The leading whole number of a text, as a number box's value is read: blanks first, then an
// optional sign and digits; 0 where there is none.
int leadingNumber(const QString &text)
{
    int i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    const int start = i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
        ++i;
    // "12a" gives 12; a lone sign or no digits makes toInt fail and return 0.
    return text.mid(start, i - start).toInt();
}


QLineEdit *makeBox(QWidget *parent, const char *name, int maxLength, int width)
{
    auto *box = named(new QLineEdit(parent), QLatin1String(name));
    box->setMaxLength(maxLength);
    box->setFixedWidth(width);
    return box;
}

QLineEdit *makeNumberBox(QWidget *parent, const char *name, const QString &text)
{
    // Two characters hold the largest count, 16, and the largest start, 14 for a gradient of 3
    // colours.
    QLineEdit *box = makeBox(parent, name, 2, twips(480));
    box->setAlignment(Qt::AlignCenter);
    box->setText(text);
    KeyFilter::install(box, NumberKey);
    return box;
}

QLineEdit *makeCodeBox(QWidget *parent, const char *name)
{
    QLineEdit *box = makeBox(parent, name, 4, twips(720));
    box->setAlignment(Qt::AlignCenter);
    // FF7F is white, matching the colour makeSwatch starts with, as no handler is connected yet to
    // paint it.
    box->setText(QStringLiteral("FF7F"));
    KeyFilter::install(box, HexKey);
    return box;
}

Swatch *makeSwatch(QWidget *parent, const char *name)
{
    auto *swatch = named(new Swatch(parent), QLatin1String(name));
    swatch->setFixedSize(twips(720), twips(300));
    swatch->setColor(Qt::white);
    return swatch;
}

// A code box holding a whole code: four hexadecimal digits.
bool holdsCode(const QLineEdit *box) { return ColorHandOff::isColorCode(box->text()); }
}

frmGradient::frmGradient(FormRegistry &registry, QWidget *owner) : Form(registry, owner)
{
    setObjectName(QStringLiteral("frmGradient"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Tag = QString::number(StringId::Gradient::Caption);
    setWindowTitle(QStringLiteral("Gradient-o-matic"));
    // The order matters: the boxes get their starting texts before any handler is connected, and
    // Form_Load needs the controls and the string ids that buildControls puts on them.
    buildControls();
    connectHandlers();
    closeOnEscape(this);
    Form_Load();
}

void frmGradient::buildControls()
{
    namespace Id = StringId::Gradient;
    QWidget *surface = client();
    auto *outer = new QVBoxLayout(surface);

    // The two colours on the left, the options on the right.
    auto *top = new QHBoxLayout;
    outer->addLayout(top);
    auto *colors = new QGridLayout;
    top->addLayout(colors);
    Label1 = named(new QLabel(QStringLiteral("Starting Color"), surface), QStringLiteral("Label1"), Id::StartingColor);
    txtStartingColor = makeCodeBox(surface, "txtStartingColor");
    lblStartingColor = makeSwatch(surface, "lblStartingColor");
    Label2 = named(new QLabel(QStringLiteral("Ending Color"), surface), QStringLiteral("Label2"), Id::EndingColor);
    txtEndingColor = makeCodeBox(surface, "txtEndingColor");
    lblEndingColor = makeSwatch(surface, "lblEndingColor");
    colors->addWidget(Label1, 0, 0, 1, 2);
    colors->addWidget(txtStartingColor, 1, 0);
    colors->addWidget(lblStartingColor, 1, 1);
    colors->addWidget(Label2, 2, 0, 1, 2);
    colors->addWidget(txtEndingColor, 3, 0);
    colors->addWidget(lblEndingColor, 3, 1);
    colors->setRowStretch(4, 1);
    auto *buttons = new QHBoxLayout;
    cmdCreate = named(new QPushButton(QStringLiteral("Create"), surface), QStringLiteral("cmdCreate"), Id::Create);
    // Both codes start as FF7F, and Create needs two different ones, so it starts off just as
    // UpdateCreateButton would leave it.
    cmdCreate->setEnabled(false);
    cmdReset = named(new QPushButton(QStringLiteral("Reset"), surface), QStringLiteral("cmdReset"), Id::Reset);
    buttons->addWidget(cmdCreate);
    buttons->addWidget(cmdReset);
    colors->addLayout(buttons, 5, 0, 1, 2);

    Frame1 = named(new QGroupBox(QStringLiteral("Options"), surface), QStringLiteral("Frame1"), Id::Options);
    top->addWidget(Frame1, 1);
    auto *options = new QGridLayout(Frame1);
    Label3 = named(new QLabel(QStringLiteral("Colors number"), Frame1), QStringLiteral("Label3"), Id::ColorsNumber);
    txtColorNumber = makeNumberBox(Frame1, "txtColorNumber", QStringLiteral("4"));
    Label4 = named(new QLabel(QStringLiteral("Insert colors from"), Frame1), QStringLiteral("Label4"), Id::InsertFrom);
    txtFrom = makeNumberBox(Frame1, "txtFrom", QStringLiteral("1"));
    Label5 = named(new QLabel(QStringLiteral("to"), Frame1), QStringLiteral("Label5"), Id::InsertTo);
    // Matches the other starting values: from 1 with 4 colours ends at 1 + 4 - 1 = 4. The box is
    // disabled because txtFrom_Change computes it.
    txtTo = makeNumberBox(Frame1, "txtTo", QStringLiteral("4"));
    txtTo->setEnabled(false);
    // Only code writes To; a pasted From of two digits must not have its sum cut short.
    txtTo->setMaxLength(3);
    chkInsert = named(new QCheckBox(QStringLiteral("Don't insert the gradient"), Frame1), QStringLiteral("chkInsert"), Id::DontInsert);
    options->addWidget(Label3, 0, 0);
    options->addWidget(txtColorNumber, 0, 1);
    options->addWidget(Label4, 1, 0);
    options->addWidget(txtFrom, 1, 1);
    options->addWidget(Label5, 1, 2);
    options->addWidget(txtTo, 1, 3);
    options->addWidget(chkInsert, 2, 0, 1, 5);
    options->setColumnStretch(4, 1);

    Frame2 = named(new QGroupBox(QStringLiteral("Gradient colors"), surface), QStringLiteral("Frame2"), Id::GradientColors);
    outer->addWidget(Frame2);
    auto *results = new QHBoxLayout(Frame2);
    gradientGrid = new ColorGrid(QStringLiteral("txtGradient"), QStringLiteral("lblGradient"), Frame2);
    results->addStretch(1);
    results->addWidget(gradientGrid);
    results->addStretch(1);
    txtGradient = gradientGrid->boxes;
    lblGradient = gradientGrid->swatches;
    for (int k = 0; k < Slots; ++k) {
        txtGradient[k]->setReadOnly(true);
        // The codes can be clicked, to select and copy them, but Tab passes them by.
        txtGradient[k]->setFocusPolicy(Qt::ClickFocus);
        gradientGrid->setTextColor(k, resultText);
        lblGradient[k]->setColor(Qt::white);
    }

    auto *bottom = new QHBoxLayout;
    outer->addLayout(bottom);
    chkOpen = named(new QCheckBox(QStringLiteral("Keep open after inserting gradient"), surface), QStringLiteral("chkOpen"), Id::KeepOpen);
    cmdInsert = named(new QPushButton(QStringLiteral("Insert"), surface), QStringLiteral("cmdInsert"), Id::Insert);
    cmdInsert->setEnabled(false);
    cmdExit = named(new QPushButton(QStringLiteral("Exit"), surface), QStringLiteral("cmdExit"), Id::Exit);
    bottom->addWidget(chkOpen, 1);
    bottom->addWidget(cmdInsert);
    bottom->addWidget(cmdExit);

    for (QPushButton *button : {cmdCreate, cmdReset, cmdInsert, cmdExit})
        button->setAutoDefault(true);
    // A fixed window: its size follows its contents, the user cannot stretch it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    namespace Tip = StringId::GradientTips;
    std::vector<std::pair<QWidget *, int>> tips = {
        {txtStartingColor, Tip::StartingCode}, {lblStartingColor, Tip::StartingSwatch},
        {txtEndingColor, Tip::EndingCode},     {lblEndingColor, Tip::EndingSwatch},
        {txtColorNumber, Tip::ColorNumber},    {txtFrom, Tip::From},          {txtTo, Tip::To},
        {chkInsert, Tip::DontInsert},          {cmdCreate, Tip::Create},      {cmdReset, Tip::Reset},
        {chkOpen, Tip::KeepOpen},              {cmdInsert, Tip::Insert},      {cmdExit, Tip::Exit}};
    for (int k = 0; k < Slots; ++k) {
        tips.emplace_back(txtGradient[k], Tip::Results);
        tips.emplace_back(lblGradient[k], Tip::Results);
    }
    // LocalizeForm puts each text in the user's language.
    for (const auto &[control, id] : tips)
        control->setProperty("ToolTipText", QString::number(id));

    // txtTo is left out because it is disabled, and the result boxes because they take focus by
    // click only.
    QWidget *chain[] = {txtStartingColor, txtEndingColor, txtColorNumber, txtFrom, chkInsert,
                        cmdCreate, cmdReset, chkOpen, cmdInsert, cmdExit};
    for (std::size_t i = 1; i < std::size(chain); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    txtStartingColor->setFocus();
}

void frmGradient::connectHandlers()
{
    connect(txtStartingColor, &QLineEdit::textChanged, this, &frmGradient::txtStartingColor_Change);
    connect(txtEndingColor, &QLineEdit::textChanged, this, &frmGradient::txtEndingColor_Change);
    connect(lblStartingColor, &Swatch::doubleClicked, this, &frmGradient::lblStartingColor_DblClick);
    connect(lblEndingColor, &Swatch::doubleClicked, this, &frmGradient::lblEndingColor_DblClick);
    connect(txtColorNumber, &QLineEdit::textChanged, this, &frmGradient::txtColorNumber_Change);
    connect(txtFrom, &QLineEdit::textChanged, this, &frmGradient::txtFrom_Change);
    connect(chkInsert, &QCheckBox::toggled, this, &frmGradient::chkInsert_Click);
    connect(cmdCreate, &QPushButton::clicked, this, &frmGradient::cmdCreate_Click);
    connect(cmdReset, &QPushButton::clicked, this, &frmGradient::cmdReset_Click);
    connect(cmdInsert, &QPushButton::clicked, this, &frmGradient::cmdInsert_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmGradient::cmdExit_Click);
    // eventFilter sees the focus loss and key releases of these two boxes only because of these
    // calls.
    txtColorNumber->installEventFilter(this);
    txtFrom->installEventFilter(this);
}

frmGradient *frmGradient::Show(FormRegistry &registry, QWidget *owner)
{
    frmGradient *window = registry.form<frmGradient>();
    showOwnedWindow(window, owner);
    return window;
}

void frmGradient::Form_Load()
{
    // LocalizeForm comes first, as it turns the id numbers into the tooltips that wrapLongToolTips
    // works on.
    LocalizeForm(this);
    wrapLongToolTips(this);
}

bool frmGradient::eventFilter(QObject *watched, QEvent *event)
{
    // The count is corrected only on leaving the box: correcting at each key would turn the 1 of
    // 12 into 3 before the 2 is typed.
    if (watched == txtColorNumber && event->type() == QEvent::FocusOut) {
        // A context menu opened on the box is still editing it.
        if (static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
            txtColorNumber_LostFocus();
    } else if (watched == txtFrom && event->type() == QEvent::KeyRelease) {
        txtFrom_KeyUp();
    }
    // The event is only watched here, so the base class still decides whether it goes on to the
    // box.
    return Form::eventFilter(watched, event);
}

// --- the two colours ------------------------------------------------------------------------

void frmGradient::txtStartingColor_Change() { colorBoxChanged(txtStartingColor, lblStartingColor); }
void frmGradient::txtEndingColor_Change() { colorBoxChanged(txtEndingColor, lblEndingColor); }

// Text that is not hex paints white, four digits paint their colour, and a shorter hex text leaves
// the swatch at its last colour. Each of these paths ends by updating Create.
void frmGradient::colorBoxChanged(QLineEdit *box, Swatch *swatch)
{
    const QString text = box->text();
    if (!IsHexText(text)) {
        // Pasted text that is no code is no colour either.
        swatch->setColor(Qt::white);
    } else if (text.size() == 4) {
        if (GbaValue(text) < 0) {
            // Bit 15 is no part of a colour: the box becomes white, and that change paints.
            box->setText(QStringLiteral("FF7F"));
            // setText has already run this method again for FF7F, painting the swatch and updating
            // Create, so nothing is left to do.
            return;
        }
        swatch->setColor(ColorRefToColor(ColorCodeToColorRef(text)));
    }
    UpdateCreateButton();
}

void frmGradient::UpdateCreateButton()
{
    // Create needs two whole codes that differ and some count; the count's range is not tested
    // here, since cmdCreate_Click corrects it first.
    cmdCreate->setEnabled(holdsCode(txtStartingColor) && holdsCode(txtEndingColor)
                          && !txtColorNumber->text().isEmpty()
                          && txtStartingColor->text() != txtEndingColor->text());
}

void frmGradient::lblStartingColor_DblClick()
{
    requestColor(txtStartingColor, lblStartingColor, ColorRequest::Asker::GradientStart);
}

void frmGradient::lblEndingColor_DblClick()
{
    requestColor(txtEndingColor, lblEndingColor, ColorRequest::Asker::GradientEnd);
}

void frmGradient::requestColor(QLineEdit *box, Swatch *swatch, ColorRequest::Asker asker)
{
    // With a half-typed code the swatch may still show an earlier colour, so nothing is sent to
    // the picker.
    if (!holdsCode(box))
        return;
    AskPickerForColor(registry(), ColorRequest{asker, 0, ColorToColorRef(swatch->color())});
}

// Storing replaces an earlier reply that has not been applied.
void frmGradient::takeColorReply(const ColorReply &reply) { colorReply = reply; }

void frmGradient::Form_Activate()
{
    // An incomplete reply stays stored and is looked at again at the next activation.
    if (!colorReply || !colorReply->isComplete())
        return;
    // The stored reply is cleared before a box changes, so it is applied once and a later
    // activation cannot overwrite what the user has typed since.
    const ColorReply reply = *colorReply;
    colorReply.reset();
    // A damaged code changes no box; the reply is used up all the same.
    if (!ColorHandOff::isColorCode(reply.code))
        return;
    // Setting the text runs the box's change handler, which paints the swatch and updates Create.
    // A reply to any other asker changes nothing.
    if (reply.request.asker == ColorRequest::Asker::GradientStart)
        txtStartingColor->setText(reply.code);
    else if (reply.request.asker == ColorRequest::Asker::GradientEnd)
        txtEndingColor->setText(reply.code);
}

// --- how many colours and where they go -----------------------------------------------------

int frmGradient::colorCount() const { return leadingNumber(txtColorNumber->text()); }

void frmGradient::txtColorNumber_Change()
{
    UpdateCreateButton();
    // To is computed first from the new count, then From is pulled back if the gradient would run
    // past slot 16. With From at 14 and the count changed from 3 to 4, To becomes 17; From then
    // drops to 13, and that change sets To to 16.
    txtFrom_Change();
    txtFrom_KeyUp();
}

void frmGradient::txtColorNumber_LostFocus()
{
    const QString text = txtColorNumber->text();
    // An empty box is left empty; UpdateCreateButton keeps Create off meanwhile.
    if (text.isEmpty())
        return;
    // A count of 2 becomes 3. Each correction goes through txtColorNumber_Change, so From and To
    // follow it.
    const int count = leadingNumber(text);
    if (count > MaxGradientColors)
        txtColorNumber->setText(QString::number(MaxGradientColors));
    else if (count < MinColors)
        txtColorNumber->setText(QString::number(MinColors));
}

void frmGradient::txtFrom_Change()
{
    const QString text = txtFrom->text();
    if (text.isEmpty()) {
        txtTo->setText(QString());
        return;
    }
    const int from = leadingNumber(text);
    // 0 and text without a number become 1; the nested call from setText fills To, hence the
    // return.
    if (from == 0) {
        txtFrom->setText(QStringLiteral("1"));
        return;
    }
    txtTo->setText(QString::number(from + colorCount() - 1));
}

void frmGradient::txtFrom_KeyUp()
{
    const int from = leadingNumber(txtFrom->text());
    // The last start that still fits: 17 - 4 = 13 for 4 colours, 17 - 16 = 1 for 16.
    const int highest = Slots + 1 - colorCount();
    // An emptied box reads as 0 and gets 1 back on the key release.
    if (from > highest)
        txtFrom->setText(QString::number(highest));
    else if (from < 1)
        txtFrom->setText(QStringLiteral("1"));
}

void frmGradient::chkInsert_Click()
{
    const bool inserting = !chkInsert->isChecked();
    for (QWidget *control : std::initializer_list<QWidget *>{Label4, txtFrom, Label5, chkOpen})
        control->setEnabled(inserting);
    cmdInsert->setEnabled(gradientCreated && inserting);
}

// --- Create, Insert, Reset, Exit ------------------------------------------------------------

void frmGradient::cmdCreate_Click()
{
    // The colours number box has lost the focus before any click; a click from code gets the
    // same 3-16.
    txtColorNumber_LostFocus();
    gradientCreated = false;
    const int count = colorCount();
    const QStringList codes = MakeGradient(txtStartingColor->text(), txtEndingColor->text(), count);
    // With 4 codes, slots 0 to 3 are filled and shown, while 4 to 15 are emptied and hidden.
    for (int k = 0; k < Slots; ++k) {
        const bool used = k < codes.size();
        txtGradient[k]->setText(used ? codes[k] : QString());
        lblGradient[k]->setColor(used ? ColorRefToColor(ColorCodeToColorRef(codes[k])) : QColor(Qt::white));
        txtGradient[k]->setVisible(used);
        lblGradient[k]->setVisible(used);
    }
    if (codes.isEmpty())
        return;
    gradientCreated = true;
    cmdInsert->setEnabled(!chkInsert->isChecked());
    // Inserts at once and, unless the window is to stay open, closes it; with "don't insert"
    // ticked the call returns without doing either.
    InsertGradient();
}

void frmGradient::cmdInsert_Click() { InsertGradient(); }

void frmGradient::InsertGradient()
{
    if (chkInsert->isChecked())
        return;
    if (txtFrom->text().isEmpty() || txtTo->text().isEmpty())
        return;
    const int from = leadingNumber(txtFrom->text());
    const int to = leadingNumber(txtTo->text());
    MainWindowDoor *main = MainWindowDoor::find(registry());
    if (main) {
        // Only slots of the changed palette are written, whatever a pasted From asks for.
        for (int slot = std::max(from, 1); slot <= std::min(to, Slots); ++slot) {
            // With From at 13 and 4 colours, slots 13 to 16 take results 0 to 3 and go to indexes
            // 12 to 15 of the palette. A count above 16 could carry k past the last result, which
            // the check below stops.
            const int k = slot - from;
            if (k < Slots)
                main->setChangedCode(slot - 1, txtGradient[k]->text());
        }
    }
    if (chkOpen->isChecked())
        return;
    // Runs also when no main window was found. Closing comes first, so the main window is raised
    // and made active afterwards.
    close();
    if (main) {
        main->mainWidget()->raise();
        main->mainWidget()->activateWindow();
    }
}

void frmGradient::cmdReset_Click()
{
    // The order counts: clearing the count runs txtFrom_KeyUp, which would put 1 into an already
    // empty From, so From is cleared after it. The boxes end empty, not at their starting values.
    for (QLineEdit *box : {txtStartingColor, txtEndingColor, txtColorNumber, txtFrom, txtTo})
        box->setText(QString());
    for (int k = 0; k < Slots; ++k) {
        txtGradient[k]->setText(QString());
        // Create hides the slots it does not use, so all 16 are shown again.
        txtGradient[k]->show();
        lblGradient[k]->setColor(Qt::white);
        lblGradient[k]->show();
    }
    cmdInsert->setEnabled(false);
    gradientCreated = false;
}

void frmGradient::cmdExit_Click() { close(); }
