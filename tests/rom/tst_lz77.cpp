/*
 * Tests the LZ77 decoder, its prefix check and the two encoders against a second decoder written
 * here for comparison. Fixed streams cover the accepted and refused forms, then random and damaged
 * ones ask both decoders for the same verdict, bytes and length used. Encoded data is read back
 * with the decoder of this suite, so a mistake shared by the encoder and decoder under test cannot
 * hide. Input goes to the tested decoder and prefix check mostly through heap copies of exact
 * size.
 */
#include <QtTest>

#include "rom/Lz77.h"
#include "support/GamesEncoder.h"
#include "support/RomBuilder.h"

#include <memory>
#include <random>

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// A decoder written from the rules alone, every byte bounds-checked, to compare with.
struct Reference
{
    bool ok = false;
    QByteArray bytes;
    qsizetype used = 0;
    // Starts far above any real distance, so a stream without references passes a test for a
    // minimum distance.
    int shortestDistance = 1 << 30;
};

// Returns early with ok still false on any bad input; the bytes gathered until then may remain in
// the result, so look at ok first.
Reference referenceDecode(const QByteArray &stream)
{
    Reference r;
    if (stream.size() < 4 || quint8(stream[0]) != 0x10)
        return r;
    // The size is three bytes, lowest first, and counts the decoded bytes, not those of the
    // stream.
    const qsizetype size = quint8(stream[1]) | quint8(stream[2]) << 8 | qsizetype(quint8(stream[3])) << 16;
    qsizetype in = 4;
    while (r.bytes.size() < size) {
        if (in >= stream.size())
            return r;
        const quint8 flags = quint8(stream[in++]);
        // Flags are read from the highest bit down. The size test ends the loop in the middle of a
        // flag byte, so leftover bits are neither read nor checked.
        for (int bit = 7; bit >= 0 && r.bytes.size() < size; --bit) {
            if (!(flags >> bit & 1)) {
                if (in >= stream.size())
                    return r;
                r.bytes += stream[in++];
                continue;
            }
            if (in + 1 >= stream.size())
                return r;
            // The high four bits give a length of 3 to 18, and the other twelve a distance of 1 to
            // 4096. The bytes 10 01 mean 4 bytes from 2 back.
            const int length = (quint8(stream[in]) >> 4) + 3;
            const int distance = ((quint8(stream[in]) & 0xF) << 8 | quint8(stream[in + 1])) + 1;
            in += 2;
            if (distance > r.bytes.size())
                return r;
            r.shortestDistance = std::min(r.shortestDistance, distance);
            // Copying has to go byte by byte, because a reference may reach into bytes it has just
            // written: AB with length 4 and distance 2 becomes ABABAB. A reference longer than the
            // remaining size is cut, not refused.
            for (int k = 0; k < length && r.bytes.size() < size; ++k)
                r.bytes += r.bytes[r.bytes.size() - distance];
        }
    }
    r.ok = true;
    // The count ends after the last token, so any padding is left out.
    r.used = in;
    return r;
}

// The stream in a heap block of exactly its size, so that a read past it is caught by the
// address sanitizer.
std::optional<Lz77::Decoded> decodeExact(const QByteArray &stream)
{
    // At least one byte is allocated, so an empty stream still has a valid block to point to. The
    // block is freed on return, so the result must hold its own bytes.
    const auto block = std::make_unique<char[]>(size_t(std::max<qsizetype>(stream.size(), 1)));
    std::memcpy(block.get(), stream.constData(), size_t(stream.size()));
    return Lz77::Decode(block.get(), stream.size());
}

// Uses an exact block for the same reason as decodeExact.
bool startsWithExact(const QByteArray &stream, const QByteArray &prefix)
{
    const auto block = std::make_unique<char[]>(size_t(std::max<qsizetype>(stream.size(), 1)));
    std::memcpy(block.get(), stream.constData(), size_t(stream.size()));
    return Lz77::StartsWith(block.get(), stream.size(), prefix);
}

QByteArray palette(const QStringList &codes)
{
    return GamesEncoder::paletteBytes(codes);
}

// Fills the list up to 16 colours by going round the fill codes. The fill may not be empty while
// the head is shorter than that, as the index is taken modulo its size.
QStringList repeated(const QStringList &head, const QStringList &fill)
{
    QStringList codes = head;
    for (int c = 0; codes.size() < 16; ++c)
        codes << fill[c % fill.size()];
    return codes;
}

} // namespace

class tst_Lz77 : public QObject
{
    Q_OBJECT

private slots:
    void gamesStreamsDecode_data();
    void gamesStreamsDecode();
    void refusals_data();
    void refusals();
    void fuzzAgainstReference();
    void encoderRoundTripsWithinLimits_data();
    void encoderRoundTripsWithinLimits();
    void optimalParseBeatsGreedy();
};

