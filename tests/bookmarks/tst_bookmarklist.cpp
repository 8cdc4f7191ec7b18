#include <QtTest>

#include "bookmarks/BookmarkList.h"

// Filling a list in one sort must give exactly the order that adding the entries one by one
// at their sorted place gives, so both bookmark lists still agree position by position.
class tst_BookmarkList : public QObject
{
    Q_OBJECT

private slots:
    void oneSortMatchesSortedInserts_data();
    void oneSortMatchesSortedInserts();
};

void tst_BookmarkList::oneSortMatchesSortedInserts_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("empty") << QStringList{};
    QTest::newRow("case and file order of equal entries")
        << QStringList{"b", "A", "a", "<C>Intro", "B", "<c>intro", "ab", "Ab", "\u00E9t\u00E9", "Zz", "", "a"};
    QStringList many;
    quint32 state = 12345;
    for (int i = 0; i < 500; ++i) {
        state = state * 1103515245u + 12345u;
        QString key = QString::number(state % 97, 36);
        if (state & 0x10000)
            key = key.toUpper();
        many << key;
    }
    QTest::newRow("500 keys with many repeats") << many;
}

void tst_BookmarkList::oneSortMatchesSortedInserts()
{
    QFETCH(QStringList, keys);
    QStringList inserted;
    for (const QString &key : keys)
        inserted.insert(SortedInsertPosition(inserted, key), key);
    QCOMPARE(SortedBookmarkEntries(keys), inserted);
}

QTEST_GUILESS_MAIN(tst_BookmarkList)
#include "tst_bookmarklist.moc"
