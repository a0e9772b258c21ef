/*
 * Serves the reader controller's data from plain lists and hashes that a test fills in, with no
 * database or files behind them. Calls answer with finished futures unless a switch makes them
 * fail or a hold flag keeps them pending until the test calls the matching release method. Thumun
 * lookups go through allThumuns(), so they find nothing until initThumuns() has succeeded or a
 * held load was released with success. Call counters and the list of saves let a test check how
 * often the controller asked and what it stored. The store outlives a controller as long as the
 * test keeps the sources.
 */
#pragma once

#include "features/quran/controller/quran_reader_sources.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QPromise>
#include <QtCore/QSet>

#include <functional>
#include <memory>
#include <stdexcept>

namespace sq::testing {

// Gives a future that is already finished and holds a std::runtime_error, which is thrown again
// when the caller waits for it or takes its result. The promise is local, but the shared state
// lives on in the returned future.
template <class T>
QFuture<T> failedFuture(const char* why)
{
    QPromise<T> promise;
    QFuture<T> future = promise.future();
    promise.start();
    // The exception has to go in before finish(), because Qt ignores an exception reported to a
    // finished promise.
    promise.setException(std::make_exception_ptr(std::runtime_error(why)));
    promise.finish();
    return future;
}

// An ayah on one page, or over two when startPage is earlier than page (a wide piece of text
// on the earlier page).
inline LibyanAyahRegion fakeRegion(int surah, int ayah, int page, int startPage = 0)
{
    // A rectangle from x0 to x1 in a fixed band from 0.4 to 0.5, its corners listed in order round
    // the edge.
    const auto box = [](double x0, double x1) {
        return LibyanRegionSegment(QList<QPointF>{{x0, 0.4}, {x1, 0.4}, {x1, 0.5}, {x0, 0.5}});
    };
    LibyanAyahRegion region;
    region.surah = surah;
    region.ayah = ayah;
    region.page = page;
    // A startPage of 0, or one not before page, gives a single piece. For (2, 12, 4, 3) the region
    // keeps page 4 and lists page 3 first, so the pieces run in reading order.
    if (startPage && startPage < page)
        region.regions.append(LibyanPageRegion{startPage, {box(0.1, 0.6)}});
    region.regions.append(LibyanPageRegion{page, {box(0.2, 0.8)}});
    return region;
}

// A small mushaf that answers at once, or holds chosen answers back until released.
class FakeReaderSources final : public QuranReaderSources
{
public:
    // What outlives one controller: the stored page.
    struct Store
    {
        // Empty until something is saved or a test sets it; setting it directly leaves saves
        // untouched, which is how a test fakes an earlier session.
        std::optional<int> savedPage;
        // Pages in the order they were saved, repeats included, while savedPage keeps just the
        // latest.
        QList<int> saves;
    };

    std::shared_ptr<Store> store = std::make_shared<Store>();
    QList<SurahModel> surahs;
    // Has to be in mushaf order of the opening ayahs, because thumunForAyah() stops at the first
    // one that opens too late.
    QList<ThumunModel> thumuns;
    QList<LibyanAyahRegion> ayahs;
    QHash<int, int> displaySurahs; // page to surah
    QHash<int, QString> verseTexts; // surah * 1000 + ayah to text
    QMap<int, int> surahStartJuz;
    QList<JuzStartRow> juzStarts;
    // Fails that many juz-start loads, then answers.
    int failingJuzStartLoads = 0;

    // Has no effect while holdThumunInit is set; a held load gets its outcome from
    // releaseThumunInit().
    bool failThumunInit = false;
    bool failAllVerses = false;
    bool holdThumunInit = false;
    // Read when the request is made, so turning it off does not let go of answers already held.
    bool holdPageAnswers = false;
    // The failure lists are checked before any holding, so a listed page fails at once even with
    // holdPageAnswers set.
    QList<int> failingDisplayPages;
    QList<int> failingListPages;
    // Thumun ids whose opening verse cannot be read.
    QSet<int> failingOpeningThumuns;

    int getAllSurahsCalls = 0;
    int displaySurahCalls = 0;
    int openingVerseCalls = 0;
    int surahStartJuzCalls = 0;
    int allVersesCalls = 0;

