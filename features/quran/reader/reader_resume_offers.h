#pragma once

// The two offers the reader makes shortly after it is first shown. The resume offer, 2600 ms
// after start-up and at most once per run (whatever the number of reader screens): while no
// tour runs and no other route covers the reader, a recitation that stopped earlier (the
// engine's resume offer) is offered in an 8-second toast, "تابع الاستماع" going on from there.
// The leftover-recordings offer: 3 s after start-up and after every change of the download
// controller's leftovers, retried every 3 s until it can be made (no tour, the reader in view
// and on the current route) or the leftovers are gone. Both timers end at tear-down. UI
// thread only.

#include "core/async/clock.h"
#include "core/async/co_future.h"
#include "core/kit/toast_queue.h"
#include "data/mushaf_geometry/libyan_mushaf_map.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QPromise>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

class ReaderRecitationAudio;

class ReaderResumeOffers : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the reader screen")

public:
    static constexpr qint64 kResumeOfferMs = 2600;
    static constexpr qint64 kLeftoverRetryMs = 3000;
    static constexpr int kResumeToastMs = 8000;
    static constexpr int kHeadphonesIcon = 0xF025;
    static constexpr int kInfoIcon = 0xF05A;
    static QString continueLabel() { return QStringLiteral("تابع الاستماع"); }

    // Every port may be empty: an empty flag counts as false (mounted and inView as true),
    // an empty action does nothing.
    struct Ports
    {
        Clock* clock = nullptr;
        std::function<bool()> mounted;
        std::function<bool()> guideRunning;
        std::function<bool()> inView;
        // Whether the reader's route is the current one; none: the reader has no route.
        std::function<std::optional<bool>()> routeCurrent;
        std::function<QFuture<std::optional<LibyanAyahRegion>>(int surah, int ayah)> ayahRegion;
        std::function<QFuture<void>(int page)> jumpTo;
        // The next recited ayah is followed afresh.
        std::function<void()> followNewRecitation;
        std::function<void(const ToastRequest&)> toast;
        // Makes the clean-up offer of the leftover recordings (it guards against two at once).
        std::function<void()> offerLeftoverCleanup;
    };

    ReaderResumeOffers(ReaderRecitationAudio& audio, Ports ports, QObject* parent = nullptr);
    ~ReaderResumeOffers() override;

    // Start-up: the resume offer's timer, the leftover offer's first try and its listener.
    void start();
    // Tear-down: both timers cancelled, a pending clean-up question dropped.
    void dispose();

    void maybeOfferResume();
    // The resume toast's action: to the ayah's page (the surah's first when the ayah is
    // unknown), the recitation followed afresh, then resumed as saved. An engine's refusal is
    // a toast; any other failure fails the future.
    QFuture<void> continueListening(int surah, std::optional<int> ayah);
    void scheduleLeftoverOffer();

    // "توقفت التلاوة في سورة …" or "… عند سورة …، الآية …" (the ayah through the numerals).
    static QString resumeText(int surah, std::optional<int> ayah);
    // The run's flag: set when the resume offer was shown, never cleared while the process lives.
    static bool resumeOfferShown();
    static void resetForTesting();

    bool resumePending() const { return m_resumeTimer.isActive(); }
    bool leftoverPending() const { return m_leftoverTimer.isActive(); }

    // The clean-up question, asked of the view (leftoverCleanupAsked) and answered by it.
    QFuture<bool> askLeftoverCleanup(const QString& megabytes, const QString& reciter);
    Q_INVOKABLE void answerLeftoverCleanup(bool remove);

signals:
    void leftoverCleanupAsked(const QString& megabytes, const QString& reciter);

private:
    bool mounted() const { return !m_ports.mounted || m_ports.mounted(); }
    bool flag(const std::function<bool()>& f) const { return f && f(); }
    bool routeMissingOrCurrent() const;
    void leftoverTimerFired();
    CoFuture<void> continueBody(int surah, std::optional<int> ayah);

    ReaderRecitationAudio& m_audio;
    Ports m_ports;
    Clock& m_clock;
    TimerHandle m_resumeTimer;
    TimerHandle m_leftoverTimer;
    bool m_disposed = false;
    std::shared_ptr<QPromise<bool>> m_leftoverAnswer;
    CoLifetime m_life;
};

} // namespace sq
