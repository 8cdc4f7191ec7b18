// Palette file import and export of the main window: the dialogs, the round trips through the
// four formats, the bank and the grid after an import, and what a rejected, unreadable or
// unwritable file leaves behind.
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
#include "app/modMain.h"
#include "editor/frmMain.h"
#include "palfiles/PaletteFormats.h"
#include "support/MainWindowFixture.h"
#include "support/RomBuilder.h"
#include "support/TestApp.h"
#include "widgets/CommandAction.h"

namespace {

const QStringList extensions = {QStringLiteral("gpl"), QStringLiteral("act"), QStringLiteral("pal"),
                                QStringLiteral("tpl")};

// A bank of valid codes, all different, with some cells never filled.
PaletteBank validBank(int seed, bool withEmptyCells = false)
{
    PaletteBank bank;
    for (int k = 0; k < 256; ++k) {
        const int value = (k * 0x0123 + seed * 0x0457) & 0x7FFF;
        bank[k] = QStringLiteral("%1%2").arg(value & 0xFF, 2, 16, QLatin1Char('0')).arg(value >> 8, 2, 16, QLatin1Char('0')).toUpper();
        if (withEmptyCells && k >= 16 && k % 7 == 3)
            bank[k].clear();
    }
    return bank;
}

// The changed bank as given, its palette 1 on screen: Export of the changed palette is on.
void showChangedBank(frmMain *w, const PaletteBank &bank)
{
    w->ws.chgPalColors = bank;
    fillGrid(w->txtChgPal, bankCodes(bank, 1));
}

// Runs a command through its menu item; false when the item is unavailable.
bool run(QAction *command)
{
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

QStringList folderEntries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TstFrmMainFiles : public QObject
{
    Q_OBJECT
private slots:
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
        if (image == QLatin1String("imgImportPrevPal"))
            enterSearchMode(w);
        w->txtOffset->setText(offset);

        // The image button runs its menu item.
        auto *button = w->findChild<ImageButton *>(image);
        QVERIFY(button);
        QVERIFY(button->isEnabled());
        button->click();
        QCOMPARE(app.chooser.requests.size(), 2);  // Open ROM, then this one
        const FileRequest &request = app.chooser.requests.last();
        QCOMPARE(request.mode, save ? FileRequest::Mode::Save : FileRequest::Mode::Open);
        QCOMPARE(request.owner, static_cast<QWidget *>(w));
        QCOMPARE(request.title, save ? QStringLiteral("Export...") : QStringLiteral("Import..."));
        QCOMPARE(request.fileName, fileName);
        QVERIFY(request.initialDir.isEmpty());
        // The four types of old keep their places; the new ones follow, the read-only hex list
        // in the import list alone.
        QStringList names = {QStringLiteral("ZIX Palette (*.gpl)"), QStringLiteral("Adobe Color Table (*.act)"),
                             QStringLiteral("PaintShop Palette (*.pal)"), QStringLiteral("Tile Layer Pro Palette (*.tpl)"),
                             QStringLiteral("GIMP palette (*.gpl)"), QStringLiteral("JASC palette, this palette only (*.pal)")};
        QStringList patterns = {QStringLiteral("*.gpl"), QStringLiteral("*.act"), QStringLiteral("*.pal"),
                                QStringLiteral("*.tpl"), QStringLiteral("*.gpl"), QStringLiteral("*.pal")};
        if (!save) {
            names << QStringLiteral("Hex color list (*.hex)");
            patterns << QStringLiteral("*.hex");
        }
        QCOMPARE(request.typeNames, names);
        QCOMPARE(request.typePatterns, patterns);
        // 6148 for the imports, 6146 for the exports (a save never requires the file to exist).
        QCOMPARE(request.fileMustExist, !save);
        QVERIFY(request.pathMustExist);
        QCOMPARE(request.hideReadOnly, !save);
        QCOMPARE(request.overwritePrompt, save);
    }

    void cancelledDialogs()
    {
        TestApp app;
        frmMain *w = openRom(app, RomBuilder(0x4000).raw(0x100, RomBuilder::palette(1)));
        load(w, QStringLiteral("00000100"));
        w->mnuCopyPal->trigger();
        const PaletteBank actual = w->ws.prevPalColors;
        const PaletteBank changed = w->ws.chgPalColors;
        w->ws.paletteFilterIndex = 3;

        // Export: no file, nothing changes.
        QVERIFY(run(w->mnuExportChgPal));
        QCOMPARE(w->ws.paletteFilterIndex, 0);
        QCOMPARE(folderEntries(app.dir.path()), QStringList{QStringLiteral("rom.gba")});

        enterSearchMode(w);
        QVERIFY(run(w->mnuImportPrevPal));
        QCOMPARE(w->ws.prevPalColors, actual);
        QCOMPARE(w->ws.prevPalOffsets[0], QStringLiteral("00000100"));
        QCOMPARE(gridCodes(w->txtPrevPal), RomBuilder::palette(1));

        // The changed import's cancel still makes Next Index available, even at index 16.
        moveChanged(w, 16);
        QVERIFY(!w->mnuNextChPal->isEnabled());
        QVERIFY(run(w->mnuImportChgPal));
        QVERIFY(w->mnuNextChPal->isEnabled());
        QVERIFY(w->cmdNextChPal->isEnabled());
        QCOMPARE(w->ws.chgPalColors, changed);
        QCOMPARE(w->txtChgPalIndex->text(), QStringLiteral("16"));
        QVERIFY(app.dialogs.shown.isEmpty());
    }

    // --- round trips and formats -----------------------------------------------------------------

    void roundTripThroughEveryFormat_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("fromActual");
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
        frmMain *w = openRom(app, RomBuilder(0x4000).raw(0x100, bankCodes(bank, 1)));
        load(w, QStringLiteral("00000100"));
        const QString path = app.path(QStringLiteral("bank.") + extensions[type - 1]);

        if (fromActual) {
            for (int k = 16; k < 256; ++k)
                w->ws.prevPalColors[k] = bank[k];
            QCOMPARE(w->ws.prevPalColors, bank);
            app.chooser.answer(path, type);
            QVERIFY(run(w->mnuExportPrevPal));
        } else {
            showChangedBank(w, bank);
            app.chooser.answer(path, type);
            QVERIFY(run(w->mnuExportChgPal));
        }
        QCOMPARE(w->ws.paletteFilterIndex, type);
        QCOMPARE(fileContents(path), paletteFormat(type)->writer(bank));

        // Back into the other grid's bank: every code as it was, empty cells as black.
        PaletteBank expected = bank;
        for (QString &cell : expected) {
            if (cell.isEmpty())
                cell = QStringLiteral("0000");
        }
        w->ws.paletteFilterIndex = 0;
        app.chooser.answer(path, type);
        if (fromActual) {
            QVERIFY(run(w->mnuImportChgPal));
            QCOMPARE(w->ws.chgPalColors, expected);
            QCOMPARE(gridCodes(w->txtChgPal), bankCodes(expected, 1));
        } else {
            enterSearchMode(w);
            QVERIFY(run(w->mnuImportPrevPal));
            QCOMPARE(w->ws.prevPalColors, expected);
            QCOMPARE(gridCodes(w->txtPrevPal), bankCodes(expected, 1));
        }
        QCOMPARE(w->ws.paletteFilterIndex, type);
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
        QCOMPARE(QFileInfo(saved).size(), 768);

        // Own-format text under an .act name, opened with the own type, is read as the own format.
        const PaletteBank other = validBank(6);
        const QString text = writeFile(app.path(QStringLiteral("text.act")), writeOwnPalette(other));
        app.chooser.answer(text, 1);
        QVERIFY(run(w->mnuImportChgPal));
        QCOMPARE(w->ws.chgPalColors, other);
        QVERIFY(app.dialogs.shown.isEmpty());
    }

