#pragma once

#include <QtCore/QFuture>
#include <QtCore/QString>

namespace sq {

// Where every settings row hands the future of its write. The row has already shown the new
// value; a write that fails leaves it shown for the run, so the failure is at least logged:
// "settings: <key> not stored: <reason>".
void logIfNotStored(const QString& key, QFuture<void> written);

// The same for a write that answers at once (false: refused).
void logIfNotStored(const QString& key, bool stored);

} // namespace sq
