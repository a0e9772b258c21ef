#pragma once

// The shared vocabulary of the universal search (kinds, candidates, hits, sections, results)
// and its decision logic: how every candidate is scored, how ayat are ordered, how many hits of
// each kind survive, and in which order the sections appear. Pure and thread-safe; integer maths
// truncated and sorts stable, so every run ranks alike.

#include "packages/quran_search/quran_search_corpus.h"
#include "packages/quran_search/search_plan.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <optional>

namespace sq {

// In this order: the index enters every score.
enum class SearchHitKind {
    page,
    ayah,
    surah,
    place,
    mark,
    tool,
    topic,
    book,
    reciter,
};

inline constexpr int kSearchHitKindCount = 9;

// "page", "ayah", ...
QString searchHitKindName(SearchHitKind kind);
// "SearchHitKind.page", ...
QString searchHitKindText(SearchHitKind kind);
// The most hits of a kind a ranking keeps; -1 for no cap (ayat).
int searchHitKindCap(SearchHitKind kind);

// What opening a hit does; its variants live with the service that makes them. Immutable.
class SearchTarget
{
public:
    virtual ~SearchTarget() = default;
};
using SearchTargetPtr = std::shared_ptr<const SearchTarget>;

// One searchable entry; its normalised terms (or, for an ayah, its canonical Quran text) are
// made once, here.
class SearchCandidate
{
public:
    SearchCandidate(SearchHitKind kind, SearchTargetPtr target, const QStringList& terms, QString title,
                    QString subtitle = {}, std::optional<QString> body = std::nullopt);

    // The canonical search form of the terms, for ayah candidates only.
    const std::optional<QString>& quranText() const { return m_quranText; }
    SearchHitKind kind() const { return m_kind; }
    const QString& title() const { return m_title; }
    const QString& subtitle() const { return m_subtitle; }
    const std::optional<QString>& body() const { return m_body; }
    const SearchTargetPtr& target() const { return m_target; }
    // The normalised terms, empty ones dropped; empty for ayah candidates.
    const QStringList& terms() const { return m_terms; }

private:
    std::optional<QString> m_quranText;
    SearchHitKind m_kind;
    QString m_title;
    QString m_subtitle;
    std::optional<QString> m_body;
    SearchTargetPtr m_target;
    QStringList m_terms;
};

struct SearchHit
{
    bool partial = false; // an ayah whose best match lies inside a longer word
    int order = 0;        // the candidate's position in the ranked sequence
    SearchHitKind kind = SearchHitKind::ayah;
    QString title;
    QString subtitle;
    std::optional<QString> body;
    SearchTargetPtr target;
    int score = 0;

    static SearchHit of(const SearchCandidate& candidate, int order, int score, bool partial = false);
};

struct SearchSection
{
    SearchHitKind kind = SearchHitKind::ayah;
    QList<SearchHit> hits;
};

// A printed spelling offered when a one-word Quran query is not found as written.
struct NearSpelling
{
    QString form;          // the most frequent printed spelling, shown on its chip
    int count = 0;         // how often the form's spellings occur in the mushaf
    QStringList spellings; // every printed word of the form, most frequent first
    QList<SearchHit> hits; // one ayah hit per ayah holding one of them, in mushaf order
};

struct UniversalSearchResults
{
    std::optional<int> missingPage; // a page past the mushaf's last page
    QString query;                  // as passed to the search
    QList<SearchSection> sections;
    QList<NearSpelling> near;

    bool isEmpty() const { return sections.isEmpty() && near.isEmpty(); }
};

// The whole query against a candidate's terms (none without a matching term).
std::optional<int> scoreSearchCandidate(const SearchCandidate& candidate, const QString& normalized);
// Word by word: every query word must meet a term (none otherwise).
std::optional<int> scoreSearchCandidateByTokens(const SearchCandidate& candidate, const SearchQueryPlan& plan);

// A candidate list with the canonical texts of its ayat joined once, for a caller that ranks the
// same list for many queries. Immutable; thread-safe.
class SearchCorpus
{
public:
    SearchCorpus() = default;
    explicit SearchCorpus(QList<SearchCandidate> candidates);

    const QList<SearchCandidate>& candidates() const { return m_candidates; }
    // The ayah candidates the query matches (their positions in candidates()), in order, with
    // the shape matchShapeIn reports.
    QList<std::pair<qsizetype, QuranMatchShape>> quranShapes(const QuranQuery& query) const;

private:
    QList<SearchCandidate> m_candidates;
    QList<qsizetype> m_quranAt; // the ayah candidates' positions, one per text of m_quran
    QuranSearchCorpus m_quran;
};

// The candidates are one sequence, consumed in order; a hit's order is its candidate's position.
QList<SearchHit> rankSearchCandidates(const QList<SearchCandidate>& candidates, const QString& query);
// The same over lists taken one after the other (the service's sources, never copied).
QList<SearchHit> rankSearchCandidates(const QList<QList<SearchCandidate>>& corpora, const QString& query);
// The same over corpora kept by the caller (none may be null).
QList<SearchHit> rankSearchCandidates(const QList<const SearchCorpus*>& corpora, const QString& query);
// Sections by kind: the preferred one first when it has hits, then the others in kind order.
UniversalSearchResults groupSearchHits(const QString& query, QList<SearchHit> hits,
                                       std::optional<SearchHitKind> preferred, QList<NearSpelling> near = {});

} // namespace sq
