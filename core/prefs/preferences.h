#pragma once

#include "core/prefs/preference_store.h"

#include <QtCore/QFuture>

#include <memory>

namespace sq {

// The process-wide preference store: "preferences.json" in the application-support folder.
class Preferences
{
public:
    // The store, read on the calling thread when ready() has not delivered it yet.
    static PreferenceStore& instance();
    // The store, read off the UI thread; call from the UI thread.
    static QFuture<PreferenceStore*> ready();
    // Replaces the process-wide store (null: back to the file store, opened on next use).
    static void installForTesting(std::unique_ptr<PreferenceStore> store);

    static QString defaultPath();
};

} // namespace sq
