#include "features/quran/view/widgets/mushaf/libyan_mushaf_svg.h"

#include "core/async/when_finished.h"
#include "core/theme/mushaf_palette.h"
#include "data/mushaf/mushaf_asset_source.h"
#include "features/quran/view/widgets/mushaf/internal/idle_gate.h"
#include "features/quran/view/widgets/mushaf/internal/lru_map.h"
#include "features/quran/view/widgets/mushaf/internal/pending.h"
#include "features/quran/view/widgets/mushaf/mushaf_compile_queue.h"
#include "features/quran/view/widgets/mushaf/mushaf_memory_pressure.h"
#include "features/quran/view/widgets/mushaf/mushaf_page_recolor.h"

#include <QtCore/QDebug>
#include <QtCore/QPromise>
#include <QtCore/QThreadPool>
#include <QtCore/QTimer>

#include <algorithm>
#include <deque>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace sq {

using namespace mushaf;

namespace {

// The text of a failure, as reports show it.
QString failureText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const MushafCompileDropped& e) {
        return e.message();
    } catch (...) {
        return exceptionText(std::current_exception());
    }
}

bool isDropped(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const MushafCompileDropped&) {
        return true;
    } catch (...) {
        return false;
    }
}

bool isOpening(std::optional<int> page)
{
    return page && (*page == 1 || *page == 2);
}

// A picture with its size, as the cache holds it.
struct Resident
{
    std::shared_ptr<const VectorPicture> picture;
};

class Cache
{
public:
    static Cache& instance()
    {
        // Never destroyed: handles may be released during shutdown.
        static Cache* cache = new Cache;
        return *cache;
    }

    LibyanMushafSvgState state;
    CompileQueue worker;
    IdleGate gate;
    LruMap<QByteArray> compiled;
    qint64 compiledBytes = 0;
    QHash<QString, PendingPtr<QByteArray>> compilePending;
    LruMap<Resident> pictures;
    QHash<QString, PendingPtr<Done>> pending;
    QHash<QString, int> pins;
    QHash<QString, Resident> evictedButHeld;
    quint64 generation = 1;
    int windowPages = 0;
    bool watching = false;
    std::function<void(const QString&, const QString&)> reporter = [](const QString& context, const QString& error) {
        qDebug().noquote() << QStringLiteral("mushaf: %1: %2").arg(context, error);
    };

    void watchMemoryPressure()
    {
        if (watching)
            return;
        watching = true;
        QObject::connect(MushafMemoryPressure::instance(), &MushafMemoryPressure::memoryPressure, &state,
                         [] { LibyanMushafSvg::evict(); });
    }

    void pin(const QString& key) { pins[key] += 1; }

    void unpin(const QString& key)
    {
        const auto it = pins.find(key);
        if (it == pins.end())
            return;
        if (*it > 1) {
            *it -= 1;
            return;
        }
        pins.erase(it);
        evictedButHeld.remove(key); // its picture goes with the last holder
    }

    int pictureLimit() const { return windowPages > 0 ? windowPages + LibyanMushafSvg::kPictureMargin : LibyanMushafSvg::kPictureLimit; }
    int streamLimit() const { return windowPages > 0 ? 2 * pictureLimit() : 0; }

    void evictDown()
    {
        const int limit = pictureLimit();
        for (auto it = pictures.begin(); it != pictures.end() && pictures.size() > limit;) {
            const QString key = it->first;
            ++it;
            if (!pins.contains(key)) {
                pictures.take(key);
                trimWhenQuiet();
            }
        }
    }

    // The pictures, streams and snapshots that paging frees are blocks of megabytes that glibc
    // keeps in its heaps. Once the pages have rested for a second, the free memory goes back to
    // the system; not on every turn, since memory handed back costs its page faults again when
    // the next page takes it (a fixed mmap threshold did that and made turns three times slower).
    void trimWhenQuiet()
    {
#if defined(__GLIBC__)
        if (!trimTimer) {
            trimTimer = new QTimer(&state);
            trimTimer->setSingleShot(true);
            trimTimer->setInterval(kQuietTrimMs);
            QObject::connect(trimTimer, &QTimer::timeout, &state, [] { QThreadPool::globalInstance()->start([] { malloc_trim(0); }); });
        }
        trimTimer->start();
#endif
    }
    static constexpr int kQuietTrimMs = 1000;
    QTimer* trimTimer = nullptr;

