/*
 * Checks how the colour picker's state survives on disk: the six-slot colour history, the settings
 * file Colorpicker.dat with its CRLF lines, and the magnifier picture scr.bmp beside it. Some
 * tests stay in memory, with AddToHistory, settingsFileText and readSettings; the others go
 * through SaveSettings, SaveZoomPicture and LoadSettings in a temporary folder. RedGreenBlueFile
 * is the shared good file, and most damage cases change one of its twelve lines. A missing file
 * and a damaged one must end in different defaults, and a save that fails must leave the old bytes
 * in place.
 */
#include <QtTest>

#include "io/FileIo.h"
#include "picker/PickerSettings.h"
#include "support/NonRegularFiles.h"

#include <QDir>
#include <QTemporaryDir>

using namespace PickerSettings;

namespace {

// A ColorRef holds red in its low byte and blue in its third, the reverse of Qt's QRgb, so Blue is
// 0xFF0000 and stands in the file as decimal 16711680.
constexpr ColorRef Red = 0x0000FF, Green = 0x00FF00, Blue = 0xFF0000, White = 0xFFFFFF;

// The last line gets its CRLF too, so splitting the result at '\n' gives one more piece than there
// are lines, and that piece is empty.
QByteArray lines(const QList<QByteArray> &list)
{
    QByteArray text;
    for (const QByteArray &line : list)
        text += line + "\r\n";
    return text;
}

// The file the picker writes after red, green and blue were picked into an empty history.
const QByteArray RedGreenBlueFile = lines({"16711680", "9435", "1", "#TRUE#", "#TRUE#", "2",
                                            "255", "65280", "16711680", "\"blank\"",
                                            "\"blank\"", "\"blank\""});

// A short write counts as a failure just like a failed open, so a test does not go on with half a
// file.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The marker text keeps a file that cannot be opened apart from an empty one when a comparison
// fails.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Looks at the slots alone; a caller that cares where the ring stands checks bytHistoryPos itself.
bool historyEmpty(const History &history)
{
    for (const HistorySlot &slot : history.swatches) {
        if (!slot.blank)
            return false;
    }
    return true;
}

} // namespace

// Qt Test runs the private slots in the order declared and calls damagedFile_data to supply the
// rows for damagedFile. The tests share no members, so none depends on another having run.
class tst_PickerSettings : public QObject
{
    Q_OBJECT

private slots:
    void historyRing();
    void historyWrapsAfterSix();
    void historyPositionBeyondTheRing();
    void writesTheFileByteForByte();
    void minimisedWidthIsWrittenAsNarrow();
    void saveAndLoadAgree();
    void noFileGivesTheDesignState();
    void damagedFile_data();
    void damagedFile();
    void blankAndEmptyLinesAreNotFaults();
    void zoomPicture();
    void saveReplacesAReadOnlyFile();
    void failedSaveKeepsTheOldFile();
    void pipesInPlaceOfTheFiles();
    void zoomPictureIsSavedWhole();
    void zoomTexts();
};

// AddToHistory returns the slot that now holds the colour. Red twice gives 0 both times, because
// repeating the current colour does not advance the ring; green then takes slot 1 and the position
// follows it. tag() is the decimal ColorRef, or the word blank for an unused slot.
void tst_PickerSettings::historyRing()
{
    History history;
    QCOMPARE(AddToHistory(history, Red), 0);
    QCOMPARE(AddToHistory(history, Red), 0);
    QCOMPARE(AddToHistory(history, Green), 1);
    QCOMPARE(history.bytHistoryPos, 1);
    QCOMPARE(history.swatches[0].tag(), QString("255"));
    QCOMPARE(history.swatches[1].color, Green);
    QVERIFY(history.swatches[2].blank);
    QCOMPARE(history.swatches[2].tag(), QString("blank"));

    ClearHistory(history);
    QVERIFY(historyEmpty(history));
    QCOMPARE(history.bytHistoryPos, 0);
    // White into an empty history: slot 0, whose white back colour it already matches.
    QCOMPARE(AddToHistory(history, White), 0);
    QCOMPARE(history.swatches[0].tag(), QString("16777215"));
    QVERIFY(!history.swatches[0].blank);
}

