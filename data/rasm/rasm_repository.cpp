/*
 * Reads the rasm asset, parses it in a worker and answers ayah and word queries from the result.
 * Both queries go through load(), which answers at once when the data or a failure is already
 * recorded and otherwise joins the memoised start(). The last continuations of start() record the
 * outcome, so a later load() no longer needs the memo.
 */
#include "data/rasm/rasm_repository.h"

#include "core/assets/asset_bundle.h"
#include "core/async/on_ui_thread.h"
#include "core/async/run_in_worker.h"
#include "core/platform/debug_log.h"

namespace sq {

RasmRepository& RasmRepository::instance()
{
    static RasmRepository repository;
    return repository;
}

RasmRepository::RasmRepository(QString asset)
    : m_asset(std::move(asset))
    , m_load([this] { return start(); }, MemoFailure::Keep)
{
}

// The memo is not reached here: either m_data or m_failed is set, so load() answers before asking
// it.
RasmRepository::RasmRepository(std::shared_ptr<const RasmData> data)
    : m_load([] { return QtFuture::makeReadyFuture(std::shared_ptr<const RasmData>()); }, MemoFailure::Keep)
    , m_data(std::move(data))
    , m_failed(!m_data)
{
}

// A null parse result and a thrown exception both end as a null pointer with m_failed set. The
// continuations hold this, so the repository must outlive a running load.
QFuture<std::shared_ptr<const RasmData>> RasmRepository::start()
{
    ++m_reads;
    return onUiThread(AssetBundle::load(m_asset)
                          .then([](const QByteArray& bytes) {
                              const QString text = QString::fromUtf8(bytes);
                              return runInWorker(
                                  QStringLiteral("rasm"),
                                  [text]() -> std::shared_ptr<const RasmData> { return RasmData::parse(text); },
                                  WorkerPlacement::InlineInTestMode);
                          })
                          .unwrap())
        .then([this](const std::shared_ptr<const RasmData>& data) {
            m_data = data;
            m_failed = !data;
            return data;
        })
        .onFailed([this](const std::exception& error) {
            debugLog(u"[Rasm] ", QString::fromUtf8(error.what()));
            m_failed = true;
            return std::shared_ptr<const RasmData>();
        })
        .onFailed([this] {
            debugLog(u"[Rasm] ", QStringLiteral("the asset could not be loaded"));
            m_failed = true;
            return std::shared_ptr<const RasmData>();
        });
}

QFuture<std::shared_ptr<const RasmData>> RasmRepository::load()
{
    if (m_data || m_failed)
        return QtFuture::makeReadyFuture(m_data);
    return m_load.get();
}

QFuture<QList<RasmEntry>> RasmRepository::forAyah(int surah, int ayah)
{
    return load().then([surah, ayah](const std::shared_ptr<const RasmData>& data) {
        // A damaged row throws inside this continuation, so only the returned future fails; the
        // loaded data stays usable for other ayahs.
        return data ? data->ofAyah(surah, ayah) : QList<RasmEntry>();
    });
}

QFuture<QList<RasmEntry>> RasmRepository::forWord(int surah, int ayah, int word)
{
    return load().then([surah, ayah, word](const std::shared_ptr<const RasmData>& data) {
        return data ? data->ofWord(surah, ayah, word) : QList<RasmEntry>();
    });
}

} // namespace sq
