/*
 * Passes typed characters through a mapping function before a line edit sees them: the function
 * keeps a character, replaces it, or returns a null QChar to drop it. The free functions below are
 * such mappings.
 */
#include "app/KeyFilter.h"

#include <QKeyEvent>
#include <QLineEdit>

KeyFilter::KeyFilter(QLineEdit *box, Function function)
    : QObject(box), box_(box), function_(std::move(function))
{
    box->installEventFilter(this);
}

bool KeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != box_ || event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // Shortcuts such as Ctrl+C must reach the box untouched.
    if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier))
        return false;
    const QString text = key->text();
    if (text.size() != 1 || !text.at(0).isPrint())
        return false;  // Backspace, arrows, Enter and the like
    const QChar in = text.at(0);
    const QChar out = function_(in);
    if (out.isNull())
        return true;
    // An unchanged character is left to the box. With HexKey, 'a' becomes 'A', so that is inserted
    // here and the original key is swallowed.
    if (out == in)
        return false;
    // insert() changes even a read-only box when called from code, hence the check.
    if (!box_->isReadOnly())
        box_->insert(QString(out));
    return true;
}

QChar HexKey(QChar key)
{
    if ((key >= u'0' && key <= u'9') || (key >= u'A' && key <= u'F'))
        return key;
    if (key >= u'a' && key <= u'f')
        return key.toUpper();
    return QChar();
}

QChar NumberKey(QChar key)
{
    return (key >= u'0' && key <= u'9') ? key : QChar();
}

QChar DescriptionKey(QChar key)
{
    // These are the characters IniFile treats as comment, key and header marks.
    return (key == u';' || key == u'=' || key == u'[' || key == u']') ? QChar() : key;
}
