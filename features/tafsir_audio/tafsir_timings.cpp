/*
 * Turns the JSON of a timing file into groups of ayahs, each recited and then explained, with
 * optional finer spans for single ayahs. Parsing is strict about groups, where one bad entry
 * refuses the file, and lenient about spans, which are dropped together while the groups stay. The
 * order checked there is what the binary searches over groups rely on later. Position queries
 * prefer the spans and fall back to the groups, and the search tables must be built after the
 * spans are read. The same data can also be flattened into the engine's list of ayah times.
 */
#include "features/tafsir_audio/tafsir_timings.h"

#include "packages/quran_audio/surah_audio_identity.h"

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace sq {

namespace {

// No surah has more ayahs: a larger number is a broken file, and would make the engine's
// ayah list as long as the number says.
constexpr qint64 kMaxAyah = 286;

std::optional<qint64> numberOf(const JsonValue& value)
{
    return jsonTruncatedInteger(value);
}

std::optional<AudioDuration> msOf(const JsonValue& value)
{
    const std::optional<qint64> ms = numberOf(value);
    if (!ms)
        return std::nullopt;
    // The file counts in milliseconds and AudioDuration in microseconds: 1500 becomes 1500000.
    return AudioDuration(*ms * 1000);
}

std::optional<int> ayahOf(const JsonValue& value)
{
    const std::optional<qint64> n = numberOf(value);
    // Both ends are allowed: 1 and 286 pass, 0 and 287 give none. Checking before the cast also
    // keeps the narrowing to int lossless.
    if (!n || *n < 1 || *n > kMaxAyah)
        return std::nullopt;
    return int(*n);
}

std::optional<int> smallIntOf(const JsonValue& value)
{
    const std::optional<qint64> n = numberOf(value);
    // The range is checked on the 64-bit value, since a cast made first could turn a huge number
    // into a plausible small one.
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*n);
}

// [start, end] of exactly two numbers with end >= start.
std::optional<std::pair<AudioDuration, AudioDuration>> spanOf(const JsonValue& value)
{
    const JsonArray* pair = value.toArray();
    if (!pair || pair->size() != 2)
        return std::nullopt;
    const std::optional<AudioDuration> start = msOf(pair->at(0));
    const std::optional<AudioDuration> end = msOf(pair->at(1));
    if (!start || !end || *end < *start)
        return std::nullopt;
    return std::pair{*start, *end};
}

// The six range members are required and one missing refuses the group. The listed ayah starts and
// the two hafs numbers are extras whose absence is accepted.
std::optional<TafsirGroup> readGroup(const JsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    TafsirGroup g;
    const std::optional<int> from = ayahOf(value[u"fromAyah"]);
    const std::optional<int> to = ayahOf(value[u"toAyah"]);
    const std::optional<AudioDuration> reciteStart = msOf(value[u"reciteStart"]);
    const std::optional<AudioDuration> reciteEnd = msOf(value[u"reciteEnd"]);
    const std::optional<AudioDuration> tafsirStart = msOf(value[u"tafsirStart"]);
    const std::optional<AudioDuration> tafsirEnd = msOf(value[u"tafsirEnd"]);
    if (!from || !to || !reciteStart || !reciteEnd || !tafsirStart || !tafsirEnd)
        return std::nullopt;
    // The times must run reciteStart, reciteEnd, tafsirStart, tafsirEnd without going back. Equal
    // neighbours are allowed, and so is a gap between recitation and explanation.
    if (*to < *from || *reciteEnd < *reciteStart || *tafsirStart < *reciteEnd || *tafsirEnd < *tafsirStart)
        return std::nullopt;
    g.fromAyah = *from;
    g.toAyah = *to;
    g.reciteStart = *reciteStart;
    g.reciteEnd = *reciteEnd;
    g.tafsirStart = *tafsirStart;
    g.tafsirEnd = *tafsirEnd;
    if (const JsonArray* starts = value.arrayAt(u"ayahStarts")) {
        for (const JsonValue& entry : *starts) {
            const JsonArray* pair = entry.toArray();
            // A malformed pair is skipped without refusing the group; toAyahTimings() estimates
            // the start of an ayah that has none listed.
            if (!pair || pair->size() != 2 || !pair->at(0).isNumber() || !pair->at(1).isNumber())
                continue;
            const std::optional<int> ayah = ayahOf(pair->at(0));
            const std::optional<AudioDuration> at = msOf(pair->at(1));
            // The group's first ayah is left out because it starts at reciteStart by definition.
            // In a group of ayahs 5 to 7 only 6 and 7 are taken, and only with a time inside the
            // recitation, ends included.
            if (!ayah || !at || *ayah <= g.fromAyah || *ayah > g.toAyah || *at < g.reciteStart || *at > g.reciteEnd)
                continue;
            // Pairs may come in any order in the file; inserting each at its place keeps the list
            // sorted by ayah, which the binary search in ayahStart() needs.
            auto place = std::lower_bound(g.ayahStarts.begin(), g.ayahStarts.end(), *ayah,
                                          [](const auto& entry, int a) { return entry.first < a; });
            if (place != g.ayahStarts.end() && place->first == *ayah)
                place->second = *at; // a later pair for the same ayah wins
            else
                g.ayahStarts.insert(place, {*ayah, *at});
        }
    }
    g.hafsFrom = smallIntOf(value[u"hafsFrom"]);
    g.hafsTo = smallIntOf(value[u"hafsTo"]);
    return g;
}

std::optional<TafsirAyahSpans> readSpans(const JsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const std::optional<int> ayah = ayahOf(value[u"ayah"]);
    const std::optional<int> group = smallIntOf(value[u"group"]);
    const auto recite = spanOf(value[u"recite"]);
    const auto tafsir = spanOf(value[u"tafsir"]);
    if (!ayah || !group || !recite || !tafsir)
        return std::nullopt;
    TafsirAyahSpans s;
    s.ayah = *ayah;
    s.group = *group;
    s.reciteStart = recite->first;
    s.reciteEnd = recite->second;
    s.tafsirStart = tafsir->first;
    // Pieces that are not two ordered numbers are skipped. If none remain, the whole recite span
    // stands in for them in recitedAt() and indexSpans().
    if (const JsonArray* parts = value.arrayAt(u"parts")) {
        for (const JsonValue& part : *parts) {
            const JsonArray* piece = part.toArray();
            if (!piece || piece->size() < 2)
                continue;
            const std::optional<AudioDuration> start = piece->at(0).isNumber() ? msOf(piece->at(0)) : std::nullopt;
            const std::optional<AudioDuration> end = piece->at(1).isNumber() ? msOf(piece->at(1)) : std::nullopt;
            if (start && end && *end >= *start)
                s.parts.append({*start, *end});
        }
    }
    s.shared = value[u"shared"].toBool().value_or(false);
    return s;
}

// Returns either a complete, consistent list or an empty one. Callers take an empty list as the
// sign to work from the groups.
QList<TafsirAyahSpans> readAllSpans(const JsonValue& member, const QList<TafsirGroup>& groups)
{
    const JsonArray* listed = member.toArray();
    if (!listed)
        return {};
    QList<TafsirAyahSpans> spans;
    spans.reserve(listed->size());
    for (const JsonValue& element : *listed) {
        std::optional<TafsirAyahSpans> s = readSpans(element);
        // Any breach drops every span: the groups alone still serve.
        if (!s || s->group < 0 || s->group >= groups.size() || !groups[s->group].holds(s->ayah))
            return {};
        // Each ayah must follow the one before it by exactly one, which lets ayahSpans() find an
        // entry by subtraction. Recitation starts may be equal but not go back, so toAyahTimings()
        // can end an ayah where the next begins.
        if (!spans.isEmpty() && (s->ayah != spans.last().ayah + 1 || s->reciteStart < spans.last().reciteStart))
            return {};
        spans.append(*std::move(s));
    }
    // Spans that stop early are dropped as well: with groups up to ayah 7, a list ending at ayah 5
    // would leave the last two without times. The groups are not empty here, as fromJson() has
    // refused that case.
    if (!spans.isEmpty() && spans.last().ayah != groups.last().toAyah)
        return {};
    return spans;
}

} // namespace

