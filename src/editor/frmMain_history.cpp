// Undo and redo for the open ROM, and the status line. Every edit of the changed bank and every
// write of Replace is one step of the history; the history ends when another ROM is opened.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QUndoStack>

#include "toolkit/Dialogs.h"
#include "toolkit/FormRegistry.h"
#include "toolkit/Strings.h"
#include "rom/OffsetText.h"
#include "rom/RomFile.h"
#include "editor/ChangedEdit.h"
#include "editor/frmMain.h"

void frmMain::buildHistory()
{
    undoStack = new QUndoStack(this);
    mnuEdit->addSeparator();
    mnuUndo = mnuEdit->addAction(Str(StringId::Editing::Undo));
    mnuUndo->setObjectName(QStringLiteral("mnuUndo"));
    mnuUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    mnuRedo = mnuEdit->addAction(Str(StringId::Editing::Redo));
    mnuRedo->setObjectName(QStringLiteral("mnuRedo"));
    mnuRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    // A step that fails leaves the history without moving its index, which the stack does not
    // signal: the items are set from the stack after every step as well.
    connect(undoStack, &QUndoStack::indexChanged, mnuUndo, [this] { updateHistoryItems(); });
    updateHistoryItems();
    connect(this, &frmMain::statusNoted, this, &frmMain::showStatus);
    connect(mnuUndo, &QAction::triggered, this, &frmMain::mnuUndo_Click);
    connect(mnuRedo, &QAction::triggered, this, &frmMain::mnuRedo_Click);
}

void frmMain::updateHistoryItems()
{
    mnuUndo->setEnabled(undoStack->canUndo());
    mnuRedo->setEnabled(undoStack->canRedo());
    const QString undoName = undoStack->canUndo() ? undoStack->undoText() : QString();
    const QString redoName = undoStack->canRedo() ? undoStack->redoText() : QString();
    mnuUndo->setText(undoName.isEmpty() ? Str(StringId::Editing::Undo) : Str(StringId::Editing::UndoNamed).arg(undoName));
    mnuRedo->setText(redoName.isEmpty() ? Str(StringId::Editing::Redo) : Str(StringId::Editing::RedoNamed).arg(redoName));
}

// --- the status line -------------------------------------------------------------------------

void frmMain::showStatus(const QString &text)
{
    lblStatus->setProperty("statusText", text);
    // A long file name is shortened in the middle; the whole line is the tooltip then.
    const QString shown = lblStatus->fontMetrics().elidedText(text, Qt::ElideMiddle, lblStatus->width());
    lblStatus->setText(shown);
    lblStatus->setToolTip(shown == text ? QString() : text);
}

QString frmMain::statusText() const { return lblStatus->property("statusText").toString(); }

// --- the changed bank ------------------------------------------------------------------------

ChangedState frmMain::changedState() const
{
    ChangedState state;
    state.bank = ws.chgPalColors;
    for (int c = 0; c < ColorCount; ++c)
        state.boxes[c] = txtChgPal[c]->text();
    state.index = txtChgPalIndex->text();
    state.previousOn = mnuPrevChPal->isEnabled();
    state.nextOn = mnuNextChPal->isEnabled();
    return state;
}

void frmMain::applyChangedState(const ChangedState &state)
{
    ++changedEditDepth;  // what is put back is no new typing
    ws.chgPalColors = state.bank;
    // The boxes show what they showed, stored nowhere: the bank is whole already.
    ws.suppressChgStore = true;
    ws.clearingChg = true;
    txtChgPalIndex->setText(state.index);
    for (int c = 0; c < ColorCount; ++c)
        txtChgPal[c]->setText(state.boxes[c]);
    ws.clearingChg = false;
    ws.suppressChgStore = false;
    setCommand(mnuPrevChPal, state.previousOn);
    setCommand(mnuNextChPal, state.nextOn);
    UpdateChangedCommands();
    --changedEditDepth;
    changedBaseline = changedState();
}

void frmMain::commitChangedEdits(const QString &name)
{
    if (changedEditDepth > 0 || !undoStack)
        return;
    const QString stepName = doorFirstSlot >= 0 ? pendingStepName() : name;
    doorFirstSlot = doorLastSlot = -1;
    const ChangedState now = changedState();
    recordChangedStep(stepName, changedBaseline, now, now.bank != changedBaseline.bank);
}

void frmMain::recordChangedStep(const QString &name, const ChangedState &before, const ChangedState &after, bool changed)
{
    if (changed && undoStack)
        undoStack->push(new ChangedBankCommand(this, name, before, after));
    changedBaseline = after;
}

