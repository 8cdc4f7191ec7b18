// Palette file import and export of the main window: the dialogs, the round trips through the
// formats, the files of other tools, the bank and the grid after an import, and what a
// rejected, unreadable or unwritable file leaves behind.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <cerrno>

#include "io/FileIo.h"
#include "toolkit/Strings.h"
#include "toolkit/modMain.h"
#include "color/GbaColor.h"
#include "editor/frmMain.h"
#include "palfiles/PaletteFormats.h"
#include "support/MainWindowFixture.h"
#include "support/PaletteFileShapes.h"
#include "support/RomBuilder.h"
#include "support/SmallDisk.h"
#include "support/NonRegularFiles.h"
#include "support/TestApp.h"
#include "widgets/CommandAction.h"

namespace {

// Indexed by type number minus one, so type 2 gives "act". Only types 1 to 4 are covered; the
// later types share the gpl and pal extensions or have tests that name their files themselves.
const QStringList extensions = {QStringLiteral("gpl"), QStringLiteral("act"), QStringLiteral("pal"),
                                QStringLiteral("tpl")};

// A bank of valid codes, all different, with some cells never filled.
PaletteBank validBank(int seed, bool withEmptyCells = false)
{
    // Cells are numbered from 0 while palettes are numbered from 1: palette n fills cells (n - 1)
    // * 16 to (n - 1) * 16 + 15. The tests below use this when they address cell 64 for the first
    // colour of palette 5.
    PaletteBank bank;
    for (int k = 0; k < 256; ++k) {
        // The step 0x0123 is odd, so no two of the 256 cells share a value even after the mask
        // wraps them into 15 bits. The seed shifts the whole sequence, which gives two banks in
        // one test different contents.
        const int value = (k * 0x0123 + seed * 0x0457) & 0x7FFF;
        // A code is the 15-bit value with its low byte first, in capitals. With seed 1, cell 1 is
        // 0x0123 + 0x0457 = 0x057A and becomes "7A05".
        bank[k] = QStringLiteral("%1%2").arg(value & 0xFF, 2, 16, QLatin1Char('0')).arg(value >> 8, 2, 16, QLatin1Char('0')).toUpper();
        // Palette 1 stays full, because tests put it into a ROM or on screen as sixteen real
        // colours. The first cell to be cleared is 17, then 24, 31 and so on in steps of seven.
        if (withEmptyCells && k >= 16 && k % 7 == 3)
            bank[k].clear();
    }
    return bank;
}

// The changed bank as given, its palette 1 on screen: Export of the changed palette is on.
void showChangedBank(frmMain *w, const PaletteBank &bank)
{
    // The bank is set before the grid. Both then hold the same palette 1, so an export gives the
    // same bytes whether the window takes those sixteen colours from the boxes or from the bank.
    setChangedBank(w, bank);
    fillGrid(w->txtChgPal, bankCodes(bank, 1));
}

// Runs a command through its menu item; false when the item is unavailable.
bool run(QAction *command)
{
    // Triggering a disabled QAction does nothing and reports nothing. Returning false lets the
    // caller's QVERIFY stop there, instead of the test going on with a dialog answer that was not
    // used.
    if (!command->isEnabled())
        return false;
    command->trigger();
    return true;
}

// The first count lines of a text file (CR LF each), one of them replaced when asked.
QByteArray lines(const QByteArray &text, int count, int replaced = -1, const QByteArray &by = QByteArray())
{
    QList<QByteArray> all = text.split('\n');
    QByteArray out;
    for (int i = 0; i < count && i < all.size(); ++i)
        out += (i == replaced ? by + '\r' : all[i]) + '\n';
    return out;
}

// The files in a folder, but for the list of recent ROMs that opening one writes.
QStringList folderEntries(const QString &folder)
{
    // Hidden entries are listed as well, so a leftover temporary file with a leading dot would
    // show up in the comparisons. Sorting by name makes the result comparable with a fixed list.
    QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    entries.removeAll(RecentFiles::fileName());
    return entries;
}

// The red, green and blue a cell stands for, worked out from its code: five bits a channel,
// scaled to 0-255 and rounded half up; an empty cell is black.
std::array<int, 3> expectedRgb(const QString &cell)
{
    // The second pair of digits is the high byte: "FF7F" gives 0x7F << 8 | 0xFF = 0x7FFF. The
    // conversion is written out here rather than borrowed from the program, so a mistake in the
    // program's own conversion cannot hide in the expected value.
    const int value = cell.isEmpty() ? 0 : (cell.mid(2, 2).toInt(nullptr, 16) << 8 | cell.left(2).toInt(nullptr, 16));
    std::array<int, 3> rgb{};
    for (int k = 0; k < 3; ++k) {
        const int five = (value >> (5 * k)) & 31;
        // This is five * 255 / 31 rounded half up in whole numbers: doubling both sides to 510 and
        // 62 allows 31 to be added as the half. Five bits of 1 give 541 / 62 = 8, 16 give 8191 /
        // 62 = 132, and 31 give 255.
        rgb[k] = (five * 255 * 2 + 31) / 62;
    }
    return rgb;
}

} // namespace

