#pragma once

// What the surah information view and screen show of one surah: its number and name, its
// ayah count when known and its record of the study database when it has one; and the same
// as one plain text for copying and sharing.

#include "data/study/study_records.h"

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <optional>

namespace sq {

struct SurahInfoFacts
{
    int surah = 0;
    QString name;
    std::optional<int> ayahCount;
    std::optional<SurahInfo> info;

    // From the map QML hands over: {surah, name, ayahCount, info}, `info` in the keys of
    // SurahInfo::toMap(); a missing or null value is none.
    static SurahInfoFacts fromMap(const QVariantMap& map);
    static SurahInfo infoFromMap(const QVariantMap& map);

    // "عن سورة <name>", the facts line, each section's title and text as stored, the source
    // line; numbers of the facts line through the numerals formatter.
    QString plainText() const;

    bool operator==(const SurahInfoFacts&) const = default;
};

// The source line under the view and at the end of the plain text: the encyclopedia the
// records come from over real data, the sample's own line over the sample.
QString surahInfoSourceLine();

} // namespace sq