    PendingPtr<Done> resolve(const QString& key, const QString& asset, const LibyanMushafInks& inks)
    {
        if (const auto it = pending.constFind(key); it != pending.constEnd())
            return *it;
        auto decode = makePending<Done>();
        pending.insert(key, decode);
        const quint64 g = generation;
        // Weak, so that a decode never completed (a reset) is not kept alive by its own waiter.
        auto forget = [this, key, weak = std::weak_ptr(decode), g] {
            if (g == generation && pending.value(key) == weak.lock())
                pending.remove(key);
        };
        decode->then([forget](const Done&) { forget(); }, [forget](std::exception_ptr) { forget(); });
        startDecode(key, asset, inks, decode);
        return decode;
    }

    void startDecode(const QString& key, const QString& asset, const LibyanMushafInks& inks, PendingPtr<Done> decode)
    {
        const quint64 g = generation;
        compiledPage(asset)->then(
            [this, key, asset, inks, decode, g](const QByteArray& stream) {
                if (g != generation)
                    return decode->reject(std::make_exception_ptr(MushafPageError(QStringLiteral("mushaf cache reset"))));
                const std::optional<int> page = mushafPageNumberOf(asset);
                const std::optional<int> focus = worker.focus();
                const bool deferrable = focus && page && *page != *focus;
                const bool next = page && isAhead(*page);
                auto store = [this, key, asset, decode, stream, g](std::shared_ptr<const VectorPicture> picture,
                                                                  std::exception_ptr error) {
                    if (g != generation)
                        return decode->reject(std::make_exception_ptr(MushafPageError(QStringLiteral("mushaf cache reset"))));
                    if (error) {
                        // A stream that does not decode is not kept, so the next request compiles anew.
                        if (QByteArray* held = compiled.find(asset); held && *held == stream) {
                            compiledBytes -= held->size();
                            compiled.take(asset);
                        }
                        return decode->reject(error);
                    }
                    pictures.put(key, Resident{std::move(picture)});
                    evictDown();
                    state.noteResident();
                    decode->resolve({});
                };
                auto run = [this, store, stream, inks] {
                    ++interfaceDecodes;
                    std::shared_ptr<const VectorPicture> picture;
                    try {
                        picture = decodeRecolouredMushafPage(stream, mushafRecolourMap(inks));
                    } catch (...) {
                        return store(nullptr, std::current_exception());
                    }
                    store(std::move(picture), nullptr);
                };
                if (!deferrable) {
                    run();
                    return;
                }
                // A page wanted now decodes here at once. The page the reader goes to next
                // decodes in the decode worker at once, so the turn to it finds it decoded
                // rather than decoding it here inside the key; any other page there once this
                // thread is idle, so no frame waits for it.
                if (next) {
                    decodeInWorker(stream, inks, store);
                    return;
                }
                gate.wait(key)->then(
                    [this, run, store, stream, inks](const bool& focused) {
                        if (focused)
                            run();
                        else
                            decodeInWorker(stream, inks, store);
                    },
                    [decode](std::exception_ptr e) { decode->reject(e); });
            },
            [decode](std::exception_ptr error) { decode->reject(error); });
    }

