// The main window's bookmark bar: the chooser with its type-ahead, "<" and ">", Load, and the
// commands that open the bookmark window.
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <vector>

#include "toolkit/Dialogs.h"
#include "toolkit/FormRegistry.h"
#include "toolkit/StringIds.h"
#include "toolkit/Strings.h"
#include "rom/OffsetText.h"
#include "toolkit/modMain.h"
#include "bookmarks/BookmarkList.h"
#include "bookmarks/frmBookmarks.h"
#include "bookmarks/modINI.h"
#include "editor/frmMain.h"

namespace {
// The bar takes one more character than a description holds, then refuses further ones.
constexpr int BarTextLimit = 25;

// Key and focus events of the chooser. They reach the combo box when it has the focus, and its
// line edit when they are sent there directly; the combo box passes them on without filters,
// so each event is seen once.
class BookmarkBarEvents : public QObject
{
public:
    BookmarkBarEvents(frmMain *window, QComboBox *bar) : QObject(bar), window_(window)
    {
        bar->installEventFilter(this);
        bar->lineEdit()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto *key = static_cast<QKeyEvent *>(event);
            window_->cboLoadedBookmark_KeyDown(key->key());
            const bool character = !key->text().isEmpty() && key->key() != Qt::Key_Backspace
                && key->key() != Qt::Key_Delete;
            return character && !window_->cboLoadedBookmark_KeyPress(key->text().at(0));
        }
        case QEvent::KeyRelease:
            window_->cboLoadedBookmark_KeyUp();
            return false;
        case QEvent::FocusIn:
            if (static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
                window_->cboLoadedBookmark_GotFocus();
            return false;
        case QEvent::FocusOut:
            window_->cboLoadedBookmark_KeyUp();  // its release goes elsewhere
            if (static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
                window_->cboLoadedBookmark_LostFocus();
            return false;
        default:
            return false;
        }
    }

private:
    frmMain *window_;
};

bool positionText(const QString &tag, int &position)
{
    bool ok = false;
    position = tag.trimmed().toInt(&ok);
    return ok;
}
} // namespace

void frmMain::connectBookmarkBar()
{
    // The type-ahead completes the text itself.
    cboLoadedBookmark->setCompleter(nullptr);
    new BookmarkBarEvents(this, cboLoadedBookmark);
    connect(cboLoadedBookmark, &QComboBox::editTextChanged, this, &frmMain::cboLoadedBookmark_Change);
    connect(cmdPrevBookmark, &QToolButton::clicked, this, &frmMain::cmdPrevBookmark_Click);
    connect(cmdNextBookmark, &QToolButton::clicked, this, &frmMain::cmdNextBookmark_Click);
    connect(cmdLoadBookmark, &QPushButton::clicked, this, &frmMain::cmdLoadBookmark_Click);
    // cmdBookmarks and imgAddBookmarks trigger these actions.
    connect(mnuBookmarks, &QAction::triggered, this, &frmMain::mnuBookmarks_Click);
    connect(mnuAddBookmarks, &QAction::triggered, this, &frmMain::mnuAddBookmarks_Click);
}

void frmMain::resetBookmarkBar()
{
    setTag(cboLoadedBookmark, QString());
    cboLoadedBookmark->setEditText(QString());
    barCommands = BarCommands{};
    updateBookmarkBar();
}

void frmMain::setBarCommand(bool BarCommands::*command, bool on)
{
    barCommands.*command = on;
    updateBookmarkBar();
}

// The bar's availability follows its list, its type-ahead and its arrows, step by step.
void frmMain::updateBookmarkBar()
{
    cboLoadedBookmark->setEnabled(barCommands.chooser);
    cmdPrevBookmark->setEnabled(barCommands.previous);
    cmdNextBookmark->setEnabled(barCommands.next);
    cmdLoadBookmark->setEnabled(barCommands.load);
}

QString frmMain::bookmarkFile() const { return bookmarkFilePath(registry().context().dataDir); }

QStringList frmMain::bookmarkBarEntries() const
{
    QStringList texts;
    for (int i = 0; i < cboLoadedBookmark->count(); ++i)
        texts << cboLoadedBookmark->itemText(i);
    return texts;
}

