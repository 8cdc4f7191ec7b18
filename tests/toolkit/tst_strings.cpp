#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include "toolkit/Strings.h"
#include "support/TestApp.h"

namespace {
// Every id a complete table holds: the windows' texts by group, then our own messages.
QList<int> allIds()
{
    const std::pair<int, int> groups[] = {
        {1, 35},       // main window menu
        {1000, 1027},  // main window controls and messages
        {2000, 2003},  // about box
        {3000, 3009},  // colour picker
        {4000, 4005},  // converter
        {5000, 5020},  // bookmark windows
        {6000, 6000},  // bookmark search popup
        {7000, 7013},  // gradient window
        {8000, 8009},  // file and bookmark errors
        {8100, 8107},  // what a path turned out to be, writes that failed part way
        {8200, 8202},  // compressed palettes written back as streams
        {8500, 8500},  // screen sampling
        {8600, 8624},  // undo, redo and the status line
        {8700, 8702},  // why a palette file was refused
        {8800, 8808},  // opening ROMs any way, the Readme window, colours as text
        {8900, 8906},  // what Replace refuses, what a failed write left in the ROM
        {8920, 8938},  // tooltips of the colour picker
        {8940, 8953},  // tooltips of the gradient window
        {8960, 8969},  // the status of Copy and Clear, the import list's every palette file
        {9000, 9040},  // Find All, the colour-set search and the picture window
        {9100, 9132},  // the tile view, its pictures, indexed PNG imports
        {9200, 9220},  // the command line
        {9222, 9231},
    };
    QList<int> ids;
    for (const auto &[first, last] : groups)
        for (int id = first; id <= last; ++id)
            ids.append(id);
    return ids;
}

QList<int> idsWithout(QList<int> ids, const QList<int> &gone)
{
    // An id that is not in the list is passed over without notice.
    for (int id : gone)
        ids.removeAll(id);
    return ids;
}

// The messages whose text gets a file path (or an offset) put in.
const QList<int> pathMessages = {8001, 8002, 8004, 8007, 8008, 8009, 8100, 8101, 8102, 8103, 8104, 8105, 8106, 8107, 8614, 8615, 8620, 8807, 8900, 8901, 8902, 8903, 8904, 8906, 9129};
}

class tst_strings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initTestResources(); }
    // Also runs after a failed check, so a row that stops halfway cannot hand its language to the
    // next.
    void cleanup() { Strings::setLanguage(QStringLiteral("en-US")); }

    void tableIds_data();
    void tableIds();
    // Uses the same rows, so the ids expected from the loader and the number of lines expected in
    // the file cannot drift apart.
    void fileLines_data() { tableIds_data(); }
    void fileLines();
    void fixedTexts_data();
    void fixedTexts();
    void languageFor_data();
    void languageFor();
    void germanHasNoPopupTexts();
    void unknownTagIsRefused();
    void pictures_data();
    void pictures();
};

void tst_strings::tableIds_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QList<int>>("ids");
    QTest::newRow("en-US") << QStringLiteral("en-US") << allIds();
    // The German table lacks the two popup texts; germanHasNoPopupTexts() relies on the same gap.
    QTest::newRow("de-DE") << QStringLiteral("de-DE") << idsWithout(allIds(), {34, 35});
    QTest::newRow("it-IT") << QStringLiteral("it-IT") << allIds();
    QTest::newRow("nl-NL") << QStringLiteral("nl-NL") << allIds();
    QTest::newRow("es-ES") << QStringLiteral("es-ES") << allIds();
}

void tst_strings::tableIds()
{
    QFETCH(QString, tag);
    QFETCH(QList<int>, ids);
    QVERIFY(Strings::languages().contains(tag));

    const QMap<int, QString> table = Strings::table(tag);
    // Equal lists mean that no id is missing and none is extra, so a new message needs its id in
    // allIds() and in each table.
    QCOMPARE(table.keys(), ids);

    // The reference for access keys. For the en-US row it is the same table, so that check cannot
    // fail there.
    const QMap<int, QString> english = Strings::table(QStringLiteral("en-US"));
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        const QString where = QStringLiteral("%1 id %2").arg(tag).arg(it.key());
        QVERIFY2(!it.value().trimmed().isEmpty(), qPrintable(where));
        // An access key in English stays an access key in translation.
        if (english.value(it.key()).contains(u'&'))
            QVERIFY2(it.value().contains(u'&'), qPrintable(where));
        // QString::arg() replaces each copy of a marker and drops its argument when there is none,
        // so a missing %1 would lose the path and a second one would show it twice.
        if (pathMessages.contains(it.key()))
            QVERIFY2(it.value().count(QStringLiteral("%1")) == 1, qPrintable(where));
        // A refused file's name, and for a bad value its line, in every language.
        if (it.key() >= 8700 && it.key() <= 8702) {
            QVERIFY2(it.value().count(QStringLiteral("%1")) == 1, qPrintable(where));
            // Only 8702 also names a line: it needs one %2, while 8700 and 8701 must have none.
            QVERIFY2(it.value().count(QStringLiteral("%2")) == (it.key() == 8702 ? 1 : 0), qPrintable(where));
        }
    }
}

