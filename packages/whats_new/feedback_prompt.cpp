/*
 * Decides when to ask the user for an opinion and carries one offer through to its stored answer.
 * start() waits for the installed version, counts the day and arms a repeating timer; its ticks
 * measure time spent away from the home and pass a long enough absence to goodMoment(), which runs
 * the checks, the waits and the sheet in one coroutine. The preferences carry the history between
 * launches, while m_offering and m_done hold back further offers of one object. start() has to
 * come first: until m_version is known no offer can be eligible.
 */
#include "packages/whats_new/feedback_prompt.h"

#include "core/platform/debug_log.h"
#include "core/platform/local_day.h"
#include "core/prefs/preference_store.h"
#include "packages/whats_new/broadcast_notice.h"
#include "packages/whats_new/notice_config.h"
#include "packages/whats_new/notice_waits.h"
#include "packages/whats_new/update_notice.h"
#include "packages/whats_new/whats_new_gate.h"

#include <algorithm>

namespace sq {

namespace {

// Never destroyed: a prompt held by a static of the program may ask at exit.
bool& offeredFlag()
{
    static bool* offered = new bool(false);
    return *offered;
}

void logFeedback(const QString& text)
{
    debugLog(u"feedback prompt: ", text);
}

} // namespace

// The last counted day is not part of the record: only recordUse() needs it and reads it itself.
FeedbackRecord FeedbackRecord::read(const PreferenceStore& preferences)
{
    FeedbackRecord record;
    record.firstOpen = preferences.getInt(FeedbackKeys::firstOpen);
    record.daysUsed = int(preferences.getInt(FeedbackKeys::daysUsed).value_or(0));
    record.askedVersion = preferences.getString(FeedbackKeys::askedVersion);
    record.snoozedAt = preferences.getInt(FeedbackKeys::snoozedAt);
    record.shows = int(preferences.getInt(FeedbackKeys::shows).value_or(0));
    record.outcome = preferences.getString(FeedbackKeys::outcome);
    return record;
}

// recordUse() and eligibility() dereference m_config.clock without a check, so it must be set by
// the time the constructor ends.
FeedbackPrompt::FeedbackPrompt(Config config)
    : m_config(std::move(config))
{
    fillNoticeConfigDefaults(m_config);
}

// Ending m_life turns the token held by a pending timer callback false, so the callback returns
// before it touches this object.
FeedbackPrompt::~FeedbackPrompt()
{
    m_life.end();
    m_watch.cancel();
}

// The flag is shared by all prompts of the process, unlike m_done, which belongs to one object;
// the rules in decide() do not consult it.
bool FeedbackPrompt::offeredThisLaunch()
{
    return offeredFlag();
}

void FeedbackPrompt::resetLaunchForTesting()
{
    offeredFlag() = false;
}

// Without a "+" indexOf() gives -1, and left(-1) returns the whole text, so "1.5.0" stays "1.5.0"
// just as "1.5.0+60" becomes it.
QString FeedbackPrompt::versionName(const QString& installedVersion)
{
    const QString trimmed = installedVersion.trimmed();
    return trimmed.left(trimmed.indexOf(u'+')).trimmed();
}

FeedbackEligibility FeedbackPrompt::decide(const QString& installedVersion, qint64 nowMs, const FeedbackRecord& record,
                                           const FeedbackRules& rules)
{
    // Has to precede the general test below, which accepts any stored outcome and would report
    // "never" as answered.
    if (record.outcome == std::optional<QString>(QStringLiteral("never")))
        return FeedbackEligibility::optedOut;
    if (record.outcome)
        return FeedbackEligibility::answered;
    const QString name = versionName(installedVersion);
    if (name.isEmpty())
        return FeedbackEligibility::noVersion;
    // Builds are ignored here: after a showing in "1.5.0+60", "1.5.0+61" still counts as the
    // version already asked.
    if (record.askedVersion == std::optional<QString>(name))
        return FeedbackEligibility::askedThisVersion;
    if (record.shows >= rules.maxShows)
        return FeedbackEligibility::askedEnough;
    constexpr qint64 kDayMs = 24LL * 3600 * 1000;
    // With the default 14 days the difference must reach 1,209,600,000 ms. A first use that lies
    // in the future, after the clock was set back, gives a negative difference and also reads as
    // too soon.
    if (!record.firstOpen || nowMs - *record.firstOpen < rules.minDaysSinceFirstOpen * kDayMs)
        return FeedbackEligibility::tooSoon;
    if (record.daysUsed < rules.minDaysUsed)
        return FeedbackEligibility::tooFewDays;
    // Exactly snoozeMs after the stored moment is eligible again. recordShow() sets that moment
    // too, so a mere showing starts the wait.
    if (!record.snoozedAt || nowMs - *record.snoozedAt >= rules.snoozeMs)
        return FeedbackEligibility::eligible;
    return FeedbackEligibility::snoozed;
}

FeedbackEligibility FeedbackPrompt::eligibility() const
{
    return decide(m_version.value_or(QString()), m_config.clock->nowMs(), FeedbackRecord::read(preferences()),
                  m_config.rules);
}

// The wanted height grows by 360 for each whole step of text scale above 1. On a height of 800
// without an inset, scale 1 gives 480 / 800 = 0.6, scale 1.5 gives 660 / 800 = 0.825, and scale 2
// gives 1.05, which is cut to 0.9.
double FeedbackPrompt::sheetSize(const NoticeScreen& screen)
{
    if (!(screen.height > 0))
        return 0.6;
    const double s = screen.textScale > 0 ? screen.textScale : 1.0;
    return std::clamp((480 + (s - 1) * 360 + screen.bottomInset) / screen.height, 0.45, 0.9);
}

bool FeedbackPrompt::othersClear(std::optional<bool> notesShown, bool updateHolds, bool broadcastHolds)
{
    // Unsettled notes may still show: not clear.
    return notesShown == std::optional<bool>(false) && !updateHolds && !broadcastHolds;
}

bool FeedbackPrompt::defaultOthersClear()
{
    return othersClear(WhatsNewGate::launchShown(), UpdateNotice::holdsThisLaunch(), BroadcastNotice::holdsThisLaunch());
}

// Safe to repeat within a day, as start() and each resume do: the counter moves only when the
// local day's text differs from the stored one. firstOpen is written once and then kept, since
// decide() measures the minimum age from it.
void FeedbackPrompt::recordUse()
{
    PreferenceStore& prefs = preferences();
    const qint64 now = m_config.clock->nowMs();
    if (!prefs.contains(FeedbackKeys::firstOpen))
        prefs.setInt(FeedbackKeys::firstOpen, now);
    const QString day = localDayText(now);
    if (prefs.getString(FeedbackKeys::lastDay) != std::optional<QString>(day)) {
        prefs.setString(FeedbackKeys::lastDay, day);
        prefs.setInt(FeedbackKeys::daysUsed, prefs.getInt(FeedbackKeys::daysUsed).value_or(0) + 1);
    }
}

bool FeedbackPrompt::mounted() const
{
    // A null QPointer alone is ambiguous: the caller may have passed no context, or the context
    // may have been destroyed. m_hadContext tells them apart, and only the second counts as
    // unmounted.
    if (m_hadContext && !m_context)
        return false;
    return !m_home.mounted || m_home.mounted();
}

bool FeedbackPrompt::homeActive() const
{
    // A home that gives no answer, or has no such callback, is taken as active.
    const std::optional<bool> active = m_home.active ? m_home.active() : std::nullopt;
    return active.value_or(true);
}

QFuture<void> FeedbackPrompt::start(QObject* context, NoticeHome home)
{
    m_context = context;
    m_hadContext = context != nullptr;
    m_home = std::move(home);
    if (m_started)
        return QtFuture::makeReadyFuture();
    m_started = true;
    return startSteps();
}

CoFuture<void> FeedbackPrompt::startSteps()
{
    QString installed;
    try {
        installed = co_await awaitWhile(m_life, m_config.installedVersion());
    } catch (...) {
        installed.clear(); // never asks without a version
    }
    // Must be set before armIfDue(), whose eligibility check reads it. A resume that arrives while
    // the version is still awaited counts the day but cannot arm the watch.
    m_version = installed;
    recordUse();
    armIfDue();
}

void FeedbackPrompt::handleResume()
{
    if (!m_started)
        return;
    recordUse();
    armIfDue();
}

void FeedbackPrompt::armIfDue()
{
    // Returning early while the watch runs also keeps m_awayTicks, so a resume does not wipe an
    // absence being measured.
    if (m_watch.isActive() || m_done)
        return;
    if (eligibility() != FeedbackEligibility::eligible)
        return;
    m_awayTicks = 0;
    scheduleTick();
    logFeedback(QStringLiteral("watching the home"));
}

void FeedbackPrompt::scheduleTick()
{
    std::shared_ptr<const bool> alive = m_life.token();
    m_watch = m_config.clock->singleShot(m_config.watchMs, nullptr, [this, alive] {
        if (!*alive)
            return;
        // The next shot is armed before tick() runs, so that a stopWatching() reached through
        // tick() cancels it; armed afterwards, it would revive a watch that had just been stopped.
        scheduleTick();
        tick();
    });
}

void FeedbackPrompt::stopWatching()
{
    m_watch.cancel();
    m_watch = {};
}

void FeedbackPrompt::tick()
{
    if (!mounted() || m_offering || !homeActive())
        return;
    // Time away is counted in whole ticks: with the defaults 10 ticks give 2000 * 10 = 20,000 ms
    // and reach minAwayMs, while 9 give 18,000 and do not.
    if (m_home.onTop && !m_home.onTop()) {
        ++m_awayTicks;
        return;
    }
    const qint64 awayMs = m_config.watchMs * m_awayTicks;
    // Cleared whether or not an offer follows, so a refused offer needs a new full absence before
    // the watch tries again.
    m_awayTicks = 0;
    if (awayMs >= m_config.rules.minAwayMs)
        goodMoment();
}

QFuture<bool> FeedbackPrompt::goodMoment()
{
    if (m_offering || m_done)
        return QtFuture::makeReadyFuture(false);
    return offerSteps();
}

CoFuture<bool> FeedbackPrompt::offerSteps()
{
    const NoticeMark offering(m_offering, m_life.token());
    try {
        if (!mounted() || eligibility() != FeedbackEligibility::eligible)
            co_return false;
        if (!othersClearNow()) {
            logFeedback(QStringLiteral("another notice holds the launch"));
            co_return false;
        }
        co_await awaitWhile(m_life, noticePause(*m_config.clock, nullptr, m_config.settleMs));
        if (!mounted())
            co_return false;
        // The first poll needs no wait before it, so 30 polls span 29 gaps: 29 * 400 = 11,600 ms.
        // The max keeps the limit from going negative when quietPolls is 0.
        const qint64 quietLimit = std::max(0, m_config.quietPolls - 1) * m_config.pollMs;
        QFuture<bool> quiet = waitForQuiet(*m_config.clock, m_context.data(), m_home, m_config.quiet, quietLimit);
        if (!co_await awaitWhile(m_life, quiet)) {
            logFeedback(QStringLiteral("the home was not quiet"));
            co_return false;
        }
        // Everything is tested again because the two waits above gave other notices, a resume or
        // the home itself time to change the answer.
        if (!othersClearNow() || eligibility() != FeedbackEligibility::eligible || !mounted() || m_done)
            co_return false;
        // From here the offer is spent for this object: even if presenting fails, armIfDue() and
        // goodMoment() refuse from now on.
        m_done = true;
        offeredFlag() = true;
        stopWatching();
        // Before the sheet opens: a sheet killed while up still counts as shown.
        recordShow();
        if (!mounted() || !m_config.present)
            co_return true;
        const double size = sheetSize(m_config.screen ? m_config.screen() : NoticeScreen{});
        std::function<QFuture<std::optional<FeedbackChoice>>()> show = [this, size] { return m_config.present(size); };
        const std::optional<FeedbackChoice> chosen =
            co_await awaitWhile(m_life, NoticeSheets::hold<std::optional<FeedbackChoice>>(show));
        // A sheet closed without a choice counts as "later". If the home has gone meanwhile the
        // answer is still stored, but without a view no chat opens.
        apply(chosen.value_or(FeedbackChoice::later), mounted() ? m_context.data() : nullptr);
        co_return true;
    } catch (const std::exception& e) {
        logFeedback(QStringLiteral("the offer failed: ") + QString::fromUtf8(e.what()));
    }
    co_return false;
}

// Each value feeds a different rule of decide(): the version blocks a repeat, the count leads to
// maxShows, and the time starts the snooze.
void FeedbackPrompt::recordShow()
{
    PreferenceStore& prefs = preferences();
    prefs.setString(FeedbackKeys::askedVersion, versionName(m_version.value_or(QString())));
    prefs.setInt(FeedbackKeys::shows, prefs.getInt(FeedbackKeys::shows).value_or(0) + 1);
    prefs.setInt(FeedbackKeys::snoozedAt, m_config.clock->nowMs());
}

void FeedbackPrompt::apply(FeedbackChoice choice, QObject* view)
{
    PreferenceStore& prefs = preferences();
    // Any stored outcome ends the prompt for good, whereas "later" only moves the snooze from the
    // time of showing to the time of the answer.
    switch (choice) {
    case FeedbackChoice::liked:
        prefs.setString(FeedbackKeys::outcome, QStringLiteral("liked"));
        return;
    case FeedbackChoice::note:
        prefs.setString(FeedbackKeys::outcome, QStringLiteral("note"));
        if (view && m_config.openSupport) {
            // The outcome is stored already, so a chat that fails to open loses no answer. A
            // failure can come as a direct throw or through the returned future, and each path
            // needs its own handler.
            try {
                m_config.openSupport(view, kNotePrefill).onFailed([](const std::exception& e) {
                    logFeedback(QStringLiteral("the support chat did not open: ") + QString::fromUtf8(e.what()));
                });
            } catch (const std::exception& e) {
                logFeedback(QStringLiteral("the support chat did not open: ") + QString::fromUtf8(e.what()));
            }
        }
        return;
    case FeedbackChoice::later:
        prefs.setInt(FeedbackKeys::snoozedAt, m_config.clock->nowMs());
        return;
    case FeedbackChoice::never:
        prefs.setString(FeedbackKeys::outcome, QStringLiteral("never"));
        return;
    }
}

} // namespace sq
