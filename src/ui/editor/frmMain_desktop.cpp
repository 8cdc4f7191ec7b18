// What a desktop program is expected to do beyond the designed window: a ROM opened from the
// command line, by a drop or from File > Recent ROMs; file dialogs that start where the last one
// of their kind ended; Enter, Esc and shortcuts; offsets and colours pasted as other tools
// write them; the window centred on the screen.
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <functional>

#include "recent/RecentFiles.h"
#include "color/ColorText.h"
#include "editor/frmMain.h"
#include "rom/OffsetText.h"
#include "toolkit/Dialogs.h"
#include "toolkit/FormRegistry.h"
#include "toolkit/KeyFilter.h"
#include "toolkit/Strings.h"
#include "widgets/ColorGrid.h"
#include "widgets/CommandAction.h"

namespace {

// Hands the text of a paste into a box to a handler first, whether it comes from the paste key
// or from the box's own context menu; the box pastes it as usual when the handler declines.
class PasteFilter : public QObject
{
public:
    using Handler = std::function<bool(const QString &)>;
    PasteFilter(QLineEdit *box, Handler handler) : QObject(box), box_(box), handler_(std::move(handler))
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != box_)
            return false;
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste)) {
            if (box_->isReadOnly() || !handler_(clipboardText()))
                return false;
            event->accept();
            return true;
        }
        if (event->type() == QEvent::ContextMenu) {
            QMenu *menu = box_->createStandardContextMenu();
            if (QAction *paste = pasteItem(menu)) {
                paste->disconnect();
                connect(paste, &QAction::triggered, box_, [this] {
                    if (!handler_(clipboardText()))
                        box_->paste();
                });
            }
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
            return true;
        }
        return false;
    }

private:
    static QString clipboardText() { return QGuiApplication::clipboard()->text(); }
    // The box menu's Paste: named so from Qt 6.5 on, before that known by the shortcut it shows.
    static QAction *pasteItem(const QMenu *menu)
    {
        const QString keys = u'\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        for (QAction *item : menu->actions()) {
            if (item->objectName() == QLatin1String("edit-paste") || item->text().endsWith(keys))
                return item;
        }
        return nullptr;
    }
    QLineEdit *box_;
    Handler handler_;
};

// Tells when the offset box lets go of what it holds: the focus leaves it (also for a menu), or
// a command key is pressed in it.
class LeavingFilter : public QObject
{
public:
    LeavingFilter(QLineEdit *box, std::function<void()> left) : QObject(box), left_(std::move(left))
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut) {
            left_();
        } else if (event->type() == QEvent::ShortcutOverride) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const bool command = (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
                || (key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F35);
            if (command)
                left_();
        }
        return false;
    }

private:
    std::function<void()> left_;
};

// A button's tooltip names its shortcut, in the words of the user's language ("Strg+L"); built
// when it is shown, since the caption of Load changes with the mode.
class ShortcutTip : public QObject
{
public:
    ShortcutTip(QWidget *button, std::function<QString()> base, QKeySequence keys)
        : QObject(button), base_(std::move(base)), keys_(std::move(keys))
    {
        button->installEventFilter(this);
        refresh(button);
    }
    void refresh(QWidget *button) const
    {
        QString tip = base_();
        tip.remove(u'&');
        button->setToolTip(tip + QStringLiteral(" (") + keys_.toString(QKeySequence::NativeText) + u')');
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ToolTip)
            refresh(static_cast<QWidget *>(watched));
        return false;
    }

private:
    std::function<QString()> base_;
    QKeySequence keys_;
};

// Hands file drops over a child box to the window, so a ROM dropped on the offset box opens
// instead of its path being typed into it.
class DropRelay : public QObject
{
public:
    using Handler = std::function<void(QDropEvent *)>;
    DropRelay(QObject *parent, Handler enter, Handler drop)
        : QObject(parent), enter_(std::move(enter)), drop_(std::move(drop)) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        const auto type = event->type();
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
            return false;
        auto *drop = static_cast<QDropEvent *>(event);
        if (!drop->mimeData()->hasUrls())
            return false;
        if (type == QEvent::Drop) {
            drop_(drop);
        } else if (type == QEvent::DragEnter) {
            enter_(drop);
            entered_ = drop->isAccepted();
        } else if (entered_) {
            // The same drag over the same box: the answer of its entry, with no new look at
            // the file on every move.
            drop->acceptProposedAction();
        } else {
            drop->ignore();
        }
        return true;
    }

private:
    Handler enter_;
    Handler drop_;
    bool entered_ = false;
};

