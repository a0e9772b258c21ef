#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/settings/settings_controller.h"

#include <QtQml/QQmlEngine>

// The QML tests run over an in-memory preference store with the controller registered, as
// start-up registers it.
void sqQuickTestSetup(QQmlEngine*)
{
    static bool done = false;
    if (done)
        return;
    done = true;
    sq::Preferences::installForTesting(std::make_unique<sq::MemoryPreferenceStore>());
    sq::SettingsController::ensureRegistered();
}