void tst_Lz77::gamesStreamsDecode_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("streamSize");
    QTest::addColumn<bool>("hasReferences");
    const QStringList distinct = RomBuilder::palette(3);
    // A palette is 32 bytes. As literals they need 4 flag bytes and the header of 4, which makes
    // 40.
    QTest::newRow("sixteen distinct colours: literals only") << palette(distinct) << 40 << false;
    // The stream of the issue: one colour five times, then eleven others.
    QTest::newRow("one colour five times") << palette(repeated({"1F00", "1F00", "1F00", "1F00", "1F00"}, distinct.mid(5)))
                                           << 36 << true;
    QTest::newRow("black run at the end") << palette(repeated(distinct.mid(0, 6), {"0000"})) << 24 << true;
    // Two literals, then references of 18 and 12 bytes: 4 + 1 + 2 + 4 = 11, padded to 12.
    QTest::newRow("one colour throughout") << palette(repeated({}, {"FF7F"})) << 12 << true;
    QTest::newRow("two colours alternating") << palette(repeated({}, {"1F00", "E003"})) << 16 << true;
    QTest::newRow("four colours twice, then others")
        << palette(distinct.mid(0, 4) + distinct.mid(0, 4) + distinct.mid(8)) << 36 << true;
    // A longer stream: a palette and its tiles, as the games keep graphics after their colours.
    QTest::newRow("64 bytes") << palette(distinct) + QByteArray(32, '\x11') << 48 << true;
}

void tst_Lz77::gamesStreamsDecode()
{
    QFETCH(QByteArray, data);
    QFETCH(int, streamSize);
    QFETCH(bool, hasReferences);
    const QByteArray stream = GamesEncoder::encode(data);
    QCOMPARE(stream.size(), streamSize);
    QCOMPARE(GamesEncoder::references(stream) > 0, hasReferences);
    const std::optional<Lz77::Decoded> decoded = decodeExact(stream);
    QVERIFY(decoded);
    QCOMPARE(decoded->bytes, data);
    QCOMPARE(decoded->used, referenceDecode(stream).used);
    // Less than four bytes may follow the last token, as the padding only fills up to a multiple
    // of four.
    QVERIFY(decoded->used > stream.size() - 4);
    QVERIFY(startsWithExact(stream, data.left(32)));
    QByteArray other = data.left(32);
    // One bit of the last byte is changed, so the prefix check fails this if it stops comparing
    // early.
    other[31] = char(other[31] ^ 1);
    QVERIFY(!startsWithExact(stream, other));
}

void tst_Lz77::refusals_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QByteArray>("decoded"); // empty and used 0: refused
    QTest::addColumn<int>("used");
    // An empty result is valid here. The 4 bytes used set it apart from a refusal, which has 0.
    QTest::newRow("size 0") << hex("10000000") << QByteArray() << 4;
    QTest::newRow("three literals") << hex("1003000000414243") << QByteArray("ABC") << 8;
    // Flag byte 0x20 marks the third token as a reference, after the literals A and B.
    QTest::newRow("reference back 2") << hex("100600002041421001") << QByteArray("ABABAB") << 9;
    // Distance 1 is legal for the decoder, though the games' encoders never write it.
    QTest::newRow("reference back 1") << hex("1005000040411000") << QByteArray("AAAAA") << 8;
    // F0 asks for 18 bytes, but only 3 are still wanted after the first A.
    QTest::newRow("reference cut at the size") << hex("100400004041F000") << QByteArray("AAAA") << 8;
    QTest::newRow("unused flag bits are not read") << hex("100100007F41") << QByteArray("A") << 6;
    QTest::newRow("wrong tag") << hex("11030000414243") << QByteArray() << 0;
    QTest::newRow("header cut short") << hex("100300") << QByteArray() << 0;
    QTest::newRow("no flag byte") << hex("10030000") << QByteArray() << 0;
    QTest::newRow("literal missing") << hex("10030000004142") << QByteArray() << 0;
    QTest::newRow("reference first: before the start") << hex("1003000080000041") << QByteArray() << 0;
    // The reference goes 3 back when only 2 bytes have been written.
    QTest::newRow("reference too far back") << hex("10060000204142100241") << QByteArray() << 0;
    QTest::newRow("reference cut in half") << hex("1006000020414210") << QByteArray() << 0;
    // The header promises 0x7FFFFF bytes, over eight million, with four bytes left to make them
    // from.
    QTest::newRow("size beyond what the bytes can hold") << hex("10FFFF7F00414243") << QByteArray() << 0;
}

void tst_Lz77::refusals()
{
    QFETCH(QByteArray, stream);
    QFETCH(QByteArray, decoded);
    QFETCH(int, used);
    const std::optional<Lz77::Decoded> result = decodeExact(stream);
    // The decision rests on the used count, since the decoded bytes are empty both for a refusal
    // and for size 0.
    QCOMPARE(result.has_value(), used > 0);
    if (result) {
        QCOMPARE(result->bytes, decoded);
        QCOMPARE(result->used, qsizetype(used));
    }
}

