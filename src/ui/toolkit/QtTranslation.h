#pragma once
#include <QString>

// Qt's own texts (file dialogs, standard buttons, the names of keys in shortcuts) in the
// language of the chosen string table, from the qtbase catalogues installed with Qt.
namespace QtTranslation {
// The folder Qt's catalogues are installed in.
QString folder();
// Loads the qtbase catalogue for a table tag such as "de-DE" from the folder and installs it on
// the application, in place of one installed before. English needs none: Qt's built-in texts
// serve. False, with those English texts, when there is no catalogue for another language.
bool install(const QString &tag, const QString &folder = QtTranslation::folder());
}
