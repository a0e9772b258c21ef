/*
 * Keeps an in-memory set of saved pages in step with the bookmark store and hands it to QML as a
 * sorted list. A toggle changes the set at once, writes to the store, then reads the stored list
 * again, while a failed write undoes its own page only. Reads and writes carry the generation they
 * started under, and stop() raises it so that late answers leave the set alone. Sheets over the
 * pages are tracked by serial, each with the bar state to put back when it closes.
 */
#include "features/quran/reader/reader_page_bookmarks.h"

#include "core/async/when_finished.h"
#include "core/platform/debug_log.h"
#include "core/platform/error.h"
#include "data/bookmarks/page_bookmark_store.h"

#include <QtCore/QPromise>

#include <algorithm>
#include <memory>

namespace sq {

namespace {

void logPageBookmarks(const QString& message)
{
    debugLog(QStringLiteral("[MushafReader] "), message);
}

} // namespace

ReaderPageBookmarks::ReaderPageBookmarks(Ports ports, QObject* parent)
    : QObject(parent)
    , m_ports(std::move(ports))
{
}

PageBookmarkStore& ReaderPageBookmarks::store() const
{
    // The port is asked at each call, while the revision connection stays with the store that
    // start() got.
    return m_ports.store ? m_ports.store() : PageBookmarkStore::shared();
}

QList<int> ReaderPageBookmarks::sortedPages() const
{
    // A QSet has no order of its own, so the pages are sorted to keep the ascending order the
    // property promises.
    QList<int> pages(m_pages.cbegin(), m_pages.cend());
    std::sort(pages.begin(), pages.end());
    return pages;
}

QVariantList ReaderPageBookmarks::pagesValue() const
{
    QVariantList out;
    for (int page : sortedPages())
        out.append(page);
    return out;
}

void ReaderPageBookmarks::start()
{
    m_stopped = false;
    // Without this a second start() would leave two connections, and each revision would load
    // twice.
    disconnect(m_revisionSub);
    m_revisionSub = connect(&store(), &PageBookmarkStore::revisionChanged, this, &ReaderPageBookmarks::load);
    load();
}

void ReaderPageBookmarks::stop()
{
    m_stopped = true;
    // The stopped flag alone is not enough: a later start() clears it, and an answer from before
    // the stop would then pass as current.
    ++m_generation;
    disconnect(m_revisionSub);
}

void ReaderPageBookmarks::setPages(QSet<int> pages)
{
    // The reload after a toggle usually finds the same pages, and this keeps it from signalling a
    // second change.
    if (pages == m_pages)
        return;
    m_pages = std::move(pages);
    emit pagesChanged();
}

void ReaderPageBookmarks::load()
{
    if (!isMounted())
        return;
    whenFinished(this, store().pages(), [generation = m_generation](ReaderPageBookmarks& self, QFuture<QList<int>> done) {
        if (generation != self.m_generation || !self.isMounted())
            return;
        try {
            done.waitForFinished();
        } catch (...) {
            logPageBookmarks(QStringLiteral("saved pages not read: ") + exceptionText(std::current_exception()));
            return;
        }
        // A future can end without a result, for instance when canceled; reading one would be
        // invalid, so the set stays as it is.
        if (done.resultCount() == 0)
            return;
        const QList<int> saved = done.result();
        self.setPages(QSet<int>(saved.cbegin(), saved.cend()));
    });
}

QFuture<void> ReaderPageBookmarks::toggle(int page)
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> result = promise->future();
    // Page numbers start at 1; for 0 or less the caller gets a finished future, and neither the
    // set nor the store is touched.
    if (page < 1) {
        promise->finish();
        return result;
    }
    // Decided by the set in memory: a page another screen saved since the last read is saved
    // again rather than removed. The icon follows at once.
    const bool adding = !m_pages.contains(page);
    // With {3, 7} in memory, toggling 7 shows {3} at once and asks the store to remove 7; if that
    // fails, 7 is inserted again.
    QSet<int> flipped = m_pages;
    if (adding)
        flipped.insert(page);
    else
        flipped.remove(page);
    setPages(std::move(flipped));
    const QFuture<void> write = adding ? store().mark(page) : store().remove(page);
    whenFinished(this, write,
                 [page, adding, promise, generation = m_generation](ReaderPageBookmarks& self, QFuture<void> done) {
        try {
            done.waitForFinished();
        } catch (...) {
            // Nothing was written: the set goes back as it was.
            if (generation == self.m_generation) {
                // Starts from the set as it is now, not from a copy taken before the toggle, so
                // other pages changed while the write ran are kept.
                QSet<int> back = self.m_pages;
                if (adding)
                    back.remove(page);
                else
                    back.insert(page);
                self.setPages(std::move(back));
            }
            // The caller learns of the failure even after a stop(); only the set's repair depends
            // on the generation.
            promise->setException(std::current_exception());
            promise->finish();
            return;
        }
        if (generation == self.m_generation && self.isMounted()) {
            self.load();
            if (self.m_ports.toast) {
                ToastRequest toast;
                toast.message = adding ? savedToast() : removedToast();
                toast.icon = kBookmarkIcon;
                self.m_ports.toast(toast);
            }
        }
        promise->finish();
    });
    return result;
}

