/*
 * Joins the tour's state to Qt Quick: window size, frames and input go into GuideOverlayState, and
 * the QML properties and painters read back the GuideFrame it holds. start() creates the state;
 * before that the accessors answer defaults and the handlers have nothing to drive. Each onFrame
 * ticks the state, announces the frame and asks for another until the tour has finished. Pointers
 * take two paths: those on the layer arrive as item events and may become taps, while those in the
 * hole are watched by a filter on the window and still travel on.
 */
#include "core/guide/guide_overlay.h"

#include "core/kit/fa_font.h"
#include "core/platform/test_mode.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtQuick/QQuickWindow>

namespace sq {

namespace {

const GuideFrame& emptyFrame()
{
    // Static, so the reference frame() hands out before start() stays valid.
    static const GuideFrame f;
    return f;
}

constexpr double kLayerTapSlop = 18;

} // namespace

GuideOverlay::GuideOverlay(QQuickItem* parent)
    : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::AllButtons);
    setAcceptTouchEvents(true);
    setFlag(ItemIsFocusScope, true);
    setActiveFocusOnTab(false);
}

GuideOverlay::~GuideOverlay()
{
    // Needed here because the base destructor no longer reaches this class's itemChange; the
    // filter and the frame connection are dropped while the members still exist.
    attachWindow(nullptr);
}

void GuideOverlay::start(const GuideTour& tour, int fromStep, Clock& clock)
{
    // Only the first call counts; a second one keeps the running tour.
    if (m_state)
        return;
    m_state = std::make_unique<GuideOverlayState>(tour, clock);
    // Connected before open(), so that a signal sent while opening is not lost.
    connect(m_state.get(), &GuideOverlayState::stepChanged, this, &GuideOverlay::stepChanged);
    connect(m_state.get(), &GuideOverlayState::done, this, &GuideOverlay::finished);
    if (window())
        m_state->setWindowSize(window()->size());
    emit stepChanged();
    if (isTestMode()) {
        bool ok = false;
        const double held = qEnvironmentVariable("SQ_GALLERY_TOUR_HINT").toDouble(&ok);
        if (ok)
            m_state->holdHint(std::clamp(held, 0.0, 1.0));
    }
    // The window size and a held hint are set before this, so the state opens with both known.
    m_state->open(fromStep);
    setFocus(true);
    forceActiveFocus(Qt::OtherFocusReason);
    // Computes a first frame at once instead of waiting for the window's next animation step.
    onFrame();
}

const GuideFrame& GuideOverlay::frame() const
{
    return m_state ? m_state->frame() : emptyFrame();
}

QString GuideOverlay::title() const
{
    // The count is checked first because a tour without steps has no current step to read.
    return m_state && count() ? m_state->step().title : QString();
}

QString GuideOverlay::body() const
{
    return m_state && count() ? m_state->step().body : QString();
}

int GuideOverlay::iconGlyph() const
{
    return m_state && count() ? m_state->step().icon.codePoint : 0;
}

bool GuideOverlay::iconRegular() const
{
    if (!m_state || !count() || !m_state->step().icon.regular)
        return false;
    // The free regular face lacks many glyphs; those draw from the solid face.
    const QString family = FaFont::instance()->regularFamily();
    if (family.isEmpty())
        return false;
    QFont font(family);
    font.setStyleName(QStringLiteral("Regular"));
    // Asked by code point, since an icon's value need not fit one UTF-16 unit.
    return QFontMetricsF(font).inFontUcs4(uint(m_state->step().icon.codePoint));
}

QString GuideOverlay::primaryLabel() const
{
    if (!m_state || !count())
        return {};
    // Tested before last(), so a tour of one step without a target is labelled as a start, not as
    // an end.
    if (index() == 0 && !m_state->step().hasTarget())
        return QStringLiteral("ابدأ الجولة");
    return last() ? QStringLiteral("تم") : QStringLiteral("التالي");
}

void GuideOverlay::next()
{
    if (m_state)
        m_state->next();
}

