#pragma once
#include <QByteArray>
#include <QString>
#include <QUndoCommand>
#include <array>

class PaletteDocument;
class QUndoStack;

// What an edit of the changed palette can change: the bank, the grid on screen, its index and
// the index arrows. An undo step puts all of it back as it was.
struct ChangedSnapshot
{
    std::array<QString, 256> bank;
    std::array<QString, 16> boxes;
    int index = 1;
    bool previousOn = false;
    bool nextOn = false;

    // The same bank, grid and index; the arrows follow those.
    bool sameEdit(const ChangedSnapshot &other) const
    {
        return bank == other.bank && boxes == other.boxes && index == other.index;
    }
};

// One change of the changed bank: typed codes, Copy, Clear, an import, a colour put into a box.
class ChangedBankStep : public QUndoCommand
{
public:
    ChangedBankStep(PaletteDocument *document, const QString &name, ChangedSnapshot before, ChangedSnapshot after);
    void undo() override;
    void redo() override;

private:
    PaletteDocument *document_;
    ChangedSnapshot before_;
    ChangedSnapshot after_;
    bool done_ = true;  // pushed after the edit itself was made
};

// One write into the ROM by Replace: the span's bytes before and after. Undo and redo write the
// other bytes back only while the file still holds the ones they expect. A step that fails with
// the ROM as it left it stays in the history, to be tried again; one that finds the ROM changed
// otherwise leaves it.
class RomWriteStep : public QUndoCommand
{
public:
    RomWriteStep(PaletteDocument *document, const QString &name, qint64 paletteOffset, bool compressed,
                 qint64 spanOffset, QByteArray before, QByteArray after);
    void undo() override;
    void redo() override;

    // After the stack undid (undid true) or redid a step: a ROM step that failed and stays is
    // put back where it stood, so the same Undo or Redo is offered again.
    static void keepFailedStep(QUndoStack *stack, bool undid);

private:
    // Writes replacement while the span holds expected; a failure keeps the step or drops it.
    void rewrite(const QByteArray &expected, const QByteArray &replacement);

    PaletteDocument *document_;
    qint64 paletteOffset_;
    bool compressed_;
    qint64 spanOffset_;
    QByteArray before_;
    QByteArray after_;
    bool done_ = true;
    // The last undo or redo failed and the step stays: the stack's move back over it writes
    // nothing.
    bool failed_ = false;
};
