// Find All and its results window, Cancel, and the picture window.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QtTest>

#include "color/GbaColor.h"
#include "editor/frmMain.h"
#include "find/PictureCanvas.h"
#include "find/frmFindResults.h"
#include "find/frmPictureFind.h"
#include "rom/OffsetText.h"
#include "support/MainWindowFixture.h"
#include "support/RomBuilder.h"
#include "support/TestApp.h"
#include "toolkit/Strings.h"

#include <thread>

namespace {

// Keeps the order of the rows, so comparing the result checks order and number as well as the
// offsets themselves.
std::vector<qint64> offsets(const frmFindResults *results)
{
    std::vector<qint64> found;
    for (const PaletteFind::Row &row : results->rows())
        found.push_back(row.offset);
    return found;
}

// The search may still be running when trigger() returns, so the rows are complete only after
// waitForSearch. The window comes from the registry, and tests that call this again or keep the
// pointer are looking at the same list.
frmFindResults *findAll(frmMain *w)
{
    w->mnuFindAll->trigger();
    frmFindResults *results = w->registry().form<frmFindResults>();
    results->waitForSearch();
    return results;
}

// 8-bit channels of a GBA colour as an emulator shows them.
QRgb expanded(const QString &code)
{
    // Pictures are painted with these channels and not with arbitrary 8-bit values, so that each
    // pixel turns back into the colour code it was made from.
    const std::array<quint8, 3> rgb = ColorCodeToRgb(code);
    return qRgb(rgb[0], rgb[1], rgb[2]);
}

} // namespace

