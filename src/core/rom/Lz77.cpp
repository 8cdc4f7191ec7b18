#include "rom/Lz77.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace Lz77 {

namespace {

quint8 byteAt(const char *data, qsizetype at)
{
    return static_cast<quint8>(data[at]);
}

// A decoded byte costs at least 2/17 of a stream byte (eight 18-byte references in 17 bytes),
// so a header claiming more than this from the bytes there cannot be met.
qsizetype mostDecodable(qsizetype streamBytes)
{
    return std::max<qsizetype>(streamBytes, 0) / 2 * 18 + 18;
}

// The longest match at every place: length 0 where none reaches MinMatch.
struct Matches
{
    std::vector<int> length;
    std::vector<int> distance;
};

Matches findMatches(const QByteArray &data)
{
    const int n = int(data.size());
    const auto *bytes = reinterpret_cast<const quint8 *>(data.constData());
    Matches matches{std::vector<int>(size_t(n), 0), std::vector<int>(size_t(n), 0)};
    // Chains of earlier places with the same three bytes, nearest first.
    constexpr int HashBits = 14;
    std::vector<int> head(size_t(1) << HashBits, -1);
    std::vector<int> previous(size_t(n), -1);
    const auto hashAt = [&](int at) {
        const quint32 key = quint32(bytes[at]) << 16 | quint32(bytes[at + 1]) << 8 | bytes[at + 2];
        return (key * 2654435761u) >> (32 - HashBits);
    };
    for (int at = 0; at + MinMatch <= n; ++at) {
        // Places at least MinDistance back are in the chains by now.
        if (const int older = at - MinDistance; older >= 0) {
            const quint32 h = hashAt(older);
            previous[size_t(older)] = head[h];
            head[h] = older;
        }
        const int limit = std::min(MaxMatch, n - at);
        int best = 0;
        int bestDistance = 0;
        for (int from = head[hashAt(at)]; from >= 0 && at - from <= MaxDistance; from = previous[size_t(from)]) {
            int length = 0;
            while (length < limit && bytes[from + length] == bytes[at + length])
                ++length;
            if (length > best) {
                best = length;
                bestDistance = at - from;
                if (best == limit)
                    break;
            }
        }
        if (best >= MinMatch) {
            matches.length[size_t(at)] = best;
            matches.distance[size_t(at)] = bestDistance;
        }
    }
    return matches;
}

// A parse: at each token's place, 0 for a literal or the length of a back-reference.
QByteArray writeStream(const QByteArray &data, const Matches &matches, const std::vector<int> &tokenAt)
{
    const qsizetype n = data.size();
    QByteArray out;
    out.append(char(Tag));
    out.append(char(n & 0xFF));
    out.append(char((n >> 8) & 0xFF));
    out.append(char((n >> 16) & 0xFF));
    qsizetype flagAt = -1;
    int token = 0;
    for (qsizetype at = 0; at < n; ++token) {
        if (token % 8 == 0) {
            flagAt = out.size();
            out.append('\0');
        }
        const int length = tokenAt[size_t(at)];
        if (length == 0) {
            out.append(data.at(at));
            ++at;
            continue;
        }
        const int code = matches.distance[size_t(at)] - 1;
        out[flagAt] = char(quint8(out.at(flagAt)) | (0x80 >> (token % 8)));
        out.append(char((length - MinMatch) << 4 | code >> 8));
        out.append(char(code & 0xFF));
        at += length;
    }
    while (out.size() % 4 != 0)
        out.append('\0');
    return out;
}

} // namespace

qsizetype DecodedSize(const char *data, qsizetype available)
{
    if (available < HeaderSize || byteAt(data, 0) != Tag)
        return -1;
    return qsizetype(byteAt(data, 1)) | qsizetype(byteAt(data, 2)) << 8 | qsizetype(byteAt(data, 3)) << 16;
}

namespace {

// The tokens that make the first `size` decoded bytes of a stream, in order: literal(in, made) for a literal at
// data[in], reference(distance, length, made) for a back-reference, each given the decoded
// bytes made before it. What stopped the walk, and through `used` the stream bytes read.
template <typename Literal, typename Reference>
Verdict walk(const char *data, qsizetype available, qsizetype size, qsizetype *used, Literal literal, Reference reference)
{
    qsizetype in = HeaderSize;
    qsizetype made = 0;
    while (made < size) {
        if (in >= available)
            return Verdict::CutShort;
        quint8 flags = byteAt(data, in++);
        if (flags == 0 && made + 8 <= size && in + 8 <= available) {
            // Eight literals, as most of a palette record is: no test a byte.
            for (int k = 0; k < 8; ++k)
                literal(in + k, made + k);
            in += 8;
            made += 8;
            continue;
        }
        for (int bit = 0; bit < 8 && made < size; ++bit, flags = quint8(flags << 1)) {
            if (!(flags & 0x80)) {
                if (in >= available)
                    return Verdict::CutShort;
                literal(in++, made++);
                continue;
            }
            if (in + 2 > available)
                return Verdict::CutShort;
            const quint8 high = byteAt(data, in);
            const quint8 low = byteAt(data, in + 1);
            in += 2;
            const qsizetype distance = qsizetype((high & 0x0F) << 8 | low) + 1;
            if (distance > made)
                return Verdict::Invalid;
            const qsizetype length = std::min<qsizetype>((high >> 4) + MinMatch, size - made);
            reference(distance, length, made);
            made += length;
        }
    }
    *used = in;
    return Verdict::Decodes;
}

} // namespace