    // One thread, so a decode of the pages around never takes more than one core from the
    // frames; its answer is stored on the interface thread.
    template <class Store>
    void decodeInWorker(const QByteArray& stream, const LibyanMushafInks& inks, Store store)
    {
        if (!decodePool) {
            decodePool = new QThreadPool(&state);
            decodePool->setMaxThreadCount(1);
            decodePool->setObjectName(QStringLiteral("mushaf-decode"));
        }
        ++workerDecodes;
        // The worker only fulfils the promise; the answer reaches the store through a watcher
        // of the state's, so the worker never looks at the state, which may be going.
        auto decoded = std::make_shared<QPromise<std::shared_ptr<const VectorPicture>>>();
        decoded->start();
        whenResult(
            &state, decoded->future(), [store](std::shared_ptr<const VectorPicture> picture) { store(std::move(picture), nullptr); },
            [store] { store(nullptr, std::current_exception()); });
        decodePool->start([stream, inks, decoded] {
            try {
                decoded->addResult(decodeRecolouredMushafPage(stream, mushafRecolourMap(inks)));
            } catch (...) {
                decoded->setException(std::current_exception());
            }
            decoded->finish();
        });
    }
    QThreadPool* decodePool = nullptr;
    int workerDecodes = 0;

    // The pages the reader said it goes to next (compileAhead), newest last: a leaf on each
    // side of the spread's turn.
    std::deque<int> ahead;
    bool isAhead(int page) const { return std::find(ahead.begin(), ahead.end(), page) != ahead.end(); }
    void noteAhead(int page)
    {
        if (const auto it = std::find(ahead.begin(), ahead.end(), page); it != ahead.end())
            ahead.erase(it);
        ahead.push_back(page);
        while (int(ahead.size()) > LibyanMushafSvg::kAheadPages)
            ahead.pop_front();
        // Asked for before the reader named it: it goes to the decode worker now.
        gate.releaseFocused([page](const QString& key) { return mushafPageNumberOf(key) == page; }, false);
    }
    int interfaceDecodes = 0;
    QStringList fromArt; // newest last, at most kFromArtKept
    static constexpr int kFromArtKept = 16;
    void noteFromArt(const QString& path)
    {
        fromArt.append(path);
        if (fromArt.size() > kFromArtKept)
            fromArt.removeFirst();
    }
    std::optional<int> turnedTo; // the page the last turn went to (turnTo)

    PendingPtr<QByteArray> compiledPage(const QString& path)
    {
        if (QByteArray* stream = compiled.touch(path)) {
            auto ready = makePending<QByteArray>();
            ready->resolve(*stream);
            return ready;
        }
        if (const auto it = compilePending.constFind(path); it != compilePending.constEnd())
            return *it;
        auto result = makePending<QByteArray>();
        compilePending.insert(path, result);
        const quint64 g = generation;
        auto forget = [this, path, weak = std::weak_ptr(result), g] {
            if (g == generation && compilePending.value(path) == weak.lock())
                compilePending.remove(path);
        };
        result->then([forget](const QByteArray&) { forget(); }, [forget](std::exception_ptr) { forget(); });
        compileAndCache(path, result);
        return result;
    }

    // Waits for an asset's bytes, on the interface thread.
    PendingPtr<QByteArray> load(const QString& key, bool evict)
    {
        auto bytes = makePending<QByteArray>();
        // The read ends on a worker thread: a continuation with the state as its context would
        // look at the state from there while this thread may be destroying it, so the answer
        // comes through a watcher of the state's.
        whenResult(
            &state, MushafAssetSource::load(key, evict), [bytes](const QByteArray& data) { bytes->resolve(data); },
            [bytes] { bytes->reject(std::current_exception()); });
        return bytes;
    }

    bool overStreamLimits() const
    {
        const int limit = streamLimit();
        return compiled.size() > 1 && (compiledBytes > LibyanMushafSvg::kCompiledBudget || (limit > 0 && compiled.size() > limit));
    }

    // The least recently used streams go, the opening pages' (read precompiled) last of all.
    void trimStreams()
    {
        while (overStreamLimits()) {
            QString victim;
            for (const auto& [candidate, bytes] : compiled) {
                if (!isOpening(mushafPageNumberOf(candidate))) {
                    victim = candidate;
                    break;
                }
            }
            if (victim.isEmpty())
                break;
            compiledBytes -= compiled.take(victim)->size();
        }
    }

