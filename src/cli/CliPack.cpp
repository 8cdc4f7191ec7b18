/*
 * Turns the JSON text of a palette pack into a list of entries, checking its shape on the way. The
 * first thing that does not fit ends the parse: the result then holds no entries, only a message
 * id, its arguments and the 1-based number of the entry at fault. So ok() has to be tested before
 * the entries are used.
 */
#include "cli/CliPack.h"

#include "toolkit/StringIds.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace CliPack {

namespace {

using namespace StringId::CommandLine;

Pack refused(int entry, int id, const QStringList &args)
{
    Pack pack;
    pack.entry = entry;
    pack.id = id;
    pack.args = args;
    return pack;
}

} // namespace

Pack Parse(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        return refused(0, NotJson, {error.errorString(), QString::number(error.offset)});
    const QJsonValue palettes = document.object().value(QLatin1String("palettes"));
    // For a document that is not an object, object() gives an empty one, so the lookup above finds
    // nothing and both cases end here.
    if (!document.isObject() || !palettes.isArray())
        return refused(0, PackNoPalettes, {});

    Pack pack;
    const QJsonArray list = palettes.toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const int number = int(i + 1);
        // An item that is not an object becomes an empty one and is refused for its missing
        // offset.
        const QJsonObject object = list.at(i).toObject();
        Entry entry;
        const QJsonValue offset = object.value(QLatin1String("offset"));
        if (!offset.isString())
            return refused(number, PackMissingKey, {QStringLiteral("offset")});
        entry.offset = offset.toString();
        // A layout that is missing or not a string reads as an empty string and fails both
        // comparisons.
        const QString layout = object.value(QLatin1String("layout")).toString();
        if (layout != QLatin1String("raw") && layout != QLatin1String("lz77"))
            return refused(number, PackMissingKey, {QStringLiteral("layout")});
        entry.compressed = layout == QLatin1String("lz77");
        const bool hasColours = object.contains(QLatin1String("colours"));
        const bool hasFile = object.contains(QLatin1String("file"));
        // Equal means both keys or neither; exactly one has to be there.
        if (hasColours == hasFile)
            return refused(number, PackColoursOrFile, {});
        if (hasColours) {
            const QJsonValue colours = object.value(QLatin1String("colours"));
            if (!colours.isArray())
                return refused(number, PackMissingKey, {QStringLiteral("colours")});
            for (const QJsonValue &colour : colours.toArray()) {
                if (!colour.isString())
                    return refused(number, PackMissingKey, {QStringLiteral("colours")});
                entry.colours.append(colour.toString());
            }
        } else {
            const QJsonValue file = object.value(QLatin1String("file"));
            if (!file.isString() || file.toString().isEmpty())
                return refused(number, PackMissingKey, {QStringLiteral("file")});
            entry.file = file.toString();
        }
        pack.entries.push_back(entry);
    }
    return pack;
}

} // namespace CliPack
