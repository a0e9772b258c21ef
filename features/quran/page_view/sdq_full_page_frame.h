#pragma once

// The leaf's full-page frame: the composed frame picture (paper, page frame, margin art) at
// its place for the frame amount t, fading in over the first third. It loads the picture
// when the frame is first needed (t above 0, or `always`), keeps the one shown until a new
// one arrives while the frame is visible, and lets it go at rest on the body. It draws like
// the page view: a verified raster snapshot under clip (the leaf's side of the spine),
// transform (frameTransform(t)) and opacity nodes, so a tick of t only updates nodes; until a
// snapshot is verified the picture is drawn directly, once. Pointers pass through. t and
// `always` are bound to the reader's controller, so this room needs no reader type.

#include "core/async/clock.h"
#include "core/theme/mushaf_palette.h"
#include "features/quran/page_view/mushaf_page_raster.h"
#include "features/quran/page_view/mushaf_settled_view.h"
#include "features/quran/view/widgets/mushaf/sdq_full_page_art.h"
#include "features/quran/view/widgets/mushaf/sdq_full_page_geometry.h"

#include <QtCore/QPointer>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

class SdqFullPageFrame : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY pageChanged)
    // The leaf's SdqFullPageGeometryPtr.
    Q_PROPERTY(QVariant geometry READ geometryValue WRITE setGeometryValue NOTIFY geometryChanged)
    Q_PROPERTY(sq::MushafPalette palette READ palette WRITE setPalette NOTIFY paletteChanged)
    Q_PROPERTY(double t READ t WRITE setT NOTIFY tChanged)
    Q_PROPERTY(bool always READ always WRITE setAlways NOTIFY alwaysChanged)
    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY pictureChanged)
    Q_PROPERTY(DrawState drawState READ drawState NOTIFY drawStateChanged)

public:
    // What the last frame showed: nothing, the picture drawn directly, or a snapshot.
    enum class DrawState { Nothing, Picture, Snapshot };
    Q_ENUM(DrawState)

    using Composer = std::function<QFuture<SdqFramePicture>(int page, const SdqFrameInks& inks,
                                                             const SdqFrameLayout& layout)>;
    // Tests hand in their own; empty restores SdqFullPageArt::composite.
    static void setComposer(Composer composer);
    // Where a failed composition is reported (silently); default a "mushaf: " debug line.
    using FailureReporter = std::function<void(const QString& context, const QString& error)>;
    static void setFailureReporter(FailureReporter reporter);

    explicit SdqFullPageFrame(QQuickItem* parent = nullptr);
    SdqFullPageFrame(Clock& clock, QQuickItem* parent = nullptr);
    ~SdqFullPageFrame() override;

    int page() const { return m_page; }
    void setPage(int page);
    QVariant geometryValue() const { return QVariant::fromValue(m_geometry); }
    void setGeometryValue(const QVariant& value);
    const SdqFullPageGeometryPtr& geometry() const { return m_geometry; }
    void setGeometry(SdqFullPageGeometryPtr geometry);
    const MushafPalette& palette() const { return m_palette; }
    void setPalette(const MushafPalette& palette);
    double t() const { return m_t; }
    void setT(double t);
    bool always() const { return m_always; }
    void setAlways(bool always);

    // The picture to draw: the loaded one when it is of the geometry's layout.
    SdqFramePicture shownPicture() const;
    bool hasPicture() const { return bool(m_picture); }
    DrawState drawState() const { return m_drawState; }
    // For tests: the key of the picture held and of the composition under way
    // ("page|inks|layout").
    const QString& loadedKey() const { return m_loadedKey; }
    const QString& pendingKey() const { return m_pendingKey; }
    // The key of the last composition that failed: not tried again until the page, the
    // palette, the layout or the frame art changes.
    const QString& failedKey() const { return m_failedKey; }
    const MushafPageRasterSlot& rasterSlot() const { return *m_raster; }
    // The opacity and the node transform the next frame draws with.
    double opacityNow() const;
    QMatrix4x4 transformNow() const;

signals:
    void pageChanged();
    void geometryChanged();
    void paletteChanged();
    void tChanged();
    void alwaysChanged();
    void pictureChanged();
    void drawStateChanged();

protected:
    void componentComplete() override;
    void updatePolish() override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void releaseResources() override;

private:
    QString keyFor(const SdqFrameInks& inks, const SdqFrameLayout& layout) const;
    void maybeLoad();
    void dropPicture();
    // Page or palette changed: at rest on the body the picture goes at once.
    void subjectChanged();
    // The frame art's placement table arrived or changed: a failed page may compose now.
    void frameArtChanged();
    void rebuild();

    Clock& m_clock;
    int m_page = 0;
    SdqFullPageGeometryPtr m_geometry;
    MushafPalette m_palette;
    double m_t = 0;
    bool m_always = false;

    SdqFramePicture m_picture;
    QString m_loadedKey;
    std::optional<SdqFrameLayout> m_loadedLayout;
    QString m_pendingKey;
    QString m_failedKey;
    std::unique_ptr<MushafPageRasterSlot> m_raster;
    QPointer<MushafRasterViewAttached> m_rasterView;

    // The polished plan: the image to show and where.
    std::optional<QImage> m_image;
    bool m_imageIsSnapshot = false;
    QImage m_direct;
    SdqFramePicture m_directPicture;
    qint64 m_shownKey = 0;
    DrawState m_drawState = DrawState::Nothing;
};

} // namespace sq
