#include "features/quran/page_view/libyan_mushaf_vector_page.h"

#include "core/platform/debug_log.h"
#include "core/platform/error.h"
#include "core/schedule/idle_scheduler.h"
#include "packages/mushaf_share/inks.h"

#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGImageNode>
#include <QtQuick/QSGNode>
#include <QtQuick/QSGRectangleNode>

#include <cmath>

namespace sq {

namespace {

// Continuations of page loads run here, not on the view: a handle that arrives after its
// view has gone must still be released.
QObject& loadContext()
{
    static QObject* context = new QObject; // lives for the process
    return *context;
}

// A transform node (always the identity) rather than a plain one: the software renderer
// places children added later from the state it recorded for their parent, and it records
// none for plain nodes, so a snapshot arriving after the first frame would lose the item's
// place and zoom.
class PageNode : public QSGTransformNode
{
public:
    QSGRectangleNode* paper = nullptr;
    QSGImageNode* page = nullptr;
    QSGImageNode* crop = nullptr;
};

template <class Node>
void removeChild(PageNode* root, Node*& child)
{
    if (!child)
        return;
    root->removeChildNode(child);
    delete child;
    child = nullptr;
}

void showImage(QQuickWindow* window, PageNode* root, QSGImageNode*& node, const QImage& image, const QRectF& rect,
               qint64& shownKey)
{
    const bool fresh = !node;
    if (fresh) {
        node = window->createImageNode();
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
    }
    if (fresh || shownKey != image.cacheKey() || !node->texture()) {
        node->setTexture(window->createTextureFromImage(image));
        shownKey = image.cacheKey();
    }
    node->setRect(rect);
    // A node joins the tree only once it has its texture and place.
    if (fresh)
        root->appendChildNode(node);
}

} // namespace

LibyanMushafVectorPage::LibyanMushafVectorPage(QQuickItem* parent)
    : LibyanMushafVectorPage(Clock::system(), parent)
{
}

LibyanMushafVectorPage::LibyanMushafVectorPage(Clock& clock, QQuickItem* parent)
    : QQuickItem(parent)
    , m_clock(clock)
    , m_pageSlot(std::make_unique<MushafPageRasterSlot>(clock))
    , m_cropSlot(std::make_unique<MushafPageRasterSlot>(clock))
{
    setFlag(ItemHasContents);
    m_rasterView = new MushafRasterViewAttached(this);
    connect(m_rasterView, &MushafRasterViewAttached::settledChanged, this, &LibyanMushafVectorPage::rebuild);
    connect(&MushafRasterInvalidation::instance(), &MushafRasterInvalidation::changed, this, [this] {
        if (m_ref)
            rebuild();
    });
}

LibyanMushafVectorPage::~LibyanMushafVectorPage()
{
    m_retry.cancel();
    m_warmTimer.cancel();
    unwatchResidency();
    m_pageSlot->dispose();
    m_cropSlot->dispose();
    if (m_ref)
        m_ref->release();
    m_ref.reset();
}

void LibyanMushafVectorPage::setAsset(const QString& asset)
{
    if (asset == m_asset)
        return;
    m_asset = asset;
    emit assetChanged();
    if (isComponentComplete())
        fieldsChanged(true);
}

void LibyanMushafVectorPage::setPalette(const MushafPalette& palette)
{
    if (palette == m_palette)
        return;
    m_palette = palette;
    emit paletteChanged();
    if (isComponentComplete())
        fieldsChanged(false);
    rebuild(); // the paper colour of an empty box
}

void LibyanMushafVectorPage::setParked(bool parked)
{
    if (parked == m_parked)
        return;
    m_parked = parked;
    emit parkedChanged();
    if (!parked) {
        m_attempts = 0;
        if (isComponentComplete())
            resolve();
        return;
    }
    // Loads on their way, retries, the idle warm-up and the wait for residency end here; the
    // snapshots leave the budget, and the next sync takes the textures out of the scene graph.
    ++m_generation;
    m_retry.cancel();
    ++m_warmGeneration;
    m_warmTimer.cancel();
    unwatchResidency();
    m_pageSlot->drop();
    m_cropSlot->drop();
    adopt(std::nullopt);
}

void LibyanMushafVectorPage::componentComplete()
{
    QQuickItem::componentComplete();
    resolve();
}

void LibyanMushafVectorPage::fieldsChanged(bool assetChanged)
{
    if (assetChanged)
        adopt(std::nullopt);
    m_attempts = 0;
    resolve();
}

void LibyanMushafVectorPage::resolve()
{
    const LibyanMushafInks inks = libyanMushafInks(m_palette);
    const int g = ++m_generation;
    if (m_asset.isEmpty() || m_parked)
        return;
    if (std::optional<MushafPageRef> ref = LibyanMushafSvg::acquireNow(m_asset, inks)) {
        adopt(std::move(ref));
        m_attempts = 0;
        return;
    }
    QPointer<LibyanMushafVectorPage> self(this);
    LibyanMushafSvg::acquire(m_asset, inks).then(&loadContext(), [self, g](QFuture<MushafPageRef> future) {
        MushafPageRef ref;
        try {
            ref = future.result();
        } catch (const MushafCompileDropped&) {
            if (self && self->m_generation == g)
                self->watchResidency(); // waits for the page to become resident some other way
            return;
        } catch (...) {
            if (!self || self->m_generation != g)
                return;
            debugLog(QStringLiteral("mushaf: "), QStringLiteral("page load failed: ") + exceptionText(std::current_exception()));
            self->watchResidency();
            self->m_attempts += 1;
            if (self->m_attempts >= kMaxAttempts)
                return;
            self->m_retry.cancel();
            self->m_retry = self->m_clock.singleShot(self->m_attempts * kRetryStepMs, self, [self, g] {
                if (self && self->m_generation == g)
                    self->resolve();
            });
            return;
        }
        if (!self || self->m_generation != g) {
            ref.release();
            return;
        }
        self->adopt(ref);
        self->m_attempts = 0;
    });
}

void LibyanMushafVectorPage::adopt(std::optional<MushafPageRef> ref)
{
    const bool had = m_ref.has_value();
    std::optional<MushafPageRef> old = std::exchange(m_ref, std::move(ref));
    if (old)
        old->release();
    if (m_ref) {
        unwatchResidency();
        warmSnapshotWhenIdle();
    }
    rebuild();
    if (had != m_ref.has_value())
        emit hasPictureChanged();
}

void LibyanMushafVectorPage::watchResidency()
{
    if (m_watching)
        return;
    m_watching = connect(LibyanMushafSvg::state(), &LibyanMushafSvgState::residencyChanged, this,
                         &LibyanMushafVectorPage::onResidencyChanged);
}

void LibyanMushafVectorPage::unwatchResidency()
{
    if (m_watching)
        disconnect(m_watching);
    m_watching = {};
}

void LibyanMushafVectorPage::onResidencyChanged()
{
    if (m_asset.isEmpty() || m_parked)
        return;
    // A page still drawing another palette's picture (its own acquire was dropped) takes this
    // palette's as soon as the cache has it.
    const LibyanMushafInks inks = libyanMushafInks(m_palette);
    if (m_ref && m_ref->key() == LibyanMushafSvg::cacheKeyFor(m_asset, inks))
        return;
    if (std::optional<MushafPageRef> ref = LibyanMushafSvg::acquireNow(m_asset, inks)) {
        adopt(std::move(ref));
        m_attempts = 0;
    }
}

MushafPageSnapshotPainter LibyanMushafVectorPage::painter() const
{
    MushafPageSnapshotPainter p;
    if (m_ref) {
        p.picture = m_ref->picture();
        p.pictureSize = m_ref->size();
    }
    p.pageSlot = m_pageSlot.get();
    p.cropSlot = m_cropSlot.get();
    p.devicePixelRatio = m_devicePixelRatio;
    p.settled = m_settled;
    QPointer<const LibyanMushafVectorPage> self(this);
    p.visibleRect = [self]() -> std::optional<QRectF> { return self ? self->visibleLocalRect() : std::nullopt; };
    return p;
}

void LibyanMushafVectorPage::warmSnapshotWhenIdle()
{
    const int w = ++m_warmGeneration;
    QPointer<LibyanMushafVectorPage> self(this);
    auto warm = [self, w] {
        if (!self || self->m_warmGeneration != w)
            return;
        self->m_warmTimer.cancel();
        if (self->m_ref && self->m_devicePixelRatio > 0 && self->width() > 0 && self->height() > 0)
            self->painter().prepare(self->size());
    };
    IdleScheduler::instance().runWhenIdle(this, warm);
    m_warmTimer.cancel();
    m_warmTimer = m_clock.singleShot(kWarmWithinMs, this, warm);
}

std::optional<QRectF> LibyanMushafVectorPage::visibleLocalRect() const
{
    if (!window() || !(width() > 0 && height() > 0) || !(m_screenSize.width() > 0 && m_screenSize.height() > 0))
        return std::nullopt;
    return mapRectFromScene(QRectF(QPointF(), m_screenSize)).intersected(boundingRect());
}

void LibyanMushafVectorPage::rebuild()
{
    polish();
    update();
}

bool LibyanMushafVectorPage::overlapsWindow() const
{
    QQuickWindow* w = window();
    if (!w || !isVisible() || !(width() > 0 && height() > 0))
        return false;
    // Half a pixel at least: a neighbour laid edge to edge with the view is out.
    const QRectF on = mapRectToScene(boundingRect()).intersected(QRectF(QPointF(), QSizeF(w->size())));
    return on.width() > 0.5 && on.height() > 0.5;
}

void LibyanMushafVectorPage::notePlaceInWindow()
{
    const bool in = overlapsWindow();
    if (in == m_inWindow)
        return;
    m_inWindow = in;
    // Coming in, the frame being made shows the page (its snapshot, or the picture drawn now
    // if none is ready); leaving, it takes the textures out.
    if (in)
        makePlan();
    update();
}

void LibyanMushafVectorPage::updatePolish()
{
    m_inWindow = overlapsWindow();
    makePlan();
}

void LibyanMushafVectorPage::makePlan()
{
    Plan plan;
    plan.paperColour = m_palette.paper();
    if (!m_ref || !(width() > 0 && height() > 0)) {
        m_plan = plan;
        m_planPicture.reset();
        m_direct = QImage();
        m_directPicture.reset();
        return;
    }
    plan.paper = false;
    plan.asset = m_asset;
    QQuickWindow* w = window();
    m_devicePixelRatio = w ? w->effectiveDevicePixelRatio() : 1.0;
    m_settled = m_rasterView ? m_rasterView->settled() : MushafSettledView();
    m_screenSize = w ? QSizeF(w->size()) : QSizeF();
    const MushafPageSnapshotPainter p = painter();
    const double resting = mushafRasterScale(size(), m_devicePixelRatio, 1);
    const bool shownIsThisPage = m_shownPageKey != 0 && m_shownPageAsset == m_asset;
    // Outside the window nothing is drawn on this thread: the snapshots are made on the
    // rasteriser's, and a view that comes in before they are ready draws then.
    if (m_inWindow && !shownIsThisPage && mushafRasterScale(size(), m_devicePixelRatio, m_settled.zoom()) == resting
        && !m_pageSlot->holds(p.picture, size(), resting)) {
        // Nothing of this page on screen yet, and the snapshot it wants is the drawing it needs now:
        // draw it once, here, and let the slot take it rather than drawing the page again.
        drawDirectly(p, resting);
        if (m_directPicture == p.picture)
            m_pageSlot->offer(p.picture, p.pictureSize, size(), resting, m_direct);
    }
    const MushafPreparedSnapshot prepared = p.prepare(size());
    m_planPicture = p.picture;

    if (prepared.pageImage) {
        plan.page = prepared.pageImage;
        plan.pageIsSnapshot = true;
        m_direct = QImage();
        m_directPicture.reset();
    } else if (shownIsThisPage && m_pageSlot->holdsImage()) {
        // A snapshot is being made: what is on screen stays until it is ready, so a palette
        // switch or a new zoom never shows an empty frame. Another page's picture never
        // stands in for this one (a view given a new page draws it at once).
        plan.keepShownPage = true;
    } else if (m_inWindow) {
        // Nothing to show yet: draw the picture itself, once, at the resting resolution.
        drawDirectly(p, resting);
        if (!m_direct.isNull())
            plan.page = m_direct;
    }

    if (prepared.cropImage && prepared.cropRect) {
        plan.crop = prepared.cropImage;
        plan.cropRect = prepared.cropRect;
    } else if (m_cropSlot->holdsImage() && m_shownCropKey != 0 && m_shownCropPicture == p.picture) {
        plan.keepShownCrop = true;
    }
    m_plan = plan;
}

void LibyanMushafVectorPage::drawDirectly(const MushafPageSnapshotPainter& p, double scale)
{
    const QSize pixels(int(std::lround(width() * scale)), int(std::lround(height() * scale)));
    if (m_directPicture == p.picture && m_direct.size() == pixels)
        return;
    try {
        m_direct = mushafRasterise({p.picture, p.pictureSize, size(), boundingRect(), pixels, nullptr});
        m_directPicture = p.picture;
    } catch (...) {
        debugLog(QStringLiteral("mushaf: "), QStringLiteral("drawing page failed: ") + exceptionText(std::current_exception()));
        m_direct = QImage();
        m_directPicture.reset();
    }
}

QSGNode* LibyanMushafVectorPage::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    auto* root = static_cast<PageNode*>(old);
    if (!root)
        root = new PageNode;
    QQuickWindow* w = window();
    const Plan& plan = m_plan;
    DrawState state = DrawState::Paper;
    const bool anyPage = !plan.paper && (plan.page || (plan.keepShownPage && root->page));