int frmMain::selectedBookmark() const
{
    // Editing the text leaves no entry selected until the text names one again.
    const int current = cboLoadedBookmark->currentIndex();
    return current >= 0 && cboLoadedBookmark->itemText(current) == cboLoadedBookmark->currentText() ? current : -1;
}

void frmMain::selectBookmarkEntry(int position)
{
    const QSignalBlocker blocker(cboLoadedBookmark);
    cboLoadedBookmark->setCurrentIndex(position);
    bookmarkBarIndex = cboLoadedBookmark->currentIndex();
}

void frmMain::selectBookmarkInWindow(int position)
{
    if (registry().isLoaded<frmBookmarks>())
        registry().form<frmBookmarks>()->selectRow(position);
}

namespace {

// The width the list's items need to show the widest of the texts whole. Laying out every text
// costs many times the reading of the bookmark file for a long list, so each text is measured
// by the advances of its characters (one lookup each), and only the widest few are laid out as
// items; the wider of the two measures counts.
int widestItemWidth(const QAbstractItemView *list, const QStringList &texts)
{
    if (texts.isEmpty())
        return 0;
    const QFontMetrics metrics = list->fontMetrics();
    QHash<char16_t, int> advances;
    std::vector<std::pair<int, int>> estimates; // (width, row)
    estimates.reserve(size_t(texts.size()));
    for (int row = 0; row < texts.size(); ++row) {
        int width = 0;
        for (const QChar c : texts.at(row)) {
            auto found = advances.find(c.unicode());
            if (found == advances.end())
                found = advances.insert(c.unicode(), metrics.horizontalAdvance(c));
            width += *found;
        }
        estimates.emplace_back(width, row);
    }
    constexpr size_t measured = 16;
    const size_t count = std::min(measured, estimates.size());
    std::partial_sort(estimates.begin(), estimates.begin() + count, estimates.end(),
                      [](const auto &a, const auto &b) { return a.first > b.first; });
    int widest = 0;
    for (size_t i = 0; i < count; ++i) {
        const auto [estimate, row] = estimates[i];
        const QString &text = texts.at(row);
        const int itemWidth = list->sizeHintForIndex(list->model()->index(row, 0)).width();
        // The item's margins around its text, with the text at its wider measure.
        widest = std::max(widest, itemWidth + std::max(0, estimate - metrics.horizontalAdvance(text)));
    }
    return widest;
}

} // namespace

