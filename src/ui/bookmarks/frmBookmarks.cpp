/*
 * Shows and edits the open game's bookmarks, which live in an INI file under the game code, with
 * the description as key and the offset as value. The list holds descriptions only; offsets are
 * read from the file when an entry is selected or loaded. Add, Change and Remove write the file
 * first and touch the list only when the write succeeded, so the two stay in step. Selecting a
 * row, by hand or from code, fills the edit boxes through currentRowChanged. The main window,
 * reached through MainWindowDoor, supplies the game code and the current offset and receives
 * loaded bookmarks.
 */
#include "bookmarks/frmBookmarks.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <algorithm>

#include "toolkit/Dialogs.h"
#include "toolkit/FormRegistry.h"
#include "toolkit/KeyFilter.h"
#include "toolkit/Strings.h"
#include "toolkit/modMain.h"
#include "bookmarks/BookmarkList.h"
#include "bookmarks/IniFile.h"
#include "widgets/WrapCheckBox.h"
#include "bookmarks/frmBookmarkSearch.h"
#include "bookmarks/modINI.h"
#include "color/GbaColor.h"
#include "rom/OffsetText.h"
#include "editor/MainWindowDoor.h"

namespace {
// Outer widths of the two layouts; the client area is narrower by a border on either side, so
// the View layout's width ends before the frames at 3000.
constexpr int ViewWidth = 3060;
// Less two borders of 60 this gives a client width of 7550. The frames run from 3000 to 3000 +
// 4430 = 7430, which leaves a margin of 120 on the right, the same as left of the list.
constexpr int EditorWidth = 7670;
constexpr int BorderWidth = 60;
constexpr int ClientHeight = 5055;
// The Editor layout grows to the left by this much, so the list stays where it was.
constexpr int LayoutShift = 3060;
// Where the window opens: this far right of the main window's left edge, and its client area
// this far below the top of the screen.
constexpr int BesideMain = 8310;
constexpr int ClientTop = 2790;

constexpr int ButtonsTop = 4530;
constexpr int LoadViewLeft = 300;
constexpr int RefreshViewLeft = 1530;
// Load ends at 2655 + 1110 = 3765, so Refresh at 3885 keeps a gap of 120. The View positions keep
// the same gap: 300 + 1110 = 1410, then 1530. A change of LoadWidth has to move both Refresh
// positions.
constexpr int LoadEditorLeft = 2655;
constexpr int RefreshEditorLeft = 3885;
constexpr int LoadWidth = 1110;
constexpr int RefreshWidth = 1320;  // room for the longest translation
constexpr int ButtonHeight = 405;
// The buttons start at 3000 inside the frames and so end at 4290, in line with the right end of
// the separator in Frame2 (180 + 4110).
constexpr int FrameButtonWidth = 1290;

// The search popup limits its text to the same length; change both together, or a full description
// can no longer be typed there.
constexpr int DescriptionLength = 25;
constexpr int OffsetDigits = 8;

// The filter and the length limit do different work: the filter is installed for the keys, while
// maxLength also cuts text that is pasted or set from code. lstBookmark_Click therefore has to
// raise the limit before it shows a longer stored offset.
QLineEdit *textBox(QWidget *parent, const QString &name, int maxLength, KeyFilter::Function filter)
{
    auto *box = named(new QLineEdit(parent), name);
    box->setMaxLength(maxLength);
    KeyFilter::install(box, std::move(filter));
    return box;
}
} // namespace

