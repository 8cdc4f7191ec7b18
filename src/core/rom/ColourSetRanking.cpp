#include "rom/ColourSetSearch.h"

#include "rom/ColourSetFilter.h"

#include <algorithm>
#include <cstdlib>

// The set's query made plain, and the ranking of what the search finds.
namespace ColourSetSearch {

std::vector<quint16> DistinctColours(const Query &query)
{
    std::vector<quint16> set;
    if (query.colours.size() > size_t(MaxColours))
        return set;
    for (quint16 colour : query.colours) {
        colour &= ColourSetFilter::ColourBits;
        if (std::find(set.begin(), set.end(), colour) == set.end())
            set.push_back(colour);
    }
    return set;
}

int RequiredCount(const Query &query)
{
    const int count = int(DistinctColours(query).size());
    return query.minimum <= 0 || query.minimum > count ? count : query.minimum;
}

bool WithinTolerance(quint16 a, quint16 b, int tolerance)
{
    for (int which = 0; which < 3; ++which) {
        if (std::abs(ColourSetFilter::channel(a, which) - ColourSetFilter::channel(b, which)) > tolerance)
            return false;
    }
    return true;
}

bool RanksBefore(const Row &a, const Row &b)
{
    if (a.matched != b.matched)
        return a.matched > b.matched;
    if (a.extra != b.extra)
        return a.extra < b.extra;
    if (a.offset != b.offset)
        return a.offset < b.offset;
    return a.layout < b.layout;
}

namespace {

// The 17 x 17 ranks: colours matched (more first), then colours outside the set (fewer first).
int rankOf(const Row &row)
{
    return (MaxColours - std::min<int>(row.matched, MaxColours)) * (MaxColours + 1) + std::min<int>(row.extra, MaxColours);
}

} // namespace

void RankedRows::follow(const Row &row)
{
    ++ranks_[size_t(rankOf(row)) + 1];
    // The search gives its rows in offset order (layout order within an offset).
    if (any_)
        inSearchOrder_ = inSearchOrder_ && (last_.offset != row.offset ? last_.offset < row.offset : last_.layout <= row.layout);
    any_ = true;
    last_ = row;
}

void RankedRows::take(const Row &row)
{
    follow(row);
    if (parts_.empty())
        parts_.emplace_back();
    parts_.back().push_back(row);
}

void RankedRows::takeAll(std::vector<Row> &&rows)
{
    for (const Row &row : rows)
        follow(row);
    parts_.push_back(std::move(rows));
    // Rows taken one at a time after it go after it.
    parts_.emplace_back();
}

const std::vector<Row> &RankedRows::ranked()
{
    if (parts_.empty())
        return rows_;
    size_t count = rows_.size();
    for (const std::vector<Row> &part : parts_)
        count += part.size();
    if (!rows_.empty() || !inSearchOrder_) {
        // Rows ranked before, or taken out of order: gathered and sorted.
        rows_.reserve(count);
        for (const std::vector<Row> &part : parts_)
            rows_.insert(rows_.end(), part.begin(), part.end());
        parts_.clear();
        inSearchOrder_ = false;
        std::fill(ranks_.begin(), ranks_.end(), 0);
        std::sort(rows_.begin(), rows_.end(), RanksBefore);
        return rows_;
    }
    // Rows in search order need only be placed by colours matched and colours outside the set,
    // keeping their order: a counting sort over the ranks, counted as the rows came, straight
    // from the parts.
    std::vector<size_t> &start = ranks_;
    for (size_t k = 0; k + 1 < start.size(); ++k)
        start[k + 1] += start[k];
    rows_.resize(count);
    for (const std::vector<Row> &part : parts_)
        for (const Row &row : part)
            rows_[start[size_t(rankOf(row))]++] = row;
    parts_.clear();
    std::fill(ranks_.begin(), ranks_.end(), 0);
    // Rows taken after this ranking are out of the search's order.
    inSearchOrder_ = false;
    return rows_;
}

} // namespace ColourSetSearch
