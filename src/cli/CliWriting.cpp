// The writing subcommands: write, export, apply.
#include "cli/CliCommands.h"
#include "cli/CliPack.h"

#include "color/GbaColor.h"
#include "palfiles/PaletteFile.h"
#include "palfiles/PaletteFormats.h"
#include "rom/OffsetText.h"
#include "rom/PaletteReplace.h"
#include "rom/PaletteSearch.h"
#include "toolkit/FileMessages.h"
#include "toolkit/ReplaceMessages.h"
#include "toolkit/StringIds.h"
#include "toolkit/Strings.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace Cli {

namespace {

using namespace StringId;

// The layout a prepared write writes into: a literal record keeps its four runs of colours.
QString layoutOf(const PaletteReplace::Result &ready)
{
    // Whether the write is compressed is decided first; the number of runs only tells the two
    // compressed layouts apart. Four runs give "literal", one gives "lz77".
    if (!ready.compressed)
        return QStringLiteral("raw");
    return ready.plan.runs.size() > 1 ? QStringLiteral("literal") : QStringLiteral("lz77");
}

QJsonObject writtenJson(const PaletteReplace::Result &ready)
{
    // The palette's offset and the span's are given separately because the bytes written need not
    // start where the palette does. The length is that of the new bytes.
    return QJsonObject{{QStringLiteral("offset"), OffsetText::FromValue(ready.paletteOffset)},
                       {QStringLiteral("layout"), layoutOf(ready)},
                       {QStringLiteral("span"), QJsonObject{{QStringLiteral("offset"), OffsetText::FromValue(ready.spanOffset)},
                                                            {QStringLiteral("length"), ready.after.size()}}},
                       {QStringLiteral("bytes"), CliOutput::hexBytes(ready.after)}};
}

QStringList writtenFields(const PaletteReplace::Result &ready)
{
    // The order must be that of writtenColumns, since a row carries its values without their
    // names.
    return {OffsetText::FromValue(ready.paletteOffset), layoutOf(ready), OffsetText::FromValue(ready.spanOffset),
            QString::number(ready.after.size()), CliOutput::hexBytes(ready.after)};
}

const QStringList writtenColumns = {QStringLiteral("offset"), QStringLiteral("layout"), QStringLiteral("span_offset"),
                                    QStringLiteral("span_length"), QStringLiteral("bytes")};

// What was written and what was refused, as one document.
void report(Writer &out, const std::vector<PaletteReplace::Result> &written, const QJsonArray &refused, bool dryRun)
{
    // Each write goes into both forms, the JSON list and the rows. Refusals go into the JSON
    // document alone, so rows stays empty when nothing was written.
    QJsonArray list;
    QList<QStringList> rows;
    for (const PaletteReplace::Result &ready : written) {
        list.append(writtenJson(ready));
        rows.append(writtenFields(ready));
    }
    QJsonObject document{{QStringLiteral("written"), list}, {QStringLiteral("refused"), refused}};
    if (dryRun)
        document.insert(QStringLiteral("dry_run"), true);
    out.document(document, writtenColumns, rows);
}

// Why Replace wrote nothing, or what a failed write left, in the window's words, naming the
// offset where they do not.
QString replaceFailureText(const QString &path, const PaletteReplace::Result &result)
{
    // The window's words are kept as they are when they already hold the offset, so it is not said
    // twice.
    const QString text = ReplaceFailureText(path, result);
    const QString where = OffsetText::FromValue(result.paletteOffset);
    return text.contains(where) ? text : where + QLatin1String(": ") + text;
}

// Meant for a result that did not succeed: a refusal keeps its own code, and every other outcome
// counts as a failure to read or write.
int failureExit(const PaletteReplace::Result &result)
{
    return result.outcome == PaletteReplace::Outcome::Refused ? CliOutput::Refused : CliOutput::InputOutput;
}

// A colour there with bit 15 set: the window asks before writing over it.
bool looksUnsafe(const Rom &rom, qint64 offset, bool compressed, const Writer &out)
{
    // The look is silent: a muted writer and an exit code of its own keep a failed read from
    // printing or changing the caller's result. Such a failure answers false, and both callers ask
    // only after Prepare has answered Ready.
    Writer quiet = out.muted();
    int exit = 0;
    const std::optional<ReadPalette> there = readPaletteAt(rom, offset, compressed, quiet, exit);
    return there && std::any_of(there->codes.cbegin(), there->codes.cend(),
                                [](const QString &code) { return !IsValidColorCode(code); });
}

// The palette a subcommand writes: --colours or --file, exactly one.
std::optional<PaletteCodes> paletteToWrite(const Parsed &args, Writer &out, int &exit)
{
    const bool colours = args.has(QStringLiteral("colours"));
    const bool file = args.has(QStringLiteral("file"));
    // Equal means both options or neither, and each is a usage error.
    if (colours == file) {
        exit = usage(out, args.command, Str(CommandLine::ColoursOrFile));
        return std::nullopt;
    }
    if (colours)
        return codesFromWords(args.list(QStringLiteral("colours")), out, exit);
    return codesFromFile(args.value(QStringLiteral("file")), typeIndex(args.value(QStringLiteral("type"))), out, exit);
}

} // namespace