// Before it is first shown a window has no frame yet, so it is centred by its bare size. Once
// the window manager has framed it, the frame, title bar included, takes the centre instead;
// a window that is no longer where it was put (moved by the user or the manager) stays.
class FrameCentring : public QObject
{
public:
    explicit FrameCentring(QWidget *window) : QObject(window), window_(window), placed_(window->pos())
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Move && event->type() != QEvent::Show)
            return false;
        const QRect frame = window_->frameGeometry();
        if (frame.size() == window_->size())
            return false;
        window_->removeEventFilter(this);
        if (frame.topLeft() == placed_) {
            const QSize border = frame.size() - window_->size();
            window_->move(placed_ - QPoint(border.width() / 2, border.height() / 2));
        }
        deleteLater();
        return false;
    }

private:
    QWidget *window_;
    QPoint placed_;
};

} // namespace

void frmMain::buildDesktop()
{
    recentFiles = std::make_unique<RecentFiles>(QDir(registry().context().dataDir).filePath(RecentFiles::fileName()));
    recentFiles->load();

    // File: Open ROM..., separator, Recent ROMs, separator, Exit.
    mnuRecentRoms = new QMenu(Str(StringId::Desktop::RecentRoms), mnuFile);
    mnuRecentRoms->setObjectName(QStringLiteral("mnuRecentRoms"));
    mnuRecentRoms->menuAction()->setObjectName(QStringLiteral("mnuRecentRoms"));
    mnuFile->insertMenu(mnuExit, mnuRecentRoms);
    mnuFile->insertSeparator(mnuExit);
    // The entries are made (and each file looked for) only when the menu opens.
    connect(mnuRecentRoms, &QMenu::aboutToShow, this, &frmMain::fillRecentRoms);
    mnuRecentRoms->menuAction()->setEnabled(!recentFiles->roms().isEmpty());

    mnuCopyColorsAsText = mnuEdit->addAction(Str(StringId::Desktop::CopyColorsAsText));
    mnuCopyColorsAsText->setObjectName(QStringLiteral("mnuCopyColorsAsText"));
    connect(mnuCopyColorsAsText, &QAction::triggered, this, &frmMain::mnuCopyColorsAsText_Click);

    // Shortcuts beside the designed ones (Ctrl+O, Q, N, P, B, T, G and F1).
    const struct { QAction *command; QKeySequence keys; } commands[] = {
        {mnuCopyPal, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
        {mnuImportPrevPal, QKeySequence(Qt::CTRL | Qt::Key_I)},
        {mnuExportPrevPal, QKeySequence(Qt::CTRL | Qt::Key_E)},
        {mnuImportChgPal, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I)},
        {mnuExportChgPal, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)},
    };
    for (const auto &command : commands)
        command.command->setShortcut(command.keys);
    const struct { QWidget *button; QAction *command; } images[] = {
        {imgCopyPal, mnuCopyPal},           {imgImportPrevPal, mnuImportPrevPal},
        {imgExportPrevPal, mnuExportPrevPal}, {imgImportChgPal, mnuImportChgPal},
        {imgExportChgPal, mnuExportChgPal},
    };
    for (const auto &image : images) {
        QWidget *button = image.button;
        new ShortcutTip(button, [button] { return button->property("ToolTipText").toString(); },
                        image.command->shortcut());
    }
    // The keys of Load and Replace belong to the window, not to the buttons: a button's own
    // shortcut gives way to the mnemonic of each new caption ("Search" would take Ctrl+L away).
    const struct { QPushButton *button; QKeySequence keys; } buttons[] = {
        {cmdLoadPalette, QKeySequence(Qt::CTRL | Qt::Key_L)},
        {cmdReplacePalette, QKeySequence(Qt::CTRL | Qt::Key_R)},
    };
    for (const auto &entry : buttons) {
        QPushButton *button = entry.button;
        auto *key = new QAction(this);
        key->setObjectName(button->objectName() + QStringLiteral("Key"));
        key->setShortcut(entry.keys);
        addAction(key);
        // As a click: only while the button can be clicked.
        connect(key, &QAction::triggered, button, [button] {
            if (button->isEnabled())
                button->click();
        });
        new ShortcutTip(button, [button] { return button->text(); }, entry.keys);
    }

    new EnterFilter(txtOffset, [this] {
        if (doc->commands().load)
            cmdLoadPalette->click();
    });
    new PasteFilter(txtOffset, [this](const QString &text) { return pasteIntoOffset(text); });
    new LeavingFilter(txtOffset, [this] { doc->settleOffset(); });
    for (ColorGrid *grid : {prevGrid, chgGrid})
        for (int c = 0; c < ColorCount; ++c)
            new PasteFilter(grid->boxes[c], [this, grid, c](const QString &text) { return pasteIntoColorBox(grid, c, text); });

    // Centred once the layout has given the window its size, not Qt's default one.
    centreOnOwner(this);
    new FrameCentring(this);

    setAcceptDrops(true);
    auto *relay = new DropRelay(
        this,
        // Drag enter and drag move events both are drag move events.
        [this](QDropEvent *event) { acceptRomDrag(static_cast<QDragMoveEvent *>(event)); },
        [this](QDropEvent *event) { dropEvent(event); });
    for (QLineEdit *box : findChildren<QLineEdit *>())
        box->installEventFilter(relay);
}

