#pragma once
#include "rom/PaletteFind.h"

#include <QtGlobal>
#include <vector>

// "Palettes holding these colours": every palette in a ROM that holds a set of 1-16 colours, in
// any order and any place, exactly or within a tolerance per channel, in one pass.
//
// Candidates: the 16 colours at every 2-byte-aligned offset whose 32 bytes lie in the ROM
// (raw), and the first 32 decoded bytes of every stream that passes the header test and decodes
// within the ROM (LZ77, or a literal record). Bit 15 of a colour is not compared.
//
// A candidate holds colour s when one of its 16 colours lies within the tolerance of s in each
// of red, green and blue (5 bits each); it matches when it holds at least `minimum` of the
// set's colours. Of raw windows less than 32 bytes apart that hold the same colours of the set
// only the best-ranked is a row, so a palette gives one row however far the set lets its window
// slide. Rows are ranked by RanksBefore.
namespace ColourSetSearch {

using PaletteFind::Outcome;
using PaletteFind::Progress;
using PaletteFind::Row;
using PaletteFind::Sink;

constexpr int MaxColours = 16;
constexpr int MaxTolerance = 2;

struct Query
{
    // The colours looked for, low byte first as in the ROM; bit 15 is dropped and colours
    // that are then the same count once. More than 16 are refused.
    std::vector<quint16> colours;
    // 0 (exact), 1 or 2: how far each 5-bit channel may lie from the set's.
    int tolerance = 0;
    // At least this many of the set's colours; 0, or more than the set has, means all.
    int minimum = 0;
};

// The set's distinct colours (bit 15 dropped), in their first order; empty when the query has
// none or more than 16.
std::vector<quint16> DistinctColours(const Query &query);
// How many of them a candidate must hold.
int RequiredCount(const Query &query);

// Whether colour b lies within tolerance of colour a in each channel (bit 15 ignored).
bool WithinTolerance(quint16 a, quint16 b, int tolerance);

// Colours matched (more first), then the candidate's distinct colours outside the set (fewer
// first), then offset, then layout (Raw, Lz77, LiteralRecord).
bool RanksBefore(const Row &a, const Row &b);

// The search: every matching candidate to the sink in offset order (rank them with RankedRows
// or std::sort and RanksBefore). A query of no colours, of more than 16, or with a tolerance
// outside 0-2 finds nothing. The cost per candidate is a few vector instructions; the masks
// are made once per search.
Outcome Search(const RomStream::Source &rom, const Query &query, Sink &sink, Progress *progress = nullptr,
               const RomStream::Options &split = {});

// Keeps the rows of a search and gives them ranked.
class RankedRows : public Sink
{
public:
    void take(const Row &row) override;
    // A part's rows are kept as they come, not copied.
    void takeAll(std::vector<Row> &&rows) override;
    // Ranked best first; call once the search is over. Rows taken in the search's order are
    // ranked in time linear in their number.
    const std::vector<Row> &ranked();

private:
    void follow(const Row &row);

    std::vector<std::vector<Row>> parts_; // taken since the last ranking, in the order taken
    std::vector<Row> rows_;               // ranked
    bool inSearchOrder_ = true;
    bool any_ = false;
    Row last_;
    // How many rows taken since the last ranking have each rank, counted as they come: one
    // pass less over them where they are ranked.
    std::vector<size_t> ranks_ = std::vector<size_t>((MaxColours + 1) * (MaxColours + 1) + 1, 0);
};

} // namespace ColourSetSearch
