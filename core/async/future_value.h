#pragma once

// A finished future's value as a screen keeps it: the value, or the empty value when the work
// failed or was cancelled (the screen then shows nothing for it).

#include <QtCore/QFuture>

namespace sq {

template <class T>
T futureValueOrEmpty(const QFuture<T>& done)
{
    try {
        if (done.isValid() && !done.isCanceled() && done.resultCount() > 0)
            return done.result();
    } catch (...) {
    }
    return T{};
}

} // namespace sq
