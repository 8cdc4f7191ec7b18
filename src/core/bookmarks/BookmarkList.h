#pragma once
#include <QString>
#include <QStringList>

// The rules by which both bookmark lists (the bookmark window's list and the main window's bar)
// file and find their entries. Both use the same ones, so a position names the same bookmark in
// either list when both were filled from the same listing of the store.

// A description that begins with this mark names a compressed palette.
inline const QString CompressedMark = QStringLiteral("<C>");
inline bool isCompressedBookmark(const QString &description) { return description.startsWith(CompressedMark); }

// Entries are kept in alphabetical order ignoring letter case.
int CompareBookmarkEntries(const QString &a, const QString &b);
// Where a new entry goes: after every entry that does not sort after it.
int SortedInsertPosition(const QStringList &entries, const QString &text);
// The first entry, ignoring case, that begins with the text, trying the entries after position
// `after` first and wrapping round to the start; -1 when none does. An empty text finds nothing.
int FindEntryPrefix(const QStringList &entries, const QString &text, int after = -1);
// The first entry equal to the text ignoring case; -1 when none is.
int FindEntryExact(const QStringList &entries, const QString &text);
// The entries in the order that adding them one by one at SortedInsertPosition gives: sorted
// ignoring case, entries that compare equal in the order given. One sort, not a scan per entry.
QStringList SortedBookmarkEntries(QStringList entries);
