// The main window as a view of its document: after every kind of step the controls show what
// the document holds, and every command is available exactly as the document says.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>
#include <functional>

#include "editor/frmMain.h"
#include "support/MainWindowFixture.h"
#include "toolkit/Strings.h"
#include "support/RomBuilder.h"
#include "support/TestApp.h"
#include "widgets/CommandAction.h"

namespace {

using Side = PaletteDocument::Side;

// Every control against the document: texts, indexes, mode, layout and availability.
void verifyView(frmMain *w, const char *step)
{
    // The availability is asked for once, before the first comparison, so every check below is
    // held against the same answer.
    const PaletteDocument &doc = w->document();
    const PaletteDocument::Commands c = doc.commands();
    // A failing QVERIFY2 returns from the lambda alone, so verifyView goes on and one step can
    // report several differences, each worded like "Undo after Replace". A QCOMPARE that fails in
    // the body of verifyView ends it and skips the checks that follow.
    const auto same = [step](bool shown, bool held, const char *what) {
        QVERIFY2(shown == held, qPrintable(QStringLiteral("%1 after %2").arg(QLatin1String(what), QLatin1String(step))));
    };
    // Both palettes are checked box by box. The actual boxes take typing in search mode only,
    // while the changed boxes follow romControls whatever the mode.
    for (int k = 0; k < 16; ++k) {
        QCOMPARE(w->txtPrevPal[k]->text(), doc.code(Side::Actual, k));
        QCOMPARE(w->txtChgPal[k]->text(), doc.code(Side::Changed, k));
        same(w->txtPrevPal[k]->isReadOnly(), !doc.isSearchMode(), "actual box read-only");
        same(w->txtChgPal[k]->isEnabled(), c.romControls, "changed box");
    }
    QCOMPARE(w->txtPrevPalIndex->text(), QString::number(doc.index(Side::Actual)));
    QCOMPARE(w->txtChgPalIndex->text(), QString::number(doc.index(Side::Changed)));
    // Compared as text and not as a number: "100" and "00000100" would count as different, and
    // text that is no offset has to match as well.
    QCOMPARE(w->txtOffset->text(), doc.offsetText());
    same(w->optSearch->isChecked(), doc.isSearchMode(), "search mode");
    same(w->chkCompressed->isChecked(), doc.isCompressed(), "layout");
    same(w->cmdLoadPalette->isEnabled(), c.load, "Load");
    same(w->cmdReplacePalette->isEnabled(), c.replace, "Replace");
    // Find All's button: shown in search mode, on with Search.
    same(w->cmdFindAll->isVisibleTo(w), doc.isSearchMode(), "Find All shown");
    // There is no flag of its own for Find All: the Load button is also the Search button, so
    // c.load answers for both.
    same(w->cmdFindAll->isEnabled(), c.load, "Find All");
    // Each row ties an action to its flag and to the name used in the failure message. A command
    // that gets a new flag needs a row here, or nothing compares the two.
    const struct { QAction *command; bool on; const char *what; } commands[] = {
        {w->mnuNextPal, c.nextPalette, "Load Next Palette"},     {w->mnuPrevPal, c.previousPalette, "Load Previous Palette"},
        {w->mnuAddBookmarks, c.addBookmark, "Add to Bookmarks"}, {w->mnuCopyPal, c.copy, "Copy"},
        {w->mnuClearPal, c.clearActual, "Clear actual"},         {w->mnuImportPrevPal, c.importActual, "Import actual"},
        {w->mnuExportPrevPal, c.exportActual, "Export actual"},  {w->mnuClearPal2, c.clearChanged, "Clear changed"},
        {w->mnuImportChgPal, c.importChanged, "Import changed"}, {w->mnuExportChgPal, c.exportChanged, "Export changed"},
        {w->mnuNextPrPal, c.nextActual, "Next Index actual"},    {w->mnuPrevPrPal, c.previousActual, "Previous Index actual"},
        {w->mnuGotoPrev, c.gotoActual, "Goto actual"},           {w->mnuNextChPal, c.nextChanged, "Next Index changed"},
        {w->mnuPrevChPal, c.previousChanged, "Previous Index changed"}, {w->mnuGotoChg, c.gotoChanged, "Goto changed"},
        {w->mnuUndo, c.undo, "Undo"},                            {w->mnuRedo, c.redo, "Redo"},
    };
    for (const auto &command : commands)
        same(command.command->isEnabled(), command.on, command.what);
    // The buttons that repeat a command follow it, pictures and all.
    const struct { QWidget *button; QAction *command; } twins[] = {
        {w->cmdNextPal, w->mnuNextPal},     {w->cmdPrevPal, w->mnuPrevPal},       {w->cmdNextPrPal, w->mnuNextPrPal},
        {w->cmdPrevPrPal, w->mnuPrevPrPal}, {w->cmdNextChPal, w->mnuNextChPal},   {w->cmdPrevChPal, w->mnuPrevChPal},
        {w->imgCopyPal, w->mnuCopyPal},     {w->imgClearPal, w->mnuClearPal},     {w->imgClearPal2, w->mnuClearPal2},
        {w->imgExportPrevPal, w->mnuExportPrevPal}, {w->imgImportChgPal, w->mnuImportChgPal},
        {w->imgExportChgPal, w->mnuExportChgPal},   {w->imgAddBookmarks, w->mnuAddBookmarks},
    };
    // The buttons are held against their actions, which the loop above has just held against the
    // document, so a wrong button shows up under its own object name.
    for (const auto &twin : twins)
        same(twin.button->isEnabled(), twin.command->isEnabled(), qPrintable(twin.button->objectName()));
}

} // namespace