// Colours 1 to 6 land in slots 0 to 5 and the seventh overwrites slot 0. Slot 1 still holds colour
// 2, so a wrap replaces one slot and does not clear the ring.
void tst_PickerSettings::historyWrapsAfterSix()
{
    History history;
    for (ColorRef c = 1; c <= 6; ++c)
        QCOMPARE(AddToHistory(history, c), int(c) - 1);
    QCOMPARE(AddToHistory(history, 7), 0);
    QCOMPARE(history.swatches[0].color, ColorRef(7));
    QCOMPARE(history.swatches[1].color, ColorRef(2));
    // While slot 0 is empty every colour goes there, wherever the position stood.
    History gap;
    // Slot 3 is filled and current, which would make slot 4 the next one, but slot 0 is blank and
    // so red goes there.
    gap.swatches[3] = HistorySlot{false, Blue};
    gap.bytHistoryPos = 3;
    QCOMPARE(AddToHistory(gap, Red), 0);
}

// A position outside 0 to 5 must not be used as an index into the slots. 200 lies far outside, and
// 6 is the first value past the end.
void tst_PickerSettings::historyPositionBeyondTheRing()
{
    History history;
    history.swatches[0] = HistorySlot{false, Red};
    history.swatches[1] = HistorySlot{false, Green};
    history.bytHistoryPos = 200;
    // Taken as slot 0: red again stays there, a new colour goes to slot 1.
    QCOMPARE(AddToHistory(history, Red), 0);
    history.bytHistoryPos = 6;
    QCOMPARE(AddToHistory(history, Blue), 1);
    QCOMPARE(history.swatches[1].color, Blue);
}

void tst_PickerSettings::writesTheFileByteForByte()
{
    Settings settings;
    for (const ColorRef c : {Red, Green, Blue})
        AddToHistory(settings.history, c);
    settings.oldColor = Blue;
    settings.zoomIndex = 1;
    QCOMPARE(settingsFileText(settings), RedGreenBlueFile);

    QTemporaryDir dir;
    QVERIFY(SaveSettings(dir.path(), settings).ok);
    QCOMPARE(readFile(dir.filePath("Colorpicker.dat")), RedGreenBlueFile);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Colorpicker.dat"});
}

void tst_PickerSettings::minimisedWidthIsWrittenAsNarrow()
{
    Settings settings;
    settings.outerWidth = 2000;
    settings.autoCopy = false;
    // The split is at '\n' alone, so the pieces keep their '\r'. The list counts from 0, which
    // makes written[1] the second line of the file, the width.
    const QList<QByteArray> written = settingsFileText(settings).split('\n');
    QCOMPARE(written[1], QByteArray("6975\r"));
    QCOMPARE(written[3], QByteArray("#FALSE#\r"));
    QCOMPARE(written[2], QByteArray("-1\r"));
}

// Apart from autoCopy, the values set here differ from the defaults, so a field that is not
// written or not read back makes the comparison fail.
void tst_PickerSettings::saveAndLoadAgree()
{
    QTemporaryDir dir;
    Settings settings;
    settings.oldColor = 0x123456;
    settings.outerWidth = 6975;
    settings.zoomIndex = 9;
    settings.autoPaste = false;
    for (const ColorRef c : {Red, White, Green})
        AddToHistory(settings.history, c);
    QVERIFY(SaveSettings(dir.path(), settings).ok);
    const LoadResult loaded = LoadSettings(dir.path());
    QVERIFY(loaded.fileFound);
    QVERIFY(!loaded.damaged);
    QCOMPARE(loaded.settings.oldColor, settings.oldColor);
    QCOMPARE(loaded.settings.outerWidth, 6975);
    QCOMPARE(loaded.settings.zoomIndex, 9);
    QCOMPARE(loaded.settings.autoCopy, true);
    QCOMPARE(loaded.settings.autoPaste, false);
    QCOMPARE(loaded.settings.history.bytHistoryPos, 2);
    QVERIFY(loaded.settings.history.swatches == settings.history.swatches);
    // No scr.bmp was saved, and an absent picture leaves the optional empty without counting as
    // damage.
    QVERIFY(!loaded.zoomPicture);
}

// These defaults are not those of a damaged file: the width is 9435 here and 9690 there, the zoom
// index -1 here and 1 there. The two cases cannot share one set of values.
void tst_PickerSettings::noFileGivesTheDesignState()
{
    QTemporaryDir dir;
    // A magnifier view lies there, but without settings it is not shown.
    QImage view(146, 146, QImage::Format_RGB32);
    view.fill(Qt::red);
    QVERIFY(view.save(dir.filePath("scr.bmp"), "BMP"));
    const LoadResult loaded = LoadSettings(dir.path());
    QVERIFY(!loaded.fileFound);
    QVERIFY(!loaded.damaged);
    QCOMPARE(loaded.settings.oldColor, ColorRef(0xC0C0C0));
    QCOMPARE(loaded.settings.outerWidth, 9435);
    QCOMPARE(loaded.settings.zoomIndex, -1);
    QVERIFY(loaded.settings.autoCopy && loaded.settings.autoPaste);
    QVERIFY(historyEmpty(loaded.settings.history));
    QCOMPARE(loaded.settings.history.bytHistoryPos, 0);
    QVERIFY(!loaded.zoomPicture);
}