void ReaderPageBookmarks::togglePage(int page)
{
    // QML gets no future from this call, so a failed write would go unnoticed if it were not
    // logged here.
    whenFinished(this, toggle(page), [page](ReaderPageBookmarks&, QFuture<void> done) {
        try {
            done.waitForFinished();
        } catch (...) {
            logPageBookmarks(QStringLiteral("page %1 not saved: ").arg(page) + exceptionText(std::current_exception()));
        }
    });
}

QFuture<void> ReaderPageBookmarks::markPageBookmarked(int page)
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> result = promise->future();
    whenFinished(this, store().mark(page), [promise, generation = m_generation](ReaderPageBookmarks& self, QFuture<void> done) {
        try {
            done.waitForFinished();
        } catch (...) {
            promise->setException(std::current_exception());
            promise->finish();
            return;
        }
        // The set is not changed ahead of the write as in toggle: the page appears in it only once
        // the stored list has been read again.
        if (generation == self.m_generation)
            self.load();
        promise->finish();
    });
    return result;
}

void ReaderPageBookmarks::openBookmarksSheet()
{
    if (!isMounted())
        return;
    if (m_ports.pauseAutoScroll)
        m_ports.pauseAutoScroll();
    if (m_ports.cancelAutoHide)
        m_ports.cancelAutoHide();
    // The port answers with the bars' state from before it lowers them, and the pair is kept until
    // this sheet closes.
    const std::pair<bool, bool> bars = m_ports.lowerBarsForSheet ? m_ports.lowerBarsForSheet() : std::pair{false, false};
    const int serial = ++m_nextSerial;
    m_openSheets.insert(serial, bars);
    // Counted before the signal below, which is also the notifier of sheetsOpened, so a binding
    // that reads it then sees the new count.
    ++m_sheetsOpened;
    const double factor = m_ports.sheetHeightFactor ? m_ports.sheetHeightFactor(kSheetSmall, kSheetMedium, kSheetLarge)
                                                    : kSheetMedium;
    emit sheetRequested(pagesValue(), factor, serial);
}

void ReaderPageBookmarks::sheetClosed(int serial)
{
    // An unknown serial, or one reported closed twice, ends here, so the bars are restored at most
    // once per sheet.
    const auto it = m_openSheets.constFind(serial);
    if (it == m_openSheets.constEnd())
        return;
    // Copied before the erase, which invalidates the iterator. The entry goes even when the screen
    // is no longer mounted; only the restoring is skipped.
    const std::pair<bool, bool> bars = *it;
    m_openSheets.erase(it);
    if (isMounted() && m_ports.restoreBarsAfterSheet)
        m_ports.restoreBarsAfterSheet(bars.first, bars.second);
}

} // namespace sq