QString tafsirPhaseName(TafsirPhase phase)
{
    switch (phase) {
    case TafsirPhase::opening:
        return u"opening"_s;
    case TafsirPhase::reciting:
        return u"reciting"_s;
    case TafsirPhase::explaining:
        break;
    }
    return u"explaining"_s;
}

std::optional<AudioDuration> TafsirGroup::ayahStart(int ayah) const
{
    // Relies on the list being sorted by ayah, as readGroup() leaves it. None is also the answer
    // for the group's first ayah, which is not stored.
    const auto place = std::lower_bound(ayahStarts.cbegin(), ayahStarts.cend(), ayah,
                                        [](const auto& entry, int a) { return entry.first < a; });
    if (place != ayahStarts.cend() && place->first == ayah)
        return place->second;
    return std::nullopt;
}

bool TafsirAyahSpans::recitedAt(AudioDuration position) const
{
    // The start belongs to the span and the end does not, so a position where one span ends and
    // the next starts counts for the next only. A span of no length holds no position.
    if (parts.isEmpty())
        return reciteStart <= position && position < reciteEnd;
    // Pieces are kept in file order and may overlap, so they are tried one by one. A position in a
    // gap between them is not recited, even inside reciteStart to reciteEnd.
    for (const auto& [start, end] : parts) {
        if (start <= position && position < end)
            return true;
    }
    return false;
}

