/*
 * Loads the composed picture of one page and draws it as a Qt Quick item that moves and fades with
 * t. The setters lead to maybeLoad, which starts an asynchronous composition named by a page, inks
 * and layout key, and to rebuild, which schedules a polish and a repaint. updatePolish turns the
 * held picture into m_image, and updatePaintNode then uploads that image and sets the matrix and
 * opacity of its nodes. The loaded, pending and failed keys stop a tick of t from starting the
 * same composition again, so they have to change together with the state they describe.
 */
#include "features/quran/page_view/sdq_full_page_frame.h"

#include "core/async/when_finished.h"
#include "core/platform/debug_log.h"
#include "core/platform/error.h"

#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGClipNode>
#include <QtQuick/QSGImageNode>
#include <QtQuick/QSGOpacityNode>
#include <QtQuick/QSGTransformNode>

#include <algorithm>
#include <cmath>

namespace sq {

namespace {

// Built on first use and shared by all frames; an empty function means the default composition.
SdqFullPageFrame::Composer& composerSlot()
{
    static SdqFullPageFrame::Composer composer;
    return composer;
}

SdqFullPageFrame::FailureReporter& reporterSlot()
{
    static SdqFullPageFrame::FailureReporter reporter;
    return reporter;
}

// The scene graph of a frame: the clip to the leaf's side of the spine, the frame's transform
// for t, its opacity, and the image over the full-page rectangle. The root is a transform node
// (always the identity) so the software renderer places children added after the first frame.
class FrameNode : public QSGTransformNode
{
public:
    QSGClipNode* clip = nullptr;
    QSGTransformNode* move = nullptr;
    QSGOpacityNode* fade = nullptr;
    QSGImageNode* image = nullptr;
    // The clip node is not told to own its geometry, so it is held here and has to outlive the
    // clip that points to it.
    std::unique_ptr<QSGGeometry> clipGeometry;

