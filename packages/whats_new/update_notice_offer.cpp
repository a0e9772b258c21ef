// The update notice's turn on the home: its start, checks and offer, and the sheet's actions.

#include "packages/whats_new/update_notice.h"

#include "core/platform/debug_log.h"
#include "packages/whats_new/notice_waits.h"

#include <QtCore/QSet>

#include <algorithm>

namespace sq {

namespace {

// State shared by all notices of the process. A notice enters live when it starts and leaves in
// its destructor; shown is set just before a sheet is presented and stays set after it closes.
struct UpdateLaunch
{
    QSet<const UpdateNotice*> live;
    bool shown = false;
};

// Never destroyed: a notice held by a static of the program may leave it at exit.
UpdateLaunch& updateLaunch()
{
    static UpdateLaunch* launch = new UpdateLaunch;
    return *launch;
}

const QStringList kStoreSchemes = {QStringLiteral("https"), QStringLiteral("market"), QStringLiteral("itms-apps"),
                                   QStringLiteral("macappstore"), QStringLiteral("ms-windows-store")};

} // namespace

bool UpdateNotice::holdsThisLaunch()
{
    const UpdateLaunch& launch = updateLaunch();
    if (launch.shown)
        return true;
    // A started notice holds the launch until its start has finished, and again during a check,
    // during an offer, or while an announcement is pending. One that was never started is not in
    // the set and holds nothing.
    return std::any_of(launch.live.begin(), launch.live.end(), [](const UpdateNotice* notice) {
        return !notice->m_startFinished || notice->m_checking || notice->m_offering || notice->m_pending;
    });
}

void UpdateNotice::leaveLaunch(const UpdateNotice* notice)
{
    updateLaunch().live.remove(notice);
}

bool UpdateNotice::shownThisLaunch()
{
    return updateLaunch().shown;
}

void UpdateNotice::resetLaunchForTesting()
{
    // Clears only the flag; notices still in live go on counting in holdsThisLaunch.
    updateLaunch().shown = false;
}

QList<QUrl> UpdateNotice::storeCandidates(const std::optional<QString>& announced, const QUrl& own)
{
    QList<QUrl> candidates;
    if (announced) {
        const QUrl url(*announced, QUrl::StrictMode);
        // A text without a scheme, such as "apps/1", parses as a valid relative address, so
        // validity alone is not enough.
        if (url.isValid() && !url.scheme().isEmpty())
            candidates << url;
    }
    if (own.isValid() && !own.isEmpty())
        candidates << own;
    // Applies to both addresses and keeps their order. The scheme is lowered first because the
    // list is in lower case.
    candidates.removeIf([](const QUrl& url) { return !kStoreSchemes.contains(url.scheme().toLower()); });
    return candidates;
}

double UpdateNotice::sheetSize(const NoticeScreen& screen, const UpdateAnnouncement& announcement)
{
    if (!announcement.items.isEmpty())
        return 0.9;
    // Written as a negation so that zero, negative and NaN heights all take the fixed size and
    // none reaches the division.
    if (!(screen.height > 0))
        return 0.6;
    const double s = screen.textScale > 0 ? screen.textScale : 1.0;
    // A required sheet at scale 1 with no inset on a height of 800 gets 372 / 800 = 0.465. An
    // optional one at scale 1.5 with an inset of 20 gets (400 + 50 + 20) / 800 = 0.5875. On a
    // height of 1200 the plain 400 gives 0.33, which is raised to 0.4.
    const double height = (announcement.required ? 372 : 400) + (s - 1) * 100 + screen.bottomInset;
    return std::clamp(height / screen.height, 0.4, 0.9);
}

bool UpdateNotice::mounted() const
{
    // The QPointer turns null when the context is destroyed. A home without a mounted callback
    // counts as mounted for as long as the context lives.
    return m_context && (!m_home.mounted || m_home.mounted());
}

bool UpdateNotice::dueNow(const UpdateAnnouncement& announcement, bool asked, const QString& installed) const
{
    return shouldShow(announcement, asked, installed, m_config.clock->nowMs(), showings(announcement));
}

void UpdateNotice::giveWay()
{
    m_pending.reset();
    // Nothing sets this back, so a later offer that gets as far as the check in offerSteps gives
    // way again.
    m_gaveWay = true;
}

QFuture<void> UpdateNotice::start(QObject* context, NoticeHome home)
{
    // Replaced on later calls too, before the early return, so an offer already waiting tests the
    // newest home when it calls mounted.
    m_context = context;
    m_home = std::move(home);
    if (m_started)
        return QtFuture::makeReadyFuture();
    m_started = true;
    updateLaunch().live.insert(this);
    return startSteps();
}

void UpdateNotice::prefetch()
{
    // Once started, the start has taken over the fetching; before that, a second call keeps the
    // fetch already held.
    if (m_started || m_prefetched)
        return;
    m_prefetched = fetch();
}

CoFuture<void> UpdateNotice::startSteps()
{
    // Marks the start finished however it ends.
    struct Finish
    {
        UpdateNotice* notice;
        std::shared_ptr<const bool> alive;
        ~Finish()
        {
            // The coroutine's frame can be torn down after the notice is gone, so the token is
            // tested before the pointer is used. Without the finished flag, holdsThisLaunch would
            // stay true after a start that threw.
            if (*alive) {
                notice->m_prefetched.reset();
                notice->m_startFinished = true;
            }
        }
    } finish{this, m_life.token()};
    // The registration runs on its own; its failure is only logged. It may also end cancelled
    // without a value (the notice gone first), which a failure handler would read: a plain
    // continuation is not run then.
    registerDevice().then([](QFuture<bool> registered) {
        try {
            // The future is already finished here, so this does not block; it rethrows a stored
            // exception for the handler below.
            registered.waitForFinished();
        } catch (const std::exception& e) {
            debugLog(u"update notice: ", QStringLiteral("the registration failed: ") + QString::fromUtf8(e.what()));
        }
    });
    bool asked = false;
    if (m_config.openedByPush) {
        try {
            asked = co_await awaitWhile(m_life, m_config.openedByPush());
        } catch (...) {
            asked = false;
        }
    }
    std::optional<QFuture<std::optional<UpdateAnnouncement>>> prefetched = std::move(m_prefetched);
    // Moving from an optional leaves it engaged around a moved-from future, so it has to be
    // emptied explicitly.
    m_prefetched.reset();
    QFuture<bool> checked = checkSteps(asked, std::move(prefetched));
    co_await awaitWhile(m_life, checked);
}

QFuture<bool> UpdateNotice::checkNow(bool asked)
{
    return checkSteps(asked, std::nullopt);
}

CoFuture<bool> UpdateNotice::checkSteps(bool asked, std::optional<QFuture<std::optional<UpdateAnnouncement>>> prefetched)
{
    const NoticeMark checking(m_checking, m_life.token());
    QFuture<std::optional<UpdateAnnouncement>> fetched = prefetched ? *prefetched : fetch();
    const std::optional<UpdateAnnouncement> announcement = co_await awaitWhile(m_life, fetched);
    if (!announcement)
        co_return false;
    QFuture<bool> offered = offerSteps(*announcement, asked);
    co_return co_await awaitWhile(m_life, offered);
}

QFuture<void> UpdateNotice::handleResume()
{
    registerDevice();
    // A due check comes before the pending announcement, because its fetch may bring a newer one.
    // The pending one is offered again only while the last good check is still fresh.
    if (recheckDue(false))
        return checkNow().then([](bool) {});
    if (m_pending) {
        // Copied because offerSteps assigns and clears m_pending while it runs.
        const Pending pending = *m_pending;
        return offerSteps(pending.announcement, pending.asked).future().then([](bool) {});
    }
    return QtFuture::makeReadyFuture();
}

QFuture<void> UpdateNotice::handleReconnect()
{
    // Unlike a resume, a regained connection registers only after a failed attempt.
    if (m_registrationFailed)
        registerDevice();
    if (recheckDue(true))
        return checkNow().then([](bool) {});
    return QtFuture::makeReadyFuture();
}

// Taken by value: the coroutine goes on after its caller has returned, when a reference could
// dangle.
CoFuture<bool> UpdateNotice::offerSteps(UpdateAnnouncement announcement, bool asked)
{
    if (m_offering) {
        // The second offer ends here, but its request is passed on: the running offer picks up the
        // flag after its waits and judges the due time as asked.
        if (asked)
            m_askedWhileOffering = true;
        co_return false;
    }
    const NoticeMark offering(m_offering, m_life.token());
    m_askedWhileOffering = false;
    QString installed = co_await awaitWhile(m_life, m_config.installedVersion());
    if (m_presenting || !dueNow(announcement, asked, installed))
        co_return false;
    if ((m_config.broadcastShown && m_config.broadcastShown()) || m_gaveWay) {
        giveWay();
        co_return false;
    }
    if (m_config.notesShown) {
        QFuture<std::optional<bool>> notes =
            noticeAnswerWithin(*m_config.clock, nullptr, m_config.notesShown(), m_config.notesWaitMs);
        const std::optional<bool> notesShown = co_await awaitWhile(m_life, notes);
        // No answer within notesWaitMs, three minutes by default, counts as the release notes not
        // having been shown.
        if (notesShown.value_or(false)) {
            giveWay();
            co_return false;
        }
    }
    // The exits between here and the reset leave this stored, so a later resume can offer it again
    // and holdsThisLaunch stays true meanwhile.
    m_pending = Pending{announcement, asked};
    if (!mounted())
        co_return false;
    if (!noticeScreenQuiet(m_home, m_config.quietExtra)) {
        QFuture<bool> quiet =
            waitForQuiet(*m_config.clock, m_context.data(), m_home, m_config.quietExtra, m_config.quietLimitMs);
        if (!co_await awaitWhile(m_life, quiet))
            co_return false;
    }
    const bool nowAsked = asked || m_askedWhileOffering;
    installed = co_await awaitWhile(m_life, m_config.installedVersion());
    // Everything is judged again because the waits above can take minutes, in which the home may
    // have gone, or a snooze or the passing time may have changed the answer.
    if (!mounted() || m_presenting || !dueNow(announcement, nowAsked, installed))
        co_return false;
    m_pending.reset();
    // Recorded before the sheet opens, so a showing cut short by the program's end still counts.
    recordShowing(announcement);
    if (!mounted())
        co_return false;
    const NoticeMark presenting(m_presenting, m_life.token());
    updateLaunch().shown = true;
    QFuture<bool> closed = present(announcement);
    // Waiting for the close keeps the offer running while the sheet is open, so another offer in
    // that time is turned away at the top.
    co_await awaitWhile(m_life, closed);
    co_return true;
}

QFuture<bool> UpdateNotice::present(const UpdateAnnouncement& announcement)
{
    const NoticeScreen screen = m_config.screen ? m_config.screen() : NoticeScreen{};
    const double size = sheetSize(screen, announcement);
    NoticeSheetActions actions;
    const std::optional<QString> announced = announcement.storeUrl;
    const bool required = announcement.required;
    // The answer says whether the sheet may close. An optional sheet gets true at once while
    // openStore runs on by itself; a required one waits for the result and inverts it.
    actions.primary = [this, announced, required]() -> QFuture<bool> {
        QFuture<bool> opened = openStore(announced);
        if (!required)
            return QtFuture::makeReadyFuture(true);
        // A required sheet stays until no store address opens; then it may close.
        return opened.then([](bool done) { return !done; });
    };
    actions.secondary = [this]() -> QFuture<bool> {
        // recordShowing already stored a time when the sheet opened; this moves it to the moment
        // of the tap.
        snooze();
        return QtFuture::makeReadyFuture(true);
    };
    const QVariantMap notice = updateAnnouncementMap(announcement);
    // Owns copies of the map, the size and the actions, so it does not depend on this call's
    // locals.
    std::function<QFuture<bool>()> show = [this, notice, size, required, actions]() -> QFuture<bool> {
        return m_config.present(notice, size, !required, actions).then([] { return true; });
    };
    return NoticeSheets::hold<bool>(show);
}

CoFuture<bool> UpdateNotice::openStore(std::optional<QString> announced)
{
    const QList<QUrl> candidates = storeCandidates(announced, m_config.storeUrl ? m_config.storeUrl() : QUrl());
    // Tried one after another until one opens; an exception counts as not opened. With an empty
    // list or no openUrl the loop opens nothing and storeFailed is called.
    for (const QUrl& candidate : candidates) {
        bool opened = false;
        try {
            if (m_config.openUrl)
                opened = co_await awaitWhile(m_life, m_config.openUrl(candidate));
        } catch (...) {
            opened = false;
        }
        if (opened)
            co_return true;
    }
    if (m_config.storeFailed)
        m_config.storeFailed();
    co_return false;
}

} // namespace sq
