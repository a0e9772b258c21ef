#include "features/quran/view/widgets/mushaf/sdq_full_page_art.h"

#include "core/assets/asset_bundle.h"
#include "core/async/run_in_worker.h"
#include "core/async/when_finished.h"
#include "core/compression/compression.h"
#include "core/json/json_value.h"
#include "core/platform/debug_log.h"
#include "core/platform/error.h"

#include <QtCore/QPromise>

#include <memory>

namespace sq {

SdqFullPageArt::SdqFullPageArt(ReadPlacement read, QObject* parent)
    : QObject(parent)
    , m_read(std::move(read))
    , m_data([this] { return loadData(); }, MemoFailure::Keep)
{
}

SdqFullPageArt& SdqFullPageArt::instance()
{
    static SdqFullPageArt* art = new SdqFullPageArt;
    return *art;
}

QFuture<SdqFullPageDataPtr> SdqFullPageArt::data()
{
    return m_data.get();
}

SdqFullPageDataPtr SdqFullPageArt::decodePlacement(const QByteArray& brotli, QString* why)
{
    try {
        const QByteArray json = unbrotli(brotli, kPlacementInflateCap);
        return std::make_shared<const SdqFullPageData>(SdqFullPageData::parse(JsonValue::parseOrThrow(json)));
    } catch (...) {
        if (why)
            *why = exceptionText(std::current_exception());
        return std::make_shared<const SdqFullPageData>();
    }
}

QFuture<SdqFullPageDataPtr> SdqFullPageArt::loadData()
{
    auto promise = std::make_shared<QPromise<SdqFullPageDataPtr>>();
    promise->start();
    const QFuture<SdqFullPageDataPtr> out = promise->future();
    const QFuture<QByteArray> bytes = m_read ? m_read() : AssetBundle::load(QString::fromLatin1(kPlacementKey));
    whenFinished(this, bytes, [promise](SdqFullPageArt& art, QFuture<QByteArray> read) {
        QByteArray raw;
        QString readFailure;
        try {
            read.waitForFinished();
            if (read.resultCount() > 0)
                raw = read.result();
            else
                readFailure = QStringLiteral("no answer");
        } catch (...) {
            readFailure = exceptionText(std::current_exception());
        }
        const QFuture<std::pair<SdqFullPageDataPtr, QString>> decoded =
            runInWorker(QStringLiteral("full-page placement"), [raw, readFailure] {
                if (!readFailure.isEmpty())
                    return std::pair(std::make_shared<const SdqFullPageData>(), readFailure);
                QString why;
                SdqFullPageDataPtr data = decodePlacement(raw, &why);
                return std::pair(data, why);
            });
        whenFinished(&art, decoded, [promise](SdqFullPageArt& art, QFuture<std::pair<SdqFullPageDataPtr, QString>> done) {
            SdqFullPageDataPtr data;
            try {
                const auto [table, why] = done.result();
                data = table;
                if (!why.isEmpty())
                    debugLog(u"mushaf: ", QStringLiteral("full-page placement unavailable (%1)").arg(why));
            } catch (...) {
                debugLog(u"mushaf: ", QStringLiteral("full-page placement unavailable (%1)")
                                          .arg(exceptionText(std::current_exception())));
            }
            if (!data)
                data = std::make_shared<const SdqFullPageData>();
            art.m_loaded = data;
            ++art.m_revision;
            emit art.revisionChanged();
            promise->addResult(data);
            promise->finish();
        });
    });
    return out;
}

} // namespace sq
