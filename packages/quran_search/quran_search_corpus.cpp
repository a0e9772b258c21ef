/*
 * Searches many texts as one string joined by line breaks, and reports for each matching text
 * whether the query stands there as a whole word. The constructor records where each text starts
 * and how many texts hold each code unit; indexAt and endOf turn those starts back into text
 * numbers and bounds. shapes() uses the counts to choose between one pass over the whole string
 * and visits only to texts holding the query's rarest required unit.
 */
#include "packages/quran_search/quran_search_corpus.h"

#include "packages/quran_search/quran_search_text.h"

#include <QtCore/QRegularExpressionMatchIterator>

#include <algorithm>
#include <vector>

namespace sq {

using namespace Qt::StringLiterals;

QuranSearchCorpus::QuranSearchCorpus(const QList<QString>& canonicalTexts)
{
    qsizetype total = 0;
    for (const QString& text : canonicalTexts)
        total += text.size() + 1;
    m_joined.reserve(total);
    m_starts.reserve(canonicalTexts.size());
    // The last text each unit was seen in, to count every text once.
    std::vector<qsizetype> seenIn(0x10000, -1);
    for (const QString& text : canonicalTexts) {
        if (text.contains(u'\n'))
            throw QuranSearchError(u"QuranSearchCorpus text holds a line break"_s);
        const qsizetype index = m_starts.size();
        if (index > 0)
            m_joined.append(u'\n');
        m_starts.append(m_joined.size());
        m_joined.append(text);
        // Checking text by text is enough for the joined string, since the line break between two
        // texts keeps a lone surrogate from pairing up with the next text's first unit.
        m_validUtf16 = m_validUtf16 && QStringView(text).isValidUtf16();
        for (const QChar c : text) {
            qsizetype& seen = seenIn[c.unicode()];
            if (seen != index) {
                seen = index;
                ++m_holding[c.unicode()];
            }
        }
    }
}

qsizetype QuranSearchCorpus::endOf(qsizetype index) const
{
    // One is taken off for the line break. Texts "ab" and "c" join with starts 0 and 3, so the
    // first ends at 2 and the last at the string's size, 4.
    return index + 1 < m_starts.size() ? m_starts[index + 1] - 1 : m_joined.size();
}

QStringView QuranSearchCorpus::text(qsizetype index) const
{
    if (index < 0 || index >= m_starts.size())
        throw QuranSearchError(u"QuranSearchCorpus text outside its texts"_s);
    return QStringView(m_joined).sliced(m_starts[index], endOf(index) - m_starts[index]);
}

qsizetype QuranSearchCorpus::indexAt(qsizetype position) const
{
    // upper_bound finds the first text starting after the position, and the one before it holds
    // it: with starts 0 and 3, position 2 gives 1 - 1 = 0.
    const auto after = std::upper_bound(m_starts.cbegin(), m_starts.cend(), position);
    return std::max<qsizetype>(0, (after - m_starts.cbegin()) - 1);
}

QList<std::pair<qsizetype, QuranMatchShape>> QuranSearchCorpus::shapes(const QuranQuery& query) const
{
    QList<std::pair<qsizetype, QuranMatchShape>> found;
    if (m_starts.isEmpty())
        return found;
    std::optional<char16_t> rare;
    for (const char16_t unit : query.requiredUnits())
        if (!rare || textsHolding(unit) < textsHolding(*rare))
            rare = unit;
    // With 100 texts a unit in 49 of them is used and one in 50 is not, as the jumps would then
    // skip too little.
    if (rare && textsHolding(*rare) * 2 >= size())
        rare.reset();

    const QStringView joined(m_joined);
    // Checked once here, not on every match over the whole joined text.
    const QRegularExpression::MatchOptions matchOptions = m_validUtf16
        ? QRegularExpression::DontCheckSubjectStringMatchOption
        : QRegularExpression::NoMatchOption;
    qsizetype at = 0;
    while (at < joined.size()) {
        // With a rare unit, the next text holding it, matched alone; else the rest at once.
        qsizetype limit = joined.size();
        if (rare) {
            const qsizetype next = joined.indexOf(QChar(*rare), at);
            // A match has to hold the rare unit, so without another one ahead the search is over.
            if (next < 0)
                break;
            const qsizetype index = indexAt(next);
            // A match may begin before its rare unit, so the search backs up to the text's start,
            // but not into what was already searched.
            at = std::max(at, m_starts[index]);
            limit = endOf(index);
            // A text without one of the other required units cannot match.
            const QStringView candidate = text(index);
            const auto& units = query.requiredUnits();
            if (!std::all_of(units.cbegin(), units.cend(), [&](char16_t u) { return candidate.contains(QChar(u)); })) {
                at = limit + 1;
                continue;
            }
        }
        const QRegularExpressionMatch match = query.pattern().match(joined.first(limit), at,
                                                                    QRegularExpression::NormalMatch, matchOptions);
        if (!match.hasMatch()) {
            // With a rare unit this steps over the line break to the next text; without one the
            // limit is the string's end and the loop stops.
            at = limit + 1;
            continue;
        }
        if (match.capturedLength() <= 0) {
            // Moving one past an empty match keeps the loop from finding it again forever.
            at = match.capturedEnd() + 1;
            continue;
        }
        // A text keeps its first whole-word match, else its last match.
        const qsizetype index = indexAt(match.capturedStart());
        const qsizetype start = m_starts[index];
        const QuranMatchShape shape =
            shapeOfMatch(text(index), match.capturedStart() - start, match.capturedEnd() - start);
        // Matches arrive in ascending order, so only the last entry can belong to the same text.
        if (!found.isEmpty() && found.back().first == index)
            found.back().second = shape;
        else
            found.append({index, shape});
        at = shape == QuranMatchShape::wholeWord ? endOf(index) + 1 : match.capturedEnd();
    }
    return found;
}

} // namespace sq
