/*
 * Swaps the application's single qtbase translator, removing the earlier one first so that English
 * or a failed load leaves Qt's built-in texts.
 */
#include "toolkit/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace QtTranslation {

QString folder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

bool install(const QString &tag, const QString &folder)
{
    // installTranslator doesn't take ownership, so this static keeps the catalogue alive while Qt
    // uses it.
    static std::unique_ptr<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    // Qt's built-in texts are English already.
    if (tag.startsWith(QLatin1String("en")))
        return true;
    auto translator = std::make_unique<QTranslator>();
    QString name = tag;
    // "de-DE" becomes "de_DE"; the load also tries shorter names such as qtbase_de.
    if (!translator->load(QLocale(name.replace(u'-', u'_')), QStringLiteral("qtbase"),
                          QStringLiteral("_"), folder))
        return false;
    if (!QCoreApplication::installTranslator(translator.get()))
        return false;
    installed = std::move(translator);
    return true;
}

}
