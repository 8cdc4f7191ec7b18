// The main window's controls and menus at their designed places.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFontMetricsF>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <algorithm>

#include "toolkit/modMain.h"
#include "editor/frmMain.h"
#include "rom/OffsetText.h"
#include "widgets/ColorGrid.h"
#include "widgets/CommandAction.h"
#include "widgets/PalettePanel.h"

namespace {

// Eight of the widest hexadecimal digits are wider than the designed offset box in some fonts:
// the digits are set closer by what is missing, so no digit of an offset is ever cut off.
void fitEightDigits(QLineEdit *box)
{
    // Fractional metrics are used because the shortfall is shared between eight digits, and
    // rounding to whole pixels could lose the last one. The box must already have its final width
    // and font when this runs.
    const QFontMetricsF metrics(box->font());
    // In a proportional font the digits differ in width, so the worst case is eight copies of the
    // widest one. Measuring a sample offset could pass while another still overflows.
    qreal widest = 0;
    for (const QChar digit : QStringLiteral("0123456789ABCDEF"))
        widest = std::max(widest, metrics.horizontalAdvance(digit));
    // The frame width depends on the style and on this very box, so the style is asked with an
    // option filled from the box instead of assuming a constant.
    QStyleOptionFrame frame;
    frame.initFrom(box);
    const int frameWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, box);
    // The line edit keeps 2 pixels each side inside its frame, and one for the cursor.
    const qreal room = box->width() - 2 * frameWidth - 2 * 2 - 1;
    // For example, a box 65 pixels wide with a frame of 2 has room for 65 - 4 - 4 - 1 = 56 pixels.
    // If the widest digit takes 8, the eight need 64 and 8 are missing.
    const qreal missing = 8 * widest - room;
    // Zero or less means the digits fit. Going on with a negative value would turn into positive
    // spacing and spread the digits apart.
    if (missing <= 0)
        return;
    // The change is made on a copy, because font() gives no way to alter the box's own font. It
    // takes effect when the copy is set back.
    QFont font = box->font();
    // Absolute spacing is added after each character, so a negative value pulls the next one
    // closer. With 8 pixels missing, each of the eight digits gives up 1.
    font.setLetterSpacing(QFont::AbsoluteSpacing, -missing / 8);
    box->setFont(font);
}
QFrame *separator(QWidget *parent, int x, int y, int width)
{
    // The parent owns the line, so nobody deletes it by hand. The helper gives it no object name;
    // a caller that needs one sets it afterwards.
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // The height is fixed at 30 twips, which is 2 pixels at 96 dpi: one for the dark and one for
    // the light edge of a sunken line.
    placeTwips(line, x, y, width, 30);
    return line;
}

// Makes a named button without a place or a command: the caller positions it, and its click is
// wired elsewhere, for several of them by the bindings at the end of buildMenus().
QToolButton *arrowButton(QWidget *parent, const QString &name, const QString &text)
{
    auto *button = named(new QToolButton(parent), name);
    button->setText(text);
    // The button can be reached with Tab, but a mouse click does not take the focus, so the box
    // being edited keeps it while the user steps.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}
}

