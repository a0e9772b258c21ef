#pragma once

// A finished future of a value. (QtFuture::makeReadyFuture of Qt 6.4 takes a list for its
// elements, so a future of a list needs this.)

#include <QtCore/QFuture>
#include <QtCore/QPromise>

#include <utility>

namespace sq {

template <class T>
QFuture<T> readyFuture(T value)
{
    QPromise<T> promise;
    promise.start();
    promise.addResult(std::move(value));
    promise.finish();
    return promise.future();
}

} // namespace sq
