#pragma once

// A build function for the ink pool that holds each page's build until the test opens it.
// Page 0 builds to nothing; a negative page throws.

#include "core/platform/error.h"
#include "data/mushaf_ink/mushaf_ink_workers.h"

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QSet>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace sq::testing {

class InkBuildGate
{
public:
    void open(int page)
    {
        std::lock_guard lock(m_mutex);
        m_open.insert(page);
        m_wake.notify_all();
    }
    void openAll()
    {
        std::lock_guard lock(m_mutex);
        m_all = true;
        m_wake.notify_all();
    }
    QList<int> started() const
    {
        std::lock_guard lock(m_mutex);
        return m_started;
    }

    MushafInkWorkers::Payload build(const MushafInkRequest& request)
    {
        {
            std::unique_lock lock(m_mutex);
            m_started << request.page;
            m_wake.wait(lock, [&] { return m_all || m_open.contains(request.page); });
        }
        if (request.page < 0)
            throw Error(QStringLiteral("bad art"));
        if (request.page == 0)
            return std::nullopt;
        MushafInkPayload payload;
        payload.page = request.page;
        payload.width = 100;
        payload.height = 100;
        payload.ayahKeys = request.ayahKeys;
        payload.pathData = QStringLiteral("M1 1H2V2Z");
        payload.bounds = {0.01, 0.01, 0.02, 0.02};
        payload.contourInts = {0, -1, 0, 4, 9, 0};
        payload.startPoints = {1, 1};
        return payload;
    }

    static MushafInkWorkers::Build buildOf(const std::shared_ptr<InkBuildGate>& gate)
    {
        return [gate](const MushafInkRequest& request) { return gate->build(request); };
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    QSet<int> m_open;
    QList<int> m_started;
    bool m_all = false;
};

// The message of the MushafInkError a finished future failed with; empty for any other end.
template <class T>
QString inkFailureOf(QFuture<T> future)
{
    try {
        future.waitForFinished();
    } catch (const MushafInkError& e) {
        return e.message();
    } catch (...) {
    }
    return {};
}

} // namespace sq::testing
