// The broadcast notice's turn on the home: its start, checks and offer, and the sheet's button.

#include "packages/whats_new/broadcast_notice.h"

#include "core/platform/debug_log.h"
#include "packages/whats_new/notice_waits.h"

#include <QtCore/QSet>

#include <algorithm>

namespace sq {

namespace {

// State shared by all notices of the process. `live` holds those started and not yet destroyed;
// `shown` stays set once a sheet has been presented, which limits the launch to one broadcast.
struct BroadcastLaunch
{
    QSet<const BroadcastNotice*> live;
    bool shown = false;
};

// Never destroyed: a notice held by a static of the program may leave it at exit.
BroadcastLaunch& broadcastLaunch()
{
    static BroadcastLaunch* launch = new BroadcastLaunch;
    return *launch;
}

} // namespace

// True for good once a broadcast was shown, else while a started notice is still in its start, a
// check or an offer. A notice that has only prefetched is not in `live` and does not count.
bool BroadcastNotice::holdsThisLaunch()
{
    const BroadcastLaunch& launch = broadcastLaunch();
    if (launch.shown)
        return true;
    return std::any_of(launch.live.begin(), launch.live.end(), [](const BroadcastNotice* notice) {
        return !notice->m_startFinished || notice->m_checking || notice->m_offering;
    });
}

bool BroadcastNotice::shownThisLaunch()
{
    return broadcastLaunch().shown;
}

void BroadcastNotice::resetLaunchForTesting()
{
    // The live notices stay registered, and a notice that gave way keeps that mark.
    broadcastLaunch().shown = false;
}

void BroadcastNotice::leaveLaunch(const BroadcastNotice* notice)
{
    broadcastLaunch().live.remove(notice);
}

// The QPointer turns null when the context is destroyed. A home without a `mounted` callback
// counts as mounted.
bool BroadcastNotice::mounted() const
{
    return m_context && (!m_home.mounted || m_home.mounted());
}

QFuture<void> BroadcastNotice::start(QObject* context, NoticeHome home)
{
    // Replaced on each call, even when the steps have already started, so later checks use the
    // latest context and home.
    m_context = context;
    m_home = std::move(home);
    if (m_started)
        return QtFuture::makeReadyFuture();
    m_started = true;
    // Registered before the steps run, so holdsThisLaunch answers true from here until the start
    // has finished.
    broadcastLaunch().live.insert(this);
    return startSteps();
}

void BroadcastNotice::prefetch()
{
    if (m_started || m_prefetched)
        return;
    m_prefetched = fetch();
}

CoFuture<void> BroadcastNotice::startSteps()
{
    // Its destructor marks the start finished on each way out, exceptions included; otherwise
    // holdsThisLaunch would stay true. It looks at the shared flag before touching the notice,
    // which may be gone by then.
    struct Finish
    {
        BroadcastNotice* notice;
        std::shared_ptr<const bool> alive;
        ~Finish()
        {
            if (*alive) {
                notice->m_prefetched.reset();
                notice->m_startFinished = true;
            }
        }
    } finish{this, m_life.token()};
    std::optional<QString> pushed;
    if (m_config.openedByPush) {
        try {
            pushed = co_await awaitWhile(m_life, m_config.openedByPush());
        } catch (...) {
            // Failing to learn of a push counts as no push, and the ordinary check goes on.
            pushed.reset();
        }
    }
    std::optional<QFuture<QList<BroadcastMessage>>> prefetched = std::move(m_prefetched);
    // Moving from an optional leaves it engaged, so it has to be emptied explicitly.
    m_prefetched.reset();
    QFuture<bool> checked = checkSteps(pushed.has_value(), pushed, std::move(prefetched));
    co_await awaitWhile(m_life, checked);
}

QFuture<bool> BroadcastNotice::checkNow(bool asked, std::optional<QString> id)
{
    return checkSteps(asked, std::move(id), std::nullopt);
}

// Runs one check: takes the prefetched reply or fetches anew, then offers the result. A standard
// exception from either step is logged and becomes false, so callers see it as "nothing shown".
CoFuture<bool> BroadcastNotice::checkSteps(bool asked, std::optional<QString> id,
                                           std::optional<QFuture<QList<BroadcastMessage>>> prefetched)
{
    const NoticeMark checking(m_checking, m_life.token());
    bool shown = false;
    try {
        QFuture<QList<BroadcastMessage>> fetched = prefetched ? *prefetched : fetch();
        const QList<BroadcastMessage> messages = co_await awaitWhile(m_life, fetched);
        if (messages.isEmpty())
            co_return false;
        QFuture<bool> offered = offerSteps(messages, asked, id);
        shown = co_await awaitWhile(m_life, offered);
    } catch (const std::exception& e) {
        debugLog(u"broadcast notice: ", QStringLiteral("the offer failed: ") + QString::fromUtf8(e.what()));
        shown = false;
    }
    co_return shown;
}

QFuture<void> BroadcastNotice::handleResume()
{
    // Coming back to the program asks again only when the time is up; a reconnect also does so
    // when the last fetch failed.
    if (recheckDue(false))
        return checkNow().then([](bool) {});
    return QtFuture::makeReadyFuture();
}

QFuture<void> BroadcastNotice::handleReconnect()
{
    if (recheckDue(true))
        return checkNow().then([](bool) {});
    return QtFuture::makeReadyFuture();
}

// Decides whether another notice has this launch. It waits for the release notes for at most
// notesWaitMs, and no answer in that time counts as not shown. Then it waits while the update
// notice holds.
CoFuture<bool> BroadcastNotice::launchTaken()
{
    if (m_config.notesShown) {
        QFuture<std::optional<bool>> notes =
            noticeAnswerWithin(*m_config.clock, nullptr, m_config.notesShown(), m_config.notesWaitMs);
        const std::optional<bool> notesShown = co_await awaitWhile(m_life, notes);
        if (notesShown.value_or(false))
            co_return true;
    }
    auto othersShown = [this] { return m_config.otherShown && m_config.otherShown(); };
    auto updateHolds = [this] { return m_config.updateHolds && m_config.updateHolds(); };
    // With the defaults, 1800 steps of 50 ms give up to 90 seconds. The loop ends early when
    // another notice shows; an update still holding after the last step counts as taken.
    for (int step = 0; step < m_config.holdSteps && updateHolds() && !othersShown(); ++step)
        co_await awaitWhile(m_life, noticePause(*m_config.clock, nullptr, m_config.holdStepMs));
    co_return othersShown() || updateHolds();
}

// Takes a message through the waits to its sheet. Each wait lets other code run, so what was
// checked before one is checked again after it: the other notices, the home and the message
// itself.
CoFuture<bool> BroadcastNotice::offerSteps(QList<BroadcastMessage> messages, bool asked, std::optional<QString> id)
{
    if (m_offering || broadcastLaunch().shown || m_gaveWay)
        co_return false;
    const NoticeMark offering(m_offering, m_life.token());
    const std::optional<QString> named = asked ? id : std::nullopt;
    // Only asks whether anything is due, to avoid long waits for nothing. The message is picked
    // anew below, since it may have expired or been seen by then.
    if (!pick(named, messages))
        co_return false;
    const bool taken = co_await awaitWhile(m_life, launchTaken().future());
    if (taken) {
        // Remembered, so later checks of this notice return at the top instead of waiting again.
        m_gaveWay = true;
        co_return false;
    }
    if (!mounted())
        co_return false;
    if (!noticeScreenQuiet(m_home, m_config.quietExtra)) {
        QFuture<bool> quiet =
            waitForQuiet(*m_config.clock, m_context.data(), m_home, m_config.quietExtra, m_config.quietLimitMs);
        if (!co_await awaitWhile(m_life, quiet))
            co_return false;
    }
    // The wait for a quiet screen can last as long as quietLimitMs, time enough for another notice
    // to appear.
    if ((m_config.otherShown && m_config.otherShown()) || (m_config.updateHolds && m_config.updateHolds())) {
        m_gaveWay = true;
        co_return false;
    }
    const std::optional<BroadcastMessage> due = pick(named, messages);
    if (!due || !mounted())
        co_return false;
    // Written before the sheet opens: closed in any way, it was seen.
    markSeen(due->id);
    if (!mounted())
        co_return false;
    // Set before presenting, so that no other offer can start a second sheet; it stays set even
    // when the sheet fails.
    broadcastLaunch().shown = true;
    present(*due);
    co_return true;
}

void BroadcastNotice::present(const BroadcastMessage& message)
{
    const NoticeScreen screen = m_config.screen ? m_config.screen() : NoticeScreen{};
    const bool hasButton = message.button.has_value();
    const double size = sheetSize(screen, message, hasButton);
    NoticeSheetActions actions;
    const std::optional<BroadcastButton> button = message.button;
    // Captures a copy of the button, because the message is a reference that need not live until
    // the press.
    actions.primary = [this, button]() -> QFuture<bool> {
        if (button) {
            // After the sheet has closed; a failure is only logged.
            const BroadcastButton pressed = *button;
            m_config.clock->singleShot(0, m_context.data(), [this, pressed] {
                follow(pressed);
            });
        }
        return QtFuture::makeReadyFuture(true);
    };
    actions.secondary = [] { return QtFuture::makeReadyFuture(true); };
    const QVariantMap notice = broadcastMessageMap(message);
    std::function<QFuture<bool>()> show = [this, notice, size, actions]() -> QFuture<bool> {
        return m_config.present(notice, size, true, actions).then([] { return true; });
    };
    // Nobody waits for this future: the offer reports true without knowing how the sheet ends, and
    // a failure goes to the log.
    NoticeSheets::hold<bool>(show).onFailed([](const std::exception& e) {
        debugLog(u"broadcast notice: ", QStringLiteral("the sheet failed: ") + QString::fromUtf8(e.what()));
        return false;
    });
}

// An address goes before a route when the button has both and openUrl is set. The route also needs
// a mounted home, since it is opened with the context. With nothing to open, or after a standard
// exception, the result is false.
CoFuture<bool> BroadcastNotice::follow(BroadcastButton button)
{
    bool done = false;
    try {
        if (button.url && m_config.openUrl) {
            done = co_await awaitWhile(m_life, m_config.openUrl(*button.url));
        } else if (button.route && m_config.openRoute && mounted()) {
            done = co_await awaitWhile(m_life, m_config.openRoute(m_context.data(), *button.route));
        }
    } catch (const std::exception& e) {
        debugLog(u"broadcast notice: ", QStringLiteral("the button failed: ") + QString::fromUtf8(e.what()));
    }
    co_return done;
}

} // namespace sq
