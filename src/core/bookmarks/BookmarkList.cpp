/*
 * Files and finds bookmark texts without regard to letter case. Inserting and sorting share one
 * comparison, so both give the same order; changing it for one alone would part them. The insert
 * position counts on a list already in that order, while both searches scan from entry to entry
 * and take any order.
 */
#include "bookmarks/BookmarkList.h"

#include <algorithm>

int CompareBookmarkEntries(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive);
}

int SortedInsertPosition(const QStringList &entries, const QString &text)
{
    int position = 0;
    while (position < entries.size() && CompareBookmarkEntries(entries.at(position), text) <= 0)
        ++position;
    return position;
}

int FindEntryPrefix(const QStringList &entries, const QString &text, int after)
{
    const int count = int(entries.size());
    if (text.isEmpty() || count == 0)
        return -1;
    // With five entries and after 3, the scan visits 4, 0, 1, 2, 3, so the entry at after comes
    // last.
    const int start = (after < -1 || after >= count) ? 0 : after + 1;
    for (int step = 0; step < count; ++step) {
        const int position = (start + step) % count;
        if (entries.at(position).startsWith(text, Qt::CaseInsensitive))
            return position;
    }
    return -1;
}

int FindEntryExact(const QStringList &entries, const QString &text)
{
    for (int position = 0; position < entries.size(); ++position) {
        if (QString::compare(entries.at(position), text, Qt::CaseInsensitive) == 0)
            return position;
    }
    return -1;
}

QStringList SortedBookmarkEntries(QStringList entries)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const QString &a, const QString &b) { return CompareBookmarkEntries(a, b) < 0; });
    return entries;
}
