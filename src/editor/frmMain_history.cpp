// Undo and redo for the open ROM, and the status line. Every edit of the changed bank and every
// write of Replace is one step of the history; the history ends when another ROM is opened.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
#include "editor/frmMain.h"

void frmMain::buildHistory()
{
    mnuEdit->addSeparator();
    mnuUndo = mnuEdit->addAction(Str(StringId::Editing::Undo));
    mnuUndo->setObjectName(QStringLiteral("mnuUndo"));
    mnuUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    mnuRedo = mnuEdit->addAction(Str(StringId::Editing::Redo));
    mnuRedo->setObjectName(QStringLiteral("mnuRedo"));
    mnuRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    connect(this, &frmMain::statusNoted, this, &frmMain::showStatus);
    connect(mnuUndo, &QAction::triggered, this, &frmMain::mnuUndo_Click);
    connect(mnuRedo, &QAction::triggered, this, &frmMain::mnuRedo_Click);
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

// --- ROM writes ------------------------------------------------------------------------------

bool frmMain::confirmWritableRom()
{
    // The owner's write bit is the protection a user sets; the program may run with more rights.
    const QString romPath = doc->rom().path;
    const QFileInfo rom(romPath);
    const bool protectedRom = !(rom.permissions() & QFile::WriteOwner) || !rom.isWritable();
    if (!protectedRom)
        return true;
    if (!registry().dialogs().question(this, Str(StringId::Editing::ReadOnlyRom).arg(romDisplayPath())))
        return false;
    if (!RomFile::resetAttributes(romPath).ok) {
        registry().dialogs().warning(this, Str(StringId::Message::CannotWriteRom).arg(romDisplayPath()));
        return false;
    }
    return true;
}

bool frmMain::writeRomBytes(const std::vector<RomFile::ByteRun> &runs, qint32 palOffset)
{
    if (runs.empty())
        return false;
    qint64 first = runs.front().offset;
    qint64 end = first;
    for (const RomFile::ByteRun &run : runs) {
        first = std::min(first, run.offset);
        end = std::max(end, run.offset + run.bytes.size());
    }
    const QString romPath = doc->rom().path;
    // The bytes there now, kept for undo; a span the file does not hold whole is never written.
    const RomFile::RomRead old = RomFile::readAt(romPath, first, end - first);
    if (!old.ok || old.bytes.size() != end - first) {
        reportRomWriteFailure(RomFile::RomStatus{false, old.error, RomFile::WriteOutcome::Unchanged, old.kind}, first);
        return false;
    }
    if (!confirmWritableRom())
        return false;
    // The runs laid into the span read above: one checked write of the whole span.
    QByteArray written = old.bytes;
    RomFile::layRuns(written, first, runs);
    const RomFile::RomStatus status = RomFile::writeAt(romPath, first, written);
    if (!status.ok) {
        reportRomWriteFailure(status, first);
        return false;
    }
    // Replace makes it a step once the write stands.
    replaceStep = std::make_unique<RomWriteStep>(doc, Str(StringId::Editing::ReplaceAt).arg(OffsetText::FromValue(palOffset)),
                                                 palOffset, doc->isCompressed(), first, old.bytes, written);
    return true;
}

// --- undo and redo ---------------------------------------------------------------------------

void frmMain::mnuUndo_Click() { doc->undo(); }
void frmMain::mnuRedo_Click() { doc->redo(); }
