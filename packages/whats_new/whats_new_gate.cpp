/*
 * Decides whether a release is due at launch and carries it through to a closed sheet. A decision
 * joins the catalogue, the installed version, the onboarding flag and the seen version; preload
 * can start it early, and showIfNeeded takes that decision over, waits for a quiet screen, stores
 * the version and then presents. The outcome sits in one static state shared by all gates, so it
 * settles once per process, while the catalogue and the showing flag belong to a single gate. The
 * waits can outlast the home, so it is checked again before the sheet shows.
 */
#include "packages/whats_new/whats_new_gate.h"

#include "packages/whats_new/notice_config.h"

#include <QtCore/QPromise>

namespace sq {

namespace {

struct LaunchOutcome
{
    std::optional<bool> noted;
    std::optional<bool> shown;
    std::shared_ptr<QPromise<bool>> promise;
    std::shared_ptr<SharedResult<bool>> outcome;
};

LaunchOutcome& launch()
{
    static LaunchOutcome s;
    // Built at first use, also after a reset, and started at once: a notice that asks before the
    // gate has settled gets a future that waits.
    if (!s.outcome) {
        s.promise = std::make_shared<QPromise<bool>>();
        s.promise->start();
        s.outcome = SharedResult<bool>::follow(s.promise->future());
    }
    return s;
}

} // namespace

WhatsNewGate::WhatsNewGate(Config config)
    : m_config(std::move(config))
{
    if (!m_config.loadCatalogue)
        m_config.loadCatalogue = [] { return WhatsNewCatalogue::load(); };
    fillNoticeConfigDefaults(m_config);
}

WhatsNewGate::~WhatsNewGate()
{
    m_life.end();
}

QFuture<WhatsNewCatalogue> WhatsNewGate::catalogue()
{
    // A failed load turns into an empty catalogue here and is kept, so the loader runs once per
    // gate and is not tried again.
    if (!m_catalogue)
        m_catalogue = SharedResult<WhatsNewCatalogue>::follow(
            m_config.loadCatalogue().onFailed([] { return WhatsNewCatalogue{}; }));
    return m_catalogue->future();
}

std::optional<WhatsNewRelease> WhatsNewGate::decide(const WhatsNewCatalogue& catalogue, const QString& installed,
                                                    bool onboardingDone, const std::optional<QString>& seen)
{
    if (!onboardingDone || installed.isEmpty())
        return std::nullopt;
    std::optional<WhatsNewRelease> latest = catalogue.latestFor(installed);
    if (!latest)
        return std::nullopt;
    // With "1.4.0" seen and "1.4.0+37" as the latest, the builds are not compared and nothing is
    // due; with "1.3.9" seen, the release is due. An empty seen version counts as none.
    if (seen && !seen->isEmpty() && compareWhatsNewVersions(*seen, latest->version) >= 0)
        return std::nullopt;
    return latest;
}

QFuture<std::optional<WhatsNewRelease>> WhatsNewGate::pending()
{
    // Read at the call, not after the waits: a note made after preload does not reach the decision
    // already started. A noted false also wins over a stored true.
    const std::optional<bool> noted = notedOnboarding();
    const bool onboarding =
        noted ? *noted : m_config.preferences().getBool(QString::fromLatin1(kOnboardingKey)).value_or(false);
    QFuture<WhatsNewCatalogue> loaded = catalogue();
    QFuture<QString> installed = m_config.installedVersion();
    // The lambda captures nothing because it is gone before the coroutine resumes; its parameters
    // are copied into the coroutine's frame and live on.
    return [](WhatsNewGate* self, bool onboarding, QFuture<WhatsNewCatalogue> loaded,
              QFuture<QString> installed) -> CoFuture<std::optional<WhatsNewRelease>> {
        const CoLifetime& life = self->m_life;
        const WhatsNewCatalogue all = co_await awaitWhile(life, loaded);
        const QString version = co_await awaitWhile(life, installed);
        const std::optional<QString> seen = self->m_config.preferences().getString(QString::fromLatin1(kSeenKey));
        co_return decide(all, version, onboarding, seen);
    }(this, onboarding, loaded, installed);
}

void WhatsNewGate::preload()
{
    m_preloaded = SharedResult<std::optional<WhatsNewRelease>>::follow(pending());
}

bool WhatsNewGate::quietNow(const NoticeHome& home) const
{
    // An unset tourRunning counts as no tour.
    return noticeScreenQuiet(home, [this] { return !m_config.tourRunning || !m_config.tourRunning(); });
}

QFuture<bool> WhatsNewGate::showIfNeeded(NoticeHome home, QObject* context)
{
    if (m_showing)
        return QtFuture::makeReadyFuture(false);
    return showSteps(std::move(home), QPointer<QObject>(context), context != nullptr);
}

CoFuture<bool> WhatsNewGate::showSteps(NoticeHome home, QPointer<QObject> context, bool hadContext)
{
    // A QPointer is null both for a context never given and for one destroyed; hadContext tells
    // them apart, so a call without a context is not taken for a home that has gone.
    auto mounted = [&home, &context, hadContext] {
        return (!hadContext || context) && (!home.mounted || home.mounted());
    };
    // The decision preload started, unless it failed; then a fresh one.
    std::shared_ptr<SharedResult<std::optional<WhatsNewRelease>>> kept = std::move(m_preloaded);
    // The early decision serves one call; a later one decides afresh, against the seen version
    // stored by then.
    m_preloaded.reset();
    QFuture<std::optional<WhatsNewRelease>> decision = kept && !kept->hasFailed() ? kept->future() : pending();
    std::optional<WhatsNewRelease> due;
    bool decided = false;
    try {
        due = co_await awaitWhile(m_life, decision);
        decided = true;
    } catch (...) {
    }
    // The second try stands outside the handler because co_await is not allowed inside a catch
    // block. If it fails too, the failure passes to the caller.
    if (!decided) {
        QFuture<std::optional<WhatsNewRelease>> fresh = pending();
        due = co_await awaitWhile(m_life, fresh);
    }
    if (!due) {
        settle(false);
        co_return false;
    }
    if (!mounted())
        co_return false;
    if (!quietNow(home)) {
        QFuture<bool> waited = waitForQuiet(*m_config.clock, context.data(), home,
                                            [this] { return !m_config.tourRunning || !m_config.tourRunning(); },
                                            m_config.quietLimitMs);
        const bool quiet = co_await awaitWhile(m_life, waited);
        if (!quiet) {
            // With the home gone the outcome stays open, so a later call can still settle it; with
            // the home still there, the limit ran out and this launch counts as not shown.
            if (mounted())
                settle(false);
            co_return false;
        }
    }
    // Another call may have started its sheet during the wait, so the flag tested in showIfNeeded
    // is tested again.
    if (!mounted() || m_showing)
        co_return false;
    const QString installed = co_await awaitWhile(m_life, m_config.installedVersion());
    // Stored before the sheet shows: closed in any way, it was seen.
    m_config.preferences().setString(QString::fromLatin1(kSeenKey), installed);
    const WhatsNewCatalogue all = co_await awaitWhile(m_life, catalogue());
    if (!mounted())
        co_return false;
    m_showing = true;
    // Settled before the sheet is presented, not when it closes: those waiting on the outcome
    // learn of it while showing() is already true.
    settle(true);
    const WhatsNewRelease release = *due;
    const QList<WhatsNewRelease> previous = all.before(release);
    std::function<QFuture<void>()> show = [this, release, previous] { return m_config.present(release, previous); };
    // Cleared however the sheet ends; a failure passes on.
    struct ClearShowing
    {
        bool& showing;
        std::shared_ptr<const bool> alive;
        ~ClearShowing()
        {
            // The flag lives in the gate, which can be destroyed before this frame is; the token
            // is held separately and tells whether the flag may still be written.
            if (*alive)
                showing = false;
        }
    } clear{m_showing, m_life.token()};
    QFuture<void> closed = NoticeSheets::hold<void>(show);
    co_await awaitWhile(m_life, closed);
    co_return true;
}

// Neither waits for a quiet moment nor touches m_showing, so showing() does not report an open
// archive.
QFuture<void> WhatsNewGate::showArchive(QObject* context)
{
    return [](WhatsNewGate* self, QPointer<QObject> context, bool hadContext) -> CoFuture<void> {
        const WhatsNewCatalogue all = co_await awaitWhile(self->m_life, self->catalogue());
        if (hadContext && !context)
            co_return;
        std::function<QFuture<void>()> show = [self, all] { return self->m_config.present(std::nullopt, all.releases); };
        QFuture<void> closed = NoticeSheets::hold<void>(show);
        co_await awaitWhile(self->m_life, closed);
    }(this, QPointer<QObject>(context), context != nullptr);
}

QFuture<bool> WhatsNewGate::shownThisLaunch()
{
    return launch().outcome->future();
}

std::optional<bool> WhatsNewGate::launchShown()
{
    return launch().shown;
}

void WhatsNewGate::noteOnboarding(bool done)
{
    launch().noted = done;
}

std::optional<bool> WhatsNewGate::notedOnboarding()
{
    return launch().noted;
}

void WhatsNewGate::settle(bool shown)
{
    LaunchOutcome& s = launch();
    // The first call wins: after skipLaunch, a later true changes nothing. The value is stored
    // before the promise finishes, so a continuation that reads launchShown() finds it set.
    if (s.shown)
        return;
    s.shown = shown;
    s.promise->addResult(shown);
    s.promise->finish();
}

void WhatsNewGate::resetLaunchForTesting()
{
    launch() = LaunchOutcome{};
    launch();
}

} // namespace sq
