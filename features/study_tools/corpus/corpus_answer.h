#pragma once

// A corpus answer as a screen keeps it: the future's value, or the empty value when the read
// failed or was cancelled (the screens then show nothing for it).

#include <QtCore/QFuture>

namespace sq {

template <class T>
T corpusAnswer(const QFuture<T>& done)
{
    try {
        if (done.isValid() && !done.isCanceled() && done.resultCount() > 0)
            return done.result();
    } catch (...) {
    }
    return T{};
}

} // namespace sq