// Each test builds its own TestApp and ROM, so windows, dialogs and files do not carry over. The
// clipboard belongs to the application and does, which is why the tests fill it themselves before
// reading it.
class TstFindWindows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initTestResources(); }

    void commandsHaveTheirPlaces()
    {
        TestApp app;
        frmMain *w = openRom(app);
        // Places of their own, so the designed items keep theirs: Find All after the palette
        // menus of Edit (Copy colours as text, Undo and Redo close it); the picture after
        // Open ROM, Exit last.
        const QList<QAction *> edit = w->mnuEdit->actions();
        // Checked against its neighbours and not by number, so items added further up in Edit do
        // not disturb the test.
        QCOMPARE(edit.indexOf(w->mnuFindAll), edit.indexOf(w->mnuCopyColorsAsText) - 1);
        QVERIFY(edit.at(edit.indexOf(w->mnuFindAll) - 1)->isSeparator());
        QCOMPARE(edit.last(), w->mnuRedo);
        // File is checked by position: Open ROM, separator, picture, separator. Between those and
        // Exit at the end, other items may stand.
        const QList<QAction *> file = w->mnuFile->actions();
        QCOMPARE(file.first(), w->mnuOpenROM);
        QVERIFY(file.at(1)->isSeparator());
        QCOMPARE(file.at(2), w->mnuFindFromPicture);
        QVERIFY(file.at(3)->isSeparator());
        QCOMPARE(file.last(), w->mnuExit);
        QCOMPARE(w->mnuFindAll->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
        // Qt treats a key sequence shared by two active actions as ambiguous and triggers neither,
        // so no other action of the window may hold this one, not even as an alternative shortcut.
        for (QAction *other : w->findChildren<QAction *>()) {
            if (other != w->mnuFindAll)
                QVERIFY2(!other->shortcuts().contains(w->mnuFindAll->shortcut()), qPrintable(other->objectName()));
        }
        // isHidden asks for the button's own state, so the answer does not depend on whether the
        // main window is on the screen.
        QVERIFY(w->cmdFindAll->isHidden());
        enterSearchMode(w);
        QVERIFY(!w->cmdFindAll->isHidden());
        QVERIFY(!w->cmdFindAll->isEnabled()); // no colour 0 yet, as Search
        // One colour in box 0 is enough to search; the other fifteen may stay empty.
        w->txtPrevPal[0]->setText(QStringLiteral("1F00"));
        QVERIFY(w->cmdFindAll->isEnabled());
        w->optOffset->click();
        QVERIFY(w->cmdFindAll->isHidden());
    }

    // The whole test runs once for each row, and the rows differ only in how the result is opened.
    void findAllListsEveryMatchAndLoadsARow_data()
    {
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("double-click") << false;
        QTest::newRow("Enter") << true;
    }
    void findAllListsEveryMatchAndLoadsARow()
    {
        QFETCH(bool, byEnter);
        TestApp app;
        const QStringList palette = RomBuilder::palette(3);
        QStringList other = RomBuilder::palette(5);
        // Colours 0 and 1 agree with the palette searched for and the palette at 0x600 must still
        // stay out of the list, because four colours are asked for.
        other.replace(0, palette[0]);
        other.replace(1, palette[1]);
        frmMain *w = openRom(app, RomBuilder(0x8000).raw(0x100, palette).raw(0x301, palette).raw(0x600, other)
                                      .compressed(0x4000, palette));
        enterSearchMode(w);
        // Four colours are as many as a literal record keeps in one piece: 4 bytes of header and 1
        // flag byte, then 8 literal bytes, which are 4 colours, before the next flag byte. That is
        // how 0x4000 + 5 = 0x4005 becomes a raw match.
        fillGrid(w->txtPrevPal, palette.mid(0, 4));
        frmFindResults *results = findAll(w);
        // The record's first four colours lie raw at 0x4005 too.
        QCOMPARE(offsets(results), (std::vector<qint64>{0x100, 0x301, 0x4005}));
        QVERIFY(results->isVisible());
        QCOMPARE(results->lstResults->model()->rowCount(), 3);
        // The row gives all sixteen colours found in the ROM, although only four were looked for.
        QCOMPARE(results->rowText(1), QStringLiteral("00000301 Raw 4/4 ") + palette.join(u' '));

        // Row 2 (the odd one) loads as Load does.
        const QModelIndex second = results->lstResults->model()->index(1, 0);
        // Enter acts on the current row, so the row has to be made current first.
        results->lstResults->setCurrentIndex(second);
        if (byEnter) {
            QTest::keyClick(results->lstResults, Qt::Key_Return);
        } else {
            // visualRect is in the coordinates of the viewport, and the viewport is what receives
            // the mouse events of an item view, so both clicks go there and not to the list
            // itself.
            const QRect cell = results->lstResults->visualRect(second);
            QTest::mouseClick(results->lstResults->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(results->lstResults->viewport(), Qt::LeftButton, {}, cell.center());
        }
        // The main window was in search mode until now: opening a row switches it to offset mode
        // and sets the layout to that of the row.
        QVERIFY(w->optOffset->isChecked());
        QCOMPARE(w->txtOffset->text(), QStringLiteral("00000301"));
        QVERIFY(!w->chkCompressed->isChecked());
        QCOMPARE(gridCodes(w->txtPrevPal), palette);
        QVERIFY(w->statusText().contains(QStringLiteral("00000301")));

        // Loading another palette in the main window keeps the rows; a new Find All replaces them.
        load(w, QStringLiteral("600"));
        QCOMPARE(offsets(results), (std::vector<qint64>{0x100, 0x301, 0x4005}));
        load(w, QStringLiteral("100"));
        // With the palette of 0x100 loaded and the box ticked, the search looks for compressed
        // palettes only, so the raw copies at 0x100 and 0x301 drop out and the record at 0x4000
        // remains.
        w->chkCompressed->setChecked(true);
        w->mnuFindAll->trigger();
        results->waitForSearch();
        QCOMPARE(offsets(results), std::vector<qint64>{0x4000});
        QCOMPARE(results->rows().front().layout, PaletteFind::Layout::LiteralRecord);
        // Unticked first, so that the check below proves loadRow ticks it for a record.
        w->chkCompressed->setChecked(false);
        QVERIFY(results->loadRow(0));
        QVERIFY(w->chkCompressed->isChecked());
        QCOMPARE(w->txtOffset->text(), QStringLiteral("00004000"));
        QCOMPARE(gridCodes(w->txtPrevPal), palette);
    }

    void theListIsCopiedAndSaved()
    {
        TestApp app;
        const QStringList palette = RomBuilder::palette(4);
        frmMain *w = openRom(app, RomBuilder(0x2000).raw(0x40, palette).raw(0x1000, palette));
        // Find All is used in offset mode here: it looks for the palette just loaded and lists its
        // own place, 0x40, along with the copy at 0x1000.
        load(w, QStringLiteral("40"));
        frmFindResults *results = findAll(w);
        QCOMPARE(offsets(results), (std::vector<qint64>{0x40, 0x1000}));
        results->cmdCopy->click();
        // Every row ends with a line feed, the last one included.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 results->rowText(0) + u'\n' + results->rowText(1) + u'\n');

        const QString csv = app.path(QStringLiteral("found.csv"));
        // The answer must be waiting before the click, because the file name is asked for while
        // the click is handled.
        app.chooser.answer(csv);
        results->cmdSaveCsv->click();
        const QStringList lines = QString::fromUtf8(fileContents(csv)).split(u'\n', Qt::SkipEmptyParts);
        // One header line and two rows. SkipEmptyParts drops the empty piece after a closing line
        // feed, so lines[2] is the second row.
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].startsWith(QStringLiteral("offset,layout,matched,looked_for,other_colours,colour0,")));
        // All 16 of the 16 colours looked for matched, with 0 others, followed by the sixteen
        // codes.
        QCOMPARE(lines[2], QStringLiteral("00001000,raw,16,16,0,") + palette.join(u','));

        // A folder in the file's place: said, and nothing else changes.
        const QString folder = app.path(QStringLiteral("folder.csv"));
        // A folder cannot be opened for writing as a file, which makes the save fail without
        // relying on file permissions.
        QVERIFY(QDir().mkdir(folder));
        app.chooser.answer(folder);
        results->cmdSaveCsv->click();
        QVERIFY(app.dialogs.last().contains(QDir::toNativeSeparators(folder)));
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(results->rows().size(), size_t(2));

        // Rows of a ROM no longer open are not loaded into another.
        const QString otherRom = writeFile(app.path(QStringLiteral("other.gba")), RomBuilder(0x2000).data());
        // The other ROM has the same size, so offset 0x40 exists in it too: the refusal has to
        // come from the ROM being a different one and not from the range.
        app.chooser.answer(otherRom);
        w->mnuOpenROM->trigger();
        // Clears what the failed save reported, so that the count below is the message of loadRow
        // alone.
        app.dialogs.clear();
        QVERIFY(!results->loadRow(0));
        QCOMPARE(app.dialogs.shown.size(), 1);
    }

    void progressShowsAndCancelStopsAtOnce()
    {
        TestApp app;
        frmMain *w = openRom(app);
        frmFindResults *results = frmFindResults::Show(*app.registry, w);
        // Written by the search and read by the test, hence atomic. The lambda holds a reference
        // to it, so the search has to end before this function does; the Cancel below sees to
        // that.
        std::atomic<bool> stopped{false};
        // A search that goes on until it is told to stop, half way.
        results->startSearch(QStringLiteral("rom"), QStringLiteral("slow"),
                             [&stopped](PaletteFind::Sink &sink, PaletteFind::Progress &progress) {
                                 // Half of 4 MiB: the bar shows it as 500, and the label as 2.0 of
                                 // 4.0.
                                 progress.total = 4 * 1024 * 1024;
                                 progress.scanned = 2 * 1024 * 1024;
                                 // The flag is looked at about every millisecond, which leaves
                                 // Cancel well within the 50 ms allowed below.
                                 while (!progress.cancel)
                                     std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                 // This row is handed over after the cancel, to show that rows
                                 // arriving that late are still listed.
                                 PaletteFind::Row row;
                                 row.offset = 0x20;
                                 sink.take(row);
                                 // Set as the last act before returning, so seeing it true means
                                 // the search function had run through to its end.
                                 stopped = true;
                                 return PaletteFind::Outcome{true, true, {}};
                             },
                             false, 4);
        // A quarter of the delay has passed, so a short search would end without the bar ever
        // flashing up.
        QTest::qWait(frmFindResults::ProgressDelayMs / 4);
        QVERIFY(results->prgSearch->isHidden());
        // The window keeps answering while the search runs; after 200 ms it shows how far.
        QTRY_VERIFY_WITH_TIMEOUT(!results->prgSearch->isHidden(), 2000);
        QVERIFY(!results->cmdCancel->isHidden());
        QCOMPARE(results->prgSearch->value(), 500);
        QCOMPARE(results->lblProgress->text(), Str(StringId::Find::Scanned).arg(QStringLiteral("2.0"), QStringLiteral("4.0")));
        QVERIFY(!results->cmdCopy->isEnabled());

        QElapsedTimer clock;
        clock.start();
        results->cmdCancel->click();
        // The click has to return quickly and yet only after the search has stopped: the checks
        // that follow do no waiting of their own.
        QVERIFY(clock.elapsed() < 50);
        QVERIFY(stopped);
        QVERIFY(!results->isSearching());
        QVERIFY(results->prgSearch->isHidden());
        QCOMPARE(offsets(results), std::vector<qint64>{0x20});
        QVERIFY(results->lblSummary->text().endsWith(Str(StringId::Find::Cancelled).arg(1)));
    }

    void thePictureWindowListsAndTicksColours()
    {
        TestApp app;
        frmMain *w = openRom(app);
        w->mnuFindFromPicture->trigger();
        frmPictureFind *picture = app.registry->form<frmPictureFind>();
        QVERIFY(picture->isVisible());
        // 20 colours in bands, colour k over k + 1 columns: the wider the band, the more pixels.
        QImage image(210, 4, QImage::Format_RGB32);
        QStringList codes;
        int x = 0;
        // The widths add up to 1 + 2 + ... + 20 = 210 columns, the width of the image. Band k has
        // 4 * (k + 1) pixels, so no two colours are equally frequent and the order of the list is
        // settled.
        for (int k = 0; k < 20; ++k) {
            // A step of 8 is one step of a 5-bit GBA channel, so the twenty codes all differ.
            codes << RgbToColorCode(quint8(8 * k), quint8(255 - 8 * k), 64);
            for (int column = 0; column <= k; ++column, ++x)
                for (int y = 0; y < 4; ++y)
                    image.setPixel(x, y, expanded(codes.last()));
        }
        picture->setPicture(image);
        // Setting a picture selects nothing; the list fills from the selection.
        QCOMPARE(picture->lstColours->count(), 0);
        picture->picCanvas->selectRect(image.rect());
        QCOMPARE(picture->lstColours->count(), 20);
        QVERIFY(!picture->lblMoreColours->isHidden());
        QCOMPARE(picture->lblMoreColours->text(), Str(StringId::Find::MostFrequentTicked).arg(20));
        // The 16 most frequent, the widest bands, are ticked.
        for (int k = 0; k < 20; ++k) {
            // The list starts with the most frequent colour: item 0 is band 19 with 80 pixels.
            // Item 15, the last one ticked, is band 4 with 20.
            QListWidgetItem *item = picture->lstColours->item(k);
            QCOMPARE(item->text().left(4), codes[19 - k]);
            QCOMPARE(item->checkState(), k < 16 ? Qt::Checked : Qt::Unchecked);
        }
        // The number needed follows the ticks, from 16 down to 15, and the query takes the ticked
        // colours only.
        QCOMPARE(picture->spnNeeded->value(), 16);
        picture->lstColours->item(0)->setCheckState(Qt::Unchecked);
        QCOMPARE(picture->spnNeeded->value(), 15);
        QCOMPARE(picture->query().colours.size(), size_t(15));

        // A click picks one pixel: one colour, no line.
        picture->picCanvas->clearSelection();
        picture->picCanvas->clickPixel(QPoint(0, 0));
        QCOMPARE(picture->lstColours->count(), 1);
        QVERIFY(picture->lblMoreColours->isHidden());
        // A drag of the mouse over the first three bands at 4x.
        picture->spnZoom->setValue(4);
        // At 4x a widget position is divided by 4: (1, 1) lies on pixel (0, 0) and (21, 13) on
        // pixel (5, 3). Both ends belong to the selection, which makes it 6 by 4, and columns 0 to
        // 5 are the bands of 1, 2 and 3 columns.
        QTest::mousePress(picture->picCanvas, Qt::LeftButton, {}, QPoint(1, 1));
        QTest::mouseMove(picture->picCanvas, QPoint(5 * 4 + 1, 3 * 4 + 1));
        QTest::mouseRelease(picture->picCanvas, Qt::LeftButton, {}, QPoint(5 * 4 + 1, 3 * 4 + 1));
        QCOMPARE(picture->picCanvas->selection().boundingRect(), QRect(0, 0, 6, 4));
        QCOMPARE(picture->lstColours->count(), 3);
    }

    void findFromAPictureFillsTheResults()
    {
        TestApp app;
        const QStringList sprite = RomBuilder::palette(6);
        frmMain *w = openRom(app, RomBuilder(0x4000).raw(0x900, sprite));
        frmPictureFind *picture = frmPictureFind::Show(*app.registry, w);
        QImage image(64, 4, QImage::Format_RGB32);
        // 64 columns divided by 4 give sixteen bands of equal width, one for each colour of the
        // sprite's palette.
        for (int x = 0; x < 64; ++x)
            for (int y = 0; y < 4; ++y)
                image.setPixel(x, y, expanded(sprite[x / 4]));
        QGuiApplication::clipboard()->setImage(image);
        // Qt delivers a window's shortcuts only while that window is active, so it is activated
        // before Ctrl+V is sent.
        QVERIFY(showActive(picture));
        QTest::keyClick(picture->lstColours, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(picture->picCanvas->picture().size(), image.size());
        picture->picCanvas->selectRect(image.rect());
        picture->cmdFind->click();
        frmFindResults *results = app.registry->form<frmFindResults>();
        results->waitForSearch();
        QVERIFY(!results->rows().empty());
        // Only the first row is checked, so the full match has to lead the list whatever else is
        // found.
        QCOMPARE(results->rows().front().offset, qint64(0x900));
        QCOMPARE(int(results->rows().front().matched), 16);

        // Nothing on the clipboard to paste: said, the picture stays.
        QGuiApplication::clipboard()->setText(QStringLiteral("no picture"));
        // Emptied so that last() can only be the message of this paste.
        app.dialogs.clear();
        QVERIFY(!picture->pastePicture());
        QCOMPARE(app.dialogs.last(), Str(StringId::Find::NoPictureOnClipboard));
        QCOMPARE(picture->picCanvas->picture().size(), image.size());
        // The name says PNG but the content cannot be decoded: the call returns false and the
        // pasted picture stays.
        QVERIFY(!picture->openPicture(writeFile(app.path(QStringLiteral("bad.png")), "not a picture")));
        QCOMPARE(picture->picCanvas->picture().size(), image.size());
    }
};

QTEST_MAIN(TstFindWindows)
#include "tst_findwindows.moc"