// The order matters. buildControls sets the default options while nothing is connected, so no
// handler runs on a half-built window; Form_Load then localizes the controls and needs all of them
// to exist. The list stays empty until showWindow or LoadINI fills it.
frmBookmarks::frmBookmarks(FormRegistry &registry, QWidget *owner) : Form(registry, owner)
{
    setObjectName(QStringLiteral("frmBookmarks"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Tag = QString::number(StringId::Bookmarks::Caption);
    setWindowTitle(QStringLiteral("Bookmarks"));
    setClientSizeTwips(ViewWidth - 2 * BorderWidth, ClientHeight);
    buildControls();
    connectHandlers();
    Form_Load();
}

void frmBookmarks::buildControls()
{
    QWidget *surface = client();

    Label3 = named(new QLabel(QStringLiteral("Bookmarks"), surface), QStringLiteral("Label3"), StringId::Bookmarks::ViewCaption);
    placeTwips(Label3, 120, 135, 1500, 285);
    cmdSwitch = named(new QPushButton(QStringLiteral("Editor"), surface), QStringLiteral("cmdSwitch"), StringId::Bookmarks::EditorSwitch);
    placeTwips(cmdSwitch, 1680, 60, 1140, 375);
    lstBookmark = named(new QListWidget(surface), QStringLiteral("lstBookmark"));
    lstBookmark->setSelectionMode(QAbstractItemView::SingleSelection);
    placeTwips(lstBookmark, 120, 495, 2700, 3375);
    chkOpen = named(new WrapCheckBox(QStringLiteral("Keep open after loading bookmark"), surface),
                    QStringLiteral("chkOpen"), StringId::Bookmarks::KeepOpen);
    placeTwips(chkOpen, 120, 3930, 2700, 510);
    cmdLoad = named(new QPushButton(QStringLiteral("Load"), surface), QStringLiteral("cmdLoad"), StringId::Bookmarks::Load);
    placeTwips(cmdLoad, LoadViewLeft, ButtonsTop, LoadWidth, ButtonHeight);
    cmdRefresh = named(new QPushButton(QStringLiteral("Refresh"), surface), QStringLiteral("cmdRefresh"), StringId::Bookmarks::Refresh);
    placeTwips(cmdRefresh, RefreshViewLeft, ButtonsTop, RefreshWidth, ButtonHeight);

    Frame1 = named(new QGroupBox(QStringLiteral("Add Bookmark"), surface), QStringLiteral("Frame1"), StringId::Bookmarks::AddFrame);
    placeTwips(Frame1, 3000, 60, 4430, 1860);
    // Radio buttons exclude each other only among the children of one parent. With Frame1 and
    // Frame2 as parents, the choice of what to add and the choice of what to remove stay
    // independent.
    optAddType[0] = named(new QRadioButton(QStringLiteral("Actual Offset"), Frame1), QStringLiteral("optAddType(0)"), StringId::Bookmarks::ActualOffset);
    placeTwips(optAddType[0], 180, 300, 2100, 300);
    optAddType[1] = named(new QRadioButton(QStringLiteral("Other Offset"), Frame1), QStringLiteral("optAddType(1)"), StringId::Bookmarks::OtherOffset);
    placeTwips(optAddType[1], 180, 645, 2100, 300);
    txtOtherOffset = textBox(Frame1, QStringLiteral("txtOtherOffset"), OffsetDigits, HexKey);
    placeTwips(txtOtherOffset, 2340, 630, 1200, 330);
    Label1 = named(new QLabel(QStringLiteral("Description"), Frame1), QStringLiteral("Label1"), StringId::Bookmarks::Description);
    placeTwips(Label1, 180, 1020, 2100, 270);
    txtDescription = textBox(Frame1, QStringLiteral("txtDescription"), DescriptionLength, DescriptionKey);
    placeTwips(txtDescription, 180, 1305, 2700, 330);
    cmdAdd = named(new QPushButton(QStringLiteral("Add"), Frame1), QStringLiteral("cmdAdd"), StringId::Bookmarks::Add);
    placeTwips(cmdAdd, 3000, 1260, FrameButtonWidth, ButtonHeight);

    Frame2 = named(new QGroupBox(QStringLiteral("Edit Bookmark"), surface), QStringLiteral("Frame2"), StringId::Bookmarks::EditFrame);
    placeTwips(Frame2, 3000, 2010, 4430, 2430);
    Label4 = named(new QLabel(QStringLiteral("Offset"), Frame2), QStringLiteral("Label4"), StringId::Bookmarks::Offset);
    placeTwips(Label4, 180, 345, 1200, 270);
    txtBookmarkOffset = textBox(Frame2, QStringLiteral("txtBookmarkOffset"), OffsetDigits, HexKey);
    placeTwips(txtBookmarkOffset, 1440, 315, 1200, 330);
    Label2 = named(new QLabel(QStringLiteral("Description"), Frame2), QStringLiteral("Label2"), StringId::Bookmarks::Description);
    placeTwips(Label2, 180, 750, 2100, 270);
    txtBookmarkDescription = textBox(Frame2, QStringLiteral("txtBookmarkDescription"), DescriptionLength, DescriptionKey);
    placeTwips(txtBookmarkDescription, 180, 1035, 2700, 330);
    cmdChange = named(new QPushButton(QStringLiteral("Change"), Frame2), QStringLiteral("cmdChange"), StringId::Bookmarks::Change);
    placeTwips(cmdChange, 3000, 990, FrameButtonWidth, ButtonHeight);
    auto *line = new QFrame(Frame2);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    placeTwips(line, 180, 1545, 4110, 30);
    optRemoveType[0] = named(new QRadioButton(QStringLiteral("All"), Frame2), QStringLiteral("optRemoveType(0)"), StringId::Bookmarks::RemoveAll);
    placeTwips(optRemoveType[0], 180, 1755, 960, 300);
    optRemoveType[1] = named(new QRadioButton(QStringLiteral("Selected"), Frame2), QStringLiteral("optRemoveType(1)"), StringId::Bookmarks::RemoveSelected);
    placeTwips(optRemoveType[1], 1200, 1755, 1680, 300);
    cmdRemove = named(new QPushButton(QStringLiteral("Remove"), Frame2), QStringLiteral("cmdRemove"), StringId::Bookmarks::Remove);
    placeTwips(cmdRemove, 3000, 1710, FrameButtonWidth, ButtonHeight);

    // As designed: "Other Offset" and "Selected" chosen, the commands that need an entry off.
    optAddType[1]->setChecked(true);
    optRemoveType[1]->setChecked(true);
    cmdLoad->setEnabled(false);
    cmdAdd->setEnabled(false);
    cmdChange->setEnabled(false);
    cmdRemove->setEnabled(false);
}

void frmBookmarks::connectHandlers()
{
    connect(cmdSwitch, &QPushButton::clicked, this, &frmBookmarks::cmdSwitch_Click);
    connect(cmdLoad, &QPushButton::clicked, this, &frmBookmarks::cmdLoad_Click);
    connect(cmdRefresh, &QPushButton::clicked, this, &frmBookmarks::cmdRefresh_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmBookmarks::cmdAdd_Click);
    connect(cmdChange, &QPushButton::clicked, this, &frmBookmarks::cmdChange_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &frmBookmarks::cmdRemove_Click);
    // Choosing one option also unchecks the other, and both buttons emit toggled. The test of
    // checked lets only the newly chosen one through, so the handler runs once per change.
    for (int index = 0; index < 2; ++index) {
        connect(optAddType[index], &QRadioButton::toggled, this, [this, index](bool checked) {
            if (checked)
                optAddType_Click(index);
        });
    }
    connect(txtDescription, &QLineEdit::textChanged, this, &frmBookmarks::txtDescription_Change);
    connect(txtOtherOffset, &QLineEdit::textChanged, this, &frmBookmarks::txtOtherOffset_Change);
    // This signal reports every change of the current row, including arrow keys and setCurrentRow,
    // so code that selects a row does not fill the edit boxes itself. It stays silent when the row
    // is already current.
    connect(lstBookmark, &QListWidget::currentRowChanged, this, &frmBookmarks::lstBookmark_Click);
    connect(lstBookmark, &QListWidget::itemDoubleClicked, this, &frmBookmarks::lstBookmark_DblClick);
    // A scroll area receives its mouse events on the viewport, so a filter on the list itself
    // would not see the presses.
    lstBookmark->viewport()->installEventFilter(this);
}

void frmBookmarks::Form_Load()
{
    LocalizeForm(this);

    // Beside the main window, its client area at the designed height below the top of the screen.
    MainWindowDoor *door = mainWindow();
    // Without a main window there is nothing to stand beside; the window is localized but not
    // moved.
    if (!door)
        return;
    const QWidget *main = door->mainWidget();
    const MainWindowDoor::Standing anchor = door->bookmarkWindowAnchor();
    const QRect mainFrame = anchor.frame;
    // move() places the outer frame, while ClientTop is meant for the client area, so the height
    // above the client area is taken off. It is measured on the main window. If twips(ClientTop)
    // is 186 and that height is 30, the frame goes 156 below the top of the screen.
    const int titleHeight = anchor.client.top() - mainFrame.top();
    const QScreen *screen = main->screen() ? main->screen() : QGuiApplication::primaryScreen();
    const int screenTop = screen ? screen->geometry().top() : 0;
    move(mainFrame.left() + twips(BesideMain), screenTop + twips(ClientTop) - titleHeight);
}

void frmBookmarks::Form_Unload()
{
    // The search popup works on this window's list, so it goes when this window does.
    registry().unload<frmBookmarkSearch>();
}

bool frmBookmarks::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lstBookmark->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton) {
            lstBookmark_MouseDown(mouse->button());
            return true;  // a right press opens the search and leaves the selection alone
        }
    }
    return Form::eventFilter(watched, event);
}

