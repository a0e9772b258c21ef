#pragma once

// Stand-ins for the small services the reader screen subscribes to at its start, each with
// only what the screen calls. Their rooms replace them one by one:
// - TrayTools: the tray tools room's, included here for the reader's load.
// - ReaderRoute: whether the reader's route is on top (the shell's route stack).


#include <QtGui/QColor>
#include <QtCore/QDate>
#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QSet>

#include "data/reading_stats/reading_stats_repository.h"
#include "features/quran/tray_tools/tray_tools.h"

#include <functional>

namespace sq {

// Whether the reader's route is the current one, for its start-up offers (the route stack
// lives in the application): not while a modal route (a sheet, an alert) is open, nor while
// the program's root navigator, when it has said how to ask, has another route over the shell.
class ReaderRoute
{
public:
    static bool current();
    // True while the shell's route is on top of the root navigator.
    static void setShellOnTop(std::function<bool()> onTop);
};

} // namespace sq
