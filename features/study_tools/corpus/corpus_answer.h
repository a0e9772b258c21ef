#pragma once

// A corpus answer as a screen keeps it: the future's value, or the empty value when the read
// failed or was cancelled (the screens then show nothing for it).

#include "core/async/future_value.h"

namespace sq {

template <class T>
T corpusAnswer(const QFuture<T>& done)
{
    return futureValueOrEmpty(done);
}

} // namespace sq
