/*
 * Turns a leaf's layout, selection and scroll offset into the state the landscape view binds to.
 * News from the leaf enters through layoutMoved, selectionMoved and pageMoved; these decide
 * whether the side fit is on, drive the spring, and ask for a scroll when the selection's key is
 * new. The spring writes m_t through setSideFit, and the scale, shift, header opacity and content
 * height are derived from it on demand. The view writes its scroll offset back, and the tray
 * geometry is worked out again after each such change.
 */
#include "features/quran/reader/leaf_landscape_scroll.h"

#include "features/quran/tray/ayah_tray_motion.h"

#include <QtCore/QEasingCurve>
#include <QtCore/QPointer>
#include <QtCore/QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace sq {

namespace {

// The side fit's spring from rest, mapped onto the animation's progress.
qreal landscapeSideFitSpring(qreal progress)
{
    return AyahTraySpringCurve(0, LeafLandscapeScroll::kSpringMs).transform(progress);
}

} // namespace

// The ports safeArea, mounted and reducedMotion may be left empty; the others are called without a
// check and must be set.
LeafLandscapeScroll::LeafLandscapeScroll(Ports ports, QObject* parent)
    : QObject(parent)
    , m_ports(std::move(ports))
{
    m_spring = new QVariantAnimation(this);
    m_spring->setDuration(kSpringMs);
    QEasingCurve curve;
    curve.setCustomType(&landscapeSideFitSpring);
    m_spring->setEasingCurve(curve);
    // Setting the start or end value can change the current value of a stopped animation too, so
    // values count only while it runs.
    connect(m_spring, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        if (m_spring->state() == QAbstractAnimation::Running)
            setSideFit(value.toDouble());
    });
    // Lands exactly on 1 or 0, since the curve may end a hair short and headerTakesTaps needs m_t
    // to be back at 0. Calling stop() does not emit finished, so an interrupted spring does not
    // jump.
    connect(m_spring, &QVariantAnimation::finished, this, [this] { setSideFit(m_on ? 1.0 : 0.0); });
}

LeafLandscapeScroll::~LeafLandscapeScroll() = default;

double LeafLandscapeScroll::contentScale() const
{
    if (!m_layout)
        return 1;
    return 1 + (m_layout->sideFitScale - 1) * m_t;
}

double LeafLandscapeScroll::contentShift() const
{
    return m_layout ? m_layout->sideShift * m_t : 0;
}

double LeafLandscapeScroll::headerOpacity() const
{
    return m_t <= 0 ? 1.0 : 1.0 - std::clamp(m_t, 0.0, 1.0);
}

double LeafLandscapeScroll::contentHeightAt(double scale) const
{
    if (!m_layout)
        return 0;
    // The reserve is not scaled: with a reserve of 56, a layout height of 1134, a footer of 100
    // and a scale of 0.5 the content is 56 + 617 = 673 high.
    return m_layout->headerReserve + (m_layout->layoutSize.height() + m_footer) * scale;
}

void LeafLandscapeScroll::setScrollOffset(double offset)
{
    // Writing the same offset back ends here, so a two-way binding with the view does not loop.
    if (!std::isfinite(offset) || offset == m_offset)
        return;
    m_offset = offset;
    emit scrollOffsetChanged();
    updateTrayGeometry();
}

void LeafLandscapeScroll::setFooterHeight(double height)
{
    // A negative or NaN height counts as 0.
    height = std::max(0.0, height);
    if (height == m_footer)
        return;
    m_footer = height;
    emit contentHeightChanged();
}

QPointF LeafLandscapeScroll::pagePoint(QPointF leafPoint) const
{
    const double k = contentScale();
    // With scale 0.5, shift 385, reserve 56 and offset 100, the leaf point (585, 156) is the page
    // point (400, 400). leafPoint is the exact inverse and must change together with this.
    return {(leafPoint.x() - contentShift()) / k, (leafPoint.y() + m_offset - headerReserve()) / k};
}

QPointF LeafLandscapeScroll::leafPoint(QPointF pagePoint) const
{
    const double k = contentScale();
    return {pagePoint.x() * k + contentShift(), headerReserve() + pagePoint.y() * k - m_offset};
}

std::optional<double> LeafLandscapeScroll::selectionScrollTarget() const
{
    if (!m_layout)
        return std::nullopt;
    // At full side fit the page stands at its fitted scale below the header reserve; the
    // viewport leaves the reserve, the safe areas and 24 out.
    const double s = m_layout->sideFitScale;
    // Uses the final scale, not contentScale(), so the target is right while the spring is still
    // running. The sideways shift is left out because the scroll rule reads only vertical
    // positions.
    QList<QRectF> lines;
    for (const QRectF& line : m_ports.lines())
        lines << QRectF(line.x() * s, line.y() * s, line.width() * s, line.height() * s);
    std::optional<double> centre;
    if (const auto word = m_ports.wordCentre())
        centre = word->y() * s;
    const QSizeF leaf = m_ports.leafSize();
    const QMarginsF safe = m_ports.safeArea ? m_ports.safeArea() : QMarginsF();
    const double viewport = leaf.height() - (safe.top() + m_layout->headerReserve + safe.bottom() + 24);
    const double extent = contentHeightAt(s) - leaf.height();
    return landscapeScrollTarget(lines, centre, m_layout->headerReserve, viewport, m_offset, extent);
}