void GuideOverlay::back()
{
    if (m_state)
        m_state->back();
}

void GuideOverlay::skip()
{
    if (m_state)
        m_state->close();
}

double GuideOverlay::cardWidth() const
{
    return guideCardWidth(width());
}

QPointF GuideOverlay::cardPosition(double cardWidth, double cardHeight) const
{
    // Desktop windows have no safe-area insets.
    return guideCardPlacement(size(), QSizeF(cardWidth, cardHeight), frame().cardTarget, 0, 0);
}

void GuideOverlay::setCardSize(QSizeF size)
{
    if (size == m_cardSize)
        return;
    m_cardSize = size;
    // cardPlace depends on the size and is announced by frameChanged. Equal sizes return above, so
    // a card that reports the same size again causes no new round of bindings.
    emit frameChanged();
}

void GuideOverlay::tickNow()
{
    onFrame();
}

void GuideOverlay::holdHint(double x)
{
    if (m_state)
        m_state->holdHint(x);
}

bool GuideOverlay::contains(const QPointF& point) const
{
    // The hole is in scene coordinates, the point in the item's own. Answering false makes Qt
    // Quick's hit test go on to the items beneath.
    if (const auto& hole = frame().hole; hole && hole->contains(mapToScene(point)))
        return false;
    return QQuickItem::contains(point);
}

void GuideOverlay::keyPressEvent(QKeyEvent* event)
{
    if (m_state)
        m_state->keyPressed(event->key(), event->isAutoRepeat());
    // Accepted even when the state has no use for the key; otherwise it would pass on to the
    // parent items.
    event->accept();
}

void GuideOverlay::keyReleaseEvent(QKeyEvent* event)
{
    event->accept();
}

void GuideOverlay::mousePressEvent(QMouseEvent* event)
{
    m_pressed = true;
    m_pressAt = event->scenePosition();
    // Accepting makes this item the mouse grabber, which is what brings the matching release here.
    event->accept();
}

void GuideOverlay::mouseReleaseEvent(QMouseEvent* event)
{
    // Press (100, 100) and release (110, 110) are about 14 apart and count as a tap; a release at
    // (100, 120) is 20 away and does not.
    if (m_pressed && QLineF(m_pressAt, event->scenePosition()).length() <= kLayerTapSlop && m_state)
        m_state->layerTapped();
    m_pressed = false;
    event->accept();
}

void GuideOverlay::touchEvent(QTouchEvent* event)
{
    // A touch is a tap when one finger lifts near where it went down.
    if (event->type() == QEvent::TouchBegin && !event->points().isEmpty()) {
        m_pressed = true;
        m_pressAt = event->points().first().scenePosition();
    } else if (event->type() == QEvent::TouchEnd && m_pressed && !event->points().isEmpty()) {
        if (QLineF(m_pressAt, event->points().first().scenePosition()).length() <= kLayerTapSlop && m_state)
            m_state->layerTapped();
        m_pressed = false;
    } else if (event->type() == QEvent::TouchCancel) {
        m_pressed = false;
    }
    // An accepted touch keeps delivering its updates and end here, and Qt makes no mouse event
    // from it, which would count the same tap again.
    event->accept();
}

void GuideOverlay::itemChange(ItemChange change, const ItemChangeData& value)
{
    // The window in the change data is null when the item leaves its scene, which detaches.
    if (change == ItemSceneChange)
        attachWindow(value.window);
    QQuickItem::itemChange(change, value);
}

void GuideOverlay::attachWindow(QQuickWindow* window)
{
    // Moves the filter and the frame connection from the old window to the new one. m_window is a
    // QPointer, so a window already destroyed is not touched.
    if (m_window == window)
        return;
    if (m_window) {
        m_window->removeEventFilter(this);
        disconnect(m_frameConnection);
    }
    m_window = window;
    if (!window)
        return;
    window->installEventFilter(this);
    GuideTargets::setWindow(window);
    // afterAnimating is emitted on the GUI thread, so the state is ticked there, after the
    // animations have advanced and before the frame is drawn. The connection is kept so that only
    // it is cut on detaching.
    m_frameConnection = connect(window, &QQuickWindow::afterAnimating, this, &GuideOverlay::onFrame);
    // A window with nothing to redraw emits no afterAnimating; this request sets the frame loop
    // going.
    window->update();
}