MainWindowDoor *frmBookmarks::mainWindow() const { return MainWindowDoor::find(registry()); }

QString frmBookmarks::mainOffsetText() const
{
    const MainWindowDoor *main = mainWindow();
    return main ? main->offsetText() : QString();
}

QString frmBookmarks::bookmarkFile() const { return bookmarkFilePath(registry().context().dataDir); }

// The section of the bookmark file that reads and writes use. It is asked for anew each time, so
// it follows the game open in the main window; it is empty when that window is not loaded.
QString frmBookmarks::gameCode() const
{
    const MainWindowDoor *main = mainWindow();
    return main ? main->gameCode() : QString();
}

// A copy of the list's texts in row order, so an index into it is a row of the list until the next
// insertion or removal.
QStringList frmBookmarks::entries() const
{
    QStringList texts;
    for (int row = 0; row < lstBookmark->count(); ++row)
        texts << lstBookmark->item(row)->text();
    return texts;
}

int frmBookmarks::insertSorted(const QString &description)
{
    const int position = SortedInsertPosition(entries(), description);
    lstBookmark->insertItem(position, description);
    return position;
}

// Add is left out because it depends on the typed description and the offset source, not on a
// selected entry; txtDescription_Change handles it.
void frmBookmarks::setEditCommands(bool enabled)
{
    cmdRemove->setEnabled(enabled);
    cmdChange->setEnabled(enabled);
    cmdLoad->setEnabled(enabled);
}

