#pragma once
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The command line's words: a subcommand, its positional arguments and its options, checked
// against the subcommand's description. Options come as "--name value", "--name=value" or, for
// a list, "--name v1 v2 ..." up to the next word that starts with "--". Pure, so it is tested
// without running the program.
namespace CliArguments {

enum class OptionKind {
    Flag,  // --dry-run
    Value, // --format jasc
    List   // --colours FF7F 0000 ...
};

struct Option
{
    QString name;          // without the dashes
    OptionKind kind = OptionKind::Flag;
    QStringList choices;   // for a Value: the words it may take; empty, any
};

struct Command
{
    QString name;
    QStringList positional; // the names of the required positional arguments, in order
    bool morePositional = false; // further positional arguments are taken (find's colours)
    std::vector<Option> options;
};

struct Parsed
{
    QString command;
    QStringList positional;
    QMap<QString, QStringList> values; // Value and List options; a Value has one entry
    QStringList flags;
    bool help = false;

    bool has(const QString &name) const { return flags.contains(name) || values.contains(name); }
    QString value(const QString &name, const QString &fallback = QString()) const
    {
        const auto it = values.constFind(name);
        return it == values.constEnd() || it->isEmpty() ? fallback : it->constLast();
    }
    QStringList list(const QString &name) const { return values.value(name); }
};

// Why the words were refused, as the string id and its arguments.
struct UsageError
{
    int id = 0;
    QStringList args;
};

struct Result
{
    std::optional<Parsed> parsed;
    UsageError error;
};

// The words after the program's name, the first of them the subcommand.
Result Parse(const std::vector<Command> &commands, const QStringList &words);

// A count option's value: a whole number from `least` on, decimal or 0x hexadecimal.
std::optional<qint64> CountValue(const QString &text, qint64 least = 0);

} // namespace CliArguments
