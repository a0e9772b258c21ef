#pragma once

#include <QtCore/QString>
#include <QtCore/QStringView>

namespace sq {

// Writes one debug line: the prefix, then the message. The prefix is a bracketed tag with its
// blank ("[AppFilesGate] ") or a lower-case area and a colon ("page patch: "); the log has no
// levels.
void debugLog(QStringView prefix, const QString& message);

} // namespace sq
