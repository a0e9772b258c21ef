#pragma once

// The thread token at rest. On Windows it is kept as "dpapi:" + the base64 of the user's
// CryptProtectData blob, so that a copied state file is of no use on another account; a plain
// token (an older file, or another system) still loads. Elsewhere the support folder's owner-only
// permissions are the protection and the token is kept as it is.

#include <QtCore/QString>

#include <optional>

namespace sq::support_internal {

QString protectToken(const QString& token);
// The token of a stored value; none when it cannot be unprotected here.
std::optional<QString> unprotectToken(const QString& stored);

} // namespace sq::support_internal
