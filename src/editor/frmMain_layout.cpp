// The main window's controls and menus at their designed places.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "app/modMain.h"
#include "editor/frmMain.h"
#include "widgets/ColorGrid.h"
#include "widgets/CommandAction.h"

namespace {
// Draws a thin sunken rule as a child of the given parent, so the parent deletes it and a caller
// with no further use for the line may drop the result, as buildIndexPanel does.
QFrame *separator(QWidget *parent, int x, int y, int width)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    placeTwips(line, x, y, width, 30);
    return line;
}

// The caller places the button and stores it. Since buildMenus ties each arrow to a menu item, the
// button itself gets no click handler here.
QToolButton *arrowButton(QWidget *parent, const QString &name, const QString &text)
{
    auto *button = named(new QToolButton(parent), name);
    button->setText(text);
    // Tab focus only: a mouse press on the arrow leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

// The menu owns the new action. The help context id is kept as a dynamic property on the action,
// so it can be read back by name without a table of its own.
QAction *menuItem(QMenu *menu, const QString &name, const QString &caption, int helpContextId,
                  const QKeySequence &shortcut = QKeySequence())
{
    QAction *item = menu->addAction(caption);
    item->setObjectName(name);
    item->setProperty("HelpContextID", helpContextId);
    // Without a shortcut argument the sequence is empty and the action is left as Qt made it.
    if (!shortcut.isEmpty())
        item->setShortcut(shortcut);
    return item;
}

// Adds a menu either to the menu bar or below another menu, which is why the parent comes in as a
// plain QWidget.
QMenu *subMenu(QWidget *parentMenuOrBar, const QString &name, const QString &caption, int helpContextId)
{
    QMenu *menu = nullptr;
    // Anything that is not a menu bar is taken to be a QMenu without a check, so a caller must
    // pass one of these two types and never null.
    if (auto *bar = qobject_cast<QMenuBar *>(parentMenuOrBar))
        menu = bar->addMenu(caption);
    else
        menu = static_cast<QMenu *>(parentMenuOrBar)->addMenu(caption);
    // The menu and the action that stands for it in its parent share one name; a lookup by name
    // has to ask for the type as well.
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    if (helpContextId)
        menu->menuAction()->setProperty("HelpContextID", helpContextId);
    return menu;
}
}