// The loader skips what it cannot read and lets a later duplicate win; the files themselves
// must be clean so that nothing is lost that way.
void tst_strings::fileLines()
{
    QFETCH(QString, tag);
    QFETCH(QList<int>, ids);

    QFile file(QStringLiteral(":/strings/%1.tsv").arg(tag));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Looked for in the raw bytes. A carriage return at the end of a line would otherwise pass as
    // part of the text, since the pattern below excludes only tabs there.
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(!bytes.contains('\r'));
    const QString text = QString::fromUtf8(bytes);
    // Decoding puts a replacement character in place of an invalid sequence, so encoding again
    // gives other bytes than the file had.
    QCOMPARE(text.toUtf8(), bytes); // valid UTF-8

    // An id without leading zeros, one tab, then text that is not empty and has no further tab.
    // "01", a tab and "x" fails, and so does "1" and a tab with nothing after it.
    const QRegularExpression line(QStringLiteral("^([1-9][0-9]*)\t([^\t]+)$"));
    QStringList lines = text.split(u'\n');
    // Splitting "a\nb\n" gives "a", "b" and an empty last piece, which is removed here. Without
    // the final newline the last piece would be "b" and the comparison fails; a blank line further
    // up fails the pattern.
    QCOMPARE(lines.takeLast(), QString()); // ends with a newline, no blank lines after it
    QSet<int> seen;
    for (const QString &l : lines) {
        const QRegularExpressionMatch m = line.match(l);
        QVERIFY2(m.hasMatch(), qPrintable(tag + QLatin1String(": ") + l));
        const int id = m.captured(1).toInt();
        QVERIFY2(!seen.contains(id), qPrintable(tag + QLatin1String(": duplicate ") + m.captured(1)));
        seen.insert(id);
    }
    // With duplicates ruled out above, this says that the file has as many different ids as
    // expected. Which ids they are is checked by tableIds().
    QCOMPARE(lines.size(), ids.size());
}

void tst_strings::fixedTexts_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    // The blanks at both ends belong to the expected text, so a loader that trimmed its lines
    // would fail the rows for 3009.
    const QString hsl = QStringLiteral(" intSystemColorAngleMax1530= ");
    const struct
    {
        const char *tag;
        int id;
        QString text;
    } rows[] = {
        {"en-US", 1, QStringLiteral("&File")},
        {"en-US", 34, QStringLiteral("All Palettes")},
        {"en-US", 35, QStringLiteral("Only Active Palette")},
        {"en-US", 1023, QStringLiteral("Search")},
        {"en-US", 1025,
         QStringLiteral("The color you're going to edit it's not a real one. Edit it anyway?")},
        {"en-US", 1027, QStringLiteral("ROM: None")},
        {"en-US", 3000, QStringLiteral("ZIX's Color Picker")},
        {"en-US", 3009, QStringLiteral("Error occured in HSLToRGB.") + hsl},
        {"en-US", 5002, QStringLiteral("Editor")},
        {"en-US", 5018, QStringLiteral("View")},
        {"en-US", 8005,
         QStringLiteral("A description cannot contain \"=\" or start with \"[\" or \";\".")},
        {"de-DE", 1023, QStringLiteral("&Suchen")},
        {"de-DE", 3000, QStringLiteral("ZIX's Color Picker")},
        {"de-DE", 3009, QStringLiteral("Error occured in HSLToRGB.") + hsl},
        {"de-DE", 5002, QStringLiteral("Editor")},
        {"de-DE", 5018, QStringLiteral("Ansicht")},
        {"it-IT", 34, QStringLiteral("Tutte le palette")},
        {"it-IT", 35, QStringLiteral("Solo la palette attiva")},
        {"it-IT", 1023, QStringLiteral("Cerca")},
        {"it-IT", 3000, QStringLiteral("Selettore colore")},
        {"it-IT", 3009, QStringLiteral("Si e verificato un errore nella funzione HSLToRGB.") + hsl},
        {"it-IT", 5002, QStringLiteral("Editor")},
        {"it-IT", 5018, QStringLiteral("Visualizza")},
        {"nl-NL", 34, QStringLiteral("Alle Palletes")},
        {"nl-NL", 35, QStringLiteral("Enkel Actieve Pallete")},
        {"nl-NL", 1023, QStringLiteral("Zoeken")},
        {"nl-NL", 3000, QStringLiteral("ZIX's Kleurenkiezer")},
        {"nl-NL", 3009, QStringLiteral("Fout opgetreden in HSLToRGB.") + hsl},
        {"nl-NL", 5002, QStringLiteral("»»»")},
        {"nl-NL", 5018, QStringLiteral("«««")},
        {"es-ES", 34, QStringLiteral("Todas las paletas")},
        {"es-ES", 35, QStringLiteral("Solo la paleta activa")},
        {"es-ES", 1023, QStringLiteral("Buscar")},
        {"es-ES", 3000, QStringLiteral("Elige-color de ZIX")},
        {"es-ES", 3009, QStringLiteral("Ocurrió un error en el HSLToRGB.") + hsl},
        {"es-ES", 5002, QStringLiteral("Editar")},
        {"es-ES", 5018, QStringLiteral("Ver")},
    };
    // The id is part of the row's name, as in "de-DE 1023", because one tag has many rows.
    for (const auto &row : rows)
        QTest::addRow("%s %d", row.tag, row.id) << QString::fromLatin1(row.tag) << row.id << row.text;
}

