#pragma once
#include <QKeySequence>
#include <QObject>
#include <QString>

#include "toolkit/StringIds.h"

class QAction;
class QMenu;
class QWidget;

// The design-time Tag of a control: a caption's string id at design, state of the window later.
QString tagOf(const QObject *control);
void setTag(QObject *control, const QString &tag);
// The string id of a control's caption, kept in its Tag for LocalizeForm.
inline void setCaptionId(QObject *control, int captionId) { setTag(control, QString::number(captionId)); }
// A new control given its name and, when one is passed, its Tag (at design, the string id of
// its caption).
template <class T> T *named(T *control, const QString &name, const QString &tag = QString())
{
    control->setObjectName(name);
    if (!tag.isNull())
        setTag(control, tag);
    return control;
}
template <class T> T *named(T *control, const QString &name, int captionId)
{
    control->setObjectName(name);
    setCaptionId(control, captionId);
    return control;
}
// A new menu item given its name, caption, help context id and, when one is passed, shortcut.
QAction *menuItem(QMenu *menu, const QString &name, const QString &caption, int helpContextId,
                  const QKeySequence &shortcut = QKeySequence());
// A new menu on a menu bar or inside another menu; its menu item has the same name and, unless
// it is 0, the help context id.
QMenu *subMenu(QWidget *parentMenuOrBar, const QString &name, const QString &caption, int helpContextId);
// Gives a window and all its controls and menu items their texts in the user's language.
void LocalizeForm(QWidget *window);
// Sets the named icon group on the window and, with alsoOnOwner, on the top of its owner chain.
void SetWindowIcons(QWidget *window, const QString &iconName, bool alsoOnOwner);
// True when the path is not empty and names an existing normal file (not hidden, not a folder).
bool FileExists(const QString &path);
// Deletes the file; every failure is ignored.
void RemoveFile(const QString &path);
// The number a Tag or ToolTipText stands for: its leading decimal number rounded to a 16-bit
// whole number, 0 where there is none or it does not fit.
int LeadingIdNumber(const QString &text);
