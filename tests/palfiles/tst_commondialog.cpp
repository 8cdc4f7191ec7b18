/*
 * Checks how a file request travels from clsCommonDialog to a chooser and how the answer comes
 * back. In most tests a ScriptedChooser stands in for the user: answers are queued before ShowOpen
 * or ShowSave runs, the call uses up the next one, and the request it was given is kept for
 * inspection. A call with no answer queued ends as a cancel, which several tests use just to
 * record a request. The tests whose names start with qt hand such a request to QtFileChooser and
 * examine the QFileDialog it builds. What a clsCommonDialog remembers between calls, its filter
 * index and last opened path, makes the order of calls within a test matter.
 */
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <memory>

#include "toolkit/QtFileChooser.h"
#include "toolkit/clsCommonDialog.h"
#include "support/ScriptedChooser.h"

namespace {

// Descriptions and patterns alternate between the bars, and types count from 1 in this order: 1 is
// gpl, 2 act, 3 pal, 4 tpl. The type numbers scripted below rely on it, so reordering the list
// changes the extensions that extensionRule and qtSaveDialog expect.
const QString paletteFilter = QStringLiteral(
    "ZIX Palette (*.gpl)|*.gpl|Adobe Color Table (*.act)|*.act|PaintShop Palette (*.pal)|*.pal|"
    "Tile Layer Pro Palette (*.tpl)|*.tpl|");
// One type with three patterns, used where a type must offer several extensions. Commas separate
// the masks in the description but semicolons do in the pattern, a difference that qtNameFilters
// depends on.
const QString romFilter =
    QStringLiteral("GameBoy Advance ROMs (*.gba, *.agb, *.bin)|*.gba;*.agb;*.bin|");
// 6148 is 0x1804 and 6146 is 0x1802, so the two words share 0x1800 and differ in their low bits, 4
// against 2. That difference is what flagWords sees as hideReadOnly for the first and
// overwritePrompt for the second. The type is qint32 because QtTest requires a streamed value to
// match its column's type.
constexpr qint32 openFlags = 6148;
constexpr qint32 saveFlags = 6146;

// A path of exactly length characters ending in tail.
QString pathOfLength(int length, const QString &tail)
{
    // The slash, the filler and the tail add up to the length: for 254 and "/a.gba" that is 1 +
    // 247 + 6. The tail must be shorter than the length, or the filler count drops below zero.
    return QLatin1Char('/') + QString(length - 1 - tail.size(), QLatin1Char('d')) + tail;
}

} // namespace

// QtTest runs the private slots as tests in the order declared. A slot ending in _data is not a
// test itself: it fills the table for the slot of the same name, which then runs once per row.
class TestCommonDialog : public QObject
{
    Q_OBJECT

private slots:
    void cancelKeepsIndexAndLastPath();
    void filterTypes_data();
    void filterTypes();
    void filterIndexAsChosen_data();
    void filterIndexAsChosen();
    void flagWords_data();
    void flagWords();
    void saveRequest();
    void openStartsFromLastPath();
    void blanksTrimmed_data();
    void blanksTrimmed();
    void pathLimits_data();
    void pathLimits();
    void extensionRule_data();
    void extensionRule();
    void longDefaultNameIsCut_data();
    void longDefaultNameIsCut();

    // From here on a real QFileDialog is built, so these tests depend on Qt's own widgets and
    // their object names as well as on the toolkit classes.
    void qtNameFilters_data();
    void qtNameFilters();
    void qtSaveDialog();
    void qtOpenDialog();
    void qtSaveIntoMissingFolderStaysOpen();
};