    // Releases the held thumun load.
    void releaseThumunInit(bool ok)
    {
        // With no load held, or after it was released once, this does nothing.
        if (!m_thumunInit)
            return;
        if (ok) {
            // Set before finish(), so that a continuation of the load already finds the table
            // filled.
            m_thumunsLoaded = true;
        } else {
            m_thumunInit->setException(std::make_exception_ptr(std::runtime_error("thumun asset missing")));
        }
        m_thumunInit->finish();
        m_thumunInit.reset();
    }

    // Releases the held answers about one page.
    void releasePage(int page)
    {
        // The callbacks are copied out and their entries removed before they run. A continuation
        // that asks for the same page again can then add a new held answer without disturbing this
        // loop or being released by it.
        const auto held = m_heldPages.values(page);
        m_heldPages.remove(page);
        for (const auto& release : held)
            release();
    }
    // Counts answers, not pages: two requests held for one page count as two.
    int heldPageAnswers() const { return int(m_heldPages.size()); }

    QFuture<QList<SurahModel>> getAllSurahs() override
    {
        ++getAllSurahsCalls;
        return QtFuture::makeReadyFuture(surahs);
    }
    QFuture<std::optional<VerseModel>> getVerse(int surah, int ayah) override
    {
        const auto text = verseTexts.constFind(surah * 1000 + ayah);
        if (text == verseTexts.cend())
            return QtFuture::makeReadyFuture(std::optional<VerseModel>());
        return QtFuture::makeReadyFuture(std::optional(VerseModel{surah, ayah, *text, std::nullopt}));
    }
    // The verse texts in mushaf order (their keys are).
    QFuture<QList<VerseModel>> getAllVerses() override
    {
        ++allVersesCalls;
        if (failAllVerses)
            return failedFuture<QList<VerseModel>>("text database unreadable");
        // QHash keeps no order, so the keys are sorted first. Key 2013 then splits into surah 2,
        // ayah 13, which works as long as ayah numbers stay below 1000.
        QList<int> keys = verseTexts.keys();
        std::sort(keys.begin(), keys.end());
        QList<VerseModel> verses;
        for (int key : keys)
            verses.append(VerseModel{key / 1000, key % 1000, verseTexts.value(key), std::nullopt});
        return QtFuture::makeReadyFuture(verses);
    }
    QFuture<QList<JuzStartRow>> getAllJuzStarts() override
    {
        if (failingJuzStartLoads > 0) {
            // Each failed call uses up one, so a value of 2 fails twice and the third call
            // answers.
            --failingJuzStartLoads;
            return failedFuture<QList<JuzStartRow>>("juz table unreadable");
        }
        return QtFuture::makeReadyFuture(juzStarts);
    }
    QFuture<QMap<int, int>> getSurahStartJuzMapFromTable() override
    {
        ++surahStartJuzCalls;
        return QtFuture::makeReadyFuture(surahStartJuz);
    }
    QFuture<std::optional<VerseModel>> resolveThumnOpeningVerse(const ThumunModel& thumn) override
    {
        // Counted before the failure check, so failed attempts count too.
        ++openingVerseCalls;
        if (failingOpeningThumuns.contains(thumn.id))
            return failedFuture<std::optional<VerseModel>>("opening verse unreadable");
        // A thumun without an opening reference is a finished answer with no verse, not a failure;
        // so is one whose verse has no text.
        if (!thumn.openingAyah)
            return QtFuture::makeReadyFuture(std::optional<VerseModel>());
        return getVerse(thumn.openingAyah->surah, thumn.openingAyah->ayah);
    }
    QFuture<void> saveLastPage(int page) override
    {
        store->savedPage = page;
        store->saves.append(page);
        return QtFuture::makeReadyFuture();
    }
    QFuture<std::optional<int>> getSavedPage() override { return QtFuture::makeReadyFuture(store->savedPage); }

