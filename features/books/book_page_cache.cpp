/*
 * Serves compiled pages from a least-recently-used cache and compiles the absent ones. A load
 * tries the kept pages, then the compiles in flight, and only then reads the bytes and starts a
 * worker. Results come back to the application object's thread before they touch the maps; nothing
 * is locked, so callers must be on that thread too.
 */
#include "features/books/book_page_cache.h"

#include "core/async/on_ui_thread.h"
#include "core/async/run_in_worker.h"
#include "core/platform/debug_log.h"
#include "data/book_pack/book_pack.h"

namespace sq {

BookPageCache& BookPageCache::instance()
{
    static BookPageCache cache;
    return cache;
}

QString BookPageCache::keyOf(BookPack& pack, int page)
{
    return pack.id() + u':' + QString::number(pack.installGeneration()) + u':' + QString::number(page);
}

BookPageCache::Art BookPageCache::peek(BookPack& pack, int page)
{
    const QString key = keyOf(pack, page);
    const auto it = m_pages.constFind(key);
    if (it == m_pages.cend())
        return nullptr;
    m_order.removeOne(key);
    m_order.append(key);
    return *it;
}

void BookPageCache::keep(const QString& key, Art art)
{
    m_pages.insert(key, std::move(art));
    m_order.removeOne(key);
    m_order.append(key);
    // The front key is the least recently used, so with 24 pages kept a 25th drops that one.
    while (m_order.size() > kCapacity)
        m_pages.remove(m_order.takeFirst());
}

QFuture<BookPageCache::Art> BookPageCache::load(BookPack& pack, int page)
{
    if (Art hit = peek(pack, page))
        return QtFuture::makeReadyFuture(hit);
    const QString key = keyOf(pack, page);
    if (const auto flying = m_loading.constFind(key); flying != m_loading.cend())
        return *flying;
    const std::optional<QByteArray> bytes = pack.pageBytes(page);
    if (!bytes) {
        debugLog(u"[BookPage] ", QStringLiteral("page %1: not in the pack").arg(page));
        return QtFuture::makeReadyFuture(Art());
    }
    ++m_compiles;
    // The worker gets its own QByteArray and never touches the pack or the cache.
    QFuture<Art> compiled = onUiThread(runInWorker(
        QStringLiteral("book page"), [file = *bytes] { return Art(std::make_shared<const BookPageArt>(compileBookPage(file))); },
        WorkerPlacement::InlineInTestMode));
    QFuture<Art> done = compiled
                            .then(QCoreApplication::instance(),
                                  [this, key](Art art) {
                                      m_loading.remove(key);
                                      // Filed under the key taken when the load began: if the pack
                                      // is reinstalled meanwhile, the art lands under the old
                                      // generation, where new lookups do not find it.
                                      keep(key, art);
                                      return art;
                                  })
                            .onFailed(QCoreApplication::instance(), [this, key, page](const std::exception& e) {
                                m_loading.remove(key);
                                debugLog(u"[BookPage] ", QStringLiteral("page %1: %2").arg(page).arg(QString::fromUtf8(e.what())));
                                return Art();
                            });
    // A future that is already finished has run its continuation, and with it the removal from
    // m_loading. Inserting it now would leave an entry that nothing takes out, and a failed page
    // would keep answering null.
    if (!done.isFinished())
        m_loading.insert(key, done);
    return done;
}

void BookPageCache::clearForTesting()
{
    m_pages.clear();
    m_order.clear();
    m_loading.clear();
    m_compiles = 0;
}

} // namespace sq