void frmMain::LoadINIMain()
{
    const QStringList descriptions = ListIniKeys(bookmarkFile(), gameCode());
    const QSignalBlocker blocker(cboLoadedBookmark);
    cboLoadedBookmark->clear();
    bookmarkBarIndex = -1;
    setBarCommand(&BarCommands::chooser, false);
    // Sorted once and put in at one go: the order that filing each entry in turn gives.
    const QStringList sorted = SortedBookmarkEntries(descriptions);
    cboLoadedBookmark->addItems(sorted);
    // The drop-down list shows whole descriptions, even where the edit field is narrower.
    QAbstractItemView *list = cboLoadedBookmark->view();
    list->setMinimumWidth(widestItemWidth(list, sorted) + 2 * list->frameWidth()
                          + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    setBarCommand(&BarCommands::chooser, true);

    // A single bookmark is not worth a chooser: the bar stays empty.
    if (cboLoadedBookmark->count() < 2) {
        cboLoadedBookmark->setEditText(QString());
        setBarCommand(&BarCommands::chooser, false);
        setBarCommand(&BarCommands::previous, false);
        setBarCommand(&BarCommands::next, false);
        return;
    }
    selectBookmarkEntry(0);
    setTag(cboLoadedBookmark, QStringLiteral("0"));
    setBarCommand(&BarCommands::load, true);
    setBarCommand(&BarCommands::next, true);
}

// --- type-ahead ------------------------------------------------------------------------------

void frmMain::cboLoadedBookmark_KeyDown(int KeyCode)
{
    bookmarkKeyDown = true;
    bookmarkEraseKey = KeyCode == Qt::Key_Backspace || KeyCode == Qt::Key_Delete;
}

void frmMain::cboLoadedBookmark_KeyUp() { bookmarkKeyDown = false; }

bool frmMain::cboLoadedBookmark_KeyPress(QChar KeyAscii)
{
    return KeyAscii == QChar(8) || cboLoadedBookmark->currentText().size() <= BarTextLimit;
}

void frmMain::cboLoadedBookmark_Change()
{
    const int current = cboLoadedBookmark->currentIndex();
    if (current != bookmarkBarIndex || (!bookmarkKeyDown && selectedBookmark() >= 0)) {
        // Chosen from the bar's list (or by the arrow keys or the wheel): reached like "<" and ">".
        bookmarkBarIndex = current;
        if (bookmarkBarIndex < 0)
            return;
        bookmarkMatchIndex = bookmarkBarIndex;
        setTag(cboLoadedBookmark, QString::number(bookmarkBarIndex));
        selectBookmarkInWindow(bookmarkBarIndex);
        setBarCommand(&BarCommands::load, true);
        setBookmarkArrows(bookmarkBarIndex, cboLoadedBookmark->count());
        return;
    }
    const QString text = cboLoadedBookmark->currentText();
    if (bookmarkEraseKey) {
        // Erasing never searches, or Backspace could never remove the completed part.
        if (text.isEmpty())
            setBarCommand(&BarCommands::load, false);
        return;
    }
    // Entry 0 is tried last, so typing its beginning goes on to the next entry that has it.
    bookmarkMatchIndex = FindEntryPrefix(bookmarkBarEntries(), text, 0);
    QLineEdit *edit = cboLoadedBookmark->lineEdit();
    const int caret = edit->cursorPosition();
    if (bookmarkMatchIndex < 0) {
        setBarCommand(&BarCommands::load, false);
        return;
    }
    selectBookmarkEntry(bookmarkMatchIndex);
    // The completed part is highlighted, so the next typed character replaces it.
    const int length = int(cboLoadedBookmark->currentText().size());
    edit->setSelection(qMin(caret, length), length - qMin(caret, length));
    setBarCommand(&BarCommands::load, true);
    setTag(cboLoadedBookmark, QString::number(bookmarkMatchIndex));
    selectBookmarkInWindow(bookmarkMatchIndex);
}

void frmMain::cboLoadedBookmark_GotFocus()
{
    cboLoadedBookmark->lineEdit()->selectAll();
}

void frmMain::cboLoadedBookmark_LostFocus()
{
    const int match = bookmarkMatchIndex;
    if (match >= 0 && match < cboLoadedBookmark->count()
        && cboLoadedBookmark->itemText(match) == cboLoadedBookmark->currentText())
        selectBookmarkEntry(match);
}

// --- "<", ">" and Load -----------------------------------------------------------------------

void frmMain::cmdNextBookmark_Click()
{
    setBarCommand(&BarCommands::previous, true);
    int tag = 0;
    if (positionText(tagOf(cboLoadedBookmark), tag) && tag + 1 >= 0 && tag + 1 < cboLoadedBookmark->count())
        selectBookmarkEntry(tag + 1);
    const int position = selectedBookmark();
    setTag(cboLoadedBookmark, QString::number(position));
    selectBookmarkInWindow(position);
    setBarCommand(&BarCommands::load, true);
    setBarCommand(&BarCommands::next, position < cboLoadedBookmark->count() - 1);
}

void frmMain::cmdPrevBookmark_Click()
{
    setBarCommand(&BarCommands::next, true);
    int tag = 0;
    if (positionText(tagOf(cboLoadedBookmark), tag) && tag - 1 >= 0 && tag - 1 < cboLoadedBookmark->count())
        selectBookmarkEntry(tag - 1);
    const int position = selectedBookmark();
    setTag(cboLoadedBookmark, QString::number(position));
    selectBookmarkInWindow(position);
    setBarCommand(&BarCommands::load, true);
    setBarCommand(&BarCommands::previous, position > 0);
}

void frmMain::setBookmarkArrows(int position, int count)
{
    setBarCommand(&BarCommands::previous, count >= 2 && position > 0);
    setBarCommand(&BarCommands::next, count >= 2 && position < count - 1);
}

void frmMain::cmdLoadBookmark_Click()
{
    const int position = selectedBookmark();
    if (position < 0)
        return;
    const QString description = cboLoadedBookmark->itemText(position);
    loadBookmark(description, ReadIniValue(bookmarkFile(), doc->rom().gameCode, description, QString()), position,
                 cboLoadedBookmark->count());
}

bool frmMain::loadBookmark(const QString &description, const QString &offsetText, int position, int count)
{
    // An offset the box cannot hold as it stands is never cut to fit: nothing is loaded, and
    // the entry stays in the file as it is. (No stored offset at all loads as offset 0.)
    if (!offsetText.isEmpty() && !OffsetText::Value(offsetText)) {
        registry().dialogs().warning(this, Str(StringId::Main::InvalidHexNumber));
        return false;
    }
    if (doc->isSearchMode())
        doc->chooseOffsetMode();
    doc->setOffsetText(offsetText);
    // Chosen from the bar, the bar shows it already.
    if (selectedBookmark() != position || cboLoadedBookmark->currentText() != description)
        showBookmarkInBar(description, position);
    setBookmarkArrows(position, count);
    doc->setCompressed(isCompressedBookmark(description));
    cmdLoadPalette_Click();
    return true;
}

void frmMain::showBookmarkInBar(const QString &description, int position)
{
    cboLoadedBookmark->setEditText(description);
    // The type-ahead may have gone on to a later entry with the same beginning; the bar names
    // the bookmark just loaded when it holds it at that position.
    if (selectedBookmark() == position || position < 0 || position >= cboLoadedBookmark->count()
        || CompareBookmarkEntries(cboLoadedBookmark->itemText(position), description) != 0)
        return;
    selectBookmarkEntry(position);
    bookmarkMatchIndex = position;
    setTag(cboLoadedBookmark, QString::number(position));
    setBarCommand(&BarCommands::load, true);
    selectBookmarkInWindow(position);
}

MainWindowDoor::Standing frmMain::bookmarkWindowAnchor()
{
    const Standing anchor = bookmarkAnchor.value_or(Standing{frameGeometry(), geometry()});
    bookmarkAnchor.reset();
    return anchor;
}

void frmMain::renameBookmarkEntry(const QString &oldDescription, const QString &newDescription)
{
    int renamed = FindEntryExact(bookmarkBarEntries(), oldDescription);
    if (renamed < 0)
        return;
    const QSignalBlocker blocker(cboLoadedBookmark);
    // Positions to keep pointing at the same bookmark while entries go; -2 marks the renamed one.
    int shown = selectedBookmark();
    int tag = 0;
    const bool hasTag = positionText(tagOf(cboLoadedBookmark), tag);
    cboLoadedBookmark->setItemText(renamed, newDescription);
    // An entry that already had the new description was replaced in the store by this one.
    for (int p = cboLoadedBookmark->count() - 1; p >= 0; --p) {
        if (p == renamed || CompareBookmarkEntries(cboLoadedBookmark->itemText(p), newDescription) != 0)
            continue;
        cboLoadedBookmark->removeItem(p);
        for (int *x : {&shown, &tag}) {
            if (*x == p)
                *x = -2;
            else if (*x > p)
                --*x;
        }
        if (p < renamed)
            --renamed;
    }
    for (int *x : {&shown, &tag}) {
        if (*x == -2)
            *x = renamed;
    }
    if (shown >= 0)
        selectBookmarkEntry(shown);
    bookmarkBarIndex = cboLoadedBookmark->currentIndex();
    if (hasTag)
        setTag(cboLoadedBookmark, QString::number(tag));
}

// --- opening the bookmark window -------------------------------------------------------------

void frmMain::mnuBookmarks_Click()
{
    frmBookmarks *bookmarks = registry().form<frmBookmarks>();
    bookmarks->showWindow(this);
    int tag = 0;
    if (positionText(tagOf(cboLoadedBookmark), tag))
        bookmarks->selectRow(tag);
}

void frmMain::mnuAddBookmarks_Click()
{
    frmBookmarks *bookmarks = registry().form<frmBookmarks>();
    bookmarks->showWindow(nullptr);
    bookmarks->beginAdd(doc->isCompressed());
}
