#pragma once

// The ayah tray's walk across the reader: a step moves the open tray to the previous or
// next ayah (the leaves act on the TrayWalk; a leaf whose step leaves its page asks
// `walkTrayOffPage`, which hands the tray to the neighbouring page, skipping the rest of an
// ayah that runs across the page break and doing nothing past page 1 or page 602). A step
// from the tray steps the recitation instead while the tray's surah is being recited, and the
// tray follows the recited ayah. Steps may overlap: only the newest hands the tray or turns
// pages. UI thread only.

#include "core/kit/toast_queue.h"
#include "data/mushaf_geometry/libyan_mushaf_map.h"
#include "features/quran/reader/reader_selection.h"
#include "features/quran/reader/recitation_follow_state.h"
#include "features/quran/reader/tray_walk.h"

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QObject>

#include <exception>
#include <functional>
#include <optional>

namespace sq {

class ReaderTrayWalk : public QObject
{
    Q_OBJECT

public:
    static constexpr int kTotalPages = 602;

    // A recited place after a step (surah, ayah).
    struct Place
    {
        int surah = 0;
        int ayah = 0;
    };

    struct Ports
    {
        std::function<bool()> mounted;
        // A page tray, the spread's or the window's is open.
        std::function<bool()> anyTrayOpen;
        // The page whose leaf holds the open tray (none: no page).
        std::function<std::optional<int>()> trayPage;
        std::function<int()> trayOpenings;
        std::function<QFuture<QList<LibyanAyahRegion>>(int page)> ayahsOnPage;
        std::function<QFuture<std::optional<LibyanAyahRegion>>(int surah, int ayah)> ayahRegion;
        std::function<void()> closeTrays;
        std::function<void(ReaderSelection::HandedTray)> handTo;
        std::function<bool(int page)> pageOnScreen;
        std::function<void(int page)> navigateToPage;
        // The recitation: whether it plays (or loads, buffers, is paused) this surah and can
        // take the step; the step itself (none: no place, e.g. at the surah's end).
        std::function<bool(int surah, int step)> recitationCanStep;
        std::function<QFuture<std::optional<Place>>(int step)> stepAyah;
        // A failed step is shown (failureToast) while the screen is mounted.
        std::function<void(const ToastRequest&)> toast;
        // Where the reader follows a recited ayah not stepped from an open tray: the page to
        // go to (none: stay), given the ayah's pages, its start page and the pages before.
        std::function<std::optional<int>(const QSet<int>& pages, int start, const std::optional<QSet<int>>& before)>
            followPage;
        std::function<void(int page)> jumpToPage;
        // The auto-scroll runs: the reader does not follow a step.
        std::function<bool()> autoScrollRunning;
        // The tray's card is kept for its next opening, or forgotten.
        std::function<void()> keepTrayCard;
        std::function<void()> forgetTrayCard;
    };

    ReaderTrayWalk(Ports ports, QObject* parent = nullptr);

    TrayWalk* walk() { return &m_walk; }
    RecitationFollowState& follow() { return m_follow; }
    const RecitationFollowState& follow() const { return m_follow; }

    // The open tray to the neighbouring ayah (the leaves take the step).
    void walkTray(int step);
    // A leaf's step past its page: the first ayah of page + step (in the step's order) that
    // is not `current`, handed to that page's leaf.
    QFuture<void> walkTrayOffPage(int page, int step, const LibyanAyahRegion& current);
    // A tray's previous or next: the recitation's step while it recites this surah, else the walk.
    void stepFromTray(int surah, int step);
    // A failing step leaves the steps in flight balanced, is shown and passes on in the future.
    QFuture<void> stepRecitation(int step, bool fromTray = false);
    // What a failed step shows: the recitation's own message, else the connection line.
    static ToastRequest failureToast(std::exception_ptr error);

    // Surah, then ayah, ascending: negative, 0 or positive.
    static int byMushafOrder(const LibyanAyahRegion& a, const LibyanAyahRegion& b);
    // The first region of `regions` in the step's order that is another ayah than `current`.
    static std::optional<LibyanAyahRegion> offPageTarget(QList<LibyanAyahRegion> regions, int step,
                                                         const LibyanAyahRegion& current);
    // A leaf's step inside its page: the region to select, or none when the step leaves the
    // page (also when the selected ayah is not among the page's regions).
    static std::optional<LibyanAyahRegion> stepWithinPage(QList<LibyanAyahRegion> regions, int surah, int ayah,
                                                          int step);

private:
    void walkFrom(int page, int step, LibyanAyahRegion current, quint64 generation,
                  std::shared_ptr<QPromise<void>> done);

    Ports m_ports;
    TrayWalk m_walk;
    RecitationFollowState m_follow;
    quint64 m_offPageGeneration = 0;
};

} // namespace sq
