// What the subcommands share: opening the ROM, offsets, colours and palette files, the
// palette at an offset.
#include "cli/CliCommands.h"

#include "color/ColorText.h"
#include "io/FileIo.h"
#include "palfiles/PaletteFile.h"
#include "palfiles/PaletteFormats.h"
#include "rom/OffsetText.h"
#include "toolkit/FileMessages.h"
#include "toolkit/StringIds.h"
#include "toolkit/Strings.h"

#include <QDir>
#include <cerrno>

namespace Cli {

namespace {

using namespace StringId;

// The words of the types, in the order of the dialogs' type lists (FilterIndex 1 on).
const char *const types[] = {"own", "act", "jasc", "tpl", "gpl", "jasc16", "hex", "png"};

// The colours of a word, between runs of ASCII white space, commas and semicolons (the
// separators of a grid's codes copied out), without a regular expression: compiling one costs
// more than the rest of reading the words.
QStringList splitColours(const QString &word)
{
    // Words are cut out between start, the first character of the open word, and the separator
    // that ends it; start is -1 while no word is open. With "1F,3E" the comma at 2 closes "1F",
    // and the end at 5 closes "3E".
    QStringList colours;
    qsizetype start = -1;
    // The loop runs one place past the end and takes a space there, so a word that reaches the end
    // is closed like the others.
    for (qsizetype at = 0; at <= word.size(); ++at) {
        const char16_t c = at < word.size() ? word.at(at).unicode() : u' ';
        // The range from tab to carriage return also takes in line feed, vertical tab and form
        // feed.
        const bool separator = c == u' ' || (c >= u'\t' && c <= u'\r') || c == u',' || c == u';';
        if (!separator && start < 0)
            start = at;
        // A separator with no word open adds nothing, so a run such as ", " gives no empty colour,
        // and a text of separators alone gives an empty list.
        if (separator && start >= 0) {
            colours.append(word.mid(start, at - start));
            start = -1;
        }
    }
    return colours;
}

} // namespace

// Builds the message for a failed read. A path that notAFileMessage has words for gets those;
// otherwise it is the general message with the cause after it.
QString readFailure(const QString &path, FileIo::PathKind kind, const QString &error)
{
    const QString notAFile = notAFileMessage(path, kind);
    if (!notAFile.isEmpty())
        return notAFile;
    // A missing path gets the system's own words for ENOENT, whatever error holds.
    const QString words = kind == FileIo::PathKind::Missing ? FileIo::errorText(ENOENT) : error;
    const QString message = Str(Message::CannotReadFile).arg(QDir::toNativeSeparators(path));
    return words.isEmpty() ? message : message + u' ' + words;
}

// Failures here and in the helpers below go the same way: the message to out, the code to exit,
// and an empty result. Success leaves exit alone, so the caller sets it beforehand.
std::optional<Rom> openRom(const QString &path, Writer &out, int &exit)
{
    // The offset stays empty here; openRomAt fills it in.
    Rom rom{path, RomFile::readHeader(path), std::nullopt};
    if (!rom.header.ok) {
        out.error(readFailure(path, rom.header.kind, rom.header.error));
        exit = CliOutput::InputOutput;
        return std::nullopt;
    }
    // What Open ROM refuses is no ROM here either.
    if (!RomFile::IsRomLength(rom.header.length)) {
        out.error(CliOutput::namingFile(path, Str(Message::RomTooShort)));
        exit = CliOutput::Refused;
        return std::nullopt;
    }
    return rom;
}

// Needs two positional words, the ROM and then the offset. On success rom->offset is set, so
// callers may dereference it.
std::optional<Rom> openRomAt(const Parsed &args, Writer &out, int &exit)
{
    std::optional<Rom> rom = openRom(args.positional.at(0), out, exit);
    if (!rom)
        return std::nullopt;
    // The ROM is opened first because reading the offset's notation takes the ROM's length.
    rom->offset = offsetValue(args.positional.at(1), rom->header.length);
    if (!rom->offset) {
        exit = usage(out, args.command, Str(CommandLine::BadOffset).arg(args.positional.at(1)));
        return std::nullopt;
    }
    return rom;
}

// The header goes through openRom first, so a path that is no ROM gets the same messages as
// elsewhere before the source for searching is opened.
std::optional<RomSource> openRomSource(const QString &path, Writer &out, int &exit)
{
    const std::optional<Rom> rom = openRom(path, out, exit);
    if (!rom)
        return std::nullopt;
    RomSource opened{*rom, RomStream::FileSource(path)};
    if (!opened.source.isValid()) {
        out.error(CliOutput::namingFile(path, opened.source.error()));
        exit = CliOutput::InputOutput;
        return std::nullopt;
    }
    return opened;
}

// Sets the chunk size alone and leaves the other options at their defaults. main.cpp gives the
// allocator the same SearchChunk as its threshold for separate pages, so the two change together.
RomStream::Options searchSplit()
{
    RomStream::Options split;
    split.chunkSize = SearchChunk;
    return split;
}

// The value is read as 32 bits unsigned and widened to 64, so adding a length to an offset near
// the top does not wrap round.
std::optional<qint64> offsetValue(const QString &text, qint64 romLength)
{
    const std::optional<quint32> value = OffsetText::Value(OffsetText::FromNotation(text, romLength));
    if (!value)
        return std::nullopt;
    return qint64(*value);
}

std::optional<ReadPalette> readPaletteAt(const Rom &rom, qint64 offset, bool compressed, Writer &out, int &exit)
{
    const QString where = OffsetText::FromValue(offset);
    // The length of a compressed stream is not known before decoding, so the read asks for the
    // longest one; a raw palette has a fixed size.
    const RomFile::RomRead read =
        RomFile::readAt(rom.path, offset, compressed ? PaletteRecord::MaxStreamSize : PaletteRecord::RawSize);
    if (!read.ok) {
        out.error(readFailure(rom.path, read.kind, read.error));
        exit = CliOutput::InputOutput;
        return std::nullopt;
    }
    // A read that succeeds may still hold no palette. The exit codes then differ: Refused for a
    // raw palette, NothingFound for a compressed one.
    if (!compressed) {
        const std::optional<PaletteCodes> codes = PaletteRecord::DecodeRawPalette(read.bytes);
        if (!codes) {
            out.error(CliOutput::namingFile(rom.path, Str(CommandLine::NoPaletteThere).arg(where).arg(rom.header.length)));
            exit = CliOutput::Refused;
            return std::nullopt;
        }
        return ReadPalette{*codes, QStringLiteral("raw")};
    }
    // A stream that decodes to a palette is decoded once; the rest is read as Load reads it.
    const std::optional<PaletteRecord::PaletteStream> stream = PaletteRecord::DecodePaletteStream(read.bytes);
    // The looser reading by layout is tried only when no stream decodes, so a proper stream takes
    // precedence.
    const std::optional<PaletteCodes> codes =
        stream ? std::optional<PaletteCodes>(stream->codes) : PaletteRecord::ReadCompressedLayout(read.bytes);
    if (!codes) {
        out.error(CliOutput::namingFile(rom.path, where + QLatin1String(": ") + Str(Main::NoCompressedPaletteAtOffset)));
        exit = CliOutput::NothingFound;
        return std::nullopt;
    }
    // Where no stream decodes, Load reads the colour places of a record.
    const bool literal = PaletteRecord::IsLiteralRecord(read.bytes) || !stream;
    // The layout is "lz77" only when a stream decoded and the bytes are not a literal record; in
    // the other cases it is "literal".
    return ReadPalette{*codes, literal ? QStringLiteral("literal") : QStringLiteral("lz77")};
}

QJsonArray codesJson(const PaletteCodes &codes)
{
    QJsonArray array;
    for (const QString &code : codes)
        array.append(code);
    return array;
}

QStringList codesList(const PaletteCodes &codes) { return QStringList(codes.cbegin(), codes.cend()); }

// All or nothing: the first bad colour ends the reading, and the codes before it are dropped. The
// number of colours is not checked here, so no words give an empty list.
std::optional<QStringList> colourWords(const QStringList &words, Writer &out, int &exit)
{
    // A word may also carry several colours, as a grid's codes copied out do.
    QStringList codes;
    for (const QString &word : words) {
        for (const QString &colour : splitColours(word)) {
            const std::optional<QString> code = ColorCodeFromText(colour);
            if (!code) {
                out.error(Str(CommandLine::BadColour).arg(colour));
                exit = CliOutput::Usage;
                return std::nullopt;
            }
            codes.append(*code);
        }
    }
    return codes;
}

std::optional<PaletteCodes> codesFromWords(const QStringList &words, Writer &out, int &exit)
{
    const std::optional<QStringList> colours = colourWords(words, out, exit);
    if (!colours)
        return std::nullopt;
    // The count must be exact before the copy below: codes has a fixed size, so more colours would
    // run past its end and fewer would leave cells unset.
    if (colours->size() != PaletteRecord::ColorCount) {
        out.error(Str(CommandLine::ColourCount).arg(colours->size()));
        exit = CliOutput::Usage;
        return std::nullopt;
    }
    PaletteCodes codes;
    std::copy(colours->cbegin(), colours->cend(), codes.begin());
    return codes;
}

std::optional<PaletteCodes> codesFromFile(const QString &path, int type, Writer &out, int &exit)
{
    // readPaletteFile sets kind, which the message after a failure needs to tell one cause from
    // another.
    FileIo::PathKind kind = FileIo::PathKind::Missing;
    const std::optional<QByteArray> bytes = readPaletteFile(path, kind);
    if (!bytes) {
        out.error(palettePathMessage(path, kind, Message::CannotReadPaletteFile));
        exit = CliOutput::InputOutput;
        return std::nullopt;
    }
    // Type 0, which typeIndex gives for a word it does not know, is read as type 1, "own".
    const PaletteRead read = readPalette(*bytes, type > 0 ? type : 1);
    if (!read) {
        out.error(Str(Main::InvalidPaletteLoaded) + u' ' + paletteRejectionText(path, read));
        exit = CliOutput::Refused;
        return std::nullopt;
    }
    // As the import fills the changed palette on screen: from its first cell.
    PaletteBank bank;
    placeColors(bank, read.colors, 1);
    // A file with fewer colours than a palette is refused; one with more passes, and only its
    // first ColorCount colours are used.
    if (read.colors.size() < PaletteRecord::ColorCount) {
        out.error(Str(CommandLine::FileColourCount).arg(QDir::toNativeSeparators(path)).arg(read.colors.size()));
        exit = CliOutput::Refused;
        return std::nullopt;
    }
    PaletteCodes codes;
    std::copy_n(bank.cbegin(), PaletteRecord::ColorCount, codes.begin());
    return codes;
}

// The result counts from 1, as paletteFormat does, which leaves 0 free for a word that matches no
// type. Letter case counts.
int typeIndex(const QString &word)
{
    for (int i = 0; i < int(std::size(types)); ++i) {
        if (word == QLatin1String(types[i]))
            return i + 1;
    }
    return 0;
}

QStringList typeWords(bool writersOnly)
{
    QStringList words;
    for (int i = 0; i < int(std::size(types)); ++i) {
        // The place in types plus 1 is the index of the format, so a new word must stand at its
        // format's place, and paletteFormat must know each index from 1 to 8.
        if (!writersOnly || paletteFormat(i + 1)->write)
            words.append(QString::fromLatin1(types[i]));
    }
    return words;
}

} // namespace Cli
