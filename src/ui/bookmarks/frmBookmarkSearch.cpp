/*
 * Runs the search popup of the bookmark window. Each change of the text goes to
 * frmBookmarks::findBookmark, which selects the match and gives its list the focus; the handler
 * then takes the focus back so that typing can continue. Without a loaded bookmark window the text
 * has no effect.
 */
#include "bookmarks/frmBookmarkSearch.h"

#include <QLineEdit>

#include "toolkit/FormRegistry.h"
#include "toolkit/KeyFilter.h"
#include "toolkit/modMain.h"
#include "bookmarks/frmBookmarks.h"

namespace {
constexpr int SearchLength = 25;
} // namespace

frmBookmarkSearch::frmBookmarkSearch(FormRegistry &registry, QWidget *owner) : Form(registry, owner)
{
    setObjectName(QStringLiteral("frmBookmarkSearch"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Tag = QString::number(StringId::BookmarkSearch::Caption);
    setWindowTitle(QStringLiteral("Bookmark Search"));
    setClientSizeTwips(4200, 555);

    txtSearch = new QLineEdit(client());
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setMaxLength(SearchLength);
    KeyFilter::install(txtSearch, DescriptionKey);
    // The margins match on both sides: 120 + 3960 leaves 120 of the 4200 width, and 105 + 345
    // leaves 105 of the 555 height.
    placeTwips(txtSearch, 120, 105, 3960, 345);
    connect(txtSearch, &QLineEdit::textChanged, this, &frmBookmarkSearch::txtSearch_Change);
    Form_Load();
}

void frmBookmarkSearch::Form_Load()
{
    LocalizeForm(this);
}

frmBookmarkSearch *frmBookmarkSearch::Show(FormRegistry &registry, QWidget *owner)
{
    frmBookmarkSearch *search = registry.form<frmBookmarkSearch>();
    showOwnedWindow(search, owner);
    search->txtSearch->setFocus();
    return search;
}

void frmBookmarkSearch::txtSearch_Change()
{
    if (!registry().isLoaded<frmBookmarks>())
        return;
    // The list shows the entry found; typing goes on here.
    if (registry().form<frmBookmarks>()->findBookmark(txtSearch->text()))
        txtSearch->setFocus();
}
