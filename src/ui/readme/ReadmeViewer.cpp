/*
 * Shows the program's Readme.txt, through the desktop's own opener if possible and otherwise in a
 * read-only window with a text search. OpenReadme tries these in turn and warns the user when both
 * fail. showFile reuses a viewer the owner already has or makes a new one, and shows it only after
 * loadFile has succeeded. The find box, button and shortcuts all lead to findNext, which starts at
 * the text cursor, so each match is the starting point of the next search. A viewer deletes itself
 * when closed, so a pointer to it must not be kept past that.
 */
#include "readme/ReadmeViewer.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextCursor>
#include <QVBoxLayout>

#include "io/FileIo.h"
#include "toolkit/AppPaths.h"
#include "toolkit/Dialogs.h"
#include "toolkit/FormRegistry.h"
#include "toolkit/QtProgramLauncher.h"
#include "toolkit/modMain.h"
#include "toolkit/Form.h"
#include "toolkit/StringIds.h"
#include "toolkit/Strings.h"

namespace {
// The title reuses a menu caption, where "&" marks the access key; a window title would show the
// sign itself.
QString withoutAccessKeys(QString text) { return text.remove(u'&'); }
}

ReadmeViewer::ReadmeViewer(QWidget *owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("ReadmeViewer"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(withoutAccessKeys(Str(StringId::Menu::Readme)));

    txtText = new QPlainTextEdit(this);
    txtText->setObjectName(QStringLiteral("txtText"));
    txtText->setReadOnly(true);
    // This must follow setReadOnly, which resets these flags and would leave selection by mouse
    // only.
    txtText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Unwrapped lines in a fixed-width font keep columns and tables in the text aligned.
    txtText->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    lblFind = new QLabel(Str(StringId::Desktop::ReadmeFind), this);
    lblFind->setObjectName(QStringLiteral("lblFind"));
    txtFind = new QLineEdit(this);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    txtFind->setClearButtonEnabled(true);
    lblFind->setBuddy(txtFind);
    cmdFindNext = new QPushButton(Str(StringId::Desktop::ReadmeFindNext), this);
    cmdFindNext->setObjectName(QStringLiteral("cmdFindNext"));
    cmdFindNext->setAutoDefault(false);
    lblNotFound = new QLabel(Str(StringId::Desktop::ReadmeNotFound), this);
    lblNotFound->setObjectName(QStringLiteral("lblNotFound"));
    lblNotFound->setVisible(false);
    cmdClose = new QPushButton(Str(StringId::Desktop::ReadmeClose), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);

    auto *bar = new QHBoxLayout;
    bar->addWidget(lblFind);
    bar->addWidget(txtFind, 1);
    bar->addWidget(cmdFindNext);
    bar->addWidget(lblNotFound);
    bar->addStretch(1);
    bar->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(txtText, 1);
    layout->addLayout(bar);

    connect(txtFind, &QLineEdit::returnPressed, this, [this] { findNext(); });
    // The message speaks of the previous search text, so it goes as soon as the user edits that.
    connect(txtFind, &QLineEdit::textEdited, lblNotFound, &QWidget::hide);
    connect(cmdFindNext, &QPushButton::clicked, this, [this] { findNext(); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    // The shortcuts belong to the window, so they work whether the text or the find box has the
    // focus.
    auto shortcut = [this](const QKeySequence &keys, auto slot) {
        auto *s = new QShortcut(keys, this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, slot);
    };
    closeOnEscape(this);
    shortcut(QKeySequence::Find, [this] {
        txtFind->setFocus();
        txtFind->selectAll();
    });
    shortcut(QKeySequence::FindNext, [this] { findNext(); });
    shortcut(QKeySequence::FindPrevious, [this] { findNext(true); });

    SetWindowIcons(this, QStringLiteral("AAA"), false);
    // About eighty columns of the text and most of a small screen's height.
    const QFontMetrics metrics(txtText->font());
    resize(metrics.horizontalAdvance(QLatin1Char('M')) * 84 + 40, metrics.lineSpacing() * 36 + 60);
}

ReadmeViewer *ReadmeViewer::showFile(const QString &path, QWidget *owner)
{
    ReadmeViewer *viewer = nullptr;
    if (owner) {
        // Only viewers directly under this owner count; with no owner, each call makes a new
        // window.
        const auto open = owner->findChildren<ReadmeViewer *>(QString(), Qt::FindDirectChildrenOnly);
        if (!open.isEmpty())
            viewer = open.first();
    }
    const bool created = viewer == nullptr;
    if (created)
        viewer = new ReadmeViewer(owner);
    if (!viewer->loadFile(path)) {
        // Only a viewer made in this call is deleted. One that was already open stays, still
        // showing its earlier text.
        if (created)
            delete viewer;
        return nullptr;
    }
    // A reused viewer stays where the user has put it.
    if (created)
        centreOnOwnerAsSized(viewer);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    viewer->txtText->setFocus();
    return viewer;
}

bool ReadmeViewer::loadFile(const QString &path)
{
    // Only a regular file, read without ever blocking on a pipe of that name.
    const FileIo::WholeRead read = FileIo::readFile(path);
    if (!read.ok)
        return false;
    txtText->setPlainText(QString::fromUtf8(read.bytes));
    // The first search after loading thus begins at the top.
    txtText->moveCursor(QTextCursor::Start);
    lblNotFound->hide();
    return true;
}

bool ReadmeViewer::findNext(bool backward)
{
    const QString needle = txtFind->text();
    if (needle.isEmpty()) {
        lblNotFound->hide();
        return false;
    }
    const QTextDocument::FindFlags flags = backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    // A match is selected and moves the cursor. Without the case flag, "readme" also finds
    // "README".
    bool found = txtText->find(needle, flags);
    if (!found) {
        // Go round once: from the top (or the end) to where the search began.
        const QTextCursor kept = txtText->textCursor();
        txtText->moveCursor(backward ? QTextCursor::End : QTextCursor::Start);
        found = txtText->find(needle, flags);
        if (!found)
            txtText->setTextCursor(kept);
    }
    lblNotFound->setVisible(!found);
    return found;
}

void OpenReadme(ProgramLauncher &launcher, const QString &programDir, Dialogs &dialogs, QWidget *owner)
{
    const QString path = QDir(programDir).filePath(QStringLiteral("Readme.txt"));
    // The desktop's opener gives no sign of a missing file, so look first. Where the desktop
    // has no opener, or its opener fails (an opener found on PATH may still lack what it
    // needs), the program's own window shows the file.
    if (QFileInfo(path).isFile()) {
        if (launcher.canOpenTextFiles() && launcher.openTextFile(path))
            return;
        if (ReadmeViewer::showFile(path, owner))
            return;
    }
    // Reached both when the file is missing and when neither way could show it.
    dialogs.warning(owner, Str(StringId::Message::CannotOpenReadme).arg(QDir::toNativeSeparators(path)));
}

void OpenReadme(FormRegistry &registry, QWidget *owner)
{
    // Made at the first call and kept for later ones; it serves only when the registry's context
    // has no launcher.
    static QtProgramLauncher desktop;
    ProgramLauncher *launcher = registry.context().launcher;
    OpenReadme(launcher ? *launcher : desktop, AppPaths::readmeDir(), registry.dialogs(), owner);
}