// The steps run from harmless to lasting: open and read, prepare, check, report a dry run, and
// only then clear the read-only state and write. A new check belongs before the dry run's return,
// so that a dry run meets it too.
int write(const Parsed &args, Writer &out)
{
    int exit = CliOutput::Done;
    const std::optional<Rom> rom = openRomAt(args, out, exit);
    if (!rom)
        return exit;
    const std::optional<qint64> offset = rom->offset;
    const std::optional<PaletteCodes> codes = paletteToWrite(args, out, exit);
    if (!codes)
        return exit;
    const bool compressed = args.has(QStringLiteral("lz77"));
    const bool dryRun = args.has(QStringLiteral("dry-run"));
    const bool force = args.has(QStringLiteral("force"));
    const QString where = OffsetText::FromValue(*offset);

    // Prints the reason and also gives the document, with an empty written list and this one
    // refusal, then hands the code back to be returned. Failures before this point return exit
    // without a document.
    const auto refuse = [&](const QString &reason, int code) {
        out.error(CliOutput::namingFile(rom->path, reason));
        report(out, {}, QJsonArray{QJsonObject{{QStringLiteral("offset"), where}, {QStringLiteral("reason"), reason}}}, dryRun);
        return code;
    };
    // Prepare comes before the checks that --force lifts, so --force does not override what
    // Prepare refuses.
    const PaletteReplace::Result ready = PaletteReplace::Prepare(rom->path, *offset, *codes, compressed);
    if (ready.outcome != PaletteReplace::Outcome::Ready)
        return refuse(replaceFailureText(rom->path, ready), failureExit(ready));
    if (!force && looksUnsafe(*rom, *offset, compressed, out))
        return refuse(Str(CommandLine::Unsafe).arg(where), CliOutput::Refused);
    const bool writable = !RomFile::isReadOnly(rom->path);
    // A dry run may go on with a read-only ROM, because it writes nothing.
    if (!writable && !force && !dryRun)
        return refuse(Str(CommandLine::ReadOnlyRefused).arg(QDir::toNativeSeparators(rom->path)), CliOutput::Refused);
    // Must stay ahead of resetAttributes, or a dry run would change the file's attributes.
    if (dryRun) {
        report(out, {ready}, {}, true);
        return CliOutput::Done;
    }
    // Only a forced write gets here with a read-only ROM; the unforced one was refused above.
    if (!writable && !RomFile::resetAttributes(rom->path).ok)
        return refuse(Str(Message::CannotWriteRom).arg(QDir::toNativeSeparators(rom->path)), CliOutput::InputOutput);
    // Apply works from the prepared result, and what it returns, not ready, is what the report
    // shows.
    const PaletteReplace::Result written = PaletteReplace::Apply(rom->path, ready);
    if (written.outcome != PaletteReplace::Outcome::Written)
        return refuse(replaceFailureText(rom->path, written), failureExit(written));
    report(out, {written}, {}, false);
    return CliOutput::Done;
}