void frmMain::noteDoorEdit(int slot)
{
    if (doorFirstSlot < 0) {
        // What was typed before is a step of its own.
        commitChangedEdits(Str(StringId::Editing::Typing));
        doorFirstSlot = doorLastSlot = slot;
        QTimer::singleShot(0, this, [this] { commitChangedEdits(QString()); });
        return;
    }
    doorFirstSlot = std::min(doorFirstSlot, slot);
    doorLastSlot = std::max(doorLastSlot, slot);
}

QString frmMain::pendingStepName() const
{
    if (doorFirstSlot == doorLastSlot)
        return Str(StringId::Editing::ColourIntoBox).arg(doorFirstSlot + 1);
    return Str(StringId::Editing::ColoursIntoBoxes).arg(doorFirstSlot + 1).arg(doorLastSlot + 1);
}

ChangedEdit::ChangedEdit(frmMain *window, QString name) : window_(window), name_(std::move(name))
{
    // An edit made inside another is part of the outer step.
    outermost_ = window_->changedEditDepth == 0;
    if (outermost_) {
        window_->commitChangedEdits(Str(StringId::Editing::Typing));
        before_ = window_->changedState();
    }
    ++window_->changedEditDepth;
}

ChangedEdit::~ChangedEdit()
{
    --window_->changedEditDepth;
    if (!outermost_)
        return;
    const ChangedState after = window_->changedState();
    window_->recordChangedStep(name_, before_, after, !after.sameEdit(before_));
}

// --- ROM writes ------------------------------------------------------------------------------

bool frmMain::confirmWritableRom()
{
    if (!RomFile::isReadOnly(ws.romPath))
        return true;
    if (!registry().dialogs().question(this, Str(StringId::Editing::ReadOnlyRom).arg(romDisplayPath())))
        return false;
    if (!RomFile::resetAttributes(ws.romPath).ok) {
        registry().dialogs().warning(this, Str(StringId::Message::CannotWriteRom).arg(romDisplayPath()));
        return false;
    }
    return true;
}

PaletteReplace::Result frmMain::rewriteRomSpan(qint64 spanOffset, const QByteArray &expected, const QByteArray &replacement,
                                               qint64 paletteOffset, bool compressed)
{
    const PaletteReplace::Result result =
        PaletteReplace::Rewrite(ws.romPath, paletteOffset, compressed, spanOffset, expected, replacement);
    emit romChanged();
    if (result.outcome == PaletteReplace::Outcome::Written) {
        showRomPaletteAt(paletteOffset, compressed);
        return result;
    }
    historyStepFailed = true;
    if (result.outcome == PaletteReplace::Outcome::Refused)
        registry().dialogs().warning(this, Str(StringId::Editing::RomChangedSince).arg(OffsetText::FromValue(paletteOffset)));
    else if (result.stage == PaletteReplace::Stage::Read)
        reportRomReadFailure(result.kind);
    else
        reportRomWriteFailure(RomFile::RomStatus{false, result.error, result.state, result.kind, result.damagedFrom}, spanOffset);
    return result;
}

void frmMain::showRomPaletteAt(qint64 paletteOffset, bool compressed)
{
    if (isSearchMode() || ws.compressedMode != compressed)
        return;
    const std::optional<quint32> shown = OffsetText::Value(txtOffset->text());
    if (!shown || qint64(*shown) != paletteOffset)
        return;
    ws.palOffset = OffsetText::toPalOffset(paletteOffset);
    if (compressed)
        ReadCompressedPalette();
    else
        ReadRawPalette();
}

// --- undo and redo ---------------------------------------------------------------------------

void frmMain::runHistoryStep(bool undo)
{
    // Codes typed since the last step are a step of their own, undone first.
    commitChangedEdits(Str(StringId::Editing::Typing));
    if (undo ? !undoStack->canUndo() : !undoStack->canRedo())
        return;
    const QString name = undo ? undoStack->undoText() : undoStack->redoText();
    historyStepFailed = false;
    showStatus(QString());
    if (undo)
        undoStack->undo();
    else
        undoStack->redo();
    RomWriteCommand::keepFailedStep(undoStack, undo);
    updateHistoryItems();
    if (!historyStepFailed)
        showStatus(Str(undo ? StringId::Editing::Undid : StringId::Editing::Redid).arg(name));
}

void frmMain::mnuUndo_Click() { runHistoryStep(true); }
void frmMain::mnuRedo_Click() { runHistoryStep(false); }
