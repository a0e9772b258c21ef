#pragma once

// The compiled pages of the printed book, shared by every view: the 24 most recently used,
// keyed by the book, the pack's install generation and the page, so a page of an earlier
// install is never served after an update or a removal. A page is compiled once however many
// views ask (the load in flight is shared), in a worker (inline in test mode); a page that
// cannot be had is not cached, so the next load tries again.

#include "data/book_pack/book_page_art.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>

namespace sq {

class BookPack;

class BookPageCache
{
public:
    static constexpr int kCapacity = 24;
    using Art = std::shared_ptr<const BookPageArt>;

    static BookPageCache& instance();

    // The cached page, which becomes the most recent; null when not cached.
    Art peek(BookPack& pack, int page);
    // The page, compiled when not cached; null when it cannot be had ("[BookPage] page N: …").
    QFuture<Art> load(BookPack& pack, int page);

    // How many compiles ran (the tests' and benchmark's count).
    int compiles() const { return m_compiles; }
    void clearForTesting();

private:
    static QString keyOf(BookPack& pack, int page);
    void keep(const QString& key, Art art);

    QHash<QString, Art> m_pages;
    QList<QString> m_order; // least recent first
    QHash<QString, QFuture<Art>> m_loading;
    int m_compiles = 0;
};

} // namespace sq
