/*
 * Decides when a home notice may appear, and keeps the count of open sheets that hold() raises and
 * lowers. waitForQuiet() puts a wait's state into a shared QuietWait, and testQuiet() reschedules
 * itself on the clock until it finishes the promise. Each scheduled callback shares ownership of
 * that state.
 */
#include "packages/whats_new/notice_sheets.h"

#include <QtQml/QQmlEngine>

namespace sq {

namespace {

constexpr qint64 kQuietStepMs = 400;
constexpr int kQuietStreak = 3;

struct QuietWait
{
    Clock* clock = nullptr;
    QPointer<QObject> context;
    // Tells a context that was destroyed from one never given, as the QPointer is null in both
    // cases.
    bool hadContext = false;
    NoticeHome home;
    std::function<bool()> extra;
    qint64 deadlineMs = 0;
    int streak = 0;
    QPromise<bool> promise;
    bool done = false;

    void finish(bool quiet)
    {
        if (done)
            return;
        done = true;
        promise.addResult(quiet);
        promise.finish();
    }
};

bool homeMounted(const NoticeHome& home)
{
    return !home.mounted || home.mounted();
}

void testQuiet(const std::shared_ptr<QuietWait>& wait)
{
    if (wait->done)
        return;
    if ((wait->hadContext && !wait->context) || !homeMounted(wait->home)) {
        wait->finish(false);
        return;
    }
    // One unquiet test starts the streak over, so true comes 800 ms after the first test at the
    // earliest.
    wait->streak = noticeScreenQuiet(wait->home, wait->extra) ? wait->streak + 1 : 0;
    if (wait->streak >= kQuietStreak) {
        wait->finish(true);
        return;
    }
    // Gives up once the next test would fall past the deadline: with a limit of 700 ms, the test
    // at 400 ms ends the wait.
    if (wait->clock->nowMs() + kQuietStepMs > wait->deadlineMs) {
        wait->finish(false);
        return;
    }
    wait->clock->singleShot(kQuietStepMs, wait->context, [wait] { testQuiet(wait); });
}

} // namespace

NoticeSheets& NoticeSheets::instance()
{
    static NoticeSheets* sheets = new NoticeSheets();
    return *sheets;
}

NoticeSheets* NoticeSheets::create(QQmlEngine*, QJSEngine*)
{
    NoticeSheets* sheets = &instance();
    // Keeps the QML engine from deleting the object that C++ callers share.
    QQmlEngine::setObjectOwnership(sheets, QQmlEngine::CppOwnership);
    return sheets;
}

void NoticeSheets::step(int by)
{
    m_open = std::max(0, m_open + by);
    emit openCountChanged();
}

bool noticeScreenQuiet(const NoticeHome& home, const std::function<bool()>& extra)
{
    if (!homeMounted(home))
        return false;
    // An unknown state compares unequal to false and so passes.
    if (home.active && home.active() == false)
        return false;
    if (home.onTop && !home.onTop())
        return false;
    return !extra || extra();
}

QFuture<bool> waitForQuiet(Clock& clock, QObject* context, NoticeHome home, std::function<bool()> extra, qint64 limitMs)
{
    auto wait = std::make_shared<QuietWait>();
    wait->clock = &clock;
    wait->context = context;
    wait->hadContext = context != nullptr;
    wait->home = std::move(home);
    wait->extra = std::move(extra);
    wait->deadlineMs = clock.nowMs() + limitMs;
    wait->promise.start();
    QFuture<bool> answer = wait->promise.future();
    // The first test runs before this returns, so the future may already be finished.
    testQuiet(wait);
    return answer;
}

} // namespace sq
