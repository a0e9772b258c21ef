#include "features/quran/view/widgets/mushaf/sdq_full_page_art.h"

#include "features/quran/view/widgets/mushaf/mushaf_memory_pressure.h"
#include "features/quran/view/widgets/mushaf/mushaf_page_recolor.h"

#include "core/assets/asset_bundle.h"
#include "core/async/on_ui_thread.h"
#include "core/async/run_in_worker.h"
#include "core/async/when_finished.h"
#include "core/compression/compression.h"
#include "core/json/json_value.h"
#include "core/platform/debug_log.h"
#include "core/platform/error.h"
#include "data/mushaf/mushaf_asset_source.h"
#include "packages/mushaf_share/inflate.h"

#include <QtCore/QPromise>
#include <QtCore/QStringList>
#include <QtGui/QTransform>

#include <memory>

namespace sq {

namespace {

// The frame pictures' key: the side, the part and the inks.
QString decodedFrameKey(bool odd, SdqFramePart part, const SdqFrameInks& inks)
{
    return QStringLiteral("%1|%2|%3").arg(odd ? QStringLiteral("true") : QStringLiteral("false"),
                                          sdqFramePartName(part), inks.key());
}

bool isMarginLayer(const QString& key)
{
    return key.contains(QLatin1String("/margin/"));
}

} // namespace

SdqFullPageArt::SdqFullPageArt(Ports ports, QObject* parent)
    : QObject(parent)
    , m_ports(std::move(ports))
    , m_data([this] { return loadData(); }, MemoFailure::Keep)
{
    if (!m_ports.readAsset)
        m_ports.readAsset = [](const QString& key) { return MushafAssetSource::load(key); };
    if (!m_ports.compile) {
        m_ports.compile = [](const QByteArray& compressed, SdqFramePart part) {
            return runInWorker(QStringLiteral("full-page frame"),
                               [compressed, part] { return compileSdqFrameLayer(compressed, part); });
        };
    }
}

SdqFullPageArt::~SdqFullPageArt()
{
    m_life.end();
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
    const QFuture<QByteArray> bytes =
        m_ports.readPlacement ? m_ports.readPlacement() : AssetBundle::load(QString::fromLatin1(kPlacementKey));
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

QString SdqFullPageArt::layerKey(const QString& asset, SdqFramePart part)
{
    return part == SdqFramePart::whole ? asset : asset + QLatin1Char('#') + sdqFramePartName(part);
}

QFuture<SdqFramePicture> SdqFullPageArt::composite(int page, const SdqFrameInks& inks, const SdqFrameLayout& layout)
{
    return composeSteps(page, inks, layout);
}

QFuture<void> SdqFullPageArt::warm()
{
    return warmSteps();
}

void SdqFullPageArt::evict()
{
    m_frames.clear();
    ++m_counters.evictions;
}

QFuture<QByteArray> SdqFullPageArt::compiledLayer(const QString& asset, SdqFramePart part)
{
    const QString key = layerKey(asset, part);
    if (const QByteArray* hit = m_compiled.touch(key))
        return QtFuture::makeReadyFuture(*hit);
    if (const auto loading = m_compiling.constFind(key); loading != m_compiling.cend())
        return (*loading)->future();
    auto shared = SharedResult<QByteArray>::follow(loadLayer(asset, part, key).future());
    // A load that finished at once has stored its bytes already. Otherwise concurrent
    // requests share it until it ends; whatever its outcome it is forgotten then, so a failure
    // is not kept and the next request starts again.
    if (!shared->isFinished()) {
        m_compiling.insert(key, shared);
        whenFinished(this, shared->future(), [key, load = shared.get()](SdqFullPageArt& self, QFuture<QByteArray>) {
            const auto it = self.m_compiling.constFind(key);
            if (it != self.m_compiling.cend() && it->get() == load)
                self.m_compiling.erase(it);
        });
    }
    return shared->future();
}

CoFuture<QByteArray> SdqFullPageArt::loadLayer(QString asset, SdqFramePart part, QString key)
{
    std::optional<QByteArray> bytes = co_await awaitWhile(m_life, precompiledLayer(asset, part).future());
    if (!bytes)
        bytes = co_await awaitWhile(m_life, compileFromAsset(asset, part).future());
    const QByteArray out = bytes.value_or(QByteArray());
    storeCompiled(key, out);
    co_return out;
}

CoFuture<std::optional<QByteArray>> SdqFullPageArt::precompiledLayer(QString asset, SdqFramePart part)
{
    std::optional<QString> precompiled;
    for (bool odd : {true, false}) {
        if (asset == sdqFrameAsset(odd))
            precompiled = sdqPrecompiledFrameAsset(odd, part);
    }
    if (!precompiled)
        co_return std::nullopt;
    std::optional<QByteArray> stream;
    try {
        const QByteArray raw = co_await awaitWhile(m_life, onUiThread(m_ports.readAsset(*precompiled)));
        stream = co_await awaitWhile(
            m_life, onUiThread(runInWorker(QStringLiteral("full-page frame"), [raw] { return inflatePageBytes(raw); })));
    } catch (...) {
        stream.reset(); // not there or not readable: compiled from the SVG instead
    }
    if (stream)
        ++m_counters.precompiledReads;
    co_return stream;
}

CoFuture<std::optional<QByteArray>> SdqFullPageArt::compileFromAsset(QString asset, SdqFramePart part)
{
    const QByteArray compressed = co_await awaitWhile(m_life, onUiThread(m_ports.readAsset(asset)));
    ++m_counters.compiles;
    co_return co_await awaitWhile(m_life, onUiThread(m_ports.compile(compressed, part)));
}

void SdqFullPageArt::storeCompiled(const QString& key, const QByteArray& bytes)
{
    m_compiled.put(key, bytes);
    int margins = 0;
    for (const auto& [k, v] : m_compiled)
        margins += isMarginLayer(k) ? 1 : 0;
    // The oldest margin layers beyond the newest 24 go; the frame layers stay.
    QStringList drop;
    for (const auto& [k, v] : m_compiled) {
        if (margins - int(drop.size()) <= kMarginLayersKept)
            break;
        if (isMarginLayer(k))
            drop << k;
    }
    for (const QString& k : std::as_const(drop))
        m_compiled.take(k);
}

SdqFramePicture SdqFullPageArt::decodedFrame(bool odd, SdqFramePart part, const QByteArray& bytes,
                                             const SdqFrameInks& inks)
{
    if (!m_watchingPressure) {
        m_watchingPressure = true;
        connect(MushafMemoryPressure::instance(), &MushafMemoryPressure::memoryPressure, this, &SdqFullPageArt::evict);
    }
    const QString key = decodedFrameKey(odd, part, inks);
    if (const SdqFramePicture* hit = m_frames.touch(key))
        return *hit;
    ++m_counters.frameDecodes;
    SdqFramePicture picture = decodeRecolouredMushafPage(bytes, inks.colours());
    m_frames.put(key, picture);
    while (m_frames.size() > kFramesKept)
        m_frames.take(m_frames.begin()->first);
    return picture;
}

CoFuture<SdqFramePicture> SdqFullPageArt::decodedFrameOrRecompiled(bool odd, SdqFramePart part, QByteArray bytes,
                                                                   SdqFrameInks inks)
{
    try {
        co_return decodedFrame(odd, part, bytes, inks);
    } catch (...) {
        debugLog(u"mushaf: ", QStringLiteral("full-page frame layer did not decode (%1); compiling it again")
                                  .arg(exceptionText(std::current_exception())));
    }
    // Once, from the SVG (never from a precompiled stream); a second failure fails.
    const QString frame = sdqFrameAsset(odd);
    const std::optional<QByteArray> fresh = co_await awaitWhile(m_life, compileFromAsset(frame, part).future());
    storeCompiled(layerKey(frame, part), fresh.value_or(QByteArray()));
    co_return decodedFrame(odd, part, fresh.value_or(QByteArray()), inks);
}

CoFuture<SdqFramePicture> SdqFullPageArt::composeSteps(int page, SdqFrameInks inks, SdqFrameLayout layout)
{
    const SdqFullPageDataPtr table = co_await awaitWhile(m_life, onUiThread(data()));
    const std::optional<SdqPagePlacement> placement = table ? table->placementOf(page) : std::nullopt;
    if (!placement || !placement->framed)
        co_return SdqFramePicture();
    const bool odd = placement->odd;
    const QString frame = sdqFrameAsset(odd);
    // The margin loads beside the frame's layers.
    const QFuture<QByteArray> marginLoad = compiledLayer(sdqMarginAsset(page), SdqFramePart::whole);
    const QByteArray outerBytes = co_await awaitWhile(m_life, compiledLayer(frame, SdqFramePart::outer));
    const QByteArray boxBytes = co_await awaitWhile(m_life, compiledLayer(frame, SdqFramePart::box));
    const QByteArray marginBytes = co_await awaitWhile(m_life, marginLoad);
    const bool split = !outerBytes.isEmpty() && !boxBytes.isEmpty();

    SdqFramePicture outer, box, whole;
    if (split) {
        outer = co_await awaitWhile(m_life, decodedFrameOrRecompiled(odd, SdqFramePart::outer, outerBytes, inks).future());
        box = co_await awaitWhile(m_life, decodedFrameOrRecompiled(odd, SdqFramePart::box, boxBytes, inks).future());
    } else {
        const QByteArray wholeBytes = co_await awaitWhile(m_life, compiledLayer(frame, SdqFramePart::whole));
        whole = co_await awaitWhile(m_life, decodedFrameOrRecompiled(odd, SdqFramePart::whole, wholeBytes, inks).future());
    }
    ++m_counters.marginDecodes;
    const SdqFramePicture margin = decodeRecolouredMushafPage(marginBytes, inks.colours());

    // Layout space drawn in place: the paper, the frame (its printed half and, on a single
    // page, its mirror image), then the text side moved by the shift: box and margin art.
    VectorPictureComposer composer(layout.size());
    const QTransform base = QTransform::fromTranslate(-layout.left(), 0);
    composer.fillRect(base.mapRect(layout.rect()), inks.bg);
    if (split && layout.mirrorAxis() && layout.fold()) {
        composer.drawPicture(outer, base, base.mapRect(*layout.printedSide()));
        const QTransform mirror(-1, 0, 0, 1, 2 * *layout.mirrorAxis(), 0);
        composer.drawPicture(outer, mirror * base, base.mapRect(*layout.mirroredSide()));
    } else if (split) {
        composer.drawPicture(outer, base);
    }
    const QTransform textSide = QTransform::fromTranslate(layout.shift(), 0) * base;
    composer.drawPicture(split ? box : whole, textSide);
    composer.drawPicture(margin, textSide);
    ++m_counters.compositions;
    co_return composer.take();
}

CoFuture<void> SdqFullPageArt::warmSteps()
{
    try {
        co_await awaitWhile(m_life, onUiThread(data()));
        for (bool odd : {true, false}) {
            for (SdqFramePart part : {SdqFramePart::outer, SdqFramePart::box})
                co_await awaitWhile(m_life, compiledLayer(sdqFrameAsset(odd), part));
        }
    } catch (...) {
        // A warm-up that fails leaves the work to the first composition.
    }
}

} // namespace sq
