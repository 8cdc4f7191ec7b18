#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// A palette pack: {"palettes": [{"offset": "00001000", "layout": "raw" | "lz77",
// "colours": [16 colours]} or {..., "file": "hero.pal"}, ...]}. Only its shape is read here;
// offsets, colours and files are read by the same rules as on the command line.
namespace CliPack {

struct Entry
{
    QString offset;
    bool compressed = false;
    QStringList colours; // as written; empty when a file is given
    QString file;        // as written, relative to the pack's folder unless absolute
};

struct Pack
{
    std::vector<Entry> entries;
    // Refused: the 1-based entry (0: the whole pack), the string id and its arguments.
    int entry = 0;
    int id = 0;
    QStringList args;
    bool ok() const { return id == 0; }
};

Pack Parse(const QByteArray &json);

} // namespace CliPack