    // The page and its crop leave the scene graph, with what they showed.
    const auto dropShownPage = [&] {
        removeChild(root, root->page);
        removeChild(root, root->crop);
        m_shownPageKey = m_shownCropKey = 0;
        m_shownPagePicture.reset();
        m_shownPageAsset.clear();
        m_shownCropPicture.reset();
    };
    if (!m_inWindow && anyPage && w) {
        // Outside the window: no texture; the draw state is what the view would show in it.
        dropShownPage();
        removeChild(root, root->paper);
        state = !plan.page ? m_drawState : plan.pageIsSnapshot ? DrawState::Snapshot : DrawState::Picture;
    } else if (!anyPage || !w) {
        dropShownPage();
        const bool fresh = !root->paper && w;
        if (fresh)
            root->paper = w->createRectangleNode();
        if (root->paper) {
            root->paper->setColor(QColor::fromRgba(plan.paperColour));
            root->paper->setRect(boundingRect());
        }
        if (fresh)
            root->prependChildNode(root->paper);
    } else {
        removeChild(root, root->paper);
        if (plan.page) {
            showImage(w, root, root->page, *plan.page, boundingRect(), m_shownPageKey);
            m_shownPagePicture = m_planPicture;
            m_shownPageAsset = plan.asset;
        } else {
            root->page->setRect(boundingRect());
        }
        state = plan.page && !plan.pageIsSnapshot ? DrawState::Picture : DrawState::Snapshot;
        if (plan.crop && plan.cropRect) {
            showImage(w, root, root->crop, *plan.crop, *plan.cropRect, m_shownCropKey);
            m_shownCropPicture = m_planPicture;
        } else if (!(plan.keepShownCrop && root->crop)) {
            removeChild(root, root->crop);
            m_shownCropKey = 0;
            m_shownCropPicture.reset();
        }
    }
    // A node kept from the frame before keeps its texture's size.
    m_pageTextureBytes = !root->page ? 0 : plan.page ? plan.page->sizeInBytes() : m_pageTextureBytes;
    m_cropTextureBytes = !root->crop ? 0 : plan.crop ? plan.crop->sizeInBytes() : m_cropTextureBytes;
    m_textureCount = (root->page ? 1 : 0) + (root->crop ? 1 : 0);
    if (state != m_drawState || state != DrawState::Paper) {
        QMetaObject::invokeMethod(this, [this, state] {
            if (state != m_drawState) {
                m_drawState = state;
                emit drawStateChanged();
            }
            if (state != DrawState::Paper)
                emit pictureDrawn();
        }, Qt::QueuedConnection);
    }
    return root;
}

