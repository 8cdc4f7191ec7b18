/*
 * Writes a command's results to one stream, as JSON or as tab-separated lines, and its errors to
 * another. A long list is written item by item: beginList, then item for each entry, then endList,
 * with firstItem carrying the comma state between them. The JSON is complete only once endList has
 * run.
 */
#include "cli/CliOutput.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

namespace CliOutput {

namespace {

QByteArray compact(const QJsonObject &object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

} // namespace

QString oneLine(const QString &text)
{
    QString single = text;
    // Replaced first, so a CR LF becomes one space and not two.
    single.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar &c : single) {
        if (c == u'\n' || c == u'\r' || c == u'\t')
            c = u' ';
    }
    return single;
}

QString namingFile(const QString &path, const QString &text)
{
    const QString shown = QDir::toNativeSeparators(path);
    return text.contains(shown) ? text : shown + QLatin1String(": ") + text;
}

QString hexBytes(const QByteArray &bytes) { return QString::fromLatin1(bytes.toHex()).toUpper(); }

Writer::Writer(bool json, std::FILE *out, std::FILE *err)
    : asJson(json)
    , out(out)
    , err(err)
{
}

void Writer::put(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out);
}

void Writer::line(const QString &text) { put(text.toUtf8() + '\n'); }

void Writer::beginList(const QString &key, const QStringList &columns)
{
    firstItem = true;
    // The key is put in an array so that Qt quotes and escapes it; cutting the brackets from
    // ["key"] leaves "key".
    if (asJson)
        put("{" + QJsonDocument(QJsonArray{key}).toJson(QJsonDocument::Compact).mid(1).chopped(1) + ":[\n");
    else
        line(QLatin1String("# ") + columns.join(u'\t'));
}

void Writer::item(const QJsonObject &object, const QStringList &fields)
{
    if (asJson) {
        // The comma goes before an item, not after it, since the last item isn't known until
        // endList.
        put((firstItem ? QByteArray() : QByteArray(",\n")) + compact(object));
        firstItem = false;
    } else {
        line(fields.join(u'\t'));
    }
}

void Writer::endList(const QJsonObject &more)
{
    if (!asJson) {
        std::fflush(out);
        return;
    }
    QByteArray tail = compact(more);
    // The keys after the list: the object's members without its braces.
    tail = tail.mid(1).chopped(1);
    // {"n":2} becomes "n":2 and follows a comma; an empty object adds nothing, so no comma is left
    // hanging.
    put((firstItem ? QByteArray("]") : QByteArray("\n]")) + (tail.isEmpty() ? QByteArray() : "," + tail) + "}\n");
    std::fflush(out);
}

void Writer::document(const QJsonObject &object, const QStringList &columns, const QList<QStringList> &rows)
{
    if (asJson) {
        put(QJsonDocument(object).toJson(QJsonDocument::Indented));
    } else {
        if (!columns.isEmpty())
            line(QLatin1String("# ") + columns.join(u'\t'));
        for (const QStringList &row : rows)
            line(row.join(u'\t'));
    }
    std::fflush(out);
}

void Writer::raw(const QByteArray &bytes)
{
    put(bytes);
    std::fflush(out);
}

void Writer::error(const QString &text)
{
    if (!err)
        return;
    // errorContext is a pattern whose %1 takes the message.
    const QString shown = errorContext.isEmpty() ? text : errorContext.arg(text);
    const QByteArray bytes = (QLatin1String("zixara-cli: ") + oneLine(shown)).toUtf8() + '\n';
    // Results still buffered go out first, so they come before the message when both streams share
    // a terminal.
    std::fflush(out);
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), err);
    std::fflush(err);
}

} // namespace CliOutput