void frmBookmarks::reportWriteFailure()
{
    const QString shown = QDir::toNativeSeparators(bookmarkFile());
    // This is the outcome of the latest INI write, so the report has to come straight after the
    // write that failed, before another one replaces it.
    const SafeFile::Result write = LastIniWrite();
    // "Cannot write" alone means the file is as it was; a file left half written says so.
    registry().dialogs().warning(this, write.outcome == FileIo::WriteOutcome::Damaged
                                           ? Str(StringId::FileMessage::BookmarksPartlyWritten).arg(shown, write.error)
                                           : Str(StringId::Message::CannotWriteBookmarks).arg(shown));
}

bool frmBookmarks::acceptDescription(const QString &description)
{
    if (IsSafeBookmarkKey(description))
        return true;
    registry().dialogs().warning(this, Str(StringId::Message::BadDescription));
    return false;
}

bool frmBookmarks::acceptOffset(const QString &offset)
{
    if (OffsetText::Value(offset))
        return true;
    registry().dialogs().warning(this, Str(StringId::Main::InvalidHexNumber));
    return false;
}

// The layout has no flag of its own: the caption of the switch button is the state. The two
// captions must therefore differ in every language, and the button's text must be one that Str
// returns, or the layout cannot be told.
bool frmBookmarks::isEditorLayout() const { return cmdSwitch->text() == Str(StringId::Bookmarks::ViewSwitch); }

// --- filling and selecting -------------------------------------------------------------------

void frmBookmarks::LoadINI()
{
    // Clearing leaves no current row, which lstBookmark_Click ignores. Selecting row 0 below is
    // then a real change, so a refresh also reads the first entry's offset from the file again.
    lstBookmark->clear();
    lstBookmark->setEnabled(false);
    // Sorted once and put in at one go: the order that filing each entry in turn gives, the
    // order the bar has too.
    lstBookmark->addItems(SortedBookmarkEntries(ListIniKeys(bookmarkFile(), gameCode())));
    lstBookmark->setEnabled(true);

    if (lstBookmark->count() == 0) {
        // Nothing to load, change or remove: straight to the Editor layout to add one. The
        // commands keep their state; with no entry selected they do nothing.
        txtDescription->setFocus();
        txtBookmarkOffset->setText(QString());
        // Only a switch towards the Editor layout can happen here: with an empty list,
        // cmdSwitch_Click refuses the way back to View, so a window already in the Editor layout
        // stays as it is.
        cmdSwitch_Click();
        return;
    }
    lstBookmark->setCurrentRow(0);
    setEditCommands(true);
}