    void exportReplacesALongerFileWhole_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("size");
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

    void changedImportFillsTheWholeBankAndShowsIndexOne()
    {
        TestApp app;
        frmMain *w = openRom(app, RomBuilder(0x4000));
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
        QCOMPARE(bankCodes(w->ws.chgPalColors, 5), bankCodes(file, 5));
        QCOMPARE(w->ws.chgPalColors, file);
        QVERIFY(!w->mnuPrevChPal->isEnabled());
        QVERIFY(w->mnuNextChPal->isEnabled());
        QVERIFY(w->mnuExportChgPal->isEnabled());
        QVERIFY(w->mnuClearPal2->isEnabled());
        QVERIFY(!w->ws.suppressChgStore);

        // The bank keeps the file when the grid moves on and back.
        moveChanged(w, 5);
        QCOMPARE(gridCodes(w->txtChgPal), bankCodes(file, 5));
    }

    void changedImportAndReplace_data()
    {
        QTest::addColumn<bool>("searchMode");
        QTest::addColumn<QString>("offset");
        QTest::addColumn<bool>("replace");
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
        QVERIFY(!w->cmdReplacePalette->isEnabled());
        app.chooser.answer(writeFile(app.path(QStringLiteral("in.act")), writeAdobeColorTable(validBank(2))), 2);
        QVERIFY(run(w->mnuImportChgPal));
        QCOMPARE(w->cmdReplacePalette->isEnabled(), replace);
        QCOMPARE(w->txtOffset->text(), offset);
    }