    // Deletes from the image upwards: a deleted node leaves its parent, while a parent deletes the
    // children it owns, so starting at the top would free the inner nodes twice. The pointers are
    // reset because the root is used again, and a null move is the sign that nothing is built.
    void clear()
    {
        if (!move)
            return;
        removeChildNode(clip ? static_cast<QSGNode*>(clip) : move);
        delete image;
        delete fade;
        delete move;
        delete clip;
        clip = nullptr;
        move = nullptr;
        fade = nullptr;
        image = nullptr;
    }
    ~FrameNode() override { clear(); }
};

} // namespace

void SdqFullPageFrame::setComposer(Composer composer)
{
    composerSlot() = std::move(composer);
}

void SdqFullPageFrame::setFailureReporter(FailureReporter reporter)
{
    reporterSlot() = std::move(reporter);
}

SdqFullPageFrame::SdqFullPageFrame(QQuickItem* parent)
    : SdqFullPageFrame(Clock::system(), parent)
{
}

SdqFullPageFrame::SdqFullPageFrame(Clock& clock, QQuickItem* parent)
    : QQuickItem(parent)
    , m_clock(clock)
    , m_raster(std::make_unique<MushafPageRasterSlot>(clock))
{
    // Without this flag the scene graph would never call updatePaintNode.
    setFlag(ItemHasContents);
    m_rasterView = new MushafRasterViewAttached(this);
    connect(m_rasterView, &MushafRasterViewAttached::settledChanged, this, &SdqFullPageFrame::rebuild);
    // With no picture held there is no raster to replace, so the invalidation is ignored.
    connect(&MushafRasterInvalidation::instance(), &MushafRasterInvalidation::changed, this, [this] {
        if (m_picture)
            rebuild();
    });
    connect(&SdqFullPageArt::instance(), &SdqFullPageArt::revisionChanged, this, &SdqFullPageFrame::frameArtChanged);
}

SdqFullPageFrame::~SdqFullPageFrame()
{
    m_raster->dispose();
    m_picture.reset();
}

// While QML is still assigning the initial properties maybeLoad refuses to run, so this call
// starts one composition for the whole set instead of one for each setter.
void SdqFullPageFrame::componentComplete()
{
    QQuickItem::componentComplete();
    maybeLoad();
}

void SdqFullPageFrame::setPage(int page)
{
    if (page == m_page)
        return;
    m_page = page;
    emit pageChanged();
    subjectChanged();
}

// A variant of another type converts to a null pointer, which clears the geometry.
void SdqFullPageFrame::setGeometryValue(const QVariant& value)
{
    setGeometry(value.value<SdqFullPageGeometryPtr>());
}

void SdqFullPageFrame::setGeometry(SdqFullPageGeometryPtr geometry)
{
    if (geometry == m_geometry)
        return;
    // Worked out before the member is replaced. A new geometry object with an equal layout needs
    // only a repaint; a changed layout, or a null on either side, also lifts the block on a failed
    // key.
    const bool layoutMoved = !m_geometry || !geometry || m_geometry->layout() != geometry->layout();
    m_geometry = std::move(geometry);
    emit geometryChanged();
    if (layoutMoved) {
        m_failedKey.clear();
        maybeLoad();
    }
    rebuild();
}

void SdqFullPageFrame::setPalette(const MushafPalette& palette)
{
    if (palette == m_palette)
        return;
    m_palette = palette;
    emit paletteChanged();
    subjectChanged();
}

// Going from 0 to 0.1 crosses the threshold and polishes; going from 0.1 to 0.2 with an image at
// hand only repaints. Returning to 0 does not drop the picture, which happens only when the page
// or palette changes at rest.
void SdqFullPageFrame::setT(double t)
{
    if (t == m_t)
        return;
    const bool wasShown = m_t > 0;
    m_t = t;
    emit tChanged();
    // A tick moves the nodes; the snapshot is chosen again only when the frame appears.
    if (wasShown != (t > 0) || !m_image)
        polish();
    update();
    maybeLoad();
}

void SdqFullPageFrame::setAlways(bool always)
{
    if (always == m_always)
        return;
    m_always = always;
    emit alwaysChanged();
    maybeLoad();
}

// Only the layout is compared. After a change of page or palette the former picture therefore
// stays on a visible frame until its successor arrives, while one composed for another layout is
// withheld.
SdqFramePicture SdqFullPageFrame::shownPicture() const
{
    if (!m_picture || !m_geometry || !m_loadedLayout || *m_loadedLayout != m_geometry->layout())
        return nullptr;
    return m_picture;
}

QString SdqFullPageFrame::keyFor(const SdqFrameInks& inks, const SdqFrameLayout& layout) const
{
    // The two keys go in through a single arg call, so a percent sign inside the first is not
    // taken for a place marker.
    return QStringLiteral("%1|%2|%3").arg(m_page).arg(inks.key(), layout.key());
}

// Cheap to call at any time: it returns unless the frame is needed, the placement is framed, and
// the key is neither loaded, pending nor failed.
void SdqFullPageFrame::maybeLoad()
{
    if (!isComponentComplete() || (m_t <= 0 && !m_always) || !m_geometry || !m_geometry->placement().framed)
        return;
    const SdqFrameInks inks = sdqFrameInks(m_palette);
    const SdqFrameLayout layout = m_geometry->layout();
    const QString key = keyFor(inks, layout);
    if (key == m_loadedKey || key == m_pendingKey || key == m_failedKey)
        return;
    // Set before the composition is asked for, since the callback recognises its own request by
    // this key.
    m_pendingKey = key;
    const int page = m_page;
    const QFuture<SdqFramePicture> composed = composerSlot() ? composerSlot()(page, inks, layout)
                                                             : SdqFullPageArt::instance().composite(page, inks, layout);
    // Key, layout and page are captured by value, because the members may have moved on when the
    // result arrives.
    whenFinished(this, composed, [key, layout, page](SdqFullPageFrame& self, QFuture<SdqFramePicture> done) {
        SdqFramePicture picture;
        QString error;
        try {
            done.waitForFinished(); // rethrows the composition's failure
            // A future that ended without a result counts as a failure, unlike a null picture,
            // which is a valid answer.
            if (done.resultCount() > 0)
                picture = done.result();
            else
                error = QStringLiteral("no picture");
        } catch (...) {
            error = exceptionText(std::current_exception());
        }
        // Superseded, or dropped at rest: thrown away.
        if (self.m_pendingKey != key)
            return;
        self.m_pendingKey.clear();
        // A failure leaves the held picture and its key as they are, so what was drawn before
        // stays.
        if (!error.isEmpty()) {
            // Asked again only for another page, palette, layout or frame art, never per tick.
            self.m_failedKey = key;
            const QString context = QStringLiteral("drawing the full printed page of %1").arg(page);
            if (reporterSlot())
                reporterSlot()(context, error);
            else
                debugLog(u"mushaf: ", context + QStringLiteral(": ") + error);
            return;
        }
        // None (no framed placement) is an answer too: its key is kept so the ticks of t that
        // follow do not compose the page again.
        self.m_picture = std::move(picture);
        // Picture, key and layout are all in place before the signal, so a handler calling
        // shownPicture finds them in step.
        self.m_loadedKey = key;
        self.m_loadedLayout = layout;
        emit self.pictureChanged();
        self.rebuild();
    });
}

void SdqFullPageFrame::dropPicture()
{
    const bool had = bool(m_picture);
    m_picture.reset();
    m_loadedKey.clear();
    m_loadedLayout.reset();
    // The running composition is not cancelled. Its callback finds another key and discards the
    // result, unless the same key has been asked for again.
    m_pendingKey.clear();
    m_raster->drop();
    m_direct = QImage();
    m_directPicture.reset();
    if (had)
        emit pictureChanged();
    rebuild();
}

// A picture already held keeps its key and is not composed again; only failures and empty answers
// get another try.
void SdqFullPageFrame::frameArtChanged()
{
    m_failedKey.clear();
    if (m_loadedKey.size() && !m_picture)
        m_loadedKey.clear(); // an answer of none may have another answer under the new art
    maybeLoad();
}

// At rest without always, the picture is dropped and maybeLoad returns at once. Otherwise the old
// picture stays while the new one is composed.
void SdqFullPageFrame::subjectChanged()
{
    m_failedKey.clear();
    if (m_t <= 0 && !m_always)
        dropPicture();
    maybeLoad();
}

// Both calls are needed: the polish chooses the image, and the update makes the scene graph call
// updatePaintNode to show it.
void SdqFullPageFrame::rebuild()
{
    polish();
    update();
}

double SdqFullPageFrame::opacityNow() const
{
    return m_t > 0 ? sdqFrameOpacity(m_t) : 0.0;
}

QMatrix4x4 SdqFullPageFrame::transformNow() const
{
    return m_geometry ? m_geometry->frameTransform(m_t).toMatrix4() : QMatrix4x4();
}

// Chooses the image for the next frames: none when hidden or without a fitting picture, else a
// snapshot, else the picture drawn directly.
void SdqFullPageFrame::updatePolish()
{
    m_image.reset();
    m_imageIsSnapshot = false;
    const SdqFramePicture picture = shownPicture();
    if (!picture || !(m_t > 0)) {
        // At rest with the picture still held, the direct image is kept, so the frame can reappear
        // without drawing it again.
        if (!picture) {
            m_direct = QImage();
            m_directPicture.reset();
        }
        return;
    }
    const QRectF full = m_geometry->fullRect();
    // Written as a negated comparison so that a NaN size is turned away too.
    if (!(full.width() > 0 && full.height() > 0))
        return;
    QQuickWindow* w = window();
    const double dpr = w ? w->effectiveDevicePixelRatio() : 1.0;
    const double zoom = m_rasterView ? m_rasterView->settled().zoom() : 1.0;
    const QSizeF pictureSize(m_geometry->layout().size());
    const double scale = mushafRasterScale(full.size(), dpr, zoom);
    if (scale > 0) {
        if (std::optional<QImage> snapshot = m_raster->imageFor(picture, pictureSize, full.size(), scale)) {
            m_image = std::move(snapshot);
            m_imageIsSnapshot = true;
            m_direct = QImage();
            m_directPicture.reset();
            return;
        }
    }
    // Until a snapshot is verified: the picture drawn directly, once, at the resting resolution.
    const double s = mushafRasterScale(full.size(), dpr, 1);
    // A side is at least one pixel: 0.4 rounds to 0 and is lifted to 1. Zoom is left out of the
    // scale, so zooming does not redraw this image.
    const QSize pixels(std::max(1, int(std::lround(full.width() * s))), std::max(1, int(std::lround(full.height() * s))));
    if (m_directPicture != picture || m_direct.size() != pixels) {
        try {
            m_direct = mushafRasterise({picture, pictureSize, full.size(), QRectF(QPointF(), full.size()), pixels, nullptr});
            m_directPicture = picture;
        } catch (...) {
            debugLog(u"mushaf: ", QStringLiteral("drawing the full printed page of %1 failed: %2")
                                      .arg(m_page)
                                      .arg(exceptionText(std::current_exception())));
            // The null image leaves m_image unset, so nothing is drawn, and forgetting the picture
            // lets the next polish try again.
            m_direct = QImage();
            m_directPicture.reset();
        }
    }
    // The copy shares its pixels and cache key with m_direct, so later polishes do not cause
    // another upload.
    if (!m_direct.isNull())
        m_image = m_direct;
}

// Runs during the scene graph's sync, while the GUI thread is blocked, which is why it may read
// the item's members. The root is returned even when empty and comes back as old.
QSGNode* SdqFullPageFrame::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    auto* root = static_cast<FrameNode*>(old);
    if (!root)
        root = new FrameNode;
    QQuickWindow* w = window();
    const double opacity = opacityNow();
    DrawState state = DrawState::Nothing;
    if (!w || !m_geometry || !(opacity > 0) || !m_image) {
        // No picture for this layout, or nothing to see: the old texture goes.
        if (!m_image || !shownPicture()) {
            root->clear();
            m_shownKey = 0;
        } else if (root->fade) {
            // The image is still wanted but not visible now, so nodes and texture are kept for its
            // return.
            root->fade->setOpacity(0);
        }
    } else {
        // A spread leaf's frame stays on its side of the spine; a single leaf's needs no clip
        // of its own (and a clip node of the whole plane would undo the ones above it under
        // the software renderer).
        const bool clipped = m_geometry->spineX().has_value();
        // Gaining or losing the clip changes the parent of the transform node, so the small tree
        // is built anew.
        if (root->move && clipped != (root->clip != nullptr))
            root->clear();
        const bool fresh = !root->move;
        if (fresh) {
            root->move = new QSGTransformNode;
            root->fade = new QSGOpacityNode;
            root->image = w->createImageNode();
            root->image->setOwnsTexture(true);
            root->image->setFiltering(QSGTexture::Linear);
            root->move->appendChildNode(root->fade);
            root->fade->appendChildNode(root->image);
            if (clipped) {
                root->clip = new QSGClipNode;
                root->clip->setIsRectangular(true);
                root->clipGeometry = std::make_unique<QSGGeometry>(QSGGeometry::defaultAttributes_Point2D(), 4);
                root->clip->setGeometry(root->clipGeometry.get());
                // The clip lies above the transform, so its rectangle is in the item's coordinates
                // and stays put while the frame moves.
                root->clip->appendChildNode(root->move);
            }
        }
        if (root->clip) {
            // Within the leaf too: under the software renderer this clip takes the place of the
            // ones above it rather than narrowing them.
            const QRectF clip = m_geometry->paintBounds().intersected(boundingRect());
            if (root->clip->clipRect() != clip) {
                // Rectangle and vertices describe the same clip and have to change together, since
                // a renderer may use either one.
                root->clip->setClipRect(clip);
                QSGGeometry::updateRectGeometry(root->clipGeometry.get(), clip);
                root->clip->markDirty(QSGNode::DirtyGeometry);
            }
        }
        root->move->setMatrix(transformNow());
        root->fade->setOpacity(opacity);
        // A texture is uploaded only for new nodes or another image. Setting m_shownKey to 0
        // elsewhere forces an upload here.
        if (fresh || m_shownKey != m_image->cacheKey() || !root->image->texture()) {
            root->image->setTexture(w->createTextureFromImage(*m_image));
            m_shownKey = m_image->cacheKey();
        }
        root->image->setRect(m_geometry->fullRect());
        if (fresh)
            root->appendChildNode(root->clip ? static_cast<QSGNode*>(root->clip) : root->move);
        state = m_imageIsSnapshot ? DrawState::Snapshot : DrawState::Picture;
    }
    // The signal is queued to the item's own thread, as this code may run on the render thread.
    // Several frames can queue the same state before the first call runs, hence the second
    // comparison.
    if (state != m_drawState) {
        QMetaObject::invokeMethod(this, [this, state] {
            if (state == m_drawState)
                return;
            m_drawState = state;
            emit drawStateChanged();
        }, Qt::QueuedConnection);
    }
    return root;
}

void SdqFullPageFrame::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        rebuild();
}

// A texture belongs to one window's scene graph, so a change of scene forgets the uploaded key. A
// change of pixel ratio alters the raster size and needs a new polish.
void SdqFullPageFrame::itemChange(ItemChange change, const ItemChangeData& data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange) {
        m_shownKey = 0;
        if (data.window)
            rebuild();
    } else if (change == ItemDevicePixelRatioHasChanged) {
        rebuild();
    }
}

void SdqFullPageFrame::releaseResources()
{
    m_shownKey = 0;
}

} // namespace sq
