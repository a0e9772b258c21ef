#pragma once

// The doors of the application image: the two functions the host calls.

#include <QtCore/qglobal.h>

class QQmlApplicationEngine;

#if defined(SQ_APP_IMAGE_BUILD)
#define SQ_APP_EXPORT Q_DECL_EXPORT
#else
#define SQ_APP_EXPORT Q_DECL_IMPORT
#endif

// Called first in main(), before the application object and any thread exist: settings of
// the process that must come before its threads (the allocator's arenas).
extern "C" SQ_APP_EXPORT void sqAppBeforeStart();

// Starts the application inside the host's engine: runs the start-up sequence and shows the
// root view. Returns at once; the rest happens on the engine's event loop, which the host
// runs. The engine stays the host's; it must outlive the event loop.
extern "C" SQ_APP_EXPORT void sqAppMain(QQmlApplicationEngine* engine);
