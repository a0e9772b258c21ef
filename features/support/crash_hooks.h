#pragma once

// The three ways an uncaught error reaches the crash reporter: the warnings of the image's QML
// engine (errors while building, binding or painting views), qCritical and qFatal through a
// message handler chained in front of the one installed before, and std::terminate, which
// records at once so the queue is on disk before the program ends. Each hook hands the error
// on, unchanged, to what was there before; a hook that fires while one runs on the same thread
// (an error of the reporter itself) only hands it on.

#include "packages/app_support/crash_texts.h"

#include <QtCore/QString>
#include <QtCore/QUrl>

#include <exception>

class QQmlEngine;
class QQmlError;

namespace sq {

class CrashReporter;

// A thrown object as the terminate hook sees it: its type's name and its text; none of either
// for an object that is no std::exception, the text of a terminate without one.
CaughtError caughtException(std::exception_ptr error);

// The place of a frame: "package:Qirfa/Reader/Page.qml" for "qrc:/qt/qml/Qirfa/Reader/…", the
// path from our room on ("package:features/…") for a file of this tree, else the file's name
// alone (no folders of the machine in a report).
QString crashFramePlace(const QString& path);
QString crashFramePlace(const QUrl& url);

struct CaughtViewError
{
    CaughtError error;
    QString stack; // one frame "#0 qml (<place>:<line>:<column>)", empty without a file
    bool silent = false; // debug and info messages of the engine
};
CaughtViewError caughtViewError(const QQmlError& error);

class CrashHooks
{
public:
    CrashHooks() = delete;

    // The message handler and the terminate hook, feeding `reporter` (which outlives them);
    // once, later calls do nothing.
    static void install(CrashReporter* reporter);
    static bool isInstalled();
    // The view errors of `engine` too (once an engine).
    static void watch(QQmlEngine* engine);

    // Puts back the handlers that were there before and forgets the engines.
    static void uninstallForTesting();
};

} // namespace sq
