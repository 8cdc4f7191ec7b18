/*
 * Lets the user pick colours from a picture and searches the open ROM for palettes that hold them.
 * A picture from a file or the clipboard goes to the canvas, whose selectionChanged signal makes
 * fillColours count the selected colours and list them with ticks. ticksChanged keeps the number
 * of colours needed and the Find button in step with those ticks. On Find, query gathers the
 * ticked colours and both options, and the results window runs the search. The list is the only
 * store of the chosen colours: each item carries its 15-bit value under UserRole.
 */
#include "find/frmPictureFind.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QVBoxLayout>

#include "editor/MainWindowDoor.h"
#include "find/PictureCanvas.h"
#include "find/frmFindResults.h"
#include "rom/PaletteFind.h"
#include "rom/PictureColours.h"
#include "toolkit/Dialogs.h"
#include "toolkit/FormRegistry.h"
#include "toolkit/Strings.h"
#include "toolkit/clsCommonDialog.h"

namespace {

// How the GBA shows a colour: each 5-bit channel c as c << 3 | c >> 2.
QColor shownColour(quint16 colour)
{
    // Channel 0 is red in the lowest five bits, then green and blue. Repeating the top bits at the
    // bottom stretches 0-31 over the full 0-255: 31 gives 248 | 7 = 255 and 16 gives 128 | 4 =
    // 132. So 0x7C1F becomes (255, 0, 255).
    const auto channel = [colour](int which) {
        const int c = (colour >> (5 * which)) & 0x1F;
        return c << 3 | c >> 2;
    };
    return QColor(channel(0), channel(1), channel(2));
}

QIcon swatchIcon(quint16 colour)
{
    QPixmap swatch(20, 14);
    swatch.fill(shownColour(colour));
    QPainter painter(&swatch);
    painter.setPen(QColor(0x60, 0x60, 0x60));
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    return QIcon(swatch);
}

// Every format Qt reads, for the open dialog.
QString picturePatterns()
{
    // Gives a list such as *.png;*.bmp, made from the formats the installed Qt plugins can read.
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return patterns.join(u';');
}

} // namespace

