#pragma once

// The file work of the printed book pack, each a blocking step for a worker: the digest of a
// file, unpacking and checking a pack into a staging folder under the caps, the swap of the
// staging folder into place by renames, and its recovery after a kill between them.

#include <QtCore/QString>

#include <functional>
#include <optional>

namespace sq::book_pack_internal {

inline constexpr int kMaxEntries = 5000;
inline constexpr qint64 kMaxEntryBytes = 32ll * 1024 * 1024;
inline constexpr qint64 kMaxPackBytes = 1024ll * 1024 * 1024;

// Lower-case hexadecimal SHA-256 of the whole file, read in pieces; empty when unreadable.
QString sha256OfFile(const QString& path);

// Unpacks the pack into `staging` (made afresh) and checks it; none on success, else the
// reason. Every entry is checked before one byte is written: a name that is unsafe as a path
// (zip_entry_names.h), a symbolic link, two names equal without regard to case, more than
// kMaxEntries entries or a declared size past the caps fails the whole pack; the bytes that
// come out are capped again while they stream to disk.
std::optional<QString> unpackAndVerify(const QString& zipPath, const QString& staging, const QString& digest,
                                       const QString& bookId);

// "<id>.part" becomes "<id>" through "<id>.old", deleted last. `afterStep` (1: the old folder
// moved aside, 2: the new one in place, 3: the old one deleted) is the crash test's hook.
// Throws BookPackInvalid when a rename fails.
void swapIntoPlace(const QString& books, const QString& id, const std::function<void(int step)>& afterStep = {});

// A swap cut short: a missing "<id>" beside an "<id>.old" with a manifest gets it back; an
// "<id>.old" beside a present "<id>" is deleted.
void recoverSwap(const QString& books, const QString& id);

// `relative` under `folder` when it is a safe relative path that stays there, else empty.
QString resolveUnder(const QString& folder, const QString& relative);

} // namespace sq::book_pack_internal
