#pragma once
#include "cli/CliArguments.h"
#include "cli/CliOutput.h"
#include "rom/PaletteRecord.h"
#include "rom/RomFile.h"
#include "rom/RomStream.h"

#include <QJsonArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The subcommands of the command line. Each takes the parsed words and a writer, does its work
// through the same core functions as the windows, and returns the exit code.
namespace Cli {

using CliArguments::Parsed;
using CliOutput::Writer;
using PaletteRecord::PaletteCodes;

// The subcommands' descriptions, for the parser and for --help.
const std::vector<CliArguments::Command> &commands();
// The help of one subcommand, or of the program for an empty name.
QString helpText(const QString &command);
QString versionText();

// The whole program after its name.
int run(const QStringList &words, std::FILE *out = stdout, std::FILE *err = stderr);

int info(const Parsed &args, Writer &out);
int read(const Parsed &args, Writer &out);
int find(const Parsed &args, Writer &out);
int scan(const Parsed &args, Writer &out);
int bookmarks(const Parsed &args, Writer &out);
int write(const Parsed &args, Writer &out);
int exportPalette(const Parsed &args, Writer &out);
int apply(const Parsed &args, Writer &out);

// What the subcommands share.

// An open ROM: its header as Open ROM reads it.
struct Rom
{
    QString path;
    RomFile::RomHeader header;
    std::optional<qint64> offset; // the subcommand's OFFSET, when it has one
};
// The ROM's header, or the error reported and the exit code through `exit`.
std::optional<Rom> openRom(const QString &path, Writer &out, int &exit);
// The message of a file that could not be read: what the path is, or the system's words.
QString readFailure(const QString &path, FileIo::PathKind kind, const QString &error);

// The ROM and the offset of a subcommand's ROM OFFSET arguments; a bad offset is a usage error.
std::optional<Rom> openRomAt(const Parsed &args, Writer &out, int &exit);
// The ROM opened and read in chunks for a search or a scan, or the error reported.
struct RomSource
{
    Rom rom;
    RomStream::FileSource source;
};
std::optional<RomSource> openRomSource(const QString &path, Writer &out, int &exit);
// How a search of the command line shares out the ROM: the windows' pieces, read in chunks of
// SearchChunk bytes, smaller than theirs. A process that searches once and ends pays for its
// buffers' first pages, and a small chunk is still in the cache when it is tested.
constexpr qint64 SearchChunk = 64 * 1024;
RomStream::Options searchSplit();
// An offset in any of the offset box's notations (0x, $, 08xxxxxx pointers past the ROM's end).
std::optional<qint64> offsetValue(const QString &text, qint64 romLength);
// A usage error: the message and the hint to the subcommand's help.
int usage(Writer &out, const QString &command, const QString &message);

// The palette at an offset as Load reads it, with the name of its layout: "raw", "literal" or
// "lz77". Errors are reported; `exit` says how it ended.
struct ReadPalette
{
    PaletteCodes codes;
    QString layout;
};
std::optional<ReadPalette> readPaletteAt(const Rom &rom, qint64 offset, bool compressed, Writer &out, int &exit);

// The 16 codes as JSON and as fields.
QJsonArray codesJson(const PaletteCodes &codes);
QStringList codesList(const PaletteCodes &codes);

// Colour words (E003, #RRGGBB, 0x7C1F; several a word when separated) as codes.
std::optional<QStringList> colourWords(const QStringList &words, Writer &out, int &exit);
// A palette from colour words: exactly 16.
std::optional<PaletteCodes> codesFromWords(const QStringList &words, Writer &out, int &exit);
// A palette from a palette file, read by its content as the import reads it; typeIndex is the
// type tried first (a FilterIndex, 1-based).
std::optional<PaletteCodes> codesFromFile(const QString &path, int typeIndex, Writer &out, int &exit);
// The FilterIndex of a type word (own, act, jasc, tpl, gpl, jasc16, hex); 0 for none.
int typeIndex(const QString &word);
QStringList typeWords(bool writersOnly);

} // namespace Cli