    void actualImportForgetsTheRomOffsets()
    {
        TestApp app;
        frmMain *w = openRom(app, RomBuilder(0x4000).raw(0x100, RomBuilder::palette(1)).compressed(0x300, RomBuilder::palette(3)));
        load(w, QStringLiteral("00000100"));
        w->mnuNextPrPal->trigger();
        load(w, QStringLiteral("00000300"), true);
        QCOMPARE(w->ws.prevPalCompressed[1], quint8(1));
        enterSearchMode(w);
        QVERIFY(w->mnuImportPrevPal->isEnabled());
        QVERIFY(w->mnuPrevPrPal->isEnabled());

        const PaletteBank file = validBank(4);
        app.chooser.answer(writeFile(app.path(QStringLiteral("in.pal")), writeJascPalette(file)), 3);
        QVERIFY(run(w->mnuImportPrevPal));

        QCOMPARE(w->ws.prevPalColors, file);
        QCOMPARE(gridCodes(w->txtPrevPal), bankCodes(file, 1));
        QCOMPARE(w->txtPrevPalIndex->text(), QStringLiteral("1"));
        QCOMPARE(tagOf(w->txtPrevPalIndex), QStringLiteral("1"));
        for (int n = 0; n < 16; ++n) {
            QVERIFY(w->ws.prevPalOffsets[n].isEmpty());
            QCOMPARE(w->ws.prevPalCompressed[n], quint8(0));
        }
        QCOMPARE(w->txtOffset->text(), QStringLiteral("00000000"));
        QVERIFY(!w->mnuAddBookmarks->isEnabled());
        for (QAction *command : {w->mnuCopyPal, w->mnuClearPal, w->mnuExportPrevPal, w->mnuNextPrPal})
            QVERIFY2(command->isEnabled(), qPrintable(command->objectName()));
        QVERIFY(!w->mnuPrevPrPal->isEnabled());
        QVERIFY(w->cmdLoadPalette->isEnabled());
        QVERIFY(!w->ws.suppressPrevRefresh);
        // The changed palette is not touched.
        QCOMPARE(gridCodes(w->txtChgPal), emptyGrid);
    }