void tst_strings::fixedTexts()
{
    QFETCH(QString, tag);
    QFETCH(int, id);
    QFETCH(QString, text);
    const QMap<int, QString> table = Strings::table(tag);
    // Asked first because value() gives an empty string for an absent id, which would look like a
    // wrong text instead of a missing one.
    QVERIFY(table.contains(id));
    QCOMPARE(table.value(id), text);
}

void tst_strings::languageFor_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("tag");
    // The language part decides and the region does not matter: de_AT gets the de-DE table. A
    // locale whose language has no table, "C" and the empty name all end at en-US.
    QTest::newRow("de_AT") << "de_AT" << "de-DE";
    QTest::newRow("de_DE") << "de_DE" << "de-DE";
    QTest::newRow("it_CH") << "it_CH" << "it-IT";
    QTest::newRow("nl_BE") << "nl_BE" << "nl-NL";
    QTest::newRow("es_MX") << "es_MX" << "es-ES";
    QTest::newRow("en_GB") << "en_GB" << "en-US";
    QTest::newRow("pt_BR") << "pt_BR" << "en-US";
    QTest::newRow("C") << "C" << "en-US";
    QTest::newRow("empty") << "" << "en-US";
}

void tst_strings::languageFor()
{
    QFETCH(QString, locale);
    QFETCH(QString, tag);
    QCOMPARE(Strings::languageFor(locale), tag);
}

void tst_strings::germanHasNoPopupTexts()
{
    QVERIFY(Strings::setLanguage(QStringLiteral("de-DE")));
    QCOMPARE(Strings::language(), QStringLiteral("de-DE"));
    QCOMPARE(Str(1023), QStringLiteral("&Suchen"));
    // Starts as true so that the call itself has to clear it. The lookup of 7 below, an id that
    // German has, must then set it again.
    bool found = true;
    QCOMPARE(Strings::text(34, &found), QString());
    QVERIFY(!found);
    Strings::text(35, &found);
    QVERIFY(!found);
    Strings::text(7, &found);
    QVERIFY(found);
}

void tst_strings::unknownTagIsRefused()
{
    // A refused tag must leave the language as it was, which is en-US after initTestCase() or
    // cleanup().
    QVERIFY(!Strings::setLanguage(QStringLiteral("pt-BR")));
    QCOMPARE(Strings::language(), QStringLiteral("en-US"));
    QCOMPARE(Str(1023), QStringLiteral("Search"));
}

void tst_strings::pictures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("transparent");
    for (int s : {16, 32, 48})
        QTest::addRow("AAA-%d", s) << QStringLiteral(":/icons/AAA-%1.png").arg(s) << QSize(s, s) << true;
    QTest::newRow("banner_main") << ":/images/banner_main.png" << QSize(530, 112) << false;
    QTest::newRow("banner_about") << ":/images/banner_about.png" << QSize(330, 90) << false;
    // Each of the five buttons has an enabled and a greyed picture, so this makes ten rows.
    for (int k = 0; k < 5; ++k) {
        QTest::addRow("cmd%d", k) << QStringLiteral(":/images/cmd%1.png").arg(k) << QSize(24, 24) << true;
        QTest::addRow("cmd%d_off", k)
            << QStringLiteral(":/images/cmd%1_off.png").arg(k) << QSize(24, 24) << true;
    }
}

void tst_strings::pictures()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QFETCH(bool, transparent);
    const QImage image(path);
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), size);
    // This is about the image format: a picture with an alpha channel passes even if all its
    // pixels are opaque.
    QCOMPARE(image.hasAlphaChannel(), transparent);
    if (path.endsWith(QLatin1String("_off.png"))) {
        // the greyed picture has the enabled one's shape, without its colour
        const QImage on(QString(path).remove(QLatin1String("_off")));
        // Brings both pictures to the same format without premultiplied alpha, so the channels
        // read below are plain colour values.
        const QImage off = image.convertToFormat(QImage::Format_ARGB32);
        const QImage onArgb = on.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                const QRgb a = onArgb.pixel(x, y), b = off.pixel(x, y);
                // Only zero against non-zero alpha counts. A greyed pixel may be fainter than the
                // enabled one, say 100 against 255, but must not vanish or appear.
                QCOMPARE(qAlpha(b) > 0, qAlpha(a) > 0);
                if (qAlpha(b) > 0)
                    QVERIFY(qRed(b) == qGreen(b) && qGreen(b) == qBlue(b));
            }
    }
}

QTEST_MAIN(tst_strings)
#include "tst_strings.moc"
