#pragma once

#include <QtCore/QString>

namespace sq {

// The uncaught-error log of smoke runs. When the environment variable "SQ_SMOKE_LOG" names a
// file, that file is started afresh with one "started <local time>" line, and every error
// that reaches the top is appended as a record:
//   "--- <label> <local time>", the error's text, the stack's text (an empty line when none).
// Two hooks are chained in front of the ones they replace and always forward to them:
// - the Qt message handler: critical and fatal messages, and warnings of the QML engine
//   (categories "qml", "js" and "qt.qml.*"), labelled "QtCritical", "QtFatal" or
//   "QtWarning", followed by the category when it is not "default";
// - the terminate handler: an exception that escapes everything, labelled "Uncaught".
// Every append is flushed at once. A file that cannot be created installs nothing and says
// so on stderr.
class SmokeErrorLog
{
public:
    static void installFromEnvironment();

    // Installs the log on a given file; false when it cannot be written.
    static bool install(const QString& path);

    // Appends one record (what the hooks do); a no-op when no log is installed.
    static void append(const QString& label, const QString& text, const QString& stack);

    // Removes the hooks and closes the file, for tests.
    static void uninstallForTesting();
};

} // namespace sq
