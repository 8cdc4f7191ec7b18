#include <QRandomGenerator>
#include <QtTest>

#include "color/GbaColor.h"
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

// Empty when the readers' results hold for these bytes, else what went wrong.
QString checkAllReaders(const QByteArray &bytes)
{
    const auto &formats = paletteFormats();
    for (int f = 0; f < int(formats.size()); ++f) {
        const std::optional<PaletteBank> bank = formats[f].reader(bytes);
        // The byte formats depend on the length alone.
        if (f == 1 && bank.has_value() != (bytes.size() >= 768))
            return QStringLiteral("act accepted %1 bytes: %2").arg(bytes.size()).arg(bank.has_value());
        if (f == 3 && bank.has_value() != (bytes.size() >= 772))
            return QStringLiteral("tpl accepted %1 bytes: %2").arg(bytes.size()).arg(bank.has_value());
        if (!bank)
            continue;
        for (const QString &cell : *bank) {
            if (cell.size() != 4 || !IsHexText(cell) || cell != cell.toUpper())
                return QStringLiteral("%1 gave cell \"%2\"").arg(formats[f].pattern, cell);
            // Only the own format can carry a code that is no colour.
            if (f != 0 && !IsValidColorCode(cell))
                return QStringLiteral("%1 gave invalid colour %2").arg(formats[f].pattern, cell);
        }
    }
    return QString();
}

// The text file with each line end CR LF or LF at random and blanks before and after each
// line's content.
QByteArray looseLines(const QByteArray &file, QRandomGenerator &rng)
{
    QList<QByteArray> lines = file.split('\n');
    lines.removeLast();  // after the final line end
    QByteArray out;
    for (QByteArray line : lines) {
        line.chop(1);  // the CR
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
    for (int f = 1; f <= 4; ++f)
        QTest::newRow(qPrintable(paletteFormat(f)->pattern)) << f;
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
            file = f.writer(randomBank(rng));
        const QByteArray bytes = mutate(file, rng);
        const QString fault = checkAllReaders(bytes);
        QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("round %1: %2").arg(round).arg(fault)));
        accepted += f.reader(bytes).has_value();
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
}

void tst_FormatRobustness::looseTextFilesReadTheSame()
{
    QFETCH(int, format);
    QRandomGenerator rng(seed ^ quint32(format));
    const PaletteFormat &f = *paletteFormat(format);
    for (int round = 0; round < 200; ++round) {
        const QByteArray file = f.writer(randomBank(rng));
        const std::optional<PaletteBank> expected = f.reader(file);
        QVERIFY(expected);
        const std::optional<PaletteBank> loose = f.reader(looseLines(file, rng));
        QVERIFY2(loose, qPrintable(QStringLiteral("round %1").arg(round)));
        QVERIFY(*loose == *expected);
    }
}

QTEST_GUILESS_MAIN(tst_FormatRobustness)
#include "tst_formatrobustness.moc"
