#include <QRandomGenerator>
#include <QtTest>

#include "color/GbaColor.h"
#include "palfiles/IndexedPng.h"
#include "palfiles/PaletteFormats.h"

// Damaged, cut, padded and random files fed to every reader: each ends in a whole bank or a
// rejection, never in a crash or a bank with cells that are no code.
namespace {

constexpr quint32 seed = 0x5A1C0DE;

// A bank as a user has it: mostly colours, some empty cells, a few being typed in.
PaletteBank randomBank(QRandomGenerator &rng)
{
    PaletteBank bank;
    for (QString &cell : bank) {
        const int kind = rng.bounded(10);
        const QString code = BytesToColorCode(quint8(rng.bounded(256)), quint8(rng.bounded(128)));
        cell = kind == 0 ? QString() : kind == 1 ? code.left(1 + rng.bounded(3)) : code;
    }
    return bank;
}

QByteArray mutate(QByteArray bytes, QRandomGenerator &rng)
{
    static const QByteArray inserts = QByteArrayLiteral(" \r\n,-.\t+0");
    const int steps = 1 + rng.bounded(4);
    for (int step = 0; step < steps; ++step) {
        const int at = bytes.isEmpty() ? 0 : rng.bounded(int(bytes.size()));
        switch (rng.bounded(8)) {
        case 0:  // a byte overwritten
            if (!bytes.isEmpty())
                bytes[at] = char(rng.bounded(256));
            break;
        case 1:  // one bit flipped
            if (!bytes.isEmpty())
                bytes[at] = char(bytes[at] ^ (1 << rng.bounded(8)));
            break;
        case 2:  // cut short
            bytes.truncate(rng.bounded(int(bytes.size()) + 1));
            break;
        case 3:  // extended with random bytes
            for (int k = rng.bounded(64); k > 0; --k)
                bytes.append(char(rng.bounded(256)));
            break;
        case 4:  // a blank, line end, separator or sign put in
            bytes.insert(at, inserts[rng.bounded(int(inserts.size()))]);
            break;
        case 5:  // a short run removed
            bytes.remove(at, 1 + rng.bounded(10));
            break;
        case 6:  // a slice repeated
            bytes.insert(at, bytes.mid(rng.bounded(int(bytes.size()) + 1), rng.bounded(40)));
            break;
        case 7:  // a digit changed
            if (!bytes.isEmpty() && bytes[at] >= '0' && bytes[at] <= '9')
                bytes[at] = char('0' + rng.bounded(10));
            break;
        }
    }
    return bytes;
}

QByteArray randomText(QRandomGenerator &rng)
{
    static const QByteArray alphabet = QByteArrayLiteral("0123456789 -+.,\r\n\n\n\t");
    QByteArray text;
    for (int k = rng.bounded(4000); k > 0; --k)
        text.append(alphabet[rng.bounded(int(alphabet.size()))]);
    return text;
}

QByteArray randomBytes(QRandomGenerator &rng)
{
    QByteArray bytes;
    for (int k = rng.bounded(1200); k > 0; --k)
        bytes.append(char(rng.bounded(256)));
    return bytes;
}

// Empty when a reader's result holds together, else what went wrong. Only the own format
// (ownFormat) can carry a code that is no colour, and it always holds a whole bank.
QString checkRead(const PaletteRead &read, const QString &who, bool ownFormat)
{
    if (!read) {
        if (!read.colors.isEmpty())
            return who + QStringLiteral(" rejected with colours");
        if ((read.fault == PaletteFault::BadValue) != (read.line > 0))
            return who + QStringLiteral(" gave line %1 for fault %2").arg(read.line).arg(int(read.fault));
        return QString();
    }
    if (read.colors.isEmpty() || read.colors.size() > 256 || (ownFormat && read.colors.size() != 256))
        return who + QStringLiteral(" gave %1 colours").arg(read.colors.size());
    for (const QString &cell : read.colors) {
        if (cell.size() != 4 || !IsHexText(cell) || cell != cell.toUpper())
            return who + QStringLiteral(" gave cell \"%1\"").arg(cell);
        if (!ownFormat && !IsValidColorCode(cell))
            return who + QStringLiteral(" gave invalid colour %1").arg(cell);
    }
    return QString();
}

// Empty when every reader's result, and the choice among them, hold for these bytes, else
// what went wrong.
QString checkAllReaders(const QByteArray &bytes)
{
    const auto &formats = paletteFormats();
    std::vector<PaletteRead> reads;
    for (int f = 0; f < int(formats.size()); ++f) {
        const PaletteRead read = formats[f].reader(bytes);
        // The byte formats depend on the length alone.
        if (f == 1 && read.accepted() != (bytes.size() >= 768))
            return QStringLiteral("act accepted %1 bytes: %2").arg(bytes.size()).arg(read.accepted());
        if (f == 3 && read.accepted() != (bytes.size() >= 772))
            return QStringLiteral("tpl accepted %1 bytes: %2").arg(bytes.size()).arg(read.accepted());
        const QString fault = checkRead(read, formats[f].pattern, formats[f].reader == readOwnPalette);
        if (!fault.isEmpty())
            return fault;
        reads.push_back(read);
    }
    // Under one type, varied with the bytes (each run reads with every reader): what is
    // chosen is one reader's result, or a plain "not a palette file".
    const int type = int(bytes.size() % qsizetype(formats.size() + 1));
    const PaletteRead chosen = readPalette(bytes, type);
    const auto same = [&](const PaletteRead &read) {
        return read.fault == chosen.fault && read.colors == chosen.colors && read.line == chosen.line;
    };
    const bool unknown = chosen.fault == PaletteFault::NotAPalette && chosen.line == 0;
    if (!unknown && std::none_of(reads.cbegin(), reads.cend(), same))
        return QStringLiteral("type %1 gave no reader's result").arg(type);
    return QString();
}

// A file of the type as the program or the tools write it: the hex list, which has no writer
// here, holds a random number of the bank's colours; the indexed PNG is a small picture in
// one palette or the whole bank.
QByteArray fileOf(const PaletteFormat &format, const PaletteBank &bank, QRandomGenerator &rng)
{
    if (format.write)
        return format.writer(bank, {1 + rng.bounded(16), QStringLiteral("BPEE"), {}});
    if (format.reader == readIndexedPng) {
        QImage picture(1 + rng.bounded(24), 1 + rng.bounded(24), QImage::Format_Indexed8);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                picture.scanLine(y)[x] = uchar(rng.bounded(256));
        }
        const QStringList codes(bank.cbegin(), bank.cbegin() + (rng.bounded(2) ? 16 : 256));
        return writeIndexedPng(picture, codes);
    }
    QByteArray out;
    for (int k = rng.bounded(256); k >= 0; --k)
        out += ColorCodeToRgbHex(bank[k], false).toLatin1() + (rng.bounded(2) ? "\r\n" : "\n");
    return out;
}