void frmBookmarks::showWindow(QWidget *owner)
{
    setOwner(owner);
    show();
    raise();
    activateWindow();
    // The list is filled last, because an empty one switches the layout, which resizes and moves
    // the window.
    LoadINI();
}

void frmBookmarks::selectRow(int row)
{
    if (row >= 0 && row < lstBookmark->count())
        lstBookmark->setCurrentRow(row);
}

void frmBookmarks::beginAdd(bool compressed)
{
    if (!isEditorLayout())
        cmdSwitch_Click();
    // "Actual Offset" shows the offset now in the main window, also when it was chosen before.
    if (optAddType[0]->isChecked())
        optAddType_Click(0);
    else
        optAddType[0]->setChecked(true);
    if (compressed)
        txtDescription->setText(CompressedMark);
    // The cursor goes to the end with nothing selected, so typing continues after the mark instead
    // of replacing it.
    txtDescription->setFocus();
    txtDescription->end(false);
}

bool frmBookmarks::findBookmark(const QString &text) { return FindItem(lstBookmark, text); }

void frmBookmarks::lstBookmark_Click()
{
    const int row = lstBookmark->currentRow();
    if (row < 0)
        return;
    const QString description = lstBookmark->item(row)->text();
    // Shown whole, never cut to the box's 8 digits: Change would write a cut offset back.
    const QString offset = ReadIniValue(bookmarkFile(), gameCode(), description, QString());
    // The limit has to be raised before the text is set, since setText cuts to the limit in force.
    // A stored value of 10 characters raises it to 10; a next one of 4 brings it back to 8.
    txtBookmarkOffset->setMaxLength(std::max(OffsetDigits, int(offset.size())));
    txtBookmarkOffset->setText(offset);
    txtBookmarkDescription->setText(description);
}

void frmBookmarks::lstBookmark_DblClick() { cmdLoad_Click(); }

void frmBookmarks::lstBookmark_MouseDown(Qt::MouseButton Button)
{
    if (Button == Qt::RightButton)
        frmBookmarkSearch::Show(registry(), this);
}

bool frmBookmarks::FindItem(QListWidget *lst, const QString &strText)
{
    QStringList texts;
    for (int row = 0; row < lst->count(); ++row)
        texts << lst->item(row)->text();
    // The match is made on a copy of the texts, and the result serves directly as the row. When
    // nothing matches, selection and focus stay as they were, so a mistyped letter in the search
    // popup keeps the last match.
    const int found = FindEntryPrefix(texts, strText);
    if (found < 0)
        return false;
    lst->setCurrentRow(found);
    lst->scrollToItem(lst->item(found));
    // The list shows its selection as the focused control's.
    lst->setFocus();
    return true;
}

// --- layout ----------------------------------------------------------------------------------

void frmBookmarks::cmdSwitch_Click()
{
    if (cmdSwitch->text() == Str(StringId::Bookmarks::EditorSwitch)) {
        setWindowTitle(Str(StringId::Bookmarks::EditorCaption));
        setClientSizeTwips(EditorWidth - 2 * BorderWidth, ClientHeight);
        layout()->activate();  // the new width at once, for whatever is placed on it next
        // The step left here equals the step right in the other branch, so switching there and
        // back returns the window to its place.
        move(pos() - QPoint(twips(LayoutShift), 0));
        placeTwips(cmdLoad, LoadEditorLeft, ButtonsTop, LoadWidth, ButtonHeight);
        placeTwips(cmdRefresh, RefreshEditorLeft, ButtonsTop, RefreshWidth, ButtonHeight);
        cmdSwitch->setText(Str(StringId::Bookmarks::ViewSwitch));
    } else if (cmdSwitch->text() == Str(StringId::Bookmarks::ViewSwitch) && lstBookmark->count() > 0) {
        setWindowTitle(Str(StringId::Bookmarks::ViewCaption));
        setClientSizeTwips(ViewWidth - 2 * BorderWidth, ClientHeight);
        layout()->activate();
        move(pos() + QPoint(twips(LayoutShift), 0));
        placeTwips(cmdLoad, LoadViewLeft, ButtonsTop, LoadWidth, ButtonHeight);
        placeTwips(cmdRefresh, RefreshViewLeft, ButtonsTop, RefreshWidth, ButtonHeight);
        cmdSwitch->setText(Str(StringId::Bookmarks::EditorSwitch));
    }
}