// --- opening a ROM any way ---------------------------------------------------------------------

void frmMain::openFromCommandLine(const QStringList &arguments)
{
    for (int k = 1; k < arguments.size(); ++k) {
        const QString &argument = arguments.at(k);
        if (argument.startsWith(u'-'))
            continue;
        OpenRomFile(QFileInfo(argument).absoluteFilePath());
        return;
    }
}

QString frmMain::droppedRom(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return QString();
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return QString();
    const QFileInfo file(urls.first().toLocalFile());
    return file.isFile() ? file.absoluteFilePath() : QString();
}

void frmMain::acceptRomDrag(QDragMoveEvent *event)
{
    if (droppedRom(event->mimeData()).isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
}

void frmMain::dragEnterEvent(QDragEnterEvent *event) { acceptRomDrag(event); }

void frmMain::dropEvent(QDropEvent *event)
{
    const QString path = droppedRom(event->mimeData());
    if (path.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    OpenRomFile(path);
}

QStringList frmMain::recentRoms() const { return recentFiles->roms(); }

void frmMain::fillRecentRoms()
{
    mnuRecentRoms->clear();
    const QStringList roms = recentFiles->roms();
    for (int k = 0; k < roms.size(); ++k) {
        const QString path = roms.at(k);
        // &1 ... &8 choose an entry from the keyboard.
        QAction *item = mnuRecentRoms->addAction(QStringLiteral("&%1 %2").arg(k + 1).arg(QDir::toNativeSeparators(path)));
        item->setObjectName(QStringLiteral("mnuRecentRom(%1)").arg(k));
        item->setEnabled(QFileInfo(path).isFile());
        connect(item, &QAction::triggered, this, [this, path] {
            if (!QFileInfo(path).isFile()) {
                registry().dialogs().warning(this, Str(StringId::Desktop::FileGone) + u'\n' + QDir::toNativeSeparators(path));
                return;
            }
            OpenRomFile(path);
        });
    }
    mnuRecentRoms->menuAction()->setEnabled(!roms.isEmpty());
}

void frmMain::rememberRom(const QString &path)
{
    recentFiles->addRom(path);
    recentFilesChanged = true;
    saveRecentFiles();
    mnuRecentRoms->menuAction()->setEnabled(true);
}

void frmMain::saveRecentFiles()
{
    // Losing the list is no reason to bother the user in the middle of opening a ROM.
    if (recentFilesChanged && recentFiles)
        recentFiles->save();
    recentFilesChanged = false;
}

QString frmMain::startFolder(RecentFiles::Kind kind) const
{
    const QString folder = recentFiles->folder(kind);
    return QFileInfo(folder).isDir() ? folder : QString();
}

void frmMain::rememberFolder(RecentFiles::Kind kind, const QString &path)
{
    if (path.isEmpty())
        return;
    // Written with the next ROM opened or when the window goes, not in the middle of the
    // palette file's own write.
    recentFiles->setFolderOf(kind, path);
    recentFilesChanged = true;
}

// --- pasted notations ------------------------------------------------------------------------

bool frmMain::pasteIntoOffset(const QString &text)
{
    const QString digits = OffsetText::FromNotation(text, doc->rom().length);
    if (digits == text || !OffsetText::Value(digits))
        return false;
    txtOffset->setText(digits);
    return true;
}

bool frmMain::pasteIntoColorBox(ColorGrid *grid, int Index, const QString &text)
{
    if (grid == chgGrid && Index == 0) {
        if (const std::optional<QStringList> codes = ColorCodesFromText(text)) {
            PaletteDocument::Codes pasted;
            for (int c = 0; c < ColorCount; ++c)
                pasted[c] = codes->at(c);
            doc->pasteChangedCodes(pasted);
            return true;
        }
    }
    const std::optional<QString> code = ColorCodeFromText(text);
    if (!code)
        return false;
    grid->boxes[Index]->setText(*code);
    return true;
}

void frmMain::mnuCopyColorsAsText_Click()
{
    if (!doc->gridComplete(PaletteDocument::Side::Changed))
        return;
    const PaletteDocument::Codes &codes = doc->codes(PaletteDocument::Side::Changed);
    QGuiApplication::clipboard()->setText(ColorCodesToText(QStringList(codes.cbegin(), codes.cend())));
    showStatus(Str(StringId::MainStatus::CopiedAsText).arg(doc->index(PaletteDocument::Side::Changed)));
}

void frmMain::reportOffsetClamped(qint64 offset)
{
    emit statusNoted(Str(StringId::Desktop::OffsetClamped).arg(OffsetText::FromValue(offset)));
}
