/*
 * Reads pasted colour text into ColorCodes and joins codes back into text; the list reader hands
 * each word to the single-colour reader and gives nothing if one fails.
 */
#include "color/ColorText.h"

#include <QRegularExpression>

#include "color/GbaColor.h"

std::optional<QString> ColorCodeFromText(const QString &text)
{
    // Upper case here lets the prefix test below look for "0X" alone.
    const QString word = text.trimmed().toUpper();
    if (word.size() == 4 && IsHexText(word))
        return word;
    // "#FF0000" has red 255 / 8 = 31, so it gives "1F00".
    if (word.size() == 7 && word.startsWith(u'#') && IsHexText(word.mid(1)))
        return RgbHexToColorCode(word.mid(1));
    if (word.size() == 6 && word.startsWith(QLatin1String("0X")) && IsHexText(word.mid(2))) {
        // The number is written most significant byte first; the code keeps the ROM's order.
        return word.mid(4, 2) + word.mid(2, 2);
    }
    return std::nullopt;
}

std::optional<QStringList> ColorCodesFromText(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[\\s,;]+"));
    // A separator at either end of the text would otherwise add an empty word and spoil the count
    // of 16.
    const QStringList words = text.split(separators, Qt::SkipEmptyParts);
    if (words.size() != 16)
        return std::nullopt;
    QStringList codes;
    for (const QString &word : words) {
        const std::optional<QString> code = ColorCodeFromText(word);
        if (!code)
            return std::nullopt;
        codes << *code;
    }
    return codes;
}

QString ColorCodesToText(const QStringList &codes) { return codes.join(u' '); }
