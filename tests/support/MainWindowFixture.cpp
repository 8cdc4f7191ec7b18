/*
 * Drives a main window as a user would and reads its state back, so the tests need not repeat the
 * steps. Opening, loading and index moves go through the window's own controls and handlers, while
 * the bank helpers reach straight into its document. openRom comes first where a test needs a ROM,
 * since it yields the window that the other helpers take.
 */
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "document/PaletteDocument.h"
#include "editor/frmMain.h"
#include "support/TestApp.h"

frmMain *openRom(TestApp &app, const QByteArray &rom, const QString &fileName)
{
    frmMain *w = app.registry->form<frmMain>();
    // The answer has to be queued before the click: a chooser request with nothing queued is
    // cancelled, and no ROM would open.
    app.chooser.answer(writeFile(app.path(fileName), rom));
    w->mnuOpenROM_Click();
    return w;
}

frmMain *openRom(TestApp &app, const RomBuilder &rom, const QString &fileName)
{
    return openRom(app, rom.data(), fileName);
}

void load(frmMain *w, const QString &offset, bool compressed)
{
    // Both inputs are set before the click, so the load runs with this layout and offset.
    w->chkCompressed->setChecked(compressed);
    w->txtOffset->setText(offset);
    w->cmdLoadPalette->click();
}

void enterSearchMode(frmMain *w)
{
    // The switch itself unlocks the grid and puts 00000000 into the offset box.
    w->optSearch->setChecked(true);
}

const std::array<QString, 256> &actualBank(const frmMain *w) { return w->document().bank(PaletteDocument::Side::Actual); }
const std::array<QString, 256> &changedBank(const frmMain *w) { return w->document().bank(PaletteDocument::Side::Changed); }
void setActualBank(frmMain *w, const std::array<QString, 256> &bank) { w->document().setBank(PaletteDocument::Side::Actual, bank); }
void setChangedBank(frmMain *w, const std::array<QString, 256> &bank) { w->document().setBank(PaletteDocument::Side::Changed, bank); }
void setActualCell(frmMain *w, int cell, const QString &code)
{
    // The bank is read-only through its getter, so a copy is changed and put back whole; the other
    // 255 cells keep their codes.
    PaletteDocument::Bank bank = actualBank(w);
    bank[cell] = code;
    setActualBank(w, bank);
}
void setChangedCell(frmMain *w, int cell, const QString &code)
{
    PaletteDocument::Bank bank = changedBank(w);
    bank[cell] = code;
    setChangedBank(w, bank);
}
void setLoadedPlace(frmMain *w, int cell, const QString &offset, bool compressed)
{
    // Cells count from 0 here but palettes from 1, so cell 0 is passed on as 1 and cell 15 as 16.
    w->document().setLoadedPlace(cell + 1, offset, compressed);
}
const std::array<QString, 16> &loadedOffsets(const frmMain *w) { return w->document().loadedOffsets(); }
int loadedCompressed(const frmMain *w, int cell) { return w->document().loadedCompressed()[cell] ? 1 : 0; }
QString romPath(const frmMain *w) { return w->document().rom().path; }

void moveActual(frmMain *w, int index)
{
    // Each trigger should move the box one step, and only the box's text ends the loops, so index
    // must be one that the menu items can reach.
    while (w->txtPrevPalIndex->text().toInt() < index)
        w->mnuNextPrPal->trigger();
    while (w->txtPrevPalIndex->text().toInt() > index)
        w->mnuPrevPrPal->trigger();
}

void moveChanged(frmMain *w, int index)
{
    while (w->txtChgPalIndex->text().toInt() < index)
        w->mnuNextChPal->trigger();
    while (w->txtChgPalIndex->text().toInt() > index)
        w->mnuPrevChPal->trigger();
}

QStringList gridCodes(const std::array<QLineEdit *, 16> &boxes)
{
    QStringList codes;
    for (const QLineEdit *box : boxes)
        codes << box->text();
    return codes;
}

void fillGrid(const std::array<QLineEdit *, 16> &boxes, const QStringList &codes)
{
    // value() gives an empty string past the end of the list, so three codes fill boxes 0-2 and
    // empty 3-15.
    for (int c = 0; c < 16; ++c)
        boxes[c]->setText(codes.value(c));
}

QStringList bankCodes(const std::array<QString, 256> &cells, int index)
{
    QStringList codes;
    for (int c = 0; c < 16; ++c)
        codes << cells[PaletteDocument::cell(index, c)];
    return codes;
}

bool showActive(QWidget *window)
{
    window->show();
    window->activateWindow();
    // Activation arrives through the event loop, so this waits for it and gives false on a
    // timeout.
    return QTest::qWaitForWindowActive(window);
}

QAction *findAction(const QObject *owner, const QString &name)
{
    return owner->findChild<QAction *>(name);
}

QByteArray fileContents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Truncate drops the old bytes, so a shorter file leaves no tail. The path comes back even if
    // opening failed.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return path;
}
