/*
 * Loads the three arrays as they stand and answers lookups from them. Loading checks just the
 * element types; how the arrays fit together is tested in lookup(), for the key being asked about.
 * A wrong offset therefore leaves lookups of other keys working.
 */
#include "features/mawsuah/data/mawsuah_ayah_index.h"

#include "features/mawsuah/data/internal/mawsuah_json_rules.h"
#include "features/mawsuah/data/mawsuah_format_error.h"

namespace sq {

namespace rules = mawsuah_rules;

namespace {

// Errors carry the array's key, not the position of the bad element.
std::vector<qint32> numbers(const JsonObject& object, QStringView key)
{
    const JsonArray& array = rules::requiredArray(object, key);
    std::vector<qint32> out;
    out.reserve(size_t(array.size()));
    for (const JsonValue& value : array)
        out.push_back(rules::number(value, key));
    return out;
}

} // namespace

QList<MawsuahAyahHit> MawsuahAyahIndex::lookup(qint32 key) const
{
    // The search relies on ascending keys; an unsorted array could make a present key look absent.
    qsizetype low = 0;
    qsizetype high = qsizetype(keys.size()) - 1;
    qsizetype found = -1;
    while (low <= high) {
        const qsizetype middle = low + (high - low) / 2;
        const qint32 at = keys[size_t(middle)];
        if (at == key) {
            found = middle;
            break;
        }
        if (at < key)
            low = middle + 1;
        else
            high = middle - 1;
    }
    if (found < 0)
        return {};
    // A key at index m needs offsets m and m + 1, so the last key needs one entry beyond its own.
    if (size_t(found) + 1 >= offsets.size())
        throw MawsuahFormatError(QStringLiteral("ayah index: \"o\" is shorter than \"k\" + 1"));
    if (pairs.size() % 2 != 0)
        throw MawsuahFormatError(QStringLiteral("ayah index: \"p\" holds an odd number of values"));
    const qint64 start = offsets[size_t(found)];
    const qint64 end = offsets[size_t(found) + 1];
    // Offsets count pairs, while `pairs` counts single values, hence the doubling, done in 64 bits
    // so it cannot overflow. With offsets 2 and 5 the hits are pairs 2 to 4, read from values 4 to
    // 9, and `pairs` must hold at least 10. Equal offsets are valid and give no hits.
    if (start < 0 || end < start || end * 2 > qint64(pairs.size()))
        throw MawsuahFormatError(QStringLiteral("ayah index: offsets %1..%2 leave the pairs").arg(start).arg(end));
    QList<MawsuahAyahHit> hits;
    hits.reserve(end - start);
    for (qint64 i = start; i < end; ++i)
        hits.append({pairs[size_t(2 * i)], pairs[size_t(2 * i + 1)]});
    return hits;
}

std::shared_ptr<const MawsuahAyahIndex> MawsuahAyahIndex::fromJson(const JsonValue& value)
{
    const JsonObject& object = rules::topLevel(value);
    auto index = std::make_shared<MawsuahAyahIndex>();
    index->keys = numbers(object, u"k");
    index->offsets = numbers(object, u"o");
    index->pairs = numbers(object, u"p");
    return index;
}

} // namespace sq
