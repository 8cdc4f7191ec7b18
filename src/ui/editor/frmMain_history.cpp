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
    if (!RomFile::isReadOnly(doc->rom().path))
        return true;
    if (!registry().dialogs().question(this, Str(StringId::Editing::ReadOnlyRom).arg(romDisplayPath())))
        return false;
    if (!RomFile::resetAttributes(doc->rom().path).ok) {
        registry().dialogs().warning(this, Str(StringId::Message::CannotWriteRom).arg(romDisplayPath()));
        return false;
    }
    return true;
}

// --- undo and redo ---------------------------------------------------------------------------

void frmMain::mnuUndo_Click() { doc->undo(); }
void frmMain::mnuRedo_Click() { doc->redo(); }
