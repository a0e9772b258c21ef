#pragma once

// The full-page frame's art: the placement table, loaded once per process from the
// application's own assets (not the page-patch overlay) and then read synchronously; and the
// composition of a leaf's frame picture (the paper, the page frame, mirrored where a single
// page's layout asks for it, with its text box, and the page's margin art) in the leaf's
// layout space. Frame and margin layers are compiled into drawing streams in one-shot
// workers (or read precompiled) and decoded in the palette's colours; the compiled streams of
// the frames stay for the run, at most 24 margin streams and 8 decoded frame pictures do.
// Everything but the workers runs on the interface thread.

#include "features/quran/view/widgets/mushaf/internal/lru_map.h"
#include "features/quran/view/widgets/mushaf/sdq_frame_layout.h"
#include "features/quran/view/widgets/mushaf/sdq_full_page_data.h"

#include "core/async/co_future.h"
#include "core/async/memo.h"
#include "core/async/shared_result.h"
#include "packages/mushaf_share/frame_art.h"
#include "packages/vector_stream/vector_picture.h"

#include <QtCore/QByteArray>
#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

using SdqFramePicture = std::shared_ptr<const VectorPicture>;

class SdqFullPageArt : public QObject
{
    Q_OBJECT
    // Moves once each load attempt of the table has finished, after `loaded` is set.
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    static constexpr char kPlacementKey[] = "assets/images/mushaf_libya/full_page/placement.json.br";
    static constexpr qint64 kPlacementInflateCap = 16 * 1024 * 1024;
    static constexpr int kMarginLayersKept = 24;
    static constexpr int kFramesKept = 8;

    // What the art reaches; empty ones are the system's.
    struct Ports
    {
        // The placement asset's bytes (default: the application's own asset bundle).
        std::function<QFuture<QByteArray>()> readPlacement;
        // A frame or margin asset's bytes (default: the mushaf asset source, patches included).
        std::function<QFuture<QByteArray>(const QString& key)> readAsset;
        // One layer compiled from the compressed SVG (default: compileSdqFrameLayer in a
        // one-shot worker); none when the part does not exist.
        std::function<QFuture<std::optional<QByteArray>>(const QByteArray& compressed, SdqFramePart part)> compile;
    };
    // What the caches did, for tests and benchmarks.
    struct Counters
    {
        int compiles = 0;         // layers compiled from SVG
        int precompiledReads = 0; // layers taken precompiled
        int frameDecodes = 0;     // frame pictures decoded (each a miss of the decoded cache)
        int marginDecodes = 0;
        int compositions = 0;     // pictures composed
        int evictions = 0;
    };

    explicit SdqFullPageArt(Ports ports = {}, QObject* parent = nullptr);
    ~SdqFullPageArt() override;

    // The process's art, made on first use on the interface thread.
    static SdqFullPageArt& instance();

    // The table: the first call starts the only load, every caller gets a future of its own.
    // Never fails: anything wrong gives the empty table.
    QFuture<SdqFullPageDataPtr> data();
    // The table once the load has finished; null before (no page has frame art yet).
    SdqFullPageDataPtr loaded() const { return m_loaded; }
    int revision() const { return m_revision; }

    // Inflates (at most 16 MiB) and parses the asset; the empty table for anything wrong,
    // with the reason in `why`.
    static SdqFullPageDataPtr decodePlacement(const QByteArray& brotli, QString* why = nullptr);

    // The leaf's frame picture, (layout width) by 7291, its x = 0 at the layout's left edge;
    // null for a page without a framed placement. Fails when a layer cannot be read, compiled
    // or (after one fresh compile) decoded. The picture belongs to the caller.
    QFuture<SdqFramePicture> composite(int page, const SdqFrameInks& inks, const SdqFrameLayout& layout);
    // Loads the table and compiles the outer and box parts of both frames, one after the
    // other; never fails.
    QFuture<void> warm();
    // Drops every decoded frame picture (memory pressure); the compiled streams stay.
    void evict();

    const Counters& counters() const { return m_counters; }
    bool holdsCompiled(const QString& layerKey) const { return m_compiled.contains(layerKey); }
    int compiledLayers() const { return m_compiled.size(); }
    int decodedFrames() const { return m_frames.size(); }
    // "<asset>" for the whole part, else "<asset>#outer" or "<asset>#box".
    static QString layerKey(const QString& asset, SdqFramePart part);

signals:
    void revisionChanged();

private:
    QFuture<SdqFullPageDataPtr> loadData();
    CoFuture<SdqFramePicture> composeSteps(int page, SdqFrameInks inks, SdqFrameLayout layout);
    CoFuture<void> warmSteps();
    QFuture<QByteArray> compiledLayer(const QString& asset, SdqFramePart part);
    CoFuture<QByteArray> loadLayer(QString asset, SdqFramePart part, QString key);
    CoFuture<std::optional<QByteArray>> precompiledLayer(QString asset, SdqFramePart part);
    CoFuture<std::optional<QByteArray>> compileFromAsset(QString asset, SdqFramePart part);
    void storeCompiled(const QString& key, const QByteArray& bytes);
    SdqFramePicture decodedFrame(bool odd, SdqFramePart part, const QByteArray& bytes, const SdqFrameInks& inks);
    QFuture<SdqFramePicture> decodedFrameOrRecompiled(bool odd, SdqFramePart part, const QByteArray& bytes,
                                                      const SdqFrameInks& inks);
    CoFuture<SdqFramePicture> recompiledFrame(bool odd, SdqFramePart part, SdqFrameInks inks);

    Ports m_ports;
    CoLifetime m_life;
    Memo<SdqFullPageDataPtr> m_data;
    SdqFullPageDataPtr m_loaded;
    int m_revision = 0;
    mushaf::LruMap<QByteArray> m_compiled;
    QHash<QString, std::shared_ptr<SharedResult<QByteArray>>> m_compiling;
    mushaf::LruMap<SdqFramePicture> m_frames;
    bool m_watchingPressure = false;
    Counters m_counters;
};

} // namespace sq