frmPictureFind::frmPictureFind(FormRegistry &registry, QWidget *owner) : Form(registry, owner)
{
    setObjectName(QStringLiteral("frmPictureFind"));
    setWindowFlags(Qt::Window);
    setWindowTitle(Str(StringId::Find::PictureCaption));
    closeOnEscape(this);
    QWidget *surface = client();
    auto *layout = new QVBoxLayout(surface);

    auto *top = new QHBoxLayout;
    cmdOpenPicture = new QPushButton(Str(StringId::Find::OpenPicture), surface);
    cmdOpenPicture->setObjectName(QStringLiteral("cmdOpenPicture"));
    lblZoom = new QLabel(Str(StringId::Find::Zoom), surface);
    lblZoom->setObjectName(QStringLiteral("lblZoom"));
    spnZoom = new QSpinBox(surface);
    spnZoom->setObjectName(QStringLiteral("spnZoom"));
    spnZoom->setRange(PictureCanvas::MinZoom, PictureCanvas::MaxZoom);
    spnZoom->setSuffix(QStringLiteral("\u00D7"));
    spnZoom->setValue(4);
    lblZoom->setBuddy(spnZoom);
    top->addWidget(cmdOpenPicture);
    top->addSpacing(12);
    top->addWidget(lblZoom);
    top->addWidget(spnZoom);
    top->addStretch(1);
    layout->addLayout(top);

    auto *splitter = new QSplitter(surface);
    scrPicture = new QScrollArea(splitter);
    scrPicture->setObjectName(QStringLiteral("scrPicture"));
    scrPicture->setBackgroundRole(QPalette::Dark);
    // Made without a parent because setWidget hands it to the scroll area, which then owns it.
    picCanvas = new PictureCanvas;
    scrPicture->setWidget(picCanvas);
    auto *side = new QWidget(splitter);
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    lstColours = new QListWidget(side);
    lstColours->setObjectName(QStringLiteral("lstColours"));
    lstColours->setMinimumWidth(190);
    lblMoreColours = new QLabel(side);
    lblMoreColours->setObjectName(QStringLiteral("lblMoreColours"));
    lblMoreColours->setWordWrap(true);
    lblMoreColours->hide();
    auto *options = new QHBoxLayout;
    lblTolerance = new QLabel(Str(StringId::Find::Tolerance), side);
    lblTolerance->setObjectName(QStringLiteral("lblTolerance"));
    cboTolerance = new QComboBox(side);
    cboTolerance->setObjectName(QStringLiteral("cboTolerance"));
    cboTolerance->addItems({Str(StringId::Find::Exact), Str(StringId::Find::WithinOne), Str(StringId::Find::WithinTwo)});
    lblTolerance->setBuddy(cboTolerance);
    options->addWidget(lblTolerance);
    options->addWidget(cboTolerance, 1);
    auto *needed = new QHBoxLayout;
    lblNeeded = new QLabel(Str(StringId::Find::ColoursNeeded), side);
    lblNeeded->setObjectName(QStringLiteral("lblNeeded"));
    spnNeeded = new QSpinBox(side);
    spnNeeded->setObjectName(QStringLiteral("spnNeeded"));
    // Only a starting range; fillColours and ticksChanged move the upper end with the number of
    // ticks.
    spnNeeded->setRange(1, 1);
    lblNeeded->setBuddy(spnNeeded);
    needed->addWidget(lblNeeded);
    needed->addWidget(spnNeeded, 1);
    cmdFind = new QPushButton(Str(StringId::Find::Find), side);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    cmdFind->setDefault(true);
    sideLayout->addWidget(lstColours, 1);
    sideLayout->addWidget(lblMoreColours);
    sideLayout->addLayout(options);
    sideLayout->addLayout(needed);
    sideLayout->addWidget(cmdFind);
    splitter->addWidget(scrPicture);
    splitter->addWidget(side);
    // The picture takes the extra width when the window grows, while the side panel keeps its own.
    splitter->setStretchFactor(0, 1);
    layout->addWidget(splitter, 1);

    lblHint = new QLabel(Str(StringId::Find::PictureHint), surface);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    layout->addWidget(lblHint);
    resize(860, 560);

    connect(cmdOpenPicture, &QPushButton::clicked, this, &frmPictureFind::cmdOpenPicture_Click);
    connect(cmdFind, &QPushButton::clicked, this, &frmPictureFind::cmdFind_Click);
    // Connected after spnZoom got its first value, so that value did not reach the canvas; the
    // setZoom call at the end of the constructor passes it on.
    connect(spnZoom, &QSpinBox::valueChanged, picCanvas, &PictureCanvas::setZoom);
    connect(picCanvas, &PictureCanvas::selectionChanged, this, &frmPictureFind::fillColours);
    // itemChanged also fires for the data, flags and ticks that fillColours sets itself. The flag
    // holds those back, or the number needed would be adjusted to a half-filled list.
    connect(lstColours, &QListWidget::itemChanged, this, [this] {
        if (!filling)
            ticksChanged();
    });
    auto *paste = new QShortcut(QKeySequence::Paste, this);
    connect(paste, &QShortcut::activated, this, &frmPictureFind::pastePicture);
    picCanvas->setZoom(spnZoom->value());
    // No signal has fired yet, so this call brings the list, the number needed and the Find button
    // into their first state.
    fillColours();
}

frmPictureFind *frmPictureFind::Show(FormRegistry &registry, QWidget *owner)
{
    frmPictureFind *window = registry.form<frmPictureFind>();
    showOwnedWindow(window, owner);
    return window;
}

bool frmPictureFind::openPicture(const QString &path)
{
    QImageReader reader(path);
    // Applies the orientation stored in the file, so that a rotated photo appears upright.
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    // A file that cannot be read leaves the picture and selection already shown in place.
    if (picture.isNull()) {
        registry().dialogs().warning(this, Str(StringId::Find::NotAPicture).arg(QDir::toNativeSeparators(path)));
        return false;
    }
    setPicture(picture);
    return true;
}

void frmPictureFind::setPicture(const QImage &picture)
{
    // The canvas drops its selection and emits selectionChanged, which refills the colour list; no
    // call to fillColours is needed here.
    picCanvas->setPicture(picture);
    picCanvas->adjustSize();
}

bool frmPictureFind::pastePicture()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // The clipboard may offer no data at all or data without an image; both end as a null image
    // and the one warning below.
    const QImage picture = data && data->hasImage() ? qvariant_cast<QImage>(data->imageData()) : QImage();
    if (picture.isNull()) {
        registry().dialogs().warning(this, Str(StringId::Find::NoPictureOnClipboard));
        return false;
    }
    setPicture(picture);
    return true;
}

