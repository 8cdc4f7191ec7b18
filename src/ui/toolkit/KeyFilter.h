#pragma once
#include <QChar>
#include <QObject>
#include <functional>

class QKeyEvent;
class QLineEdit;
class QWidget;

// A key press filter for a text box: the function gets each typed character and returns it,
// another character to put in instead, or QChar() to drop the key. Text composed by the input
// method is filtered the same way. Ctrl/Meta combinations, Backspace and keys without text
// pass untouched, and pasted text is never filtered.
class KeyFilter : public QObject
{
    Q_OBJECT
public:
    using Function = std::function<QChar(QChar)>;
    KeyFilter(QLineEdit *box, Function function);
    static KeyFilter *install(QLineEdit *box, Function function) { return new KeyFilter(box, std::move(function)); }
    // The characters a key press types, or empty text for a press to let through untouched:
    // Ctrl/Meta/Alt combinations, Backspace, Enter, Tab and keys without a character.
    static QString typedText(const QKeyEvent *key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The typed text with each character through the function, dropped ones left out.
    QString filtered(const QString &typed) const;

    QLineEdit *box_;
    Function function_;
    bool resending_ = false;
};

// Hexadecimal boxes: 0-9 and A-F pass, a-f become upper case, everything else is dropped.
QChar HexKey(QChar key);
// Number boxes: digits only.
QChar NumberKey(QChar key);
// Description boxes: everything but ; = [ ]
QChar DescriptionKey(QChar key);

// Runs a command when Enter (either key) is pressed in a widget, and keeps the key from it.
class EnterFilter : public QObject
{
public:
    EnterFilter(QWidget *widget, std::function<void()> command);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> command_;
};
