// The compressed layout over streams with back-references, as the games keep them: Load, the
// bookmark load, Replace (fits, does not fit), the search and the step.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "toolkit/Strings.h"
#include "toolkit/modMain.h"
#include "editor/frmMain.h"
#include "rom/Lz77.h"
#include "support/GamesEncoder.h"
#include "support/MainWindowFixture.h"
#include "support/RomBuilder.h"
#include "support/TestApp.h"

namespace {

using GamesEncoder::paletteWithRepeats;
using GamesEncoder::paletteStream;

// The tests also write this offset as text, "3000" and "00003000", so those strings have to change
// together with it.
constexpr int StreamAt = 0x3000;

} // namespace

class TstFrmMainStreams : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initTestResources(); }

    void loadAndBookmarkDecodeTheStream()
    {
        TestApp app;
        const QStringList colours = paletteWithRepeats(3);
        const QByteArray stream = paletteStream(colours);
        QCOMPARE(stream.size(), 36);
        QVERIFY(GamesEncoder::references(stream) > 0);
        frmMain *w = openRom(app, RomBuilder::patterned(0x4000).bytes(StreamAt, stream));
        load(w, QStringLiteral("3000"), true);
        QVERIFY2(app.dialogs.shown.isEmpty(), qPrintable(app.dialogs.last()));
        QCOMPARE(gridCodes(w->txtPrevPal), colours);
        QCOMPARE(bankCodes(actualBank(w), 1), colours);

        w->txtOffset->setText(QStringLiteral("100"));
        w->cmdLoadPalette->click();  // something else in the grid first
        app.dialogs.shown.clear();
        w->loadBookmark(QStringLiteral("<C>Stream"), QStringLiteral("3000"), -1, 0);
        QVERIFY2(app.dialogs.shown.isEmpty(), qPrintable(app.dialogs.last()));
        QVERIFY(w->chkCompressed->isChecked());
        QCOMPARE(gridCodes(w->txtPrevPal), colours);
    }

    void replaceThatFitsWritesOneStreamInTheOldSpan_data()
    {
        QTest::addColumn<QStringList>("written");
        QStringList black = RomBuilder::palette(6);
        for (int c = 6; c < 16; ++c)
            black[c] = QStringLiteral("0000");
        QStringList sameShape = paletteWithRepeats(9);
        QTest::newRow("shorter stream") << black;
        QTest::newRow("same size") << sameShape;
    }
    void replaceThatFitsWritesOneStreamInTheOldSpan()
    {
        QFETCH(QStringList, written);
        TestApp app;
        frmMain *w = openRom(app, RomBuilder::patterned(0x4000).bytes(StreamAt, paletteStream(paletteWithRepeats(3))));
        const QByteArray before = fileContents(romPath(w));
        load(w, QStringLiteral("3000"), true);
        fillGrid(w->txtChgPal, written);
        w->cmdReplacePalette->click();
        QVERIFY2(app.dialogs.shown.isEmpty(), qPrintable(app.dialogs.last()));

        const QByteArray after = fileContents(romPath(w));
        QCOMPARE(after.size(), before.size());
        const std::optional<Lz77::Decoded> decoded = Lz77::Decode(after, StreamAt);
        QVERIFY(decoded);
        QCOMPARE(decoded->bytes, GamesEncoder::paletteBytes(written));
        // The new stream, padded to a multiple of 4, within the old 36 bytes; the rest of the
        // span and every byte outside it as they were.
        const qsizetype used = (decoded->used + 3) / 4 * 4;
        QVERIFY(used <= 36);
        QCOMPARE(after.left(StreamAt), before.left(StreamAt));
        QCOMPARE(after.mid(StreamAt + used), before.mid(StreamAt + used));
        // Load shows what the game now decodes.
        w->cmdLoadPalette->click();
        QCOMPARE(gridCodes(w->txtPrevPal), written);
    }

    void replaceThatDoesNotFitWritesNothing()
    {
        TestApp app;
        QStringList black = RomBuilder::palette(6);
        for (int c = 6; c < 16; ++c)
            black[c] = QStringLiteral("0000");
        const QByteArray stream = paletteStream(black);
        frmMain *w = openRom(app, RomBuilder::patterned(0x4000).bytes(StreamAt, stream));
        const QByteArray before = fileContents(romPath(w));
        load(w, QStringLiteral("3000"), true);
        w->setSearchStart(QStringLiteral("55"));
        fillGrid(w->txtChgPal, RomBuilder::palette(8));  // sixteen distinct colours: 40 bytes
        w->cmdReplacePalette->click();
        QCOMPARE(app.dialogs.texts(), QStringList{Str(8200).arg(40).arg(QStringLiteral("00003000")).arg(stream.size())});
        QCOMPARE(fileContents(romPath(w)), before);
        QCOMPARE(w->searchStart(), QStringLiteral("55"));  // nothing written: the search start stays
    }

    // Replace writes only where Load reads a palette from a stream: another LZ77 stream, or the
    // header of a palette with no stream behind it, is refused and keeps every byte.
    void replaceWritesOnlyIntoAPalette_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<QString>("refusal");
        const QByteArray palette256 = GamesEncoder::palette256Stream();
        QCOMPARE(palette256.left(4), QByteArray::fromHex("10000200"));
        const QByteArray tileStream = GamesEncoder::tileStream();
        QByteArray noStream = RomBuilder(40).compressed(0, RomBuilder::palette(4)).data();
        noStream[4] = char(0x80);  // the first token refers back before the start
        QTest::newRow("256-colour palette") << palette256 << false << Str(8900).arg(QStringLiteral("00003000")).arg(512);
        QTest::newRow("tile stream") << tileStream << false << Str(8900).arg(QStringLiteral("00003000")).arg(2048);
        QTest::newRow("a palette's header, no stream") << noStream << true << Str(8901).arg(QStringLiteral("00003000"));
    }
    void replaceWritesOnlyIntoAPalette()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, loads);
        QFETCH(QString, refusal);
        TestApp app;
        frmMain *w = openRom(app, RomBuilder::patterned(0x4000).bytes(StreamAt, bytes));
        const QByteArray before = fileContents(romPath(w));
        load(w, QStringLiteral("3000"), true);
        // Load shows what it always has: nothing found, or the colour places of the record.
        QCOMPARE(app.dialogs.texts(), loads ? QStringList{} : QStringList{Str(1013)});
        app.dialogs.shown.clear();
        w->setSearchStart(QStringLiteral("55"));
        fillGrid(w->txtChgPal, RomBuilder::palette(8));
        QVERIFY(w->cmdReplacePalette->isEnabled());
        w->cmdReplacePalette->click();
        QCOMPARE(app.dialogs.texts(), QStringList{refusal});
        QCOMPARE(fileContents(romPath(w)), before);
        QCOMPARE(w->searchStart(), QStringLiteral("55"));
    }

    // A stream that ends off a 4-byte boundary with the next stream right after it: Replace of
    // the same length writes the stream's own bytes and not the padding, and the next stream
    // still loads.
    void replaceKeepsTheStreamRightAfter()
    {
        TestApp app;
        const QStringList four = {"2104", "4208", "6310", "8418"};
        const QStringList others = {"1F00", "E003", "007C", "FF7F"};
        const QByteArray first = paletteStream(four + four + four + four).left(18);
        QCOMPARE(Lz77::Decode(first)->used, qsizetype(18));
        const QStringList next = paletteWithRepeats(5);
        frmMain *w = openRom(app, RomBuilder::patterned(0x4000).bytes(StreamAt, first + paletteStream(next)));
        const QByteArray before = fileContents(romPath(w));
        load(w, QStringLiteral("3000"), true);
        fillGrid(w->txtChgPal, others + others + others + others);
        w->cmdReplacePalette->click();
        QVERIFY2(app.dialogs.shown.isEmpty(), qPrintable(app.dialogs.last()));
        const QByteArray after = fileContents(romPath(w));
        QCOMPARE(after.left(StreamAt), before.left(StreamAt));
        QCOMPARE(after.mid(StreamAt + 18), before.mid(StreamAt + 18));
        QCOMPARE(gridCodes(w->txtPrevPal), others + others + others + others);
        load(w, QStringLiteral("3012"), true);
        QVERIFY2(app.dialogs.shown.isEmpty(), qPrintable(app.dialogs.last()));
        QCOMPARE(gridCodes(w->txtPrevPal), next);
    }

    // A 256-colour palette whose first sixteen colours are the ones searched for, then the
    // 16-colour palette: the search passes over the first and finds the second.
    void searchPassesOverA256ColourStream()
    {
        TestApp app;
        const QStringList colours = RomBuilder::palette(0);
        const QByteArray palette256 = GamesEncoder::palette256Stream();
        frmMain *w = openRom(app, RomBuilder::patterned(0x4000).bytes(0x1000, palette256).bytes(StreamAt, paletteStream(colours)));
        w->chkCompressed->setChecked(true);
        enterSearchMode(w);
        fillGrid(w->txtPrevPal, colours);
        w->cmdLoadPalette->click();
        QVERIFY2(app.dialogs.shown.isEmpty(), qPrintable(app.dialogs.last()));
        QCOMPARE(w->txtOffset->text(), QStringLiteral("00003000"));
        w->cmdLoadPalette->click();
        QCOMPARE(app.dialogs.texts(), QStringList{Str(1016)});
    }

    void searchFindsTheStreamAndStepReadsIt()
    {
        TestApp app;
        const QStringList literal = RomBuilder::palette(12);
        const QStringList streamed = paletteWithRepeats(11);
        // The stream begins at the odd offset 0x3001, so neither the search nor the step may look
        // at multiples of 4 alone.
        frmMain *w = openRom(app, RomBuilder(0x4000).compressed(0x1000, literal).bytes(StreamAt + 1, paletteStream(streamed)));
        w->chkCompressed->setChecked(true);
        enterSearchMode(w);
        fillGrid(w->txtPrevPal, streamed.mid(0, 6));
        w->cmdLoadPalette->click();
        QVERIFY2(app.dialogs.shown.isEmpty(), qPrintable(app.dialogs.last()));
        QCOMPARE(w->txtOffset->text(), QStringLiteral("00003001"));
        fillGrid(w->txtPrevPal, literal);
        // The last find lies at 0x3001, behind the literal record at 0x1000. Setting the start by
        // hand makes this search begin at the front without relying on the change of colours to do
        // it.
        resetSearchStartOf(w);
        w->cmdLoadPalette->click();
        QCOMPARE(w->txtOffset->text(), QStringLiteral("00001000"));

        // From the literal record on, the step reaches the stream and shows its decoded colours.
        w->optOffset->click();
        w->txtOffset->setText(QStringLiteral("1000"));
        w->cmdLoadPalette->click();
        // One step crosses the empty stretch between the two records, and the step back below has
        // to return to the same place.
        w->mnuNextPal->trigger();
        QVERIFY2(app.dialogs.shown.isEmpty(), qPrintable(app.dialogs.last()));
        QCOMPARE(w->txtOffset->text(), QStringLiteral("00003001"));
        QCOMPARE(gridCodes(w->txtPrevPal), streamed);
        w->mnuPrevPal->trigger();
        QCOMPARE(w->txtOffset->text(), QStringLiteral("00001000"));
        QCOMPARE(gridCodes(w->txtPrevPal), literal);
    }

    void unreadableRomIsReportedBySearchAndStep()
    {
        TestApp app;
        frmMain *w = openRom(app, RomBuilder(0x4000).compressed(0x1000, RomBuilder::palette(2)));
        w->chkCompressed->setChecked(true);
        load(w, QStringLiteral("1000"), true);
        QVERIFY(QFile::remove(romPath(w)));
        const QString message = Str(8001).arg(QDir::toNativeSeparators(romPath(w)));
        w->mnuNextPal->trigger();
        QCOMPARE(app.dialogs.texts(), QStringList{message});
        QCOMPARE(w->txtOffset->text(), QStringLiteral("1000"));
        app.dialogs.shown.clear();
        enterSearchMode(w);
        fillGrid(w->txtPrevPal, RomBuilder::palette(2));
        w->cmdLoadPalette->click();
        QCOMPARE(app.dialogs.texts(), QStringList{message});
    }

private:
    static void resetSearchStartOf(frmMain *w) { w->setSearchStart(QStringLiteral("0")); }
};

QTEST_MAIN(TstFrmMainStreams)
#include "tst_frmmain_streams.moc"