// Creates the controls that buildMenus() binds to its commands and that the connect functions wire
// up, so it has to run before them. Places are in twips, relative to each control's parent: a
// control inside a group box moves with the box, one on the surface does not.
void frmMain::buildControls()
{
    QWidget *surface = client();

    imgBanner = named(new QLabel(surface), QStringLiteral("imgBanner"));
    // A resource that cannot be found gives a null pixmap without an error, and the banner just
    // stays empty.
    imgBanner->setPixmap(QPixmap(QStringLiteral(":/images/banner_main.png")));
    // The picture is stretched to the label, so its own pixel size does not matter, but its
    // proportions should match 7950 by 1680.
    imgBanner->setScaledContents(true);
    placeTwips(imgBanner, 0, 0, 7950, 1680);

    Frame1 = named(new QGroupBox(QStringLiteral("Palette Loading Options"), surface), QStringLiteral("Frame1"), StringId::Main::LoadingOptions);
    placeTwips(Frame1, 195, 1680, 5870, 1500);
    optSearch = named(new QRadioButton(QStringLiteral("Load by searching"), Frame1), QStringLiteral("optSearch"), StringId::Main::LoadBySearching);
    placeTwips(optSearch, 150, 300, 2250, 285);
    // Its Tag carries the caption id until localisation, then rememberedOffset.
    optOffset = named(new QRadioButton(QStringLiteral("Load from offset"), Frame1), QStringLiteral("optOffset"), StringId::Main::LoadFromOffset);
    placeTwips(optOffset, 150, 690, 2250, 285);
    // Radio buttons with the same parent exclude each other, so this also keeps optSearch off.
    // Exactly one mode is therefore chosen from the start, and both buttons must stay children of
    // Frame1.
    optOffset->setChecked(true);
    Label3 = named(new QLabel(QStringLiteral("Offset (Hex)"), Frame1), QStringLiteral("Label3"), StringId::Main::OffsetHex);
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeTwips(Label3, 2400, 370, 1230, 255);
    txtOffset = named(new QLineEdit(Frame1), QStringLiteral("txtOffset"), OffsetText::FromTheStart);
    // Eight hexadecimal digits are the most a 32-bit offset can have, up to FFFFFFFF.
    // fitEightDigits() counts on the same number, so the two change together.
    txtOffset->setMaxLength(8);
    txtOffset->setAlignment(Qt::AlignCenter);
    placeTwips(txtOffset, 4010, 355, 975, 285);
    // Has to follow placeTwips(), since the fit is worked out from the width of the box.
    fitEightDigits(txtOffset);
    Line1 = separator(Frame1, 120, 1050, 5630);
    Line1->setObjectName(QStringLiteral("Line1"));
    lblROMName = named(new QLabel(QStringLiteral("ROM: None"), Frame1), QStringLiteral("lblROMName"), StringId::Main::RomNone);
    // The same grey as greyText() returns, written a second time as a style sheet; a change of
    // shade has to be made in both places.
    lblROMName->setStyleSheet(QStringLiteral("color: #6d6d6d"));
    placeTwips(lblROMName, 150, 1140, 5600, 255);

    // The offset arrows and the layout box stand over the frame, in window coordinates.
    cmdPrevPal = arrowButton(surface, QStringLiteral("cmdPrevPal"), QStringLiteral("<"));
    // In window coordinates the offset box spans 195 + 4010 = 4205 to 5180, so this arrow ends 80
    // twips before it at 4125 and the next one starts 70 after it. Moving Frame1 or the box means
    // moving both arrows by hand. They are created after Frame1 because later siblings are stacked
    // on top; created earlier, they would be hidden behind it.
    placeTwips(cmdPrevPal, 3870, 2050, 255, 255);
    cmdNextPal = arrowButton(surface, QStringLiteral("cmdNextPal"), QStringLiteral(">"));
    placeTwips(cmdNextPal, 5250, 2050, 255, 255);
    chkCompressed = named(new QCheckBox(QStringLiteral("Compressed Palette (LZ77)"), surface), QStringLiteral("chkCompressed"), StringId::Main::CompressedPalette);
    placeTwips(chkCompressed, 2600, 2400, 3015, 255);

    cmdLoadPalette = named(new QPushButton(QStringLiteral("Load"), surface), QStringLiteral("cmdLoadPalette"), StringId::Main::Load);
    placeTwips(cmdLoadPalette, 6190, 2000, 1500, 450);
    cmdReplacePalette = named(new QPushButton(QStringLiteral("Replace"), surface), QStringLiteral("cmdReplacePalette"), StringId::Main::Replace);
    placeTwips(cmdReplacePalette, 6190, 2480, 1500, 450);

    Frame5 = named(new QGroupBox(QStringLiteral("Bookmarks"), surface), QStringLiteral("Frame5"), StringId::Bookmarks::Caption);
    placeTwips(Frame5, 195, 3240, 7600, 735);
    // Unlike the offset arrows, the bookmark arrows are children of their frame, so their places
    // are relative to Frame5.
    cmdPrevBookmark = arrowButton(Frame5, QStringLiteral("cmdPrevBookmark"), QStringLiteral("<"));
    placeTwips(cmdPrevBookmark, 150, 330, 255, 300);
    cboLoadedBookmark = named(new QComboBox(Frame5), QStringLiteral("cboLoadedBookmark"));
    cboLoadedBookmark->setEditable(true);
    // Text typed into the editable box is not added to the list on Enter; entries come from code
    // alone.
    cboLoadedBookmark->setInsertPolicy(QComboBox::NoInsert);
    placeTwips(cboLoadedBookmark, 450, 315, 2175, 330);
    cmdNextBookmark = arrowButton(Frame5, QStringLiteral("cmdNextBookmark"), QStringLiteral(">"));
    placeTwips(cmdNextBookmark, 2670, 330, 255, 300);
    cmdLoadBookmark = named(new QPushButton(QStringLiteral("Load"), Frame5), QStringLiteral("cmdLoadBookmark"), StringId::Bookmarks::Load);
    placeTwips(cmdLoadBookmark, 3000, 300, 1050, 360);
    cmdBookmarks = named(new QPushButton(QStringLiteral("Bookmarks..."), Frame5), QStringLiteral("cmdBookmarks"), StringId::Menu::Bookmarks);
    placeTwips(cmdBookmarks, 5970, 225, 1500, 450);

    // The panels are built here, between the bookmarks and the status frame, because Qt's default
    // tab order follows the order of creation.
    buildPalettePanels(surface);

    Frame4 = named(new QGroupBox(surface), QStringLiteral("Frame4"));
    placeTwips(Frame4, 195, 8025, 7600, 495);
    lblStatus = named(new QLabel(Frame4), QStringLiteral("lblStatus"));
    // This width is also the limit to which showStatus() shortens a text, so a narrower label
    // shows less of a long file name.
    placeTwips(lblStatus, 120, 150, 7360, 285);

    // The tab chain starts with the offset box, the layout and the commands; the grids follow.
    QWidget::setTabOrder(txtOffset, chkCompressed);
    // Each call puts its second control right after its first, so the calls build a chain and must
    // stay in this order, every link starting where the one before ended.
    QWidget::setTabOrder(chkCompressed, cmdLoadPalette);
    QWidget::setTabOrder(cmdLoadPalette, cmdReplacePalette);
}

