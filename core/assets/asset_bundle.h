#pragma once

#include "core/async/run_in_worker.h"
#include "core/platform/error.h"

#include <QtCore/QByteArray>
#include <QtCore/QFuture>
#include <QtCore/QString>

namespace sq {

// A failed asset read: a key that is not an asset key, a missing asset or a read error.
SQ_DECLARE_ERROR(AssetError);

// The packaged assets. A key is a relative path that starts "assets/" ("assets/data/quran.db");
// it names the file of that path under the asset root: the folder SQ_ASSET_DIR names, else
// the folder "data" beside the host program. Keys with empty, "." or ".." segments,
// backslashes, colons or a leading "/" are refused, so no key reaches outside the root.
//
// An overlay folder, when set (patched files installed once at launch), is looked at first:
// a file of the same key there takes precedence over the packaged one.
class AssetBundle
{
public:
    // The asset's bytes, read in a worker. Fails with AssetError: "invalid asset key: <key>",
    // "asset not found: <key>" or "cannot read asset <key>: <why>".
    static QFuture<QByteArray> load(const QString& key,
                                    WorkerPlacement placement = WorkerPlacement::Background);
    // The same, as UTF-8 text.
    static QFuture<QString> loadString(const QString& key,
                                       WorkerPlacement placement = WorkerPlacement::Background);

    // Reads on the calling thread, for worker bodies; throws AssetError. Never on the UI
    // thread.
    static QByteArray read(const QString& key);

    // The file the key names (the overlay's when it has one), or empty when the key is
    // invalid or the asset is missing.
    static QString filePath(const QString& key);
    static bool exists(const QString& key) { return !filePath(key).isEmpty(); }

    // Empty when the key is a valid asset key, else why not.
    static QString keyProblem(const QString& key);

    // SQ_ASSET_DIR, else <folder of the program>/data.
    static QString root();

    // The folder of patched files that take precedence; empty removes it. Thread-safe.
    static void setOverlayRoot(const QString& folder);
    static QString overlayRoot();
};

} // namespace sq
