/*
 * Records every call in one list, in call order, and answers questions and prompts from two
 * separate queues, oldest first.
 */
#include "support/ScriptedDialogs.h"

void ScriptedDialogs::warning(QWidget *, const QString &text) { shown.append({QStringLiteral("warning"), text}); }
void ScriptedDialogs::error(QWidget *, const QString &text) { shown.append({QStringLiteral("error"), text}); }

bool ScriptedDialogs::question(QWidget *, const QString &text)
{
    shown.append({QStringLiteral("question"), text});
    // takeFirst needs a list with something in it, so the empty case is handled before it.
    return questionAnswers.isEmpty() ? false : questionAnswers.takeFirst();
}

QString ScriptedDialogs::inputText(QWidget *, const QString &prompt)
{
    shown.append({QStringLiteral("input"), prompt});
    return inputAnswers.isEmpty() ? QString() : inputAnswers.takeFirst();
}

void ScriptedDialogs::message(QWidget *, const QString &title, const QString &text)
{
    // The title arrives before the text but is stored after it.
    shown.append({QStringLiteral("message"), text, title});
}

QStringList ScriptedDialogs::texts() const
{
    QStringList all;
    for (const Shown &s : shown)
        all << s.text;
    return all;
}