// Each test builds its own TestApp with its own folder, opens a ROM in it and brings the window
// into the state it needs. It then queues a path and a type number for the next file dialog and
// runs the menu command. What is checked afterwards is the file, both banks, the grid on screen,
// the enabled commands and the dialogs shown. Type numbers count from 1 in the order of the
// dialog's type list.
class TstFrmMainFiles : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this slot once, before the first test function.
    void initTestCase() { initTestResources(); }

    // --- the dialogs ---------------------------------------------------------------------------

    void dialogsAskWithTheirTitlesFiltersAndFlags_data()
    {
        QTest::addColumn<QString>("image");
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("offset");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("import actual") << "imgImportPrevPal" << false << "00000100" << "";
        QTest::newRow("import changed") << "imgImportChgPal" << false << "00000100" << "";
        QTest::newRow("export actual") << "imgExportPrevPal" << true << "00000100" << "palette_00000100";
        QTest::newRow("export changed") << "imgExportChgPal" << true << "00000100" << "palette_00000100";
        // The suggested name is "palette_" followed by the text of the offset box. With the box
        // empty nothing follows the underscore, even though a palette from 00000100 is loaded at
        // that moment.
        QTest::newRow("export, empty offset box") << "imgExportChgPal" << true << "" << "palette_";
    }
    void dialogsAskWithTheirTitlesFiltersAndFlags()
    {
        QFETCH(QString, image);
        QFETCH(bool, save);
        QFETCH(QString, offset);
        QFETCH(QString, fileName);
        TestApp app;
        frmMain *w = openRom(app, RomBuilder(0x4000).raw(0x100, RomBuilder::palette(1)));
        load(w, QStringLiteral("00000100"));
        w->mnuCopyPal->trigger();
        // The import into the actual palette is run in search mode throughout these tests; the
        // other three commands are asked for here without it. The mode has to be in place before
        // the button is checked for being enabled.
        if (image == QLatin1String("imgImportPrevPal"))
            enterSearchMode(w);
        // The box is written last, after the load and the change of mode, so neither can overwrite
        // the text that the row asks for.
        w->txtOffset->setText(offset);

        // The image button runs its menu item.
        auto *button = w->findChild<ImageButton *>(image);
        QVERIFY(button);
        QVERIFY(button->isEnabled());
        // No answer was queued for this dialog, so it counts as cancelled. The request is still
        // recorded with all its settings, which is what the test looks at.
        button->click();
        QCOMPARE(app.chooser.requests.size(), 2);  // Open ROM, then this one
        const FileRequest &request = app.chooser.requests.last();
        QCOMPARE(request.mode, save ? FileRequest::Mode::Save : FileRequest::Mode::Open);
        // QCOMPARE wants the same type on both sides, hence the cast of the window to its base
        // class.
        QCOMPARE(request.owner, static_cast<QWidget *>(w));
        QCOMPARE(request.title, save ? QStringLiteral("Export...") : QStringLiteral("Import..."));
        QCOMPARE(request.fileName, fileName);
        QVERIFY(request.initialDir.isEmpty());
        // The four types of old keep their places; the new ones follow, the read-only hex list
        // and indexed PNG in the import list alone.
        QStringList names = {QStringLiteral("ZIX Palette (*.gpl)"), QStringLiteral("Adobe Color Table (*.act)"),
                             QStringLiteral("PaintShop Palette (*.pal)"), QStringLiteral("Tile Layer Pro Palette (*.tpl)"),
                             QStringLiteral("GIMP palette (*.gpl)"), QStringLiteral("JASC palette, this palette only (*.pal)")};
        // Names and patterns are parallel lists and must grow together. The place in them, counted
        // from 1, is the type number used by the other tests: 3 is the PaintShop type, 5 GIMP, 6
        // the single JASC palette. Two types share *.gpl and two share *.pal, so a pattern does
        // not identify a type.
        QStringList patterns = {QStringLiteral("*.gpl"), QStringLiteral("*.act"), QStringLiteral("*.pal"),
                                QStringLiteral("*.tpl"), QStringLiteral("*.gpl"), QStringLiteral("*.pal")};
        if (!save) {
            names << QStringLiteral("Hex color list (*.hex)") << QStringLiteral("Indexed PNG (palette) (*.png)");
            patterns << QStringLiteral("*.hex") << QStringLiteral("*.png");
            // Then one type for every palette file, so a file shows whichever type was used last.
            names << QStringLiteral("All palette files (*.gpl, *.act, *.pal, *.tpl, *.hex, *.png)");
            patterns << QStringLiteral("*.gpl;*.act;*.pal;*.tpl;*.hex;*.png");
        }
        QCOMPARE(request.typeNames, names);
        QCOMPARE(request.typePatterns, patterns);
        // 6148 for the imports, 6146 for the exports (a save never requires the file to exist).
        QCOMPARE(request.fileMustExist, !save);
        QVERIFY(request.pathMustExist);
        // The two numbers are sums of the Windows file dialog flags: 6148 = 4096 (file must exist)
        // + 2048 (path must exist) + 4 (hide read-only), and 6146 = 4096 + 2048 + 2 (overwrite
        // prompt). The 4096 is left out for a save, which has to accept a new name.
        QCOMPARE(request.hideReadOnly, !save);
        QCOMPARE(request.overwritePrompt, save);
    }

    void cancelledDialogs()
    {
        TestApp app;
        frmMain *w = openRom(app, RomBuilder(0x4000).raw(0x100, RomBuilder::palette(1)));
        load(w, QStringLiteral("00000100"));
        w->mnuCopyPal->trigger();
        const PaletteBank actual = actualBank(w);
        const PaletteBank changed = changedBank(w);
        // The type of the last dialog, from an export of another type.
        const QString other = app.path(QStringLiteral("other.pal"));
        app.chooser.answer(other, 3);
        QVERIFY(run(w->mnuExportPrevPal));
        // An index of 3 has to be there first. Otherwise the 0 expected after the cancelled export
        // could just as well be the value the window started with.
        QCOMPARE(w->paletteFilterIndex(), 3);
        // The exported file is removed so that the folder listing below can be compared with the
        // ROM alone.
        QVERIFY(QFile::remove(other));

        // Export: no file, nothing changes.
        QVERIFY(run(w->mnuExportChgPal));
        // A cancelled dialog sets the type index to 0 instead of keeping the last one. The round
        // trip test uses the same effect to clear the index between its export and its import.
        QCOMPARE(w->paletteFilterIndex(), 0);
        QCOMPARE(folderEntries(app.dir.path()), QStringList{QStringLiteral("rom.gba")});

        enterSearchMode(w);
        QVERIFY(run(w->mnuImportPrevPal));
        QCOMPARE(actualBank(w), actual);
        // The offset of palette 1 survives a cancel. A completed import of a whole bank clears it,
        // as actualImportForgetsTheRomOffsets checks.
        QCOMPARE(loadedOffsets(w)[0], QStringLiteral("00000100"));
        QCOMPARE(gridCodes(w->txtPrevPal), RomBuilder::palette(1));

        // The changed import's cancel still makes Next Index available, even at index 16.
        moveChanged(w, 16);
        // Index 16 is the last palette, so Next is off before the import. This makes the change
        // after the cancel visible. An import that fails to read its file behaves differently and
        // leaves Next off, see unreadableFileChangesNothing.
        QVERIFY(!w->mnuNextChPal->isEnabled());
        QVERIFY(run(w->mnuImportChgPal));
        QVERIFY(w->mnuNextChPal->isEnabled());
        QVERIFY(w->cmdNextChPal->isEnabled());
        QCOMPARE(changedBank(w), changed);
        QCOMPARE(w->txtChgPalIndex->text(), QStringLiteral("16"));
        QVERIFY(app.dialogs.shown.isEmpty());
    }

    // --- round trips and formats -----------------------------------------------------------------

    void roundTripThroughEveryFormat_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("fromActual");
        // Four types in two directions make eight rows. Types 5 and 6 have round trips of their
        // own below, because one has text to check line by line and the other holds a single
        // palette.
        for (int type = 1; type <= 4; ++type) {
            QTest::addRow("%s, actual to changed", qPrintable(extensions[type - 1])) << type << true;
            QTest::addRow("%s, changed to actual", qPrintable(extensions[type - 1])) << type << false;
        }
    }
    void roundTripThroughEveryFormat()
    {
        QFETCH(int, type);
        QFETCH(bool, fromActual);
        const PaletteBank bank = validBank(type, true);
        TestApp app;
        // Palette 1 reaches the actual bank through the ROM, and it can do so because validBank
        // leaves its first sixteen cells filled. The empty cells all lie in the palettes that are
        // set directly afterwards.
        frmMain *w = openRom(app, RomBuilder(0x4000).raw(0x100, bankCodes(bank, 1)));
        load(w, QStringLiteral("00000100"));
        const QString path = app.path(QStringLiteral("bank.") + extensions[type - 1]);

        if (fromActual) {
            for (int k = 16; k < 256; ++k)
                setActualCell(w, k, bank[k]);
            QCOMPARE(actualBank(w), bank);
            app.chooser.answer(path, type);
            QVERIFY(run(w->mnuExportPrevPal));
        } else {
            showChangedBank(w, bank);
            app.chooser.answer(path, type);
            QVERIFY(run(w->mnuExportChgPal));
        }
        QCOMPARE(w->paletteFilterIndex(), type);
        // The file must match what the format's writer makes of the bank, empty cells included.
        // This checks that the window hands over the right bank and the right type; how the
        // colours look in the file is left to the comparison after the import.
        QCOMPARE(fileContents(path), paletteFormat(type)->writer(bank));

        // Back into the other grid's bank: every code as it was, empty cells as black.
        PaletteBank expected = bank;
        // None of these formats can say that a cell is empty. It is written as black and comes
        // back as the code "0000", so the expected bank differs from the source in just those
        // cells.
        for (QString &cell : expected) {
            if (cell.isEmpty())
                cell = QStringLiteral("0000");
        }
        // A cancelled export clears the type index left by the real one. Without it, the last
        // check of the index would pass even if the import had not set it.
        app.chooser.answer(QString(), 0);
        QVERIFY(run(fromActual ? w->mnuExportPrevPal : w->mnuExportChgPal));
        QCOMPARE(w->paletteFilterIndex(), 0);
        app.chooser.answer(path, type);
        if (fromActual) {
            QVERIFY(run(w->mnuImportChgPal));
            QCOMPARE(changedBank(w), expected);
            QCOMPARE(gridCodes(w->txtChgPal), bankCodes(expected, 1));
        } else {
            // Entering search mode comes late on this side, after the export from the changed
            // grid, because it is needed just for the import into the actual palette.
            enterSearchMode(w);
            QVERIFY(run(w->mnuImportPrevPal));
            QCOMPARE(actualBank(w), expected);
            QCOMPARE(gridCodes(w->txtPrevPal), bankCodes(expected, 1));
        }
        QCOMPARE(w->paletteFilterIndex(), type);
        QVERIFY(app.dialogs.shown.isEmpty());
    }

    void fileTypeDecidesTheFormatNotTheName()
    {
        const PaletteBank bank = validBank(5);
        TestApp app;
        frmMain *w = openRom(app, RomBuilder(0x4000));
        showChangedBank(w, bank);

        // Saved under a .gpl name with the type Adobe Color Table.
        const QString saved = app.path(QStringLiteral("named.gpl"));
        app.chooser.answer(saved, 2);
        QVERIFY(run(w->mnuExportChgPal));
        QCOMPARE(fileContents(saved), writeAdobeColorTable(bank));
        // 256 colours of three bytes each make 768, with no header and no trailer.
        QCOMPARE(QFileInfo(saved).size(), 768);

        // Own-format text under an .act name, opened with the own type, is read as the own format.
        const PaletteBank other = validBank(6);
        const QString text = writeFile(app.path(QStringLiteral("text.act")), writeOwnPalette(other));
        app.chooser.answer(text, 1);
        QVERIFY(run(w->mnuImportChgPal));
        // The bank from seed 6 differs from the exported one of seed 5, so finding it here proves
        // that the import replaced the colours that were already in the window.
        QCOMPARE(changedBank(w), other);
        QVERIFY(app.dialogs.shown.isEmpty());
    }

    void exportReplacesALongerFileWhole_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("size");
        // The two text formats vary in length with their numbers, so their size is taken from the
        // writer. The binary ones are fixed: 768 bytes of colours, and four bytes more for tpl.
        QTest::newRow("gpl") << 1 << int(writeOwnPalette(validBank(1)).size());
        QTest::newRow("act") << 2 << 768;
        QTest::newRow("pal") << 3 << int(writeJascPalette(validBank(3)).size());
        QTest::newRow("tpl") << 4 << 772;
    }
    void exportReplacesALongerFileWhole()
    {
        QFETCH(int, type);
        QFETCH(int, size);
        const PaletteBank bank = validBank(type);
        TestApp app;
        frmMain *w = openRom(app, RomBuilder(0x4000));
        showChangedBank(w, bank);
        // 20000 bytes is more than the expected size of the new file. A write over the old bytes
        // without cutting the file would leave its x characters behind the palette and the size at
        // 20000.
        const QString path = writeFile(app.path(QStringLiteral("old.") + extensions[type - 1]), QByteArray(20000, 'x'));

        app.chooser.answer(path, type);
        QVERIFY(run(w->mnuExportChgPal));
        QCOMPARE(QFileInfo(path).size(), qint64(size));
        QCOMPARE(fileContents(path), paletteFormat(type)->writer(bank));
        // Nothing else is left in the folder.
        QCOMPARE(folderEntries(app.dir.path()), QStringList({QFileInfo(path).fileName(), QStringLiteral("rom.gba")}));
        QVERIFY(app.dialogs.shown.isEmpty());
    }

    // --- what an import does to the workspace ------------------------------------------------------

    // The import list's last type, every palette file: each kind reads as under its own type.
    void everyKindReadsUnderAllPaletteFiles_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("ZIX") << 1 << "in.gpl";
        QTest::newRow("Adobe Color Table") << 2 << "in.act";
        QTest::newRow("PaintShop") << 3 << "in.pal";
        QTest::newRow("Tile Layer Pro") << 4 << "in.tpl";
        QTest::newRow("GIMP") << 5 << "in.gpl";
        QTest::newRow("JASC, one palette") << 6 << "in.pal";
        QTest::newRow("hex list") << 7 << "in.hex";
    }
    void everyKindReadsUnderAllPaletteFiles()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        // The entry for all palette files comes right after the known formats in the import list,
        // so its number is one more than their count.
        const int allFiles = int(paletteFormats().size()) + 1;
        const PaletteBank bank = validBank(type);
        QByteArray bytes;
        // A format that can be written supplies its own sample file. The second argument carries
        // the palette number, a game code for the formats that store a name, and the sixteen
        // colours on screen, which are what a single-palette file is made from.
        if (const PaletteFormat *format = paletteFormat(type); format && format->write) {
            bytes = format->writer(bank, {1, QStringLiteral("AXVE"), bankCodes(bank, 1)});
        } else {
            // The hex list can be read but not written, so its file is put together here, one
            // colour a line. Forty colours fill palettes 1 and 2 and half of palette 3, a count
            // that is neither one palette nor a whole bank.
            for (int k = 0; k < 40; ++k)
                bytes += ColorCodeToRgbHex(bank[k], false).toLatin1() + "\n";
        }
        // The reference is the same file read under its own type. The test therefore shows that
        // the wide type gives the same colours, not that the colours themselves are right; the
        // round trips do that.
        const PaletteRead expected = readPalette(bytes, type);
        QVERIFY(expected);
        TestApp app;
        frmMain *w = openRom(app, RomBuilder(0x4000));
        app.chooser.answer(writeFile(app.path(name), bytes), allFiles);
        QVERIFY(run(w->mnuImportChgPal));
        QVERIFY2(app.dialogs.shown.isEmpty(), qPrintable(app.dialogs.last()));
        // The window starts with an empty changed bank at index 1, so the expected bank is built
        // the same way from empty cells. After a file of sixteen colours, palette 2 is then
        // expected to be empty on both sides.
        PaletteBank placed{};
        placeColors(placed, expected.colors, 1);
        QCOMPARE(gridCodes(w->txtChgPal), bankCodes(placed, 1));
        QCOMPARE(bankCodes(changedBank(w), 2), bankCodes(placed, 2));
    }

    void changedImportFillsTheWholeBankAndShowsIndexOne()
    {
        TestApp app;
        frmMain *w = openRom(app, RomBuilder(0x4000));
        // The import starts away from index 1 with edits on screen. If the jump back to index 1
        // stored the boxes first, 1F00 would land in cells 64 to 79 on top of the imported
        // colours.
        moveChanged(w, 5);
        for (int c = 0; c < 16; ++c)
            w->txtChgPal[c]->setText(QStringLiteral("1F00"));
        QVERIFY(w->mnuPrevChPal->isEnabled());

        const PaletteBank file = validBank(9);
        app.chooser.answer(writeFile(app.path(QStringLiteral("in.gpl")), writeOwnPalette(file)), 1);
        QVERIFY(run(w->mnuImportChgPal));

        QCOMPARE(w->txtChgPalIndex->text(), QStringLiteral("1"));
        QCOMPARE(gridCodes(w->txtChgPal), bankCodes(file, 1));
        // The cells of index 5 hold the file's colours 64 to 79, not palette 1 nor the edits.
        QCOMPARE(bankCodes(changedBank(w), 5), bankCodes(file, 5));
        QCOMPARE(changedBank(w), file);
        QVERIFY(!w->mnuPrevChPal->isEnabled());
        QVERIFY(w->mnuNextChPal->isEnabled());
        QVERIFY(w->mnuExportChgPal->isEnabled());
        QVERIFY(w->mnuClearPal2->isEnabled());

        // The bank keeps the file when the grid moves on and back.
        moveChanged(w, 5);
        // Moving to another index reads the grid from the bank, so this catches an import that
        // filled the boxes on screen but not the cells behind them.
        QCOMPARE(gridCodes(w->txtChgPal), bankCodes(file, 5));
    }

    void changedImportAndReplace_data()
    {
        QTest::addColumn<bool>("searchMode");
        QTest::addColumn<QString>("offset");
        QTest::addColumn<bool>("replace");
        // Replace needs both a palette to write and a place to write it to. The import supplies
        // the palette in all three rows, so the outcome depends on the offset and the mode alone.
        QTest::newRow("offset mode with an offset") << false << "00000100" << true;
        QTest::newRow("offset mode, empty offset box") << false << "" << false;
        // Nothing found yet: there is nowhere to write.
        QTest::newRow("search mode before a search") << true << "00000000" << false;
    }
    void changedImportAndReplace()
    {
        QFETCH(bool, searchMode);
        QFETCH(QString, offset);
        QFETCH(bool, replace);
        TestApp app;
        frmMain *w = openRom(app, RomBuilder(0x4000));
        if (searchMode)
            enterSearchMode(w);
        w->txtOffset->setText(offset);
        // Replace must be off before the import, or the enabled state checked afterwards would say
        // nothing about what the import did.
        QVERIFY(!w->cmdReplacePalette->isEnabled());
        app.chooser.answer(writeFile(app.path(QStringLiteral("in.act")), writeAdobeColorTable(validBank(2))), 2);
        QVERIFY(run(w->mnuImportChgPal));
        QCOMPARE(w->cmdReplacePalette->isEnabled(), replace);
        // The import may read the offset box to decide about Replace, but it must not tidy or fill
        // it: an empty box stays empty.
        QCOMPARE(w->txtOffset->text(), offset);
    }

    void actualImportForgetsTheRomOffsets()
    {
        TestApp app;
        // One plain and one compressed palette are loaded, into palettes 1 and 2. Both kinds of
        // remembered origin, the offset and the compressed mark, are then present before the
        // import has to clear them.
        frmMain *w = openRom(app, RomBuilder(0x4000).raw(0x100, RomBuilder::palette(1)).compressed(0x300, RomBuilder::palette(3)));
        load(w, QStringLiteral("00000100"));
        w->mnuNextPrPal->trigger();
        load(w, QStringLiteral("00000300"), true);
        // The index of these helpers counts from 0, so 1 is palette 2. Without this check the
        // zeros expected after the import might have been there from the start.
        QCOMPARE(loadedCompressed(w, 1), 1);
        enterSearchMode(w);
        QVERIFY(w->mnuImportPrevPal->isEnabled());
        // Palette 2 is on screen, so Previous is on. It has to be off after the import, which
        // returns to index 1.
        QVERIFY(w->mnuPrevPrPal->isEnabled());

        const PaletteBank file = validBank(4);
        app.chooser.answer(writeFile(app.path(QStringLiteral("in.pal")), writeJascPalette(file)), 3);
        QVERIFY(run(w->mnuImportPrevPal));

        QCOMPARE(actualBank(w), file);
        QCOMPARE(gridCodes(w->txtPrevPal), bankCodes(file, 1));
        QCOMPARE(w->txtPrevPalIndex->text(), QStringLiteral("1"));
        QCOMPARE(w->txtPrevPalIndex->text(), QStringLiteral("1"));
        for (int n = 0; n < 16; ++n) {
            // A whole bank replaces all sixteen palettes, so no palette may keep an origin. A
            // stale offset would tie the file's colours to a place in the ROM they did not come
            // from. An import of a single palette clears just one, as tested further down.
            QVERIFY(loadedOffsets(w)[n].isEmpty());
            QCOMPARE(loadedCompressed(w, n), 0);
        }
        QCOMPARE(w->txtOffset->text(), QStringLiteral("00000000"));
        QVERIFY(!w->mnuAddBookmarks->isEnabled());
        for (QAction *command : {w->mnuCopyPal, w->mnuClearPal, w->mnuExportPrevPal, w->mnuNextPrPal})
            QVERIFY2(command->isEnabled(), qPrintable(command->objectName()));
        QVERIFY(!w->mnuPrevPrPal->isEnabled());
        QVERIFY(w->cmdLoadPalette->isEnabled());
        // The changed palette is not touched.
        QCOMPARE(gridCodes(w->txtChgPal), emptyGrid);
    }

    void actualImportAfterAFindStartsANewSearch()
    {
        TestApp app;
        // The order in the ROM matters. The first search is for the palette at 0x100, the second
        // for the one at 0x40. A second search that went on from the first find would run past
        // 0x40 and miss it.
        frmMain *w = openRom(app, RomBuilder(0x4000).raw(0x40, RomBuilder::palette(3)).raw(0x100, RomBuilder::palette(1)));
        fillGrid(w->txtChgPal, RomBuilder::palette(2));
        enterSearchMode(w);
        fillGrid(w->txtPrevPal, RomBuilder::palette(1));
        w->cmdLoadPalette->click();
        QCOMPARE(w->txtOffset->text(), QStringLiteral("00000100"));
        QVERIFY(w->cmdReplacePalette->isEnabled());
        // The ROM is copied after the first find and before the import, so the comparison below
        // shows whether the click on Replace wrote anything.
        const QByteArray rom = fileContents(app.path(QStringLiteral("rom.gba")));

        // The file's palette 1 lies before the last find.
        PaletteBank file = validBank(7);
        // The file's first sixteen colours become the palette that stands at 0x40. The other cells
        // keep their seed values, so the file is still a whole bank and brings the grid back to
        // index 1.
        for (int c = 0; c < 16; ++c)
            file[c] = RomBuilder::palette(3).at(c);
        app.chooser.answer(writeFile(app.path(QStringLiteral("in.gpl")), writeOwnPalette(file)), 1);
        QVERIFY(run(w->mnuImportPrevPal));
        QCOMPARE(w->txtOffset->text(), QStringLiteral("00000000"));
        // The old find is no place to write: the offset box shows none.
        QCOMPARE(w->searchStart(), QStringLiteral("0"));
        QVERIFY(!w->cmdReplacePalette->isEnabled());
        // A click on a disabled button does nothing in Qt. The ROM comparison after it is a second
        // check that the old find at 00000100 is not written to.
        w->cmdReplacePalette->click();
        QCOMPARE(fileContents(app.path(QStringLiteral("rom.gba"))), rom);

        // The search for the imported palette starts at the beginning of the ROM.
        w->cmdLoadPalette->click();
        QCOMPARE(w->txtOffset->text(), QStringLiteral("00000040"));
        QVERIFY(w->cmdReplacePalette->isEnabled());
        QVERIFY(app.dialogs.shown.isEmpty());
    }

    void longFileIsReadToItsValues_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("tail");
        // 17 MiB of extra bytes follow the 256 values. Here they are empty lines, which are
        // ignored after the last value, while an empty line among the values gets the file refused
        // in rejectedFileChangesNothing.
        QTest::newRow("gpl, many more lines") << 1 << QByteArray(17 * 1024 * 1024, '\n');
        QTest::newRow("act, many more bytes") << 2 << QByteArray(17 * 1024 * 1024, '\x7F');
    }
    void longFileIsReadToItsValues()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, tail);
        const PaletteBank file = validBank(8);
        TestApp app;
        frmMain *w = openRom(app, RomBuilder(0x4000));
        // The file name has no extension, so nothing but the content and the type can tell what it
        // is. For the colour table, the extra bytes must not be taken for part of the palette or
        // make its size look wrong.
        app.chooser.answer(writeFile(app.path(QStringLiteral("long")), paletteFormat(type)->writer(file) + tail), type);
        QVERIFY(run(w->mnuImportChgPal));
        QCOMPARE(changedBank(w), file);
        QVERIFY(app.dialogs.shown.isEmpty());
    }

    // --- files of other tools ----------------------------------------------------------------------

    void otherToolsFilesIntoTheChangedGridAtIndexFive_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("colors");  // none: the file is refused
        const QList<Rgb> c16 = sampleColors(16);
        const QList<Rgb> c256 = sampleColors(256);
        // A colour table of 772 bytes whose count field says 16 colours are used.
        const QByteArray act772 = rgbBytes(c16) + QByteArray(768 - 48, '\x55') + QByteArray::fromHex("0010FFFF");
        const struct { const char *name; QByteArray bytes; QStringList colors; } files[] = {
            {"GIMP 16", gimpFile(c16, "Columns: 4\n"), codesOf(c16)},
            {"GIMP 256", gimpFile(c256, "Columns: 16\n"), codesOf(c256)},
            {"JASC 16 CR LF", jascFile(c16, "\r\n", 16), codesOf(c16)},
            {"JASC 16 LF", jascFile(c16, "\n", 16), codesOf(c16)},
            {"JASC 256", jascFile(c256, "\r\n", 256), codesOf(c256)},
            {"JASC announcing 16, holding 15", jascFile(sampleColors(15), "\r\n", 16), QStringList()},
            {"act 768", rgbBytes(c256), codesOf(c256)},
            {"act 772 of 16", act772, codesOf(c16)},
            {"hex 16", hexFile(c16), codesOf(c16)},
        };
        // Under every type of the list: what the file holds decides.
        for (const auto &file : files) {
            // The loop goes through all known formats, including types that do not match the file.
            // The extra entry for all palette files is one past its end and is tested by
            // everyKindReadsUnderAllPaletteFiles.
            for (int type = 1; type <= int(paletteFormats().size()); ++type)
                QTest::addRow("%s, type %d", file.name, type) << type << file.bytes << file.colors;
        }
    }
    void otherToolsFilesIntoTheChangedGridAtIndexFive()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, colors);
        TestApp app;
        frmMain *w = openRom(app, RomBuilder(0x4000));
        const PaletteBank before = validBank(3);
        // The bank is full before the import, so a file of sixteen colours that spilled into a
        // neighbouring palette would overwrite a known value and be noticed.
        setChangedBank(w, before);
        moveChanged(w, 5);
        app.chooser.answer(writeFile(app.path(QStringLiteral("in.file")), bytes), type);
        QVERIFY(run(w->mnuImportChgPal));

        // Sixteen colours fill index 5 alone; a whole bank fills every cell and shows index 1.
        PaletteBank expected = before;
        int index = 5;
        // A refused file has an empty colour list. It takes the other branch, where the loop does
        // not run, so the expected bank is the old one and the index stays at 5.
        if (colors.size() == 256) {
            std::copy(colors.cbegin(), colors.cend(), expected.begin());
            index = 1;
        } else {
            for (int k = 0; k < colors.size(); ++k)
                expected[64 + k] = colors[k];
        }
        QCOMPARE(changedBank(w), expected);
        QCOMPARE(w->txtChgPalIndex->text(), QString::number(index));
        QCOMPARE(gridCodes(w->txtChgPal), bankCodes(expected, index));
        QCOMPARE(w->mnuPrevChPal->isEnabled(), index > 1);
        QVERIFY(w->mnuNextChPal->isEnabled());
        QVERIFY(w->mnuExportChgPal->isEnabled());
        if (colors.isEmpty()) {
            QCOMPARE(app.dialogs.shown.size(), 1);
            QCOMPARE(app.dialogs.shown.last().text,
                     QStringLiteral("Invalid palette loaded!\nin.file: the color count does not match the colors the file holds."));
        } else {
            QVERIFY(app.dialogs.shown.isEmpty());
        }
        // The index keeps the type chosen in the dialog, not the kind that was found in the file.
        // This holds for the refused file too.
        QCOMPARE(w->paletteFilterIndex(), type);

        // The bank keeps the file's colours when the grid moves on and back.
        moveChanged(w, 6);
        moveChanged(w, 5);
        QCOMPARE(gridCodes(w->txtChgPal), bankCodes(expected, 5));
    }

    void actualImportOfOnePaletteForgetsOnlyItsOffset()
    {
        TestApp app;
        frmMain *w = openRom(app, RomBuilder(0x4000));
        const PaletteBank before = validBank(4);
        setActualBank(w, before);
        // Palette n + 1 gets the offset 0x100 * (n + 1), so palette 5 holds "00000500". Palettes 5
        // and 6 are both marked compressed: after the import the mark must be gone from the first
        // and still there on the second.
        for (int n = 0; n < 16; ++n)
            setLoadedPlace(w, n, QStringLiteral("%1").arg(0x100 * (n + 1), 8, 16, QLatin1Char('0')).toUpper(), n == 4 || n == 5);
        enterSearchMode(w);
        moveActual(w, 5);

        const QList<Rgb> c16 = sampleColors(16);
        app.chooser.answer(writeFile(app.path(QStringLiteral("one.pal")), jascFile(c16, "\n", 16)), 3);
        QVERIFY(run(w->mnuImportPrevPal));

        PaletteBank expected = before;
        // Palette 5 starts at cell (5 - 1) * 16 = 64. The sixteen colours go where the grid
        // stands, and the grid does not move back to index 1 as it does after a whole bank.
        for (int k = 0; k < 16; ++k)
            expected[64 + k] = codesOf(c16)[k];
        QCOMPARE(actualBank(w), expected);
        QCOMPARE(w->txtPrevPalIndex->text(), QStringLiteral("5"));
        QCOMPARE(gridCodes(w->txtPrevPal), codesOf(c16));
        // Palette 5 no longer comes from the ROM; the others still do.
        for (int n = 0; n < 16; ++n) {
            QCOMPARE(loadedOffsets(w)[n].isEmpty(), n == 4);
            QCOMPARE(loadedCompressed(w, n), n == 5 ? 1 : 0);
        }
        // The offset box is reset although fifteen palettes keep their origin, since it speaks for
        // the palette on screen, and that one now comes from a file.
        QCOMPARE(w->txtOffset->text(), QStringLiteral("00000000"));
        QVERIFY(w->mnuPrevPrPal->isEnabled() && w->mnuNextPrPal->isEnabled());
        QVERIFY(w->mnuExportPrevPal->isEnabled());
        QVERIFY(w->cmdLoadPalette->isEnabled());
        QVERIFY(app.dialogs.shown.isEmpty());
    }

    void gimpWriterRoundTrip()
    {
        TestApp app;
        // The game code is given here because it ends up in the file as the palette's name.
        frmMain *w = openRom(app, RomBuilder(0x4000, "BPEE"));
        const PaletteBank bank = validBank(2, true);
        showChangedBank(w, bank);

        // Saved under the own type's extension: the chosen type decides.
        const QString path = app.path(QStringLiteral("bank.gpl"));
        app.chooser.answer(path, 5);
        QVERIFY(run(w->mnuExportChgPal));
        const QList<QByteArray> lines = fileContents(path).split('\n');
        // The header, the name (the ROM's game code), the columns, a comment, a colour line a
        // cell: three decimal numbers of 0 to 255 and the colour's name, LF line ends.
        QCOMPARE(lines.size(), 4 + 256 + 1);
        QCOMPARE(lines[0], QByteArray("GIMP Palette"));
        QCOMPARE(lines[1], QByteArray("Name: BPEE"));
        QCOMPARE(lines[2], QByteArray("Columns: 16"));
        QVERIFY(lines[3].startsWith('#'));
        QCOMPARE(lines.last(), QByteArray());
        for (int k = 0; k < 256; ++k) {
            const QByteArray &line = lines[4 + k];
            QVERIFY2(!line.contains('\r'), line.constData());
            // The numbers may be padded with blanks to line up in columns. Collapsing the runs of
            // blanks first makes each line split into exactly four fields.
            const QList<QByteArray> fields = line.simplified().split(' ');
            QCOMPARE(fields.size(), 4);
            const std::array<int, 3> rgb = expectedRgb(bank[k]);
            for (int c = 0; c < 3; ++c) {
                bool number = false;
                QCOMPARE(fields[c].toInt(&number), rgb[c]);
                // toInt gives 0 for text that is not a number, which would pass as a correct value
                // in a black channel. The flag tells the two apart.
                QVERIFY(number);
            }
            QCOMPARE(QString::fromLatin1(fields[3]), bank[k].isEmpty() ? QStringLiteral("0000") : bank[k]);
        }

        // Back into the actual grid under the own type: the content decides, every code as it
        // was and empty cells black.
        PaletteBank expected = bank;
        // The codes can come back exactly because the 32 levels of a channel lie about eight apart
        // in 0 to 255, so each keeps a value of its own after rounding.
        for (QString &cell : expected) {
            if (cell.isEmpty())
                cell = QStringLiteral("0000");
        }
        enterSearchMode(w);
        app.chooser.answer(path, 1);
        QVERIFY(run(w->mnuImportPrevPal));
        QCOMPARE(actualBank(w), expected);
        QCOMPARE(w->txtPrevPalIndex->text(), QStringLiteral("1"));
        QVERIFY(app.dialogs.shown.isEmpty());
    }

    void jascOnePaletteRoundTrip()
    {
        TestApp app;
        frmMain *w = openRom(app, RomBuilder(0x4000));
        // The codes are chosen for values that are easy to check by hand: "1F00" is 0x001F, full
        // red; "E003" is 0x03E0, full green; "007C" is 0x7C00, full blue. "2104" has 1 in each
        // channel and is written as 8 8 8, "1042" has 16 and is written as 132 132 132.
        const QStringList codes = {"FF7F", "1F00", "E003", "007C", "0000", "2104", "1042", "FF7F",
                                   "1F00", "E003", "007C", "0000", "2104", "1042", "FF7F", "1F00"};
        // The palettes around number 5 hold other colours, so exporting the whole bank or the
        // wrong sixteen cells would change the file.
        PaletteBank bank = validBank(6);
        for (int k = 0; k < 16; ++k)
            bank[64 + k] = codes[k];
        setChangedBank(w, bank);
        moveChanged(w, 5);

        // The palette on screen only, byte for byte as the decompilation projects keep it.
        const QString path = app.path(QStringLiteral("one.pal"));
        app.chooser.answer(path, 6);
        QVERIFY(run(w->mnuExportChgPal));
        QCOMPARE(fileContents(path), QByteArray("JASC-PAL\r\n0100\r\n16\r\n"
                                                "255 255 255\r\n255 0 0\r\n0 255 0\r\n0 0 255\r\n0 0 0\r\n8 8 8\r\n132 132 132\r\n"
                                                "255 255 255\r\n255 0 0\r\n0 255 0\r\n0 0 255\r\n0 0 0\r\n8 8 8\r\n132 132 132\r\n"
                                                "255 255 255\r\n255 0 0\r\n"));

        // Back into palette 2 of the actual grid under the PaintShop type; nothing else moves.
        const PaletteBank actual = validBank(7);
        setActualBank(w, actual);
        enterSearchMode(w);
        moveActual(w, 2);
        // Type 3 writes whole banks, but on import the sixteen colours in the file decide, and
        // they go into the one palette on screen. Starting at index 2 rather than 5 shows that the
        // file does not carry the number of the palette it was saved from.
        app.chooser.answer(path, 3);
        QVERIFY(run(w->mnuImportPrevPal));
        PaletteBank expected = actual;
        for (int k = 0; k < 16; ++k)
            expected[16 + k] = codes[k];
        QCOMPARE(actualBank(w), expected);
        QCOMPARE(w->txtPrevPalIndex->text(), QStringLiteral("2"));
        QCOMPARE(gridCodes(w->txtPrevPal), bankCodes(expected, 2));
        // The changed bank is compared as a whole to show that an import into the actual side
        // leaves the other side alone.
        QCOMPARE(changedBank(w), bank);
        QVERIFY(app.dialogs.shown.isEmpty());
    }

    void onePaletteExportWritesWhatTheActualGridShows()
    {
        // Colours typed into the actual grid in search mode are not in the bank yet.
        TestApp app;
        frmMain *w = openRom(app, RomBuilder(0x4000).raw(0x100, RomBuilder::palette(1)));
        load(w, QStringLiteral("00000100"));
        enterSearchMode(w);
        const QStringList typed = RomBuilder::palette(2);
        fillGrid(w->txtPrevPal, typed);
        // This makes sure that the grid and the bank really differ at this point. If typing
        // already changed the bank, the export would look right no matter which of the two it
        // read.
        QCOMPARE(bankCodes(actualBank(w), 1), RomBuilder::palette(1));

        const QString path = app.path(QStringLiteral("typed.pal"));
        app.chooser.answer(path, 6);
        QVERIFY(run(w->mnuExportPrevPal));
        // The bank passed to the writer is empty but for its first sixteen cells. That is enough,
        // because a single-palette file for palette 1 does not use the others.
        PaletteBank expected;
        std::copy(typed.cbegin(), typed.cend(), expected.begin());
        QCOMPARE(fileContents(path), writeJascSinglePalette(expected, 1));
        QVERIFY(app.dialogs.shown.isEmpty());
    }

    // --- failures ----------------------------------------------------------------------------------

    void rejectedFileChangesNothing_data()
    {
        QTest::addColumn<bool>("actual");
        QTest::addColumn<bool>("allPalettes");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        // The truncated files are cut from valid ones. The own format has one header line, so 17
        // lines hold 16 values and 257 hold all; JASC has three, so 19 lines hold 16 colours while
        // the header still announces 256.
        const QByteArray own = writeOwnPalette(validBank(1));
        const QByteArray jasc = writeJascPalette(validBank(1));
        const QString count = QStringLiteral("%1: the color count does not match the colors the file holds.");
        const QString value = QStringLiteral("%1, line %2: a value that is not a number or is out of range.");
        // Which reason is given depends on how far the reader got. A file whose kind is recognised
        // is refused for its count or for a value on a given line. A colour table has no mark to
        // know it by, so at 767 bytes it is no known kind at all.
        const QString unknown = QStringLiteral("%1: not a palette file of any known kind.");
        // Some rows choose a type that does not match the content, such as own-format text under
        // type 5. The reason must still be the one for the kind found in the file. Line numbers in
        // the reasons count from 1, one more than the index given to lines().
        const struct { const char *name; int type; QString fileName; QByteArray bytes; QString reason; } files[] = {
            {"own with 16 values", 1, "bad.gpl", lines(own, 17), count.arg("bad.gpl")},
            {"own with a word on line 201", 1, "bad.gpl", lines(own, 257, 200, "abcd"), value.arg("bad.gpl").arg(201)},
            {"own with an empty line 101", 5, "bad.gpl", lines(own, 257, 100, ""), value.arg("bad.gpl").arg(101)},
            {"jasc of 16 colours announcing 256", 3, "bad.pal", lines(jasc, 19), count.arg("bad.pal")},
            {"jasc with two blanks on line 51", 6, "bad.pal", lines(jasc, 259, 50, "1  2 3"), value.arg("bad.pal").arg(51)},
            {"gimp with 300 on line 3", 5, "bad.gpl", QByteArray("GIMP Palette\n1 2 3\n300 0 0 too bright\n"),
             value.arg("bad.gpl").arg(3)},
            {"tpl of 771 bytes", 4, "bad.tpl", writeTileLayerPalette(validBank(1)).left(771), count.arg("bad.tpl")},
            {"act of 767 bytes", 2, "bad.act", writeAdobeColorTable(validBank(1)).left(767), unknown.arg("bad.act")},
            {"a picture as hex", 7, "photo.hex", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(300, 'x'),
             unknown.arg("photo.hex")},
            {"empty file", 2, "bad.act", QByteArray(), unknown.arg("bad.act")},
            // The name is put in as it stands, a "%2" in it included.
            {"a name with %2 in it", 3, "50%2 off.pal", lines(jasc, 19), count.arg("50%2 off.pal")},
        };
        for (bool actual : {true, false}) {
            const char *side = actual ? "actual" : "changed";
            for (const auto &file : files)
                QTest::addRow("%s, %s", side, file.name) << actual << false << file.type << file.fileName << file.bytes << file.reason;
            // One more row for each side runs the import after the first item of the all-palettes
            // menu has been triggered; the refusal must be the same there.
            QTest::addRow("%s, all palettes", side) << actual << true << 1 << "bad.gpl" << lines(own, 17) << count.arg("bad.gpl");
        }
    }
    void rejectedFileChangesNothing()
    {
        QFETCH(bool, actual);
        QFETCH(bool, allPalettes);
        QFETCH(int, type);
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        TestApp app;
        frmMain *w = openRom(app, RomBuilder(0x4000));
        const PaletteBank before = validBank(3);
        QAction *import = actual ? w->mnuImportPrevPal : w->mnuImportChgPal;
        if (actual) {
            setActualBank(w, before);
            // Palette 1 and palette 3, the one on screen, get an origin in the ROM. A refused file
            // must not clear either of them, although an accepted one would.
            setLoadedPlace(w, 0, QStringLiteral("00000100"), false);
            setLoadedPlace(w, 2, QStringLiteral("00000300"), false);
            enterSearchMode(w);
            moveActual(w, 3);
            if (allPalettes)
                w->mnuAllPalettes[0]->trigger();
        } else {
            setChangedBank(w, before);
            moveChanged(w, 3);
            if (allPalettes)
                w->mnuAllPalettes2[0]->trigger();
        }
        // The names below refer to the window's own boxes and are not copies, so each later read
        // shows what the grid holds at that moment.
        const auto &grid = actual ? w->txtPrevPal : w->txtChgPal;
        QLineEdit *indexBox = actual ? w->txtPrevPalIndex : w->txtChgPalIndex;
        const std::array<QAction *, 2> arrows = actual ? std::array{w->mnuPrevPrPal, w->mnuNextPrPal}
                                                       : std::array{w->mnuPrevChPal, w->mnuNextChPal};
        QCOMPARE(gridCodes(grid), bankCodes(before, 3));
        // Index 3 lies in the middle of the bank, so both arrows are on. If a refusal left them as
        // they are for index 1 or index 16, one of the two would be off.
        QVERIFY(arrows[0]->isEnabled() && arrows[1]->isEnabled());
        const PaletteBank otherBank = actual ? changedBank(w) : actualBank(w);
        const QString offsetText = w->txtOffset->text();
        const QString path = writeFile(app.path(fileName), bytes);

        // Twice: the first refusal leaves nothing behind that the second could trip on.
        for (int attempt = 1; attempt <= 2; ++attempt) {
            app.chooser.answer(path, type);
            QVERIFY(run(import));
            // The list of dialogs grows by exactly one with each attempt: one message for each
            // refusal, none missing and none doubled.
            QCOMPARE(app.dialogs.shown.size(), attempt);
            QCOMPARE(app.dialogs.shown.last().kind, QStringLiteral("error"));
            QCOMPARE(app.dialogs.shown.last().text, QStringLiteral("Invalid palette loaded!\n") + reason);
            QCOMPARE(actual ? actualBank(w) : changedBank(w), before);
            QCOMPARE(actual ? changedBank(w) : actualBank(w), otherBank);
            QCOMPARE(gridCodes(grid), bankCodes(before, 3));
            QCOMPARE(indexBox->text(), QStringLiteral("3"));
            QVERIFY(arrows[0]->isEnabled() && arrows[1]->isEnabled());
            if (actual) {
                QVERIFY(w->cmdPrevPrPal->isEnabled() && w->cmdNextPrPal->isEnabled());
                // Where the palettes came from is kept, and so is the offset box.
                QCOMPARE(loadedOffsets(w)[0], QStringLiteral("00000100"));
                QCOMPARE(loadedOffsets(w)[2], QStringLiteral("00000300"));
                QCOMPARE(w->txtOffset->text(), offsetText);
            } else {
                QVERIFY(w->cmdPrevChPal->isEnabled() && w->cmdNextChPal->isEnabled());
            }
        }
        // The grid still moves through its bank as before.
        if (actual)
            moveActual(w, 4);
        else
            moveChanged(w, 4);
        // Moving on reads palette 4 from the bank, which shows that the cells away from the screen
        // also survived both refusals.
        QCOMPARE(gridCodes(grid), bankCodes(before, 4));
    }

    void unreadableFileChangesNothing_data()
    {
        QTest::addColumn<bool>("actual");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("message");
        for (bool actual : {true, false}) {
            const char *side = actual ? "actual" : "changed";
            QTest::addRow("%s, file gone", side) << actual << "gone" << 8008;
            QTest::addRow("%s, a folder", side) << actual << "folder" << 8008;
            QTest::addRow("%s, no read permission", side) << actual << "unreadable" << 8008;
            // A pipe gets a message of its own, 8101, instead of the general one. Opening a named
            // pipe for reading normally waits until something writes to it, so the window has to
            // notice the kind of file before it opens it, or the test would hang here.
            QTest::addRow("%s, a named pipe", side) << actual << "fifo" << 8101;
        }
    }
    void unreadableFileChangesNothing()
    {
        QFETCH(bool, actual);
        QFETCH(QString, kind);
        QFETCH(int, message);
        TestApp app;
        frmMain *w = openRom(app, RomBuilder(0x4000).raw(0x100, RomBuilder::palette(1)));
        // For the kind "gone" nothing is created at this path, so none of the branches below
        // applies to it.
        QString path = app.path(QStringLiteral("pal.gpl"));
        if (kind == QLatin1String("fifo")) {
            QVERIFY(!NonRegularFiles::makeFifo(path).isEmpty());
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir(app.dir.path()).mkdir(QStringLiteral("pal.gpl")));
        } else if (kind == QLatin1String("unreadable")) {
            writeFile(path, writeOwnPalette(validBank(1)));
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
            // File permissions do not bind the root user. Trying the read first turns a run as
            // root into a skipped row instead of a failed one.
            if (QFile(path).open(QIODevice::ReadOnly))
                QSKIP("the file stays readable for this user (root)");
        }
        load(w, QStringLiteral("00000100"));
        w->mnuCopyPal->trigger();
        moveChanged(w, 16);
        // Cell 255 is the last colour of palette 16, the palette on screen. Changing it makes the
        // bank differ from what was loaded and copied, so the test would notice if the failed
        // import brought back an older state.
        setChangedCell(w, 255, QStringLiteral("1F00"));
        if (actual)
            enterSearchMode(w);
        // The state is recorded after the change to search mode and right before the import. Any
        // difference found later was made by the failed import alone.
        const PaletteBank prev = actualBank(w);
        const PaletteBank chg = changedBank(w);
        const QStringList prevGrid = gridCodes(w->txtPrevPal);
        const QStringList chgGrid = gridCodes(w->txtChgPal);
        const QString offsetText = w->txtOffset->text();

        app.chooser.answer(path, 1);
        QVERIFY(run(actual ? w->mnuImportPrevPal : w->mnuImportChgPal));
        QCOMPARE(app.dialogs.shown.size(), 1);
        QCOMPARE(app.dialogs.shown.last().kind, QStringLiteral("warning"));
        QCOMPARE(app.dialogs.shown.last().text, Str(message).arg(QDir::toNativeSeparators(path)));
        QCOMPARE(actualBank(w), prev);
        QCOMPARE(changedBank(w), chg);
        QCOMPARE(gridCodes(w->txtPrevPal), prevGrid);
        QCOMPARE(gridCodes(w->txtChgPal), chgGrid);
        QCOMPARE(loadedOffsets(w)[0], QStringLiteral("00000100"));
        QCOMPARE(w->txtOffset->text(), offsetText);
        QCOMPARE(w->txtPrevPalIndex->text(), QStringLiteral("1"));
        QCOMPARE(w->txtChgPalIndex->text(), QStringLiteral("16"));
        // Next stays off at index 16. A cancelled import at the same index turns it on, so a
        // failed read must not take the same way out as a cancel.
        QVERIFY(!w->mnuNextChPal->isEnabled());
        QVERIFY(w->mnuPrevChPal->isEnabled());
    }

    void unwritableExportIsReported_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("message");
        QTest::addColumn<int>("reason");  // the system's reason on a line of its own; 0 none
        // The reason is the errno value that the system gives for the situation. The test turns it
        // into text through FileIo::errorText, so it does not depend on the wording of the
        // system's messages.
        QTest::newRow("folder gone") << "gone" << 8004 << ENOENT;
        QTest::newRow("read-only file") << "read-only" << 8004 << EACCES;
        QTest::newRow("a folder of that name") << "folder" << 8004 << EISDIR;
        QTest::newRow("a named pipe of that name") << "fifo" << 8101 << 0;
        QTest::newRow("folder without write permission") << "locked folder" << 8004 << EACCES;
    }
    void unwritableExportIsReported()
    {
        QFETCH(QString, kind);
        QFETCH(int, message);
        QFETCH(int, reason);
        TestApp app;
        frmMain *w = openRom(app, RomBuilder(0x4000));
        showChangedBank(w, validBank(1));
        const QString folder = app.path(QStringLiteral("out"));
        QVERIFY(QDir(app.dir.path()).mkdir(QStringLiteral("out")));
        QString path = folder + QStringLiteral("/old.act");
        const QByteArray old(1000, 'x');
        if (kind == QLatin1String("gone")) {
            path = app.path(QStringLiteral("missing/new.act"));
        } else if (kind == QLatin1String("read-only")) {
            writeFile(path, old);
            // Without the owner's write permission the file can be read but not overwritten. The
            // export must respect that, even though the folder would allow the file to be replaced
            // by a new one.
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir(folder).mkdir(QStringLiteral("old.act")));
        } else if (kind == QLatin1String("fifo")) {
            QVERIFY(!NonRegularFiles::makeFifo(path).isEmpty());
        } else {
            // A new file there cannot be made (an existing writable one is written in place).
            path = folder + QStringLiteral("/new.act");
            // Reading and entering the folder stay allowed, so it can still be listed for the
            // comparison. Making or removing entries in it is not.
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            QFile probe(folder + QStringLiteral("/probe"));
            // As with unreadable files, root can write regardless. The probe is removed and the
            // permission given back before the skip, since a folder without write permission would
            // keep its contents from being deleted.
            if (probe.open(QIODevice::WriteOnly)) {
                probe.remove();
                QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
                QSKIP("the folder stays writable for this user (root)");
            }
        }
        // The listing is taken after the obstacle has been set up, so the old file, folder or pipe
        // is part of what must still be there afterwards.
        const QStringList entries = folderEntries(folder);

        app.chooser.answer(path, 2);
        QVERIFY(run(w->mnuExportChgPal));
        QCOMPARE(app.dialogs.shown.size(), 1);
        QCOMPARE(app.dialogs.shown.last().kind, QStringLiteral("warning"));
        QCOMPARE(app.dialogs.shown.last().text,
                 Str(message).arg(QDir::toNativeSeparators(path)) + (reason ? u'\n' + FileIo::errorText(reason) : QString()));
        // No half-written file, no temporary file, the old file as it was.
        QCOMPARE(folderEntries(folder), entries);
        // The pipe is checked by its kind and not by its contents, because reading it would wait
        // for a writer. The folder needs no check of its own here beyond the unchanged listing.
        if (kind == QLatin1String("gone") || kind == QLatin1String("locked folder"))
            QVERIFY(!QFileInfo::exists(path));
        else if (kind == QLatin1String("fifo"))
            QCOMPARE(FileIo::kindOf(path), FileIo::PathKind::Fifo);
        else if (kind != QLatin1String("folder"))
            QCOMPARE(fileContents(path), old);
        // The write permission comes back for all kinds alike; for those that did not lose it this
        // changes nothing. The checks that follow no longer depend on the folder.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(changedBank(w), validBank(1));

        // The window goes on working: the next export to a good place is written.
        const QString good = app.path(QStringLiteral("good.act"));
        app.chooser.answer(good, 2);
        QVERIFY(run(w->mnuExportChgPal));
        QCOMPARE(fileContents(good), writeAdobeColorTable(validBank(1)));
        // Still a single dialog: the successful export adds no message, and the earlier failure is
        // not reported a second time.
        QCOMPARE(app.dialogs.shown.size(), 1);
    }

    // A disk that fills up part way through the export, with or without room for a temporary
    // file beside the old one.
    void failedExportKeepsTheOldFile_data()
    {
        // The position counts the bytes written before the write fails. 450 lies inside the 768
        // bytes of a colour table, so part of the new data is already out when the disk reports
        // that it is full.
        QTest::addColumn<qint64>("failAt");
        QTest::addColumn<bool>("lasting");
        QTest::addColumn<bool>("noTemporaryFile");
        QTest::addColumn<bool>("damaged");
        // Failing once (the fault passes) and failing on (the disk stays full): what is said
        // matches what the file holds afterwards.
        QTest::newRow("full at the first byte") << qint64(0) << true << false << false;
        QTest::newRow("full half way") << qint64(450) << true << false << false;
        QTest::newRow("full half way, once") << qint64(450) << false << false << false;
        // Without a temporary file the old file is overwritten where it stands. If the error
        // passes, the old bytes can be put back and the file counts as kept. If the disk stays
        // full, putting them back fails too, and the message has to say that the file is damaged.
        QTest::newRow("in place, old bytes put back") << qint64(450) << false << true << false;
        QTest::newRow("in place, the disk stays full") << qint64(450) << true << true << true;
    }
    void failedExportKeepsTheOldFile()
    {
        QFETCH(qint64, failAt);
        QFETCH(bool, lasting);
        QFETCH(bool, noTemporaryFile);
        QFETCH(bool, damaged);
        TestApp app;
        frmMain *w = openRom(app, RomBuilder(0x4000));
        showChangedBank(w, validBank(1));
        const QString path = app.path(QStringLiteral("palette.act"));
        // The old file is longer than the 768 bytes of the new one and holds a single repeated
        // character, so a mixture of old and new contents cannot be mistaken for either.
        const QByteArray old(900, 'x');
        writeFile(path, old);
        const QStringList entries = folderEntries(app.dir.path());

        app.chooser.answer(path, 2);
        {
            // The simulated errors last as long as this object. The block ends right after the
            // export, so the reads and listings below work on the disk without them.
            const FileIo::ScopedWriteFaults full({failAt, lasting, noTemporaryFile});
            QVERIFY(run(w->mnuExportChgPal));
        }
        QCOMPARE(app.dialogs.shown.size(), 1);
        QCOMPARE(app.dialogs.shown.last().kind, QStringLiteral("warning"));
        const QString shown = QDir::toNativeSeparators(path);
        if (damaged) {
            // Message 8106 takes the path and the reason together. The ordinary message 8004 takes
            // just the path and has the reason added on a second line, so the two cases differ in
            // form as well as in number.
            QCOMPARE(app.dialogs.shown.last().text, Str(8106).arg(shown, FileIo::errorText(ENOSPC)));
            // The first 450 bytes are the new palette, which shows that the warning about a
            // damaged file is true. What follows them is left open.
            QCOMPARE(fileContents(path).left(450), writeAdobeColorTable(validBank(1)).left(450));
        } else {
            // The file as it was, and why it was not written on a line of its own.
            QCOMPARE(app.dialogs.shown.last().text, Str(8004).arg(shown) + u'\n' + FileIo::errorText(ENOSPC));
            QCOMPARE(fileContents(path), old);
        }
        // The listing covers the temporary file too: when the write to it fails, it must be
        // removed again.
        QCOMPARE(folderEntries(app.dir.path()), entries);
    }

    // The same on a real disk that is full, where this machine lets the test mount a small one.
    void exportOnAFullRealDiskKeepsTheOldFile()
    {
        TestApp app;
        // The disk lies inside the test folder and is declared after app. C++ destroys local
        // objects in reverse order, so the disk goes first, while the folder around it still
        // exists.
        const SmallDisk disk(app.dir.path());
        if (!disk.isMounted())
            QSKIP("no small file system can be mounted here; the write seam covers the same paths");
        frmMain *w = openRom(app, RomBuilder(0x4000));
        showChangedBank(w, validBank(1));
        const QString path = disk.filePath(QStringLiteral("palette.act"));
        const QByteArray old(900, 'x');
        writeFile(path, old);
        // The old file has to be written before the disk is filled, as there would be no room for
        // it afterwards. The filling leaves the entry "filler" that the last comparison expects.
        QVERIFY(disk.fill());
        app.chooser.answer(path, 2);
        QVERIFY(run(w->mnuExportChgPal));
        QCOMPARE(app.dialogs.texts(), QStringList{Str(8004).arg(QDir::toNativeSeparators(path)) + u'\n' + FileIo::errorText(ENOSPC)});
        QCOMPARE(fileContents(path), old);
        QCOMPARE(folderEntries(disk.path()), (QStringList{"filler", "palette.act"}));
    }

    // A writable file in a folder that takes no new file is written where it stands.
    void exportIntoAFolderThatTakesNoNewFile()
    {
        TestApp app;
        frmMain *w = openRom(app, RomBuilder(0x4000));
        showChangedBank(w, validBank(1));
        const QString path = app.path(QStringLiteral("palette.act"));
        writeFile(path, QByteArray(900, 'x'));
        const QStringList entries = folderEntries(app.dir.path());
        app.chooser.answer(path, 2);
        {
            // A position of -1 makes no write fail; the third value alone is in force and refuses
            // the temporary file. The export must then fall back to writing the existing file
            // directly and succeed without a message.
            const FileIo::ScopedWriteFaults noNewFiles({-1, false, true});
            QVERIFY(run(w->mnuExportChgPal));
        }
        QVERIFY(app.dialogs.shown.isEmpty());
        // The old file had 900 bytes and the new one has 768. Equal contents mean that the rest of
        // the old file was cut off after the direct write.
        QCOMPARE(fileContents(path), writeAdobeColorTable(validBank(1)));
        QCOMPARE(folderEntries(app.dir.path()), entries);
    }
};

// The macro supplies main, with the application object that widgets need, and runs the slots of
// the class. Because the class with Q_OBJECT is defined in a source file and not in a header, the
// moc output has to be included after it.
QTEST_MAIN(TstFrmMainFiles)
#include "tst_frmmain_files.moc"
