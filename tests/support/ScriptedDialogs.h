#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include "toolkit/Dialogs.h"

// Dialogs for tests: answers are queued, every message and prompt is recorded.
class ScriptedDialogs : public Dialogs
{
public:
    struct Shown
    {
        QString kind;  // "warning", "error", "question", "input", "message"
        QString text;
        QString title = QString();  // only a plain message has its own
    };

    void warning(QWidget *owner, const QString &text) override;
    void error(QWidget *owner, const QString &text) override;
    bool question(QWidget *owner, const QString &text) override;
    QString inputText(QWidget *owner, const QString &prompt) override;
    void message(QWidget *owner, const QString &title, const QString &text) override;

    // Answers for the next questions (true = Yes) and prompts; an unscripted question is No,
    // an unscripted prompt is cancelled.
    QList<bool> questionAnswers;
    QStringList inputAnswers;

    QList<Shown> shown;
    QStringList texts() const;
    QString last() const { return shown.isEmpty() ? QString() : shown.last().text; }
    void clear() { shown.clear(); }
};
