// The command table, the help texts and the dispatch.
#include "cli/CliCommands.h"

#include "toolkit/StringIds.h"
#include "toolkit/Strings.h"

namespace Cli {

namespace {

using CliArguments::Command;
using CliArguments::Option;
using CliArguments::OptionKind;

Option flag(const char *name) { return Option{QString::fromLatin1(name), OptionKind::Flag, {}}; }
// For an option with free text, such as find's --min, the choices stay empty and the command
// checks the text itself.
Option value(const char *name, const QStringList &choices = {})
{
    return Option{QString::fromLatin1(name), OptionKind::Value, choices};
}
Option list(const char *name) { return Option{QString::fromLatin1(name), OptionKind::List, {}}; }

// helpText puts this after each help text. The numbers repeat CliOutput::Exit by hand, so a new or
// changed code has to be entered in both places.
const char *const exitCodes =
    "Exit codes:\n"
    "  0  done\n"
    "  1  nothing found\n"
    "  2  usage error (unknown command or option, a bad offset, colour or number)\n"
    "  3  refused (does not fit, read-only, overlaps, no palette there)\n"
    "  4  input/output error (a file that cannot be read or written)\n";

struct Help
{
    const char *command;
    const char *text;
};

// The names have to be spelt as in commands(), and the options kept in step with it by hand:
// nothing ties the two tables together, and a command without a text here would get an empty
// answer to --help. Each text ends with a line break, because helpText adds one more to leave a
// blank line before the exit codes.
const Help helps[] = {
    {"", "Usage: zixara-cli COMMAND [ARGUMENTS] [OPTIONS]\n"
         "\n"
         "Reads, finds and writes the 16-colour palettes of a GBA ROM, with the same rules as\n"
         "the Zixara window.\n"
         "\n"
         "Commands:\n"
         "  info       the game code, title, size and whether the ROM is writable\n"
         "  read       the palette at an offset\n"
         "  find       every place that holds the given colours\n"
         "  scan       every LZ77 stream that decodes\n"
         "  write      a palette written at an offset, as Replace writes it\n"
         "  export     the palette (or bank) at an offset into a palette file\n"
         "  apply      a pack of palettes written all at once, or none of them\n"
         "  bookmarks  the game's bookmarks\n"
         "\n"
         "zixara-cli COMMAND --help shows a command's arguments. --json on any command prints one\n"
         "JSON document; without it the output is tab-separated lines under a '#' header.\n"
         "Offsets are hexadecimal: 1000, 0x1000, $1000, or a ROM address 08001000.\n"
         "Colours are GBA codes as the boxes show them (E003), #RRGGBB, or 0x7C1F (red in the\n"
         "low bits).\n"
         "\n"
         "  --help     this text\n"
         "  --version  the program's version\n"},
    {"info", "Usage: zixara-cli info ROM [--json]\n"
             "\n"
             "The ROM's game code (4 bytes at 0xAC), internal title (12 bytes at 0xA0), size in\n"
             "bytes and whether it can be written.\n"
             "JSON: {\"game_code\", \"title\", \"size\", \"writable\"}\n"},
    {"read", "Usage: zixara-cli read ROM OFFSET [--lz77] [--format codes|rgb|jasc|gpl|hex|json] [--json]\n"
             "\n"
             "The palette at OFFSET as Load reads it: 32 raw bytes, or with --lz77 the LZ77 stream\n"
             "there (a literal record, or a stream with back-references; the palette is its first\n"
             "32 decoded bytes).\n"
             "  codes  (default) offset, layout and the 16 codes, tab-separated\n"
             "  rgb    one line a colour: index, code, red, green, blue\n"
             "  jasc   a JASC palette of the 16 colours\n"
             "  gpl    a GIMP palette of the 16 colours\n"
             "  hex    one RRGGBB line a colour\n"
             "  json   as --json: {\"offset\", \"layout\", \"colours\"}, layout raw, literal or lz77\n"},
    {"find", "Usage: zixara-cli find ROM COLOURS... [--lz77] [--any-order] [--tolerance 0|1|2]\n"
             "                       [--min N] [--limit N] [--json]\n"
             "\n"
             "Every place that holds the colours, in offset order: raw, or with --lz77 in a literal\n"
             "record or a stream. With --any-order the colours may stand in any order and the places\n"
             "are ranked as the results window ranks them; --tolerance lets each channel differ by\n"
             "up to that many steps and --min N takes places holding at least N of the colours.\n"
             "--limit N stops after N places.\n"
             "JSON: {\"matches\": [{\"offset\", \"layout\", \"matched\", \"colours\"}, ...]}\n"},
    {"scan", "Usage: zixara-cli scan ROM [--min-size N] [--max-size N] [--json]\n"
             "\n"
             "Every LZ77 stream that decodes within the ROM, decoding to N bytes or more (32) and no\n"
             "more than N (65536): its offset, stream length, decoded size and a guess of what it\n"
             "is (palette16, palette256, tiles or data). Written as found.\n"
             "JSON: {\"streams\": [{\"offset\", \"length\", \"decoded_size\", \"kind\"}, ...]}\n"},
    {"write", "Usage: zixara-cli write ROM OFFSET (--colours C... | --file PALETTE [--type T]) [--lz77]\n"
              "                        [--dry-run] [--force] [--json]\n"
              "\n"
              "Writes 16 colours at OFFSET as Replace does: 32 raw bytes, or with --lz77 into the\n"
              "stream there (a literal record keeps its layout; another stream is encoded again and\n"
              "written only when it fits the old one's bytes). The stream is read back and checked;\n"
              "the old bytes are put back when it is not the one written. A palette file gives its\n"
              "first 16 colours, read by what it holds (--type is tried first: own, act, jasc, tpl,\n"
              "gpl, jasc16, hex, or png for the colour table of an indexed PNG).\n"
              "  --dry-run  prints the bytes that would change and writes nothing\n"
              "  --force    writes into a read-only ROM, or over a palette with a colour whose bit\n"
              "             15 is set\n"
              "JSON: {\"written\": [{\"offset\", \"layout\", \"span\", \"bytes\"}], \"refused\": [{\"offset\",\n"
              "\"reason\"}]}; span is {\"offset\", \"length\"} of the bytes written\n"},
    {"export", "Usage: zixara-cli export ROM OFFSET OUT [--lz77] [--bank]\n"
               "                         [--type own|act|jasc|tpl|gpl|jasc16]\n"
               "\n"
               "Writes the palette at OFFSET into the palette file OUT, by the type's writer (by OUT's\n"
               "extension when no --type is given: .act, .tpl, .pal jasc, anything else own). With\n"
               "--bank the bank holds the 16 palettes from OFFSET on, each the next one as Load Next\n"
               "Palette steps (32 bytes on, or with --lz77 the next stream). The file is replaced\n"
               "whole or not at all.\n"},
    {"apply", "Usage: zixara-cli apply ROM PACK [--out NEW_ROM] [--force] [--json]\n"
              "\n"
              "Writes every palette of the pack, or none. Every entry is checked first (its colours or\n"
              "file readable, it fits, no two entries overlap); then they are written one by one,\n"
              "and when one fails the ones already written are put back. With --out the ROM is\n"
              "copied and only the copy is changed; the copy takes NEW_ROM's place only when all\n"
              "were written.\n"
              "The pack: {\"palettes\": [{\"offset\": \"00001000\", \"layout\": \"raw\", \"colours\": [16\n"
              "codes]}, {\"offset\": \"00003000\", \"layout\": \"lz77\", \"file\": \"hero.pal\"}, ...]}; a\n"
              "relative file is read from the pack's folder.\n"
              "JSON: as write\n"},
    {"bookmarks", "Usage: zixara-cli bookmarks ROM [--file Bookmarks.ini] [--json]\n"
                  "\n"
                  "The bookmarks of the ROM's game, sorted as the bookmark lists show them: description,\n"
                  "offset and layout (lz77 for a description that starts with <C>). The file is the\n"
                  "program's own Bookmarks.ini unless --file names another.\n"
                  "JSON: {\"bookmarks\": [{\"description\", \"offset\", \"layout\"}, ...]}\n"},
};

} // namespace

// The grammar that run hands to CliArguments::Parse: for each command its name, its positional
// arguments, whether the last of them repeats, and its options. Only find repeats: after ROM it
// takes a run of colours, which it reads as positional.mid(1). A new command needs a row here, a
// text in helps and a function in runs, under the same name.
const std::vector<Command> &commands()
{
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid. Being local also means that typeWords is not called before main by this table. write
    // passes false and export true: by the help texts, export takes the types that can be written,
    // while write also reads hex and png.
    static const std::vector<Command> table = {
        {QStringLiteral("info"), {QStringLiteral("ROM")}, false, {flag("json")}},
        {QStringLiteral("read"),
         {QStringLiteral("ROM"), QStringLiteral("OFFSET")},
         false,
         {flag("json"), flag("lz77"),
          value("format", {QStringLiteral("codes"), QStringLiteral("rgb"), QStringLiteral("jasc"),
                           QStringLiteral("gpl"), QStringLiteral("hex"), QStringLiteral("json")})}},
        {QStringLiteral("find"),
         {QStringLiteral("ROM"), QStringLiteral("COLOURS")},
         true,
         {flag("json"), flag("lz77"), flag("any-order"),
          value("tolerance", {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}), value("min"),
          value("limit")}},
        {QStringLiteral("scan"), {QStringLiteral("ROM")}, false, {flag("json"), value("min-size"), value("max-size")}},
        {QStringLiteral("write"),
         {QStringLiteral("ROM"), QStringLiteral("OFFSET")},
         false,
         {flag("json"), flag("lz77"), flag("dry-run"), flag("force"), list("colours"), value("file"),
          value("type", typeWords(false))}},
        {QStringLiteral("export"),
         {QStringLiteral("ROM"), QStringLiteral("OFFSET"), QStringLiteral("OUT")},
         false,
         {flag("lz77"), flag("bank"), value("type", typeWords(true))}},
        {QStringLiteral("apply"),
         {QStringLiteral("ROM"), QStringLiteral("PACK")},
         false,
         {flag("json"), flag("force"), value("out")}},
        {QStringLiteral("bookmarks"), {QStringLiteral("ROM")}, false, {flag("json"), value("file")}},
    };
    return table;
}

// Looks the command up in helps from the top and joins its text with the exit codes. A name that
// is not in the table gives a null string, not an error; run asks only for the general text or for
// a command the parser accepted.
QString helpText(const QString &command)
{
    for (const Help &help : helps) {
        if (command == QLatin1String(help.command))
            return QString::fromLatin1(help.text) + u'\n' + QString::fromLatin1(exitCodes);
    }
    return QString();
}

// Each arg() fills the lowest-numbered marker left, so the order of the calls is the order of the
// parts: 1, 2 and 3 give "zixara-cli 1.2.3".
QString versionText()
{
    return QStringLiteral("zixara-cli %1.%2.%3\n").arg(ZIXARA_VERSION_MAJOR).arg(ZIXARA_VERSION_MINOR).arg(ZIXARA_VERSION_PATCH);
}

// Reports a usage error and gives back its exit code, so that a command can end with return
// usage(...). With a command named, a hint filled with that name follows on the same line; without
// one the message stands alone, as there is no command whose help could be pointed to.
int usage(Writer &out, const QString &command, const QString &message)
{
    out.error(command.isEmpty() ? message
                                : message + u' ' + Str(StringId::CommandLine::HelpHint).arg(command));
    return CliOutput::Usage;
}

// One run of the program, from its words to the exit code. The streams are passed in, and all
// printing here goes through a Writer over them. The order of the steps matters: a lone help or
// version word first, then the parse, then a command's own --help, and last the command itself.
int run(const QStringList &words, std::FILE *stdoutFile, std::FILE *stderrFile)
{
    // Only a lone word counts here. "scan --help" has two words and goes on to the parser, which
    // sets args.help.
    if (words.size() == 1 && (words.first() == QLatin1String("--help") || words.first() == QLatin1String("help"))) {
        Writer(false, stdoutFile, stderrFile).raw(helpText(QString()).toUtf8());
        return CliOutput::Done;
    }
    if (words.size() == 1 && words.first() == QLatin1String("--version")) {
        Writer(false, stdoutFile, stderrFile).raw(versionText().toUtf8());
        return CliOutput::Done;
    }
    const CliArguments::Result parsed = CliArguments::Parse(commands(), words);
    // Without a parse result the flags are unknown, so a usage error gets a text Writer even when
    // --json was among the words. Testing parsed.parsed first also keeps an empty result from
    // being dereferenced.
    const bool json = parsed.parsed && parsed.parsed->flags.contains(QLatin1String("json"));
    Writer out(json, stdoutFile, stderrFile);
    if (!parsed.parsed) {
        QString message = Str(parsed.error.id);
        for (const QString &arg : parsed.error.args)
            message = message.arg(arg);
        // For these two errors there is no command to name: the first word is not one, or there
        // may be no word at all, and first() must not be called on an empty list. For other errors
        // the first word is taken as the command, and usage adds the hint to its help.
        const bool known = parsed.error.id != StringId::CommandLine::UnknownCommand
                           && parsed.error.id != StringId::CommandLine::NoCommand;
        return usage(out, known ? words.first() : QString(), message);
    }
    const Parsed &args = *parsed.parsed;
    // Comes before the dispatch, so --help never opens a ROM or writes a file. The text goes out
    // through raw, as plain text even beside --json.
    if (args.help) {
        out.raw(helpText(args.command).toUtf8());
        return CliOutput::Done;
    }
    using Run = int (*)(const Parsed &, Writer &);
    // The functions share one signature: they take the parsed words and the Writer, and what they
    // return becomes the program's exit code.
    static const std::pair<const char *, Run> runs[] = {
        {"info", info},   {"read", read},     {"find", find},   {"scan", scan},
        {"write", write}, {"export", exportPalette}, {"apply", apply}, {"bookmarks", bookmarks},
    };
    for (const auto &[name, function] : runs) {
        if (args.command == QLatin1String(name))
            return function(args, out);
    }
    // Reached only if the parser accepts a name that runs lacks. The two tables hold the same
    // eight names; a command added to commands() alone would end here with exit code 2 and no
    // message.
    return CliOutput::Usage;
}

} // namespace Cli