    void compileAndCache(const QString& path, PendingPtr<QByteArray> result)
    {
        const std::optional<int> page = mushafPageNumberOf(path);
        const quint64 g = generation;
        auto store = [this, path, result, g](const QByteArray& stream) {
            if (g != generation)
                return result->reject(std::make_exception_ptr(MushafPageError(QStringLiteral("mushaf cache reset"))));
            if (QByteArray* existing = compiled.find(path))
                return result->resolve(*existing);
            compiled.put(path, stream);
            compiledBytes += stream.size();
            trimStreams();
            result->resolve(stream);
        };
        auto fail = [result](std::exception_ptr error) { result->reject(error); };
        auto fromSvg = [this, path, page, store, fail] {
            noteFromArt(path);
            // The page turned to is read by the worker itself: this thread is busy with the turn.
            if (page && page == turnedTo) {
                worker.compile({{}, path, false, MushafAssetSource::load(path, false)}, page)->then(store, fail);
                return;
            }
            load(path, false)->then(
                [this, path, page, store, fail](const QByteArray& bytes) {
                    worker.compile({bytes, path, false, {}}, page)->then(store, fail);
                },
                fail);
        };
        if (!page) {
            fromSvg();
            return;
        }
        const QString prebuilt = mushafPageVecAsset(*page);
        // A page a patch replaces is compiled from the patch's art, unless the patch brings
        // its precompiled stream too: the application's own stream is of the page replaced.
        if (MushafAssetSource::overlays(path) && !MushafAssetSource::overlays(prebuilt)) {
            fromSvg();
            return;
        }
        // A precompiled stream that cannot be read or fails in the worker is reported, and the
        // page compiled from its art.
        auto fallBack = [this, prebuilt, path, fromSvg, fail](std::exception_ptr error) {
            if (isDropped(error))
                return fail(error);
            reporter(QStringLiteral("reading the precompiled page %1; compiling %2 instead").arg(prebuilt, path),
                     failureText(error));
            fromSvg();
        };
        // The page turned to: its stream is read by the worker, as its art would be. The worker
        // is handed the read itself, which it can wait on (a continuation that evicts has not
        // started yet, so its result would not wait); the bundle drops its copy after.
        if (page == turnedTo) {
            auto evict = [prebuilt] { MushafAssetSource::bundle()->evict(prebuilt); };
            worker.compile({{}, prebuilt, true, MushafAssetSource::load(prebuilt, false)}, page)
                ->then([store, evict](const QByteArray& stream) { evict(); store(stream); },
                       [fallBack, evict](std::exception_ptr error) { evict(); fallBack(error); });
            return;
        }
        load(prebuilt, true)->then(
            [this, prebuilt, page, store, fallBack](const QByteArray& bytes) {
                worker.compile({bytes, prebuilt, true, {}}, page)->then(store, fallBack);
            },
            fallBack);
    }

    void reset()
    {
        ++generation;
        worker.reset();
        gate.clear();
        compiled.clear();
        compiledBytes = 0;
        compilePending.clear();
        pictures.clear();
        pending.clear();
        pins.clear();
        evictedButHeld.clear();
        windowPages = 0;
        workerDecodes = 0;
        interfaceDecodes = 0;
        ahead.clear();
        fromArt.clear();
        turnedTo.reset();
        state.resetForTests();
    }
};

} // namespace

struct MushafPageRef::State
{
    QString key;
    std::shared_ptr<const VectorPicture> picture;
    quint64 generation = 0;
    bool released = false;

    ~State()
    {
        if (!released)
            LibyanMushafSvg::unpin(key, generation);
    }
};

QString MushafPageRef::key() const { return m_state ? m_state->key : QString(); }
std::shared_ptr<const VectorPicture> MushafPageRef::picture() const { return m_state ? m_state->picture : nullptr; }
QSizeF MushafPageRef::size() const { return m_state && m_state->picture ? m_state->picture->size() : QSizeF(); }
bool MushafPageRef::released() const { return !m_state || m_state->released; }

