/*
 * Keeps the reader's current page and the values derived from it in step with asynchronous
 * lookups. A page turn takes effect at once, then starts lookups whose replies are applied only
 * while that page is still current. Targets such as an ayah, a surah, a thumun or a search hit are
 * first resolved to a page and then go through the same turn. Requests for openings, titles and
 * index labels share one pending result, while the peek methods read only what has already
 * arrived. Start-up restores the stored page unless a navigation came first, and closing delivers
 * the delayed widget update.
 */
#include "features/quran/controller/quran_controller.h"

#include "features/quran/controller/index_titles.h"
#include "features/quran/controller/internal/future_steps.h"

#include "data/quran/quran_repository.h"

#include <QtCore/QPointer>
#include <QtCore/QVariantMap>

#include <algorithm>
#include <tuple>

namespace sq {

using namespace controller_internal;

namespace {

// Numbers outside the book are pulled to its nearer end, so 0 becomes 1.
int clampPage(int page)
{
    return std::clamp(page, 1, QuranController::kTotalPages);
}

// QML looks the values up by these key strings, so a renamed key is not caught by the compiler.
QVariantMap surahForQml(const SurahModel& surah)
{
    return QVariantMap{
        {QStringLiteral("num"), surah.num},
        {QStringLiteral("nameAr"), surah.nameAr},
        {QStringLiteral("nameEn"), surah.nameEn},
        {QStringLiteral("ayahCount"), surah.ayahCount},
        {QStringLiteral("revelationType"), surah.revelationType},
        {QStringLiteral("isMakki"), surah.isMakki()},
    };
}

// An absent value becomes a QVariant holding nullptr, which QML reads as null; an invalid QVariant
// would arrive there as undefined.
QVariant optionalInt(const std::optional<int>& value)
{
    return value ? QVariant(*value) : QVariant::fromValue(nullptr);
}

} // namespace

QuranController::QuranController(QObject* parent)
    : QuranController(std::shared_ptr<QuranReaderSources>(RepositoryReaderSources::fromRegistry()), Clock::system(),
                      parent)
{
}

QuranController::QuranController(QuranRepository& text, ThumunRepository& thumuns,
                                 LibyanMushafGeometryRepository& geometry, Clock& clock, QObject* parent)
    : QuranController(std::make_shared<RepositoryReaderSources>(text, thumuns, geometry), clock, parent)
{
}

// The anchor starts on page 1 and runs on the controller's clock; restoreLastPage moves it to the
// stored page through resetReading.
QuranController::QuranController(std::shared_ptr<QuranReaderSources> sources, Clock& clock, QObject* parent)
    : QObject(parent)
    , m_sources(std::move(sources))
    , m_clock(clock)
    , m_returnAnchor(1, false, ReturnAnchor::kDefaultDwellMs, ReturnAnchor::kDefaultDwelledLeaves, clock)
    , m_rangeSelection(this)
{
}

// Cancels without flushing, so a widget update still pending here is dropped. onClose is the place
// that delivers it.
QuranController::~QuranController()
{
    m_highlightTimer.cancel();
    m_lastReadTimer.cancel();
}

// ---- Start and close
//
// Every asynchronous step below is handed the controller (`self`) by whenFinished, and only
// while it lives; timers hold it through a QPointer.

void QuranController::onInit()
{
    // A second call keeps the bootstrap already running or finished, so it cannot restore the
    // stored page again over later turns.
    if (!m_bootstrap)
        m_bootstrap = SharedResult<bool>::follow(bootstrap().then([] { return true; }));
}

void QuranController::onClose()
{
    // The highlight timeout is simply dropped, while the pending widget update is delivered now
    // instead of being lost with its timer.
    m_highlightTimer.cancel();
    flushLastReadWidget();
}

QFuture<void> QuranController::bootstrapped() const
{
    // Before onInit there is nothing to wait for, so the caller gets a finished future rather than
    // one that never ends.
    if (!m_bootstrap)
        return QtFuture::makeReadyFuture();
    return m_bootstrap->future().then([](bool) {});
}

// Loads the thumun table and the surahs side by side, and reads the stored page once both have
// ended, in whichever order. The first to end lowers the count from 2 to 1 and returns; the second
// brings it to 0 and goes on.
QFuture<void> QuranController::bootstrap()
{
    Reply<void> reply;
    // Held by pointer because the restore lambda is copied into both completions, and the copies
    // must count down the same number.
    const auto pending = std::make_shared<int>(2);
    // Taken before the loads start. navigateToPage raises the member, so a different value later
    // shows that a navigation overtook the start.
    const quint64 serial = m_navigationSerial;
    const auto restore = [pending, serial, reply](QuranController& self) {
        if (--*pending > 0)
            return;
        // The thumun table is not needed to restore the page: whatever its outcome, the
        // stored page comes back, so the next navigation cannot overwrite it with page 1.
        whenFinished(&self, self.m_sources->getSavedPage(),
                     [serial, reply](QuranController& self, QFuture<std::optional<int>> done) {
                         QString why;
                         const auto saved = valueOf(done, &why);
                         if (!saved)
                             debugLog(kLogTag, QStringLiteral("stored page not read: ") + why);
                         // A navigation made since the start began stored its own page.
                         if (self.m_navigationSerial == serial)
                             self.restoreLastPage(saved.value_or(std::nullopt));
                         // Finished on every outcome, also when the page was not read or was
                         // overtaken, so that waiters on bootstrapped() are released.
                         reply.finish();
                     });
    };
    whenFinished(this, m_sources->initThumuns(), [restore](QuranController& self, QFuture<void> done) {
        QString why;
        if (!succeeded(done, &why))
            debugLog(kLogTag, QStringLiteral("thumun table not loaded: ") + why);
        restore(self);
    });
    // The surahs are waited for because the page's surah name is looked up in their list.
    // loadSurahs logs its own failure and still finishes, so the outcome is not examined here.
    whenFinished(this, loadSurahs(), [restore](QuranController& self, QFuture<void>) { restore(self); });
    return reply.future();
}

// Callers that arrive during a load share it; once it has ended, the next call reads the source
// again. The future only tells that the load is over, since a failed one finishes in the same way.
QFuture<void> QuranController::loadSurahs()
{
    if (!m_surahLoad) {
        // The loading flag is raised only while there is no list to show; a reload over a filled
        // list does not raise it.
        if (m_surahs.isEmpty())
            setIsLoading(true);
        Reply<bool> reply;
        m_surahLoad = SharedResult<bool>::follow(reply.future());
        whenFinished(this, m_sources->getAllSurahs(), [reply](QuranController& self, QFuture<QList<SurahModel>> done) {
            QString why;
            const auto surahs = valueOf(done, &why);
            if (!surahs)
                debugLog(kLogTag, QStringLiteral("surahs not loaded: ") + why);
            self.setSurahs(surahs.value_or(QList<SurahModel>()));
            self.setIsLoading(false);
            // Cleared before the reply finishes, so a caller that asks again from its continuation
            // starts a new load instead of joining the ended one.
            self.m_surahLoad.reset();
            reply.finish(true);
        });
    }
    return m_surahLoad->future().then([](bool) {});
}

// Unlike navigateToPage, this neither saves the page nor raises the navigation serial. A stored
// page counts as navigated, which lets the widget update follow; with nothing stored, page 1 is
// shown and the widget is left alone.
void QuranController::restoreLastPage(std::optional<int> saved)
{
    m_userNavigated = saved.has_value();
    setCurrentPage(clampPage(saved.value_or(1)));
    updatePageInfo(m_currentPage);
    resetReading();
}

void QuranController::resetReading()
{
    // The anchor restarts from m_currentPage, so the page must be set before this is called, as
    // restoreLastPage does.
    m_returnAnchor.reset(m_currentPage);
    setReturnPage(std::nullopt);
}

void QuranController::settleReading()
{
    if (m_returnAnchor.settleHere())
        setReturnPage(m_returnAnchor.offer());
}

// ---- Turning to a page

QFuture<void> QuranController::navigateToPage(int page)
{
    // Both marks come before the lookups: the surah reply tests m_userNavigated before scheduling
    // the widget, and a bootstrap still running compares the serial before restoring a page over
    // this one.
    m_userNavigated = true;
    ++m_navigationSerial;
    setCurrentPage(clampPage(page));
    updatePageInfo(m_currentPage);
    // The anchor is given the clamped page, so it is not handed a number outside the book. Its
    // offer is read again only when it answers true.
    if (m_returnAnchor.onPage(m_currentPage))
        setReturnPage(m_returnAnchor.offer());
    // Copied so that the log names the page this save was for, even when another turn has followed
    // by the time it fails.
    const int stored = m_currentPage;
    whenFinished(this, m_sources->saveLastPage(stored), [stored](QuranController&, QFuture<void> done) {
        QString why;
        if (!succeeded(done, &why))
            debugLog(kLogTag, QStringLiteral("page %1 not stored: %2").arg(stored).arg(why));
    });
    // Finished already, because the turn itself is complete. The save and the header lookups go on
    // behind it, and a failed save is logged rather than reported to the caller.
    return QtFuture::makeReadyFuture();
}

// The two lookups are independent and may end in either order, so each checks for itself that the
// page is still current.
void QuranController::updatePageInfo(int page)
{
    refreshThumunChrome(page);
    updateGeometrySurahName(page);
}

void QuranController::refreshThumunChrome(int page)
{
    whenFinished(this, firstAyahOnLibyanPage(page),
                 [page](QuranController& self, QFuture<std::optional<LibyanAyahRegion>> done) {
                     // After a quick turn from page 10 to 11, the reply for 10 finds 11 current
                     // and is dropped; otherwise a slow answer could overwrite the newer page's
                     // values.
                     if (self.m_currentPage != page)
                         return;
                     // Starts from the default place, so a failed lookup, a page without ayahs or
                     // an ayah without a thumun replaces the previous page's values instead of
                     // leaving them up.
                     ThumunPlace place;
                     if (const auto first = valueOf(done); first && *first) {
                         if (const auto thumn = self.m_sources->thumunForAyah((*first)->surah, (*first)->ayah))
                             place = ThumunPlace{thumn->juz, thumn->hizb, thumn->quarter, thumn->id};
                     }
                     self.setThumunPlace(place);
                 });
}

// In contrast to the thumun values, the surah shown before stays when the lookup fails or finds
// none.
void QuranController::updateGeometrySurahName(int page)
{
    whenFinished(this, m_sources->getDisplaySurahForPage(page),
                 [page](QuranController& self, QFuture<std::optional<int>> done) {
                     const auto surah = valueOf(done).value_or(std::nullopt);
                     if (!surah || self.m_currentPage != page)
                         return;
                     // The number is set even when the list cannot name it; the name and the
                     // widget update follow only when there is a name.
                     self.setDisplaySurah(*surah);
                     const QString name = self.surahNameOf(*surah);
                     if (name.isEmpty())
                         return;
                     self.setSurahName(name);
                     // False while page 1 is shown merely because nothing was stored, so opening
                     // the reader for the first time does not report a last-read page.
                     if (self.m_userNavigated)
                         self.scheduleLastReadWidget(page, name);
                 });
}

// The minimum is searched for, so the order in which the source lists regions does not matter. A
// page without ayahs gives nullopt, while a failed listing gives a failed future, which lets
// callers tell the two apart.
QFuture<std::optional<LibyanAyahRegion>> QuranController::firstAyahOnLibyanPage(int page)
{
    Reply<std::optional<LibyanAyahRegion>> reply;
    whenFinished(this, m_sources->listAyahsOnPage(page), [reply](QuranController&, QFuture<QList<LibyanAyahRegion>> done) {
        QString why;
        const auto regions = valueOf(done, &why);
        if (!regions) {
            reply.fail(std::make_exception_ptr(Error(QStringLiteral("ayahs of the page not listed: ") + why)));
            return;
        }
        // The smallest (surah, ayah); the first met wins a tie.
        const auto first = std::min_element(regions->cbegin(), regions->cend(), [](const auto& a, const auto& b) {
            // The surah decides and the ayah only breaks a tie, so (2, 286) comes before (3, 1).
            return std::tie(a.surah, a.ayah) < std::tie(b.surah, b.ayah);
        });
        reply.finish(first == regions->cend() ? std::nullopt : std::optional(*first));
    });
    return reply.future();
}

// 0 means that the juz is not known: a failed listing, a page without ayahs and an ayah without a
// thumun all end there, so none of them fails the future.
QFuture<int> QuranController::juzOfPage(int page)
{
    Reply<int> reply;
    whenFinished(this, firstAyahOnLibyanPage(page),
                 [reply](QuranController& self, QFuture<std::optional<LibyanAyahRegion>> done) {
                     int juz = 0;
                     if (const auto first = valueOf(done); first && *first) {
                         if (const auto thumn = self.m_sources->thumunForAyah((*first)->surah, (*first)->ayah))
                             juz = thumn->juz;
                     }
                     reply.finish(juz);
                 });
    return reply.future();
}

// Surah numbers start at 1 and the list at 0, so surah 2 is entry 1; this holds only while the
// list is in surah order. A number outside the list, or any number before the surahs are loaded,
// gives an empty name.
QString QuranController::surahNameOf(int surah) const
{
    if (surah < 1 || surah > m_surahs.size())
        return QString();
    return m_surahs[surah - 1].nameAr;
}

// ---- Page header values

QFuture<MushafPageChrome> QuranController::resolveChromeForLibyanPage(int requestedPage)
{
    // Clamped before the cache is consulted, so requests for pages 0 and 1 share one entry.
    const int page = clampPage(requestedPage);
    Reply<MushafPageChrome> reply;
    const auto compute = [page, reply](QuranController& self) {
        const auto cached = self.m_chromeCache.constFind(page);
        // An entry without a name may date from a time when the surahs were not loaded. It is
        // worked out anew once there is a list, but still serves while the list is empty, as
        // another lookup could not name it either.
        if (cached != self.m_chromeCache.cend() && (!cached->surahName.isEmpty() || self.m_surahs.isEmpty())) {
            reply.finish(*cached);
            return;
        }
        whenFinished(&self, self.m_sources->getDisplaySurahForPage(page),
                     [page, reply](QuranController& self, QFuture<std::optional<int>> done) {
                         // A failure here is the caller's.
                         try {
                             // The future has already ended, so this does not block; it rethrows
                             // the lookup's exception. A cancelled or empty future may carry none,
                             // and result() may not be called on it, hence the error raised for it
                             // below.
                             done.waitForFinished();
                             if (done.isCanceled() || done.resultCount() == 0)
                                 throw Error(QStringLiteral("display surah lookup cancelled"));
                         } catch (...) {
                             reply.fail(std::current_exception());
                             return;
                         }
                         const std::optional<int> surah = done.result();
                         const QString name = surah ? self.surahNameOf(*surah) : QString();
                         whenFinished(&self, self.juzOfPage(page), [page, name, reply](QuranController& self, QFuture<int> juz) {
                             // Only the surah lookup can fail the reply. A juz that cannot be
                             // worked out is entered as 0 and the chrome is still delivered and
                             // cached.
                             const MushafPageChrome chrome{page, name, valueOf(juz).value_or(0)};
                             // Cached before the signal, so a slot that calls peekChrome for this
                             // page finds the new value.
                             self.m_chromeCache.insert(page, chrome);
                             emit self.chromeResolved(page);
                             reply.finish(chrome);
                         });
                     });
    };
    // Names come from the surah list, so an empty one is loaded first. If that load fails, compute
    // still runs and the chrome carries an empty name.
    if (m_surahs.isEmpty())
        whenFinished(this, loadSurahs(), [compute](QuranController& self, QFuture<void>) { compute(self); });
    else
        compute(*this);
    return reply.future();
}

// Starts no lookup: nullopt means that the page has not been resolved yet. The page is clamped as
// in resolveChromeForLibyanPage, so both use the same key.
std::optional<MushafPageChrome> QuranController::peekChromeForLibyanPage(int page) const
{
    const auto cached = m_chromeCache.constFind(clampPage(page));
    if (cached == m_chromeCache.cend())
        return std::nullopt;
    return *cached;
}

QVariant QuranController::peekChrome(int page) const
{
    const auto chrome = peekChromeForLibyanPage(page);
    return chrome ? QVariant::fromValue(*chrome) : QVariant::fromValue(nullptr);
}

// Gathers the same surah name and juz as the chrome, but bypasses its cache and does not pass
// failures on: a failed surah lookup ends as a default description.
QFuture<PageDescription> QuranController::describePage(int page)
{
    Reply<PageDescription> reply;
    whenFinished(this, m_sources->getDisplaySurahForPage(page),
                 [page, reply](QuranController& self, QFuture<std::optional<int>> done) {
                     const auto surah = valueOf(done);
                     if (!surah) {
                         reply.finish(PageDescription{});
                         return;
                     }
                     // The outer optional is empty when the lookup failed, the inner one when the
                     // page has no display surah. In the second case the juz is still looked up.
                     const QString name = *surah ? self.surahNameOf(**surah) : QString();
                     whenFinished(&self, self.juzOfPage(page), [name, reply](QuranController&, QFuture<int> juz) {
                         reply.finish(PageDescription{valueOf(juz).value_or(0), name});
                     });
                 });
    return reply.future();
}

// ---- Highlight

void QuranController::highlightAyah(const LibyanAyahRegion& region, std::optional<qint64> clearAfterMs)
{
    // The earlier timeout has to go first, or it would clear the new highlight before its own
    // time.
    m_highlightTimer.cancel();
    setHighlightedAyah(region);
    // Raised on each call, so highlighting the same ayah twice is still announced, although the
    // ayah setter has no change to report the second time.
    ++m_highlightSerial;
    emit highlightSerialChanged();
    if (clearAfterMs) {
        m_highlightTimer = m_clock.singleShot(*clearAfterMs, this, [self = QPointer(this)] {
            if (self)
                self->clearHighlight();
        });
    }
}

void QuranController::clearHighlight()
{
    m_highlightTimer.cancel();
    setHighlightedAyah(std::nullopt);
}

// ---- Navigation by target

QFuture<bool> QuranController::navigateToAyah(int surah, int ayah)
{
    Reply<bool> reply;
    whenFinished(this, m_sources->getAyah(surah, ayah),
                 [reply](QuranController& self, QFuture<std::optional<LibyanAyahRegion>> done) {
                     // A failed lookup and an unknown ayah both end as nullopt; the answer is then
                     // false, with page and highlight left as they were.
                     const auto region = valueOf(done).value_or(std::nullopt);
                     if (!region) {
                         reply.finish(false);
                         return;
                     }
                     // Set before the turn, so the highlight is already in place when the page
                     // change is announced.
                     self.highlightAyah(*region, kAyahHighlightMs);
                     self.navigateToPage(region->startPage());
                     reply.finish(true);
                 });
    return reply.future();
}

QFuture<bool> QuranController::navigateToSurah(int surah)
{
    return navigateToOpeningAyah(surah);
}

// Goes to the page where ayah 1 starts. Unlike navigateToAyah it removes the highlight, but only
// once the ayah has been found, so a failed request changes nothing.
QFuture<bool> QuranController::navigateToOpeningAyah(int surah)
{
    Reply<bool> reply;
    whenFinished(this, m_sources->getAyah(surah, 1),
                 [reply](QuranController& self, QFuture<std::optional<LibyanAyahRegion>> done) {
                     const auto region = valueOf(done).value_or(std::nullopt);
                     if (!region) {
                         reply.finish(false);
                         return;
                     }
                     self.clearHighlight();
                     self.navigateToPage(region->startPage());
                     reply.finish(true);
                 });
    return reply.future();
}

QFuture<bool> QuranController::navigateToThumnEntry(const ThumunModel& thumn)
{
    Reply<bool> reply;
    whenFinished(this, resolveThumnOpeningLocation(thumn),
                 [reply](QuranController& self, QFuture<std::optional<ThumnOpeningLocation>> done) {
                     // A failed resolution and a thumun without a located opening are treated
                     // alike: the answer is false and the reader stays where it is.
                     const auto location = valueOf(done).value_or(std::nullopt);
                     if (!location) {
                         reply.finish(false);
                         return;
                     }
                     self.clearHighlight();
                     self.navigateToPage(location->page);
                     reply.finish(true);
                 });
    return reply.future();
}

QFuture<bool> QuranController::navigateToJuz(int juz)
{
    // A juz is reached through its first thumun, so it opens where that thumun opens. A number
    // that no thumun carries answers false at once.
    const QList<ThumunModel> firsts = firstThumnPerJuz();
    const auto it = std::find_if(firsts.cbegin(), firsts.cend(), [juz](const ThumunModel& t) { return t.juz == juz; });
    return it == firsts.cend() ? readyFuture(false) : navigateToThumnEntry(*it);
}

QFuture<bool> QuranController::navigateToNaqza(int naqza)
{
    const QList<ThumunModel> firsts = firstThumnPerNaqza();
    const auto it =
        std::find_if(firsts.cbegin(), firsts.cend(), [naqza](const ThumunModel& t) { return t.naqza == naqza; });
    return it == firsts.cend() ? readyFuture(false) : navigateToThumnEntry(*it);
}

// ---- Search cursor

QFuture<bool> QuranController::openSearchResult(const QList<SearchCursorHit>& hits, int index, const QString& query)
{
    // showCursor takes hits.at(index) on trust, so the range has to be checked before the cursor
    // is built.
    if (index < 0 || index >= hits.size())
        return readyFuture(false);
    return showCursor(SearchCursor{query, hits, index});
}

// The cursor is stored only after its ayah has been found. A hit that cannot be located thus
// leaves the former cursor, highlight and page untouched, which stepFrom relies on.
QFuture<bool> QuranController::showCursor(const SearchCursor& cursor)
{
    const SearchCursorHit hit = cursor.hits.at(cursor.index);
    Reply<bool> reply;
    whenFinished(this, m_sources->getAyah(hit.surah, hit.ayah),
                 [cursor, reply](QuranController& self, QFuture<std::optional<LibyanAyahRegion>> done) {
                     const auto region = valueOf(done).value_or(std::nullopt);
                     if (!region) {
                         reply.finish(false);
                         return;
                     }
                     self.setSearchCursor(cursor);
                     // No delay is passed, so the highlight stays until it is cleared or replaced,
                     // for example by dismissSearchCursor.
                     self.highlightAyah(*region);
                     self.navigateToPage(region->startPage());
                     reply.finish(true);
                 });
    return reply.future();
}

QFuture<void> QuranController::stepSearchCursor(int step)
{
    if (!m_searchCursor || step == 0)
        return QtFuture::makeReadyFuture();
    // One hit at a time, whatever the size of the step.
    const int direction = step > 0 ? 1 : -1;
    // From index 3, steps of 1 and of 5 both try index 4 first; the direction is handed on so that
    // the search continues the same way.
    return stepFrom(*m_searchCursor, m_searchCursor->index + direction, direction);
}

// Walks past hits that cannot be shown. With four hits and the cursor at 1, a forward step tries
// 2, then 3 if 2 fails; position 4 is past the end and stops the walk, leaving the stored cursor
// at 1. The cursor is taken by value, so changing its index here does not touch the stored one.
QFuture<void> QuranController::stepFrom(SearchCursor cursor, int position, int direction)
{
    if (position < 0 || position >= cursor.hits.size())
        return QtFuture::makeReadyFuture();
    cursor.index = position;
    Reply<void> reply;
    whenFinished(this, showCursor(cursor), [cursor, position, direction, reply](QuranController& self, QFuture<bool> shown) {
        if (valueOf(shown).value_or(false)) {
            reply.finish();
            return;
        }
        // The outer reply waits for the rest of the walk, so the caller's future ends when a hit
        // is shown or the list runs out.
        whenFinished(&self, self.stepFrom(cursor, position + direction, direction),
                     [reply](QuranController&, QFuture<void>) { reply.finish(); });
    });
    return reply.future();
}

void QuranController::dismissSearchCursor()
{
    // Without a cursor the highlight is left alone, since it may belong to navigateToAyah rather
    // than to a search.
    if (!m_searchCursor)
        return;
    setSearchCursor(std::nullopt);
    clearHighlight();
}

// ---- Home-screen last-read widget

void QuranController::scheduleLastReadWidget(int page, const QString& name)
{
    // The newest page replaces the pending one and restarts the delay, so a run of quick turns
    // ends in one update, for the last page.
    m_pendingLastRead = std::pair(page, name);
    m_lastReadTimer.cancel();
    m_lastReadTimer = m_clock.singleShot(kLastReadWidgetDelayMs, this, [self = QPointer(this)] {
        if (self)
            self->flushLastReadWidget();
    });
}

// Reached from the timer and from onClose. Whichever comes first takes the pending pair, and a
// later call finds nothing to deliver.
void QuranController::flushLastReadWidget()
{
    m_lastReadTimer.cancel();
    if (!m_pendingLastRead)
        return;
    const auto [page, name] = *m_pendingLastRead;
    // Emptied before the callback runs: clearing it afterwards would also wipe a pair that the
    // callback itself had scheduled.
    m_pendingLastRead.reset();
    if (!m_lastReadWidgetUpdate)
        return;
    // An exception from the callback is logged and stops here, so it reaches neither the timer nor
    // onClose.
    try {
        m_lastReadWidgetUpdate(page, name);
    } catch (...) {
        debugLog(kLogTag, QStringLiteral("last-read widget not updated: ") + exceptionText(std::current_exception()));
    }
}

// ---- Thumun openings and titles

QFuture<std::optional<ThumnOpeningLocation>> QuranController::resolveThumnOpeningLocation(const ThumunModel& thumn)
{
    // One resolution per thumun id. The entry stays after the result has arrived, so callers
    // during the lookup and long after it get the same result without asking the sources again.
    if (const auto pending = m_pendingLocations.value(thumn.id))
        return pending->future();

    Reply<std::optional<ThumnOpeningLocation>> reply;
    whenFinished(this, m_sources->resolveThumnOpeningVerse(thumn),
                 [reply](QuranController& self, QFuture<std::optional<VerseModel>> done) {
                     QString why;
                     const auto verse = valueOf(done, &why);
                     if (!verse) {
                         reply.fail(std::make_exception_ptr(Error(QStringLiteral("thumun opening not resolved: ") + why)));
                         return;
                     }
                     // No opening verse is a valid answer and finishes as nullopt, whereas the
                     // failed read above fails the future.
                     if (!*verse) {
                         reply.finish(std::nullopt);
                         return;
                     }
                     const int surah = (*verse)->surahNum;
                     const int ayah = (*verse)->ayahNum;
                     whenFinished(&self, self.m_sources->getAyah(surah, ayah),
                                  [surah, ayah, reply](QuranController&, QFuture<std::optional<LibyanAyahRegion>> region) {
                                      // A region that cannot be read counts as not found, so from
                                      // this point on the reply no longer fails.
                                      const auto found = valueOf(region).value_or(std::nullopt);
                                      reply.finish(found ? std::optional(ThumnOpeningLocation{surah, ayah, found->startPage()})
                                                         : std::nullopt);
                                  });
                 });
    const auto shared = SharedResult<std::optional<ThumnOpeningLocation>>::follow(reply.future());
    m_pendingLocations.insert(thumn.id, shared);
    // thumn is a reference that the caller may have let go by the time the reply arrives, so only
    // its id is captured.
    const int id = thumn.id;
    whenFinished(this, shared->future(), [id](QuranController& self, QFuture<std::optional<ThumnOpeningLocation>> done) {
        // A failure stays pending as it is and is not retried.
        if (const auto location = valueOf(done))
            self.m_resolvedLocations.insert(id, *location);
    });
    return shared->future();
}

// Two levels of absence: nullopt means not resolved so far, while a ResolvedThumnOpening holding
// nullopt means resolved, with no opening found.
std::optional<ResolvedThumnOpening> QuranController::peekThumnOpeningLocation(const ThumunModel& thumn) const
{
    const auto it = m_resolvedLocations.constFind(thumn.id);
    if (it == m_resolvedLocations.cend())
        return std::nullopt;
    return ResolvedThumnOpening{*it};
}

QFuture<QString> QuranController::resolveThumnDisplayTitle(const ThumunModel& thumn)
{
    if (const auto pending = m_pendingTitles.value(thumn.id))
        return pending->future();

    Reply<QString> reply;
    // Copied for the reply, which may come after the caller's thumun is gone.
    const QString name = thumn.name;
    const int id = thumn.id;
    whenFinished(this, m_sources->resolveThumnOpeningVerse(thumn),
                 [id, name, reply](QuranController& self, QFuture<std::optional<VerseModel>> done) {
                     QString why;
                     const auto verse = valueOf(done, &why);
                     if (!verse) {
                         // Titled from its name for now; the next request asks again.
                         debugLog(kLogTag, QStringLiteral("thumun %1 opening verse not read: %2").arg(id).arg(why));
                         self.m_pendingTitles.remove(id);
                         reply.finish(displayThumnTitle(name, std::nullopt));
                         return;
                     }
                     // Without an opening verse the title is made from the name alone. This is a
                     // final answer and is kept, unlike the makeshift title after a failed read.
                     const QString title = displayThumnTitle(name, *verse ? std::optional((*verse)->textAr) : std::nullopt);
                     // Recorded before the reply finishes, so code woken by the future can already
                     // peek the title.
                     self.m_resolvedTitles.insert(id, title);
                     reply.finish(title);
                 });
    const auto shared = SharedResult<QString>::follow(reply.future());
    m_pendingTitles.insert(id, shared);
    return shared->future();
}

// A title made up after a failed read is not recorded, so this keeps answering nullopt until a
// read succeeds.
std::optional<QString> QuranController::peekThumnDisplayTitle(const ThumunModel& thumn) const
{
    const auto it = m_resolvedTitles.constFind(thumn.id);
    if (it == m_resolvedTitles.cend())
        return std::nullopt;
    return *it;
}

// Fills both maps: the first lets resolveThumnOpeningLocation answer without a lookup, the second
// lets the peek find the value. A nullopt records that the thumun has no opening.
void QuranController::putThumnOpeningLocation(int thumnId, std::optional<ThumnOpeningLocation> location)
{
    m_pendingLocations.insert(thumnId, SharedResult<std::optional<ThumnOpeningLocation>>::ready(location));
    m_resolvedLocations.insert(thumnId, location);
}

// As with the openings, both maps are filled so that resolving and peeking agree.
void QuranController::putThumnDisplayTitle(int thumnId, const QString& title)
{
    m_pendingTitles.insert(thumnId, SharedResult<QString>::ready(title));
    m_resolvedTitles.insert(thumnId, title);
}

// A number within the list decides alone and the given name is not looked at. Otherwise names are
// compared in their normalized form and the first match supplies its stored spelling; with no
// match the name comes back unchanged.
QString QuranController::vocalizedSurahName(const QString& name, int number) const
{
    if (number >= 1 && number <= m_surahs.size())
        return m_surahs[number - 1].nameAr;
    const QString folded = QuranRepository::normalizeThumnTextForMatch(name);
    for (const SurahModel& surah : m_surahs) {
        if (QuranRepository::normalizeThumnTextForMatch(surah.nameAr) == folded)
            return surah.nameAr;
    }
    return name;
}

// Callers share one read of the table. A failure reaches them as an empty map, not as a failed
// future, so an empty result may simply mean that the read did not succeed.
QFuture<QMap<int, int>> QuranController::getSurahStartJuzMap()
{
    if (!m_surahStartJuz) {
        Reply<QMap<int, int>> reply;
        m_surahStartJuz = SharedResult<QMap<int, int>>::follow(reply.future());
        whenFinished(this, m_sources->getSurahStartJuzMapFromTable(),
                     [reply](QuranController& self, QFuture<QMap<int, int>> done) {
                         QString why;
                         if (const auto map = valueOf(done, &why)) {
                             reply.finish(*map);
                             return;
                         }
                         // Only an answer is kept for the run; after a failure the next call asks again.
                         debugLog(kLogTag, QStringLiteral("surah start juz map not read: ") + why);
                         // Dropped before the reply finishes, so a caller that asks again on
                         // receiving the empty map starts a new read.
                         self.m_surahStartJuz.reset();
                         reply.finish(QMap<int, int>());
                     });
    }
    return m_surahStartJuz->future();
}

// Reads all verses, then works the labels out from their texts. Success is kept for later calls. A
// failure in either step goes through the fail lambda, which drops the shared result so that the
// next call starts over, and passes the error on to the callers, unlike getSurahStartJuzMap.
QFuture<FahrasTabLabels> QuranController::getFahrasTabLabels()
{
    if (!m_fahrasTabLabels) {
        Reply<FahrasTabLabels> reply;
        m_fahrasTabLabels = SharedResult<FahrasTabLabels>::follow(reply.future());
        const auto fail = [reply](QuranController& self, const QString& why) {
            debugLog(kLogTag, QStringLiteral("index tab labels not worked out: ") + why);
            self.m_fahrasTabLabels.reset();
            reply.fail(std::make_exception_ptr(Error(QStringLiteral("index tab labels: ") + why)));
        };
        whenFinished(this, m_sources->getAllVerses(), [reply, fail](QuranController& self, QFuture<QList<VerseModel>> done) {
            QString why;
            const auto verses = valueOf(done, &why);
            if (!verses) {
                fail(self, why);
                return;
            }
            QStringList texts;
            texts.reserve(verses->size());
            for (const VerseModel& verse : *verses)
                texts.append(verse.textAr);
            whenFinished(&self, resolveFahrasTabLabels(texts),
                         [reply, fail](QuranController& self, QFuture<FahrasTabLabels> labels) {
                             QString why;
                             const auto found = valueOf(labels, &why);
                             if (!found) {
                                 fail(self, why);
                                 return;
                             }
                             // Finished before the signal, because peekFahrasTabLabels reads the
                             // shared result that follows this reply.
                             reply.finish(*found);
                             emit self.fahrasTabLabelsResolved();
                         });
        });
    }
    return m_fahrasTabLabels->future();
}

// Starts no work. Labels not yet asked for, still being worked out or failed all read as null in
// QML.
QVariant QuranController::peekFahrasTabLabels() const
{
    const auto labels = m_fahrasTabLabels ? m_fahrasTabLabels->value() : std::nullopt;
    return labels ? QVariant::fromValue(*labels) : QVariant::fromValue(nullptr);
}

// ---- Setters that notify only on change

void QuranController::setSurahs(QList<SurahModel> surahs)
{
    if (surahs == m_surahs)
        return;
    m_surahs = std::move(surahs);
    // The QML copy is rebuilt before the signal, so a slot sees the same surahs in both lists. An
    // equal list returns earlier and keeps the existing copy.
    m_surahsForQml.clear();
    m_surahsForQml.reserve(m_surahs.size());
    for (const SurahModel& surah : m_surahs)
        m_surahsForQml.append(surahForQml(surah));
    emit surahsChanged();
}

void QuranController::setIsLoading(bool loading)
{
    assign(m_isLoading, loading, &QuranController::isLoadingChanged);
}

void QuranController::setCurrentPage(int page)
{
    assign(m_currentPage, page, &QuranController::currentPageChanged);
}

void QuranController::setReturnPage(std::optional<int> page)
{
    assign(m_returnPage, page, &QuranController::returnPageChanged);
}

void QuranController::setSurahName(const QString& name)
{
    assign(m_surahName, name, &QuranController::surahNameChanged);
}

void QuranController::setDisplaySurah(int surah)
{
    assign(m_displaySurah, surah, &QuranController::displaySurahChanged);
}

void QuranController::setThumunPlace(const ThumunPlace& place)
{
    // The whole place is stored before the first signal, so a slot on currentJuzChanged already
    // reads the new hizb, quarter and id. Each signal depends on its own value: when only the
    // quarter and the id differ, just those two are sent.
    const ThumunPlace before = m_place;
    m_place = place;
    if (place.juz != before.juz)
        emit currentJuzChanged();
    if (place.hizb != before.hizb)
        emit currentHizbChanged();
    if (place.quarter != before.quarter)
        emit currentQuarterChanged();
    if (place.id != before.id)
        emit currentThumnIdChanged();
}

void QuranController::setHighlightedAyah(std::optional<LibyanAyahRegion> region)
{
    assign(m_highlightedAyah, std::move(region), &QuranController::highlightedAyahChanged);
}

void QuranController::setSearchCursor(std::optional<SearchCursor> cursor)
{
    assign(m_searchCursor, std::move(cursor), &QuranController::searchCursorChanged);
}

void QuranController::setFahrasTabRequest(std::optional<int> tab)
{
    assign(m_fahrasTabRequest, std::move(tab), &QuranController::fahrasTabRequestChanged);
}

// ---- QML faces

QVariant QuranController::returnPageForQml() const
{
    return optionalInt(m_returnPage);
}

QVariant QuranController::highlightedAyahForQml() const
{
    if (!m_highlightedAyah)
        return QVariant::fromValue(nullptr);
    // startPage is the page that navigation turns to; page is passed on as the region holds it.
    return QVariantMap{
        {QStringLiteral("surah"), m_highlightedAyah->surah},
        {QStringLiteral("ayah"), m_highlightedAyah->ayah},
        {QStringLiteral("page"), m_highlightedAyah->page},
        {QStringLiteral("startPage"), m_highlightedAyah->startPage()},
    };
}

QVariant QuranController::fahrasTabRequestForQml() const
{
    return optionalInt(m_fahrasTabRequest);
}

void QuranController::setFahrasTabRequestForQml(const QVariant& tab)
{
    bool ok = false;
    const int value = tab.toInt(&ok);
    // toInt returns 0 when it cannot convert, so ok is what separates a real tab 0 from a failure.
    // Null, undefined and text that is not a number clear the request, while the string "3" is
    // taken as 3.
    setFahrasTabRequest(tab.isNull() || !tab.isValid() || !ok ? std::nullopt : std::optional(value));
}

// Builds a fresh copy of all hits on each read, so the cost grows with the number of hits and
// changes made to the result in QML do not reach the cursor.
QVariant QuranController::searchCursorForQml() const
{
    if (!m_searchCursor)
        return QVariant::fromValue(nullptr);
    QVariantList hits;
    hits.reserve(m_searchCursor->hits.size());
    for (const SearchCursorHit& hit : m_searchCursor->hits)
        hits.append(QVariantMap{{QStringLiteral("surah"), hit.surah}, {QStringLiteral("ayah"), hit.ayah}});
    return QVariantMap{
        {QStringLiteral("query"), m_searchCursor->query},
        {QStringLiteral("hits"), hits},
        {QStringLiteral("index"), m_searchCursor->index},
    };
}

} // namespace sq