void TestCommonDialog::cancelKeepsIndexAndLastPath()
{
    // Nothing is queued yet, so the first open is a cancel on a fresh object and shows the
    // starting state: an empty path and index 0, which is no valid type.
    ScriptedChooser chooser;
    clsCommonDialog dialog(chooser);
    QCOMPARE(dialog.ShowOpen(nullptr, "Import...", QString(), paletteFilter, openFlags), QString());
    QCOMPARE(dialog.FilterIndex(), 0);

    // The one accepted answer of this test. It sets the index to 2 and the last path to
    // /pal/a.act, the values that the cancels below must leave alone.
    chooser.answer("/pal/a.act", 2);
    QCOMPARE(dialog.ShowOpen(nullptr, "Import...", QString(), paletteFilter, openFlags),
             QString("/pal/a.act"));
    QCOMPARE(dialog.FilterIndex(), 2);

    // Cancelled dialogs change nothing; the next open still starts from the last path.
    chooser.answers.append({QString(), 3});
    // An empty path marks a cancel, yet types 3 and 4 are scripted along with it. Were the type
    // stored before the path is checked, FilterIndex would read 3 or 4 instead of 2.
    QCOMPARE(dialog.ShowOpen(nullptr, "Import...", QString(), paletteFilter, openFlags), QString());
    chooser.answers.append({QString(), 4});
    QCOMPARE(dialog.ShowSave(nullptr, "Export...", "palette_0", QString(), paletteFilter, saveFlags),
             QString());
    QCOMPARE(dialog.FilterIndex(), 2);
    // The result does not matter here. This fifth call is made for its request, whose initialDir
    // reveals the last path still remembered.
    dialog.ShowOpen(nullptr, "Import...", QString(), paletteFilter, openFlags);
    QCOMPARE(chooser.requests.last().initialDir, QString("/pal/a.act"));
}

void TestCommonDialog::filterTypes_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("patterns");

    QTest::newRow("palette") << paletteFilter
                             << QStringList{"ZIX Palette (*.gpl)", "Adobe Color Table (*.act)",
                                            "PaintShop Palette (*.pal)", "Tile Layer Pro Palette (*.tpl)"}
                             << QStringList{"*.gpl", "*.act", "*.pal", "*.tpl"};
    QTest::newRow("rom") << romFilter << QStringList{"GameBoy Advance ROMs (*.gba, *.agb, *.bin)"}
                         << QStringList{"*.gba;*.agb;*.bin"};
    QTest::newRow("no closing bar") << "A (*.a)|*.a|B (*.b)|*.b" << QStringList{"A (*.a)", "B (*.b)"}
                                    << QStringList{"*.a", "*.b"};
    // The text is taken in pairs, so B, which has no pattern after it, is dropped rather than
    // offered as a type without masks.
    QTest::newRow("description without pattern") << "A|*.a|B|" << QStringList{"A"} << QStringList{"*.a"};
    // The second of two adjacent bars leaves an empty description, and reading stops there. B is a
    // complete pair but lies beyond the end, so it is lost.
    QTest::newRow("empty element ends the list") << "A|*.a||B|*.b|" << QStringList{"A"}
                                                 << QStringList{"*.a"};
    QTest::newRow("empty") << QString() << QStringList() << QStringList();
}

void TestCommonDialog::filterTypes()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, names);
    QFETCH(QStringList, patterns);
    ScriptedChooser chooser;
    // Two short-lived dialogs share one chooser, so its list holds the open request and then the
    // save request, and one loop can check that both calls split the filter alike.
    clsCommonDialog(chooser).ShowOpen(nullptr, "Import...", QString(), filter, openFlags);
    clsCommonDialog(chooser).ShowSave(nullptr, "Export...", "p", QString(), filter, saveFlags);
    // Without this check the loop would pass without comparing anything if no request had been
    // recorded.
    QCOMPARE(chooser.requests.size(), 2);
    for (const FileRequest &request : chooser.requests) {
        QCOMPARE(request.typeNames, names);
        QCOMPARE(request.typePatterns, patterns);
    }
}

void TestCommonDialog::filterIndexAsChosen_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<int>("type");
    // Types run from 1 to 4, the number of entries in paletteFilter, which gives eight rows with
    // open and save taken together.
    for (int type = 1; type <= 4; ++type) {
        QTest::addRow("open %d", type) << false << type;
        QTest::addRow("save %d", type) << true << type;
    }
}

void TestCommonDialog::filterIndexAsChosen()
{
    QFETCH(bool, save);
    QFETCH(int, type);
    ScriptedChooser chooser;
    // The path ends in .gpl whatever the type, so the index can come only from the chooser's
    // answer. An index worked out from the extension would be 1 in each row and fail for types 2
    // to 4.
    chooser.answer("/pal/p.gpl", type);
    clsCommonDialog dialog(chooser);
    const QString path =
        save ? dialog.ShowSave(nullptr, "Export...", "p", QString(), paletteFilter, saveFlags)
             : dialog.ShowOpen(nullptr, "Import...", QString(), paletteFilter, openFlags);
    QCOMPARE(path, QString("/pal/p.gpl"));
    QCOMPARE(dialog.FilterIndex(), type);
}

