/*
 * Works the main window through its own controls and menu actions, then reads back the texts they
 * show. The helpers keep no state of their own; what they change lives in the window, the scripted
 * chooser and the files.
 */
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "editor/PaletteWorkspace.h"
#include "editor/frmMain.h"
#include "support/TestApp.h"

frmMain *openRom(TestApp &app, const QByteArray &rom, const QString &fileName)
{
    frmMain *w = app.registry->form<frmMain>();
    // The answer has to be queued before the open command runs, since a chooser with an empty
    // queue gives an empty answer.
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
    // Layout and offset are set first, so that they are in place when the button is clicked.
    w->chkCompressed->setChecked(compressed);
    w->txtOffset->setText(offset);
    w->cmdLoadPalette->click();
}

void enterSearchMode(frmMain *w)
{
    // The switch itself unlocks the grid and puts 00000000 into the offset box.
    w->optSearch->setChecked(true);
}

// The index box is read again after each step, so the loop follows the window's own count. The
// index must be one the window can reach, or the loop does not end.
void moveActual(frmMain *w, int index)
{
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
    // value() gives an empty text past the end of the list, where [] would be out of range.
    for (int c = 0; c < 16; ++c)
        boxes[c]->setText(codes.value(c));
}

QStringList bankCodes(const std::array<QString, 256> &cells, int index)
{
    QStringList codes;
    for (int c = 0; c < 16; ++c)
        codes << cells[PaletteWorkspace::cell(index, c)];
    return codes;
}

bool showActive(QWidget *window)
{
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

QAction *findAction(const QObject *owner, const QString &name)
{
    return owner->findChild<QAction *>(name);
}

QByteArray fileContents(const QString &path)
{
    QFile file(path);
    // An empty result can also mean an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString writeFile(const QString &path, const QByteArray &bytes)
{
    // The file is closed on return, so the bytes are written out before the caller uses the path.
    // The path comes back even if the open failed.
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return path;
}
