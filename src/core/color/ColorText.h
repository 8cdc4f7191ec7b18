#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// Colours as other tools write them, for text pasted into a colour box, and a grid's codes as
// text to copy out. Every function is pure.

// One colour as a ColorCode: a ColorCode itself ("FF7F"), #RRGGBB ("#FFFFFF"), or 0x and four
// digits of the colour as a number, red in the low bits ("0x7FFF", white). Blanks around it
// are ignored; letters may be in either case. Nothing for any other text.
std::optional<QString> ColorCodeFromText(const QString &text);
// Exactly 16 colours in any of those forms, separated by blanks, commas, semicolons or line
// breaks; nothing when the text holds another number of colours or one that does not read.
std::optional<QStringList> ColorCodesFromText(const QString &text);
// The codes of a grid, box 0 first, separated by single blanks: the form read back above.
QString ColorCodesToText(const QStringList &codes);