qsizetype DecodeInto(const char *data, qsizetype available, char *out, qsizetype count)
{
    const qsizetype size = DecodedSize(data, available);
    if (size < 0 || count > size)
        return -1;
    qsizetype used = 0;
    const Verdict verdict = walk(
        data, available, count, &used, [&](qsizetype in, qsizetype made) { out[made] = data[in]; },
        [&](qsizetype distance, qsizetype length, qsizetype made) {
            // Byte by byte: a reference may overlap what it writes.
            for (qsizetype k = 0; k < length; ++k)
                out[made + k] = out[made + k - distance];
        });
    return verdict == Verdict::Decodes ? used : -1;
}

std::optional<Decoded> Decode(const char *data, qsizetype available)
{
    const qsizetype size = DecodedSize(data, available);
    if (size < 0 || size > mostDecodable(available - HeaderSize))
        return std::nullopt;
    Decoded result;
    result.bytes = QByteArray(size, Qt::Uninitialized);
    result.used = DecodeInto(data, available, result.bytes.data(), size);
    if (result.used < 0)
        return std::nullopt;
    return result;
}

Verdict Examine(const char *data, qsizetype available)
{
    const qsizetype size = DecodedSize(data, available);
    if (size < 0)
        return available < HeaderSize && available > 0 && byteAt(data, 0) == Tag ? Verdict::CutShort : Verdict::Invalid;
    if (size > mostDecodable(available - HeaderSize))
        return Verdict::CutShort;
    qsizetype used = 0;
    return walk(
        data, available, size, &used, [](qsizetype, qsizetype) {}, [](qsizetype, qsizetype, qsizetype) {});
}

std::optional<Decoded> Decode(const QByteArray &bytes, qsizetype at)
{
    if (at < 0 || at > bytes.size())
        return std::nullopt;
    return Decode(bytes.constData() + at, bytes.size() - at);
}

bool StartsWith(const char *data, qsizetype available, const QByteArray &prefix)
{
    const qsizetype wanted = prefix.size();
    if (DecodedSize(data, available) < wanted)
        return false;
    // Every byte decoded so far equals the prefix, so back-references copy from the prefix.
    const char *expected = prefix.constData();
    qsizetype in = HeaderSize;
    qsizetype made = 0;
    while (made < wanted) {
        if (in >= available)
            return false;
        quint8 flags = byteAt(data, in++);
        for (int bit = 0; bit < 8 && made < wanted; ++bit, flags = quint8(flags << 1)) {
            if (!(flags & 0x80)) {
                if (in >= available || data[in++] != expected[made])
                    return false;
                ++made;
                continue;
            }
            if (in + 2 > available)
                return false;
            const quint8 high = byteAt(data, in);
            const quint8 low = byteAt(data, in + 1);
            in += 2;
            const qsizetype distance = qsizetype((high & 0x0F) << 8 | low) + 1;
            if (distance > made)
                return false;
            const qsizetype length = std::min<qsizetype>((high >> 4) + MinMatch, wanted - made);
            for (qsizetype k = 0; k < length; ++k, ++made) {
                if (expected[made - distance] != expected[made])
                    return false;
            }
        }
    }
    return true;
}

QByteArray Encode(const QByteArray &data)
{
    const int n = int(data.size());
    const Matches matches = findMatches(data);
    // cost[at][k]: the fewest stream bytes for data[at, n) when k tokens of the current block
    // are used already (k = 0: the next token opens a block and its flag byte).
    constexpr int Unreached = std::numeric_limits<int>::max() / 2;
    std::vector<std::array<int, 8>> cost(size_t(n) + 1);
    std::vector<std::array<int, 8>> choice(static_cast<size_t>(n));
    cost[size_t(n)].fill(0);
    for (int at = n - 1; at >= 0; --at) {
        for (int k = 0; k < 8; ++k) {
            const int flag = k == 0 ? 1 : 0;
            const int next = (k + 1) % 8;
            int best = flag + 1 + cost[size_t(at) + 1][size_t(next)];
            int bestLength = 0;
            for (int length = MinMatch; length <= matches.length[size_t(at)]; ++length) {
                const int withReference = flag + 2 + cost[size_t(at + length)][size_t(next)];
                if (withReference < best) {
                    best = withReference;
                    bestLength = length;
                }
            }
            cost[size_t(at)][size_t(k)] = std::min(best, Unreached);
            choice[size_t(at)][size_t(k)] = bestLength;
        }
    }
    std::vector<int> tokenAt(size_t(n), 0);
    for (int at = 0, k = 0; at < n; k = (k + 1) % 8) {
        const int length = choice[size_t(at)][size_t(k)];
        tokenAt[size_t(at)] = length;
        at += length == 0 ? 1 : length;
    }
    return writeStream(data, matches, tokenAt);
}

QByteArray EncodeGreedy(const QByteArray &data)
{
    const Matches matches = findMatches(data);
    std::vector<int> tokenAt(size_t(data.size()), 0);
    for (qsizetype at = 0; at < data.size();) {
        const int length = matches.length[size_t(at)];
        tokenAt[size_t(at)] = length;
        at += length == 0 ? 1 : length;
    }
    return writeStream(data, matches, tokenAt);
}

} // namespace Lz77