// Only observes: it returns false on each path, so the window still delivers the event. The state
// therefore hears of a pointer before the application's items do.
bool GuideOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window || !m_state)
        return false;
    const auto inHole = [this](QPointF scenePos) {
        const auto& hole = frame().hole;
        return hole && hole->contains(scenePos);
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* e = static_cast<QMouseEvent*>(event);
        // The mouse goes by pointer id -1, touch points by their own ids.
        if (inHole(e->scenePosition()))
            m_state->holePointerDown(-1, e->scenePosition());
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto* e = static_cast<QMouseEvent*>(event);
        // Passed on wherever it happens, because a press that began in the hole may end outside
        // it.
        m_state->holePointerUp(-1, e->scenePosition());
        break;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        const auto* e = static_cast<QTouchEvent*>(event);
        for (const QEventPoint& p : e->points()) {
            if (p.state() == QEventPoint::Pressed && inHole(p.scenePosition()))
                m_state->holePointerDown(p.id(), p.scenePosition());
            else if (p.state() == QEventPoint::Released || event->type() == QEvent::TouchCancel)
                m_state->holePointerUp(p.id(), p.scenePosition(), event->type() == QEvent::TouchCancel);
        }
        break;
    }
    default:
        break;
    }
    return false;
}

void GuideOverlay::onFrame()
{
    if (!m_state)
        return;
    if (window())
        m_state->setWindowSize(window()->size());
    m_state->tick();
    emit frameChanged();
    // Keeps the loop alive, since a still scene would not draw by itself; once the state has
    // finished, no more frames are asked for.
    if (window() && !m_state->finished())
        window()->update();
}

// --- painters ------------------------------------------------------------------------------

GuideSpotlight::GuideSpotlight(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
}

void GuideSpotlight::setOverlay(GuideOverlay* overlay)
{
    if (m_overlay == overlay)
        return;
    // The former overlay must be cut off, or its frames would go on repainting this item.
    if (m_overlay)
        disconnect(m_overlay, nullptr, this, nullptr);
    m_overlay = overlay;
    if (overlay)
        connect(overlay, &GuideOverlay::frameChanged, this, [this] { update(); });
    emit changed();
    update();
}

void GuideSpotlight::setScrim(const QColor& c)
{
    if (m_scrim == c)
        return;
    m_scrim = c;
    emit changed();
    update();
}

void GuideSpotlight::setAccent(const QColor& c)
{
    if (m_accent == c)
        return;
    m_accent = c;
    emit changed();
    update();
}

void GuideSpotlight::paint(QPainter* painter)
{
    // m_overlay is a QPointer and turns null when the overlay is destroyed; nothing is painted
    // then.
    if (!m_overlay)
        return;
    paintGuideSpotlight(*painter, size(), m_overlay->frame(), m_scrim, m_accent);
}

GuideTouchPainter::GuideTouchPainter(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
}

void GuideTouchPainter::setField(double& field, double v)
{
    // A hint's values stand still for much of a cycle, for instance a tap's press at 0 from 0.42
    // on; equal values cost no repaint.
    if (field == v)
        return;
    field = v;
    emit changed();
    update();
}

void GuideTouchPainter::setAccent(const QColor& c)
{
    if (m_accent == c)
        return;
    m_accent = c;
    emit changed();
    update();
}

void GuideTouchPainter::paint(QPainter* painter)
{
    // Drawn around the item's centre, so the pose's point is not used here and the item itself has
    // to be moved to it.
    paintGuideTouch(*painter, QPointF(width() / 2, height() / 2), m_touch, m_accent);
}

} // namespace sq
