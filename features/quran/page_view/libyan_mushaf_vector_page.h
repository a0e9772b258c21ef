#pragma once

#include "core/async/clock.h"
#include "core/theme/mushaf_palette.h"
#include "features/quran/page_view/mushaf_page_raster.h"
#include "features/quran/page_view/mushaf_settled_view.h"
#include "features/quran/view/widgets/mushaf/libyan_mushaf_svg.h"

#include <QtCore/QPointer>
#include <QtQuick/QQuickItem>

#include <memory>
#include <optional>

namespace sq {

// One vector page of the edition (".svgz") in a palette's colours. It takes the page's
// picture from the picture cache, holds it pinned while shown, retries a failed load three
// times (200, 400, 600 ms apart) and otherwise waits for the picture to become resident. It
// draws through raster snapshots chosen for the settled zoom of the MushafRasterView above
// it, made ahead of need when the UI thread is idle. Without a picture it is a box of the
// palette's paper colour; a palette change keeps the old picture on screen until the new
// one is ready, an asset change shows the paper at once. A parked view (its leaf kept hidden
// by a list for another page) holds no picture, snapshot or texture: unparked, it takes up its
// page as a view made anew does. A view outside its window (a neighbour built ahead, the page
// just turned away) keeps its picture and snapshots but gives back its textures at the next
// frame and draws nothing on the UI thread (its snapshots are made on the rasteriser's); the
// frame that brings it into the window makes its texture from them.
class LibyanMushafVectorPage : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString asset READ asset WRITE setAsset NOTIFY assetChanged)
    Q_PROPERTY(sq::MushafPalette palette READ palette WRITE setPalette NOTIFY paletteChanged)
    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY hasPictureChanged)
    Q_PROPERTY(DrawState drawState READ drawState NOTIFY drawStateChanged)
    Q_PROPERTY(bool parked READ parked WRITE setParked NOTIFY parkedChanged)

public:
    // What the last frame showed: the paper, the picture drawn directly, or snapshots (for a
    // view outside the window, what it would show there).
    enum class DrawState { Paper, Picture, Snapshot };
    Q_ENUM(DrawState)

    static constexpr int kMaxAttempts = 4;
    static constexpr int kRetryStepMs = 200;
    static constexpr int kWarmWithinMs = 1500;

    explicit LibyanMushafVectorPage(QQuickItem* parent = nullptr);
    LibyanMushafVectorPage(Clock& clock, QQuickItem* parent = nullptr);
    ~LibyanMushafVectorPage() override;

    const QString& asset() const { return m_asset; }
    void setAsset(const QString& asset);
    const MushafPalette& palette() const { return m_palette; }
    void setPalette(const MushafPalette& palette);
    bool hasPicture() const { return m_ref.has_value(); }
    // The cache key of the picture drawn (asset and inks); empty without one.
    QString pictureKey() const { return m_ref ? m_ref->key() : QString(); }
    DrawState drawState() const { return m_drawState; }
    bool parked() const { return m_parked; }
    void setParked(bool parked);

    // For tests: the held handle's key, the failed loads since the last success, the slots.
    QString heldKey() const { return m_ref ? m_ref->key() : QString(); }
    int attempts() const { return m_attempts; }
    const MushafPageRasterSlot& pageSlot() const { return *m_pageSlot; }
    const MushafPageRasterSlot& cropSlot() const { return *m_cropSlot; }
    // Whether the last frame showed the held picture itself (not the one before a palette
    // switch).
    bool showsHeldPicture() const { return m_ref && m_shownPagePicture == m_ref->picture(); }
    // The part of the window on the page, in the page's coordinates, or none.
    std::optional<QRectF> visibleLocalRect() const;
    // Whether the view stood in its window at the last frame (shown and overlapping it).
    bool inWindow() const { return m_inWindow; }
    // The textures the last frame held, and the bytes of the images they were made from.
    int textureCount() const { return m_textureCount; }
    qint64 textureBytes() const { return m_pageTextureBytes + m_cropTextureBytes; }

signals:
    void assetChanged();
    void paletteChanged();
    void hasPictureChanged();
    void drawStateChanged();
    void parkedChanged();
    // After a frame that showed the picture (directly or through snapshots).
    void pictureDrawn();

protected:
    void componentComplete() override;
    void updatePolish() override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void releaseResources() override;

private:
    struct Plan
    {
        bool paper = true;
        QRgb paperColour = 0xFFFFFFFF;
        std::optional<QImage> page;   // to show now
        bool keepShownPage = false;   // a snapshot is on its way: keep what is shown
        QString asset;                // the page the plan draws
        std::optional<QImage> crop;
        std::optional<QRectF> cropRect;
        bool keepShownCrop = false;
        bool pageIsSnapshot = false;
    };

    void fieldsChanged(bool assetChanged);
    void resolve();
    void adopt(std::optional<MushafPageRef> ref);
    void watchResidency();
    void unwatchResidency();
    void onResidencyChanged();
    void warmSnapshotWhenIdle();
    void rebuild();
    // The plan of what the next sync shows (the polish's work).
    void makePlan();
    MushafPageSnapshotPainter painter() const;
    // The picture drawn into m_direct for the whole box at `scale` (kept while it is the same).
    void drawDirectly(const MushafPageSnapshotPainter& p, double scale);
    void connectWindow(QQuickWindow* window);
    bool overlapsWindow() const;
    // At each frame, after its polish: a view that came into or left the window updates.
    void notePlaceInWindow();

    Clock& m_clock;
    QString m_asset;
    MushafPalette m_palette;
    bool m_parked = false;

    std::optional<MushafPageRef> m_ref;
    std::unique_ptr<MushafPageRasterSlot> m_pageSlot;
    std::unique_ptr<MushafPageRasterSlot> m_cropSlot;
    int m_generation = 0;
    TimerHandle m_retry;
    int m_attempts = 0;
    QMetaObject::Connection m_watching;
    double m_devicePixelRatio = 0;
    MushafSettledView m_settled;
    QSizeF m_screenSize;
    int m_warmGeneration = 0;
    TimerHandle m_warmTimer;

    QPointer<MushafRasterViewAttached> m_rasterView;
    QList<QMetaObject::Connection> m_windowConnections;
    Plan m_plan;
    // The picture drawn directly while no snapshot is ready, kept for the picture and size.
    QImage m_direct;
    MushafPicture m_directPicture;
    // What the scene graph shows (written while the UI thread waits for the frame's sync).
    qint64 m_shownPageKey = 0;
    MushafPicture m_shownPagePicture;
    QString m_shownPageAsset;
    qint64 m_shownCropKey = 0;
    MushafPicture m_shownCropPicture;
    MushafPicture m_planPicture;
    DrawState m_drawState = DrawState::Paper;
    bool m_inWindow = false;
    int m_textureCount = 0;
    qint64 m_pageTextureBytes = 0;
    qint64 m_cropTextureBytes = 0;
};

} // namespace sq