// Has to run before buildMenus, which binds the buttons made here to their commands. The
// coordinates are twips, 1440 to the inch: at 96 dots per inch 15 twips are one pixel, so the
// banner's 7950 by 1680 come to 530 by 112 pixels. A child of a frame is placed from the frame's
// own corner.
void frmMain::buildControls()
{
    QWidget *surface = client();

    imgBanner = named(new QLabel(surface), QStringLiteral("imgBanner"));
    imgBanner->setPixmap(QPixmap(QStringLiteral(":/images/banner_main.png")));
    imgBanner->setScaledContents(true);
    placeTwips(imgBanner, 0, 0, 7950, 1680);

    // The frames stand in one column with 60 twips between them: this one ends at 1680 + 1500 =
    // 3180 and Frame5 starts at 3240. A change to one height therefore means moving every frame
    // below it.
    Frame1 = named(new QGroupBox(QStringLiteral("Palette Loading Options"), surface), QStringLiteral("Frame1"), QStringLiteral("1000"));
    placeTwips(Frame1, 195, 1680, 5870, 1500);
    optSearch = named(new QRadioButton(QStringLiteral("Load by searching"), Frame1), QStringLiteral("optSearch"), QStringLiteral("1001"));
    placeTwips(optSearch, 150, 300, 2250, 285);
    // Its Tag carries the caption id until localisation, then rememberedOffset.
    optOffset = named(new QRadioButton(QStringLiteral("Load from offset"), Frame1), QStringLiteral("optOffset"), QStringLiteral("1002"));
    placeTwips(optOffset, 150, 690, 2250, 285);
    // The form starts in offset mode. Both radio buttons have the same parent, so Qt keeps them
    // exclusive and checking one clears the other. No handler runs yet, as connectPaletteHandlers
    // needs buttons that are only made further down.
    optOffset->setChecked(true);
    Label3 = named(new QLabel(QStringLiteral("Offset (Hex)"), Frame1), QStringLiteral("Label3"), QStringLiteral("1003"));
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeTwips(Label3, 2400, 370, 1230, 255);
    txtOffset = named(new QLineEdit(Frame1), QStringLiteral("txtOffset"), QStringLiteral("0"));
    // Eight hex digits cover a 32-bit offset. Qt cuts a longer paste to eight characters before
    // txtOffset_Change sees it; a notation such as 0x1000 has six and arrives whole.
    txtOffset->setMaxLength(8);
    txtOffset->setAlignment(Qt::AlignCenter);
    placeTwips(txtOffset, 4010, 355, 975, 285);
    Line1 = separator(Frame1, 120, 1050, 5630);
    Line1->setObjectName(QStringLiteral("Line1"));
    lblROMName = named(new QLabel(QStringLiteral("ROM: None"), Frame1), QStringLiteral("lblROMName"), QStringLiteral("1027"));
    // The same grey as greyText(), 6d in each channel; change the two together.
    lblROMName->setStyleSheet(QStringLiteral("color: #6d6d6d"));
    placeTwips(lblROMName, 150, 1140, 5600, 255);

    // The offset arrows and the layout box stand over the frame, in window coordinates.
    cmdPrevPal = arrowButton(surface, QStringLiteral("cmdPrevPal"), QStringLiteral("<"));
    // Measured from Frame1 at 195, 1680, this is 3675, 370: just left of the offset box, which
    // starts at 4010. The other arrow comes to 5055, right of the box's end at 4985. Moving Frame1
    // does not carry these controls along. They are made after it, and a later sibling is stacked
    // on top.
    placeTwips(cmdPrevPal, 3870, 2050, 255, 255);
    cmdNextPal = arrowButton(surface, QStringLiteral("cmdNextPal"), QStringLiteral(">"));
    placeTwips(cmdNextPal, 5250, 2050, 255, 255);
    chkCompressed = named(new QCheckBox(QStringLiteral("Compressed Palette (LZ77)"), surface), QStringLiteral("chkCompressed"), QStringLiteral("1004"));
    placeTwips(chkCompressed, 2600, 2400, 3015, 255);

    cmdLoadPalette = named(new QPushButton(QStringLiteral("Load"), surface), QStringLiteral("cmdLoadPalette"), QStringLiteral("1005"));
    placeTwips(cmdLoadPalette, 6190, 2000, 1500, 450);
    cmdReplacePalette = named(new QPushButton(QStringLiteral("Replace"), surface), QStringLiteral("cmdReplacePalette"), QStringLiteral("1006"));
    placeTwips(cmdReplacePalette, 6190, 2480, 1500, 450);

    Frame5 = named(new QGroupBox(QStringLiteral("Bookmarks"), surface), QStringLiteral("Frame5"), QStringLiteral("5000"));
    placeTwips(Frame5, 195, 3240, 7600, 735);
    cmdPrevBookmark = arrowButton(Frame5, QStringLiteral("cmdPrevBookmark"), QStringLiteral("<"));
    placeTwips(cmdPrevBookmark, 150, 330, 255, 300);
    cboLoadedBookmark = named(new QComboBox(Frame5), QStringLiteral("cboLoadedBookmark"));
    cboLoadedBookmark->setEditable(true);
    // Text typed into the box, or set by code, does not become an entry of the list when Enter is
    // pressed.
    cboLoadedBookmark->setInsertPolicy(QComboBox::NoInsert);
    placeTwips(cboLoadedBookmark, 450, 315, 2175, 330);
    cmdNextBookmark = arrowButton(Frame5, QStringLiteral("cmdNextBookmark"), QStringLiteral(">"));
    placeTwips(cmdNextBookmark, 2670, 330, 255, 300);
    cmdLoadBookmark = named(new QPushButton(QStringLiteral("Load"), Frame5), QStringLiteral("cmdLoadBookmark"), QStringLiteral("5014"));
    placeTwips(cmdLoadBookmark, 3000, 300, 1050, 360);
    cmdBookmarks = named(new QPushButton(QStringLiteral("Bookmarks..."), Frame5), QStringLiteral("cmdBookmarks"), QStringLiteral("31"));
    placeTwips(cmdBookmarks, 5970, 225, 1500, 450);

    Frame2 = named(new QGroupBox(QStringLiteral("Actual Palette"), surface), QStringLiteral("Frame2"), QStringLiteral("1007"));
    placeTwips(Frame2, 195, 4035, 7600, 1935);
    prevGrid = new ColorGrid(QStringLiteral("txtPrevPal"), QStringLiteral("picPrevPreview"), Frame2);
    prevGrid->move(twips(240), twips(420));
    // The form's arrays are filled from the grid, so txtPrevPal[c] is the grid's own box c. Text
    // goes through these arrays, while Replace asks prevGrid for the back colour of the same cell.
    txtPrevPal = prevGrid->boxes;
    picPrevPreview = prevGrid->swatches;
    buildIndexPanel(Frame2, true);

    Frame3 = named(new QGroupBox(QStringLiteral("Changed Palette"), surface), QStringLiteral("Frame3"), QStringLiteral("1010"));
    placeTwips(Frame3, 195, 6030, 7600, 1935);
    chgGrid = new ColorGrid(QStringLiteral("txtChgPal"), QStringLiteral("picChgPreview"), Frame3);
    chgGrid->move(twips(240), twips(420));
    txtChgPal = chgGrid->boxes;
    picChgPreview = chgGrid->swatches;
    buildIndexPanel(Frame3, false);

    Frame4 = named(new QGroupBox(surface), QStringLiteral("Frame4"));
    placeTwips(Frame4, 195, 8025, 7600, 495);

    // The tab chain starts with the offset box, the layout and the commands; the grids follow.
    QWidget::setTabOrder(txtOffset, chkCompressed);
    // Each call puts its second widget straight after its first, so the pairs have to be given in
    // the order of the chain.
    QWidget::setTabOrder(chkCompressed, cmdLoadPalette);
    QWidget::setTabOrder(cmdLoadPalette, cmdReplacePalette);
}

