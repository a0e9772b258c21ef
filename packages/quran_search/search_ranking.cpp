/*
 * Scores candidates against a planned query and merges them into one ranked list, which
 * groupSearchHits can then split into sections. Ayat are matched through their corpus and get one
 * of two fixed scores; other kinds are scored by the whole query, then word by word if that finds
 * nothing. Each score starts from a base for its kind, so kinds stay in separate bands unless a
 * first term equals the query. The rankSearchCandidates overloads all end in the one taking corpus
 * pointers, where positions run on across the corpora and settle ties.
 */
#include "packages/quran_search/search_ranking.h"

#include "core/arabic_text/arabic_search_normalizer.h"
#include "packages/quran_search/internal/search_chars.h"
#include "packages/quran_search/quran_search_text.h"


#include <algorithm>
#include <array>
#include <vector>

namespace sq {
namespace {

using namespace Qt::StringLiterals;

constexpr int kindIndex(SearchHitKind kind)
{
    return int(kind);
}

// Bands are a million apart, from 9,000,000 for page down to 1,000,000 for reciter, far more than
// the few thousand points a term match can earn. The 9 is the number of kinds, so a new kind must
// change it along with kSearchHitKindCount and the name table.
constexpr int kindBase(SearchHitKind kind)
{
    return (9 - kindIndex(kind)) * 1'000'000;
}

// The base tells how the needle sits in the term: equal, at the start, after a space, or
// elsewhere, judged at its first occurrence. Position and coverage add at most 160, so they only
// order matches within a tier. A 3-unit needle at offset 4 of a 10-unit term, after a space, gets
// 2000 + 56 + 30 = 2086.
std::optional<int> scoreTerm(const QString& term, const QString& needle)
{
    // An empty needle would be "found" at the start of every term.
    if (needle.isEmpty())
        return std::nullopt;
    const qsizetype pos = term.indexOf(needle);
    if (pos < 0)
        return std::nullopt;
    int base = 1000;
    if (term.size() == needle.size())
        base = 4000;
    else if (pos == 0)
        base = 3000;
    else if (term[pos - 1] == u' ')
        base = 2000;
    const int positionBonus = pos < 60 ? int(60 - pos) : 0;
    const int coverage = int(needle.size() * 100 / term.size());
    return base + positionBonus + coverage;
}

// Stops at 360, from the fifth term on. With tiers 1000 apart and bonuses of at most 160, a better
// sort of match in a late term still beats a weaker one in the first.
int positionPenalty(qsizetype termIndex)
{
    return 90 * int(std::min<qsizetype>(termIndex, 4));
}


} // namespace

QString searchHitKindName(SearchHitKind kind)
{
    static const std::array<QString, kSearchHitKindCount> names = {
        u"page"_s, u"ayah"_s, u"surah"_s, u"place"_s, u"mark"_s, u"tool"_s, u"topic"_s, u"book"_s, u"reciter"_s};
    return names[size_t(kindIndex(kind))];
}

QString searchHitKindText(SearchHitKind kind)
{
    return u"SearchHitKind."_s + searchHitKindName(kind);
}

int searchHitKindCap(SearchHitKind kind)
{
    switch (kind) {
    case SearchHitKind::ayah:
        return -1;
    case SearchHitKind::surah: case SearchHitKind::place: case SearchHitKind::topic: case SearchHitKind::reciter:
        return 8;
    case SearchHitKind::mark: case SearchHitKind::tool: case SearchHitKind::book:
        return 6;
    // A cap of 0 means the ranking drops every page candidate.
    case SearchHitKind::page:
        break;
    }
    return 0;
}

SearchCandidate::SearchCandidate(SearchHitKind kind, SearchTargetPtr target, const QStringList& terms, QString title,
                                 QString subtitle, std::optional<QString> body)
    : m_kind(kind),
      m_title(std::move(title)),
      m_subtitle(std::move(subtitle)),
      m_body(std::move(body)),
      m_target(std::move(target))
{
    // Ayah candidates always get a Quran text, even an empty one, and no terms. The ranking tells
    // ayat from other kinds by that text's presence.
    if (kind == SearchHitKind::ayah) {
        m_quranText = QuranSearchText::canonicalOf(terms.join(u' '));
        return;
    }
    for (const QString& term : terms) {
        QString normalized = normalizeArabicForQuranSearch(term);
        if (!normalized.isEmpty())
            m_terms.append(std::move(normalized));
    }
}

// Copies what it needs, so a hit may outlive its candidate. The overload that builds temporary
// corpora depends on this.
SearchHit SearchHit::of(const SearchCandidate& candidate, int order, int score, bool partial)
{
    SearchHit hit;
    hit.partial = partial;
    hit.order = order;
    hit.kind = candidate.kind();
    hit.title = candidate.title();
    hit.subtitle = candidate.subtitle();
    hit.body = candidate.body();
    hit.target = candidate.target();
    hit.score = score;
    return hit;
}

std::optional<int> scoreSearchCandidate(const SearchCandidate& candidate, const QString& normalized)
{
    std::optional<int> best;
    bool exact = false;
    const QStringList& terms = candidate.terms();
    for (qsizetype j = 0; j < terms.size(); ++j) {
        const std::optional<int> s = scoreTerm(terms[j], normalized);
        if (!s)
            continue;
        const int value = *s - positionPenalty(j);
        // A needle found in a term of its own length equals it. Only the first term counts here,
        // and its 9,000,000 lifts even a reciter, at 10,004,160, above a whole-word ayah at
        // 8,002,000.
        if (j == 0 && terms[0].size() == normalized.size())
            exact = true;
        if (!best || value > *best)
            best = value;
    }
    if (!best)
        return std::nullopt;
    return *best + (exact ? 9'000'000 : 0) + kindBase(candidate.kind());
}

std::optional<int> scoreSearchCandidateByTokens(const SearchCandidate& candidate, const SearchQueryPlan& plan)
{
    if (candidate.kind() == SearchHitKind::ayah)
        return std::nullopt;
    if (plan.tokens.isEmpty()) {
        // The query held reciter words and nothing else usable, so every reciter is offered with
        // the same score, the reciter base plus 400.
        if (candidate.kind() == SearchHitKind::reciter && plan.reciterIntent)
            return 1'000'400;
        return std::nullopt;
    }
    const QStringList& terms = candidate.terms();
    int sum = 0;
    for (const QStringList& variants : plan.tokens) {
        std::optional<int> best;
        for (qsizetype j = 0; j < terms.size(); ++j) {
            for (const QString& variant : variants) {
                const std::optional<int> s = scoreTerm(terms[j], variant);
                if (s && (!best || *s - positionPenalty(j) > *best))
                    best = *s - positionPenalty(j);
            }
        }
        if (!best)
            return std::nullopt;
        sum += *best;
    }
    // The average is divided by 4 to shrink word-by-word scores. Words scoring 4160 and 2086
    // average 3123, giving 780 + 400, so a surah ends at 7,001,180.
    return sum / int(plan.tokens.size()) / 4 + 400 + kindBase(candidate.kind());
}

SearchCorpus::SearchCorpus(QList<SearchCandidate> candidates)
    : m_candidates(std::move(candidates))
{
    QList<QString> texts;
    // Read through a const list: a shared list kept by the caller is never detached.
    const QList<SearchCandidate>& list = m_candidates;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (const std::optional<QString>& text = list[i].quranText()) {
            // Appended in step with texts, so text n belongs to candidate m_quranAt[n]. For a
            // surah followed by two ayat, the list is 1, 2.
            m_quranAt.append(i);
            texts.append(*text);
        }
    }
    m_quran = QuranSearchCorpus(texts);
}