    void actualImportAfterAFindStartsANewSearch()
    {
        TestApp app;
        frmMain *w = openRom(app, RomBuilder(0x4000).raw(0x40, RomBuilder::palette(3)).raw(0x100, RomBuilder::palette(1)));
        fillGrid(w->txtChgPal, RomBuilder::palette(2));
        enterSearchMode(w);
        fillGrid(w->txtPrevPal, RomBuilder::palette(1));
        w->cmdLoadPalette->click();
        QCOMPARE(w->txtOffset->text(), QStringLiteral("00000100"));
        QVERIFY(w->cmdReplacePalette->isEnabled());
        const QByteArray rom = fileContents(app.path(QStringLiteral("rom.gba")));

        // The file's palette 1 lies before the last find.
        PaletteBank file = validBank(7);
        for (int c = 0; c < 16; ++c)
            file[c] = RomBuilder::palette(3).at(c);
        app.chooser.answer(writeFile(app.path(QStringLiteral("in.gpl")), writeOwnPalette(file)), 1);
        QVERIFY(run(w->mnuImportPrevPal));
        QCOMPARE(w->txtOffset->text(), QStringLiteral("00000000"));
        // The old find is no place to write: the offset box shows none.
        QCOMPARE(tagOf(w->txtOffset), QStringLiteral("0"));
        QVERIFY(!w->cmdReplacePalette->isEnabled());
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
        app.chooser.answer(writeFile(app.path(QStringLiteral("long")), paletteFormat(type)->writer(file) + tail), type);
        QVERIFY(run(w->mnuImportChgPal));
        QCOMPARE(w->ws.chgPalColors, file);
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
        const QByteArray own = writeOwnPalette(validBank(1));
        const QByteArray jasc = writeJascPalette(validBank(1));
        const QString count = QStringLiteral("%1: the color count does not match the colors the file holds.");
        const QString value = QStringLiteral("%1, line %2: a value that is not a number or is out of range.");
        const QString unknown = QStringLiteral("%1: not a palette file of any known kind.");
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
            w->ws.prevPalColors = before;
            w->ws.prevPalOffsets[0] = QStringLiteral("00000100");
            w->ws.prevPalOffsets[2] = QStringLiteral("00000300");
            enterSearchMode(w);
            moveActual(w, 3);
            if (allPalettes)
                w->mnuAllPalettes[0]->trigger();
        } else {
            w->ws.chgPalColors = before;
            moveChanged(w, 3);
            if (allPalettes)
                w->mnuAllPalettes2[0]->trigger();
        }
        const auto &grid = actual ? w->txtPrevPal : w->txtChgPal;
        QLineEdit *indexBox = actual ? w->txtPrevPalIndex : w->txtChgPalIndex;
        const std::array<QAction *, 2> arrows = actual ? std::array{w->mnuPrevPrPal, w->mnuNextPrPal}
                                                       : std::array{w->mnuPrevChPal, w->mnuNextChPal};
        QCOMPARE(gridCodes(grid), bankCodes(before, 3));
        QVERIFY(arrows[0]->isEnabled() && arrows[1]->isEnabled());
        const PaletteBank otherBank = actual ? w->ws.chgPalColors : w->ws.prevPalColors;
        const QString offsetText = w->txtOffset->text();
        const QString path = writeFile(app.path(fileName), bytes);