void TestCommonDialog::flagWords_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<qint32>("flags");
    QTest::addColumn<bool>("fileMustExist");
    QTest::addColumn<bool>("pathMustExist");
    QTest::addColumn<bool>("overwritePrompt");
    QTest::addColumn<bool>("hideReadOnly");

    QTest::newRow("open 6148") << false << openFlags << true << true << false << true;
    QTest::newRow("save 6146: a new name is accepted") << true << saveFlags << false << true << true << false;
    // The same word as the first row, now in a save: hideReadOnly and pathMustExist carry over,
    // while fileMustExist is dropped because a save has to accept a name that does not exist yet.
    QTest::newRow("save 6148") << true << openFlags << false << true << false << true;
    QTest::newRow("open 0") << false << 0 << false << false << false << false;
    // A single bit on its own shows that fileMustExist does not bring pathMustExist with it.
    QTest::newRow("open, only file must exist") << false << 0x1000 << true << false << false << false;
}

void TestCommonDialog::flagWords()
{
    QFETCH(bool, save);
    QFETCH(qint32, flags);
    ScriptedChooser chooser;
    clsCommonDialog dialog(chooser);
    if (save)
        dialog.ShowSave(nullptr, "Export...", "p", QString(), paletteFilter, flags);
    else
        dialog.ShowOpen(nullptr, "Import...", QString(), paletteFilter, flags);
    const FileRequest &request = chooser.requests.at(0);
    QCOMPARE(request.mode, save ? FileRequest::Mode::Save : FileRequest::Mode::Open);
    // QTEST compares the value with the column of that name in the current row, so the names here
    // must match those in flagWords_data.
    QTEST(request.fileMustExist, "fileMustExist");
    QTEST(request.pathMustExist, "pathMustExist");
    QTEST(request.overwritePrompt, "overwritePrompt");
    QTEST(request.hideReadOnly, "hideReadOnly");
}

void TestCommonDialog::saveRequest()
{
    ScriptedChooser chooser;
    QWidget owner;
    clsCommonDialog dialog(chooser);
    // The open is answered so that the object has a last path when the save follows. With a cancel
    // here, the empty initialDir expected of the save would prove nothing.
    chooser.answer("/roms/a.gba", 1);
    dialog.ShowOpen(&owner, "Opening ROM...", QString(), romFilter, openFlags);
    dialog.ShowSave(&owner, "Export...", "palette_0001A2B0", QString(), paletteFilter, saveFlags);

    // Both references are taken after the last call, since a further request could move the list's
    // elements and leave them dangling.
    const FileRequest &open = chooser.requests.at(0);
    QCOMPARE(open.owner, &owner);
    QCOMPARE(open.title, QString("Opening ROM..."));
    QCOMPARE(open.defaultSuffix, QString());

    const FileRequest &save = chooser.requests.at(1);
    QCOMPARE(save.owner, &owner);
    QCOMPARE(save.title, QString("Export..."));
    QCOMPARE(save.fileName, QString("palette_0001A2B0"));
    QCOMPARE(save.initialDir, QString());  // a save never starts from the last open
    QCOMPARE(save.defaultSuffix, QString("gpl"));
}

void TestCommonDialog::openStartsFromLastPath()
{
    ScriptedChooser chooser;
    clsCommonDialog dialog(chooser);
    // One answer for three opens: the first succeeds and sets the last path, the other two are
    // cancels. The second shows the last path being used, the third that a folder given by the
    // caller goes before it.
    chooser.answer("/roms/first.gba");
    dialog.ShowOpen(nullptr, "Opening ROM...", QString(), romFilter, openFlags);
    dialog.ShowOpen(nullptr, "Opening ROM...", QString(), romFilter, openFlags);
    dialog.ShowOpen(nullptr, "Opening ROM...", "/elsewhere", romFilter, openFlags);
    QCOMPARE(chooser.requests.at(0).initialDir, QString());
    QCOMPARE(chooser.requests.at(1).initialDir, QString("/roms/first.gba"));
    QCOMPARE(chooser.requests.at(2).initialDir, QString("/elsewhere"));

    // Another object knows nothing of it.
    clsCommonDialog(chooser).ShowOpen(nullptr, "Opening ROM...", QString(), romFilter, openFlags);
    QCOMPARE(chooser.requests.at(3).initialDir, QString());
}

