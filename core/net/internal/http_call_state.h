#pragma once

// The shared state behind an HttpCall: the promise its future reads, and the hook through which
// the client that made the call stops it. Used by the client implementations only.

#include "core/net/http_client.h"

#include <QtCore/QPromise>

#include <atomic>
#include <mutex>

namespace sq {

struct HttpCall::State
{
    State();

    // Sets the result once; later calls do nothing. Returns whether this call set it.
    bool finish(HttpResult result);
    bool isFinished() const { return m_finished.load(); }
    bool isCancelRequested() const { return m_cancelRequested.load(); }
    void requestCancel();
    // Run by requestCancel, at most once; set by the client before the call is handed out.
    void setCancelHook(std::function<void()> hook);

    QFuture<HttpResult> future;

private:
    QPromise<HttpResult> m_promise;
    std::mutex m_mutex;
    std::function<void()> m_cancelHook;
    std::atomic<bool> m_finished{false};
    std::atomic<bool> m_cancelRequested{false};
};

} // namespace sq
