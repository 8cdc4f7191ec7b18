/*
 * Undo commands for the window's stack: one restores a saved state of the changed bank, the other
 * swaps a span of ROM bytes. Because a ROM write can fail during undo or redo, the second also
 * tracks whether its step may stay on the stack.
 */
#include "editor/EditHistory.h"

#include "editor/frmMain.h"

#include <QUndoStack>
#include <utility>

ChangedBankCommand::ChangedBankCommand(frmMain *window, const QString &name, ChangedState before,
                                       ChangedState after)
    : QUndoCommand(name), window_(window), before_(std::move(before)), after_(std::move(after))
{
}

void ChangedBankCommand::undo() { window_->applyChangedState(before_); }

void ChangedBankCommand::redo()
{
    // The stack redoes a command as it is pushed; the edit has been made already.
    if (done_) {
        done_ = false;
        return;
    }
    window_->applyChangedState(after_);
}

RomWriteCommand::RomWriteCommand(frmMain *window, const QString &name, qint64 paletteOffset, bool compressed,
                                 qint64 spanOffset, QByteArray before, QByteArray after)
    : QUndoCommand(name), window_(window), paletteOffset_(paletteOffset), compressed_(compressed),
      spanOffset_(spanOffset), before_(std::move(before)), after_(std::move(after))
{
}

void RomWriteCommand::undo()
{
    // After a failed move this call only clears the mark, so stepping back over the command leaves
    // the ROM alone.
    if (!std::exchange(failed_, false))
        rewrite(after_, before_);
}

void RomWriteCommand::redo()
{
    if (done_) {
        done_ = false;
        return;
    }
    if (!std::exchange(failed_, false))
        rewrite(before_, after_);
}

void RomWriteCommand::rewrite(const QByteArray &expected, const QByteArray &replacement)
{
    const PaletteReplace::Result result = window_->rewriteRomSpan(spanOffset_, expected, replacement, paletteOffset_, compressed_);
    if (result.outcome == PaletteReplace::Outcome::Written)
        return;
    // A failure that left the ROM as it was keeps the step for another try; after any other, the
    // stack deletes the obsolete command.
    if (PaletteReplace::LeftAsItWas(result))
        failed_ = true;
    else
        setObsolete(true);
}

void RomWriteCommand::keepFailedStep(QUndoStack *stack, bool undid)
{
    // The stack has already moved: undoing command 2 leaves the index at 2, redoing it leaves 3.
    // An index out of range gives a null command, which the check below catches.
    const int at = undid ? stack->index() : stack->index() - 1;
    const auto *step = dynamic_cast<const RomWriteCommand *>(stack->command(at));
    if (!step || !step->failed_)
        return;
    // The move back clears failed_ without writing.
    if (undid)
        stack->redo();
    else
        stack->undo();
}
