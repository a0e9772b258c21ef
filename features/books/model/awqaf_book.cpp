/*
 * Flattens an indexed collection into one list of items and answers look-ups on it by page, key
 * and query. load() fetches the index and the articles, then build() works in two stages: it first
 * lays out headings, blocks and page markers, and only when no index can move any more does it
 * derive the tables for pages, sections, topics, contents and keys. Those tables run parallel to
 * the items or hold indices into them, so a change to the list after the first stage would break
 * them all.
 */
#include "features/books/model/awqaf_book.h"

#include "core/async/co_future.h"
#include "features/mawsuah/data/book_search_text.h"
#include "features/mawsuah/data/mawsuah_repository.h"

#include <algorithm>

namespace sq {

namespace {

// While the book is built an entry's item may still move (a page marker put in front of it).
struct PendingEntry
{
    QString title;
    int level = 0;
    int item = 0;
};

// The folder is taken by value because the coroutine outlives the call; a reference could dangle
// after the first co_await.
CoFuture<std::shared_ptr<const AwqafBook>> loadBook(QString dir)
{
    MawsuahRepository& repository = MawsuahRepository::forDir(dir);
    QFuture<std::shared_ptr<const MawsuahIndex>> indexLoad = repository.index();
    std::shared_ptr<const MawsuahIndex> index;
    try {
        index = co_await indexLoad;
    } catch (...) {
        // A failed load becomes null here and for each article below, so the caller gets a null or
        // shorter book instead of an exception.
        index = nullptr;
    }
    if (!index)
        co_return std::shared_ptr<const AwqafBook>();
    AwqafBook::Articles articles;
    // One at a time: a whole book asked at once would fill the article cache for nothing.
    for (const std::shared_ptr<const MawsuahSection>& section : index->sections) {
        for (const std::shared_ptr<const MawsuahTopicRef>& topic : section->topics) {
            // A topic listed twice is fetched once; one that failed is not in the map, so its next
            // listing asks again.
            if (articles.contains(topic->id))
                continue;
            QFuture<std::shared_ptr<const MawsuahArticle>> articleLoad = repository.article(topic->id);
            std::shared_ptr<const MawsuahArticle> article;
            try {
                article = co_await articleLoad;
            } catch (...) {
                article = nullptr;
            }
            if (article)
                articles.insert(topic->id, std::move(article));
        }
    }
    if (articles.isEmpty())
        co_return std::shared_ptr<const AwqafBook>();
    co_return AwqafBook::build(std::move(index), articles);
}

} // namespace

QFuture<std::shared_ptr<const AwqafBook>> AwqafBook::load(const QString& dir)
{
    return loadBook(dir).future();
}

bool AwqafBook::same(const QString& a, const QString& b)
{
    return foldBookQuery(a) == foldBookQuery(b);
}

std::shared_ptr<const AwqafBook> AwqafBook::build(std::shared_ptr<const MawsuahIndex> index, const Articles& articles)
{
    // The constructor is private, which rules out std::make_shared.
    std::shared_ptr<AwqafBook> book(new AwqafBook);
    book->m_index = std::move(index);
    QList<BookItem>& items = book->m_items;
    QList<PendingEntry> entries;
    // The first heading added since the last block, where a new page's marker goes so that
    // it stands before the headings that open the page; -1: none.
    int pending = -1;
    // Kept across sections and articles, so an article that goes on within the same printed page
    // gets no second marker.
    std::optional<int> currentPage;

    for (const std::shared_ptr<const MawsuahSection>& section : book->m_index->sections) {
        // Taken before the heading is appended: the entry points at the chapter item or, for an
        // untitled section, at whatever item comes next.
        const int n = int(items.size());
        if (!section->untitled) {
            items.append(BookChapterItem{section});
            if (pending == -1)
                pending = n;
        }
        // An untitled section is left out of the contents when one of its topics has the same
        // folded title; its topics are then listed at level 0 instead of 1.
        const bool hidden = section->untitled
            && std::any_of(section->topics.begin(), section->topics.end(),
                           [&section](const auto& topic) { return same(topic->title, section->title); });
        if (!hidden)
            entries.append({section->title, 0, n});
        for (qsizetype j = 0; j < section->topics.size(); ++j) {
            const std::shared_ptr<const MawsuahTopicRef>& topic = section->topics[j];
            const std::shared_ptr<const MawsuahArticle> article = articles.value(topic->id);
            // A topic without a loaded, non-empty article adds neither a heading nor a contents
            // entry.
            if (!article || article->blocks.isEmpty())
                continue;
            // A first topic that repeats its section's title gets no heading of its own, so the
            // title does not appear twice in a row.
            const bool repeatsSection = j == 0 && same(topic->title, section->title);
            const int m = int(items.size());
            if (!topic->untitled && !repeatsSection) {
                items.append(BookSectionTitleItem{topic});
                if (pending == -1)
                    pending = m;
            }
            if (j > 0 || !repeatsSection)
                entries.append({topic->title, hidden ? 0 : 1, m});
            for (int k = 0; k < int(article->blocks.size()); ++k) {
                const MawsuahBlock& block = article->blocks[k];
                // A block that names no page stays on the current one.
                if (block.page && block.page != currentPage) {
                    const int p = pending != -1 ? pending : int(items.size());
                    items.insert(p, BookPageItem{*block.page});
                    // Entries for the headings behind the marker are moved to the marker itself,
                    // so that opening them shows the page start. With a chapter at 0 and a topic
                    // title at 1, the marker goes in at 0 and both entries become 0, though the
                    // headings now lie at 1 and 2.
                    for (PendingEntry& entry : entries) {
                        if (entry.item >= p)
                            entry.item = p;
                    }
                    currentPage = block.page;
                }
                // From here a new marker goes straight before its block, until another heading is
                // added.
                pending = -1;
                const int l = int(items.size());
                items.append(BookBlockItem{article, k});
                if (block.kind == MawsuahBlockKind::heading && block.level == 1) {
                    const QString title = block.toc ? *block.toc : bookRunsText(block.runs).trimmed();
                    // A marker directly before this heading is part of its target: with the marker
                    // at 7 and the block at 8, the entry gets 7.
                    const bool afterMarker = l > 0 && std::holds_alternative<BookPageItem>(items[l - 1]);
                    entries.append({title, 2, afterMarker ? l - 1 : l});
                }
            }
        }
    }

    const int count = int(items.size());
    // Pages: each item carries the last marker's page; the items before the first marker take
    // the book's least marked page.
    book->m_pageOfItem.reserve(count);
    std::optional<int> carried;
    for (int i = 0; i < count; ++i) {
        if (const auto* marker = std::get_if<BookPageItem>(&items[i])) {
            carried = marker->page;
            // When a page number comes back after another page, the later marker replaces the
            // earlier one here.
            book->m_itemOfPage[marker->page] = i;
        }
        book->m_pageOfItem.append(carried);
    }
    // firstPage() reads the map filled by the loop above, so it can be asked only now. Without
    // markers it gives nothing and the items keep no page.
    const std::optional<int> least = book->firstPage();
    for (int i = 0; i < count && !book->m_pageOfItem[i]; ++i)
        book->m_pageOfItem[i] = least;

    // Sections and topics: carried through the items; a marker takes those of the item after it.
    QHash<int, std::shared_ptr<const MawsuahTopicRef>> topicOfId;
    // Blocks know only their article's id, so these maps lead back to the topic and section. For
    // an id listed more than once, the last listing wins.
    QHash<int, std::shared_ptr<const MawsuahSection>> sectionOfId;
    for (const std::shared_ptr<const MawsuahSection>& section : book->m_index->sections) {
        for (const std::shared_ptr<const MawsuahTopicRef>& topic : section->topics) {
            topicOfId.insert(topic->id, topic);
            sectionOfId.insert(topic->id, section);
        }
    }
    std::shared_ptr<const MawsuahSection> section;
    std::shared_ptr<const MawsuahTopicRef> topic;
    book->m_sectionOfItem.reserve(count);
    book->m_topicOfItem.reserve(count);
    for (const BookItem& item : items) {
        if (const auto* chapter = std::get_if<BookChapterItem>(&item)) {
            section = chapter->section;
            // Cleared so that a chapter heading does not carry the last topic of the section
            // before it.
            topic = nullptr;
        } else if (const auto* title = std::get_if<BookSectionTitleItem>(&item)) {
            topic = title->topic;
            if (const auto known = sectionOfId.value(topic->id))
                section = known;
        } else if (const auto* block = std::get_if<BookBlockItem>(&item)) {
            // Set from the block too, because untitled topics and those repeating the section's
            // title have no title item to set it.
            if (const auto known = topicOfId.value(block->article->id))
                topic = known;
            if (const auto known = sectionOfId.value(block->article->id))
                section = known;
        }
        book->m_sectionOfItem.append(section);
        book->m_topicOfItem.append(topic);
    }
    // Starting at count - 2 misses no marker: each one was put in before a block or its headings,
    // so it is never the last item.
    for (int i = count - 2; i >= 0; --i) {
        if (std::holds_alternative<BookPageItem>(items[i])) {
            book->m_sectionOfItem[i] = book->m_sectionOfItem[i + 1];
            book->m_topicOfItem[i] = book->m_topicOfItem[i + 1];
        }
    }

    book->m_contents.reserve(entries.size());
    for (const PendingEntry& entry : entries) {
        // An untitled last section whose articles did not load has an entry one past the end: with
        // 10 items, 10 becomes 9.
        const int at = count > 0 ? std::clamp(entry.item, 0, count - 1) : 0;
        book->m_contents.append({entry.title, entry.level, at, count > 0 ? book->m_pageOfItem[at] : std::nullopt});
    }
    // Done last because the indices must be final. A key that occurs twice, as for an article
    // listed twice, leads to its later item.
    for (int i = 0; i < count; ++i)
        book->m_itemOfKey.insert(bookItemKey(items[i]), i);
    return book;
}

std::optional<int> AwqafBook::itemForKey(const QString& key) const
{
    const auto found = m_itemOfKey.constFind(key);
    if (found == m_itemOfKey.constEnd())
        return std::nullopt;
    return *found;
}

std::optional<int> AwqafBook::firstPage() const
{
    if (m_itemOfPage.empty())
        return std::nullopt;
    return m_itemOfPage.begin()->first;
}

std::optional<int> AwqafBook::lastPage() const
{
    if (m_itemOfPage.empty())
        return std::nullopt;
    return m_itemOfPage.rbegin()->first;
}

QList<BookSearchHit> AwqafBook::search(QStringView query) const
{
    // The items never change after build(), so the corpus needs no renewal.
    if (!m_corpus)
        m_corpus = std::make_shared<const BookSearchCorpus>(*this);
    return m_corpus->search(*this, query);
}

std::optional<int> AwqafBook::itemOfPage(int page) const
{
    const auto found = m_itemOfPage.find(page);
    if (found == m_itemOfPage.end())
        return std::nullopt;
    return found->second;
}

std::optional<int> AwqafBook::itemForPage(int page) const
{
    // This check also makes the step back below valid: from the first page on, upper_bound cannot
    // return begin().
    if (m_itemOfPage.empty() || page < m_itemOfPage.begin()->first || page > m_itemOfPage.rbegin()->first)
        return std::nullopt;
    // The greatest marked page not above it.
    auto at = m_itemOfPage.upper_bound(page);
    // With markers for pages 3 and 7, page 5 finds 7 and steps back to 3, while page 7 finds the
    // end and steps back to 7.
    --at;
    return at->second;
}

} // namespace sq
