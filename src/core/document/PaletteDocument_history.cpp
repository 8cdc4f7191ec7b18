// The history of the open ROM's changed bank: typed codes, Copy, Clear, imports and colours from
// other windows each become one step; undo and redo put the changed palette back as it was.
#include <QTimer>
#include <QUndoStack>
#include <utility>

#include "document/ChangedSnapshot.h"
#include "document/PaletteDocument.h"
#include "toolkit/StringIds.h"
#include "toolkit/Strings.h"
#include "rom/PaletteReplace.h"

// The boxes are kept apart from the bank because the two can differ: text that is no code empties
// its box while the bank keeps the code it had.
ChangedSnapshot PaletteDocument::changedState() const
{
    ChangedSnapshot state;
    state.bank = changedBank_;
    state.boxes = changedCodes_;
    state.index = changedIndex_;
    state.previousOn = on_.previousChanged;
    state.nextOn = on_.nextChanged;
    return state;
}

void PaletteDocument::applyChangedState(const ChangedSnapshot &state)
{
    const Operation operation(this);
    ++changedEditDepth_;  // what is put back is no new typing
    changedBank_ = state.bank;
    emit bankChanged(Side::Changed);
    setIndex(Side::Changed, state.index);
    // The boxes show what they showed, stored nowhere: the bank is whole already.
    for (int c = 0; c < ColorCount; ++c)
        setBox(Side::Changed, c, state.boxes[c], Fill::Restore);
    // The arrows come from the snapshot, not from the index, since importChangedCancelled turns
    // next on whatever the index is.
    on_.previousChanged = state.previousOn;
    on_.nextChanged = state.nextOn;
    updateChangedCommands();
    --changedEditDepth_;
    // With the baseline moved to the restored state, the next commitChangedEdits finds no
    // difference and pushes no step.
    changedBaseline_ = changedState();
}

void PaletteDocument::commitTyping()
{
    const Operation operation(this);
    commitChangedEdits(Str(StringId::Editing::Typing));
}

// Turns whatever changed in the bank since changedBaseline_ into one step. Calling it with nothing
// changed pushes nothing, so callers use it freely before they move the index or start an edit.
// Inside a ChangedEdit it does nothing, as the outer edit records the whole change.
void PaletteDocument::commitChangedEdits(const QString &name)
{
    if (changedEditDepth_ > 0)
        return;
    // A pending run of colours put in by putChangedCode names the step itself, and the caller's
    // name is then ignored.
    const QString stepName = doorFirstBox_ >= 0 ? pendingStepName() : name;
    doorFirstBox_ = doorLastBox_ = -1;
    const ChangedSnapshot now = changedState();
    recordChangedStep(stepName, changedBaseline_, now, now.bank != changedBaseline_.bank);
}

// The baseline moves to the new state even when no step is pushed. The stack owns the pushed step
// and drops the steps that could still be redone.
void PaletteDocument::recordChangedStep(const QString &name, const ChangedSnapshot &before,
                                        const ChangedSnapshot &after, bool changed)
{
    if (changed)
        history_->push(new ChangedBankStep(this, name, before, after));
    changedBaseline_ = after;
}

// Runs before the box changes. The first call commits earlier typing and starts a range; the zero
// timer fires once control is back in the event loop, so codes put in before then share one step.
// Boxes 4, 2 and 7 give the range 2 to 7.
void PaletteDocument::noteDoorEdit(int box)
{
    if (doorFirstBox_ < 0) {
        // What was typed before is a step of its own.
        commitChangedEdits(Str(StringId::Editing::Typing));
        doorFirstBox_ = doorLastBox_ = box;
        QTimer::singleShot(0, this, [this] {
            const Operation operation(this);
            commitChangedEdits(QString());
        });
        return;
    }
    doorFirstBox_ = std::min(doorFirstBox_, box);
    doorLastBox_ = std::max(doorLastBox_, box);
}

// Boxes count from 0 here and from 1 in the name: the range 2 to 7 is shown as 3 and 8.
QString PaletteDocument::pendingStepName() const
{
    if (doorFirstBox_ == doorLastBox_)
        return Str(StringId::Editing::ColourIntoBox).arg(doorFirstBox_ + 1);
    return Str(StringId::Editing::ColoursIntoBoxes).arg(doorFirstBox_ + 1).arg(doorLastBox_ + 1);
}

PaletteDocument::ChangedEdit::ChangedEdit(PaletteDocument *document, QString name)
    : document_(document), name_(std::move(name))
{
    // An edit made inside another is part of the outer step.
    outermost_ = document_->changedEditDepth_ == 0;
    if (outermost_) {
        // This has to come before the depth is raised, since commitChangedEdits returns at once at
        // any depth above 0.
        document_->commitChangedEdits(Str(StringId::Editing::Typing));
        before_ = document_->changedState();
    }
    ++document_->changedEditDepth_;
}

// Callers declare their Operation before the ChangedEdit, so this runs first and the step is
// recorded while the Operation is still open.
PaletteDocument::ChangedEdit::~ChangedEdit()
{
    --document_->changedEditDepth_;
    if (!outermost_)
        return;
    const ChangedSnapshot after = document_->changedState();
    document_->recordChangedStep(name_, before_, after, !after.sameEdit(before_));
}