void tst_PickerSettings::damagedFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<ColorRef>("oldColor");
    QTest::addColumn<int>("slotsKept");

    // The split gives thirteen pieces, the last of them empty, so mid keeps the twelve real lines.
    // Each still ends in '\r', which the lambda chops before lines() adds CRLF again.
    const QList<QByteArray> good = RedGreenBlueFile.split('\n').mid(0, 12);
    const auto with = [&](int line, const QByteArray &text) {
        QList<QByteArray> copy;
        for (const QByteArray &l : good)
            copy << l.chopped(1);
        copy[line - 1] = text;
        return lines(copy);
    };
    QTest::newRow("line 4 yes") << with(4, "yes") << Blue << 0;
    QTest::newRow("eleven lines") << RedGreenBlueFile.left(RedGreenBlueFile.lastIndexOf("\"blank\""))
                                  << Blue << 0;
    QTest::newRow("zoom index 12") << with(3, "12") << Blue << 0;
    // An index of -1 is valid and is what an untouched Settings writes, so -2 is the first value
    // below the range.
    QTest::newRow("zoom index -2") << with(3, "-2") << Blue << 0;
    QTest::newRow("position 256") << with(6, "256") << Blue << 0;
    QTest::newRow("position not a number") << with(6, "two") << Blue << 0;
    QTest::newRow("slot 2 out of range") << with(9, "99999999999") << Blue << 2;
    QTest::newRow("line 1 no colour") << with(1, "-5") << ColorRef(0xC0C0C0) << 0;
    QTest::newRow("empty file") << QByteArray() << ColorRef(0xC0C0C0) << 0;
}

// Passing nullopt means there is no picture, so the damage comes from the text alone. The position
// must be 0 even where slots were kept, although the good file says 2.
void tst_PickerSettings::damagedFile()
{
    QFETCH(QByteArray, file);
    QFETCH(ColorRef, oldColor);
    QFETCH(int, slotsKept);

    const LoadResult loaded = readSettings(file, std::nullopt);
    QVERIFY(loaded.fileFound);
    QVERIFY(loaded.damaged);
    QCOMPARE(loaded.settings.outerWidth, 9690);
    QCOMPARE(loaded.settings.zoomIndex, 1);
    QVERIFY(loaded.settings.autoCopy && loaded.settings.autoPaste);
    QCOMPARE(loaded.settings.history.bytHistoryPos, 0);
    QCOMPARE(loaded.settings.oldColor, oldColor);
    const ColorRef expected[] = {Red, Green, Blue};
    for (int slot = 0; slot < HistorySlots; ++slot) {
        // With slotsKept at 2, slots 0 and 1 must hold red and green, and slots 2 to 5 must be
        // blank.
        QCOMPARE(loaded.settings.history.swatches[slot].blank, slot >= slotsKept);
        if (slot < slotsKept)
            QCOMPARE(loaded.settings.history.swatches[slot].color, expected[slot]);
    }
}

void tst_PickerSettings::blankAndEmptyLinesAreNotFaults()
{
    // A first line that is not a number leaves the old colour; empty option lines leave the
    // options; a slot line is read for its leading number.
    const QByteArray file = lines({"grey", " 6975 ", "2.5", "", "#FALSE#", "", "  300 px",
                                   "\"blank\"", "\"blank\"", "\"blank\"", "\"blank\"", "0"});
    const LoadResult loaded = readSettings(file, std::nullopt);
    QVERIFY(!loaded.damaged);
    QCOMPARE(loaded.settings.oldColor, ColorRef(0xC0C0C0));
    QCOMPARE(loaded.settings.outerWidth, 6975);
    QCOMPARE(loaded.settings.zoomIndex, 2);
    QVERIFY(loaded.settings.autoCopy);
    QVERIFY(!loaded.settings.autoPaste);
    QCOMPARE(loaded.settings.history.bytHistoryPos, 0);
    QCOMPARE(loaded.settings.history.swatches[0].color, ColorRef(300));
    // A slot line of 0 is the colour black and must not be taken for a blank slot.
    QCOMPARE(loaded.settings.history.swatches[5].tag(), QString("0"));
    QVERIFY(loaded.settings.history.swatches[1].blank);

    // LF-only line ends read the same.
    QByteArray lfOnly = RedGreenBlueFile;
    lfOnly.replace("\r\n", "\n");
    QVERIFY(!readSettings(lfOnly, std::nullopt).damaged);
    QCOMPARE(readSettings(lfOnly, std::nullopt).settings.history.bytHistoryPos, 2);
}

