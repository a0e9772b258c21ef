/*
 * Holds the query, its folded mark, the hits and the current index as one search mode. Choosing
 * fills all four, stepping moves only the index, and ending drops the mark and the hits. The jumps
 * are left to the caller, which gets the hit back.
 */
#include "features/books/awqaf_book_search_state.h"

#include "core/numerals/numerals.h"
#include "features/mawsuah/arabic_count_words.h"
#include "features/mawsuah/data/book_search_text.h"

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr ArabicCountWords kPlaces{u"موضع واحد", u"موضعان", u"مواضع", u"موضعًا"};

} // namespace

AwqafBookSearchState::AwqafBookSearchState(QObject* parent)
    : QObject(parent)
{
}

QString AwqafBookSearchState::counterText() const
{
    QString text = u"«"_s + m_query + u"»"_s;
    if (m_hits.isEmpty())
        return text;
    return text + u"  "_s + formatNumerals(QString::number(m_current + 1)) + u" من "_s +
           formatNumerals(QString::number(m_hits.size()));
}

std::optional<BookSearchHit> AwqafBookSearchState::choose(const QString& query, const QList<BookSearchHit>& hits,
                                                          int index)
{
    m_query = query;
    // Setting the optional is what makes the mode active, even if the folded text or the hit list
    // is empty.
    m_highlight = foldBookQuery(query);
    m_hits = hits;
    m_current = index;
    emit changed();
    if (index < 0 || index >= m_hits.size())
        return std::nullopt;
    return m_hits.at(index);
}

std::optional<BookSearchHit> AwqafBookSearchState::step(int index)
{
    if (m_hits.isEmpty())
        return std::nullopt;
    const int count = int(m_hits.size());
    // C++ % keeps the sign of the dividend, hence the added count: with 5 hits, −1 becomes 4, and
    // 5 becomes 0.
    m_current = ((index % count) + count) % count;
    emit changed();
    return m_hits.at(m_current);
}

void AwqafBookSearchState::end()
{
    if (!m_highlight && m_hits.isEmpty())
        return;
    m_highlight.reset();
    m_hits.clear();
    emit changed();
}

QString awqafBookHitCountText(qint64 n)
{
    return n <= 0 ? u"لا نتائج"_s : u"في "_s + kPlaces.count(n);
}

} // namespace sq
