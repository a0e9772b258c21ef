/*
 * Flattens a book into a list of searchable texts once, then answers queries by scanning that list
 * in order. The constructor walks the book's items, appends their titles, block texts and notes as
 * entries, and folds each entry's text into a second list that runs parallel to the first. A
 * search folds the query, looks for it in the folded texts, and uses the ranges found there to cut
 * a snippet from the original text. An entry names its item only by index, so a search must be
 * given the book the corpus was built from.
 */
#include "features/books/model/book_search.h"

#include "core/numerals/numerals.h"
#include "features/books/model/awqaf_book.h"
#include "features/mawsuah/data/book_search_text.h"

#include <QtCore/QSet>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

bool partsAPair(QStringView text, int cut)
{
    // The bounds come first because the test reads the unit on either side of the cut.
    return cut > 0 && cut < text.size() && text[cut - 1].isHighSurrogate() && text[cut].isLowSurrogate();
}

// The footnote markers of a block's runs, its list items' and its table cells', in order.
void forEachFootnote(const MawsuahBlock& block, const std::function<void(int)>& seen)
{
    const auto runsOf = [&seen](const MawsuahRuns& runs) {
        for (const MawsuahRun& run : runs) {
            if (const auto* note = std::get_if<MawsuahFootnote>(&run))
                seen(note->number);
        }
    };
    runsOf(block.runs);
    for (const MawsuahRuns& item : block.items)
        runsOf(item);
    for (const QList<MawsuahRuns>& row : block.rows) {
        for (const MawsuahRuns& cell : row)
            runsOf(cell);
    }
}

} // namespace

BookSnippet bookSnippet(QStringView text, int start, int end)
{
    const int length = int(text.size());
    int from = 0;
    QString prefix;
    if (start - 46 > 0) {
        prefix = u"… "_s;
        from = start - 46;
        const qsizetype space = text.indexOf(u' ', from);
        // Only a space before the match counts: starting after a later one would cut into the
        // match.
        if (space >= 0 && space < start)
            from = int(space) + 1;
        else if (partsAPair(text, from))
            --from;
    }
    int to = length;
    QString suffix;
    if (end + 90 < length) {
        suffix = u" …"_s;
        const qsizetype space = text.lastIndexOf(u' ', end + 90);
        // A space right at the match's end is passed over, as it would leave no text after the
        // match.
        to = space > end ? int(space) : end + 90;
        if (partsAPair(text, to))
            ++to;
    }
    QString body = text.mid(from, to - from).toString();
    // One unit replaces one unit, so the match's offsets stay right.
    body.replace(u'\n', u' ');
    // With start 100 and no space before it, from is 54 and the prefix 2 units long: 100 + 2 - 54
    // = 48.
    return {prefix + body + suffix, start + int(prefix.size()) - from};
}

BookSearchCorpus::BookSearchCorpus(const AwqafBook& book)
{
    QSet<std::pair<int, int>> notesSeen; // article id, note number
    const QList<BookItem>& items = book.items();
    for (int i = 0; i < items.size(); ++i) {
        std::visit(
            [&](const auto& item) {
                using Kind = std::decay_t<decltype(item)>;
                if constexpr (std::is_same_v<Kind, BookChapterItem>) {
                    m_entries.append({i, item.section->title, std::nullopt});
                } else if constexpr (std::is_same_v<Kind, BookSectionTitleItem>) {
                    m_entries.append({i, item.topic->title, std::nullopt});
                } else if constexpr (std::is_same_v<Kind, BookBlockItem>) {
                    m_entries.append({i, bookBlockText(item.block()), std::nullopt});
                    forEachFootnote(item.block(), [&](int number) {
                        // The article's id is part of the key, so note 1 of one article does not
                        // hide note 1 of another.
                        const std::pair<int, int> key{item.article->id, number};
                        if (notesSeen.contains(key))
                            return;
                        notesSeen.insert(key);
                        if (const MawsuahNote* note = item.article->note(number))
                            m_entries.append({i, bookRunsText(note->runs), number});
                    });
                }
            },
            items[i]);
    }
    m_folded.reserve(m_entries.size());
    for (const Entry& entry : std::as_const(m_entries))
        m_folded.append(BookSearchText(entry.text));
}

// Defined here because the header only declares BookSearchText, and destroying the list needs the
// whole type.
BookSearchCorpus::~BookSearchCorpus() = default;

QList<BookSearchHit> BookSearchCorpus::search(const AwqafBook& book, QStringView query) const
{
    QList<BookSearchHit> hits;
    const QString q = foldBookQuery(query);
    if (q.size() < 2)
        return hits;
    for (int e = 0; e < m_entries.size(); ++e) {
        if (!m_folded[e].text().contains(q))
            continue;
        const Entry& entry = m_entries[e];
        const QList<std::pair<qint32, qint32>> ranges = m_folded[e].ranges(q, qint32(entry.text.size()));
        if (ranges.isEmpty())
            continue;
        const auto [start, end] = ranges.first();
        const BookSnippet snippet = bookSnippet(entry.text, start, end);
        QString label;
        // A chapter's own item has no topic, so its label falls through to the section.
        if (const auto& topic = book.topicOfItem().at(entry.itemIndex))
            label = topic->title;
        else if (const auto& section = book.sectionOfItem().at(entry.itemIndex))
            label = section->title;
        hits.append({entry.itemIndex, snippet.text, snippet.matchStart, snippet.matchStart + (end - start),
                     book.pageOfItem().at(entry.itemIndex), label, entry.noteNumber});
        if (hits.size() == kMaxHits)
            break;
    }
    return hits;
}

std::optional<int> bookPageField(const QString& text)
{
    bool ok = false;
    const int page = toWesternNumerals(text.trimmed()).toInt(&ok);
    return ok ? std::optional<int>(page) : std::nullopt;
}

} // namespace sq
