#pragma once

#include "core/async/on_ui_thread.h"

namespace sq::printed {

// The same outcome, finished on the interface thread (see onUiThread).
template <class T>
QFuture<T> onUi(QFuture<T> future)
{
    return onUiThread(std::move(future));
}

} // namespace sq::printed