// Builds the two panels, then copies the pointers to their inner controls into the window's own
// members, so that the rest of the window can use txtPrevPal or cmdNextChPal directly. Those
// members must not be used before this has run.
void frmMain::buildPalettePanels(QWidget *surface)
{
    prevPanel = new PalettePanel(QStringLiteral("Actual Palette"),
                                 {QStringLiteral("Frame2"), QStringLiteral("txtPrevPal"), QStringLiteral("picPrevPreview"),
                                  QStringLiteral("Label1"), QStringLiteral("cmdPrevPrPal"), QStringLiteral("txtPrevPalIndex"),
                                  QStringLiteral("cmdNextPrPal")},
                                 surface);
    chgPanel = new PalettePanel(QStringLiteral("Changed Palette"),
                                {QStringLiteral("Frame3"), QStringLiteral("txtChgPal"), QStringLiteral("picChgPreview"),
                                 QStringLiteral("Label2"), QStringLiteral("cmdPrevChPal"), QStringLiteral("txtChgPalIndex"),
                                 QStringLiteral("cmdNextChPal")},
                                surface);
    placeTwips(prevPanel, 195, 4035, 7600, 1935);
    // The second panel starts at 4035 + 1935 + 60 = 6030. The same gap of 60 separates the
    // bookmarks frame above and the status frame below, so a change of panel height shifts
    // everything under it.
    placeTwips(chgPanel, 195, 6030, 7600, 1935);
    setCaptionId(prevPanel, StringId::Main::ActualPalette);
    setCaptionId(chgPanel, StringId::Main::ChangedPalette);
    setCaptionId(prevPanel->indexLabel, StringId::Main::ActualIndex);
    setCaptionId(chgPanel->indexLabel, StringId::Main::ChangedIndex);

    // The window's names for each panel's controls.
    struct Names
    {
        // The panel is the source; the other members are references to the window's pointers.
        // Assigning through them fills the window's members even though each Names is const.
        PalettePanel *panel;
        QGroupBox *&frame;
        ColorGrid *&grid;
        std::array<QLineEdit *, ColorCount> &boxes;
        std::array<Swatch *, ColorCount> &swatches;
        QLabel *&label;
        QToolButton *&previous;
        QLineEdit *&index;
        QToolButton *&next;
    };
    for (const Names &n : {Names{prevPanel, Frame2, prevGrid, txtPrevPal, picPrevPreview, Label1, cmdPrevPrPal, txtPrevPalIndex, cmdNextPrPal},
                           Names{chgPanel, Frame3, chgGrid, txtChgPal, picChgPreview, Label2, cmdPrevChPal, txtChgPalIndex, cmdNextChPal}}) {
        // The panel is itself a group box, so Frame2 and prevPanel are one object under two types,
        // as are Frame3 and chgPanel.
        n.frame = n.panel;
        n.grid = n.panel->grid;
        // Needs n.grid from the line before. The arrays are copied, pointers and all, so the grid
        // must keep the same boxes and swatches for its whole life.
        n.boxes = n.grid->boxes;
        n.swatches = n.grid->swatches;
        n.label = n.panel->indexLabel;
        n.previous = n.panel->previous;
        n.index = n.panel->indexBox;
        n.next = n.panel->next;
    }

    // The tooltip property receives the number of a string id as text, not the wording itself.
    // Each id passed below is also that of the menu command the button is bound to, so tip and
    // command share one caption.
    auto picture = [](PalettePanel *panel, const QString &name, int tipId, int x, int y) {
        ImageButton *button = panel->addPicture(name, x, y);
        button->setProperty("ToolTipText", QString::number(tipId));
        return button;
    };
    imgImportPrevPal = picture(prevPanel, QStringLiteral("imgImportPrevPal"), StringId::Menu::ImportActual, 6045, 990);
    imgExportPrevPal = picture(prevPanel, QStringLiteral("imgExportPrevPal"), StringId::Menu::ExportActual, 6555, 990);
    imgAddBookmarks = picture(prevPanel, QStringLiteral("imgAddBookmarks"), StringId::Menu::AddToBookmarks, 7065, 990);
    imgCopyPal = picture(prevPanel, QStringLiteral("imgCopyPal"), StringId::Menu::CopyActual, 6045, 1440);
    imgClearPal = picture(prevPanel, QStringLiteral("imgClearPal"), StringId::Menu::ClearActual, 6555, 1440);
    imgImportChgPal = picture(chgPanel, QStringLiteral("imgImportChgPal"), StringId::Menu::ImportChanged, 6045, 990);
    imgExportChgPal = picture(chgPanel, QStringLiteral("imgExportChgPal"), StringId::Menu::ExportChanged, 6555, 990);
    imgClearPal2 = picture(chgPanel, QStringLiteral("imgClearPal2"), StringId::Menu::ClearChanged, 7065, 990);
}

