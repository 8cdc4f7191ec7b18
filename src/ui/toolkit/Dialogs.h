#pragma once
#include <QString>

class QWidget;

// Message boxes and the input prompt. The program uses QtDialogs; tests script the answers.
class Dialogs
{
public:
    virtual ~Dialogs() = default;
    // A message with the warning icon and OK.
    virtual void warning(QWidget *owner, const QString &text) = 0;
    // A message with the error icon and OK.
    virtual void error(QWidget *owner, const QString &text) = 0;
    // A question with the warning icon, Yes and No; true for Yes.
    virtual bool question(QWidget *owner, const QString &text) = 0;
    // The input prompt; Cancel gives empty text.
    virtual QString inputText(QWidget *owner, const QString &prompt) = 0;
    // A plain message with OK and no icon, under a title of the caller's.
    virtual void message(QWidget *owner, const QString &title, const QString &text) = 0;
};

class QtDialogs : public Dialogs
{
public:
    void warning(QWidget *owner, const QString &text) override;
    void error(QWidget *owner, const QString &text) override;
    bool question(QWidget *owner, const QString &text) override;
    QString inputText(QWidget *owner, const QString &prompt) override;
    void message(QWidget *owner, const QString &title, const QString &text) override;
};

// The title that every message box carries.
QString programTitle();