    QFuture<void> initThumuns() override
    {
        if (holdThumunInit) {
            // The table stays unloaded until the release. A second held call would replace this
            // promise, and destroying an unfinished QPromise cancels its future.
            m_thumunInit = std::make_shared<QPromise<void>>();
            m_thumunInit->start();
            return m_thumunInit->future();
        }
        if (failThumunInit)
            return failedFuture<void>("thumun asset missing");
        m_thumunsLoaded = true;
        return QtFuture::makeReadyFuture();
    }
    // Empty before a successful load, whatever the test put in thumuns; the other thumun lookups
    // inherit this.
    QList<ThumunModel> allThumuns() const override { return m_thumunsLoaded ? thumuns : QList<ThumunModel>(); }
    QList<ThumunModel> firstThumnPerHizb() const override { return firsts(&ThumunModel::hizb); }
    QList<ThumunModel> firstThumnPerJuz() const override { return firsts(&ThumunModel::juz); }
    QList<ThumunModel> firstThumnPerNaqza() const override { return firsts(&ThumunModel::naqza); }
    // Finds the last thumun that opens at or before the ayah, comparing surah first and then ayah.
    // With openings at 2:6 and 2:13, ayah 2:12 belongs to the one at 2:6. Entries without an
    // opening are passed over, and an ayah before the first opening gives nothing.
    std::optional<ThumunModel> thumunForAyah(int surah, int ayah) const override
    {
        std::optional<ThumunModel> last;
        for (const ThumunModel& t : allThumuns()) {
            if (!t.openingAyah)
                continue;
            if (std::pair(t.openingAyah->surah, t.openingAyah->ayah) > std::pair(surah, ayah))
                break;
            last = t;
        }
        return last;
    }

    QFuture<std::optional<LibyanAyahRegion>> getAyah(int surah, int ayah) override
    {
        for (const LibyanAyahRegion& r : ayahs) {
            if (r.surah == surah && r.ayah == ayah)
                return QtFuture::makeReadyFuture(std::optional(r));
        }
        return QtFuture::makeReadyFuture(std::optional<LibyanAyahRegion>());
    }
    QFuture<std::optional<LibyanPageMetrics>> getPageMetrics(int page) override
    {
        return QtFuture::makeReadyFuture(std::optional(LibyanPageMetrics{page, 1000, 1400}));
    }
    // An ayah is listed on each page it has a piece on, so one that runs over two pages appears on
    // both.
    QFuture<QList<LibyanAyahRegion>> listAyahsOnPage(int page) override
    {
        if (failingListPages.contains(page))
            return failedFuture<QList<LibyanAyahRegion>>("page listing failed");
        QList<LibyanAyahRegion> onPage;
        for (const LibyanAyahRegion& r : ayahs) {
            if (std::any_of(r.regions.cbegin(), r.regions.cend(), [page](const auto& p) { return p.page == page; }))
                onPage.append(r);
        }
        // The list is built at the time of the call; a held answer delivers it even if the test
        // changes ayahs before the release.
        return answer(page, onPage);
    }
    QFuture<std::optional<int>> getDisplaySurahForPage(int page) override
    {
        ++displaySurahCalls;
        if (failingDisplayPages.contains(page))
            return failedFuture<std::optional<int>>("display surah failed");
        const auto surah = displaySurahs.constFind(page);
        return answer(page, surah == displaySurahs.cend() ? std::optional<int>() : std::optional(*surah));
    }
    QFuture<std::optional<LibyanAyahRegion>> hitTest(QPointF, int) override
    {
        return QtFuture::makeReadyFuture(std::optional<LibyanAyahRegion>());
    }

private:
    // Answers at once, or parks the value under its page until releasePage().
    template <class T>
    QFuture<T> answer(int page, T value)
    {
        if (!holdPageAnswers)
            return QtFuture::makeReadyFuture(std::move(value));
        // Shared because std::function needs a callable that can be copied, and QPromise can only
        // be moved.
        auto promise = std::make_shared<QPromise<T>>();
        promise->start();
        m_heldPages.insert(page, [promise, value] {
            promise->addResult(value);
            promise->finish();
        });
        return promise->future();
    }

    // Keeps the first thumun in list order for each value of the field, then sorts by that field.
    // In the small mushaf thumuns 9 and 10 share juz 2, so juz 2 is represented by 9.
    QList<ThumunModel> firsts(int ThumunModel::*field) const
    {
        QList<ThumunModel> out;
        for (const ThumunModel& t : allThumuns()) {
            if (std::none_of(out.cbegin(), out.cend(), [&](const ThumunModel& o) { return o.*field == t.*field; }))
                out.append(t);
        }
        std::sort(out.begin(), out.end(), [&](const ThumunModel& a, const ThumunModel& b) { return a.*field < b.*field; });
        return out;
    }

    bool m_thumunsLoaded = false;
    // Set only between a held initThumuns() call and its release.
    std::shared_ptr<QPromise<void>> m_thumunInit;
    QMultiHash<int, std::function<void()>> m_heldPages;
};

} // namespace sq::testing
