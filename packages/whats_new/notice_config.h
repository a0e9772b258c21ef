#pragma once

// The defaults every home notice's configuration shares: the app's preference file, the system
// clock and no installed version known. A test sets its own before the notice is made.

#include "core/async/clock.h"
#include "core/prefs/preferences.h"

#include <QtCore/QFuture>
#include <QtCore/QString>

namespace sq {

template<typename Config>
void fillNoticeConfigDefaults(Config& config)
{
    if (!config.preferences)
        config.preferences = []() -> PreferenceStore& { return Preferences::instance(); };
    if (!config.clock)
        config.clock = &Clock::system();
    if (!config.installedVersion)
        config.installedVersion = [] { return QtFuture::makeReadyFuture(QString()); };
}

} // namespace sq