// Builds the right-hand side of either palette frame. The shared controls are made once as locals,
// under names chosen by the flag, and stored in the members of that side at the end. Each side
// must be built exactly once, or its members point to the later set.
void frmMain::buildIndexPanel(QGroupBox *frame, bool actual)
{
    const QString label = actual ? QStringLiteral("Label1") : QStringLiteral("Label2");
    QLabel *index = named(new QLabel(QStringLiteral("Index"), frame), label, actual ? QStringLiteral("1008") : QStringLiteral("1011"));
    index->setAlignment(Qt::AlignCenter);
    placeTwips(index, 6000, 225, 1455, 225);
    QToolButton *prev = arrowButton(frame, actual ? QStringLiteral("cmdPrevPrPal") : QStringLiteral("cmdPrevChPal"), QStringLiteral("<"));
    placeTwips(prev, 6000, 480, 255, 285);
    auto *box = named(new QLineEdit(QStringLiteral("1"), frame), actual ? QStringLiteral("txtPrevPalIndex") : QStringLiteral("txtChgPalIndex"));
    box->setAlignment(Qt::AlignCenter);
    // The index is not typed here: the arrows and Go to set it from code, which still raises
    // textChanged on a disabled box.
    box->setEnabled(false);
    placeTwips(box, 6300, 480, 855, 285);
    QToolButton *next = arrowButton(frame, actual ? QStringLiteral("cmdNextPrPal") : QStringLiteral("cmdNextChPal"), QStringLiteral(">"));
    placeTwips(next, 7200, 480, 255, 285);
    separator(frame, 6000, 870, 1455);

    // The tip id is the same number as the help context id of the menu item the button repeats,
    // for instance 8 for importing the actual palette. The buttons are 360 twips square in columns
    // 510 apart: 6045, 6555, 7065.
    auto image = [frame](const QString &name, const QString &tipId, int x, int y) {
        auto *button = named(new ImageButton(frame), name);
        button->setProperty("ToolTipText", tipId);
        placeTwips(button, x, y, 360, 360);
        return button;
    };
    if (actual) {
        Label1 = index;
        cmdPrevPrPal = prev;
        txtPrevPalIndex = box;
        // The box got its text in the constructor, before txtPrevPalIndex_Change was connected, so
        // the tag that handler keeps equal to the text is set by hand this once.
        setTag(txtPrevPalIndex, QStringLiteral("1"));
        cmdNextPrPal = next;
        imgImportPrevPal = image(QStringLiteral("imgImportPrevPal"), QStringLiteral("8"), 6045, 990);
        imgExportPrevPal = image(QStringLiteral("imgExportPrevPal"), QStringLiteral("9"), 6555, 990);
        imgAddBookmarks = image(QStringLiteral("imgAddBookmarks"), QStringLiteral("32"), 7065, 990);
        imgCopyPal = image(QStringLiteral("imgCopyPal"), QStringLiteral("6"), 6045, 1440);
        imgClearPal = image(QStringLiteral("imgClearPal"), QStringLiteral("7"), 6555, 1440);
    } else {
        Label2 = index;
        cmdPrevChPal = prev;
        txtChgPalIndex = box;
        cmdNextChPal = next;
        imgImportChgPal = image(QStringLiteral("imgImportChgPal"), QStringLiteral("12"), 6045, 990);
        imgExportChgPal = image(QStringLiteral("imgExportChgPal"), QStringLiteral("13"), 6555, 990);
        imgClearPal2 = image(QStringLiteral("imgClearPal2"), QStringLiteral("11"), 7065, 990);
    }
}

