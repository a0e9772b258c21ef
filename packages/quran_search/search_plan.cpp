/*
 * Turns one query line into the values the ranking works from. planSearchQuery normalises the
 * whole query, then cuts the raw text at whitespace: reciter words only set a flag, the other
 * words become token variants, and the Quran query is compiled last. Page numbers take a separate
 * path through parsePageQuery, whose result is not part of the plan. Two checks at the end decide
 * whether a plan or a raw text is worth searching.
 */
#include "packages/quran_search/search_plan.h"

#include "core/arabic_text/arabic_search_normalizer.h"
#include "packages/quran_search/internal/search_chars.h"
#include "packages/quran_search/internal/search_patterns.h"

namespace sq {
namespace {

using namespace Qt::StringLiterals;

// What a word loses before it is compared with the reciter words.
bool isRawMark(char16_t u)
{
    return search_chars::in(u, 0x0610, 0x061A) || search_chars::in(u, 0x064B, 0x065F) || u == 0x0670 ||
           search_chars::in(u, 0x06D6, 0x06ED) || u == 0x0640;
}

QString withoutRawMarks(const QString& word)
{
    QString out;
    out.reserve(word.size());
    for (const QChar c : word)
        if (!isRawMark(c.unicode()))
            out.append(c);
    return out;
}

// Compared as whole words after withoutRawMarks, which folds no letters, so each hamza spelling to
// be recognised needs its own entry.
const QStringList& reciterWords()
{
    static const QStringList words = {
        u"الشيخ"_s, u"شيخ"_s,   u"القارئ"_s, u"قارئ"_s, u"القارىء"_s, u"قارىء"_s,
        u"القاري"_s, u"قاري"_s, u"المقرئ"_s, u"مقرئ"_s, u"المقرىء"_s, u"القراء"_s,
        u"قراء"_s,  u"قراءة"_s, u"تلاوة"_s,  u"بصوت"_s, u"الحاج"_s,
    };
    return words;
}

bool hasDefiniteArticle(const QString& word)
{
    return word.startsWith(u"ال"_s) || word.startsWith(u"أل"_s) || word.startsWith(u"إل"_s) ||
           word.startsWith(u"ٱل"_s);
}


// Anchored at both ends, so a page reference with other text around it fails, as does a fifth
// digit. Group 1 holds the digits alone.
const QRegularExpression& pageQueryPattern()
{
    // Whitespace is the engine's own set, written out (no Unicode-properties flag).
    static const QRegularExpression re = search_patterns::compiledPattern(
        u"\\A(?:(?:ال)?صفح[ةه]|ص\\.?|page|pg\\.?|p\\.?)?"
        u"[\\t-\\r \u0085\u00A0\u1680\u2000-\u200A\u2028\u2029\u202F\u205F\u3000]*([0-9]{1,4})\\z"_s,
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

} // namespace

QString PageQuery::toString() const
{
    return u"PageQuery(%1, explicit: %2)"_s.arg(page).arg(isExplicit ? u"true"_s : u"false"_s);
}

QString westernDigits(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        c = QChar(search_chars::westernDigitOf(c.unicode()));
    return out;
}

std::optional<PageQuery> parsePageQuery(const QString& text)
{
    QString visible;
    visible.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u != 0x200E && u != 0x200F && u != 0x061C && u != 0x0640)
            visible.append(c);
    }
    visible = westernDigits(visible);
    qsizetype from = 0;
    qsizetype to = visible.size();
    while (from < to && search_chars::isSpace(visible[from].unicode()))
        ++from;
    while (to > from && search_chars::isSpace(visible[to - 1].unicode()))
        --to;
    const QRegularExpressionMatch match = pageQueryPattern().match(visible.mid(from, to - from));
    if (!match.hasMatch())
        return std::nullopt;
    const int page = match.captured(1).toInt();
    if (page == 0)
        return std::nullopt;
    // The text was trimmed first, so a match longer than its digits means a page word came before
    // them: "p. 12" matches 5 units against 2, "12" matches 2 against 2.
    return PageQuery{page, match.capturedLength(0) > match.capturedLength(1)};
}

SearchQueryPlan planSearchQuery(const QString& query)
{
    SearchQueryPlan plan;
    plan.normalized = normalizeArabicForQuranSearch(query);
    qsizetype p = 0;
    while (p < query.size()) {
        while (p < query.size() && search_chars::isSpace(query[p].unicode()))
            ++p;
        const qsizetype start = p;
        while (p < query.size() && !search_chars::isSpace(query[p].unicode()))
            ++p;
        if (p == start)
            continue;
        const QString word = query.mid(start, p - start);
        const QString stripped = withoutRawMarks(word);
        if (reciterWords().contains(stripped)) {
            plan.reciterIntent = true;
            continue;
        }
        const QString normalized = normalizeArabicForQuranSearch(word);
        // An empty token could meet no term, and scoreSearchCandidateByTokens would then reject
        // every candidate.
        if (normalized.isEmpty())
            continue;
        QStringList variants{normalized};
        // The article is looked for in the unnormalised word, so لوط, whose lam is its own, keeps
        // one variant. The size check keeps the second variant from being empty.
        if (hasDefiniteArticle(stripped) && normalized.size() >= 2 && normalized.startsWith(u'ل'))
            variants.append(normalized.mid(1));
        plan.tokens.append(variants);
    }
    if (isSearchableQuranQuery(query))
        plan.quran = QuranQuery::compile(query);
    return plan;
}

bool isSearchablePlan(const SearchQueryPlan& plan)
{
    if (plan.quran || plan.normalized.size() >= 2 || search_chars::isOneWesternDigit(plan.normalized))
        return true;
    return plan.reciterIntent;
}

bool isSearchableInput(const QString& text)
{
    // Unlike isSearchablePlan, this accepts a page query and does not look for reciter words.
    if (parsePageQuery(text) || isSearchableQuranQuery(text))
        return true;
    const QString normalized = normalizeArabicForQuranSearch(text);
    return normalized.size() >= 2 || search_chars::isOneWesternDigit(normalized);
}

} // namespace sq
