// How both bookmark lists file and find their entries: order ignoring case, where a new entry
// goes, type-ahead by beginning and exact finds.
#include <QtTest>

#include "bookmarks/BookmarkList.h"

// The functions tested work on plain strings and string lists, so no window is involved. Positions
// count from 0, and both finds give -1 when nothing fits.
class tst_BookmarkList : public QObject
{
    Q_OBJECT
private slots:
    void compare_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("sign");
        QTest::newRow("case is ignored") << "Alpha" << "ALPHA" << 0;
        QTest::newRow("alphabetical") << "alpha" << "Bravo" << -1;
        // By character code Z (0x5A) would come before a (0x61); ignoring case puts alpha first.
        QTest::newRow("upper case does not sort first") << "Zulu" << "alpha" << 1;
        QTest::newRow("prefix sorts first") << "Town" << "town 2" << -1;
        // The mark is compared as ordinary text, and < sorts before the letters, so marked entries
        // gather at the top.
        QTest::newRow("compressed mark") << "<C> Title" << "Title" << -1;
    }
    void compare()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, sign);
        const int result = CompareBookmarkEntries(a, b);
        // Only the sign of the result counts, so it is reduced to -1, 0 or 1 before comparing.
        QCOMPARE((result > 0) - (result < 0), sign);
    }

    void insertPosition_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        const QStringList three{"alpha", "Bravo", "delta"};
        QTest::newRow("empty list") << QStringList() << "x" << 0;
        QTest::newRow("first") << three << "Aardvark" << 0;
        QTest::newRow("middle") << three << "charlie" << 2;
        // A position equal to the number of entries is valid and means adding at the end.
        QTest::newRow("last") << three << "echo" << 3;
        // Going behind its equal at 1 keeps entries that differ only in case in the order they
        // arrived.
        QTest::newRow("after an equal entry") << three << "BRAVO" << 2;
    }
    void insertPosition()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, text);
        QFETCH(int, position);
        QCOMPARE(SortedInsertPosition(entries, text), position);
    }

    void findPrefix_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("after");
        QTest::addColumn<int>("found");
        // "town" begins entries 1 and 3.
        QTest::newRow("first from the start") << "town" << -1 << 1;
        QTest::newRow("case is ignored") << "TOWN" << -1 << 1;
        // The search starts one past the given position: entry 2, Tower, does not fit, and entry 3
        // does.
        QTest::newRow("after the first match") << "town" << 1 << 3;
        QTest::newRow("wraps round") << "town" << 3 << 1;
        // Entries 1, 2 and 3 are tried first, then the search wraps to 0. The starting entry
        // itself is still found, only last.
        QTest::newRow("after 0 tries 0 last") << "cave" << 0 << 0;
        QTest::newRow("whole entry") << "Town 2" << -1 << 3;
        QTest::newRow("no match") << "x" << -1 << -1;
        // Every string begins with the empty one, so this needs a rule of its own or entry 0 would
        // be found.
        QTest::newRow("empty text finds nothing") << "" << -1 << -1;
        QTest::newRow("position past the end starts over") << "town" << 9 << 1;
        QTest::newRow("position before -1 starts over") << "town" << -5 << 1;
    }
    void findPrefix()
    {
        QFETCH(QString, text);
        QFETCH(int, after);
        QFETCH(int, found);
        // The list is deliberately not in sorted order, as Tower would come before town; the finds
        // go by position alone.
        const QStringList entries{"Cave", "town", "Tower", "Town 2"};
        QCOMPARE(FindEntryPrefix(entries, text, after), found);
    }

    void findExact_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("found");
        QTest::newRow("same case") << "Tower" << 2;
        QTest::newRow("other case") << "TOWN" << 1;
        QTest::newRow("a beginning is not enough") << "Tow" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void findExact()
    {
        QFETCH(QString, text);
        QFETCH(int, found);
        const QStringList entries{"Cave", "town", "Tower", "Town 2"};
        QCOMPARE(FindEntryExact(entries, text), found);
    }

    void compressedMark_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("compressed");
        QTest::newRow("marked") << "<C>Title" << true;
        QTest::newRow("mark alone") << "<C>" << true;
        QTest::newRow("lower case mark") << "<c>Title" << false;
        QTest::newRow("mark later") << "Title <C>" << false;
        // The description is not trimmed, so a blank in front hides the mark.
        QTest::newRow("blank first") << " <C>Title" << false;
    }
    void compressedMark()
    {
        QFETCH(QString, description);
        QFETCH(bool, compressed);
        QCOMPARE(isCompressedBookmark(description), compressed);
    }

    // Filling a list in one sort gives exactly the order that adding the entries one by one
    // at their sorted place gives, so both lists still agree position by position.
    void oneSortMatchesSortedInserts_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("empty") << QStringList{};
        QTest::newRow("case and file order of equal entries")
            << QStringList{"b", "A", "a", "<C>Intro", "B", "<c>intro", "ab", "Ab", "\u00E9t\u00E9", "Zz", "", "a"};
        QStringList many;
        // A fixed start value gives the same keys in each run; the unsigned arithmetic simply
        // wraps at 32 bits.
        quint32 state = 12345;
        for (int i = 0; i < 500; ++i) {
            state = state * 1103515245u + 12345u;
            // At most 97 different values, 0 to 96 written in base 36 (96 is "2o"), so 500 keys
            // must repeat. One bit of the state turns some to upper case, giving repeats that
            // differ only in case.
            QString key = QString::number(state % 97, 36);
            if (state & 0x10000)
                key = key.toUpper();
            many << key;
        }
        QTest::newRow("500 keys with many repeats") << many;
    }
    void oneSortMatchesSortedInserts()
    {
        QFETCH(QStringList, keys);
        QStringList inserted;
        for (const QString &key : keys)
            inserted.insert(SortedInsertPosition(inserted, key), key);
        // The whole lists are compared, so equal entries that changed places would show wherever
        // their case differs.
        QCOMPARE(SortedBookmarkEntries(keys), inserted);
    }
};

QTEST_GUILESS_MAIN(tst_BookmarkList)
#include "tst_bookmarklist.moc"