void MushafPageRef::release()
{
    if (!m_state || m_state->released)
        return;
    m_state->released = true;
    LibyanMushafSvg::unpin(m_state->key, m_state->generation);
}

void LibyanMushafSvg::unpin(const QString& key, quint64 generation)
{
    Cache& c = Cache::instance();
    if (generation == c.generation)
        c.unpin(key);
}

QFuture<MushafPageRef> LibyanMushafSvg::acquire(const QString& asset, const LibyanMushafInks& inks)
{
    Cache& c = Cache::instance();
    const QString key = cacheKeyFor(asset, inks);
    c.watchMemoryPressure();
    c.pin(key);
    auto handle = [&c, key](const Resident& resident) {
        MushafPageRef ref;
        ref.m_state = std::make_shared<MushafPageRef::State>();
        ref.m_state->key = key;
        ref.m_state->picture = resident.picture;
        ref.m_state->generation = c.generation;
        return ref;
    };
    if (const Resident* resident = c.pictures.touch(key)) {
        QPromise<MushafPageRef> promise;
        promise.start();
        promise.addResult(handle(*resident));
        promise.finish();
        return promise.future();
    }
    auto promise = std::make_shared<QPromise<MushafPageRef>>();
    promise->start();
    QFuture<MushafPageRef> future = promise->future();
    const quint64 g = c.generation;
    c.resolve(key, asset, inks)->then(
        [&c, key, asset, promise, handle, g](const Done&) {
            if (const Resident* resident = g == c.generation ? c.pictures.touch(key) : nullptr) {
                promise->addResult(handle(*resident));
            } else {
                LibyanMushafSvg::unpin(key, g);
                promise->setException(std::make_exception_ptr(
                    MushafPageError(QStringLiteral("mushaf page vanished from the cache: ") + asset)));
            }
            promise->finish();
        },
        [key, promise, g](std::exception_ptr error) {
            LibyanMushafSvg::unpin(key, g);
            promise->setException(error);
            promise->finish();
        });
    return future;
}

std::optional<MushafPageRef> LibyanMushafSvg::acquireNow(const QString& asset, const LibyanMushafInks& inks)
{
    Cache& c = Cache::instance();
    const QString key = cacheKeyFor(asset, inks);
    const Resident* resident = c.pictures.touch(key);
    if (!resident)
        return std::nullopt;
    c.pin(key);
    MushafPageRef ref;
    ref.m_state = std::make_shared<MushafPageRef::State>();
    ref.m_state->key = key;
    ref.m_state->picture = resident->picture;
    ref.m_state->generation = c.generation;
    return ref;
}

QFuture<void> LibyanMushafSvg::warm(const QString& asset, const LibyanMushafInks& inks)
{
    Cache& c = Cache::instance();
    const QString key = cacheKeyFor(asset, inks);
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> future = promise->future();
    if (c.pictures.touch(key)) {
        promise->finish();
        return future;
    }
    c.resolve(key, asset, inks)->then([promise](const Done&) { promise->finish(); },
                                      [promise](std::exception_ptr error) {
                                          promise->setException(error);
                                          promise->finish();
                                      });
    return future;
}

void LibyanMushafSvg::compileAhead(const QString& asset)
{
    if (!asset.endsWith(u".svgz"))
        return;
    Cache& c = Cache::instance();
    if (const std::optional<int> page = mushafPageNumberOf(asset))
        c.noteAhead(*page);
    // The stream cache keeps what it compiled (the pending compile holds itself till then); the
    // answer itself is nobody's.
    c.compiledPage(asset);
}

void LibyanMushafSvg::focusOn(int page)
{
    Cache& c = Cache::instance();
    c.worker.focusOn(page);
    c.gate.releaseFocused([page](const QString& key) { return mushafPageNumberOf(key) == page; });
}

QFuture<void> LibyanMushafSvg::turnTo(const QString& asset, const LibyanMushafInks& inks)
{
    Cache& c = Cache::instance();
    if (const std::optional<int> page = mushafPageNumberOf(asset)) {
        c.turnedTo = *page;
        focusOn(*page);
    }
    return warm(asset, inks);
}