void TestCommonDialog::blanksTrimmed_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("filterIndex");

    QTest::newRow("open: both ends") << false << "  /roms/a.gba   " << "/roms/a.gba" << 2;
    QTest::newRow("open: blanks inside kept") << false << "/my roms/a b.gba " << "/my roms/a b.gba" << 2;
    // Three blanks trim to nothing and so count as a cancel. The index therefore stays at 0
    // although type 2 was scripted.
    QTest::newRow("open: only blanks is a cancel") << false << "   " << "" << 0;
    // The chooser confirmed replacing exactly this name; trimming would write another file.
    QTest::newRow("save: kept as chosen") << true << "/pal/a.gpl " << "/pal/a.gpl " << 2;
}

void TestCommonDialog::blanksTrimmed()
{
    QFETCH(bool, save);
    QFETCH(QString, answer);
    ScriptedChooser chooser;
    chooser.answer(answer, 2);
    clsCommonDialog dialog(chooser);
    const QString path =
        save ? dialog.ShowSave(nullptr, "Export...", "p", QString(), paletteFilter, saveFlags)
             : dialog.ShowOpen(nullptr, "Import...", QString(), paletteFilter, openFlags);
    QTEST(path, "expected");
    QTEST(dialog.FilterIndex(), "filterIndex");
}

void TestCommonDialog::pathLimits_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("returned");

    QTest::newRow("open 254") << false << pathOfLength(254, "/a.gba") << true;
    QTest::newRow("open 255") << false << pathOfLength(255, "/a.gba") << false;
    // The path has 255 characters and would fit at 254 once the blank is trimmed, yet it is
    // refused: the limit applies to the answer as it came from the chooser.
    QTest::newRow("open 255 with a trailing blank") << false << pathOfLength(255, "/a.gba ") << false;
    QTest::newRow("save 127") << true << pathOfLength(127, "/p.gpl") << true;
    QTest::newRow("save 128") << true << pathOfLength(128, "/p.gpl") << false;
    // For a save the limit applies after the extension is added. The name /p has none and type 3
    // is scripted, so .pal goes on: 124 + 4 = 128 is refused, while 123 + 4 = 127 in the next row
    // just fits.
    QTest::newRow("save 124 + extension") << true << pathOfLength(124, "/p") << false;
    QTest::newRow("save 123 + extension") << true << pathOfLength(123, "/p") << true;
}

void TestCommonDialog::pathLimits()
{
    QFETCH(bool, save);
    QFETCH(QString, answer);
    QFETCH(bool, returned);
    ScriptedChooser chooser;
    clsCommonDialog dialog(chooser);
    // Three opens or saves follow one another: this answer sets index 1 and a known last path, the
    // next one is the answer under test, and the last call, unanswered, shows which path is
    // remembered.
    chooser.answer("/first/x.gpl", 1);
    chooser.answer(answer, 3);
    dialog.ShowOpen(nullptr, "Import...", QString(), paletteFilter, openFlags);
    const QString path =
        save ? dialog.ShowSave(nullptr, "Export...", "p", QString(), paletteFilter, saveFlags)
             : dialog.ShowOpen(nullptr, "Import...", QString(), paletteFilter, openFlags);
    QCOMPARE(!path.isEmpty(), returned);
    // A path that is too long acts like a cancel, so the index stays at 1 from the first open
    // instead of becoming 3.
    QCOMPARE(dialog.FilterIndex(), returned ? 3 : 1);
    if (returned)
        QVERIFY(path.size() <= (save ? clsCommonDialog::maxSavePath : clsCommonDialog::maxOpenPath));
    dialog.ShowOpen(nullptr, "Import...", QString(), paletteFilter, openFlags);
    // Of these rows just "open 254" moves the last path. A save leaves it at /first/x.gpl even
    // when its own path is returned.
    QCOMPARE(chooser.requests.last().initialDir,
             !save && returned ? answer.trimmed() : QString("/first/x.gpl"));
}

void TestCommonDialog::extensionRule_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("expected");

    QTest::newRow("save PaintShop") << true << paletteFilter << "/pal/palette_0001A2B0" << 3
                                    << "/pal/palette_0001A2B0.pal";
    QTest::newRow("save ZIX") << true << paletteFilter << "/pal/palette_0001A2B0" << 1
                              << "/pal/palette_0001A2B0.gpl";
    // An extension that is already there stays, even when it disagrees with the chosen type: x.act
    // saved as type 1 does not become x.act.gpl.
    QTest::newRow("save .act as ZIX keeps its name") << true << paletteFilter << "/pal/x.act" << 1
                                                     << "/pal/x.act";
    // The dot belongs to the folder and the name p has none, so type 4 still adds .tpl. A search
    // for a dot in the whole path would take the name to be complete.
    QTest::newRow("save: a dotted folder is no extension") << true << paletteFilter << "/my.pal/p" << 4
                                                           << "/my.pal/p.tpl";
    QTest::newRow("save: first of several") << true << romFilter << "/roms/copy" << 1 << "/roms/copy.gba";
    // The pattern *.* names no extension to add, so the save falls back to gpl. The next row
    // reaches the same fallback through type 0, which no entry has.
    QTest::newRow("save: type without one") << true << "All files|*.*|" << "/pal/p" << 1 << "/pal/p.gpl";
    QTest::newRow("save: no such type") << true << paletteFilter << "/pal/p" << 0 << "/pal/p.gpl";
    QTest::newRow("open .act as ZIX") << false << paletteFilter << "/pal/x.act" << 1 << "/pal/x.act";
    QTest::newRow("open: nothing added") << false << paletteFilter << "/pal/x" << 3 << "/pal/x";
}

