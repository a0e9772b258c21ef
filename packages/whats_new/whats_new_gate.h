#pragma once

// Whether the release notes are due at this launch, and showing them at a quiet moment: the
// newest release the installed version covers, once, after onboarding, when the seen version
// ("whats_new_seen_version") is older. The seen version is stored before the sheet shows, so a
// sheet closed in any way counts as seen. The launch's outcome (shown or not) settles once and
// is read by the other home notices. UI thread.

#include "core/async/clock.h"
#include "core/async/co_future.h"
#include "core/async/shared_result.h"
#include "packages/whats_new/notice_sheets.h"
#include "packages/whats_new/whats_new_catalogue.h"

#include <QtCore/QFuture>
#include <QtCore/QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

class PreferenceStore;

class WhatsNewGate
{
public:
    static constexpr auto kSeenKey = "whats_new_seen_version";
    static constexpr auto kOnboardingKey = "onboarding_complete";
    static constexpr qint64 kQuietLimitMs = 90'000;

    using Presenter = std::function<QFuture<void>(std::optional<WhatsNewRelease> release,
                                                  QList<WhatsNewRelease> previous)>;
    struct Config
    {
        std::function<QFuture<QString>()> installedVersion;
        // The packaged catalogue by default.
        std::function<QFuture<WhatsNewCatalogue>()> loadCatalogue;
        // Presents the sheet (no release: the archive) and ends once it has closed.
        Presenter present;
        std::function<bool()> tourRunning;
        std::function<PreferenceStore&()> preferences;
        Clock* clock = nullptr;
        qint64 quietLimitMs = kQuietLimitMs;
    };

    explicit WhatsNewGate(Config config);
    ~WhatsNewGate();

    // Read once; an empty catalogue is kept too.
    QFuture<WhatsNewCatalogue> catalogue();
    static std::optional<WhatsNewRelease> decide(const WhatsNewCatalogue& catalogue, const QString& installed,
                                                 bool onboardingDone, const std::optional<QString>& seen);
    // The release due now: onboarding as noted this launch (else the stored flag).
    QFuture<std::optional<WhatsNewRelease>> pending();
    // Starts `pending` ahead of the first frame; a failure drops it for a fresh decision.
    void preload();
    // True when a sheet was shown and has closed. `context` is the home: when it goes, the
    // wait ends and nothing shows.
    QFuture<bool> showIfNeeded(NoticeHome home, QObject* context);
    // Every release, newest first; touches neither the seen version nor the launch.
    QFuture<void> showArchive(QObject* context);
    void skipLaunch() { settle(false); }
    bool showing() const { return m_showing; }

    // The launch's outcome: true when the sheet was shown.
    static QFuture<bool> shownThisLaunch();
    static std::optional<bool> launchShown();
    static void noteOnboarding(bool done);
    static std::optional<bool> notedOnboarding();
    static void resetLaunchForTesting();

private:
    static void settle(bool shown);
    CoFuture<bool> showSteps(NoticeHome home, QPointer<QObject> context, bool hadContext);
    bool quietNow(const NoticeHome& home) const;

    Config m_config;
    std::shared_ptr<SharedResult<WhatsNewCatalogue>> m_catalogue;
    std::shared_ptr<SharedResult<std::optional<WhatsNewRelease>>> m_preloaded;
    bool m_showing = false;
    CoLifetime m_life;
};

} // namespace sq
