// The reading subcommands: info, read, find, scan, bookmarks.
#include "cli/CliCommands.h"

#include "bookmarks/BookmarkList.h"
#include "bookmarks/modINI.h"
#include "color/GbaColor.h"
#include "palfiles/PaletteFormats.h"
#include "rom/ColourSetSearch.h"
#include "rom/OffsetText.h"
#include "rom/PaletteFind.h"
#include "rom/StreamScan.h"
#include "toolkit/AppPaths.h"
#include "toolkit/StringIds.h"
#include "toolkit/Strings.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <functional>

namespace Cli {

namespace {

using namespace StringId;

// A bank with the palette in its first 16 cells, for the palette file writers.
PaletteBank bankOf(const PaletteCodes &codes)
{
    PaletteBank bank;
    std::copy(codes.cbegin(), codes.cend(), bank.begin());
    return bank;
}

// The first `count` lines of a text.
QByteArray firstLines(const QByteArray &text, int count)
{
    // end is the place just after the last line break found, or -1 once the text runs out, and
    // then the whole text is returned. For "a\nb\nc\n" and 2 lines it goes 0, 2, 4, and the first
    // four bytes are "a\nb\n". read asks for 4 + ColorCount lines, which is 20 for 16 colours.
    qsizetype end = 0;
    for (int line = 0; line < count && end >= 0; ++line) {
        end = text.indexOf('\n', end);
        if (end >= 0)
            ++end;
    }
    return end < 0 ? text : text.left(end);
}

} // namespace

int info(const Parsed &args, Writer &out)
{
    // A helper that opens or reads something gives its exit code through this variable when it
    // returns nothing, and the command passes that code on at once. It starts as Done, so a helper
    // that failed without setting it would pass for a success.
    int exit = CliOutput::Done;
    const std::optional<Rom> rom = openRom(args.positional.at(0), out, exit);
    if (!rom)
        return exit;
    // As the window tells a read-only ROM before Replace.
    const bool writable = !RomFile::isReadOnly(rom->path);
    const QString gameCode = QString::fromLatin1(rom->header.gameCode);
    const QString title = QString::fromLatin1(rom->header.title);
    out.document(QJsonObject{{QStringLiteral("game_code"), gameCode},
                             {QStringLiteral("title"), title},
                             {QStringLiteral("size"), rom->header.length},
                             {QStringLiteral("writable"), writable}},
                 {QStringLiteral("game_code"), QStringLiteral("title"), QStringLiteral("size"), QStringLiteral("writable")},
                 {{gameCode, title, QString::number(rom->header.length),
                   writable ? QStringLiteral("yes") : QStringLiteral("no")}});
    return CliOutput::Done;
}

int read(const Parsed &args, Writer &out)
{
    int exit = CliOutput::Done;
    const std::optional<Rom> rom = openRomAt(args, out, exit);
    if (!rom)
        return exit;
    // openRomAt has to set the offset whenever it gives back a ROM: the optional is dereferenced
    // below without a test.
    const std::optional<qint64> offset = rom->offset;
    const std::optional<ReadPalette> palette = readPaletteAt(*rom, *offset, args.has(QStringLiteral("lz77")), out, exit);
    if (!palette)
        return exit;

    // --json wins over --format, and codes is taken when neither is given.
    const QString format = out.json() ? QStringLiteral("json") : args.value(QStringLiteral("format"), QStringLiteral("codes"));
    const QString where = OffsetText::FromValue(*offset);
    if (format == QLatin1String("json")) {
        // With --format json but no --json, out is a text Writer; jsonWriter makes a JSON one over
        // the same streams, so both spellings print the same document.
        out.jsonWriter().document(QJsonObject{{QStringLiteral("offset"), where},
                                  {QStringLiteral("layout"), palette->layout},
                                  {QStringLiteral("colours"), codesJson(palette->codes)}},
                      {}, {});
    } else if (format == QLatin1String("rgb")) {
        QList<QStringList> rows;
        for (int c = 0; c < PaletteRecord::ColorCount; ++c) {
            const std::array<quint8, 3> rgb = ColorCodeToRgb(palette->codes[c]);
            rows.append({QString::number(c), palette->codes[c], QString::number(rgb[0]), QString::number(rgb[1]),
                         QString::number(rgb[2])});
        }
        out.document({}, {QStringLiteral("colour"), QStringLiteral("code"), QStringLiteral("red"), QStringLiteral("green"),
                          QStringLiteral("blue")},
                     rows);
    } else if (format == QLatin1String("jasc")) {
        out.raw(writeJascSinglePalette(bankOf(palette->codes), 1));
    } else if (format == QLatin1String("gpl")) {
        // The GIMP writer's header and this palette's lines.
        out.raw(firstLines(writeGimpPalette(bankOf(palette->codes), QString::fromLatin1(rom->header.gameCode)),
                           4 + PaletteRecord::ColorCount));
    } else if (format == QLatin1String("hex")) {
        QByteArray lines;
        for (const QString &code : palette->codes)
            lines += ColorCodeToRgbHex(code, false).toLatin1() + '\n';
        out.raw(lines);
    } else {
        // One row of 18 fields: the offset, the layout and 16 codes. The last column name,
        // colours, stands for all the fields from the third on.
        out.document({}, {QStringLiteral("offset"), QStringLiteral("layout"), QStringLiteral("colours")},
                     {QStringList{where, palette->layout} + codesList(palette->codes)});
    }
    return CliOutput::Done;
}

// Options and colours are checked before the ROM is opened, so a mistyped number is reported
// whatever the state of the ROM. Two searches follow: the exact one hands its rows on while it
// runs, the any-order one gathers and ranks them first. Both end in show, which does the
// filtering, the counting and the printing.
int find(const Parsed &args, Writer &out)
{
    std::optional<qint64> limit;
    std::optional<qint64> minimum;
    for (const auto &[name, value] : {std::pair{QStringLiteral("limit"), &limit}, std::pair{QStringLiteral("min"), &minimum}}) {
        if (!args.has(name))
            continue;
        *value = CliArguments::CountValue(args.value(name), 1);
        if (!*value)
            return usage(out, args.command, Str(CommandLine::BadNumber).arg(args.value(name), QLatin1String("--") + name));
    }
    int exit = CliOutput::Done;
    const std::optional<QStringList> colours = colourWords(args.positional.mid(1), out, exit);
    if (!colours)
        return exit;
    const QStringList &codes = *colours;
    // Sixteen is also the bound for the copy into grid below, which does not check its length.
    if (codes.isEmpty() || codes.size() > PaletteRecord::ColorCount)
        return usage(out, args.command, Str(CommandLine::ColourCount).arg(codes.size()));
    // At least more colours than were given would quietly mean all of them.
    if (minimum && *minimum > codes.size())
        return usage(out, args.command, Str(CommandLine::BadNumber).arg(args.value(QStringLiteral("min")), QStringLiteral("--min")));
    const std::optional<RomSource> opened = openRomSource(args.positional.at(0), out, exit);
    if (!opened)
        return exit;
    const Rom *rom = &opened->rom;
    const RomStream::FileSource &source = opened->source;
    const bool compressed = args.has(QStringLiteral("lz77"));
    // --tolerance and --min are passed only to the any-order search, so either one turns it on,
    // even --tolerance 0.
    const bool anyOrder = args.has(QStringLiteral("any-order")) || args.has(QStringLiteral("tolerance")) || minimum;

    // Each row written as the search hands it on, up to the limit.
    qint64 shown = 0;
    // The limit is kept here and not by the searches: once shown reaches it, further rows are
    // dropped unprinted.
    const auto show = [&](const PaletteFind::Row &row) {
        if (limit && shown >= *limit)
            return;
        // The any-order search is not told about --lz77, so its raw rows are left out here; the
        // exact search gets compressed as an argument. This has to come before the count: with
        // --limit 2 and the rows raw, lz77, raw, literal, the lz77 and literal rows are shown, and
        // the raw ones use up nothing.
        if (anyOrder && compressed && row.layout == PaletteFind::Layout::Raw)
            return;
        ++shown;
        const QString where = OffsetText::FromValue(row.offset);
        const QString layout = row.layout == PaletteFind::Layout::Raw    ? QStringLiteral("raw")
                             : row.layout == PaletteFind::Layout::Lz77   ? QStringLiteral("lz77")
                                                                         : QStringLiteral("literal");
        const PaletteCodes colours = PaletteFind::CodesOf(row);
        out.item(QJsonObject{{QStringLiteral("offset"), where},
                             {QStringLiteral("layout"), layout},
                             {QStringLiteral("matched"), int(row.matched)},
                             {QStringLiteral("colours"), codesJson(colours)}},
                 QStringList{where, layout, QString::number(row.matched)} + codesList(colours));
    };
    out.beginList(QStringLiteral("matches"),
                  {QStringLiteral("offset"), QStringLiteral("layout"), QStringLiteral("matched"), QStringLiteral("colours")});
    PaletteFind::Outcome outcome;
    if (anyOrder) {
        ColourSetSearch::Query query;
        for (const QString &code : codes)
            query.colours.push_back(quint16(GbaValue(code)));
        query.tolerance = args.value(QStringLiteral("tolerance"), QStringLiteral("0")).toInt();
        query.minimum = int(minimum.value_or(0));
        // The ranking needs the whole search to have ended, so the rows are held here and shown
        // afterwards. When the search fails, those it had already put here are still shown ahead
        // of the error.
        ColourSetSearch::RankedRows rows;
        outcome = ColourSetSearch::Search(source, query, rows, nullptr, searchSplit());
        for (const PaletteFind::Row &row : rows.ranked())
            show(row);
    } else {
        PaletteCodes grid;
        std::copy(codes.cbegin(), codes.cend(), grid.begin());
        struct Streamed : PaletteFind::Sink
        {
            // A local struct cannot use the function's local variables, so the sink carries show
            // as a member. The copy still captures by reference and counts in the same shown.
            std::function<void(const PaletteFind::Row &)> show;
            void take(const PaletteFind::Row &row) override { show(row); }
        } sink;
        sink.show = show;
        outcome = PaletteFind::FindAll(source, grid, compressed, sink, nullptr, searchSplit());
    }
    // Closed before the outcome is looked at, so that stdout holds a whole JSON document even when
    // the search failed; the error goes to stderr and the exit code tells.
    out.endList();
    if (!outcome.ok) {
        out.error(readFailure(rom->path, FileIo::PathKind::Regular, outcome.error));
        return CliOutput::InputOutput;
    }
    if (shown == 0) {
        out.error(CliOutput::namingFile(rom->path, Str(Main::PaletteNotFound)));
        return CliOutput::NothingFound;
    }
    return CliOutput::Done;
}

int scan(const Parsed &args, Writer &out)
{
    StreamScan::Options options;
    for (const auto &[name, limit] : {std::pair{QStringLiteral("min-size"), &options.minSize},
                                      std::pair{QStringLiteral("max-size"), &options.maxSize}}) {
        if (!args.has(name))
            continue;
        const std::optional<qint64> value = CliArguments::CountValue(args.value(name), 1);
        // Each limit may be at most 0xFFFFFF, which is 16777215; more is a usage error, as is text
        // that gives no count.
        if (!value || *value > 0xFFFFFF)
            return usage(out, args.command, Str(CommandLine::BadNumber).arg(args.value(name), QLatin1String("--") + name));
        *limit = *value;
    }
    // Tested after the loop, so that one given limit is also held against the other's default: by
    // the help text that is 65536 for the largest size, so --min-size 70000 alone is refused.
    // Equal limits pass.
    if (options.minSize > options.maxSize) {
        return usage(out, args.command,
                     Str(CommandLine::BadNumber).arg(args.value(QStringLiteral("min-size")), QStringLiteral("--min-size")));
    }
    int exit = CliOutput::Done;
    const std::optional<RomSource> opened = openRomSource(args.positional.at(0), out, exit);
    if (!opened)
        return exit;
    const Rom *rom = &opened->rom;
    const RomStream::FileSource &source = opened->source;
    out.beginList(QStringLiteral("streams"),
                  {QStringLiteral("offset"), QStringLiteral("length"), QStringLiteral("decoded_size"), QStringLiteral("kind")});
    // Streams are written from inside the scan, before its result is known. A read error part way
    // leaves the rows already printed in place, and exit code 4 marks the list as incomplete.
    const StreamScan::Result result = StreamScan::Scan(source, options, [&](const StreamScan::Stream &stream) {
        const QString where = OffsetText::FromValue(stream.offset);
        const QString kind = StreamScan::KindName(stream.kind);
        out.item(QJsonObject{{QStringLiteral("offset"), where},
                             {QStringLiteral("length"), stream.length},
                             {QStringLiteral("decoded_size"), stream.decodedSize},
                             {QStringLiteral("kind"), kind}},
                 {where, QString::number(stream.length), QString::number(stream.decodedSize), kind});
        return true;
    });
    out.endList();
    if (!result.ok) {
        out.error(readFailure(rom->path, FileIo::PathKind::Regular, result.error));
        return CliOutput::InputOutput;
    }
    if (result.found == 0) {
        out.error(CliOutput::namingFile(rom->path, Str(CommandLine::NoStreams)));
        return CliOutput::NothingFound;
    }
    return CliOutput::Done;
}

// The ROM is opened only for its game code, which picks the bookmarks to list from the file. The
// descriptions are the keys found there and the offsets are their values.
int bookmarks(const Parsed &args, Writer &out)
{
    int exit = CliOutput::Done;
    const std::optional<Rom> rom = openRom(args.positional.at(0), out, exit);
    if (!rom)
        return exit;
    const QString file = args.has(QStringLiteral("file")) ? args.value(QStringLiteral("file"))
                                                          : bookmarkFilePath(AppPaths::dataDir());
    const QString game = QString::fromLatin1(rom->header.gameCode);
    // A bookmark file that is there but cannot be read is not one without bookmarks.
    const FileIo::PathKind kind = FileIo::kindOf(file);
    // A missing file goes on and ends as a game without bookmarks, with exit code 1; a path that
    // is there but is not a regular file ends with 4.
    if (kind != FileIo::PathKind::Missing && kind != FileIo::PathKind::Regular) {
        out.error(readFailure(file, kind, QString()));
        return CliOutput::InputOutput;
    }
    // No read has been tried yet, so there is no system error to report; the text for EACCES is
    // given as the reason.
    if (kind == FileIo::PathKind::Regular && !QFileInfo(file).isReadable()) {
        out.error(readFailure(file, kind, FileIo::errorText(EACCES)));
        return CliOutput::InputOutput;
    }
    const QStringList descriptions = SortedBookmarkEntries(ListIniKeys(file, game));
    out.beginList(QStringLiteral("bookmarks"), {QStringLiteral("description"), QStringLiteral("offset"), QStringLiteral("layout")});
    for (const QString &description : descriptions) {
        // The offset is passed on as ReadIniValue gives it, without going through OffsetText as
        // the other commands' offsets do.
        const QString offset = ReadIniValue(file, game, description, QString());
        const QString layout = isCompressedBookmark(description) ? QStringLiteral("lz77") : QStringLiteral("raw");
        out.item(QJsonObject{{QStringLiteral("description"), description},
                             {QStringLiteral("offset"), offset},
                             {QStringLiteral("layout"), layout}},
                 {description, offset, layout});
    }
    out.endList();
    if (descriptions.isEmpty()) {
        out.error(Str(CommandLine::NoBookmarks).arg(QDir::toNativeSeparators(file), game));
        return CliOutput::NothingFound;
    }
    return CliOutput::Done;
}

} // namespace Cli
