/*
 * Builds full-page pictures from a frame, a margin drawing and the page's placement.
 * composeSteps() waits for the placement table, gets compiled bytes for each layer through
 * compiledLayer(), decodes them in the wanted inks and paints them into one picture. Compiled
 * bytes are cached per asset and part in m_compiled, decoded frames per side, part and inks in
 * m_frames, and loads under way are shared through m_compiling. A frame layer comes from a
 * precompiled stream if one can be read, otherwise from its SVG, and is compiled again if it does
 * not decode.
 */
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

#include <QtCore/QCoreApplication>
#include <QtCore/QPromise>
#include <QtCore/QStringList>
#include <QtGui/QTransform>

#include <memory>

namespace sq {

namespace {

// The frame pictures' key: the side, the part and the inks.
QString decodedFrameKey(bool odd, SdqFramePart part, const SdqFrameInks& inks)
{
    // The layout is not part of the key: the same decoded frame serves spreads and single pages,
    // since placing and mirroring happen at composition.
    return QStringLiteral("%1|%2|%3").arg(odd ? QStringLiteral("true") : QStringLiteral("false"),
                                          sdqFramePartName(part), inks.key());
}

bool isMarginLayer(const QString& key)
{
    return key.contains(QLatin1String("/margin/"));
}

// The value, or none for a failure, on the interface thread.
template <class T>
QFuture<std::optional<T>> orNone(QFuture<T> future)
{
    // QPromise can only be moved; holding it by shared pointer lets the handler be copied.
    auto promise = std::make_shared<QPromise<std::optional<T>>>();
    promise->start();
    QFuture<std::optional<T>> out = promise->future();
    whenFinished(QCoreApplication::instance(), future, [promise](QCoreApplication&, QFuture<T> done) {
        std::optional<T> value;
        try {
            done.waitForFinished();
            // A cancelled future ends without a result, and asking it for one would be invalid, so
            // the count is checked first.
            if (done.resultCount() > 0)
                value = done.result();
        } catch (...) {
            value.reset();
        }
        promise->addResult(value);
        promise->finish();
    });
    return out;
}

} // namespace

// A readAsset or compile port left empty gets its default here; an empty readPlacement is dealt
// with in loadData(). The placement table is loaded through m_data, which data() asks.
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
    // The coroutines wait under m_life and use members after each wait, so it is ended here,
    // before the members are destroyed.
    m_life.end();
}

SdqFullPageArt& SdqFullPageArt::instance()
{
    // Allocated and never deleted, so its destructor does not run at exit.
    static SdqFullPageArt* art = new SdqFullPageArt;
    return *art;
}

QFuture<SdqFullPageDataPtr> SdqFullPageArt::data()
{
    return m_data.get();
}

// Does not pass on a failure: bad compression or bad JSON gives an empty table, never null, with
// the reason in why. On success why is left untouched, and loadData() takes an empty reason as
// success.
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

// Reads the bytes, decodes them in a worker, then publishes the table. A failed read, a failed
// decode and a failed worker all end in an empty table and a log line, so waiters get a usable
// pointer.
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
                // A failed read takes the same route as a decode, so that publishing and logging
                // happen in one place.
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
            // The table and revision are set before the signal and before the promise finishes, so
            // both slots and waiters find the new state.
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
    // The whole drawing goes under the bare asset name; the other parts add a hash sign and their
    // name, so the parts of one asset do not overwrite each other.
    return part == SdqFramePart::whole ? asset : asset + QLatin1Char('#') + sdqFramePartName(part);
}

QFuture<SdqFramePicture> SdqFullPageArt::composite(int page, const SdqFrameInks& inks, const SdqFrameLayout& layout)
{
    // The coroutine takes the inks and layout by value, since it goes on after this call's
    // references may have ended.
    return composeSteps(page, inks, layout);
}

QFuture<void> SdqFullPageArt::warm()
{
    return warmSteps();
}

