/*
 * Shared helpers for the program's windows: they attach names and string ids to controls and menu
 * items, and later turn those ids into captions and tooltips. The two halves are linked by the
 * dynamic properties Tag, HelpContextID and ToolTipText, which hold string ids for LocalizeForm to
 * look up. A window must therefore build its controls and set these properties before it calls
 * LocalizeForm. The remaining functions set window icons and wrap file checks and deletion.
 */
#include "toolkit/modMain.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QVariant>
#include <QWidget>
#include <cmath>

#include "toolkit/Form.h"
#include "toolkit/Strings.h"

QString tagOf(const QObject *control) { return control->property("Tag").toString(); }
void setTag(QObject *control, const QString &tag) { control->setProperty("Tag", tag); }

QAction *menuItem(QMenu *menu, const QString &name, const QString &caption, int helpContextId,
                  const QKeySequence &shortcut)
{
    QAction *item = menu->addAction(caption);
    item->setObjectName(name);
    // LocalizeForm reads this property as the string id of the caption; an id of 0 or below leaves
    // the caption given here.
    item->setProperty("HelpContextID", helpContextId);
    if (!shortcut.isEmpty())
        item->setShortcut(shortcut);
    return item;
}

QMenu *subMenu(QWidget *parentMenuOrBar, const QString &name, const QString &caption, int helpContextId)
{
    QMenu *menu = nullptr;
    if (auto *bar = qobject_cast<QMenuBar *>(parentMenuOrBar))
        menu = bar->addMenu(caption);
    else
        menu = static_cast<QMenu *>(parentMenuOrBar)->addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    // LocalizeForm retitles a submenu through this action, so the id goes here and not on the
    // QMenu. Without an id the property stays unset, reads as 0 and the caption is kept.
    if (helpContextId)
        menu->menuAction()->setProperty("HelpContextID", helpContextId);
    return menu;
}

int LeadingIdNumber(const QString &text)
{
    // No sign is accepted, so "-5" gives 0 and the result is never negative.
    int i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    const int start = i;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128)
        ++i;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128)
            ++i;
    }
    bool ok = false;
    const double value = text.mid(start, i - start).toDouble(&ok);
    // Text without a digit, such as "" or ".", fails to convert and gives 0.
    if (!ok)
        return 0;
    const double rounded = std::nearbyint(value);  // halves to the even neighbour
    // 12.5 gives 12 and 13.5 gives 14; 32767.5 rounds to 32768, past the limit, and so gives 0.
    return rounded > 32767 ? 0 : int(rounded);
}

namespace {
// QAbstractButton covers push buttons, check boxes and radio buttons alike. Other kinds of control
// keep their text and give false.
bool setCaption(QObject *control, const QString &text)
{
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->setText(text);
    else if (auto *label = qobject_cast<QLabel *>(control))
        label->setText(text);
    else if (auto *group = qobject_cast<QGroupBox *>(control))
        group->setTitle(text);
    else
        return false;
    return true;
}
}

void LocalizeForm(QWidget *window)
{
    if (auto *form = qobject_cast<Form *>(window)) {
        bool isNumber = false;
        // A window's Tag must be a whole number throughout: "12 x" is refused here, while
        // LeadingIdNumber would read 12 from a control's Tag.
        const int id = form->Tag.trimmed().toInt(&isNumber);
        bool found = false;
        const QString caption = isNumber ? Strings::text(id, &found) : QString();
        if (found)
            window->setWindowTitle(caption);
    }
    // findChildren searches all depths, so controls inside group boxes and items inside submenus
    // are reached.
    const QList<QObject *> controls = window->findChildren<QObject *>();
    for (QObject *control : controls) {
        if (auto *item = qobject_cast<QAction *>(control)) {
            // HelpContextID is 32-bit but read as a 16-bit id: a value past that overflows
            // and the item keeps its caption.
            const qlonglong helpContextId = item->property("HelpContextID").toLongLong();
            const int id = helpContextId >= -32768 && helpContextId <= 32767 ? int(helpContextId) : 0;
            bool found = false;
            const QString caption = id > 0 ? Strings::text(id, &found) : QString();
            if (found)
                item->setText(caption);
            continue;
        }
        auto *widget = qobject_cast<QWidget *>(control);
        if (!widget)
            continue;
        bool found = false;
        const int captionId = LeadingIdNumber(tagOf(widget));
        if (captionId > 0) {
            const QString caption = Strings::text(captionId, &found);
            if (found)
                setCaption(widget, caption);
        }
        const int tipId = LeadingIdNumber(widget->property("ToolTipText").toString());
        if (tipId > 0) {
            const QString tip = Strings::text(tipId, &found);
            if (found) {
                widget->setProperty("ToolTipText", tip);
                widget->setToolTip(tip);
            }
        }
    }
}

void SetWindowIcons(QWidget *window, const QString &iconName, bool alsoOnOwner)
{
    QIcon icon;
    for (int size : {16, 32, 48})
        icon.addFile(QStringLiteral(":/icons/%1-%2.png").arg(iconName).arg(size), QSize(size, size));
    if (alsoOnOwner) {
        QWidget *target = window;
        // Each step goes to the window that holds the parent, until one has no parent.
        while (target->parentWidget())
            target = target->parentWidget()->window();
        target->setWindowIcon(icon);
    }
    window->setWindowIcon(icon);
}

bool FileExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isFile() && !info.isHidden();
}

void RemoveFile(const QString &path)
{
    if (!path.isEmpty())
        QFile::remove(path);
}