// Runs after buildControls, whose buttons are bound at the end, and before buildHistory, which
// appends Undo and Redo to mnuEdit.
void frmMain::buildMenus()
{
    QMenuBar *bar = menuBar();
    mnuFile = subMenu(bar, QStringLiteral("mnuFile"), QStringLiteral("&File"), 1);
    mnuOpenROM = menuItem(mnuFile, QStringLiteral("mnuOpenROM"), QStringLiteral("Open ROM..."), 2, QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuFile->addSeparator();
    mnuExit = menuItem(mnuFile, QStringLiteral("mnuExit"), QStringLiteral("Exit"), 3, QKeySequence(Qt::CTRL | Qt::Key_Q));

    mnuEdit = subMenu(bar, QStringLiteral("mnuEdit"), QStringLiteral("&Edit"), 4);
    mnuActualPalette = subMenu(mnuEdit, QStringLiteral("mnuActualPalette"), QStringLiteral("Actual Palette"), 5);
    mnuCopyPal = menuItem(mnuActualPalette, QStringLiteral("mnuCopyPal"), QStringLiteral("Copy"), 6);
    mnuClearPal = menuItem(mnuActualPalette, QStringLiteral("mnuClearPal"), QStringLiteral("Clear"), 7);
    mnuActualPalette->addSeparator();
    mnuImportPrevPal = menuItem(mnuActualPalette, QStringLiteral("mnuImportPrevPal"), QStringLiteral("Import..."), 8);
    mnuExportPrevPal = menuItem(mnuActualPalette, QStringLiteral("mnuExportPrevPal"), QStringLiteral("Export..."), 9);
    mnuActualPalette->addSeparator();
    mnuAddBookmarks = menuItem(mnuActualPalette, QStringLiteral("mnuAddBookmarks"), QStringLiteral("Add to Bookmarks"), 32);
    mnuChangedPalette = subMenu(mnuEdit, QStringLiteral("mnuChangedPalette"), QStringLiteral("Changed Palette"), 10);
    mnuClearPal2 = menuItem(mnuChangedPalette, QStringLiteral("mnuClearPal2"), QStringLiteral("Clear"), 11);
    mnuChangedPalette->addSeparator();
    mnuImportChgPal = menuItem(mnuChangedPalette, QStringLiteral("mnuImportChgPal"), QStringLiteral("Import..."), 12);
    mnuExportChgPal = menuItem(mnuChangedPalette, QStringLiteral("mnuExportChgPal"), QStringLiteral("Export..."), 13);

    mnuView = subMenu(bar, QStringLiteral("mnuView"), QStringLiteral("&View"), 14);
    mnuNextPal = menuItem(mnuView, QStringLiteral("mnuNextPal"), QStringLiteral("Load Next Palette"), 15, QKeySequence(Qt::CTRL | Qt::Key_N));
    mnuPrevPal = menuItem(mnuView, QStringLiteral("mnuPrevPal"), QStringLiteral("Load Previous Palette"), 16, QKeySequence(Qt::CTRL | Qt::Key_P));
    mnuView->addSeparator();
    // Not the submenu of the same caption under Edit: mnuActualPalette holds the commands that
    // work on the colours, mnuActualPal those that move between indexes. The changed palette has
    // the same pair.
    mnuActualPal = subMenu(mnuView, QStringLiteral("mnuActualPal"), QStringLiteral("Actual Palette"), 17);
    mnuNextPrPal = menuItem(mnuActualPal, QStringLiteral("mnuNextPrPal"), QStringLiteral("Next Index"), 18);
    mnuPrevPrPal = menuItem(mnuActualPal, QStringLiteral("mnuPrevPrPal"), QStringLiteral("Previous Index"), 19);
    mnuActualPal->addSeparator();
    mnuGotoPrev = menuItem(mnuActualPal, QStringLiteral("mnuGotoPrev"), QStringLiteral("Goto Index..."), 20);
    mnuChangedPal = subMenu(mnuView, QStringLiteral("mnuChangedPal"), QStringLiteral("Changed Palette"), 21);
    mnuNextChPal = menuItem(mnuChangedPal, QStringLiteral("mnuNextChPal"), QStringLiteral("Next Index"), 22);
    mnuPrevChPal = menuItem(mnuChangedPal, QStringLiteral("mnuPrevChPal"), QStringLiteral("Previous Index"), 23);
    mnuChangedPal->addSeparator();
    mnuGotoChg = menuItem(mnuChangedPal, QStringLiteral("mnuGotoChg"), QStringLiteral("Goto Index..."), 24);
    mnuView->addSeparator();
    mnuBookmarks = menuItem(mnuView, QStringLiteral("mnuBookmarks"), QStringLiteral("Bookmarks..."), 31, QKeySequence(Qt::CTRL | Qt::Key_B));

    mnuTools = subMenu(bar, QStringLiteral("mnuTools"), QStringLiteral("&Tools"), 25);
    mnuColorPicker = menuItem(mnuTools, QStringLiteral("mnuColorPicker"), QStringLiteral("Color picker"), 26, QKeySequence(Qt::CTRL | Qt::Key_T));
    mnuCalc = menuItem(mnuTools, QStringLiteral("mnuCalc"), QStringLiteral("RGB/GBA Converter"), 27);
    mnuGradient = menuItem(mnuTools, QStringLiteral("mnuGradient"), QStringLiteral("Gradient-o-matic"), 33, QKeySequence(Qt::CTRL | Qt::Key_G));

    mnuHelp = subMenu(bar, QStringLiteral("mnuHelp"), QStringLiteral("&Help"), 28);
    mnuReadme = menuItem(mnuHelp, QStringLiteral("mnuReadme"), QStringLiteral("Readme"), 29, QKeySequence(Qt::Key_F1));
    mnuAbout = menuItem(mnuHelp, QStringLiteral("mnuAbout"), QStringLiteral("About"), 30);

    // The scope popups: never in the menu bar, shown on a right-click of their image button.
    auto popup = [this](const QString &name, std::array<QAction *, 2> &items, const QString &itemName) {
        auto *menu = new QMenu(this);
        menu->setObjectName(name);
        menu->menuAction()->setObjectName(name);
        // The position in the array is the number handed to the click handler: 0 for all palettes,
        // 1 for the active one only.
        items[0] = menuItem(menu, itemName + QStringLiteral("(0)"), QStringLiteral("All Palettes"), 34);
        items[1] = menuItem(menu, itemName + QStringLiteral("(1)"), QStringLiteral("Only Active Palette"), 35);
        for (QAction *item : items)
            item->setCheckable(true);
        // Exactly one item must start out marked. There is no action group: the handlers connected
        // in connectIndexHandlers invert both marks, so one of two stays marked only if it was so
        // at the start. From two empty marks a click would set both.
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
    // Pairs each image button with its command and a picture number. Buttons that do the same job
    // for the two palettes share a picture, so eight buttons need five.
    const struct { ImageButton *button; QAction *command; int picture; } images[] = {
        {imgCopyPal, mnuCopyPal, 0},        {imgClearPal, mnuClearPal, 1},
        {imgClearPal2, mnuClearPal2, 1},    {imgImportPrevPal, mnuImportPrevPal, 2},
        {imgImportChgPal, mnuImportChgPal, 2}, {imgExportPrevPal, mnuExportPrevPal, 3},
        {imgExportChgPal, mnuExportChgPal, 3}, {imgAddBookmarks, mnuAddBookmarks, 4},
    };
    // Loads both states of every picture before the loop below hands them out; k = 2 gives
    // cmd2.png and cmd2_off.png. The bound must stay above the highest picture number in the
    // table, now 4.
    for (int k = 0; k < 5; ++k) {
        imgEnabled[k] = QPixmap(QStringLiteral(":/images/cmd%1.png").arg(k));
        imgDisabled[k] = QPixmap(QStringLiteral(":/images/cmd%1_off.png").arg(k));
    }
    for (const auto &image : images) {
        image.button->setPictures(imgEnabled[image.picture], imgDisabled[image.picture]);
        bindButtonToAction(image.button, image.command);
    }
}
