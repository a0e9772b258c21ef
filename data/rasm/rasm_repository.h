#pragma once

#include "core/async/memo.h"
#include "data/rasm/rasm_data.h"

#include <QtCore/QFuture>

#include <memory>

namespace sq {

// The packaged rasm asset "assets/data/rasm/reviv_rasm.json", loaded once per process and
// parsed in a worker (inline in test mode). A rejected asset (not schema 2) or any error makes
// it unavailable for the rest of the process: later calls answer at once, empty, and the asset
// is not read again. Errors are logged "[Rasm] …"; a rejected schema is not.
class RasmRepository
{
public:
    static constexpr const char* kAsset = "assets/data/rasm/reviv_rasm.json";

    static RasmRepository& instance();

    // The data, or null when unavailable.
    QFuture<std::shared_ptr<const RasmData>> load();
    // Empty when unavailable; fails with RasmFormatError for a damaged row of the ayah.
    QFuture<QList<RasmEntry>> forAyah(int surah, int ayah);
    QFuture<QList<RasmEntry>> forWord(int surah, int ayah, int word);

    // For callers that must not wait: the data once loaded, else null.
    std::shared_ptr<const RasmData> data() const { return m_data; }
    bool failed() const { return m_failed; }

    // A repository over another asset key (tests).
    explicit RasmRepository(QString asset = QString::fromLatin1(kAsset));
    // A repository that answers the given data and reads no asset (fixtures); null data makes
    // it unavailable.
    explicit RasmRepository(std::shared_ptr<const RasmData> data);
    int assetReads() const { return m_reads; }

private:
    QFuture<std::shared_ptr<const RasmData>> start();

    QString m_asset;
    Memo<std::shared_ptr<const RasmData>> m_load;
    std::shared_ptr<const RasmData> m_data;
    bool m_failed = false;
    int m_reads = 0;
};

} // namespace sq