// Needs the buttons from buildControls(), which are bound at the end. It must run before
// buildHistory() and buildTileView(), which append their items to mnuEdit and mnuView.
void frmMain::buildMenus()
{
    QMenuBar *bar = menuBar();
    mnuFile = subMenu(bar, QStringLiteral("mnuFile"), QStringLiteral("&File"), StringId::Menu::File);
    // A key sequence may be given to one command of the window alone: Qt treats a shared one as
    // ambiguous and triggers neither. Undo, redo and the tile view claim further sequences outside
    // this function.
    mnuOpenROM = menuItem(mnuFile, QStringLiteral("mnuOpenROM"), QStringLiteral("Open ROM..."), StringId::Menu::OpenRom, QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuFile->addSeparator();
    mnuExit = menuItem(mnuFile, QStringLiteral("mnuExit"), QStringLiteral("Exit"), StringId::Menu::Exit, QKeySequence(Qt::CTRL | Qt::Key_Q));

    mnuEdit = subMenu(bar, QStringLiteral("mnuEdit"), QStringLiteral("&Edit"), StringId::Menu::Edit);
    mnuActualPalette = subMenu(mnuEdit, QStringLiteral("mnuActualPalette"), QStringLiteral("Actual Palette"), StringId::Menu::EditActual);
    mnuCopyPal = menuItem(mnuActualPalette, QStringLiteral("mnuCopyPal"), QStringLiteral("Copy"), StringId::Menu::CopyActual);
    mnuClearPal = menuItem(mnuActualPalette, QStringLiteral("mnuClearPal"), QStringLiteral("Clear"), StringId::Menu::ClearActual);
    mnuActualPalette->addSeparator();
    mnuImportPrevPal = menuItem(mnuActualPalette, QStringLiteral("mnuImportPrevPal"), QStringLiteral("Import..."), StringId::Menu::ImportActual);
    mnuExportPrevPal = menuItem(mnuActualPalette, QStringLiteral("mnuExportPrevPal"), QStringLiteral("Export..."), StringId::Menu::ExportActual);
    mnuActualPalette->addSeparator();
    mnuAddBookmarks = menuItem(mnuActualPalette, QStringLiteral("mnuAddBookmarks"), QStringLiteral("Add to Bookmarks"), StringId::Menu::AddToBookmarks);
    mnuChangedPalette = subMenu(mnuEdit, QStringLiteral("mnuChangedPalette"), QStringLiteral("Changed Palette"), StringId::Menu::EditChanged);
    mnuClearPal2 = menuItem(mnuChangedPalette, QStringLiteral("mnuClearPal2"), QStringLiteral("Clear"), StringId::Menu::ClearChanged);
    mnuChangedPalette->addSeparator();
    mnuImportChgPal = menuItem(mnuChangedPalette, QStringLiteral("mnuImportChgPal"), QStringLiteral("Import..."), StringId::Menu::ImportChanged);
    mnuExportChgPal = menuItem(mnuChangedPalette, QStringLiteral("mnuExportChgPal"), QStringLiteral("Export..."), StringId::Menu::ExportChanged);

    mnuView = subMenu(bar, QStringLiteral("mnuView"), QStringLiteral("&View"), StringId::Menu::View);
    mnuNextPal = menuItem(mnuView, QStringLiteral("mnuNextPal"), QStringLiteral("Load Next Palette"), StringId::Menu::LoadNextPalette, QKeySequence(Qt::CTRL | Qt::Key_N));
    mnuPrevPal = menuItem(mnuView, QStringLiteral("mnuPrevPal"), QStringLiteral("Load Previous Palette"), StringId::Menu::LoadPreviousPalette, QKeySequence(Qt::CTRL | Qt::Key_P));
    mnuView->addSeparator();
    // Not to be confused with mnuActualPalette: that submenu belongs to Edit and acts on colours,
    // this one belongs to View and moves between indexes. The Changed pair is split the same way.
    mnuActualPal = subMenu(mnuView, QStringLiteral("mnuActualPal"), QStringLiteral("Actual Palette"), StringId::Menu::ViewActual);
    mnuNextPrPal = menuItem(mnuActualPal, QStringLiteral("mnuNextPrPal"), QStringLiteral("Next Index"), StringId::Menu::NextActualIndex);
    mnuPrevPrPal = menuItem(mnuActualPal, QStringLiteral("mnuPrevPrPal"), QStringLiteral("Previous Index"), StringId::Menu::PreviousActualIndex);
    mnuActualPal->addSeparator();
    mnuGotoPrev = menuItem(mnuActualPal, QStringLiteral("mnuGotoPrev"), QStringLiteral("Goto Index..."), StringId::Menu::GotoActualIndex);
    mnuChangedPal = subMenu(mnuView, QStringLiteral("mnuChangedPal"), QStringLiteral("Changed Palette"), StringId::Menu::ViewChanged);
    mnuNextChPal = menuItem(mnuChangedPal, QStringLiteral("mnuNextChPal"), QStringLiteral("Next Index"), StringId::Menu::NextChangedIndex);
    mnuPrevChPal = menuItem(mnuChangedPal, QStringLiteral("mnuPrevChPal"), QStringLiteral("Previous Index"), StringId::Menu::PreviousChangedIndex);
    mnuChangedPal->addSeparator();
    mnuGotoChg = menuItem(mnuChangedPal, QStringLiteral("mnuGotoChg"), QStringLiteral("Goto Index..."), StringId::Menu::GotoChangedIndex);
    mnuView->addSeparator();
    mnuBookmarks = menuItem(mnuView, QStringLiteral("mnuBookmarks"), QStringLiteral("Bookmarks..."), StringId::Menu::Bookmarks, QKeySequence(Qt::CTRL | Qt::Key_B));

    mnuTools = subMenu(bar, QStringLiteral("mnuTools"), QStringLiteral("&Tools"), StringId::Menu::Tools);
    mnuColorPicker = menuItem(mnuTools, QStringLiteral("mnuColorPicker"), QStringLiteral("Color picker"), StringId::Menu::ColorPicker, QKeySequence(Qt::CTRL | Qt::Key_T));
    mnuCalc = menuItem(mnuTools, QStringLiteral("mnuCalc"), QStringLiteral("RGB/GBA Converter"), StringId::Menu::Converter);
    mnuGradient = menuItem(mnuTools, QStringLiteral("mnuGradient"), QStringLiteral("Gradient-o-matic"), StringId::Menu::Gradient, QKeySequence(Qt::CTRL | Qt::Key_G));

    mnuHelp = subMenu(bar, QStringLiteral("mnuHelp"), QStringLiteral("&Help"), StringId::Menu::Help);
    mnuReadme = menuItem(mnuHelp, QStringLiteral("mnuReadme"), QStringLiteral("Readme"), StringId::Menu::Readme, QKeySequence(Qt::Key_F1));
    mnuAbout = menuItem(mnuHelp, QStringLiteral("mnuAbout"), QStringLiteral("About"), StringId::Menu::About);

    // The scope popups: never in the menu bar, shown on a right-click of their image button.
    auto popup = [this](const QString &name, std::array<QAction *, 2> &items, const QString &itemName) {
        // The window owns the popup, as no menu bar or parent menu takes it in.
        auto *menu = new QMenu(this);
        menu->setObjectName(name);
        menu->menuAction()->setObjectName(name);
        // The position in the array has a meaning: connectIndexHandlers() passes it on to the
        // click handler, 0 for all palettes and 1 for the active one.
        items[0] = menuItem(menu, itemName + QStringLiteral("(0)"), QStringLiteral("All Palettes"), StringId::Menu::AllPalettes);
        items[1] = menuItem(menu, itemName + QStringLiteral("(1)"), QStringLiteral("Only Active Palette"), StringId::Menu::OnlyActivePalette);
        for (QAction *item : items)
            item->setCheckable(true);
        // Exactly one of the two must start out checked. No action group keeps them exclusive; a
        // click inverts both marks, so two equal marks would stay equal for good.
        items[1]->setChecked(true);
        return menu;
    };
    mnuClearOptions = popup(QStringLiteral("mnuClearOptions"), mnuAllPalettes, QStringLiteral("mnuAllPalettes"));
    mnuClearOptions2 = popup(QStringLiteral("mnuClearOptions2"), mnuAllPalettes2, QStringLiteral("mnuAllPalettes2"));
    mnuCopyOptions = popup(QStringLiteral("mnuCopyOptions"), mnuCopyAllPalettes, QStringLiteral("mnuCopyAllPalettes"));

    // Buttons that repeat a menu command follow its availability.
    bindButtonToAction(cmdPrevPal, mnuPrevPal);
    bindButtonToAction(cmdNextPal, mnuNextPal);
    bindButtonToAction(cmdPrevPrPal, mnuPrevPrPal);
    bindButtonToAction(cmdNextPrPal, mnuNextPrPal);
    bindButtonToAction(cmdPrevChPal, mnuPrevChPal);
    bindButtonToAction(cmdNextChPal, mnuNextChPal);
    bindButtonToAction(cmdBookmarks, mnuBookmarks);
    // The number picks a pair of pictures, not a button, so buttons with the same kind of command
    // share one: both Clear buttons use 1.
    const struct { ImageButton *button; QAction *command; int picture; } images[] = {
        {imgCopyPal, mnuCopyPal, 0},        {imgClearPal, mnuClearPal, 1},
        {imgClearPal2, mnuClearPal2, 1},    {imgImportPrevPal, mnuImportPrevPal, 2},
        {imgImportChgPal, mnuImportChgPal, 2}, {imgExportPrevPal, mnuExportPrevPal, 3},
        {imgExportChgPal, mnuExportChgPal, 3}, {imgAddBookmarks, mnuAddBookmarks, 4},
    };
    // Runs before the loop that hands the pictures out. For k = 3 it loads cmd3.png and
    // cmd3_off.png; a further picture needs a higher limit here, room in both arrays and two more
    // resources.
    for (int k = 0; k < 5; ++k) {
        imgEnabled[k] = QPixmap(QStringLiteral(":/images/cmd%1.png").arg(k));
        imgDisabled[k] = QPixmap(QStringLiteral(":/images/cmd%1_off.png").arg(k));
    }
    for (const auto &image : images) {
        image.button->setPictures(imgEnabled[image.picture], imgDisabled[image.picture]);
        // The table pairs each button with its command, so a picture button added to a panel also
        // needs a row there to get its pictures and to follow its menu item.
        bindButtonToAction(image.button, image.command);
    }
}