// --- load and refresh ------------------------------------------------------------------------

void frmBookmarks::cmdLoad_Click()
{
    const int row = lstBookmark->currentRow();
    if (row < 0)
        return;
    MainWindowDoor *main = mainWindow();
    if (!main)
        return;  // nowhere to load it
    // The offset comes from the file and not from the edit box, so a value typed there but not yet
    // stored with Change is not loaded.
    const QString description = lstBookmark->item(row)->text();
    // Refused (its stored offset is no offset): the window stays to put it right.
    if (!main->loadBookmark(description, ReadIniValue(bookmarkFile(), gameCode(), description, QString()), row,
                            lstBookmark->count()))
        return;

    if (!chkOpen->isChecked()) {
        registry().unload<frmBookmarks>();  // deletes this window once the event is over
        main->mainWidget()->activateWindow();
        main->mainWidget()->setFocus();
    }
}

void frmBookmarks::cmdRefresh_Click()
{
    // Both windows show bookmarks of the same file, so both read it again.
    LoadINI();
    if (MainWindowDoor *main = mainWindow())
        main->LoadINIMain();
}

// --- add -------------------------------------------------------------------------------------

void frmBookmarks::cmdAdd_Click()
{
    // The store ignores blanks around a key; the list shows the description as the store keeps it.
    const QString description = IniFile::trimmedBlanks(txtDescription->text());
    // Everything is checked before the write: a blank or refused description, or a refused offset,
    // leaves file and list untouched.
    if (description.isEmpty() || !acceptDescription(description))
        return;

    QString offset;
    if (optAddType[1]->isChecked()) {
        if (!acceptOffset(txtOtherOffset->text()))
            return;
        offset = OffsetText::Normalised(txtOtherOffset->text());
    } else {
        // Asked from the main window now rather than taken from the box, so an offset that changed
        // since "Actual Offset" was chosen is the one stored.
        offset = mainOffsetText();
        if (offset.isEmpty())
            return;  // nothing to point at: no bookmark without an offset
    }
    if (!WriteIniValue(bookmarkFile(), gameCode(), description, offset)) {
        reportWriteFailure();
        return;
    }
    if (optAddType[1]->isChecked())
        txtOtherOffset->setText(offset);

    // Adding a description that is already listed gives it the new offset in the file and makes no
    // second entry.
    const QStringList listed = entries();
    if (FindEntryExact(listed, description) < 0)
        insertSorted(description);
    // The texts are read again because an insertion moves the rows below it. When no entry has
    // exactly this spelling, same is -1 and the selection stays.
    const int same = int(entries().indexOf(description));
    if (same >= 0 && same == lstBookmark->currentRow())
        lstBookmark_Click();  // already selected: show the offset just stored
    else if (same >= 0)
        lstBookmark->setCurrentRow(same);
    setEditCommands(true);
}

// Add needs a description that is more than blanks and an offset that is not empty, the same
// conditions under which cmdAdd_Click would otherwise return without a word. Whether the offset is
// valid hex is checked only on the click.
void frmBookmarks::txtDescription_Change()
{
    const bool described = !IniFile::trimmedBlanks(txtDescription->text()).isEmpty();
    const QString source = optAddType[1]->isChecked() ? txtOtherOffset->text() : mainOffsetText();
    cmdAdd->setEnabled(described && !source.isEmpty());
}

void frmBookmarks::txtOtherOffset_Change() { txtDescription_Change(); }

void frmBookmarks::optAddType_Click(int Index)
{
    txtDescription_Change();
    if (Index == 1) {
        txtOtherOffset->setReadOnly(false);
    } else {
        txtOtherOffset->setReadOnly(true);
        // Setting the text from code works on a read-only box and, when it changes the text, runs
        // txtOtherOffset_Change. The offset stays in the box when the user goes back to "Other
        // Offset", as a start for editing.
        txtOtherOffset->setText(mainOffsetText());
    }
}

// --- change ----------------------------------------------------------------------------------