std::optional<TafsirSurahTimings> TafsirSurahTimings::parse(const QString& voiceId, int surah, QByteArrayView text)
{
    const std::optional<JsonValue> value = JsonValue::parse(text);
    if (!value)
        return std::nullopt;
    return fromJson(voiceId, surah, *value);
}

std::optional<TafsirSurahTimings> TafsirSurahTimings::fromJson(const QString& voiceId, int surah, const JsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    // A missing version, or one that is not a number, is let through; a number must come out as 1
    // or 2, so 3 refuses the file.
    if (const JsonValue& version = value[u"version"]; version.isNumber()) {
        const std::optional<qint64> v = numberOf(version);
        if (!v || (*v != 1 && *v != 2))
            return std::nullopt;
    }
    const JsonArray* listed = value.arrayAt(u"groups");
    if (!listed || listed->isEmpty())
        return std::nullopt;
    TafsirSurahTimings t;
    t.m_voiceId = voiceId;
    t.m_surah = surah;
    t.m_groups.reserve(listed->size());
    for (const JsonValue& element : *listed) {
        std::optional<TafsirGroup> g = readGroup(element);
        if (!g)
            return std::nullopt;
        // The groups must cover the ayahs from 1 without gap or overlap: after a group of 1 to 3
        // the next has to begin at 4. Its recitation may start exactly when the previous
        // explanation ends, but not sooner. indexAt(), groupIndexOfAyah() and groupHeardAt()
        // search on this order.
        if (t.m_groups.isEmpty() ? g->fromAyah != 1
                                 : g->fromAyah != t.m_groups.last().toAyah + 1
                                       || g->reciteStart < t.m_groups.last().tafsirEnd)
            return std::nullopt;
        t.m_groups.append(*std::move(g));
    }
    // Spans are checked against the finished groups, so they are read after them, and the index is
    // built from the finished spans.
    t.m_ayahs = readAllSpans(value[u"ayahs"], t.m_groups);
    t.indexSpans();
    return t;
}

// Builds a running maximum of ends and a running minimum of starts taken from the back. Both rise
// or stay level even when the pieces themselves do not, so both can be searched by halves. With
// spans whose pieces cover 0-10, 12-30 and 8-20 s, the ends become 10, 30, 30 and the starts 0, 8,
// 8. At 25 s the first table rules out the first span and only the other two are tried.
void TafsirSurahTimings::indexSpans()
{
    // A position can only be recited in the spans after the last one whose pieces (and all
    // before it) ended before it, and before the first one whose pieces (and all after it)
    // start after it.
    const qsizetype n = m_ayahs.size();
    m_spanEndsBefore.resize(n);
    m_spanStartsAfter.resize(n);
    AudioDuration latest = AudioDuration::min();
    for (qsizetype i = 0; i < n; ++i) {
        const TafsirAyahSpans& s = m_ayahs[i];
        // With pieces present the recite span is ignored here, just as in recitedAt(); mixing the
        // two would let the search skip a span that holds the position.
        AudioDuration end = s.parts.isEmpty() ? s.reciteEnd : s.parts.first().second;
        for (const auto& part : s.parts)
            end = std::max(end, part.second);
        latest = std::max(latest, end);
        m_spanEndsBefore[i] = latest;
    }
    AudioDuration earliest = AudioDuration::max();
    for (qsizetype i = n - 1; i >= 0; --i) {
        const TafsirAyahSpans& s = m_ayahs[i];
        AudioDuration start = s.parts.isEmpty() ? s.reciteStart : s.parts.first().first;
        for (const auto& part : s.parts)
            start = std::min(start, part.first);
        earliest = std::min(earliest, start);
        m_spanStartsAfter[i] = earliest;
    }
}

