#pragma once

// An endowment book: a collection read as one continuous text. Every article of the index
// flattened into one list of items in reading order, with the book's contents, the printed
// page, section and topic in effect at every item, and the items of printed pages and of
// position keys. Immutable once built; it holds its own references to all its articles.
// UI thread.

#include "features/books/model/book_item.h"
#include "features/books/model/book_search.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <map>
#include <memory>
#include <optional>

namespace sq {

// One line of the book's contents. `level`: 0 a section (or a topic of a section that is not
// listed), 1 a topic under a listed section, 2 a level-1 heading inside an article.
struct BookContentsEntry
{
    QString title;
    int level = 0;
    int itemIndex = 0;        // a valid index whenever the book has items
    std::optional<int> page;  // the printed page in effect there
};

class AwqafBook
{
public:
    using Articles = QHash<int, std::shared_ptr<const MawsuahArticle>>;

    // The book of the collection in the folder: its index, then its articles one after the
    // other; the articles that fail are left out. Null when the index does not load or no
    // article does. Never fails.
    static QFuture<std::shared_ptr<const AwqafBook>> load(const QString& dir);
    // The book assembled from an index and the articles that loaded (by topic id).
    static std::shared_ptr<const AwqafBook> build(std::shared_ptr<const MawsuahIndex> index, const Articles& articles);

    // Two titles equal once folded as the book search folds them.
    static bool same(const QString& a, const QString& b);

    const std::shared_ptr<const MawsuahIndex>& index() const { return m_index; }
    const QList<BookItem>& items() const { return m_items; }
    const QList<BookContentsEntry>& contents() const { return m_contents; }
    // Per item: the printed page, section and topic in effect (null where none).
    const QList<std::optional<int>>& pageOfItem() const { return m_pageOfItem; }
    const QList<std::shared_ptr<const MawsuahSection>>& sectionOfItem() const { return m_sectionOfItem; }
    const QList<std::shared_ptr<const MawsuahTopicRef>>& topicOfItem() const { return m_topicOfItem; }

    std::optional<int> itemForKey(const QString& key) const;
    // The least and the greatest printed page with a marker; none without markers.
    std::optional<int> firstPage() const;
    std::optional<int> lastPage() const;
    // The marker of the greatest marked page not above `page`; none outside first..last.
    std::optional<int> itemForPage(int page) const;
    // The marker of exactly that page, if it has one.
    std::optional<int> itemOfPage(int page) const;

    // The whole-book search (book_search.h); its corpus is made by the first search and kept.
    QList<BookSearchHit> search(QStringView query) const;

private:
    AwqafBook() = default;

    std::shared_ptr<const MawsuahIndex> m_index;
    QList<BookItem> m_items;
    QList<BookContentsEntry> m_contents;
    QList<std::optional<int>> m_pageOfItem;
    QList<std::shared_ptr<const MawsuahSection>> m_sectionOfItem;
    QList<std::shared_ptr<const MawsuahTopicRef>> m_topicOfItem;
    std::map<int, int> m_itemOfPage; // ordered: the first and last pages are its ends
    QHash<QString, int> m_itemOfKey;
    mutable std::shared_ptr<const BookSearchCorpus> m_corpus; // UI thread
};

} // namespace sq
