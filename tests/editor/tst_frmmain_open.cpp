/*
 * Checks how the main window opens a ROM, and what it enables and shows before, after and when
 * that fails. A test queues an answer in app.chooser, runs the Open command, then reads the
 * labels, grids and app.dialogs; with no answer queued the file dialog counts as cancelled. An
 * unusable file must leave an open ROM and its edits alone, while cancelling closes the ROM.
 * Pipes, sockets and devices must be refused without waiting. The remaining tests cover the texts
 * in five languages, leaving the program and the help commands.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QUndoStack>
#include <QDir>
#include <QElapsedTimer>
#include <QtTest>

#include "toolkit/Strings.h"
#include "toolkit/modMain.h"
#include "editor/frmMain.h"
#include "tools/frmCalc.h"
#include "support/MainWindowFixture.h"
#include "support/RomBuilder.h"
#include "support/NonRegularFiles.h"
#include "support/TestApp.h"
#include "widgets/CommandAction.h"

class TstFrmMainOpen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initTestResources(); }
    // Qt Test runs this after every test function and data row, even a failed one. The language is
    // set through a static call and outlives the TestApp, so a row that stops early would
    // otherwise hand its language to the next test.
    void cleanup() { Strings::setLanguage(QStringLiteral("en-US")); }

    void startsWithNoRom()
    {
        TestApp app;
        frmMain *w = app.registry->form<frmMain>();
        QCOMPARE(w->windowTitle(), QStringLiteral("ZIX - Zixara"));
        QCOMPARE(w->lblROMName->text(), QStringLiteral("ROM: None"));
        QVERIFY(w->optOffset->isChecked());
        // The list type is spelled out because the widgets are of different classes, and a bare
        // braced list could not settle on one pointer type. The object name in the message tells
        // which widget failed.
        for (QWidget *c : std::initializer_list<QWidget *>{w->optSearch, w->txtOffset, w->chkCompressed, w->cmdLoadPalette,
                                                           w->cmdReplacePalette, w->txtPrevPal[0], w->txtChgPal[15],
                                                           w->cmdBookmarks, w->imgCopyPal, w->imgImportChgPal})
            QVERIFY2(!c->isEnabled(), qPrintable(c->objectName()));
        // These commands need no ROM and have to work from the start; the next list holds commands
        // that stay off until one is open.
        for (const char *name : {"mnuOpenROM", "mnuExit", "mnuColorPicker", "mnuCalc", "mnuReadme", "mnuAbout"})
            QVERIFY2(findAction(w, name)->isEnabled(), name);
        for (const char *name : {"mnuGradient", "mnuNextPal", "mnuCopyPal", "mnuActualPalette", "mnuBookmarks"})
            QVERIFY2(!findAction(w, name)->isEnabled(), name);
        QCOMPARE(findAction(w, "mnuOpenROM")->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
        QCOMPARE(findAction(w, "mnuReadme")->shortcut(), QKeySequence(Qt::Key_F1));
        // The two start values differ: a search begins at "0", while the remembered offset is
        // empty because nothing has been loaded yet.
        QCOMPARE(w->searchStart(), QStringLiteral("0"));
        QCOMPARE(w->rememberedOffset(), QString());
    }

    void openRomShowsCodeAndName()
    {
        TestApp app;
        frmMain *w = app.registry->form<frmMain>();
        const QString rom = RomBuilder(0x1000, "BPRE").write(app.path(QStringLiteral("test.gba")));
        // The answer has to be queued before the command runs, because the command asks the
        // chooser at once and goes on with what it gets.
        app.chooser.answer(rom);
        w->mnuOpenROM_Click();
        QCOMPARE(app.chooser.requests.size(), 1);
        // The request is kept by the chooser, so the test can check what the user would have been
        // offered: the title, the file types and the rule that the file must exist.
        const FileRequest &asked = app.chooser.requests.first();
        QCOMPARE(asked.title, QStringLiteral("Opening ROM..."));
        QCOMPARE(asked.typeNames, QStringList{QStringLiteral("GameBoy Advance ROMs (*.gba, *.agb, *.bin)")});
        QVERIFY(asked.fileMustExist && asked.pathMustExist && asked.hideReadOnly);
        QCOMPARE(w->lblROMName->text(), QStringLiteral("ROM: [BPRE] test.gba"));
        QCOMPARE(w->gameCode(), QStringLiteral("BPRE"));
        QCOMPARE(w->document().rom().length, 0x1000);
        QCOMPARE(romPath(w), rom);

        // Right after opening: the ROM controls are on, the palette commands off.
        for (QWidget *c : std::initializer_list<QWidget *>{w->optSearch, w->optOffset, w->txtOffset, w->chkCompressed,
                                                           w->txtPrevPal[0], w->txtChgPal[15], w->cmdBookmarks, w->imgImportChgPal})
            QVERIFY2(c->isEnabled(), qPrintable(c->objectName()));
        // Opening reads no palette yet, so whatever works on a loaded one stays off, Load
        // included, as the offset box is still empty. The two Previous buttons for the palette
        // index are off as well, since both indexes start at 1.
        for (QWidget *c : std::initializer_list<QWidget *>{w->cmdLoadPalette, w->cmdReplacePalette, w->cmdNextPal, w->cmdPrevPal,
                                                           w->imgCopyPal, w->imgClearPal, w->imgExportPrevPal, w->imgAddBookmarks,
                                                           w->cmdPrevPrPal, w->cmdPrevChPal, w->cboLoadedBookmark, w->cmdLoadBookmark})
            QVERIFY2(!c->isEnabled(), qPrintable(c->objectName()));
        for (const char *name : {"mnuNextPrPal", "mnuNextChPal", "mnuGotoPrev", "mnuGotoChg", "mnuGradient", "mnuActualPalette"})
            QVERIFY2(findAction(w, name)->isEnabled(), name);
        QVERIFY(w->cmdNextPrPal->isEnabled());
        QVERIFY(w->txtPrevPal[0]->isReadOnly());  // offset mode: the actual grid only shows
        QCOMPARE(w->txtPrevPalIndex->text(), QStringLiteral("1"));
        QCOMPARE(w->txtChgPalIndex->text(), QStringLiteral("1"));
    }

    void cancelReturnsToNoRomAndKeepsBanks()
    {
        TestApp app;
        frmMain *w = openRom(app, RomBuilder(0x1000), QStringLiteral("a.gba"));
        // One value goes into the actual bank and one into the changed grid, because cancelling
        // treats them differently: the changed grid is emptied, the actual bank keeps its FF7F.
        setActualCell(w, 0, QStringLiteral("FF7F"));
        w->txtChgPal[3]->setText(QStringLiteral("1F00"));
        w->mnuOpenROM_Click();  // cancelled
        QVERIFY(romPath(w).isEmpty());
        QCOMPARE(w->lblROMName->text(), QStringLiteral("ROM: None"));
        QVERIFY(w->txtChgPal[3]->text().isEmpty());
        QVERIFY(!w->txtOffset->isEnabled());
        QVERIFY(!w->cmdBookmarks->isEnabled());
        QCOMPARE(actualBank(w)[0], QStringLiteral("FF7F"));
    }

    void unusableFilesAreRefused_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<int>("message");
        // The game code takes up 0xAC to 0xAF. A file of 0xAF bytes ends at offset 0xAE and so
        // lacks the last letter, which makes it one byte too short.
        QTest::newRow("shorter than the header") << 0xAF << true << 8000;
        QTest::newRow("empty") << 0 << true << 8000;
        // The length is not used in this row, as the file is never written; the chooser still
        // names its path, and the window has to find out that nothing is there.
        QTest::newRow("gone") << 0x1000 << false << 8001;
    }
    void unusableFilesAreRefused()
    {
        QFETCH(int, length);
        QFETCH(bool, exists);
        QFETCH(int, message);
        TestApp app;
        frmMain *w = app.registry->form<frmMain>();
        const QString rom = app.path(QStringLiteral("short.gba"));
        if (exists)
            RomBuilder(length).write(rom);
        app.chooser.answer(rom);
        w->mnuOpenROM_Click();
        QCOMPARE(app.dialogs.shown.size(), 1);
        QCOMPARE(app.dialogs.shown[0].kind, QStringLiteral("warning"));
        // Only the text before the %1 placeholder is compared, so the check does not depend on how
        // the path is written into the message.
        QVERIFY(app.dialogs.last().startsWith(Str(message).section(QStringLiteral("%1"), 0, 0)));
        QVERIFY(romPath(w).isEmpty());
        QCOMPARE(w->lblROMName->text(), QStringLiteral("ROM: None"));
        QVERIFY(!w->txtOffset->isEnabled());
        // The window stays usable: a good ROM opens next.
        openRom(app, RomBuilder(0x200, "AXVE"), QStringLiteral("good.gba"));
        QCOMPARE(w->lblROMName->text(), QStringLiteral("ROM: [AXVE] good.gba"));
    }

    // A file that cannot be opened as a ROM is looked at before the window lets go of the open
    // one: the ROM, both grids, the banks and the history stay.
    void unusableFileKeepsTheOpenRom_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("message");
        // 100 bytes is below the 0xB0 = 176 needed to reach the end of the game code, so this
        // gives the same message as the other short files.
        QTest::newRow("100 bytes") << "short" << 8000;
        QTest::newRow("gone") << "gone" << 8001;
        QTest::newRow("named pipe") << "fifo" << 8101;
    }
    void unusableFileKeepsTheOpenRom()
    {
        QFETCH(QString, what);
        QFETCH(int, message);
        TestApp app;
        const QStringList colours = RomBuilder::palette(4);
        frmMain *w = openRom(app, RomBuilder(0x4000, "AXVE").raw(0x1000, colours), QStringLiteral("kept.gba"));
        load(w, QStringLiteral("1000"));
        // The copy fills the changed grid with the loaded colours, and the edit of cell 2 comes
        // after it. That order matters for the undo at the end, which must take back the edit and
        // not the copy.
        w->mnuCopyPal->trigger();
        w->txtChgPal[2]->setText(QStringLiteral("FF7F"));
        QVERIFY(w->history()->canUndo());
        // The count, the grid and the path are noted before the second Open, so that the checks
        // afterwards compare with the state the user had and not with fixed values.
        const int steps = w->history()->count();
        const QStringList changed = gridCodes(w->txtChgPal);
        const QString openPath = romPath(w);

        // For "gone" nothing is created here, so the path stays empty on disk; the other two rows
        // put a short file or a pipe there.
        const QString path = app.path(QStringLiteral("other.gba"));
        if (what == QLatin1String("short"))
            RomBuilder(100).write(path);
        else if (what == QLatin1String("fifo"))
            QVERIFY(!NonRegularFiles::makeFifo(path).isEmpty());
        app.chooser.answer(path);
        w->mnuOpenROM_Click();

        QCOMPARE(app.dialogs.shown.size(), 1);
        QVERIFY(app.dialogs.last().startsWith(Str(message).section(QStringLiteral("%1"), 0, 0)));
        QCOMPARE(romPath(w), openPath);
        QCOMPARE(w->gameCode(), QStringLiteral("AXVE"));
        QCOMPARE(w->lblROMName->text(), QStringLiteral("ROM: [AXVE] kept.gba"));
        QCOMPARE(w->txtOffset->text(), QStringLiteral("00001000"));
        QCOMPARE(gridCodes(w->txtPrevPal), colours);
        QCOMPARE(gridCodes(w->txtChgPal), changed);
        // The bank is checked besides the grid, as the two hold the colours separately; a refusal
        // that reset only the bank would not show in the boxes.
        QCOMPARE(bankCodes(changedBank(w), 1), changed);
        QCOMPARE(w->history()->count(), steps);
        QVERIFY(w->txtOffset->isEnabled());
        QVERIFY(w->cmdReplacePalette->isEnabled());
        // Undo still takes back the last edit.
        w->mnuUndo->trigger();
        // Cell 2 goes from FF7F back to the colour the copy had put there. This shows that the
        // history still fits the grid, which an unchanged count alone would not prove.
        QCOMPARE(w->txtChgPal[2]->text(), colours[2]);

        // Cancelling the dialog still closes the ROM for the window, as designed.
        w->mnuOpenROM_Click();
        // No answer is queued for this second Open, so it is cancelled. Unlike the refused file,
        // that drops the ROM, the changed colours and the undo history.
        QVERIFY(romPath(w).isEmpty());
        QCOMPARE(w->lblROMName->text(), QStringLiteral("ROM: None"));
        QCOMPARE(gridCodes(w->txtChgPal), emptyGrid);
        QVERIFY(!w->history()->canUndo());
    }

    // A pipe, socket or device where the ROM should be is named for what it is, at once: an
    // ordinary open of a pipe with no writer would wait for ever.
    void whatIsNoFileIsNamed_data()
    {
        QTest::addColumn<QString>("when");
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("message");
        QTest::newRow("Open ROM, named pipe") << "open" << "fifo" << 8101;
        QTest::newRow("Open ROM, socket") << "open" << "socket" << 8102;
        QTest::newRow("Open ROM, device") << "open" << "device" << 8103;
        QTest::newRow("Load, raw") << "load" << "fifo" << 8101;
        QTest::newRow("Load, compressed") << "load compressed" << "fifo" << 8101;
        QTest::newRow("Search") << "search" << "fifo" << 8101;
        QTest::newRow("Search, compressed") << "search compressed" << "fifo" << 8101;
    }
    void whatIsNoFileIsNamed()
    {
        QFETCH(QString, when);
        QFETCH(QString, what);
        QFETCH(int, message);
        TestApp app;
        const QStringList colours = RomBuilder::palette(2);
        QString path = app.path(QStringLiteral("rom.gba"));
        // The path is captured by reference because a device cannot be created in the test folder:
        // makeIt then points path at an existing one, and the expected message at the end uses
        // that new value.
        auto makeIt = [&] {
            if (what == QLatin1String("fifo"))
                QVERIFY(!NonRegularFiles::makeFifo(path).isEmpty());
            else if (what == QLatin1String("socket"))
                QVERIFY(!NonRegularFiles::makeSocket(path).isEmpty());
            else
                path = NonRegularFiles::device();
        };
        frmMain *w = app.registry->form<frmMain>();
        QElapsedTimer clock;
        if (when == QLatin1String("open")) {
            // This has to come before the answer is queued, since for a device it changes the
            // path.
            makeIt();
            app.chooser.answer(path);
            clock.start();
            w->mnuOpenROM_Click();
            QVERIFY(romPath(w).isEmpty());
            QCOMPARE(w->lblROMName->text(), QStringLiteral("ROM: None"));
        } else {
            // The row name drives the setup: its first word picks load or search, and a trailing
            // "compressed" sets the check box, so "search compressed" does both.
            const bool compressed = when.endsWith(QLatin1String("compressed"));
            // The window first opens an ordinary ROM, whose file is then swapped for the pipe
            // under the same name. path must therefore match the name openRom gives the file, or
            // the remove below fails.
            w = openRom(app, RomBuilder(0x4000).raw(0x100, colours).compressed(0x1000, colours));
            w->chkCompressed->setChecked(compressed);
            if (when.startsWith(QLatin1String("search"))) {
                w->optSearch->click();
                fillGrid(w->txtPrevPal, colours.mid(0, 4));
            } else {
                w->txtOffset->setText(compressed ? QStringLiteral("1000") : QStringLiteral("100"));
            }
            // Taken after the search colours are filled in, so the later comparison holds for both
            // modes: a refused load or search leaves the grid as the user had it.
            const QStringList grid = gridCodes(w->txtPrevPal);
            QVERIFY(QFile::remove(path));
            makeIt();
            // The clock starts only now, so building the ROM and making the pipe do not count
            // towards the limit.
            clock.start();
            // The same button loads or searches, depending on the mode chosen above.
            w->cmdLoadPalette->click();
            QCOMPARE(gridCodes(w->txtPrevPal), grid);
        }
        // An open that blocks for good would not reach this line at all. The limit of 1000 ms
        // catches one that waits for a while and then gives up.
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(app.dialogs.texts(), QStringList{Str(message).arg(QDir::toNativeSeparators(path))});
        QCOMPARE(app.dialogs.shown.last().kind, QStringLiteral("warning"));
    }

    void localisedTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("allPalettes");
        QTest::newRow("en") << "en-US" << "All Palettes";
        // German is expected to show the English words here, and the check of the second menu item
        // spells them out for this language too.
        QTest::newRow("de") << "de-DE" << "All Palettes";
        QTest::newRow("it") << "it-IT" << "Tutte le palette";
        QTest::newRow("nl") << "nl-NL" << "Alle Palletes";
        QTest::newRow("es") << "es-ES" << "Todas las paletas";
    }
    void localisedTexts()
    {
        QFETCH(QString, language);
        QFETCH(QString, allPalettes);
        // The language is set before the window is built, so the texts are those it picks up while
        // it is created.
        QVERIFY(Strings::setLanguage(language));
        TestApp app;
        frmMain *w = app.registry->form<frmMain>();
        QCOMPARE(w->windowTitle(), QStringLiteral("ZIX - Zixara"));
        // Three menus offer the same pair of choices, all palettes or only the active one, and
        // have to agree in every language.
        for (auto *items : {&w->mnuAllPalettes, &w->mnuAllPalettes2, &w->mnuCopyAllPalettes}) {
            QCOMPARE((*items)[0]->text(), allPalettes);
            QCOMPARE((*items)[1]->text(), language == QLatin1String("de-DE") ? QStringLiteral("Only Active Palette") : Str(35));
        }
        QCOMPARE(w->imgClearPal->toolTip(), Str(7));
        QCOMPARE(w->mnuOpenROM->text(), Str(2));
        QCOMPARE(w->cmdLoadPalette->text(), Str(1005));
        QCOMPARE(w->Frame2->title(), Str(1007));
        QCOMPARE(w->lblROMName->text(), Str(1027));
        // The arrow on the button is not a translated text, and the two values after it must not
        // pick up a caption either.
        QCOMPARE(w->cmdPrevPal->text(), QStringLiteral("<"));
        QCOMPARE(w->txtOffset->text(), QString());
        QCOMPARE(w->searchStart(), QStringLiteral("0"));
        // Popup parents carry no id and never show in the menu bar.
        QCOMPARE(w->mnuClearOptions->menuAction()->property("HelpContextID").toInt(), 0);
    }

    void closingTheMainWindowUnloadsItsToolWindows()
    {
        TestApp app;
        frmMain *w = app.registry->form<frmMain>();
        w->show();
        w->mnuCalc->trigger();
        // Asked by name before form() is used below, because form() is also how these tests first
        // get a window and so could not show that the menu item had loaded it.
        QVERIFY(app.registry->isLoaded(QStringLiteral("frmCalc")));
        QCOMPARE(app.registry->form<frmCalc>()->parentWidget(), w);
        w->mnuExit_Click();
        // After the exit only the registry is asked; w may no longer be used, as its window has
        // been unloaded. The calculator goes with it as its child.
        QVERIFY(!app.registry->isLoaded<frmMain>());
        QVERIFY(!app.registry->isLoaded(QStringLiteral("frmCalc")));
    }

    void helpCommandsWorkWithoutRom()
    {
        TestApp app;
        frmMain *w = app.registry->form<frmMain>();
        QTest::keyClick(w, Qt::Key_F1);
        w->mnuReadme->trigger();
        // Either the editor got the Readme beside the program, or the user was told it is missing.
        const QString readme = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Readme.txt"));
        // Which branch runs depends on whether Readme.txt lies beside the test program, so the
        // test holds in both cases. The message shows the path with the platform's own separators,
        // hence the conversion.
        if (QFile::exists(readme))
            QVERIFY(app.launcher.opened.contains(readme));
        else
            QVERIFY(app.dialogs.last().contains(QDir::toNativeSeparators(readme)));
        w->mnuAbout->trigger();
        QVERIFY(app.registry->isLoaded(QStringLiteral("frmAbout")));
    }
};

QTEST_MAIN(TstFrmMainOpen)
#include "tst_frmmain_open.moc"
