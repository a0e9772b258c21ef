#pragma once

// Which topics of a collection cite an ayah: three packed 32-bit arrays searched by binary
// search, never expanded into maps. "k" holds one key per cited ayah (surah × 1000 + Hafs
// ayah, ascending), "o" one offset more than "k", "p" the (topic, heading index) pairs
// flattened; the hits of key m are the pairs o[m] .. o[m + 1] - 1.

#include "core/json/json_value.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QList>

#include <memory>
#include <vector>

namespace sq {

struct MawsuahAyahHit
{
    int topicId = 0;
    int headingIndex = 0; // in the topic's headings
    friend bool operator==(const MawsuahAyahHit&, const MawsuahAyahHit&) = default;
};

inline size_t qHash(const MawsuahAyahHit& hit, size_t seed = 0)
{
    return qHashMulti(seed, hit.topicId, hit.headingIndex);
}

class MawsuahAyahIndex
{
public:
    std::vector<qint32> keys;
    std::vector<qint32> offsets;
    std::vector<qint32> pairs;

    static qint32 keyOf(int surah, int hafsAyah) { return qint32(surah) * 1000 + qint32(hafsAyah); }

    // The hits of one key in the order of the pairs; empty for an absent key. An offset table
    // shorter than the keys + 1, offsets that go backwards or past the pairs, or an odd number
    // of pair values fail the lookup that reaches them with MawsuahFormatError, so a damaged
    // file is never read out of bounds.
    QList<MawsuahAyahHit> lookup(qint32 key) const;

    // From the decoded "_ayah_topics.json.br"; throws MawsuahFormatError for a missing array or
    // an element that is no 32-bit number.
    static std::shared_ptr<const MawsuahAyahIndex> fromJson(const JsonValue& value);
};

} // namespace sq