void LibyanMushafVectorPage::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        rebuild();
}

void LibyanMushafVectorPage::connectWindow(QQuickWindow* window)
{
    for (const QMetaObject::Connection& c : std::as_const(m_windowConnections))
        disconnect(c);
    m_windowConnections.clear();
    if (!window)
        return;
    m_windowConnections.append(connect(window, &QWindow::widthChanged, this, &LibyanMushafVectorPage::rebuild));
    m_windowConnections.append(connect(window, &QWindow::heightChanged, this, &LibyanMushafVectorPage::rebuild));
    m_windowConnections.append(connect(window, &QWindow::screenChanged, this, &LibyanMushafVectorPage::rebuild));
    // After the frame's polish and before its sync, on the UI thread, with every item placed.
    m_windowConnections.append(
        connect(window, &QQuickWindow::afterAnimating, this, &LibyanMushafVectorPage::notePlaceInWindow));
}

void LibyanMushafVectorPage::itemChange(ItemChange change, const ItemChangeData& data)
{
    QQuickItem::itemChange(change, data);
    if (change != ItemSceneChange)
        return;
    connectWindow(data.window);
    // The textures of the old window go with its scene graph.
    m_shownPageKey = m_shownCropKey = 0;
    if (data.window) {
        if (m_ref)
            warmSnapshotWhenIdle();
        rebuild();
    } else {
        ++m_warmGeneration;
        m_warmTimer.cancel();
    }
}

void LibyanMushafVectorPage::releaseResources()
{
    m_shownPageKey = m_shownCropKey = 0;
}

} // namespace sq
