// The two colour grids: what a box does when its text changes, what may be typed into it, and
// the colour answer that comes back from the picker.
#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "toolkit/KeyFilter.h"
#include "toolkit/Strings.h"
#include "toolkit/modMain.h"
#include "color/GbaColor.h"
#include "editor/frmMain.h"
#include "picker/ColorHandOff.h"
#include "widgets/ColorGrid.h"
#include "widgets/Swatch.h"

namespace {

using KeyPressHandler = bool (frmMain::*)(int, QChar &, bool &);

// The key filter of one grid box. A character that passes goes into the box; when the handler
// asks for a Tab, the focus then moves on to the next box of the grid.
class GridKeyFilter : public QObject
{
public:
    GridKeyFilter(frmMain *window, ColorGrid *grid, int index, KeyPressHandler handler)
        : QObject(grid->boxes[index]), window_(window), grid_(grid), index_(index), handler_(handler)
    {
        grid->boxes[index]->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        QLineEdit *box = grid_->boxes[index_];
        if (watched != box)
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            // Undo and Redo are the window's, not the box's own: they go through the history.
            const auto *key = static_cast<QKeyEvent *>(event);
            const QKeySequence pressed(key->keyCombination());
            for (const QAction *command : {window_->mnuUndo, window_->mnuRedo}) {
                if (command && command->shortcuts().contains(pressed))
                    return true;
            }
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        // Ctrl+C, Ctrl+V, Ctrl+X, Backspace and keys without a character pass untouched.
        const QString text = KeyFilter::typedText(static_cast<QKeyEvent *>(event));
        if (text.size() != 1 || !text.at(0).isPrint())
            return false;
        QChar typed = text.at(0);
        bool sendTab = false;
        if (!(window_->*handler_)(index_, typed, sendTab))
            return true;
        if (!sendTab && typed == text.at(0))
            return false;
        if (!sendTab) {
            if (!box->isReadOnly())
                box->insert(QString(typed));
            return true;
        }
        // Typing on in a full box: the character is the first one of the next box, taking the
        // place of what that box held, so a run of codes lands four digits to a box over a
        // palette as over an empty grid.
        QLineEdit *next = grid_->boxes[index_ + 1];
        next->setFocus(Qt::TabFocusReason);
        next->selectAll();
        next->insert(QString(typed));
        return true;
    }

private:
    frmMain *window_;
    ColorGrid *grid_;
    int index_;
    KeyPressHandler handler_;
};

} // namespace

void frmMain::connectGridHandlers()
{
    connect(prevGrid, &ColorGrid::boxChanged, this, &frmMain::txtPrevPal_Change);
    connect(chgGrid, &ColorGrid::boxChanged, this, &frmMain::txtChgPal_Change);
    connect(prevGrid, &ColorGrid::swatchDoubleClicked, this, &frmMain::picPrevPreview_DblClick);
    connect(chgGrid, &ColorGrid::swatchDoubleClicked, this, &frmMain::picChgPreview_DblClick);
    for (int c = 0; c < ColorCount; ++c) {
        new GridKeyFilter(this, prevGrid, c, &frmMain::txtPrevPal_KeyPress);
        new GridKeyFilter(this, chgGrid, c, &frmMain::txtChgPal_KeyPress);
    }
    // The tab chain runs from the commands through the actual boxes 0-15, then the changed
    // boxes 0-15. Each call moves one box, so the whole chain is laid again here.
    QWidget *previous = cmdReplacePalette;
    for (const auto *boxes : {&txtPrevPal, &txtChgPal}) {
        for (QLineEdit *box : *boxes) {
            QWidget::setTabOrder(previous, box);
            previous = box;
        }
    }
}

void frmMain::txtChgPal_Change(int Index) { doc->editBox(PaletteDocument::Side::Changed, Index, txtChgPal[Index]->text()); }

void frmMain::txtPrevPal_Change(int Index) { doc->editBox(PaletteDocument::Side::Actual, Index, txtPrevPal[Index]->text()); }

bool frmMain::gridKeyPress(ColorGrid *grid, int Index, QChar &KeyAscii, bool &sendTab)
{
    sendTab = false;
    const QChar key = HexKey(KeyAscii);
    if (key.isNull())
        return false;
    KeyAscii = key;
    // Typing on in a full box moves on to the next box, whatever that one holds; selected text
    // is replaced where it stands.
    const QLineEdit *box = grid->boxes[Index];
    sendTab = Index < 15 && !box->isReadOnly() && box->text().size() == 4 && !box->hasSelectedText();
    return true;
}

bool frmMain::txtPrevPal_KeyPress(int Index, QChar &KeyAscii, bool &sendTab)
{
    return gridKeyPress(prevGrid, Index, KeyAscii, sendTab);
}

bool frmMain::txtChgPal_KeyPress(int Index, QChar &KeyAscii, bool &sendTab)
{
    return gridKeyPress(chgGrid, Index, KeyAscii, sendTab);
}

void frmMain::Form_Activate()
{
    if (!colorReply || !colorReply->isComplete())
        return;
    const ColorReply answer = *colorReply;
    colorReply.reset();
    // A damaged code changes no box; the answer is used up all the same.
    if (!ColorHandOff::isColorCode(answer.code) || answer.request.box < 0 || answer.request.box >= ColorCount)
        return;
    if (answer.request.asker == ColorRequest::Asker::ActualGrid)
        doc->editBox(PaletteDocument::Side::Actual, answer.request.box, answer.code);
    else if (answer.request.asker == ColorRequest::Asker::ChangedGrid)
        setChangedCode(answer.request.box, answer.code);
}