void LibyanMushafSvg::evict()
{
    Cache& c = Cache::instance();
    for (auto& [key, resident] : c.pictures)
        if (c.pins.contains(key))
            c.evictedButHeld.insert(key, resident);
    c.pictures.clear();
    emit c.state.evictedAll();
#if defined(__GLIBC__)
    // The pictures and snapshots just freed are many large blocks: hand the memory back to
    // the system, or the resident size would not show the relief.
    malloc_trim(0);
#endif
}

void LibyanMushafSvg::setWindowPages(int pages)
{
    Cache& c = Cache::instance();
    pages = std::max(0, pages);
    if (pages == c.windowPages)
        return;
    c.windowPages = pages;
    c.evictDown();
    c.trimStreams();
}

int LibyanMushafSvg::pictureLimit()
{
    return Cache::instance().pictureLimit();
}

int LibyanMushafSvg::streamLimit()
{
    return Cache::instance().streamLimit();
}

QString LibyanMushafSvg::cacheKeyFor(const QString& asset, const LibyanMushafInks& inks)
{
    QString key = asset;
    for (QRgb colour : {inks.paper, inks.text, inks.gold, inks.ornament, inks.green, inks.mark, inks.sajda})
        key += u'|' + mushafColourText(colour);
    return key;
}

LibyanMushafSvgState* LibyanMushafSvg::state()
{
    return &Cache::instance().state;
}

void LibyanMushafSvg::setErrorReporter(std::function<void(const QString&, const QString&)> reporter)
{
    Cache::instance().reporter = std::move(reporter);
}

void LibyanMushafSvg::setTransportFactory(std::function<std::unique_ptr<MushafCompileTransport>()> factory)
{
    Cache::instance().worker.factory = factory ? std::move(factory) : makeMushafSvgWorker;
}

void LibyanMushafSvg::resetForTests()
{
    Cache::instance().reset();
}

LibyanMushafSvg::Stats LibyanMushafSvg::stats()
{
    Cache& c = Cache::instance();
    Stats s = c.worker.stats();
    s.compiledBytes = c.compiledBytes;
    for (const auto& [path, bytes] : c.compiled)
        s.compiledPaths << path;
    for (const auto& [key, resident] : c.pictures)
        s.residentKeys << key;
    for (int n : c.pins)
        s.pins += n;
    s.evictedButHeld = int(c.evictedButHeld.size());
    s.heldAtIdleGate = c.gate.held();
    s.heldKeys = c.gate.heldKeys();
    s.workerDecodes = c.workerDecodes;
    s.interfaceDecodes = c.interfaceDecodes;
    s.fromArt = c.fromArt;
    return s;
}

int LibyanMushafSvg::pinsOf(const QString& key)
{
    return Cache::instance().pins.value(key);
}

std::optional<int> mushafPageNumberOf(QStringView path)
{
    QStringView name = path.sliced(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0)
        name = name.first(dot);
    bool ok = false;
    const int page = name.toInt(&ok, 10);
    return ok ? std::optional<int>(page) : std::nullopt;
}

QString mushafPageVecAsset(int page)
{
    return QStringLiteral("assets/images/mushaf_libya/pages_vec/%1.vec.gz").arg(page, 3, 10, QLatin1Char('0'));
}

QFuture<void> precacheLibyanMushafPage(const QString& asset, const MushafPalette& palette)
{
    if (!asset.endsWith(u".svgz")) {
        QPromise<void> done;
        done.start();
        done.finish();
        return done.future();
    }
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> future = promise->future();
    try {
        LibyanMushafSvg::warm(asset, libyanMushafInks(palette))
            .then(LibyanMushafSvg::state(), [promise] { promise->finish(); })
            .onFailed(LibyanMushafSvg::state(), [promise] { promise->finish(); });
    } catch (...) {
        promise->finish();
    }
    return future;
}

} // namespace sq