void SdqFullPageArt::evict()
{
    // Drops the decoded frames but keeps the compiled bytes, so the next composition decodes again
    // without compiling.
    m_frames.clear();
    ++m_counters.evictions;
}

// Answers from the cache, else joins a load under way for the same key, else starts one. A cached
// empty array counts as a hit: it records that the layer yielded no stream.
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
            // The entry is erased only if it is still this load, so a newer load under the same
            // key survives. The raw pointer is compared and not dereferenced.
            const auto it = self.m_compiling.constFind(key);
            if (it != self.m_compiling.cend() && it->get() == load)
                self.m_compiling.erase(it);
        });
    }
    return shared->future();
}

// The coroutines below name every future they wait for and wait outside try blocks: GCC 12
// destroys temporaries of a co_await operand twice in some of those forms.

CoFuture<QByteArray> SdqFullPageArt::loadLayer(QString asset, SdqFramePart part, QString key)
{
    QFuture<std::optional<QByteArray>> precompiled = precompiledLayer(asset, part).future();
    std::optional<QByteArray> bytes = co_await awaitWhile(m_life, std::move(precompiled));
    if (!bytes) {
        QFuture<std::optional<QByteArray>> compiling = compileFromAsset(asset, part).future();
        bytes = co_await awaitWhile(m_life, std::move(compiling));
    }
    // No stream becomes an empty array and is stored like any other, so the part is not compiled
    // again at each request; composeSteps() tests for emptiness. A load that throws stores
    // nothing.
    const QByteArray out = bytes.value_or(QByteArray());
    storeCompiled(key, out);
    co_return out;
}

CoFuture<std::optional<QByteArray>> SdqFullPageArt::precompiledLayer(QString asset, SdqFramePart part)
{
    std::optional<QString> precompiled;
    // Precompiled streams are looked up for the two frame assets alone; any other asset, such as a
    // margin, leaves this empty and is compiled from its source.
    for (bool odd : {true, false}) {
        if (asset == sdqFrameAsset(odd))
            precompiled = sdqPrecompiledFrameAsset(odd, part);
    }
    if (!precompiled)
        co_return std::nullopt;
    // Not there or not readable: compiled from the SVG instead.
    QFuture<std::optional<QByteArray>> reading = orNone(m_ports.readAsset(*precompiled));
    const std::optional<QByteArray> raw = co_await awaitWhile(m_life, std::move(reading));
    if (!raw)
        co_return std::nullopt;
    const QByteArray compressed = *raw;
    // The bytes are inflated but not decoded here. A damaged stream shows up in
    // decodedFrameOrRecompiled(), which then goes back to the SVG.
    QFuture<std::optional<QByteArray>> inflating = orNone(
        runInWorker(QStringLiteral("full-page frame"), [compressed] { return inflatePageBytes(compressed); }));
    const std::optional<QByteArray> stream = co_await awaitWhile(m_life, std::move(inflating));
    if (stream)
        ++m_counters.precompiledReads;
    co_return stream;
}

CoFuture<std::optional<QByteArray>> SdqFullPageArt::compileFromAsset(QString asset, SdqFramePart part)
{
    // Neither this read nor the compile below goes through orNone(), so a failure reaches whoever
    // asked for the layer. An empty optional is an answer, not a failure.
    QFuture<QByteArray> reading = onUiThread(m_ports.readAsset(asset));
    const QByteArray compressed = co_await awaitWhile(m_life, std::move(reading));
    ++m_counters.compiles;
    QFuture<std::optional<QByteArray>> compiling = onUiThread(m_ports.compile(compressed, part));
    const std::optional<QByteArray> stream = co_await awaitWhile(m_life, std::move(compiling));
    co_return stream;
}

