/*
 * Serves texts by id from one table kept for the whole process and read from a tab-separated
 * resource. The first request for a text or for the language loads the system locale's table,
 * unless setLanguage has filled it already. An empty table means "not loaded yet", so setLanguage
 * replaces the current one only with a table that has rows.
 */
#include "toolkit/Strings.h"

#include <QFile>
#include <QLocale>
#include <QTextStream>

// The tables are compiled into the core, a static library: registered before the first read.
static void registerStringTables() { Q_INIT_RESOURCE(strings); }

namespace {
struct State
{
    QString tag;
    QMap<int, QString> texts;
};

State &state()
{
    static State s;
    return s;
}

QMap<int, QString> readTable(const QString &tag)
{
    // The static's initializer registers the resources once, before a path under ":/strings" is
    // opened. Q_INIT_RESOURCE cannot be used inside a namespace, hence the separate function
    // outside it.
    static const bool registered = (registerStringTables(), true);
    Q_UNUSED(registered);
    QMap<int, QString> texts;
    QFile file(QStringLiteral(":/strings/%1.tsv").arg(tag));
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const int tab = line.indexOf(u'\t');
        if (tab <= 0)
            continue;
        bool ok = false;
        const int id = line.left(tab).toInt(&ok);
        // Only the first tab splits a row, so a text may hold tabs itself; a repeated id keeps its
        // last row.
        if (ok)
            texts.insert(id, line.mid(tab + 1));
    }
    return texts;
}
}

namespace Strings {

QStringList languages()
{
    return {QStringLiteral("en-US"), QStringLiteral("de-DE"), QStringLiteral("it-IT"),
            QStringLiteral("nl-NL"), QStringLiteral("es-ES")};
}

QString languageFor(const QString &localeName)
{
    // "de_AT" and "de-AT" both give "de"; the hyphen added below makes the whole language part
    // match, not just its beginning.
    const QString language = localeName.section(u'_', 0, 0).section(u'-', 0, 0).toLower();
    for (const QString &tag : languages()) {
        if (tag.startsWith(language + u'-'))
            return tag;
    }
    return QStringLiteral("en-US");
}

bool setLanguage(const QString &tag)
{
    if (state().tag == tag && !state().texts.isEmpty())
        return true;
    QMap<int, QString> texts = readTable(tag);
    if (texts.isEmpty()) {
        // With nothing loaded yet, English is put in place so that later lookups have texts, yet
        // the caller still hears that its tag failed.
        if (state().texts.isEmpty()) {
            state().tag = QStringLiteral("en-US");
            state().texts = readTable(state().tag);
        }
        return false;
    }
    state().tag = tag;
    state().texts = std::move(texts);
    return true;
}

void useSystemLanguage()
{
    setLanguage(languageFor(QLocale::system().name()));
}

QString language()
{
    if (state().texts.isEmpty())
        useSystemLanguage();
    return state().tag;
}

QString text(int id, bool *found)
{
    if (state().texts.isEmpty())
        useSystemLanguage();
    const auto it = state().texts.constFind(id);
    if (found)
        *found = it != state().texts.constEnd();
    return it != state().texts.constEnd() ? *it : QString();
}

QMap<int, QString> table(const QString &tag) { return readTable(tag); }
}

QString trimmedSpaces(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}