// The picture argument has three states: nullopt for no picture, a null QImage for one that failed
// to load, and a loaded image. The middle one makes the whole read count as damaged, even when the
// text is good.
void tst_PickerSettings::zoomPicture()
{
    QImage view(146, 146, QImage::Format_RGB32);
    view.fill(Qt::blue);
    const LoadResult shown = readSettings(RedGreenBlueFile, view);
    QVERIFY(!shown.damaged);
    QVERIFY(shown.zoomPicture && shown.zoomPicture->pixel(3, 3) == qRgb(0, 0, 255));

    // A picture that will not load is a fault of the read: defaults, but every slot stays.
    const LoadResult broken = readSettings(RedGreenBlueFile, QImage());
    QVERIFY(broken.damaged);
    QVERIFY(!broken.zoomPicture);
    QCOMPARE(broken.settings.outerWidth, 9690);
    QCOMPARE(broken.settings.history.swatches[2].color, Blue);

    // A damaged file still shows a picture that loads.
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("Colorpicker.dat"), "garbage\r\n"));
    QVERIFY(view.save(dir.filePath("scr.bmp"), "BMP"));
    const LoadResult damaged = LoadSettings(dir.path());
    QVERIFY(damaged.damaged);
    QVERIFY(damaged.zoomPicture && damaged.zoomPicture->size() == QSize(146, 146));

    // The reverse of the case above: the text is good and the picture is not, so LoadSettings must
    // report the same fault as the null image did.
    QVERIFY(writeFile(dir.filePath("Colorpicker.dat"), RedGreenBlueFile));
    QVERIFY(writeFile(dir.filePath("scr.bmp"), "not a bitmap"));
    const LoadResult unreadable = LoadSettings(dir.path());
    QVERIFY(unreadable.damaged);
    QVERIFY(!unreadable.zoomPicture);
}

// A read-only mark on the old file must not stop the save: the path has to end up with the
// complete new text.
void tst_PickerSettings::saveReplacesAReadOnlyFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Colorpicker.dat");
    QVERIFY(writeFile(path, "old"));
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser));
    Settings settings;
    QVERIFY(SaveSettings(dir.path(), settings).ok);
    QCOMPARE(readFile(path), settingsFileText(settings));
}

void tst_PickerSettings::failedSaveKeepsTheOldFile()
{
    Settings settings;
    const SaveResult missing = SaveSettings(QStringLiteral("/nonexistent/zixara"), settings);
    QVERIFY(!missing.ok);
    QVERIFY(!missing.error.isEmpty());

    // A full disk, part way through the settings or the picture: both old files stay whole.
    QTemporaryDir dir;
    const QString path = dir.filePath("Colorpicker.dat");
    const QString picturePath = dir.filePath("scr.bmp");
    QVERIFY(writeFile(path, RedGreenBlueFile));
    QImage old(146, 146, QImage::Format_RGB32);
    old.fill(qRgb(1, 2, 3));
    QVERIFY(SaveZoomPicture(dir.path(), old).ok);
    const QByteArray oldPicture = readFile(picturePath);
    QImage view(146, 146, QImage::Format_RGB32);
    view.fill(qRgb(200, 100, 50));
    // The write fails at once or after 30 bytes. The six blank slot lines alone take 6 * 9 = 54
    // bytes, so 30 falls inside the settings text. The settings are tried both with and without a
    // temporary file, since either way of saving must spare the old bytes.
    for (const qint64 failAt : {qint64(0), qint64(30)}) {
        for (const bool noTemporaryFile : {false, true}) {
            // The fault needs a named variable: an unnamed object would be destroyed at the end of
            // its own statement, before the save runs.
            const FileIo::ScopedWriteFaults full({failAt, false, noTemporaryFile});
            QVERIFY(!SaveSettings(dir.path(), settings).ok);
            QCOMPARE(readFile(path), RedGreenBlueFile);
        }
        const FileIo::ScopedWriteFaults full({failAt, true, false});
        QVERIFY(!SaveZoomPicture(dir.path(), view).ok);
        QCOMPARE(readFile(picturePath), oldPicture);
    }
    // Hidden files are listed too, so a temporary file left behind under a dotted name would show
    // up.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"Colorpicker.dat", "scr.bmp"}));

    // A folder that takes no new file: the writable file is written where it stands.
    {
        const FileIo::ScopedWriteFaults noNewFiles({-1, false, true});
        QVERIFY(SaveSettings(dir.path(), settings).ok);
    }
    QCOMPARE(readFile(path), settingsFileText(settings));
}

