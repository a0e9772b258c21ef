/*
 * Runs the work that follows a page change once the page has come to rest. Changes enter through
 * notePage(), the debouncer calls recordSettledPage(), and that calls the ports in a fixed order
 * and arms two independent timers, one for the dwell credit and one for the warm-up. The warm-up
 * is a chain of futures that takes the pages in view one by one; a serial number, raised at each
 * restart, tells a waiting step that its chain is out of date.
 */
#include "features/quran/reader/reader_settled_page.h"

#include "core/async/when_finished.h"
#include "features/quran/controller/page_settle_debouncer.h"
#include "packages/khatma_plan/khatma_progress.h"

#include <algorithm>

namespace sq {

namespace {

// Turns a failed, cancelled or resultless future into nullopt, so a warm-up step can stop quietly:
// result() rethrows a stored exception, and the catch swallows it.
template <class T>
std::optional<T> warmAnswer(const QFuture<T>& f)
{
    try {
        if (f.isValid() && !f.isCanceled() && f.resultCount() > 0)
            return f.result();
    } catch (...) {
    }
    return std::nullopt;
}

} // namespace

// State of one warm-up chain, kept alive by the continuations that share it.
struct ReaderSettledPage::Warm
{
    quint64 serial = 0;
    int page = 0;
    QList<int> pages;
};

ReaderSettledPage::ReaderSettledPage(Ports ports, QObject* parent)
    : QObject(parent)
    , m_ports(std::move(ports))
    , m_clock(m_ports.clock ? *m_ports.clock : Clock::system())
{
    m_debouncer = std::make_unique<PageSettleDebouncer>([this](int page) { recordSettledPage(page); }, m_clock);
}

ReaderSettledPage::~ReaderSettledPage()
{
    m_dwellTimer.cancel();
    m_warmTimer.cancel();
}

void ReaderSettledPage::notePage(int page)
{
    m_debouncer->notePage(page);
}

void ReaderSettledPage::flush()
{
    m_debouncer->flush();
}

std::optional<int> ReaderSettledPage::pendingPage() const
{
    return m_debouncer->pendingPage();
}

void ReaderSettledPage::dispose()
{
    if (m_disposed)
        return;
    // Set before the debouncer is disposed, so a page it hands over on the way out reaches
    // recordSettledPage() as a leaving one: credited, with no cue, dwell or warm-up.
    m_disposing = true;
    m_debouncer->dispose();
    m_disposed = true;
    m_dwellTimer.cancel();
    m_warmTimer.cancel();
    ++m_warmSerial;
}

void ReaderSettledPage::recordSettledPage(int page)
{
    // A screen going away keeps the credit of the view it turned past and starts nothing.
    const bool leaving = m_disposing || m_disposed;
    if (!leaving) {
        if (m_ports.cue)
            m_ports.cue(page);
        if (m_ports.autoHideOnPageTurn)
            m_ports.autoHideOnPageTurn();
        warmWordLayerSoon(page);
    }
    // Read before m_lastSettledPage is overwritten below: the credit needs the page that was left
    // as well as the new one.
    const std::optional<int> previous = m_lastSettledPage;
    const bool byJump = m_ports.arrivedByJump && m_ports.arrivedByJump();
    m_lastSettledPage = page;
    m_dwellTimer.cancel();
    const auto inView = [this](int p) {
        const QList<int> pages = m_ports.pagesInView ? m_ports.pagesInView(p) : QList<int>{p};
        return QSet<int>(pages.begin(), pages.end());
    };
    const QList<int> turnedPast = khatmaPagesTurnedPast(byJump, page, previous, inView);
    if (!turnedPast.isEmpty() && m_ports.creditPages)
        m_ports.creditPages(turnedPast, false);
    if (leaving)
        return;
    // The old dwell is already cancelled above, so settling with the overview open leaves no dwell
    // running.
    if (!(m_ports.overviewOpen && m_ports.overviewOpen()))
        startReadingDwell(page);
    if (m_ports.syncReadingStats)
        m_ports.syncReadingStats();
    if (m_ports.settled)
        m_ports.settled(page);
}

void ReaderSettledPage::startReadingDwell(int page)
{
    m_dwellTimer.cancel();
    if (m_disposing || m_disposed)
        return;
    // The pages are fixed now, so the credit 40 s later goes to what was in view when the dwell
    // began.
    QList<int> pages = m_ports.pagesInView ? m_ports.pagesInView(page) : QList<int>{page};
    std::sort(pages.begin(), pages.end());
    m_dwellTimer = m_clock.singleShot(kDwellMs, this, [this, pages] {
        if (m_ports.creditPages)
            m_ports.creditPages(pages, true);
        if (m_ports.settleReading)
            m_ports.settleReading();
    });
}

void ReaderSettledPage::cancelDwell()
{
    m_dwellTimer.cancel();
}

void ReaderSettledPage::warmWordLayerSoon(int page)
{
    m_warmTimer.cancel();
    // Raised before the checks, so even a page outside 1 to 602 ends the chain under way;
    // cancelling the timer alone would not reach steps waiting on a future.
    ++m_warmSerial;
    if (m_disposing || m_disposed || page < 1 || page > 602)
        return;
    if (!(m_ports.wordServices && m_ports.wordServices()))
        return;
    m_warmTimer = m_clock.singleShot(kWordWarmMs, this, [this, page, serial = m_warmSerial] {
        auto warm = std::make_shared<Warm>();
        warm->serial = serial;
        warm->page = page;
        warm->pages = m_ports.pagesInView ? m_ports.pagesInView(page) : QList<int>{page};
        std::sort(warm->pages.begin(), warm->pages.end());
        warmPage(warm, 0);
    });
}

// Unlike most empty ports, an empty mounted stops the work: without it no page is warmed.
bool ReaderSettledPage::alive(quint64 warm) const
{
    return warm == m_warmSerial && !m_disposed && m_ports.mounted && m_ports.mounted();
}

// Handles the page at index; the steps after it call back with the next. With pages {4, 5}, index
// 0 is page 4, index 1 is page 5, and index 2 equals the size and ends the chain. The current page
// is compared too, because the reader may have moved on before the new page settles and raises the
// serial.
void ReaderSettledPage::warmPage(std::shared_ptr<Warm> warm, int index)
{
    if (index >= warm->pages.size() || !alive(warm->serial) || !m_ports.currentPage
        || m_ports.currentPage() != warm->page || !m_ports.ayahsOnPage)
        return;
    const int q = warm->pages.at(index);
    m_warmedPages.append(q);
    whenFinished(this, m_ports.ayahsOnPage(q), [warm, index, q](ReaderSettledPage& self, QFuture<QList<LibyanAyahRegion>> done) {
        if (!self.alive(warm->serial))
            return;
        const std::optional<QList<LibyanAyahRegion>> regions = warmAnswer(done);
        if (!regions)
            return;
        // A page without ayahs is skipped along with its baselines, while a failed request above
        // ends the whole chain.
        if (regions->isEmpty() || !self.m_ports.inkMap) {
            self.warmPage(warm, index + 1);
            return;
        }
        whenFinished(&self, self.m_ports.inkMap(q, *regions), [warm, index, q](ReaderSettledPage& self, QFuture<MushafInkMapPtr> map) {
            if (!self.alive(warm->serial))
                return;
            const std::optional<MushafInkMapPtr> built = warmAnswer(map);
            if (!built)
                return;
            if (!*built || !self.m_ports.wordIndex) {
                self.warmBaselines(warm, index);
                return;
            }
            whenFinished(&self, self.m_ports.wordIndex(q, *built),
                         [warm, index](ReaderSettledPage& self, QFuture<MushafWordIndexPtr> words) {
                             if (!self.alive(warm->serial) || !warmAnswer(words))
                                 return;
                             self.warmBaselines(warm, index);
                         });
        });
    });
}

void ReaderSettledPage::warmBaselines(std::shared_ptr<Warm> warm, int index)
{
    const int q = warm->pages.at(index);
    if ((m_ports.baselinesKnown && m_ports.baselinesKnown(q)) || !m_ports.loadBaselines) {
        warmPage(warm, index + 1);
        return;
    }
    whenFinished(this, m_ports.loadBaselines(q), [warm, index](ReaderSettledPage& self, QFuture<void> done) {
        bool ok = true;
        try {
            // The future has finished already, so this does not block; it rethrows a stored
            // failure, which then ends the chain.
            done.waitForFinished();
        } catch (...) {
            ok = false;
        }
        if (ok && self.alive(warm->serial))
            self.warmPage(warm, index + 1);
    });
}

} // namespace sq