        // Twice: the first refusal leaves nothing behind that the second could trip on.
        for (int attempt = 1; attempt <= 2; ++attempt) {
            app.chooser.answer(path, type);
            QVERIFY(run(import));
            QCOMPARE(app.dialogs.shown.size(), attempt);
            QCOMPARE(app.dialogs.shown.last().kind, QStringLiteral("error"));
            QCOMPARE(app.dialogs.shown.last().text, QStringLiteral("Invalid palette loaded!\n") + reason);
            QCOMPARE(actual ? w->ws.prevPalColors : w->ws.chgPalColors, before);
            QCOMPARE(actual ? w->ws.chgPalColors : w->ws.prevPalColors, otherBank);
            QCOMPARE(gridCodes(grid), bankCodes(before, 3));
            QCOMPARE(indexBox->text(), QStringLiteral("3"));
            QVERIFY(arrows[0]->isEnabled() && arrows[1]->isEnabled());
            if (actual) {
                QVERIFY(w->cmdPrevPrPal->isEnabled() && w->cmdNextPrPal->isEnabled());
                QVERIFY(!w->ws.suppressPrevRefresh);
                // Where the palettes came from is kept, and so is the offset box.
                QCOMPARE(w->ws.prevPalOffsets[0], QStringLiteral("00000100"));
                QCOMPARE(w->ws.prevPalOffsets[2], QStringLiteral("00000300"));
                QCOMPARE(w->txtOffset->text(), offsetText);
            } else {
                QVERIFY(w->cmdPrevChPal->isEnabled() && w->cmdNextChPal->isEnabled());
                QVERIFY(!w->ws.suppressChgStore);
            }
        }
        // The grid still moves through its bank as before.
        if (actual)
            moveActual(w, 4);
        else
            moveChanged(w, 4);
        QCOMPARE(gridCodes(grid), bankCodes(before, 4));
    }

    void unreadableFileChangesNothing_data()
    {
        QTest::addColumn<bool>("actual");
        QTest::addColumn<QString>("kind");
        for (bool actual : {true, false}) {
            const char *side = actual ? "actual" : "changed";
            QTest::addRow("%s, file gone", side) << actual << "gone";
            QTest::addRow("%s, a folder", side) << actual << "folder";
            QTest::addRow("%s, no read permission", side) << actual << "unreadable";
        }
    }
    void unreadableFileChangesNothing()
    {
        QFETCH(bool, actual);
        QFETCH(QString, kind);
        TestApp app;
        frmMain *w = openRom(app, RomBuilder(0x4000).raw(0x100, RomBuilder::palette(1)));
        QString path = app.path(QStringLiteral("pal.gpl"));
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir(app.dir.path()).mkdir(QStringLiteral("pal.gpl")));
        } else if (kind == QLatin1String("unreadable")) {
            writeFile(path, writeOwnPalette(validBank(1)));
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
            if (QFile(path).open(QIODevice::ReadOnly))
                QSKIP("the file stays readable for this user (root)");
        }
        load(w, QStringLiteral("00000100"));
        w->mnuCopyPal->trigger();
        moveChanged(w, 16);
        w->ws.chgPalColors[255] = QStringLiteral("1F00");
        if (actual)
            enterSearchMode(w);
        const PaletteBank prev = w->ws.prevPalColors;
        const PaletteBank chg = w->ws.chgPalColors;
        const QStringList prevGrid = gridCodes(w->txtPrevPal);
        const QStringList chgGrid = gridCodes(w->txtChgPal);
        const QString offsetText = w->txtOffset->text();

        app.chooser.answer(path, 1);
        QVERIFY(run(actual ? w->mnuImportPrevPal : w->mnuImportChgPal));
        QCOMPARE(app.dialogs.shown.size(), 1);
        QCOMPARE(app.dialogs.shown.last().kind, QStringLiteral("warning"));
        QCOMPARE(app.dialogs.shown.last().text, Str(8008).arg(QDir::toNativeSeparators(path)));
        QCOMPARE(w->ws.prevPalColors, prev);
        QCOMPARE(w->ws.chgPalColors, chg);
        QCOMPARE(gridCodes(w->txtPrevPal), prevGrid);
        QCOMPARE(gridCodes(w->txtChgPal), chgGrid);
        QCOMPARE(w->ws.prevPalOffsets[0], QStringLiteral("00000100"));
        QCOMPARE(w->txtOffset->text(), offsetText);
        QCOMPARE(w->txtPrevPalIndex->text(), QStringLiteral("1"));
        QCOMPARE(w->txtChgPalIndex->text(), QStringLiteral("16"));
        QVERIFY(!w->mnuNextChPal->isEnabled());
        QVERIFY(w->mnuPrevChPal->isEnabled());
    }

    void unwritableExportIsReported_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder gone") << "gone";
        QTest::newRow("read-only file") << "read-only";
        QTest::newRow("a folder of that name") << "folder";
        QTest::newRow("folder without write permission") << "locked folder";
    }
    void unwritableExportIsReported()
    {
        QFETCH(QString, kind);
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
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir(folder).mkdir(QStringLiteral("old.act")));
        } else {
            // A new file there cannot be made (an existing writable one is written in place).
            path = folder + QStringLiteral("/new.act");
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            QFile probe(folder + QStringLiteral("/probe"));
            if (probe.open(QIODevice::WriteOnly)) {
                probe.remove();
                QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
                QSKIP("the folder stays writable for this user (root)");
            }
        }
        const QStringList entries = folderEntries(folder);

        app.chooser.answer(path, 2);
        QVERIFY(run(w->mnuExportChgPal));
        QCOMPARE(app.dialogs.shown.size(), 1);
        QCOMPARE(app.dialogs.shown.last().kind, QStringLiteral("warning"));
        QCOMPARE(app.dialogs.shown.last().text, Str(8004).arg(QDir::toNativeSeparators(path)));
        // No half-written file, no temporary file, the old file as it was.
        QCOMPARE(folderEntries(folder), entries);
        if (kind == QLatin1String("gone") || kind == QLatin1String("locked folder"))
            QVERIFY(!QFileInfo::exists(path));
        else if (kind != QLatin1String("folder"))
            QCOMPARE(fileContents(path), old);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(w->ws.chgPalColors, validBank(1));

        // The window goes on working: the next export to a good place is written.
        const QString good = app.path(QStringLiteral("good.act"));
        app.chooser.answer(good, 2);
        QVERIFY(run(w->mnuExportChgPal));
        QCOMPARE(fileContents(good), writeAdobeColorTable(validBank(1)));
        QCOMPARE(app.dialogs.shown.size(), 1);
    }

    // A disk that fills up part way through the export, with or without room for a temporary
    // file beside the old one.
    void failedExportKeepsTheOldFile_data()
    {
        QTest::addColumn<qint64>("failAt");
        QTest::addColumn<bool>("lasting");
        QTest::addColumn<bool>("noTemporaryFile");
        QTest::addColumn<bool>("damaged");
        QTest::newRow("full at the first byte") << qint64(0) << true << false << false;
        QTest::newRow("full half way") << qint64(450) << true << false << false;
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
        const QByteArray old(900, 'x');
        writeFile(path, old);
        const QStringList entries = folderEntries(app.dir.path());

        app.chooser.answer(path, 2);
        {
            const FileIo::ScopedWriteFaults full({failAt, lasting, noTemporaryFile});
            QVERIFY(run(w->mnuExportChgPal));
        }
        QCOMPARE(app.dialogs.shown.size(), 1);
        QCOMPARE(app.dialogs.shown.last().kind, QStringLiteral("warning"));
        const QString shown = QDir::toNativeSeparators(path);
        if (damaged) {
            QCOMPARE(app.dialogs.shown.last().text, Str(8106).arg(shown, FileIo::errorText(ENOSPC)));
            QCOMPARE(fileContents(path).left(450), writeAdobeColorTable(validBank(1)).left(450));
        } else {
            QCOMPARE(app.dialogs.shown.last().text, Str(8004).arg(shown));
            QCOMPARE(fileContents(path), old);
        }
        QCOMPARE(folderEntries(app.dir.path()), entries);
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
            const FileIo::ScopedWriteFaults noNewFiles({-1, false, true});
            QVERIFY(run(w->mnuExportChgPal));
        }
        QVERIFY(app.dialogs.shown.isEmpty());
        QCOMPARE(fileContents(path), writeAdobeColorTable(validBank(1)));
        QCOMPARE(folderEntries(app.dir.path()), entries);
    }
};

QTEST_MAIN(TstFrmMainFiles)
#include "tst_frmmain_files.moc"