const TafsirAyahSpans* TafsirSurahTimings::spanRecitedAt(AudioDuration position) const
{
    // The first span whose heard pieces could still reach the position, up to the last one
    // that could already have begun; usually one span or none in between.
    const auto first = std::upper_bound(m_spanEndsBefore.cbegin(), m_spanEndsBefore.cend(), position);
    // Searching for the first value greater than the position suits spans that exclude their end:
    // an end equal to the position is passed over, while a start equal to it stays in.
    const auto last = std::upper_bound(m_spanStartsAfter.cbegin(), m_spanStartsAfter.cend(), position);
    // When both bounds meet or cross, the position lies between spans and the loop does not run.
    // Where spans overlap, the one with the lowest ayah is returned.
    for (qsizetype i = first - m_spanEndsBefore.cbegin(), end = last - m_spanStartsAfter.cbegin(); i < end; ++i) {
        if (m_ayahs[i].recitedAt(position))
            return &m_ayahs[i];
    }
    return nullptr;
}

TafsirPhase TafsirSurahTimings::phaseAt(AudioDuration position) const
{
    if (m_groups.isEmpty() || position < m_groups.first().reciteStart)
        return TafsirPhase::opening;
    // With spans present they alone decide, so a pause between two recited pieces counts as
    // explaining, as does time after the last explanation.
    if (!m_ayahs.isEmpty())
        return spanRecitedAt(position) ? TafsirPhase::reciting : TafsirPhase::explaining;
    // The index cannot be -1 here, because positions before the first recitation have already
    // returned.
    const int index = indexAt(position);
    const TafsirGroup& g = m_groups[index];
    return g.reciteStart <= position && position < g.reciteEnd ? TafsirPhase::reciting : TafsirPhase::explaining;
}

const TafsirGroup* TafsirSurahTimings::groupHeardAt(AudioDuration position) const
{
    if (m_groups.isEmpty() || position < m_groups.first().reciteStart)
        return nullptr;
    // Spans are asked first, since nothing holds their times to their own group's times: a piece
    // may be heard while another group is being explained. Its group number was checked against
    // the list when the spans were read.
    if (const TafsirAyahSpans* span = m_ayahs.isEmpty() ? nullptr : spanRecitedAt(position))
        return &m_groups[span->group];
    // Explanations follow one another without overlapping: the last one begun is the only
    // one that can hold the position.
    const auto after = std::upper_bound(m_groups.cbegin(), m_groups.cend(), position,
                                        [](AudioDuration at, const TafsirGroup& g) { return at < g.tafsirStart; });
    if (after != m_groups.cbegin() && position < std::prev(after)->tafsirEnd)
        return &*std::prev(after);
    // Left are recitations without a matching span and the gaps, which go to the last group begun.
    // If a group is recited until 10 s and explained from 12 to 30 s, and the next begins at 40 s,
    // both 11 s and 35 s belong to the first.
    const int index = indexAt(position);
    return index < 0 ? nullptr : &m_groups[index];
}

int TafsirSurahTimings::indexAt(AudioDuration position) const
{
    // Recitations start in order, each after the previous explanation.
    const auto after = std::upper_bound(m_groups.cbegin(), m_groups.cend(), position,
                                        [](AudioDuration at, const TafsirGroup& g) { return at < g.reciteStart; });
    // The search counts the groups already begun, and the last of them is one less. With
    // recitations starting at 5, 40 and 90 s, 60 s gives 2 - 1 = 1, and 3 s gives -1.
    return int(after - m_groups.cbegin()) - 1;
}

