/*
 * Undo steps for edits already made when the step is pushed. One kind restores whole snapshots
 * through the window; the other has it swap one span of ROM bytes and marks itself obsolete when
 * that fails.
 */
#include "editor/EditHistory.h"

#include "editor/frmMain.h"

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
    // The bytes expected in the file come first, then those to write; redo passes the pair
    // reversed.
    if (!window_->rewriteRomSpan(spanOffset_, after_, before_, paletteOffset_, compressed_))
        setObsolete(true);
}

void RomWriteCommand::redo()
{
    // At the push the file already holds after_, so the rewrite below, which expects before_, must
    // not run.
    if (done_) {
        done_ = false;
        return;
    }
    if (!window_->rewriteRomSpan(spanOffset_, before_, after_, paletteOffset_, compressed_))
        setObsolete(true);
}
