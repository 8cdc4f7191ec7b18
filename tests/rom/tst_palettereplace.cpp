// Replace as every front end runs it: what is written where, what is refused, and what a
// failed write left in the file.
#include <QtTest>

#include "io/FileIo.h"
#include "rom/Lz77.h"
#include "rom/PaletteReplace.h"
#include "support/GamesEncoder.h"
#include "support/RomBuilder.h"

#include <cerrno>

using PaletteReplace::Outcome;
using PaletteReplace::Refusal;

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Needs at least sixteen entries, as the loop indexes the list without looking at its length.
PaletteReplace::PaletteCodes codesOf(const QStringList &list)
{
    PaletteReplace::PaletteCodes codes;
    for (int c = 0; c < 16; ++c)
        codes[c] = list[c];
    return codes;
}

} // namespace

Q_DECLARE_METATYPE(PaletteReplace::Refusal)

class tst_PaletteReplace : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(dir_.isValid()); }

    void writtenSpanIsWhatUndoNeeds_data()
    {
        QTest::addColumn<bool>("compressed");
        QTest::addColumn<QByteArray>("at");   // what lies at 0x1001
        QTest::addColumn<qint64>("spanOffset");
        QTest::addColumn<int>("spanSize");
        QTest::newRow("raw") << false << QByteArray() << qint64(0x1001) << 32;
        // The span begins past the four header bytes and the first flag byte: 0x1001 + 5 = 0x1006.
        // From there run 32 colour bytes and the three flag bytes between the blocks of eight, 35
        // in all; the header and the first flag byte stay as they were.
        QTest::newRow("literal record: colours 0-15 and the flag bytes between them")
            << true << RomBuilder(40).compressed(0, RomBuilder::palette(2)).data() << qint64(0x1006) << 35;
        // Here the span starts at the header itself and covers 36 bytes: with back-references
        // among the tokens, a colour has no fixed place of its own to be overwritten.
        QTest::newRow("stream") << true << GamesEncoder::paletteStream(GamesEncoder::paletteWithRepeats(2)) << qint64(0x1001)
                                << 36;
    }
    void writtenSpanIsWhatUndoNeeds()
    {
        QFETCH(bool, compressed);
        QFETCH(QByteArray, at);
        QFETCH(qint64, spanOffset);
        QFETCH(int, spanSize);
        const QString path = RomBuilder::patterned(0x2000).bytes(0x1001, at).write(dir_.filePath(QStringLiteral("rom.gba")));
        const QByteArray before = contents(path);
        const QStringList colours = GamesEncoder::paletteWithRepeats(7);
        const PaletteReplace::Result result = PaletteReplace::Replace(path, 0x1001, codesOf(colours), compressed);
        QCOMPARE(result.outcome, Outcome::Written);
        QCOMPARE(result.spanOffset, spanOffset);
        QCOMPARE(result.before.size(), qsizetype(spanSize));
        const QByteArray after = contents(path);
        QCOMPARE(result.before, before.mid(spanOffset, spanSize));
        QCOMPARE(result.after, after.mid(spanOffset, spanSize));
        // With the span compared just above, the bytes on both sides prove that result.before is
        // enough to take the change back: nothing changed outside it.
        QCOMPARE(after.left(spanOffset), before.left(spanOffset));
        QCOMPARE(after.mid(spanOffset + spanSize), before.mid(spanOffset + spanSize));

        // Undo is a rewrite of the span while it holds what was written; then the other way.
        PaletteReplace::Result undone =
            PaletteReplace::Rewrite(path, 0x1001, compressed, result.spanOffset, result.after, result.before);
        QCOMPARE(undone.outcome, Outcome::Written);
        QCOMPARE(contents(path), before);
        // The same undo a second time: the span now holds the old bytes, not result.after, so
        // Rewrite refuses instead of writing over something it did not expect. LeftAsItWas is
        // false for this refusal, though the call itself changes no byte.
        undone = PaletteReplace::Rewrite(path, 0x1001, compressed, result.spanOffset, result.after, result.before);
        QCOMPARE(undone.outcome, Outcome::Refused);
        QCOMPARE(undone.refusal, Refusal::RomChanged);
        QVERIFY(!PaletteReplace::LeftAsItWas(undone));
        QCOMPARE(contents(path), before);
    }

    void refusalsCarryTheirNumbers_data()
    {
        QTest::addColumn<bool>("compressed");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("at");
        QTest::addColumn<Refusal>("refusal");
        QTest::addColumn<qint64>("number"); // decodedSize, or needed for DoesNotFit
        // Six colours and then ten times 0000 give a run that the encoder can shorten, so this
        // stream is smaller than the 40 bytes the new palette asks for: 4 header, 4 flag and 32
        // colour bytes.
        QStringList black = RomBuilder::palette(6);
        for (int c = 6; c < 16; ++c)
            black[c] = QStringLiteral("0000");
        QTest::newRow("raw, past the end") << false << 0x2000 - 31 << QByteArray() << Refusal::TooShort << qint64(0);
        QTest::newRow("no stream") << true << 0x1000 << QByteArray() << Refusal::NoPalette << qint64(0);
        // decodedSize is 256 colours of two bytes, 512, not the 32 of a palette.
        QTest::newRow("256-colour palette") << true << 0x1000 << GamesEncoder::palette256Stream() << Refusal::OtherStream
                                            << qint64(512);
        QTest::newRow("does not fit") << true << 0x1000 << GamesEncoder::paletteStream(black) << Refusal::DoesNotFit
                                      << qint64(40);
    }
    void refusalsCarryTheirNumbers()
    {
        QFETCH(bool, compressed);
        QFETCH(int, offset);
        QFETCH(QByteArray, at);
        QFETCH(Refusal, refusal);
        QFETCH(qint64, number);
        RomBuilder rom = RomBuilder::patterned(0x2000);
        if (!at.isEmpty())
            rom.bytes(offset, at);
        const QString path = rom.write(dir_.filePath(QStringLiteral("rom.gba")));
        const QByteArray before = contents(path);
        const PaletteReplace::Result result = PaletteReplace::Replace(path, offset, codesOf(RomBuilder::palette(8)), compressed);
        QCOMPARE(result.outcome, Outcome::Refused);
        QCOMPARE(result.refusal, refusal);
        if (refusal == Refusal::OtherStream)
            QCOMPARE(result.decodedSize, number);
        // needed is the size of the new stream and span the room the old one takes, so span must
        // equal the bytes laid down at the offset.
        if (refusal == Refusal::DoesNotFit) {
            QCOMPARE(result.needed, number);
            QCOMPARE(result.span, qint64(at.size()));
        }
        QCOMPARE(contents(path), before);
    }

    void failedWriteSaysWhatTheFileHolds()
    {
        const QString path = RomBuilder::patterned(0x2000).write(dir_.filePath(QStringLiteral("rom.gba")));
        const QByteArray before = contents(path);
        const PaletteReplace::PaletteCodes codes = codesOf(RomBuilder::palette(3));
        PaletteReplace::Result result;
        {
            // The first number is how many bytes get through before writes fail, and the second
            // makes the failure last. The fault ends with this block, ahead of the checks.
            const FileIo::ScopedWriteFaults fromTheStart({0, true, false});
            result = PaletteReplace::Replace(path, 0x1000, codes, false);
        }
        QCOMPARE(result.outcome, Outcome::Failed);
        QCOMPARE(result.stage, PaletteReplace::Stage::Write);
        QCOMPARE(result.state, FileIo::WriteOutcome::Unchanged);
        QCOMPARE(result.error, FileIo::errorText(ENOSPC));
        QCOMPARE(contents(path), before);
        {
            // Ten bytes of the new palette reach the file, and as the fault lasts they cannot be
            // put back; the state is therefore Damaged, counted from the palette's offset.
            const FileIo::ScopedWriteFaults partWay({10, true, false});
            result = PaletteReplace::Replace(path, 0x1000, codes, false);
        }
        QCOMPARE(result.state, FileIo::WriteOutcome::Damaged);
        QCOMPARE(result.damagedFrom, qint64(0x1000));
        QVERIFY(contents(path) != before);
    }

private:
    // One folder for the whole run: each test writes its own rom.gba over the last one.
    QTemporaryDir dir_;
};

QTEST_GUILESS_MAIN(tst_PaletteReplace)
#include "tst_palettereplace.moc"