// Pipes in place of the files: loading neither waits nor finds a picture, saving leaves them.
void tst_PickerSettings::pipesInPlaceOfTheFiles()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Colorpicker.dat");
    QVERIFY(!NonRegularFiles::makeFifo(path).isEmpty());
    QVERIFY(!NonRegularFiles::makeFifo(dir.filePath("scr.bmp")).isEmpty());
    // Opening a FIFO for reading normally waits for a writer, and there is none here, so a load
    // that simply opened it would hang the test.
    const LoadResult loaded = LoadSettings(dir.path());
    QVERIFY(loaded.fileFound);
    QVERIFY(loaded.damaged);
    QVERIFY(!loaded.zoomPicture);
    QVERIFY(!SaveSettings(dir.path(), Settings()).ok);
    QImage view(146, 146, QImage::Format_RGB32);
    view.fill(qRgb(200, 100, 50));
    QVERIFY(!SaveZoomPicture(dir.path(), view).ok);
    // A save that wrote a new file and renamed it over the path would turn the pipe into a regular
    // file, and this would catch it.
    QCOMPARE(FileIo::kindOf(path), FileIo::PathKind::Fifo);
    QCOMPARE(FileIo::kindOf(dir.filePath("scr.bmp")), FileIo::PathKind::Fifo);
}

void tst_PickerSettings::zoomPictureIsSavedWhole()
{
    QTemporaryDir dir;
    QImage view(146, 146, QImage::Format_RGB32);
    view.fill(qRgb(10, 200, 30));
    QVERIFY(SaveZoomPicture(dir.path(), view).ok);
    QVERIFY(writeFile(dir.filePath("Colorpicker.dat"), RedGreenBlueFile));
    const LoadResult loaded = LoadSettings(dir.path());
    QVERIFY(loaded.zoomPicture);
    QCOMPARE(loaded.zoomPicture->pixel(70, 70), qRgb(10, 200, 30));

    // A null image and a missing folder must both be refused. The picture read back afterwards
    // shows that neither attempt touched the good file.
    QVERIFY(!SaveZoomPicture(dir.path(), QImage()).ok);
    QVERIFY(!SaveZoomPicture(QStringLiteral("/nonexistent/zixara"), view).ok);
    QCOMPARE(QImage(dir.filePath("scr.bmp")).pixel(0, 0), qRgb(10, 200, 30));
}

// The steps are not even: index 1 is 200%, 3 is 400%, 8 is 1200% and 9 is 1600%, so an index
// cannot be turned into a percentage by arithmetic.
void tst_PickerSettings::zoomTexts()
{
    QCOMPARE(zoomText(0), QString("100%"));
    QCOMPARE(zoomText(1), QString("200%"));
    QCOMPARE(zoomText(8), QString("1200%"));
    QCOMPARE(zoomText(9), QString("1600%"));
    QCOMPARE(zoomText(-1), QString());
    // A typed zoom names an item by its percentage, with or without the sign; nothing else does.
    for (int i = 0; i < ZoomItems; ++i)
        QCOMPARE(zoomIndexOf(zoomText(i)), i);
    QCOMPARE(zoomIndexOf(QStringLiteral(" 400 ")), 3);
    // The text "3" is an index and not a percentage, 30000000000 does not fit in 32 bits, and the
    // last entry has two letters O in place of zeros.
    for (const char *other : {"250%", "3", "+300%", "300.0", "%", "", "30000000000%", "200%%", "2OO%"})
        QCOMPARE(zoomIndexOf(QLatin1String(other)), -1);
}

// A QCoreApplication is enough here, as QImage fills, saves and loads bitmaps without a window
// system.
QTEST_GUILESS_MAIN(tst_PickerSettings)
#include "tst_pickersettings.moc"
