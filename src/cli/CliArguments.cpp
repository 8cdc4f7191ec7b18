/*
 * Turns the words of a command line into a checked Parsed, or into the id and arguments of a
 * message. Parse first finds the subcommand, then walks the words once, sorting them into
 * positional arguments and options by that subcommand's description, and counts the positional
 * arguments last. The first problem met ends the parse, and a Result without parsed is the sign of
 * a refusal.
 */
#include "cli/CliArguments.h"

#include "toolkit/StringIds.h"

namespace CliArguments {

namespace {

const Option *findOption(const Command &command, const QString &name)
{
    for (const Option &option : command.options) {
        if (option.name == name)
            return &option;
    }
    return nullptr;
}

// A bare "--" is not an option word, nor is a word with a single dash, so "-5" can be a positional
// argument or an option's value.
bool isOptionWord(const QString &word) { return word.startsWith(QLatin1String("--")) && word.size() > 2; }

Result refusal(int id, const QStringList &args)
{
    Result result;
    result.error = UsageError{id, args};
    return result;
}

} // namespace

Result Parse(const std::vector<Command> &commands, const QStringList &words)
{
    using namespace StringId::CommandLine;
    if (words.isEmpty())
        return refusal(NoCommand, {});
    const Command *command = nullptr;
    for (const Command &candidate : commands) {
        if (candidate.name == words.first())
            command = &candidate;
    }
    if (!command)
        return refusal(UnknownCommand, {words.first()});

    Parsed parsed;
    parsed.command = command->name;
    bool optionsEnded = false;
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString &word = words.at(i);
        if (optionsEnded || !isOptionWord(word)) {
            // The first "--" met here is dropped and makes the words after it positional, even
            // those that look like options.
            if (word == QLatin1String("--") && !optionsEnded) {
                optionsEnded = true;
                continue;
            }
            parsed.positional.append(word);
            continue;
        }
        QString name = word.mid(2);
        std::optional<QString> inlineValue;
        // Split at the first "=", so "--name=a=b" has the value "a=b". "--name=" has an empty
        // value, which still counts as given.
        if (const qsizetype equals = name.indexOf(u'='); equals >= 0) {
            inlineValue = name.mid(equals + 1);
            name.truncate(equals);
        }
        // Tested before the lookup, so no subcommand has to list it. The walk goes on, and a wrong
        // option later is still refused.
        if (name == QLatin1String("help")) {
            parsed.help = true;
            continue;
        }
        const Option *option = findOption(*command, name);
        if (!option)
            return refusal(UnknownOption, {QLatin1String("--") + name, command->name});
        switch (option->kind) {
        case OptionKind::Flag:
            if (inlineValue)
                return refusal(FlagTakesNoValue, {QLatin1String("--") + name});
            if (!parsed.flags.contains(name))
                parsed.flags.append(name);
            break;
        case OptionKind::Value: {
            QString value;
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < words.size() && !isOptionWord(words.at(i + 1))) {
                value = words.at(++i);
            } else {
                return refusal(OptionNeedsValue, {QLatin1String("--") + name});
            }
            if (!option->choices.isEmpty() && !option->choices.contains(value))
                return refusal(BadChoice, {value, QLatin1String("--") + name, option->choices.join(QLatin1String(", "))});
            // Assigned, not appended: when the option is repeated, the last value counts.
            parsed.values[name] = {value};
            break;
        }
        case OptionKind::List: {
            // Creates the entry on first use and finds it again on a repeat, so the values of
            // repeated lists add up.
            QStringList &values = parsed.values[name];
            if (inlineValue)
                values.append(*inlineValue);
            while (i + 1 < words.size() && !isOptionWord(words.at(i + 1)))
                values.append(words.at(++i));
            if (values.isEmpty())
                return refusal(OptionNeedsValue, {QLatin1String("--") + name});
            break;
        }
        }
    }
    // Returned before the positional arguments are counted, so help can be asked for without them.
    if (parsed.help) {
        Result result;
        result.parsed = parsed;
        return result;
    }
    // The number given is also the index of the first one missing: with two required and one
    // given, at(1) is named.
    if (parsed.positional.size() < command->positional.size())
        return refusal(MissingArgument, {command->positional.at(parsed.positional.size()), command->name});
    if (!command->morePositional && parsed.positional.size() > command->positional.size())
        return refusal(ExtraArgument, {parsed.positional.at(command->positional.size()), command->name});
    Result result;
    result.parsed = parsed;
    return result;
}

std::optional<qint64> CountValue(const QString &text, qint64 least)
{
    bool ok = false;
    const QString trimmed = text.trimmed();
    // "0x10" is 16 and "10" is ten. A bare "0x", trailing letters or a number too large for 64
    // bits leave ok false.
    const qint64 value = trimmed.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? trimmed.mid(2).toLongLong(&ok, 16)
                                                                                      : trimmed.toLongLong(&ok, 10);
    if (!ok || value < least)
        return std::nullopt;
    return value;
}

} // namespace CliArguments
