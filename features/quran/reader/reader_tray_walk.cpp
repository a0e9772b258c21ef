/*
 * Moves the open ayah tray from ayah to ayah, across page breaks and along with the recitation.
 * stepFromTray chooses the route: stepRecitation when the recitation can take the step, else
 * walkTray, which passes it to the leaves. walkTrayOffPage starts a search that walkFrom carries
 * on page by page until it meets another ayah. Page lists, recitation steps and regions arrive as
 * futures, so each route checks again that it is still current and the screen mounted before it
 * hands on a tray or turns a page.
 */
#include "features/quran/reader/reader_tray_walk.h"

#include "core/async/when_finished.h"
#include "features/quran/reader/leaf_ayah_actions.h"
#include "packages/quran_audio/quran_audio_error.h"

#include <QtCore/QPromise>

#include <algorithm>
#include <memory>

namespace sq {

namespace {

// Glyphs of the icon font.
constexpr int kTrayWalkInfoIcon = 0xF05A;
constexpr int kTrayWalkWifiIcon = 0xF1EB;

// Folds a canceled, failed or empty future and one holding no value into the same nullopt, so
// callers have one case to test.
template <class T>
std::optional<T> trayWalkResult(const QFuture<std::optional<T>>& done)
{
    try {
        // Asked before result(), which must not be called on a future that holds none.
        if (done.isCanceled() || done.resultCount() == 0)
            return std::nullopt;
        return done.result();
    } catch (...) {
        return std::nullopt;
    }
}

// The page is left out on purpose: the parts of an ayah on two pages count as the same ayah.
bool trayWalkSameAyah(const LibyanAyahRegion& a, const LibyanAyahRegion& b)
{
    return a.surah == b.surah && a.ayah == b.ayah;
}

} // namespace

ReaderTrayWalk::ReaderTrayWalk(Ports ports, QObject* parent)
    : QObject(parent)
    , m_ports(std::move(ports))
{
}

int ReaderTrayWalk::byMushafOrder(const LibyanAyahRegion& a, const LibyanAyahRegion& b)
{
    // The surah decides first: 2:286 against 3:1 gives -1 although its ayah number is larger.
    return a.surah != b.surah ? a.surah - b.surah : a.ayah - b.ayah;
}

// The list is taken by value, so sorting and reversing it leaves the caller's alone.
std::optional<LibyanAyahRegion> ReaderTrayWalk::offPageTarget(QList<LibyanAyahRegion> regions, int step,
                                                              const LibyanAyahRegion& current)
{
    std::stable_sort(regions.begin(), regions.end(),
                     [](const LibyanAyahRegion& a, const LibyanAyahRegion& b) { return byMushafOrder(a, b) < 0; });
    if (step < 0)
        std::reverse(regions.begin(), regions.end());
    // Stepping back from 2:6 onto a page with 2:4, 2:5 and 2:6, the reversed list starts with 2:6,
    // which is skipped, and 2:5 is returned.
    for (const LibyanAyahRegion& region : std::as_const(regions)) {
        if (!trayWalkSameAyah(region, current))
            return region;
    }
    return std::nullopt;
}

std::optional<LibyanAyahRegion> ReaderTrayWalk::stepWithinPage(QList<LibyanAyahRegion> regions, int surah, int ayah,
                                                               int step)
{
    // Without this a step of 0 would run backwards below, where whatever is not positive counts as
    // -1.
    if (step == 0)
        return std::nullopt;
    std::stable_sort(regions.begin(), regions.end(),
                     [](const LibyanAyahRegion& a, const LibyanAyahRegion& b) { return byMushafOrder(a, b) < 0; });
    const auto at = std::find_if(regions.cbegin(), regions.cend(), [&](const LibyanAyahRegion& region) {
        return region.surah == surah && region.ayah == ayah;
    });
    // An ayah the page does not hold: the step leaves the page (the screen finds the ayah
    // after it on the neighbouring page).
    if (at == regions.cend())
        return std::nullopt;
    // Only the sign of step counts, and further regions of the same ayah are passed over: with
    // 2:5, 2:6, 2:6, 2:7, a step of 1 from 2:6 starts at index 2, skips it and returns 2:7. The
    // index is signed, so walking back ends at -1.
    for (qsizetype i = (at - regions.cbegin()) + (step > 0 ? 1 : -1); i >= 0 && i < regions.size(); i += step > 0 ? 1 : -1) {
        if (!trayWalkSameAyah(regions.at(i), *at))
            return regions.at(i);
    }
    return std::nullopt;
}

void ReaderTrayWalk::walkTray(int step)
{
    // The card is kept before the leaves hear of the step, so it is already there when the next
    // tray opens.
    if (m_ports.keepTrayCard)
        m_ports.keepTrayCard();
    m_walk.step(step);
}

// The future finishes when the tray is handed on, when the pages run out or when a newer walk
// takes over; it does not say which.
QFuture<void> ReaderTrayWalk::walkTrayOffPage(int page, int step, const LibyanAyahRegion& current)
{
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    QFuture<void> future = done->future();
    // Returns before the generation is raised, so a zero step does not stop a walk under way.
    if (step == 0) {
        done->finish();
        return future;
    }
    // Raising the generation makes every earlier walk stale. The step shrinks to one page: from
    // page 10 a step of 3 looks at page 11.
    walkFrom(page + (step > 0 ? 1 : -1), step > 0 ? 1 : -1, current, ++m_offPageGeneration, done);
    return future;
}

void ReaderTrayWalk::walkFrom(int page, int step, LibyanAyahRegion current, quint64 generation,
                              std::shared_ptr<QPromise<void>> done)
{
    // Past the first or the last page: nothing.
    if (page < 1 || page > kTotalPages || !m_ports.ayahsOnPage) {
        // This walk opens no tray, so a card kept for the next one is dropped.
        if (m_ports.forgetTrayCard)
            m_ports.forgetTrayCard();
        done->finish();
        return;
    }
    whenFinished(this, m_ports.ayahsOnPage(page),
                 [page, step, current, generation, done](ReaderTrayWalk& self, QFuture<QList<LibyanAyahRegion>> listed) {
                     // A failed or canceled listing leaves this empty, and the walk goes on to the
                     // next page as if this one held no ayahs.
                     QList<LibyanAyahRegion> regions;
                     try {
                         if (!listed.isCanceled() && listed.resultCount() > 0)
                             regions = listed.result();
                     } catch (...) {
                     }
                     // A newer walk, or a screen that has gone, takes over.
                     if (generation != self.m_offPageGeneration || (self.m_ports.mounted && !self.m_ports.mounted())) {
                         // The kept card is not forgotten here, since the newer walk may still
                         // open a tray with it.
                         done->finish();
                         return;
                     }
                     const auto target = offPageTarget(regions, step, current);
                     // The same generation and promise go along to the next page, so a newer walk
                     // can still stop this one and the caller's future finishes once, at the end
                     // of the chain.
                     if (!target) {
                         // The page holds only the rest of the current ayah (or nothing).
                         self.walkFrom(page + step, step, current, generation, done);
                         return;
                     }
                     // The old tray closes before the new one is handed over, as closing
                     // afterwards could take the new one down too. The page turns last, with the
                     // handed tray already in place.
                     if (self.m_ports.closeTrays)
                         self.m_ports.closeTrays();
                     if (self.m_ports.handTo)
                         self.m_ports.handTo({page, target->surah, target->ayah, {}});
                     if (self.m_ports.pageOnScreen && !self.m_ports.pageOnScreen(page) && self.m_ports.navigateToPage)
                         self.m_ports.navigateToPage(page);
                     done->finish();
                 });
}

ToastRequest ReaderTrayWalk::failureToast(std::exception_ptr error)
{
    // The connection line is set first and stands for a null error or an exception of another
    // type.
    ToastRequest toast;
    toast.message = LeafAyahActions::connectionToast();
    toast.icon = kTrayWalkWifiIcon;
    // Rethrowing is the way to learn the type held by an exception_ptr.
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const QuranAudioException& audio) {
        toast.message = audio.message();
        toast.icon = kTrayWalkInfoIcon;
    } catch (...) {
    }
    return toast;
}

