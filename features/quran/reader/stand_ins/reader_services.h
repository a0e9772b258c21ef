#pragma once

// What the reader screen takes in at its start from rooms of its own: TrayTools, the tray
// tools room's, included here for the reader's load.

#include <QtGui/QColor>
#include <QtCore/QDate>
#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QSet>

#include "data/reading_stats/reading_stats_repository.h"
#include "features/quran/tray_tools/tray_tools.h"