void SdqFullPageArt::storeCompiled(const QString& key, const QByteArray& bytes)
{
    m_compiled.put(key, bytes);
    int margins = 0;
    for (const auto& [k, v] : m_compiled)
        margins += isMarginLayer(k) ? 1 : 0;
    // The oldest margin layers beyond the newest 24 go; the frame layers stay.
    QStringList drop;
    // Keys are gathered first and taken out afterwards, so the cache is not changed while it is
    // being walked. With 26 margin layers the count goes 26, 25, 24 and the walk stops after two.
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
    // Connected once, on the first request for a decoded frame; until then there is nothing for
    // evict() to drop.
    if (!m_watchingPressure) {
        m_watchingPressure = true;
        connect(MushafMemoryPressure::instance(), &MushafMemoryPressure::memoryPressure, this, &SdqFullPageArt::evict);
    }
    const QString key = decodedFrameKey(odd, part, inks);
    if (const SdqFramePicture* hit = m_frames.touch(key))
        return *hit;
    ++m_counters.frameDecodes;
    // Throws on a malformed stream, before anything is put in the cache, so a failed decode is not
    // remembered.
    SdqFramePicture picture = decodeRecolouredMushafPage(bytes, inks.colours());
    m_frames.put(key, picture);
    // Trims from the front until at most kFramesKept pictures remain.
    while (m_frames.size() > kFramesKept)
        m_frames.take(m_frames.begin()->first);
    return picture;
}

QFuture<SdqFramePicture> SdqFullPageArt::decodedFrameOrRecompiled(bool odd, SdqFramePart part, const QByteArray& bytes,
                                                                  const SdqFrameInks& inks)
{
    // Decodes on the spot and returns a finished future. When decoding throws, the answer comes
    // from recompiledFrame() instead.
    try {
        return QtFuture::makeReadyFuture(decodedFrame(odd, part, bytes, inks));
    } catch (...) {
        debugLog(u"mushaf: ", QStringLiteral("full-page frame layer did not decode (%1); compiling it again")
                                  .arg(exceptionText(std::current_exception())));
    }
    return recompiledFrame(odd, part, inks).future();
}

CoFuture<SdqFramePicture> SdqFullPageArt::recompiledFrame(bool odd, SdqFramePart part, SdqFrameInks inks)
{
    // Once, from the SVG (never from a precompiled stream); a second failure fails.
    const QString frame = sdqFrameAsset(odd);
    QFuture<std::optional<QByteArray>> compiling = compileFromAsset(frame, part).future();
    const std::optional<QByteArray> fresh = co_await awaitWhile(m_life, std::move(compiling));
    const QByteArray bytes = fresh.value_or(QByteArray());
    // Overwrites the bytes that did not decode, so later requests for this layer get the fresh
    // ones from compiledLayer().
    storeCompiled(layerKey(frame, part), bytes);
    co_return decodedFrame(odd, part, bytes, inks);
}