// Reads one palette, or sixteen with --bank, into a bank and writes the file only when all of them
// were read, so a failure on the way leaves the target as it was.
int exportPalette(const Parsed &args, Writer &out)
{
    int exit = CliOutput::Done;
    const std::optional<Rom> rom = openRomAt(args, out, exit);
    if (!rom)
        return exit;
    const std::optional<qint64> offset = rom->offset;
    const QString target = args.positional.at(2);
    int type = typeIndex(args.value(QStringLiteral("type")));
    // Without a known --type the target's suffix decides, in any letter case: "x.PAL" gives jasc.
    // Suffixes other than these three give own, so "x.gpl" becomes a gpl file only with --type.
    if (type == 0) {
        const QString suffix = QFileInfo(target).suffix().toLower();
        type = suffix == QLatin1String("act") ? typeIndex(QStringLiteral("act"))
             : suffix == QLatin1String("tpl") ? typeIndex(QStringLiteral("tpl"))
             : suffix == QLatin1String("pal") ? typeIndex(QStringLiteral("jasc"))
                                              : typeIndex(QStringLiteral("own"));
    }
    const bool compressed = args.has(QStringLiteral("lz77"));
    const int palettes = args.has(QStringLiteral("bank")) ? 16 : 1;

    // The palettes from the offset on, each the next one as Load Next Palette steps.
    PaletteBank bank;
    qint64 at = *offset;
    const RomStream::FileSource source(rom->path);
    for (int index = 0; index < palettes; ++index) {
        // The first palette is the one at the offset itself; the step to the next comes before
        // each later read.
        if (index > 0) {
            if (compressed) {
                // Compressed palettes have no fixed size to step by, so the next one is searched
                // for from the current offset.
                const PaletteSearch::Found next = PaletteSearch::FindCompressedPalette(source, at, true);
                if (!next.ok) {
                    out.error(readFailure(rom->path, FileIo::PathKind::Regular, next.error));
                    return CliOutput::InputOutput;
                }
                // A search that went well but gave no offset means the ROM holds no further
                // palette. The index is then also the number of palettes already read: at index 3,
                // three were.
                if (!next.offset) {
                    out.error(CliOutput::namingFile(rom->path, Str(CommandLine::BankCut).arg(index).arg(OffsetText::FromValue(*offset))));
                    return CliOutput::Refused;
                }
                at = *next.offset;
            } else {
                // Raw palettes lie back to back. The whole palette must fit, and one that ends
                // exactly at the ROM's last byte still passes.
                at += PaletteRecord::RawSize;
                if (at + PaletteRecord::RawSize > rom->header.length) {
                    out.error(CliOutput::namingFile(rom->path, Str(CommandLine::BankCut).arg(index).arg(OffsetText::FromValue(*offset))));
                    return CliOutput::Refused;
                }
            }
        }
        // The message and exit are set in readPaletteAt, so a failure only has to be passed on.
        const std::optional<ReadPalette> palette = readPaletteAt(*rom, at, compressed, out, exit);
        if (!palette)
            return exit;
        // Each palette takes the ColorCount cells that start at index * ColorCount. Without --bank
        // only the first palette's cells are filled from the ROM.
        std::copy(palette->codes.cbegin(), palette->codes.cend(), bank.begin() + index * PaletteRecord::ColorCount);
    }
    const PaletteFormat *format = paletteFormat(type);
    // The writer gets the whole bank even when one palette was read, together with the ROM's game
    // code and the first 16 codes.
    const SafeFile::Result written = writePaletteFile(
        target, format->writer(bank, {1, QString::fromLatin1(rom->header.gameCode), QStringList(bank.cbegin(), bank.cbegin() + 16)}));
    if (written.ok())
        return CliOutput::Done;
    out.error(paletteWriteFailureText(target, written));
    return CliOutput::InputOutput;
}