void ReaderTrayWalk::stepFromTray(int surah, int step)
{
    // The returned future is not kept, since stepRecitation shows a failure itself.
    if (m_ports.recitationCanStep && m_ports.recitationCanStep(surah, step))
        stepRecitation(step, true);
    else
        walkTray(step);
}

QFuture<void> ReaderTrayWalk::stepRecitation(int step, bool fromTray)
{
    if (!m_ports.stepAyah)
        return QtFuture::makeReadyFuture();
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    QFuture<void> future = done->future();
    // Raised before the step is asked for and lowered first in its answer, so success, failure and
    // an empty result all leave the count balanced.
    ++m_follow.recitationSteps;
    whenFinished(this, m_ports.stepAyah(step), [step, fromTray, done](ReaderTrayWalk& self, QFuture<std::optional<Place>> stepped) {
        --self.m_follow.recitationSteps;
        try {
            // The step has finished by now, so this does not block; it is here to rethrow a stored
            // exception.
            stepped.waitForFinished();
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            if (self.m_ports.toast && (!self.m_ports.mounted || self.m_ports.mounted()))
                self.m_ports.toast(failureToast(error));
            // The caller sees the failure as well, through the returned future.
            done->setException(error);
            done->finish();
            return;
        }
        const std::optional<Place> place = trayWalkResult(stepped);
        if (!place || (self.m_ports.mounted && !self.m_ports.mounted()) || !self.m_ports.ayahRegion) {
            done->finish();
            return;
        }
        // Copied now because followedPages is overwritten below, while followPage needs the pages
        // of the ayah before.
        const std::optional<QSet<int>> before = self.m_follow.followedPages;
        // The count of tray openings is noted only when following begins, so later steps can tell
        // whether a tray was opened since.
        if (!self.m_follow.followedSurah && self.m_ports.trayOpenings)
            self.m_follow.followTrayGeneration = self.m_ports.trayOpenings();
        // Set before the region is looked up: if another step lands meanwhile it overwrites this
        // ayah, and the check below drops the older answer.
        self.m_follow.followedSurah = place->surah;
        self.m_follow.followedAyah = place->ayah;
        whenFinished(&self, self.m_ports.ayahRegion(place->surah, place->ayah),
                     [step, fromTray, done, place, before](ReaderTrayWalk& walk, QFuture<std::optional<LibyanAyahRegion>> found) {
                         const auto region = trayWalkResult(found);
                         // A newer step (or recitation change) has replaced this one's ayah.
                         if (!region || (walk.m_ports.mounted && !walk.m_ports.mounted())
                             || !walk.m_follow.followsAyah(place->surah, place->ayah)) {
                             done->finish();
                             return;
                         }
                         // An ayah running from page 10 to 11 gives both pages, the region's own
                         // and those of its parts.
                         QSet<int> pages{region->page};
                         for (const LibyanPageRegion& part : region->regions)
                             pages.insert(part.page);
                         walk.m_follow.followedPages = pages;
                         const bool trayOpen = walk.m_ports.anyTrayOpen && walk.m_ports.anyTrayOpen();
                         const int start = region->startPage();
                         const int openings = walk.m_ports.trayOpenings ? walk.m_ports.trayOpenings() : 0;
                         // Also taken when the step came from a tray that has closed in the
                         // meantime.
                         if (!fromTray || !trayOpen) {
                             // The reader follows (unless a tray opened since following began).
                             if (trayOpen && openings != walk.m_follow.followTrayGeneration) {
                                 done->finish();
                                 return;
                             }
                             // A running auto-scroll keeps its position; the followed ayah and its
                             // pages are already up to date by here.
                             if (walk.m_ports.autoScrollRunning && walk.m_ports.autoScrollRunning()) {
                                 done->finish();
                                 return;
                             }
                             // Going back, only the start page is offered: for an ayah on 10 and
                             // 11, followPage gets just 10, while a forward step gives it both.
                             const QSet<int> followed = step < 0 ? QSet<int>{start} : pages;
                             const auto target = walk.m_ports.followPage ? walk.m_ports.followPage(followed, start, before)
                                                                         : std::nullopt;
                             if (target) {
                                 if (trayOpen && walk.m_ports.closeTrays)
                                     walk.m_ports.closeTrays();
                                 if (walk.m_ports.jumpToPage)
                                     walk.m_ports.jumpToPage(*target);
                             }
                             done->finish();
                             return;
                         }
                         // From an open tray: the tray follows the recited ayah.
                         if (walk.m_ports.keepTrayCard)
                             walk.m_ports.keepTrayCard();
                         const std::optional<int> trayPage = walk.m_ports.trayPage ? walk.m_ports.trayPage() : std::nullopt;
                         // The tray stays on its page if the ayah touches it. For an ayah on 10
                         // and 11, a tray on 11 stays there, and one on 12 moves to 10.
                         const int page = trayPage && pages.contains(*trayPage) ? *trayPage : start;
                         // An unknown tray page equals no number, so that case is treated as a
                         // move.
                         if (trayPage == page) {
                             walk.m_follow.followTrayGeneration = openings;
                         } else {
                             if (walk.m_ports.closeTrays)
                                 walk.m_ports.closeTrays();
                             // The tray on the new page has yet to open and may raise the count,
                             // so the baseline is flagged to be taken again instead of being set
                             // now.
                             walk.m_follow.rebaselineFollow = true;
                         }
                         if (walk.m_ports.handTo)
                             walk.m_ports.handTo({page, place->surah, place->ayah, {}});
                         // The page turns only when the tray has moved to a page that is not on
                         // screen.
                         if (trayPage != page && walk.m_ports.pageOnScreen && !walk.m_ports.pageOnScreen(page)
                             && walk.m_ports.navigateToPage)
                             walk.m_ports.navigateToPage(page);
                         done->finish();
                     });
    });
    return future;
}

} // namespace sq