// One window goes through a long chain of steps, and verifyView runs after each of them. State
// carries over from step to step, so the checks also cover what earlier steps left behind.
class TstFrmMainView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initTestResources(); }

    void controlsFollowTheDocumentThroughEveryKindOfStep()
    {
        TestApp app;
        frmMain *w = app.registry->form<frmMain>();
        // The window is checked once with no ROM opened yet, before openRom gives the document
        // something to load.
        verifyView(w, "start");
        // The steps rely on this layout: a raw palette at 0x100 and a compressed one at 0x1000.
        // The lambdas below copy w, so it must be assigned before the table is built.
        w = openRom(app, RomBuilder(0x4000).raw(0x100, RomBuilder::palette(1)).compressed(0x1000, RomBuilder::palette(2)));
        verifyView(w, "Open ROM");
        // The order matters. Undo needs the Replace before it and Redo the Undo; the load at 1000
        // needs the layout box ticked just before; Search unticks it again because the colour
        // typed comes from the raw palette at 0x100. Offset 7FFFF lies past the 0x4000 bytes of
        // the ROM. Buttons and menu items are mixed so that both ways into a command are used.
        const std::pair<const char *, std::function<void()>> steps[] = {
            {"typing an offset", [w] { w->txtOffset->setText(QStringLiteral("100")); }},
            {"Load", [w] { w->cmdLoadPalette->click(); }},
            {"Load Next Palette", [w] { w->mnuNextPal->trigger(); }},
            {"Load Previous Palette", [w] { w->cmdPrevPal->click(); }},
            {"Copy", [w] { w->mnuCopyPal->trigger(); }},
            {"typing a code", [w] { w->txtChgPal[3]->setText(QStringLiteral("1F00")); }},
            {"Replace", [w] { w->cmdReplacePalette->click(); }},
            {"Undo", [w] { w->mnuUndo->trigger(); }},
            {"Redo", [w] { w->mnuRedo->trigger(); }},
            {"Next Index of the changed palette", [w] { w->cmdNextChPal->click(); }},
            {"Next Index of the actual palette", [w] { w->mnuNextPrPal->trigger(); }},
            {"the layout box", [w] { w->chkCompressed->setChecked(true); }},
            {"a compressed load", [w] { w->txtOffset->setText(QStringLiteral("1000")); w->cmdLoadPalette->click(); }},
            {"Previous Index of the actual palette", [w] { w->cmdPrevPrPal->click(); }},
            {"search mode", [w] { w->optSearch->setChecked(true); }},
            {"typing a colour to search for", [w] { w->txtPrevPal[0]->setText(RomBuilder::palette(1).at(0)); }},
            {"Search", [w] { w->chkCompressed->setChecked(false); w->cmdLoadPalette->click(); }},
            {"Clear of the actual palette", [w] { w->mnuClearPal->trigger(); }},
            {"offset mode", [w] { w->optOffset->setChecked(true); }},
            {"Clear of the changed palette", [w] { w->mnuClearPal2->trigger(); }},
            {"Previous Index of the changed palette", [w] { w->mnuPrevChPal->trigger(); }},
            {"a pasted offset that is none", [w] { w->txtOffset->setText(QStringLiteral("12XZ")); }},
            {"an offset past the end", [w] { w->txtOffset->setText(QStringLiteral("7FFFF")); }},
            {"search mode again", [w] { w->optSearch->setChecked(true); }},
            {"Open ROM cancelled while searching", [w] { w->mnuOpenROM_Click(); }},
        };
        // The name of the step goes into the failure messages. A failure inside verifyView returns
        // to this loop, so the remaining steps still run.
        for (const auto &[name, step] : steps) {
            step();
            verifyView(w, name);
        }
        // The test does not clear the list of dialogs between steps, so this covers the whole
        // chain: one message in total, and silence from every other step.
        QCOMPARE(app.dialogs.texts(), QStringList{Str(1019)});
    }
};

// Supplies main() with an application object, which the widgets need. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstFrmMainView)
#include "tst_frmmain_view.moc"