namespace {

// One entry of a pack, prepared.
struct Entry
{
    int number = 0;
    PaletteReplace::Result ready;
    // The bytes the entry owns: what it writes and the old stream's span.
    qint64 first = 0;
    // One past the last byte, so two entries that only touch do not overlap.
    qint64 end = 0;
};

// The copy that --out writes into: beside its target, taking the target's place only once
// every palette is written, and removed otherwise.
class Copy
{
public:
    // Fills the temporary file with the whole ROM. On failure error holds the reason and the
    // target has not been touched.
    bool make(const QString &rom, const QString &target, QString &error)
    {
        const RomFile::RomRead bytes = RomFile::readAll(rom);
        if (!bytes.ok) {
            error = bytes.error;
            return false;
        }
        // The copy sits in the target's own folder because a rename can replace a file only within
        // one file system. For "new.gba" the template is ".new.gba.XXXXXX", whose last six letters
        // Qt replaces to make the name unique.
        file.setFileTemplate(QFileInfo(target).absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(QFileInfo(target).fileName())));
        // On the disk before it can take the target's place.
        if (!file.open() || file.write(bytes.bytes) != bytes.bytes.size() || !file.flush() || ::fsync(file.handle()) != 0) {
            error = file.errorString();
            return false;
        }
        // A temporary file is created for its owner alone, so the ROM's permissions are carried
        // over. Owner read and write are added because the palettes must still be written into the
        // copy of a read-only ROM.
        file.setPermissions(QFileInfo(rom).permissions() | QFile::WriteOwner | QFile::ReadOwner);
        // Closing ends this handle's use but keeps the file and its name, which path() gives to
        // Apply.
        file.close();
        return true;
    }
    QString path() const { return file.fileName(); }
    bool commit(const QString &target, QString &error)
    {
        // The rename puts the copy in place of an existing target in one step, so other programs
        // see either the old file or the new one. errno is read before another call can change it.
        if (std::rename(QFile::encodeName(path()).constData(), QFile::encodeName(target).constData()) != 0) {
            error = FileIo::errorText(errno);
            return false;
        }
        // The temporary name is gone after the rename, so the destructor must no longer try to
        // remove it.
        file.setAutoRemove(false);
        return true;
    }

private:
    // Its destructor deletes the file unless commit turned that off, which is how each early
    // return from apply drops the copy.
    QTemporaryFile file;
};

} // namespace

