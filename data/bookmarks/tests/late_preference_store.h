#pragma once

// A preference store for the bookmark stores' tests that opens only when the test says so;
// every caller gets a future of its own, as the real one gives.

#include "core/prefs/preference_store.h"

#include <QtCore/QFuture>
#include <QtCore/QPromise>

#include <functional>
#include <memory>

namespace sq::testing {

struct LateStore
{
    MemoryPreferenceStore prefs;
    QList<std::shared_ptr<QPromise<PreferenceStore*>>> waiting;
    // Set: every lookup fails with this error.
    std::function<std::exception_ptr()> failure;

    std::function<QFuture<PreferenceStore*>()> lookup()
    {
        return [this] {
            if (failure)
                return QtFuture::makeExceptionalFuture<PreferenceStore*>(failure());
            auto promise = std::make_shared<QPromise<PreferenceStore*>>();
            promise->start();
            waiting << promise;
            return promise->future();
        };
    }
    void open()
    {
        for (auto& p : waiting) {
            p->addResult(&prefs);
            p->finish();
        }
        waiting.clear();
    }
};

} // namespace sq::testing
