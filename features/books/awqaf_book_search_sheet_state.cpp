/*
 * Searches the reader's book for the typed text and keeps that text, its hits and whether it was
 * long enough as one result, from which the rows and the status line are built. Each run replaces
 * the whole result before a single signal. A choice passes the kept text and hits back to the
 * reader, whose search mode then works on the same list.
 */
#include "features/books/awqaf_book_search_sheet_state.h"

#include "core/numerals/numerals.h"
#include "features/books/awqaf_book_reader_state.h"
#include "features/books/awqaf_book_search_state.h"
#include "features/mawsuah/data/book_search_text.h"

namespace sq {

using namespace Qt::Literals::StringLiterals;

AwqafBookSearchSheetState::AwqafBookSearchSheetState(QObject* parent)
    : QObject(parent)
{
}

void AwqafBookSearchSheetState::setReader(AwqafBookReaderState* reader)
{
    if (m_reader == reader)
        return;
    m_reader = reader;
    emit readerChanged();
}

QString AwqafBookSearchSheetState::initialQuery() const
{
    return m_reader ? m_reader->search()->query() : QString();
}

void AwqafBookSearchSheetState::run(const QString& text)
{
    m_text = text;
    // The length is counted after folding, so a text that folds to one character gives no rows and
    // an empty status, not "لا نتائج".
    m_searched = foldBookQuery(text).size() >= 2;
    const AwqafBook* book = m_reader ? m_reader->book() : nullptr;
    m_hits = book && m_searched ? book->search(text) : QList<BookSearchHit>();
    emit hitsChanged();
}

QVariantList AwqafBookSearchSheetState::rows() const
{
    QVariantList out;
    out.reserve(m_hits.size());
    for (const BookSearchHit& hit : m_hits)
        out.append(QVariantMap{
            {u"label"_s, hit.noteNumber ? hit.label + u" · "_s + u"في الحاشية"_s : hit.label},
            {u"page"_s, hit.page ? u"ص "_s + formatNumerals(QString::number(*hit.page)) : QString()},
            {u"snippet"_s, hit.snippet},
            {u"matchStart"_s, hit.matchStart},
            {u"matchEnd"_s, hit.matchEnd},
            {u"inNote"_s, hit.noteNumber.has_value()},
        });
    return out;
}

QString AwqafBookSearchSheetState::statusText() const
{
    return m_searched ? awqafBookHitCountText(m_hits.size()) : QString();
}

bool AwqafBookSearchSheetState::choose(int index)
{
    // The QPointer turns null once the reader is destroyed, and a row index may come from an
    // earlier, longer list.
    if (!m_reader || index < 0 || index >= m_hits.size())
        return false;
    m_reader->chooseHit(m_text, m_hits, index);
    return true;
}

} // namespace sq