CoFuture<SdqFramePicture> SdqFullPageArt::composeSteps(int page, SdqFrameInks inks, SdqFrameLayout layout)
{
    QFuture<SdqFullPageDataPtr> loading = onUiThread(data());
    const SdqFullPageDataPtr table = co_await awaitWhile(m_life, std::move(loading));
    const std::optional<SdqPagePlacement> placement = table ? table->placementOf(page) : std::nullopt;
    // A page without a placement, or one that is not framed, gives an empty picture and no error.
    if (!placement || !placement->framed)
        co_return SdqFramePicture();
    const bool odd = placement->odd;
    const QString frame = sdqFrameAsset(odd);
    // The margin loads beside the frame's layers.
    QFuture<QByteArray> marginLoad = compiledLayer(sdqMarginAsset(page), SdqFramePart::whole);
    QFuture<QByteArray> outerLoad = compiledLayer(frame, SdqFramePart::outer);
    const QByteArray outerBytes = co_await awaitWhile(m_life, std::move(outerLoad));
    QFuture<QByteArray> boxLoad = compiledLayer(frame, SdqFramePart::box);
    const QByteArray boxBytes = co_await awaitWhile(m_life, std::move(boxLoad));
    const QByteArray marginBytes = co_await awaitWhile(m_life, std::move(marginLoad));
    // Both parts are needed: if either one is empty, the frame is drawn from its whole layer
    // instead.
    const bool split = !outerBytes.isEmpty() && !boxBytes.isEmpty();

    SdqFramePicture outer, box, whole;
    if (split) {
        QFuture<SdqFramePicture> outerDecode = decodedFrameOrRecompiled(odd, SdqFramePart::outer, outerBytes, inks);
        outer = co_await awaitWhile(m_life, std::move(outerDecode));
        QFuture<SdqFramePicture> boxDecode = decodedFrameOrRecompiled(odd, SdqFramePart::box, boxBytes, inks);
        box = co_await awaitWhile(m_life, std::move(boxDecode));
    } else {
        QFuture<QByteArray> wholeLoad = compiledLayer(frame, SdqFramePart::whole);
        const QByteArray wholeBytes = co_await awaitWhile(m_life, std::move(wholeLoad));
        QFuture<SdqFramePicture> wholeDecode = decodedFrameOrRecompiled(odd, SdqFramePart::whole, wholeBytes, inks);
        whole = co_await awaitWhile(m_life, std::move(wholeDecode));
    }
    ++m_counters.marginDecodes;
    // Decoded anew for each composition and not cached. There is no second try as for the frame: a
    // margin that does not decode fails the composition.
    const SdqFramePicture margin = decodeRecolouredMushafPage(marginBytes, inks.colours());

    // Layout space drawn in place: the paper, the frame (its printed half and, on a single
    // page, its mirror image), then the text side moved by the shift: box and margin art.
    VectorPictureComposer composer(layout.size());
    // Moves the layout's left edge to x = 0 of the picture. A single odd page starts at -734, so
    // everything shifts 734 to the right.
    const QTransform base = QTransform::fromTranslate(-layout.left(), 0);
    composer.fillRect(base.mapRect(layout.rect()), inks.bg);
    if (split && layout.mirrorAxis() && layout.fold()) {
        composer.drawPicture(outer, base, base.mapRect(*layout.printedSide()));
        // Maps x to twice the axis minus x. On a single odd page the axis is 2243, so the outer
        // edge 5220 lands on 4486 - 5220 = -734, exactly the layout's left edge. In the product
        // below the mirror applies first and base second.
        const QTransform mirror(-1, 0, 0, 1, 2 * *layout.mirrorAxis(), 0);
        composer.drawPicture(outer, mirror * base, base.mapRect(*layout.mirroredSide()));
    } else if (split) {
        composer.drawPicture(outer, base);
    }
    // The outer frame stays in place while box and margin move together: on a single odd page
    // their x = 0 lands at 734 - 17.5 = 716.5.
    const QTransform textSide = QTransform::fromTranslate(layout.shift(), 0) * base;
    // Later drawings cover earlier ones, so the box lies over the outer frame and the margin art
    // over both.
    composer.drawPicture(split ? box : whole, textSide);
    composer.drawPicture(margin, textSide);
    ++m_counters.compositions;
    co_return composer.take();
}

CoFuture<void> SdqFullPageArt::warmSteps()
{
    QFuture<SdqFullPageDataPtr> loading = onUiThread(data());
    co_await awaitWhile(m_life, std::move(loading));
    // Any failure ends the warm-up silently; the first composition does the rest.
    for (bool odd : {true, false}) {
        for (SdqFramePart part : {SdqFramePart::outer, SdqFramePart::box}) {
            // Fetches the four frame layers one after another as compiled bytes. Nothing is
            // decoded, as that depends on the inks. orNone() turns a failed load into no value,
            // which ends the loop; an empty layer is a value and lets it go on.
            QFuture<std::optional<QByteArray>> layer = orNone(compiledLayer(sdqFrameAsset(odd), part));
            const std::optional<QByteArray> bytes = co_await awaitWhile(m_life, std::move(layer));
            if (!bytes)
                co_return;
        }
    }
}

} // namespace sq