void LeafLandscapeScroll::layoutMoved()
{
    const std::optional<LeafLandscapeLayout> next = m_ports.layout();
    const double height = m_ports.leafSize().height();
    // The gaps and the pan margin are not compared: for a layout made by LeafLandscapeLayout::of
    // they follow from the image, the content size and the leaf's height.
    const bool same = next.has_value() == m_layout.has_value()
        && (!next
            || (next->image == m_layout->image && next->headerReserve == m_layout->headerReserve
                && next->sideFitAllowed == m_layout->sideFitAllowed && next->sideFitScale == m_layout->sideFitScale
                && next->sideShift == m_layout->sideShift && next->layoutSize == m_layout->layoutSize))
        && height == m_lastHeight;
    if (same)
        return;
    // Stored before the signals, because the getters that listeners call read m_layout.
    m_layout = next;
    m_lastHeight = height;
    emit layoutChanged();
    emit sideFitChanged();
    emit contentHeightChanged();
    selectionMoved();
    updateTrayGeometry();
}

void LeafLandscapeScroll::selectionMoved()
{
    const bool on = m_layout && m_layout->sideFitAllowed && m_ports.trayOpen();
    if (on != m_on) {
        // Set before the calls below, which both read m_on.
        m_on = on;
        emit sideFitOnChanged();
    }
    driveSideFit();
    checkScrollKey();
    updateTrayGeometry();
}

void LeafLandscapeScroll::pageMoved()
{
    // A leaf shown for another page starts at its top, at full width.
    m_scrollKey.clear();
    // The cleared key also voids a scroll still waiting for its frame. m_offset is not written
    // here: the view jumps to 0 and writes it back.
    m_spring->stop();
    setSideFit(0);
    if (m_offset != 0)
        emit scrollRequested(0, 0);
}

void LeafLandscapeScroll::setSideFit(double t)
{
    if (t == m_t)
        return;
    m_t = t;
    emit sideFitChanged();
    emit contentHeightChanged();
    updateTrayGeometry();
}

bool LeafLandscapeScroll::springRunning() const
{
    return m_spring->state() == QAbstractAnimation::Running;
}

void LeafLandscapeScroll::driveSideFit()
{
    const double target = m_on ? 1.0 : 0.0;
    // Already heading there: a restart at each change of selection would begin the 520 ms again.
    if (springRunning() && m_spring->endValue().toDouble() == target)
        return;
    if (std::abs(m_t - target) < 0.001) {
        m_spring->stop();
        setSideFit(target);
        return;
    }
    m_spring->stop();
    if (m_ports.reducedMotion && m_ports.reducedMotion()) {
        setSideFit(target);
        return;
    }
    // Starts from the present amount, so a tray closed at 0.6 runs from 0.6 to 0 without a jump.
    m_spring->setStartValue(m_t);
    m_spring->setEndValue(target);
    m_spring->start();
}

void LeafLandscapeScroll::checkScrollKey()
{
    if (!m_on) {
        // Forgetting the key lets the same selection scroll into view again when the tray is
        // reopened.
        m_scrollKey.clear();
        return;
    }
    const QString key = landscapeSideFitScrollKey(m_ports.ayahKey(), m_ports.words(), m_ports.leafSize().width());
    if (key == m_scrollKey)
        return;
    m_scrollKey = key;
    // The callback may run after this object is gone, so it holds a guarded pointer.
    QPointer<LeafLandscapeScroll> self(this);
    m_ports.afterFrame([self, key] {
        // A newer selection, a closed tray or another page has changed the key by now, and the old
        // request is dropped.
        if (!self || self->m_scrollKey != key || (self->m_ports.mounted && !self->m_ports.mounted()))
            return;
        if (const auto target = self->selectionScrollTarget())
            emit self->scrollRequested(*target, kLandscapeScrollMs);
    });
}

void LeafLandscapeScroll::updateTrayGeometry()
{
    std::optional<LandscapeTrayGeometry> next;
    QVariantList lines;
    if (m_layout) {
        // Through the page's current scale and shift, then the reserve and the scroll.
        const double k = contentScale();
        const double shift = contentShift();
        std::optional<QRectF> anchor = m_ports.anchor();
        std::optional<QPointF> point = m_ports.point();
        // Only scale and shift are applied here; landscapeScrollTrayGeometry adds the reserve and
        // takes off the scroll. The ink lines below go through leafPoint, which does all of it,
        // and are not cut to the leaf.
        if (anchor)
            anchor = QRectF(anchor->x() * k + shift, anchor->y() * k, anchor->width() * k, anchor->height() * k);
        if (point)
            point = QPointF(point->x() * k + shift, point->y() * k);
        next = landscapeScrollTrayGeometry(anchor, point, m_ports.leafSize(), m_layout->headerReserve, m_offset);
        if (next)
            for (const QRectF& line : m_ports.lines())
                lines.append(QRectF(leafPoint(line.topLeft()), leafPoint(line.bottomRight())));
    }
    // This runs at each scroll step and spring step, so unchanged geometry must not signal.
    if (next == m_tray && lines == m_trayLines)
        return;
    m_tray = next;
    m_trayLines = lines;
    emit trayGeometryChanged();
}

} // namespace sq
