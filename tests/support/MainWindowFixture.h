#pragma once
#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "picker/ColorHandOff.h"
#include "support/RomBuilder.h"

class QAction;
class QLineEdit;
class QObject;
class QWidget;
class frmMain;
struct TestApp;

// The steps that the main window's tests take again and again: a ROM opened through the
// scripted chooser, a palette loaded from an offset, the grids filled and read back, the
// banks read by index, files written and read whole.

// Writes the ROM into the test folder and opens it with "Open ROM..."; returns the window.
frmMain *openRom(TestApp &app, const QByteArray &rom, const QString &fileName = QStringLiteral("rom.gba"));
frmMain *openRom(TestApp &app, const RomBuilder &rom = RomBuilder(0x10000),
                 const QString &fileName = QStringLiteral("rom.gba"));

// Load from an offset: the layout box set as given, the offset typed, then Load pressed.
void load(frmMain *w, const QString &offset, bool compressed = false);

// Search mode through its switch ("Load by searching"): the actual grid can be typed into.
void enterSearchMode(frmMain *w);

// Index moves through Next and Previous of the actual or the changed grid.
void moveActual(frmMain *w, int index);
void moveChanged(frmMain *w, int index);

// The sixteen texts of a grid; sixteen codes into a grid, boxes past the list emptied.
QStringList gridCodes(const std::array<QLineEdit *, 16> &boxes);
void fillGrid(const std::array<QLineEdit *, 16> &boxes, const QStringList &codes);

// The window's banks, read and put in place whole.
const std::array<QString, 256> &actualBank(const frmMain *w);
const std::array<QString, 256> &changedBank(const frmMain *w);
void setActualBank(frmMain *w, const std::array<QString, 256> &bank);
void setChangedBank(frmMain *w, const std::array<QString, 256> &bank);
// One cell of a bank put in place.
void setActualCell(frmMain *w, int cell, const QString &code);
void setChangedCell(frmMain *w, int cell, const QString &code);
// Where the actual palette in cell (0-15) came from, as a load stores it.
void setLoadedPlace(frmMain *w, int cell, const QString &offset, bool compressed);
// Where each actual palette came from (offset text, empty for none) and its layout.
const std::array<QString, 16> &loadedOffsets(const frmMain *w);
int loadedCompressed(const frmMain *w, int cell);
// The ROM the window has open (empty: none).
QString romPath(const frmMain *w);

// The sixteen cells of palette index (1-16) in a bank.
QStringList bankCodes(const std::array<QString, 256> &cells, int index);

// A grid or a palette with nothing in it.
// A colour answer still waiting for its window, in its printed form ("E003Ch3"); empty for none.
inline QString waitingReply(const std::optional<ColorReply> &reply) { return reply ? reply->text() : QString(); }

inline const QStringList emptyGrid = QStringList(16, QString());

// The background of a box that holds an invalid colour code.
inline const QColor invalidBack = QColor(0xFF, 0xC0, 0xC0);

// The window shown and active, so that focus and key handling are real; false if it never was.
bool showActive(QWidget *window);

// A menu item or popup entry by its object name, or nullptr.
QAction *findAction(const QObject *owner, const QString &name);

// A file's bytes (empty when it cannot be read), and a file written whole; returns the path.
QByteArray fileContents(const QString &path);
QString writeFile(const QString &path, const QByteArray &bytes);