void frmPictureFind::cmdOpenPicture_Click()
{
    clsCommonDialog dialog(*registry().context().chooser);
    QString title = Str(StringId::Find::OpenPicture);
    title.remove(QStringLiteral("..."));
    const QString path = dialog.ShowOpen(this, title, QString(),
                                         Str(StringId::Find::PictureFilter) + u'|' + picturePatterns() + u'|',
                                         clsCommonDialog::openFlags);
    if (!path.isEmpty())
        openPicture(path);
}

void frmPictureFind::fillColours()
{
    const std::vector<PictureColours::Counted> colours = PictureColours::ColoursIn(picCanvas->picture(), picCanvas->selection());
    filling = true;
    lstColours->clear();
    // The first MaxTicked entries get a tick, which relies on ColoursIn returning the most
    // frequent colours first.
    for (size_t k = 0; k < colours.size(); ++k) {
        auto *item = new QListWidgetItem(swatchIcon(colours[k].colour),
                                         PaletteFind::CodeOf(colours[k].colour) + QStringLiteral("   ")
                                             + Str(StringId::Find::Pixels).arg(colours[k].pixels),
                                         lstColours);
        item->setData(Qt::UserRole, int(colours[k].colour));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The background's colour can be left out by its tick; past 16 only the most frequent count.
        item->setCheckState(k < size_t(MaxTicked) ? Qt::Checked : Qt::Unchecked);
    }
    filling = false;
    // The note appears only when some colours had to stay unticked: with a limit of 16, it shows
    // for 17 colours and not for 16.
    lblMoreColours->setVisible(colours.size() > size_t(MaxTicked));
    lblMoreColours->setText(Str(StringId::Find::MostFrequentTicked).arg(colours.size()));
    // A new selection asks for all its colours.
    spnNeeded->setRange(1, std::max(1, tickedCount()));
    // With the value at its maximum, ticksChanged below takes it as "all of them" and leaves it
    // there.
    spnNeeded->setValue(spnNeeded->maximum());
    ticksChanged();
}

int frmPictureFind::tickedCount() const
{
    int count = 0;
    for (int k = 0; k < lstColours->count(); ++k)
        count += lstColours->item(k)->checkState() == Qt::Checked;
    return count;
}

void frmPictureFind::ticksChanged()
{
    // "All of them" stays all of them as ticks come and go.
    const bool all = spnNeeded->value() == spnNeeded->maximum();
    // The maximum had to be compared before the range changes, because setRange pulls the value
    // down with it. At 5 of 5, a sixth tick moves the value to 6; at 3 of 5 it stays 3. Unticking
    // down to 2 pulls that 3 to 2, which from then on counts as all.
    const int count = tickedCount();
    // The range never falls below 1, even with no tick; the disabled Find button covers that case.
    spnNeeded->setRange(1, std::max(1, count));
    if (all)
        spnNeeded->setValue(spnNeeded->maximum());
    cmdFind->setEnabled(count >= 1);
}

ColourSetSearch::Query frmPictureFind::query() const
{
    ColourSetSearch::Query query;
    for (int k = 0; k < lstColours->count(); ++k) {
        const QListWidgetItem *item = lstColours->item(k);
        if (item->checkState() == Qt::Checked)
            query.colours.push_back(quint16(item->data(Qt::UserRole).toInt()));
    }
    // The index is the tolerance itself: Exact, WithinOne and WithinTwo were added as 0, 1 and 2,
    // so their order must not change.
    query.tolerance = cboTolerance->currentIndex();
    query.minimum = spnNeeded->value();
    return query;
}

void frmPictureFind::cmdFind_Click()
{
    const ColourSetSearch::Query wanted = query();
    // The user can tick more than MaxTicked by hand. The Find button stays enabled then, and the
    // excess is turned down here with a message.
    if (wanted.colours.empty() || wanted.colours.size() > size_t(MaxTicked)) {
        registry().dialogs().warning(this, Str(StringId::Find::TickColours));
        return;
    }
    MainWindowDoor *door = MainWindowDoor::find(registry());
    // The search reads the ROM file of the main window, so it needs both that window and an open
    // ROM.
    if (!door || door->romPath().isEmpty()) {
        registry().dialogs().warning(this, Str(StringId::Find::OpenRomFirst));
        return;
    }
    // The results window is owned by the main window rather than by this one, and it is shown
    // before the search starts.
    frmFindResults::Show(registry(), door->mainWidget())->startColourSet(door->romPath(), wanted);
}
