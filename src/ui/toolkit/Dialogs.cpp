/*
 * Wraps Qt's modal boxes so that each call blocks until the user answers and comes back as a plain
 * value.
 */
#include "toolkit/Dialogs.h"

#include <QInputDialog>
#include <QMessageBox>

QString programTitle() { return QStringLiteral("Zixara"); }

void QtDialogs::warning(QWidget *owner, const QString &text)
{
    QMessageBox::warning(owner, programTitle(), text, QMessageBox::Ok);
}

void QtDialogs::error(QWidget *owner, const QString &text)
{
    QMessageBox::critical(owner, programTitle(), text, QMessageBox::Ok);
}

bool QtDialogs::question(QWidget *owner, const QString &text)
{
    // No has the only reject-like role here, so Esc or the window's close button answers No, while
    // Enter takes the default, Yes.
    QMessageBox box(QMessageBox::Warning, programTitle(), text, QMessageBox::Yes | QMessageBox::No, owner);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

QString QtDialogs::inputText(QWidget *owner, const QString &prompt)
{
    bool ok = false;
    const QString answer = QInputDialog::getText(owner, programTitle(), prompt, QLineEdit::Normal, QString(), &ok);
    // OK on an empty field also gives empty text, so a caller testing for emptiness can't tell it
    // from Cancel.
    return ok ? answer : QString();
}

void QtDialogs::message(QWidget *owner, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, owner);
    box.exec();
}
