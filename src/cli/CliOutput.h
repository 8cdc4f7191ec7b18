#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <cstdio>

// What the command line prints. With --json one JSON document on stdout (keys in English);
// without, tab-separated lines under a header comment. Lists are written item by item as they
// come, so a long listing is never held. Errors go to stderr, one line each.
namespace CliOutput {

// The program's exit codes.
enum Exit { Done = 0, NothingFound = 1, Usage = 2, Refused = 3, InputOutput = 4 };

// The text on one line: line breaks and tabs become blanks.
QString oneLine(const QString &text);
// The text as it names the file: as it stands when it does, after "FILE: " when it does not.
QString namingFile(const QString &path, const QString &text);
// Upper-case hexadecimal, two digits a byte, no blanks.
QString hexBytes(const QByteArray &bytes);

class Writer
{
public:
    Writer(bool json, std::FILE *out = stdout, std::FILE *err = stderr);
    bool json() const { return asJson; }
    // The same streams, writing JSON.
    Writer jsonWriter() const { return Writer(true, out, err); }

    // A list under `key`: the header comment of its columns, then one item per call.
    void beginList(const QString &key, const QStringList &columns);
    void item(const QJsonObject &object, const QStringList &fields);
    // Closes the list; `more` adds keys after it in the same JSON document.
    void endList(const QJsonObject &more = {});

    // A whole document: the JSON object, or the columns' comment and the rows.
    void document(const QJsonObject &object, const QStringList &columns, const QList<QStringList> &rows);
    // Bytes as they are (a palette file on stdout).
    void raw(const QByteArray &bytes);
    // One line on stderr, prefixed with the program's name.
    void error(const QString &text);
    // Errors from now on are put into `context` at its "%1" (empty: as they are).
    void setErrorContext(const QString &context) { errorContext = context; }
    // The same streams, printing no errors.
    Writer muted() const { return Writer(asJson, out, nullptr); }

private:
    void line(const QString &text);
    void put(const QByteArray &bytes);

    bool asJson;
    std::FILE *out;
    std::FILE *err;
    bool firstItem = true;
    QString errorContext;
};

} // namespace CliOutput
