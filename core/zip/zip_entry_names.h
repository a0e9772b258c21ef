#pragma once

// The rule for archive entry names (and manifest paths) that become paths under a folder of
// ours: a name must stay inside that folder and mean the same file on every file system we
// run on, Windows included. A name that breaks it makes the whole archive unusable.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace sq {

// The name with "\" read as "/" (ZIP tools of Windows write either).
QString normalizedZipName(const QString& name);

// Why the (normalised) name is not a safe relative path, or none. Refused: an empty name, a
// leading "/", ":" anywhere, NUL and other control characters, an empty segment ("a//b"), a
// segment "." or "..", a segment ending in a dot or a space, a reserved device name of Windows
// (CON, PRN, AUX, NUL, COM1-9, LPT1-9, with or without an extension). A directory's name may
// end in one "/".
std::optional<QString> unsafeZipNameReason(const QString& name, bool isDirectory = false);

// The first two names of the list that are equal without regard to case (they would be one
// file on Windows), as "a" and "A", or none.
std::optional<QString> caseClashAmong(const QStringList& names);

} // namespace sq