// Halving works because the groups are in ayah order without overlap. An ayah below 1 or past the
// last group ends the loop and gives -1.
int TafsirSurahTimings::groupIndexOfAyah(int ayah) const
{
    qsizetype low = 0;
    qsizetype high = m_groups.size() - 1;
    while (low <= high) {
        const qsizetype mid = (low + high) / 2;
        const TafsirGroup& g = m_groups[mid];
        if (ayah < g.fromAyah)
            high = mid - 1;
        else if (ayah > g.toAyah)
            low = mid + 1;
        else
            return int(mid);
    }
    return -1;
}

// The pointer leads into this object's own list and is valid only as long as that list is.
const TafsirGroup* TafsirSurahTimings::groupOfAyah(int ayah) const
{
    const int index = groupIndexOfAyah(ayah);
    return index < 0 ? nullptr : &m_groups[index];
}

const TafsirAyahSpans* TafsirSurahTimings::ayahSpans(int ayah) const
{
    if (m_ayahs.isEmpty())
        return nullptr;
    // With consecutive ayahs the distance from the first entry is the index: in a list starting at
    // ayah 1, ayah 5 is at 4. The list need not start at 1, hence the subtraction, and the bounds
    // are checked before the entry is read.
    const qsizetype direct = qsizetype(ayah) - m_ayahs.first().ayah;
    if (direct >= 0 && direct < m_ayahs.size() && m_ayahs[direct].ayah == ayah)
        return &m_ayahs[direct];
    for (const TafsirAyahSpans& s : m_ayahs) {
        if (s.ayah == ayah)
            return &s;
    }
    return nullptr;
}

SurahAyahTimings TafsirSurahTimings::toAyahTimings() const
{
    SurahAyahTimings out;
    out.reciterId = m_voiceId;
    out.surah = m_surah;
    if (m_groups.isEmpty())
        return out;
    if (!m_ayahs.isEmpty()) {
        out.ayahs.reserve(m_ayahs.size());
        for (qsizetype i = 0; i < m_ayahs.size(); ++i) {
            // An ayah lasts until the next one's recitation, so the explanation in between counts
            // to it; the last runs to the end of the final explanation.
            const AudioDuration end =
                i + 1 < m_ayahs.size() ? m_ayahs[i + 1].reciteStart : m_groups.last().tafsirEnd;
            // Spans are not held to their passage's times: an ayah never ends before it starts.
            out.ayahs.append({m_ayahs[i].ayah, m_ayahs[i].reciteStart, std::max(end, m_ayahs[i].reciteStart)});
        }
        return out;
    }
    // Groups start at ayah 1 and leave no gaps, so the last ayah's number is also the number of
    // entries.
    out.ayahs.reserve(m_groups.last().toAyah);
    for (const TafsirGroup& g : m_groups) {
        const qint64 count = g.toAyah - g.fromAyah + 1;
        const qint64 span = (g.reciteEnd - g.reciteStart).count();
        QList<AudioDuration> starts;
        starts.reserve(count);
        for (qint64 k = 0; k < count; ++k) {
            AudioDuration start = g.reciteStart;
            if (k > 0) {
                // Without a listed start the recitation is divided evenly. For ayahs 4 to 7
                // recited from 20 to 30 s, ayah 5 starts at 20 + 10 * 1 / 4 = 22.5 s, ayah 6 at 25
                // s and ayah 7 at 27.5 s.
                start = g.ayahStart(g.fromAyah + int(k)).value_or(g.reciteStart + AudioDuration(span * k / count));
                // Listed and estimated starts can cross: if ayah 6 is listed at 29 s, the estimate
                // of 27.5 s for ayah 7 is raised to 29 s. Ayah 6 then has no length, but none ends
                // before it starts.
                start = std::max(start, starts.last());
            }
            starts.append(start);
        }
        // Ends come from the next start, so they need the finished list. The group's last ayah
        // takes in the whole explanation, and a pause before the next group belongs to no ayah.
        for (qint64 k = 0; k < count; ++k) {
            const AudioDuration end = k + 1 < count ? starts[k + 1] : g.tafsirEnd;
            out.ayahs.append({g.fromAyah + int(k), starts[k], end});
        }
    }
    return out;
}

} // namespace sq
