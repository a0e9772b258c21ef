#pragma once

#include <QtCore/QString>

namespace sq::net_internal {

// Renames `from` over `to`, replacing it in one step where the system allows it. On failure
// returns false and sets `error`.
bool replaceFile(const QString& from, const QString& to, QString* error);

} // namespace sq::net_internal