// Works in stages: read the pack, prepare and check each entry, check the entries against each
// other, then write them all. A failed write undoes the earlier ones, or drops the copy when --out
// is given, so the pack is meant to take effect as a whole.
int apply(const Parsed &args, Writer &out)
{
    int exit = CliOutput::Done;
    const std::optional<Rom> rom = openRom(args.positional.at(0), out, exit);
    if (!rom)
        return exit;
    const QString packPath = args.positional.at(1);
    const bool force = args.has(QStringLiteral("force"));
    const QString shownRom = QDir::toNativeSeparators(rom->path);

    const FileIo::WholeRead packFile = FileIo::readFile(packPath);
    if (!packFile.ok) {
        out.error(readFailure(packPath, packFile.kind, FileIo::errorText(packFile.error)));
        return CliOutput::InputOutput;
    }
    const CliPack::Pack pack = CliPack::Parse(packFile.bytes);
    if (!pack.ok()) {
        // The reason's places are filled one by one in the order of pack.args.
        QString reason = Str(pack.id);
        for (const QString &arg : pack.args)
            reason = reason.arg(arg);
        // Entry 0 means the pack as a whole could not be read; other numbers name the entry at
        // fault.
        out.error(pack.entry == 0 ? Str(CommandLine::NotAPack).arg(QDir::toNativeSeparators(packPath), reason)
                                  : Str(CommandLine::PackEntry).arg(QDir::toNativeSeparators(packPath)).arg(pack.entry).arg(reason));
        return CliOutput::Refused;
    }

    // Where the palettes go: the ROM itself, or a copy that becomes --out.
    const QString outPath = args.value(QStringLiteral("out"));
    // Only the writing uses target. Checking and preparing read rom->path, also when --out is
    // given.
    QString target = rom->path;
    // The file that will change is the one checked: the ROM, or an --out that already exists. With
    // --out the ROM is only read, so it may be read-only.
    if (outPath.isEmpty() ? RomFile::isReadOnly(rom->path) : (QFileInfo(outPath).exists() && RomFile::isReadOnly(outPath))) {
        if (!force) {
            out.error(Str(CommandLine::ReadOnlyRefused).arg(QDir::toNativeSeparators(outPath.isEmpty() ? rom->path : outPath)));
            return CliOutput::Refused;
        }
        // An --out file needs no reset, because the rename replaces it instead of writing into it.
        if (outPath.isEmpty() && !RomFile::resetAttributes(rom->path).ok) {
            out.error(Str(Message::CannotWriteRom).arg(shownRom));
            return CliOutput::InputOutput;
        }
    }

    // Every entry checked before anything is written.
    const QDir packFolder = QFileInfo(packPath).absoluteDir();
    // The overlap check and the writing both start only once this list is complete.
    std::vector<Entry> entries;
    QJsonArray refused;
    for (size_t i = 0; i < pack.entries.size(); ++i) {
        const CliPack::Entry &entry = pack.entries[i];
        const int number = int(i + 1);
        // Gives messages printed by the helpers below the pack's name and the entry's number,
        // which they do not know themselves. It is cleared again before a report and after the
        // loop.
        out.setErrorContext(Str(CommandLine::PackEntry).arg(QDir::toNativeSeparators(packPath)).arg(number));
        const std::optional<qint64> offset = offsetValue(entry.offset, rom->header.length);
        if (!offset)
            return usage(out, QString(), Str(CommandLine::BadOffset).arg(entry.offset));
        // An entry that names a file takes its colours from there. A relative name is resolved
        // from the pack's folder, not the current one, so a pack can be moved together with its
        // files. Type 0 leaves the file to be read as type 1.
        const std::optional<PaletteCodes> codes =
            entry.file.isEmpty() ? codesFromWords(entry.colours, out, exit)
                                 : codesFromFile(QDir::isAbsolutePath(entry.file) ? entry.file : packFolder.filePath(entry.file), 0, out, exit);
        if (!codes)
            return exit;
        // Each entry is prepared against the ROM as it is now and knows nothing of the entries
        // before it. That holds only while no two touch the same bytes, which is checked after
        // this loop.
        const PaletteReplace::Result ready = PaletteReplace::Prepare(rom->path, *offset, *codes, entry.compressed);
        const QString where = OffsetText::FromValue(*offset);
        QString reason;
        int code = CliOutput::Done;
        if (ready.outcome != PaletteReplace::Outcome::Ready) {
            reason = replaceFailureText(rom->path, ready);
            code = failureExit(ready);
        } else if (!force && looksUnsafe(*rom, *offset, entry.compressed, out)) {
            reason = Str(CommandLine::Unsafe).arg(where);
            code = CliOutput::Refused;
        }
        // The first refusal ends the run, so refused holds a single item at most, and nothing has
        // been written yet.
        if (code != CliOutput::Done) {
            out.error(reason);
            out.setErrorContext(QString());
            refused.append(QJsonObject{{QStringLiteral("offset"), where}, {QStringLiteral("reason"), reason}});
            report(out, {}, refused, false);
            return code;
        }
        // The range covers both the new bytes and the old span. With the palette at 0x100, a span
        // offset of 0x104, 8 new bytes and an old span of 0x20, it runs from 0x100 to the larger
        // of 0x10C and 0x120, so to 0x120.
        const qint64 first = std::min(ready.paletteOffset, ready.spanOffset);
        const qint64 end = std::max(ready.spanOffset + ready.after.size(), ready.paletteOffset + ready.span);
        entries.push_back(Entry{number, ready, first, end});
    }
    out.setErrorContext(QString());

    // The pointers are taken after entries has its final size, since a later push_back could move
    // the elements. Sorting pointers also leaves entries in the pack's order for writing.
    std::vector<const Entry *> byOffset;
    for (const Entry &entry : entries)
        byOffset.push_back(&entry);
    std::sort(byOffset.begin(), byOffset.end(), [](const Entry *a, const Entry *b) { return a->first < b->first; });
    for (size_t i = 1; i < byOffset.size(); ++i) {
        // Once sorted by start, neighbours are enough to compare, as the first overlap returns. A
        // range ending at 0x120 allows the next to start at 0x120 but not at 0x11F.
        if (byOffset[i]->first < byOffset[i - 1]->end) {
            const QString a = OffsetText::FromValue(byOffset[i - 1]->ready.paletteOffset);
            const QString b = OffsetText::FromValue(byOffset[i]->ready.paletteOffset);
            const QString reason = Str(CommandLine::Overlap).arg(a, b, shownRom);
            out.error(reason);
            report(out, {}, QJsonArray{QJsonObject{{QStringLiteral("offset"), b}, {QStringLiteral("reason"), reason}}}, false);
            return CliOutput::Refused;
        }
    }

    // Declared outside the block below so that the temporary file lasts until apply returns.
    Copy copy;
    if (!outPath.isEmpty()) {
        QString error;
        if (!copy.make(rom->path, outPath, error)) {
            out.error(Str(CommandLine::CannotCopy).arg(QDir::toNativeSeparators(outPath), error));
            return CliOutput::InputOutput;
        }
        // The copy holds the same bytes as the ROM, so the entries prepared against the ROM fit it
        // too.
        target = copy.path();
    }

    // One by one; when one fails, the ones before it are put back, the last written first.
    std::vector<PaletteReplace::Result> written;
    // Written in the pack's order; written then holds the finished ones in that same order for
    // putting back.
    for (const Entry &entry : entries) {
        const PaletteReplace::Result result = PaletteReplace::Apply(target, entry.ready);
        if (result.outcome == PaletteReplace::Outcome::Written) {
            written.push_back(result);
            continue;
        }
        const QString where = OffsetText::FromValue(entry.ready.paletteOffset);
        // The lowest offset that may still hold wrong bytes, or -1 for none. A failed write that
        // changed something counts from where its damage starts, or from its span when that is not
        // known.
        qint64 damagedFrom = result.state != FileIo::WriteOutcome::Unchanged
                                 ? (result.damagedFrom >= 0 ? result.damagedFrom : result.spanOffset)
                                 : -1;
        if (outPath.isEmpty()) {
            // As Undo puts a Replace back: only over the bytes it wrote.
            for (auto it = written.rbegin(); it != written.rend(); ++it) {
                // The bytes written go in as the ones expected there and the former ones as the
                // replacement.
                const PaletteReplace::Result back =
                    PaletteReplace::Rewrite(target, it->paletteOffset, it->compressed, it->spanOffset, it->after, it->before);
                // A failure does not stop the rest from being put back; the lowest offset is kept.
                // Damage at 0x300 and a failed step at 0x200 give 0x200.
                if (back.outcome != PaletteReplace::Outcome::Written)
                    damagedFrom = damagedFrom < 0 ? it->spanOffset : std::min(damagedFrom, it->spanOffset);
            }
        } else {
            // The copy is dropped: neither the ROM nor --out changed.
            damagedFrom = -1;
        }
        // What failed, and what the ROM holds now, as one line.
        const QString shown = outPath.isEmpty() ? shownRom : QDir::toNativeSeparators(outPath);
        // The message names the ROM or --out, not the temporary file. The count given with PutBack
        // is that of the palettes written before the failure.
        const QString reason = replaceFailureText(outPath.isEmpty() ? rom->path : outPath, result) + u' '
                               + (damagedFrom < 0 ? Str(CommandLine::PutBack).arg(where, shown).arg(written.size())
                                                  : Str(CommandLine::NotPutBack).arg(where, shown, OffsetText::FromValue(damagedFrom)));
        out.error(reason);
        report(out, {}, QJsonArray{QJsonObject{{QStringLiteral("offset"), where}, {QStringLiteral("reason"), reason}}}, false);
        return CliOutput::InputOutput;
    }
    // The copy takes the target's name only here, after the last palette. If the rename fails, the
    // temporary file is removed when copy goes out of scope.
    if (!outPath.isEmpty()) {
        QString error;
        if (!copy.commit(outPath, error)) {
            out.error(Str(CommandLine::CannotCopy).arg(QDir::toNativeSeparators(outPath), error));
            return CliOutput::InputOutput;
        }
    }
    report(out, written, {}, false);
    return CliOutput::Done;
}

} // namespace Cli
