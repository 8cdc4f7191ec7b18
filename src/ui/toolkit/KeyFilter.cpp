/*
 * Filters what is typed into a widget before the widget sees it. KeyFilter runs the typed or
 * composed text through its function and compares the two: equal text goes on to the box
 * untouched, while changed text is put in by the filter and the original event is swallowed.
 * EnterFilter swaps the Enter key for a command. Both are children of the widget they watch and
 * are deleted with it.
 */
#include "toolkit/KeyFilter.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

KeyFilter::KeyFilter(QLineEdit *box, Function function)
    : QObject(box), box_(box), function_(std::move(function))
{
    box->installEventFilter(this);
}

QString KeyFilter::filtered(const QString &typed) const
{
    QString out;
    for (const QChar ch : typed) {
        const QChar kept = function_(ch);
        if (!kept.isNull())
            out += kept;
    }
    return out;
}

QString KeyFilter::typedText(const QKeyEvent *key)
{
    if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier))
        return QString();
    const QString text = key->text();
    for (const QChar ch : text) {
        // Half of a surrogate pair doesn't count as printable by itself, so it needs its own
        // exemption.
        if (!ch.isPrint() && !ch.isSurrogate())
            return QString();  // Backspace, Enter, Tab and the like
    }
    return text;
}

bool KeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != box_ || resending_)
        return false;
    if (event->type() == QEvent::InputMethod) {
        // Dead keys and composed characters arrive here, not as key presses.
        auto *input = static_cast<QInputMethodEvent *>(event);
        const QString commit = input->commitString();
        const QString out = filtered(commit);
        if (out == commit)
            return false;
        // The preedit text and replacement range are carried over so that the composition goes on
        // as the input method expects; only the committed text differs.
        QInputMethodEvent replaced(input->preeditString(), input->attributes());
        replaced.setCommitString(out, input->replacementStart(), input->replacementLength());
        // sendEvent passes through this same filter again; the flag lets the replacement reach the
        // box without being filtered a second time.
        resending_ = true;
        QCoreApplication::sendEvent(box_, &replaced);
        resending_ = false;
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const QString text = typedText(static_cast<QKeyEvent *>(event));
    if (text.isEmpty())
        return false;
    // A character outside the basic plane comes as a surrogate pair: each half is filtered.
    const QString out = filtered(text);
    // With HexKey, "A" is unchanged and left to the box, "a" is inserted as "A", and "g" leaves
    // nothing, so the press is just swallowed.
    if (out == text)
        return false;
    // insert() replaces the selection as typing does, but being a call from code it isn't stopped
    // by read-only, hence the check.
    if (!out.isEmpty() && !box_->isReadOnly())
        box_->insert(out);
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
    return (key == u';' || key == u'=' || key == u'[' || key == u']') ? QChar() : key;
}

EnterFilter::EnterFilter(QWidget *widget, std::function<void()> command) : QObject(widget), command_(std::move(command))
{
    widget->installEventFilter(this);
}

bool EnterFilter::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    command_();
    return true;
}