// The text file with each line end CR LF or LF at random and blanks before and after each
// line's content.
QByteArray looseLines(const QByteArray &file, QRandomGenerator &rng)
{
    QList<QByteArray> lines = file.split('\n');
    lines.removeLast();  // after the final line end
    QByteArray out;
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        out += QByteArray(rng.bounded(4), ' ') + line + QByteArray(rng.bounded(4), ' ')
               + (rng.bounded(2) ? "\r\n" : "\n");
    }
    return out;
}

}  // namespace

class tst_FormatRobustness : public QObject
{
    Q_OBJECT

private slots:
    void mutatedFiles_data();
    void mutatedFiles();
    void randomInput();
    void looseTextFilesReadTheSame_data();
    void looseTextFilesReadTheSame();
};

void tst_FormatRobustness::mutatedFiles_data()
{
    QTest::addColumn<int>("format");
    for (int f = 1; f <= int(paletteFormats().size()); ++f)
        QTest::newRow(qPrintable(paletteFormat(f)->name)) << f;
}

void tst_FormatRobustness::mutatedFiles()
{
    QFETCH(int, format);
    QRandomGenerator rng(seed + quint32(format));
    const PaletteFormat &f = *paletteFormat(format);
    QByteArray file;
    int accepted = 0;
    for (int round = 0; round < 1000; ++round) {
        // A fresh file now and then, so damage does not always hit the same cells.
        if (round % 50 == 0)
            file = fileOf(f, randomBank(rng), rng);
        const QByteArray bytes = mutate(file, rng);
        const QString fault = checkAllReaders(bytes);
        QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("round %1: %2").arg(round).arg(fault)));
        accepted += f.reader(bytes).accepted();
    }
    // The damage must leave both kinds: files still read and files turned away.
    QVERIFY(accepted > 0 && accepted < 1000);
}

void tst_FormatRobustness::randomInput()
{
    QRandomGenerator rng(seed);
    for (int round = 0; round < 1000; ++round) {
        const QByteArray bytes = round % 2 ? randomText(rng) : randomBytes(rng);
        const QString fault = checkAllReaders(bytes);
        QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("round %1: %2").arg(round).arg(fault)));
    }
}

void tst_FormatRobustness::looseTextFilesReadTheSame_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("gpl") << 1;
    QTest::newRow("pal") << 3;
    QTest::newRow("gimp") << 5;
    QTest::newRow("jasc one palette") << 6;
    QTest::newRow("hex") << 7;
}

void tst_FormatRobustness::looseTextFilesReadTheSame()
{
    QFETCH(int, format);
    QRandomGenerator rng(seed ^ quint32(format));
    const PaletteFormat &f = *paletteFormat(format);
    for (int round = 0; round < 200; ++round) {
        const QByteArray file = fileOf(f, randomBank(rng), rng);
        const PaletteRead expected = f.reader(file);
        QVERIFY(expected);
        const PaletteRead loose = f.reader(looseLines(file, rng));
        QVERIFY2(loose, qPrintable(QStringLiteral("round %1").arg(round)));
        QCOMPARE(loose.colors, expected.colors);
    }
}

QTEST_GUILESS_MAIN(tst_FormatRobustness)
#include "tst_formatrobustness.moc"