QList<std::pair<qsizetype, QuranMatchShape>> SearchCorpus::quranShapes(const QuranQuery& query) const
{
    QList<std::pair<qsizetype, QuranMatchShape>> shapes = m_quran.shapes(query);
    // m_quranAt ascends, so the mapping keeps the order of the shapes, which the ranking's single
    // cursor relies on.
    for (auto& [index, shape] : shapes)
        index = m_quranAt[index];
    return shapes;
}

QList<SearchHit> rankSearchCandidates(const QList<SearchCandidate>& candidates, const QString& query)
{
    return rankSearchCandidates(QList<QList<SearchCandidate>>{candidates}, query);
}

QList<SearchHit> rankSearchCandidates(const QList<QList<SearchCandidate>>& corpora, const QString& query)
{
    std::vector<SearchCorpus> kept;
    // The reserve is required: pointers to the elements are taken while the vector is being
    // filled, and a reallocation would leave them dangling.
    kept.reserve(size_t(corpora.size()));
    QList<const SearchCorpus*> pointers;
    for (const QList<SearchCandidate>& candidates : corpora)
        pointers.append(&kept.emplace_back(candidates));
    return rankSearchCandidates(pointers, query);
}

QList<SearchHit> rankSearchCandidates(const QList<const SearchCorpus*>& corpora, const QString& query)
{
    const SearchQueryPlan plan = planSearchQuery(query);
    if (!isSearchablePlan(plan))
        return {};
    // A plan can be searchable through its Quran query alone, for example when it normalises to a
    // single letter. Then only ayat are ranked.
    const bool othersTakePart =
        plan.normalized.size() >= 2 || search_chars::isOneWesternDigit(plan.normalized) || plan.reciterIntent;

    // Ayat come in sequence order, whole-word ones apart from the rest; they are never sorted
    // nor copied (a short query finds thousands).
    QList<SearchHit> whole;
    QList<SearchHit> partial;
    QList<SearchHit> others;
    int position = 0;
    for (const SearchCorpus* corpus : corpora) {
        const QList<SearchCandidate>& candidates = corpus->candidates();
        // The ayat of a source are matched in one pass over their joined texts.
        QList<std::pair<qsizetype, QuranMatchShape>> shapes;
        if (plan.quran)
            shapes = corpus->quranShapes(*plan.quran);
        qsizetype nextShape = 0;
        for (qsizetype i = 0; i < candidates.size(); ++i) {
            const SearchCandidate& candidate = candidates[i];
            // Counted before any candidate is skipped, so a position does not depend on what
            // matched.
            const int p = position++;
            if (!candidate.quranText()) {
                if (!othersTakePart)
                    continue;
                std::optional<int> score = scoreSearchCandidate(candidate, plan.normalized);
                // Helps when the words stand in another order or a reciter word is present: the
                // whole normalised query still contains that word, the tokens do not.
                if (!score)
                    score = scoreSearchCandidateByTokens(candidate, plan);
                if (score)
                    others.append(SearchHit::of(candidate, p, *score));
                continue;
            }
            // Shapes and candidates both run in ascending position, so one cursor is enough; an
            // ayah that is not the next shape did not match.
            if (nextShape >= shapes.size() || shapes[nextShape].first != i)
                continue;
            if (shapes[nextShape++].second == QuranMatchShape::partial)
                partial.append(SearchHit::of(candidate, p, 8'001'000, true));
            else
                whole.append(SearchHit::of(candidate, p, 8'002'000, false));
        }
    }

    // Every hit by score, ties in sequence order; ayat (whole words first, each in mushaf order)
    // are merged among the sorted other kinds, whose caps apply.
    std::stable_sort(others.begin(), others.end(),
                     [](const SearchHit& a, const SearchHit& b) { return a.score > b.score; });
    QList<SearchHit> ranked;
    ranked.reserve(whole.size() + partial.size() + others.size());
    std::array<int, kSearchHitKindCount> kept{};
    // Hits arrive best first, so the cap keeps the highest scores of a kind; those beyond it are
    // dropped while the caller's cursor moves on. Ayat never pass through here, as their cap of -1
    // would reject them all.
    const auto takeOther = [&](SearchHit& hit) {
        int& count = kept[size_t(kindIndex(hit.kind))];
        if (count < searchHitKindCap(hit.kind)) {
            ++count;
            ranked.append(std::move(hit));
        }
    };
    qsizetype nextOther = 0;
    // Whole-word ayat score 8,002,000 and partial ones 8,001,000, so the two lists in turn are
    // already in descending order. In effect, other kinds whose first term equals the query come
    // before the ayat and the rest follow.
    for (QList<SearchHit>* ayat : {&whole, &partial}) {
        for (SearchHit& hit : *ayat) {
            while (nextOther < others.size() &&
                   (others[nextOther].score > hit.score ||
                    (others[nextOther].score == hit.score && others[nextOther].order < hit.order)))
                takeOther(others[nextOther++]);
            ranked.append(std::move(hit));
        }
    }
    while (nextOther < others.size())
        takeOther(others[nextOther++]);
    return ranked;
}

// Keeps the incoming order within each kind and applies no cap. missingPage stays unset for the
// caller to fill in.
UniversalSearchResults groupSearchHits(const QString& query, QList<SearchHit> hits,
                                       std::optional<SearchHitKind> preferred, QList<NearSpelling> near)
{
    std::array<QList<SearchHit>, kSearchHitKindCount> byKind;
    for (SearchHit& hit : hits)
        byKind[size_t(kindIndex(hit.kind))].append(std::move(hit));
    UniversalSearchResults results;
    results.query = query;
    results.near = std::move(near);
    if (preferred && !byKind[size_t(kindIndex(*preferred))].isEmpty())
        results.sections.append({*preferred, std::move(byKind[size_t(kindIndex(*preferred))])});
    for (int k = 0; k < kSearchHitKindCount; ++k) {
        const auto kind = SearchHitKind(k);
        // The preferred kind was already placed and its list moved from; kinds without hits get no
        // section.
        if ((preferred && kind == *preferred) || byKind[size_t(k)].isEmpty())
            continue;
        results.sections.append({kind, std::move(byKind[size_t(k)])});
    }
    return results;
}

} // namespace sq