void TestCommonDialog::extensionRule()
{
    QFETCH(bool, save);
    QFETCH(QString, filter);
    QFETCH(QString, answer);
    QFETCH(int, type);
    ScriptedChooser chooser;
    chooser.answer(answer, type);
    clsCommonDialog dialog(chooser);
    const QString path =
        save ? dialog.ShowSave(nullptr, "Export...", "palette_0001A2B0", QString(), filter, saveFlags)
             : dialog.ShowOpen(nullptr, "Import...", QString(), filter, openFlags);
    QTEST(path, "expected");
    // The index is handed on as the chooser gave it, even the 0 of the row without a matching
    // type.
    QCOMPARE(dialog.FilterIndex(), type);
}

void TestCommonDialog::longDefaultNameIsCut_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("shown");

    const QString name127(127, QLatin1Char('n'));
    QTest::newRow("200") << QString(200, QLatin1Char('n')) << name127;
    QTest::newRow("128") << QString(128, QLatin1Char('n')) << name127;
    QTest::newRow("127") << name127 << name127;
    // U+1F3A8 takes two UTF-16 units; half of it is no character.
    const QString pair = QString::fromUtf8("\xF0\x9F\x8E\xA8");
    // 126 letters and a pair make 128 units. A cut at 127 would keep the first half of the pair,
    // so the whole pair goes and 126 units remain.
    QTest::newRow("pair across the cut") << QString(126, QLatin1Char('n')) + pair
                                         << QString(126, QLatin1Char('n'));
}

void TestCommonDialog::longDefaultNameIsCut()
{
    QFETCH(QString, fileName);
    ScriptedChooser chooser;
    chooser.answer("/pal/p.gpl", 1);
    clsCommonDialog dialog(chooser);
    QCOMPARE(dialog.ShowSave(nullptr, "Export...", fileName, QString(), paletteFilter, saveFlags),
             QString("/pal/p.gpl"));
    QTEST(chooser.requests.at(0).fileName, "shown");
}

void TestCommonDialog::qtNameFilters_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("nameFilter");

    QTest::newRow("as given") << "ZIX Palette (*.gpl)" << "*.gpl" << "ZIX Palette (*.gpl)";
    QTest::newRow("masks added") << "Adobe Color Table" << "*.act" << "Adobe Color Table (*.act)";
    // QFileDialog splits the text in the parentheses at blanks. With the commas left in, the first
    // mask would be "*.gba," and match no ROM, so the masks are written anew from the pattern.
    QTest::newRow("commas would be masks") << "GameBoy Advance ROMs (*.gba, *.agb, *.bin)"
                                           << "*.gba;*.agb;*.bin" << "GameBoy Advance ROMs (*.gba *.agb *.bin)";
    // The parentheses are replaced only when they list the same masks as the pattern. Here they
    // differ, so they count as plain text and the real mask is added after them.
    QTest::newRow("other masks in the text") << "Images (*.png)" << "*.bmp" << "Images (*.png) (*.bmp)";
    QTest::newRow("no pattern") << "Anything" << "" << "Anything (*)";
}

void TestCommonDialog::qtNameFilters()
{
    QFETCH(QString, description);
    QFETCH(QString, pattern);
    FileRequest request;
    request.typeNames = QStringList{description};
    request.typePatterns = QStringList{pattern};
    // value(0) gives an empty string for an empty list, so a missing filter shows up as a failed
    // comparison instead of an out-of-range access.
    QTEST(QtFileChooser::nameFilters(request).value(0), "nameFilter");
}

