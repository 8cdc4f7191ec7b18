/*
 * Builds the about box and fills in the program's version. The constructor creates and places the
 * controls on the form's client surface, connects the OK button and calls Form_Load last, since
 * that step needs the finished labels. OK, Enter and Esc all end in cmdOK_Click, which closes the
 * window. ShowAboutBox takes the form from the registry and shows it for the given owner.
 */
#include "about/frmAbout.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "toolkit/FormRegistry.h"
#include "toolkit/modMain.h"

namespace {
QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, int captionId, bool bold)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    setCaptionId(label, captionId);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}
}

frmAbout::frmAbout(FormRegistry &registry, QWidget *owner) : Form(registry, owner)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Set before the window is first shown: Qt does not apply a changed modality to a window that
    // is already visible.
    setWindowModality(Qt::ApplicationModal);
    Tag = QString::number(StringId::About::Caption);
    setWindowTitle(QStringLiteral("About"));
    setClientSizeTwips(4950, 3525);
    QWidget *surface = client();

    Image1 = new QLabel(surface);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(QPixmap(QStringLiteral(":/images/banner_about.png")));
    placeTwips(Image1, 0, 0, 4950, 1350);

    // Labels on the left, values on the right, split by a vertical line.
    Label5 = makeLabel(surface, "Label5", QStringLiteral("Version"), StringId::About::Version, true);
    placeTwips(Label5, 240, 1530, 1440, 270);
    lblVersion = makeLabel(surface, "lblVersion", QStringLiteral("<Version>"), 0, true);
    placeTwips(lblVersion, 1920, 1530, 2790, 270);

    Label1 = makeLabel(surface, "Label1", QStringLiteral("Description:"), StringId::About::Description, false);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeTwips(Label1, 240, 2070, 1440, 270);
    lblDescription = makeLabel(surface, "lblDescription",
                               QStringLiteral("A program to edit palettes in GBA ROMs."), StringId::About::DescriptionText, false);
    lblDescription->setWordWrap(true);
    lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeTwips(lblDescription, 1920, 2070, 2790, 780);

    // Each row is left, top, width, height in twips. The last row is the upright line: at 1800 it
    // stands between the labels, which end at 240 + 1440 = 1680, and the values, which begin at
    // 1920.
    const int lines[4][4] = {{0, 1350, 4950, 15},     // under the banner
                             {240, 1935, 4470, 15},   // between version and description
                             {0, 2955, 4950, 15},     // above OK
                             {1800, 1470, 15, 1425}}; // between labels and values
    for (int i = 0; i < 4; ++i) {
        auto *line = new QFrame(surface);
        line->setObjectName(QStringLiteral("Line1(%1)").arg(i));
        // A QFrame without a frame shape draws nothing itself, so the line is its filled
        // background, in the Window colour set below.
        line->setAutoFillBackground(true);
        QPalette grey = line->palette();
        grey.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
        line->setPalette(grey);
        placeTwips(line, lines[i][0], lines[i][1], lines[i][2], lines[i][3]);
        Line1[i] = line;
    }

    cmdOK = new QPushButton(QStringLiteral("OK"), surface);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setAutoDefault(true);
    cmdOK->setDefault(true);
    placeTwips(cmdOK, 0, 3060, 4950, 465);
    cmdOK->setFocus();
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);

    Form_Load();
}

void frmAbout::Form_Load()
{
    LocalizeForm(this);
    // Set after LocalizeForm, so the version is the text that stays in place of the "<Version>"
    // placeholder.
    lblVersion->setText(QStringLiteral("%1.%2.%3")
                            .arg(ZIXARA_VERSION_MAJOR)
                            .arg(ZIXARA_VERSION_MINOR)
                            .arg(ZIXARA_VERSION_PATCH));
}

void frmAbout::cmdOK_Click() { close(); }

void frmAbout::keyPressEvent(QKeyEvent *event)
{
    // OK is both the default and the cancel button.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter on the numeric pad carries KeypadModifier, which is masked out and so still
        // counts. With any other modifier, such as Shift, the key goes on to the base class.
        if (event->modifiers() & ~Qt::KeypadModifier)
            break;
        cmdOK->click();
        return;
    default:
        break;
    }
    Form::keyPressEvent(event);
}

frmAbout *ShowAboutBox(FormRegistry &registry, QWidget *owner)
{
    frmAbout *box = registry.form<frmAbout>();
    showOwnedWindow(box, owner);
    return box;
}