void PaletteDocument::runHistoryStep(bool undo)
{
    const Operation operation(this);
    // Codes typed since the last step are a step of their own, undone first.
    commitChangedEdits(Str(StringId::Editing::Typing));
    // A commit just above that pushed a step has also dropped the redo steps, so redo after new
    // typing ends here.
    if (undo ? !history_->canUndo() : !history_->canRedo())
        return;
    // The name is read before the move, because afterwards the stack's texts belong to other
    // steps.
    const QString name = undo ? history_->undoText() : history_->redoText();
    historyStepFailed_ = false;
    tell(Notice::StatusCleared);
    if (undo)
        history_->undo();
    else
        history_->redo();
    RomWriteStep::keepFailedStep(history_, undo);
    // rewriteRomSpan sets this flag and has already sent its own notice, so no success is
    // announced.
    if (historyStepFailed_)
        return;
    Notice done;
    done.kind = undo ? Notice::Undid : Notice::Redid;
    done.text = name;
    emit notice(done);
}

void PaletteDocument::undo() { runHistoryStep(true); }
void PaletteDocument::redo() { runHistoryStep(false); }

// --- the step ------------------------------------------------------------------------------

ChangedBankStep::ChangedBankStep(PaletteDocument *document, const QString &name, ChangedSnapshot before,
                                 ChangedSnapshot after)
    : QUndoCommand(name), document_(document), before_(std::move(before)), after_(std::move(after))
{
}

void ChangedBankStep::undo() { document_->applyChangedState(before_); }

void ChangedBankStep::redo()
{
    // The stack redoes a step as it is pushed; the edit has been made already.
    if (done_) {
        done_ = false;
        return;
    }
    document_->applyChangedState(after_);
}

RomWriteStep::RomWriteStep(PaletteDocument *document, const QString &name, qint64 paletteOffset, bool compressed,
                           qint64 spanOffset, QByteArray before, QByteArray after)
    : QUndoCommand(name), document_(document), paletteOffset_(paletteOffset), compressed_(compressed),
      spanOffset_(spanOffset), before_(std::move(before)), after_(std::move(after))
{
}

// A set failed_ means the stack is only being moved back by keepFailedStep: the flag is cleared
// and the ROM is left alone. Otherwise the bytes in after_ are expected in the ROM and before_
// replaces them.
void RomWriteStep::undo()
{
    if (!std::exchange(failed_, false))
        rewrite(after_, before_);
}

void RomWriteStep::redo()
{
    // Pushing a step makes the stack call redo; while done_ is set that call writes nothing.
    if (done_) {
        done_ = false;
        return;
    }
    if (!std::exchange(failed_, false))
        rewrite(before_, after_);
}

void RomWriteStep::rewrite(const QByteArray &expected, const QByteArray &replacement)
{
    const PaletteReplace::Result result = document_->rewriteRomSpan(spanOffset_, expected, replacement, paletteOffset_, compressed_);
    if (result.outcome == PaletteReplace::Outcome::Written)
        return;
    // If the ROM was left as it was, the step stays usable and failed_ asks keepFailedStep to put
    // it back on its former side. Otherwise the step is marked obsolete and the stack deletes it.
    if (PaletteReplace::LeftAsItWas(result))
        failed_ = true;
    else
        setObsolete(true);
}

void RomWriteStep::keepFailedStep(QUndoStack *stack, bool undid)
{
    // Undoing the third step moves the index from 3 to 2, and command 2 is that step; redoing it
    // moves the index back to 3, so the step is at 3 - 1. A null from command, or a step of
    // another type, ends at the check below.
    const int at = undid ? stack->index() : stack->index() - 1;
    const auto *step = dynamic_cast<const RomWriteStep *>(stack->command(at));
    if (!step || !step->failed_)
        return;
    // The move back clears failed_ without writing.
    if (undid)
        stack->redo();
    else
        stack->undo();
}

// --- the ROM's bytes again -----------------------------------------------------------------

PaletteReplace::Result PaletteDocument::rewriteRomSpan(qint64 spanOffset, const QByteArray &expected,
                                                       const QByteArray &replacement, qint64 paletteOffset, bool compressed)
{
    const Operation operation(this);
    const PaletteReplace::Result result =
        PaletteReplace::Rewrite(rom_.path, paletteOffset, compressed, spanOffset, expected, replacement);
    emit romWritten();
    if (result.outcome == PaletteReplace::Outcome::Written) {
        reloadIfShown(paletteOffset, compressed);
        return result;
    }
    // Tells runHistoryStep, which cleared the flag before moving the stack, to skip its Undid or
    // Redid notice.
    historyStepFailed_ = true;
    if (result.outcome == PaletteReplace::Outcome::Refused) {
        tell(Notice::RomChangedSince, paletteOffset);
    } else if (result.stage == PaletteReplace::Stage::Read) {
        tellUnreadable(result.kind);
    } else {
        Notice n;
        n.kind = Notice::RomWriteFailed;
        n.offset = spanOffset;
        n.pathKind = result.kind;
        n.state = result.state;
        n.damagedFrom = result.damagedFrom;
        n.text = result.error;
        emit notice(n);
    }
    return result;
}