void TestCommonDialog::qtSaveDialog()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QWidget owner;
    ScriptedChooser chooser;
    // The call is an unanswered cancel, made so that makeDialog gets a request built by
    // clsCommonDialog rather than one put together by hand.
    clsCommonDialog(chooser).ShowSave(&owner, "Export...", "palette_0001A2B0", dir.path(),
                                      paletteFilter, saveFlags);
    // The dialog has owner as its parent and a unique_ptr as well. That works because it is
    // declared after owner and so destroyed first, which takes it off the parent's list of
    // children.
    const std::unique_ptr<QFileDialog> dialog(QtFileChooser::makeDialog(chooser.requests.at(0)));

    QCOMPARE(dialog->parentWidget(), &owner);
    QCOMPARE(dialog->windowModality(), Qt::WindowModal);
    QCOMPARE(dialog->windowTitle(), QString("Export..."));
    // The native dialog would have no Qt child widgets, and the search for fileTypeCombo below
    // would come back empty.
    QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(dialog->fileMode(), QFileDialog::AnyFile);
    QVERIFY(!dialog->testOption(QFileDialog::DontConfirmOverwrite));
    QCOMPARE(dialog->nameFilters(),
             QStringList({"ZIX Palette (*.gpl)", "Adobe Color Table (*.act)", "PaintShop Palette (*.pal)",
                          "Tile Layer Pro Palette (*.tpl)"}));
    QCOMPARE(QtFileChooser::chosenType(*dialog), 1);
    QCOMPARE(dialog->defaultSuffix(), QString("gpl"));

    // The user picks the third type in the list: its extension goes on the typed name.
    auto *types = dialog->findChild<QComboBox *>("fileTypeCombo");
    QVERIFY(types);
    // Key presses act as a user does: QComboBox emits activated for them but not for
    // setCurrentIndex. Two steps down lead from type 1 to type 3.
    QTest::keyClick(types, Qt::Key_Down);
    QTest::keyClick(types, Qt::Key_Down);
    QCOMPARE(QtFileChooser::chosenType(*dialog), 3);
    QCOMPARE(dialog->defaultSuffix(), QString("pal"));
    QCOMPARE(dialog->selectedFiles().value(0), QDir(dir.path()).filePath("palette_0001A2B0.pal"));
}

void TestCommonDialog::qtOpenDialog()
{
    ScriptedChooser chooser;
    clsCommonDialog(chooser).ShowOpen(nullptr, "Opening ROM...", QString(), romFilter, openFlags);
    const std::unique_ptr<QFileDialog> dialog(QtFileChooser::makeDialog(chooser.requests.at(0)));
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptOpen);
    QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
    QCOMPARE(dialog->nameFilters(), QStringList{"GameBoy Advance ROMs (*.gba *.agb *.bin)"});
    QCOMPARE(QtFileChooser::chosenType(*dialog), 1);
    QCOMPARE(dialog->defaultSuffix(), QString());  // an open looks for exactly what was typed
}

void TestCommonDialog::qtSaveIntoMissingFolderStaysOpen()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ScriptedChooser chooser;
    clsCommonDialog(chooser).ShowSave(nullptr, "Export...", "p", dir.path(), paletteFilter, saveFlags);
    const std::unique_ptr<QFileDialog> dialog(QtFileChooser::makeDialog(chooser.requests.at(0)));
    auto *name = dialog->findChild<QLineEdit *>("fileNameEdit");
    QVERIFY(name);

    QString message;
    // The accept() below opens a message box that runs its own event loop and does not return
    // until the box closes. The timer is started first so that it fires inside that loop, notes
    // the text and closes the box. If another window is active, the message stays empty and the
    // check on it fails.
    QTimer::singleShot(0, this, [&message] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            message = box->text();
            box->reject();
        }
    });
    name->setText(dir.filePath("missing/p.gpl"));
    // accept() is protected in QFileDialog but public in QDialog. The call through the base class
    // is virtual and still reaches the file dialog's own version.
    static_cast<QDialog *>(dialog.get())->accept();
    QVERIFY2(message.contains("missing"), qPrintable(message));
    QCOMPARE(dialog->result(), int(QDialog::Rejected));

    // The folder exists and is new, so no p.gpl is there to ask about. A question at this point
    // would block the test, as the timer has already fired.
    name->setText(dir.filePath("p.gpl"));
    static_cast<QDialog *>(dialog.get())->accept();
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
}

// Widgets need a QApplication, which QTEST_MAIN creates before it runs the tests.
QTEST_MAIN(TestCommonDialog)
#include "tst_commondialog.moc"
