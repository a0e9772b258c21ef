#pragma once

// What the reader does once a page has settled (stayed current for 600 ms): the ticker's cue,
// the bars' rule on a page turn, the warm-up of the word layer of the pages in view 700 ms
// later (background ink maps, word indexes, printed baselines; silent, and stopping once the
// page moved), the reading-plan credit of the view turned past, the 40-second reading dwell
// (credited with the dwell mark, then the return anchor settles) and the home-screen widget's
// statistics. On tear-down a pending page still has its credit, but no cue, warm-up or dwell
// starts for a screen that is going away. The screen state composes one. UI thread only.

#include "core/async/clock.h"
#include "data/mushaf_geometry/libyan_mushaf_map.h"
#include "data/mushaf_words/mushaf_word_index.h"
#include "packages/mushaf_share/ink_map.h"

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QObject>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

class PageSettleDebouncer;

class ReaderSettledPage : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kDwellMs = 40000;
    static constexpr qint64 kWordWarmMs = 700;

    // Every port may be empty: an empty flag counts as false, an empty action does nothing.
    struct Ports
    {
        Clock* clock = nullptr;
        std::function<bool()> mounted;
        std::function<int()> currentPage;
        // The pages in view of a page, ascending (one page, or the two of a spread).
        std::function<QList<int>(int page)> pagesInView;
        std::function<bool()> overviewOpen;
        // The last page change was a jump or a flip in the overview.
        std::function<bool()> arrivedByJump;
        std::function<void(int page)> cue;
        std::function<void()> autoHideOnPageTurn;
        std::function<QFuture<void>(const QList<int>& pages, bool dwell)> creditPages;
        std::function<void()> settleReading;
        std::function<void()> syncReadingStats;
        // Every settled page, after its actions.
        std::function<void(int page)> settled;
        // The word layer: the word and ink repositories are there (else no warm-up), the
        // page's ayahs, its ink map at background priority, its word index from that map,
        // and its printed baselines.
        std::function<bool()> wordServices;
        std::function<QFuture<QList<LibyanAyahRegion>>(int page)> ayahsOnPage;
        std::function<QFuture<MushafInkMapPtr>(int page, const QList<LibyanAyahRegion>& regions)> inkMap;
        std::function<QFuture<MushafWordIndexPtr>(int page, MushafInkMapPtr map)> wordIndex;
        std::function<bool(int page)> baselinesKnown;
        std::function<QFuture<void>(int page)> loadBaselines;
    };

    explicit ReaderSettledPage(Ports ports, QObject* parent = nullptr);
    ~ReaderSettledPage() override;

    // A page change: the page settles 600 ms after the last one.
    void notePage(int page);
    // The pending page settles now (the application leaves the foreground).
    void flush();
    // Tear-down: a pending page is credited, nothing else starts, no timer stays.
    void dispose();

    // The settled-page actions, in their order.
    void recordSettledPage(int page);
    void startReadingDwell(int page);
    void cancelDwell();
    void warmWordLayerSoon(int page);

    std::optional<int> lastSettledPage() const { return m_lastSettledPage; }
    std::optional<int> pendingPage() const;
    bool dwellPending() const { return m_dwellTimer.isActive(); }
    bool warmPending() const { return m_warmTimer.isActive(); }
    // The pages the warm-up has reached (their ayahs asked for), oldest first.
    const QList<int>& warmedPages() const { return m_warmedPages; }

private:
    struct Warm;
    bool alive(quint64 warm) const;
    void warmPage(std::shared_ptr<Warm> warm, int index);
    void warmBaselines(std::shared_ptr<Warm> warm, int index);

    Ports m_ports;
    Clock& m_clock;
    std::unique_ptr<PageSettleDebouncer> m_debouncer;
    std::optional<int> m_lastSettledPage;
    TimerHandle m_dwellTimer;
    TimerHandle m_warmTimer;
    quint64 m_warmSerial = 0;
    bool m_disposing = false;
    bool m_disposed = false;
    QList<int> m_warmedPages;
};

} // namespace sq