void tst_Lz77::fuzzAgainstReference()
{
    // The seed is fixed and the numbers are reduced with a plain remainder, so a failing round
    // comes back in every run.
    std::mt19937 random(2024);
    const auto byte = [&random] { return char(random() & 0xFF); };
    for (int round = 0; round < 20000; ++round) {
        QByteArray stream;
        if (round % 2 == 0) {
            // Random tokens under a small size, flag bits mostly clear so that some decode.
            stream = QByteArray(1, '\x10') + char(random() % 64) + QByteArray(2, '\0');
            const int length = int(random() % 80);
            for (int i = 0; i < length; ++i)
                stream += (i % 9 == 0) ? char(random() & random() & 0xFF) : byte();
        } else {
            // A good stream cut short or with one byte changed.
            QByteArray data(int(random() % 70), '\0');
            // Three letters repeat often enough to give the encoder references to write.
            for (char &b : data)
                b = char('A' + random() % 3);
            stream = GamesEncoder::encode(data);
            if (random() % 2)
                stream.truncate(qsizetype(random() % (stream.size() + 1)));
            else if (!stream.isEmpty())
                stream[qsizetype(random() % stream.size())] = byte();
        }
        const Reference expected = referenceDecode(stream);
        const std::optional<Lz77::Decoded> got = decodeExact(stream);
        // On a mismatch the stream is printed in hex, ready to be added to the table of fixed
        // cases.
        QVERIFY2(got.has_value() == expected.ok, stream.toHex().constData());
        if (got) {
            QCOMPARE(got->bytes, expected.bytes);
            QCOMPARE(got->used, expected.used);
        }
        // The prefix test agrees with the decoder wherever the decoder gives the bytes.
        if (expected.ok && !expected.bytes.isEmpty()) {
            // The prefix is between one byte and the whole output long, so it may end inside a
            // reference.
            const QByteArray prefix = expected.bytes.left(qsizetype(random() % expected.bytes.size()) + 1);
            QVERIFY(startsWithExact(stream, prefix));
        }
    }
}

void tst_Lz77::encoderRoundTripsWithinLimits_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("one byte") << QByteArray("A");
    QTest::newRow("a palette") << palette(RomBuilder::palette(4));
    QTest::newRow("zeros: references 2 back, 18 long") << QByteArray(200, '\0');
    QTest::newRow("black run") << palette(repeated(RomBuilder::palette(1).mid(0, 3), {"0000"}));
    QString text;
    // The remainders repeat after 97 numbers, which is 184 characters, so long matches exist at
    // that distance.
    for (int i = 0; i < 700; ++i)
        text += QString::number(i * 7919 % 97);
    QTest::newRow("text past the window") << text.toLatin1();
    QByteArray far(5000, '\0');
    for (int i = 0; i < far.size(); ++i)
        far[i] = char((i * 131) ^ (i >> 3));
    far.replace(4500, 100, far.mid(10, 100)); // a repeat from beyond 4096 bytes back
    QTest::newRow("repeat beyond the window") << far;
}

void tst_Lz77::encoderRoundTripsWithinLimits()
{
    QFETCH(QByteArray, data);
    // Both encoders keep the same limits and differ only in how they choose their tokens.
    for (const QByteArray &stream : {Lz77::Encode(data), Lz77::EncodeGreedy(data)}) {
        QCOMPARE(stream.size() % 4, 0);
        const Reference decoded = referenceDecode(stream);
        QVERIFY(decoded.ok);
        QCOMPARE(decoded.bytes, data);
        // Never one byte back; the padding is zeros.
        QVERIFY(decoded.shortestDistance >= 2);
        // Everything after the last token must be zero; an unfinished token or stray byte would
        // show here.
        QCOMPARE(stream.mid(decoded.used), QByteArray(stream.size() - decoded.used, '\0'));
        QVERIFY(stream.size() - decoded.used < 4);
    }
    QVERIFY(Lz77::Encode(data).size() <= Lz77::EncodeGreedy(data).size());
}

void tst_Lz77::optimalParseBeatsGreedy()
{
    // Greedy takes the longest match at each place and pays for it later.
    const QByteArray data("BABCCCBCCBCBBBBBBA");
    // At index 6 greedy takes BCC, which leaves 11 literals and 2 references: 4 + 2 + 11 + 4 = 21,
    // padded to 24. With that B as a literal, CCBC fits one reference and 10 literals are enough,
    // which makes exactly 20.
    QCOMPARE(Lz77::EncodeGreedy(data).size(), 24);
    QCOMPARE(Lz77::Encode(data).size(), 20);
    QCOMPARE(Lz77::Decode(Lz77::Encode(data))->bytes, data);
}

QTEST_GUILESS_MAIN(tst_Lz77)
#include "tst_lz77.moc"