void frmBookmarks::cmdChange_Click()
{
    const int row = lstBookmark->currentRow();
    if (row < 0)
        return;
    const QString selected = lstBookmark->item(row)->text();
    const QString offset = txtBookmarkOffset->text();
    const QString description = IniFile::trimmedBlanks(txtBookmarkDescription->text());

    // The description decides the case. With "Sky" selected, "Sky" in the box stores the offset,
    // while "Clouds" renames. The comparison respects case, so "sky" is a rename too. An empty
    // description does nothing, nor does an empty offset beside an unchanged description.
    if (!offset.isEmpty() && description == selected) {
        if (!acceptOffset(offset))
            return;
        const QString padded = OffsetText::Normalised(offset);
        if (!WriteIniValue(bookmarkFile(), gameCode(), selected, padded)) {
            reportWriteFailure();
            return;
        }
        txtBookmarkOffset->setText(padded);
    } else if (!description.isEmpty() && description != selected) {
        // A change of description and offset at once renames only: the offset stays.
        renameBookmark(row, selected, description);
    }
}

void frmBookmarks::renameBookmark(int position, const QString &oldDescription, const QString &newDescription)
{
    if (!acceptDescription(newDescription))
        return;
    // Another bookmark under the new description would lose its offset: only with consent.
    QList<int> others;
    for (int row = 0; row < lstBookmark->count(); ++row) {
        // The entry being renamed is skipped, so it does not count as its own duplicate when the
        // new description compares equal to the old one.
        if (row != position && CompareBookmarkEntries(lstBookmark->item(row)->text(), newDescription) == 0)
            others << row;
    }
    if (!others.isEmpty() && !registry().dialogs().question(this, Str(StringId::Message::DuplicateDescription)))
        return;
    if (!RenameIniKey(bookmarkFile(), gameCode(), oldDescription, newDescription)) {
        reportWriteFailure();
        return;
    }
    // The new text is set before any row is removed, while position still holds: with a duplicate
    // in row 1, an entry in row 3 would move to row 2.
    lstBookmark->item(position)->setText(newDescription);
    // Removal runs from the highest row down so that the remaining numbers stay right. With
    // duplicates in rows 2 and 5, taking 2 first would turn 5 into the former row 6. takeItem
    // hands over the item, so it is deleted here.
    for (int i = int(others.size()) - 1; i >= 0; --i)
        delete lstBookmark->takeItem(others.at(i));
    // The main window keeps the description in an entry of its own, which has to follow the
    // rename.
    if (MainWindowDoor *main = mainWindow())
        main->renameBookmarkEntry(oldDescription, newDescription);
}

// --- remove ----------------------------------------------------------------------------------

void frmBookmarks::cmdRemove_Click()
{
    if (optRemoveType[0]->isChecked())
        removeAll();
    else
        removeSelected();
}

void frmBookmarks::removeAll()
{
    raise();
    activateWindow();
    if (!registry().dialogs().question(this, Str(StringId::Bookmarks::AreYouSure)))
        return;
    // One write of the file: it loses all of them or, failing, none.
    if (!DeleteIniKeys(bookmarkFile(), gameCode(), entries())) {
        reportWriteFailure();
        return;
    }
    lstBookmark->clear();
    // An empty list has no current row, and lstBookmark_Click does nothing then, so the offset box
    // is cleared here.
    txtBookmarkOffset->setText(QString());
    setEditCommands(false);
}

void frmBookmarks::removeSelected()
{
    const int row = lstBookmark->currentRow();
    if (row < 0)
        return;
    if (!DeleteIniKey(bookmarkFile(), gameCode(), lstBookmark->item(row)->text())) {
        reportWriteFailure();
        return;
    }
    // The entry above is selected first, while row still names the one to remove. With row 3
    // selected, row 2 becomes current and its offset is shown, then row 3 is deleted.
    if (row > 0) {
        lstBookmark->setCurrentRow(row - 1);
        delete lstBookmark->takeItem(row);
        return;
    }
    // The top entry has none above it, so it is removed first and the entry that moves up to row 0
    // is selected.
    delete lstBookmark->takeItem(0);
    if (lstBookmark->count() > 0) {
        lstBookmark->setCurrentRow(0);
        return;
    }
    // The last bookmark is gone: Load, Change and Remove go off until cmdAdd_Click or LoadINI
    // provides an entry again.
    txtBookmarkOffset->setText(QString());
    setEditCommands(false);
}
