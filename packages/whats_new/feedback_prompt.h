#pragma once

// The feedback prompt: a settled user (14 days since the first counted use, 10 days of use) is
// asked what they think at most three times, never twice for one version and not within 60
// days of the last showing or "later". It counts the days of use, watches the home every 2 s
// and, when the user comes back after at least 20 s elsewhere, offers the sheet once no other
// notice owns the launch and the home is quiet. The showing is stored before the sheet opens,
// so a sheet killed while up still counts. UI thread.

#include "core/async/clock.h"
#include "core/async/co_future.h"
#include "packages/whats_new/notice_sheet_state.h"
#include "packages/whats_new/notice_sheets.h"

#include <QtCore/QFuture>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace sq {

class PreferenceStore;

struct FeedbackRules
{
    int minDaysSinceFirstOpen = 14;
    int minDaysUsed = 10;
    qint64 snoozeMs = 60LL * 24 * 3600 * 1000;
    int maxShows = 3;
    qint64 minAwayMs = 20'000;
};

struct FeedbackKeys
{
    static inline const QString firstOpen = QStringLiteral("feedback_first_open");
    static inline const QString lastDay = QStringLiteral("feedback_last_day");
    static inline const QString daysUsed = QStringLiteral("feedback_days_used");
    static inline const QString askedVersion = QStringLiteral("feedback_asked_version");
    static inline const QString shows = QStringLiteral("feedback_shows");
    static inline const QString snoozedAt = QStringLiteral("feedback_snoozed_at");
    static inline const QString outcome = QStringLiteral("feedback_outcome");
};

// What the preferences hold of the prompt; missing values read as absent, counters as 0.
struct FeedbackRecord
{
    std::optional<qint64> firstOpen;
    int daysUsed = 0;
    std::optional<QString> askedVersion;
    std::optional<qint64> snoozedAt;
    int shows = 0;
    std::optional<QString> outcome;

    static FeedbackRecord read(const PreferenceStore& preferences);
};

enum class FeedbackEligibility { eligible, answered, optedOut, askedThisVersion, askedEnough, tooSoon, tooFewDays, snoozed, noVersion };

enum class FeedbackChoice { liked, note, later, never };

class FeedbackPrompt
{
public:
    struct Config
    {
        // The installed version ("1.5.0+60"); empty when unknown.
        std::function<QFuture<QString>()> installedVersion;
        std::function<PreferenceStore&()> preferences;
        Clock* clock = nullptr;
        // Shows the sheet `size` of the screen high; answers the first choice made, none when the
        // sheet closed without one.
        std::function<QFuture<std::optional<FeedbackChoice>>(double size)> present;
        std::function<NoticeScreen()> screen;
        // The prompt's own part of a quiet home (no tour, no sitting, nothing playing).
        std::function<bool()> quiet;
        // Opens the support chat over `view` with `text` ready in its composer.
        std::function<QFuture<void>(QObject* view, const QString& text)> openSupport;
        // No other notice owns the launch; defaultOthersClear when empty.
        std::function<bool()> othersClear;
        FeedbackRules rules;
        qint64 settleMs = 1200;
        qint64 pollMs = 400;
        qint64 watchMs = 2000;
        int quietPolls = 30;
    };

    static inline const QString kNotePrefill = QStringLiteral("ملاحظتي على التطبيق:\n");

    explicit FeedbackPrompt(Config config);
    ~FeedbackPrompt();

    // The first time: counts a use and arms the watch once the installed version is known.
    // Every call keeps the latest home.
    QFuture<void> start(QObject* context, NoticeHome home);
    // The application came back to the front: counts a use and arms the watch if due.
    void handleResume();

    void recordUse();
    FeedbackEligibility eligibility() const;
    static FeedbackEligibility decide(const QString& installedVersion, qint64 nowMs, const FeedbackRecord& record,
                                      const FeedbackRules& rules = {});
    // The installed version before its first "+", trimmed.
    static QString versionName(const QString& installedVersion);
    // Offers the sheet now when nothing stands in the way; true when it was shown.
    QFuture<bool> goodMoment();
    // The sheet's share of the screen's height: 0.45 to 0.9 (0.6 without a height).
    static double sheetSize(const NoticeScreen& screen);
    // The release notes settled as not shown and neither the update nor the broadcast holds
    // the launch.
    static bool defaultOthersClear();
    static bool othersClear(std::optional<bool> notesShown, bool updateHolds, bool broadcastHolds);
    // Stores what the choice means; `view` (still shown) is where a note opens the chat.
    void apply(FeedbackChoice choice, QObject* view);

    bool watching() const { return m_watch.isActive(); }
    int awayTicks() const { return m_awayTicks; }
    bool done() const { return m_done; }
    static bool offeredThisLaunch();
    static void resetLaunchForTesting();

private:
    CoFuture<void> startSteps();
    void armIfDue();
    void scheduleTick();
    void tick();
    CoFuture<bool> offerSteps();
    void recordShow();
    void stopWatching();
    bool mounted() const;
    bool homeActive() const;
    PreferenceStore& preferences() const { return m_config.preferences(); }
    bool othersClearNow() const { return m_config.othersClear ? m_config.othersClear() : defaultOthersClear(); }

    Config m_config;
    QPointer<QObject> m_context;
    bool m_hadContext = false;
    NoticeHome m_home;
    std::optional<QString> m_version;
    bool m_started = false;
    bool m_offering = false;
    bool m_done = false;
    TimerHandle m_watch;
    int m_awayTicks = 0;
    CoLifetime m_life;
};

} // namespace sq
