#pragma once
#include <QMap>
#include <QString>
#include <QStringList>

#include "toolkit/StringIds.h"

// The string table: every caption, tooltip, message, prompt and dialog title by its id, in the
// user's language. Tables live in resources/strings/<tag>.tsv, one "id<TAB>text" a line.
namespace Strings {
// The tags of the five tables: en-US, de-DE, it-IT, nl-NL, es-ES.
QStringList languages();
// The table tag that serves a locale name such as "de_AT" or "pt_BR": language first,
// English (United States) where none fits.
QString languageFor(const QString &localeName);
// Chooses the table; returns false and keeps the current one (English at start) for a tag
// without a table.
bool setLanguage(const QString &tag);
// Chooses the table from the system locale.
void useSystemLanguage();
QString language();
// The text of an id in the chosen table; found tells whether the table has it.
QString text(int id, bool *found = nullptr);
// A whole table, for checks.
QMap<int, QString> table(const QString &tag);
}

// Shorthand for Strings::text.
inline QString Str(int id) { return Strings::text(id); }

// The text without the spaces around it; tabs and line breaks count as characters.
QString trimmedSpaces(const QString &text);
