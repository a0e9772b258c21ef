#include "features/reminders/folded_passes.h"

namespace sq {

namespace {

std::shared_ptr<QPromise<void>> startedPromise()
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    return promise;
}

} // namespace

FoldedPasses::FoldedPasses(Pass pass, QObject* parent)
    : QObject(parent)
    , m_pass(std::move(pass))
{
}

QFuture<void> FoldedPasses::request()
{
    if (!m_running) {
        // A pass that ends at once (nothing to wait for) finishes inside start().
        m_current = startedPromise();
        const QFuture<void> answer = m_current->future();
        start();
        return answer;
    }
    if (!m_next)
        m_next = startedPromise();
    return m_next->future();
}

void FoldedPasses::start()
{
    m_running = true;
    QFuture<void> pass;
    try {
        pass = m_pass();
    } catch (...) {
        pass = QtFuture::makeReadyFuture();
    }
    // Ended, failed or cancelled alike: the next pass may start.
    pass.then(this, [this](const QFuture<void>&) { finished(); });
}

void FoldedPasses::finished()
{
    std::shared_ptr<QPromise<void>> done = std::exchange(m_current, nullptr);
    m_running = false;
    if (m_next) {
        m_current = std::exchange(m_next, nullptr);
        start();
    }
    if (done)
        done->finish();
}

} // namespace sq
