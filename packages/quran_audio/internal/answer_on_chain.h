#pragma once

// A command on the playback chain that answers a value: the chain itself carries nothing,
// so the body's answer is kept aside and handed to the caller once its turn has run.

#include "core/async/co_future.h"

#include <functional>
#include <memory>
#include <optional>

namespace sq::quran_audio_detail {

template <class T>
CoFuture<void> keepAnswer(CoFuture<T> work, std::shared_ptr<std::optional<T>> out)
{
    *out = co_await work.future();
}

template <class T>
CoFuture<T> answerWhenDone(QFuture<void> done, std::shared_ptr<std::optional<T>> out, T fallback)
{
    co_await done;
    co_return out->value_or(std::move(fallback));
}

// `enqueue` is the service's chain; `body` runs in its turn.
template <class T, class Enqueue>
QFuture<T> enqueueAnswer(Enqueue&& enqueue, std::function<CoFuture<T>()> body, T fallback)
{
    auto out = std::make_shared<std::optional<T>>();
    QFuture<void> done = enqueue([body = std::move(body), out] { return keepAnswer<T>(body(), out).future(); });
    return answerWhenDone<T>(std::move(done), out, std::move(fallback)).future();
}

} // namespace sq::quran_audio_detail
