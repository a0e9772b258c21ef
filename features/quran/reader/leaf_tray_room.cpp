/*
 * Plans where a leaf's tray goes and moves the page to suit. planRoom() stores a room, then after
 * the frame springs the shift to the dock's; drag(), dragEnd() and reveal() take over that shift
 * while docked, and reset() lets everything go. Changes of shift pass through setShift(), which
 * also recounts the hidden lines. A generation number joins the plans to their delayed steps: each
 * new plan, withdrawal or reset raises it, and a step that finds another number does nothing.
 */
#include "features/quran/reader/leaf_tray_room.h"

#include "core/platform/reduced_motion.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

namespace sq {

namespace {

QRectF leafRoomGrown(QRectF rect, double by)
{
    return rect.adjusted(-by, -by, by, by);
}

double leafRoomEaseOut(double t)
{
    // A cubic ease-out, fast at first: t = 0.5 gives 1 - 0.125 = 0.875.
    const double u = 1 - std::clamp(t, 0.0, 1.0);
    return 1 - u * u * u;
}

} // namespace

LeafTrayRoom::LeafTrayRoom(Ports ports, QObject* parent)
    : QObject(parent)
    , m_ports(std::move(ports))
{
    m_ticker.setInterval(16);
    connect(&m_ticker, &QTimer::timeout, this, [this] {
        // The time really elapsed is used, not the nominal 16 ms, so a late tick moves the spring
        // further instead of slowing it.
        const double seconds = double(m_sinceTick.restart()) / 1000.0;
        advance(seconds);
    });
}

void LeafTrayRoom::tick(bool run)
{
    if (m_ports.ticking) {
        m_ports.ticking(run);
        return;
    }
    if (run) {
        m_sinceTick.start();
        m_ticker.start();
    } else {
        m_ticker.stop();
    }
}

QString LeafTrayRoom::keyOf(const Inputs& in)
{
    QStringList words;
    for (int word : in.words)
        words << QString::number(word);
    // For example "2:255|3,4|400x800|0|null|true". Lines, anchor, insets and the word's centre are
    // left out, so a change in those alone does not plan again.
    return QStringLiteral("%1:%2|%3|%4x%5|%6|%7|%8")
        .arg(in.surah)
        .arg(in.ayah)
        .arg(words.join(QLatin1Char(',')))
        .arg(in.size.width())
        .arg(in.size.height())
        .arg(in.detent)
        .arg(in.fitHeight ? QString::number(*in.fitHeight) : QStringLiteral("null"))
        .arg(in.compact ? QStringLiteral("true") : QStringLiteral("false"));
}

void LeafTrayRoom::setTrayAsk(int detent, const QVariant& heldHeight)
{
    // Clamped before the comparison, so asking for 5 when 2 is already held counts as no change.
    detent = std::clamp(detent, 0, 2);
    const std::optional<double> height = ayahTrayHeldHeightOf(heldHeight);
    if (detent == m_askDetent && height == m_askFitHeight)
        return;
    m_askDetent = detent;
    m_askFitHeight = height;
    emit trayAskChanged();
}

void LeafTrayRoom::forgetTrayAsk()
{
    m_askDetent = 0;
    m_askFitHeight.reset();
}

QRectF LeafTrayRoom::focusRect(const QList<QRectF>& lines, double referenceY)
{
    if (lines.isEmpty())
        return {};
    qsizetype nearest = 0;
    double best = std::numeric_limits<double>::infinity();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const double distance = std::abs(lines.at(i).center().y() - referenceY);
        if (distance < best) { // the first on ties
            best = distance;
            nearest = i;
        }
    }
    QRectF focus = lines.at(nearest);
    // With line centres at 100, 140 and 180 and a reference of 150, the line at 140 is nearest and
    // is joined with the one at 180.
    if (lines.size() > 1)
        focus = focus.united(lines.at(nearest + 1 < lines.size() ? nearest + 1 : nearest - 1));
    return leafRoomGrown(focus, kGrow);
}

std::optional<AyahTrayRoom> LeafTrayRoom::planRoom(const Inputs& in)
{
    const bool wanted = in.wanted && !in.lines.isEmpty() && in.anchor && in.size.width() < in.size.height();
    if (!wanted) {
        // Nothing to undo. With no room but a shift left over, the code goes on, so the page still
        // gets its way back to 0.
        if (!m_room && m_shift == 0)
            return std::nullopt;
        const bool had = m_room.has_value();
        m_room.reset();
        m_key.reset();
        if (had)
            emit roomChanged();
        countHiddenLines();
        const quint64 generation = ++m_planGeneration;
        QPointer<LeafTrayRoom> self(this);
        const auto back = [self, generation] {
            if (self && self->m_planGeneration == generation && !self->m_room)
                self->animateRoomTo(0);
        };
        m_ports.afterFrame ? m_ports.afterFrame(back) : back();
        return std::nullopt;
    }
    const QString ayahKey = QStringLiteral("%1:%2").arg(in.surah).arg(in.ayah);
    const QString key = keyOf(in);
    if (m_room && m_key == key)
        return m_room;
    // The key is left as it was, so the first call after the hold still sees changed words or
    // detent and plans then.
    if (m_room && in.holding && m_roomAyah == ayahKey)
        return m_room;

    QRectF ayahBox = in.lines.first();
    for (const QRectF& line : in.lines)
        ayahBox = ayahBox.united(line);
    const QRectF focus = focusRect(in.lines, in.wordCentreY.value_or(in.anchor->center().y()));
    // Read from the previous room and its detent and fit height, so it has to be worked out before
    // those are overwritten below.
    const bool keepDocked = in.compact
                            || (m_room && m_room->isDock() && m_roomAyah == ayahKey && m_roomDetent == in.detent
                                && m_roomFitHeight == in.fitHeight);
    AyahTrayRoomInputs room;
    room.ayahBox = leafRoomGrown(ayahBox, kGrow);
    room.detent = in.detent;
    room.focus = focus;
    room.compact = in.compact;
    // A view into the caller's list, valid for the resolve call; the lines needed later are copied
    // to m_lines.
    room.lines = std::span<const QRectF>(in.lines.constData(), size_t(in.lines.size()));
    room.anchor = *in.anchor;
    room.shift = m_shift;
    room.heldHeight = in.fitHeight;
    room.insets = in.insets;
    room.size = in.size;
    room.keepDocked = keepDocked;
    m_room = m_ports.resolve ? m_ports.resolve(room) : resolveAyahTrayRoom(room);
    ++m_plans;
    m_lines = in.lines;
    m_roomFitHeight = in.fitHeight;
    m_key = key;
    m_roomAyah = ayahKey;
    m_roomDetent = in.detent;
    // A target the user reached by drag or reveal belonged to the old room; without it the hidden
    // lines are counted at the new dock's own shift.
    m_target.reset();
    emit roomChanged();

    // A room without a dock needs no shift, so the page goes back to 0.
    const double target = m_room->dock ? m_room->dock->shift : 0.0;
    const quint64 generation = ++m_planGeneration;
    const bool holding = in.holding;
    QPointer<LeafTrayRoom> self(this);
    const auto settle = [self, generation, target, holding] {
        if (!self || self->m_planGeneration != generation)
            return;
        self->countHiddenLines();
        if (!holding)
            self->animateRoomTo(target);
    };
    m_ports.afterFrame ? m_ports.afterFrame(settle) : settle();
    return m_room;
}

bool LeafTrayRoom::reducedMotion() const
{
    return m_ports.reducedMotion ? m_ports.reducedMotion() : ReducedMotion::enabled();
}

void LeafTrayRoom::animateRoomTo(double target, double velocity)
{
    // A running spring is replaced even when the page is already close to the target, since it may
    // still be passing through at speed.
    if ((std::abs(m_shift - target) < kJumpWithin && !m_motion) || reducedMotion()) {
        stopMotion();
        setShift(target);
        return;
    }
    m_motion.emplace(SpringDescription::withPeriod(kSpringPeriod), m_shift, target, velocity, Tolerance{0.5, 1.0});
    m_motionTime = 0;
    tick(true);
}

void LeafTrayRoom::advance(double seconds)
{
    if (!m_motion)
        return;
    m_motionTime += seconds;
    if (m_motion->isDone(m_motionTime)) {
        // Read before stopMotion() destroys the spring. Stopping comes before setShift() because
        // animating is notified by shiftChanged, so listeners then read false.
        const double end = m_motion->end();
        stopMotion();
        setShift(end);
        return;
    }
    setShift(m_motion->x(m_motionTime));
}

void LeafTrayRoom::stopMotion()
{
    if (!m_motion)
        return;
    m_motion.reset();
    tick(false);
}

void LeafTrayRoom::setShift(double shift)
{
    if (shift == m_shift)
        return;
    m_shift = shift;
    emit shiftChanged();
    countHiddenLines();
}

void LeafTrayRoom::drag(double dy)
{
    if (!docked())
        return;
    m_dragging = true;
    stopMotion();
    const AyahTrayDock& dock = *m_room->dock;
    // Judged by where the page stands before this step. With a maximum of 100, a shift of 110 and
    // dy = -20 give 117; from 95 the same step runs in full to 115.
    const bool outside = m_shift < dock.minShift || m_shift > dock.maxShift;
    setShift(m_shift - (outside ? kOverDrag * dy : dy));
}

void LeafTrayRoom::dragEnd(double velocity)
{
    // Cleared before the dock check, so a drag whose dock has gone does not leave the flag set.
    m_dragging = false;
    if (!docked())
        return;
    const AyahTrayDock& dock = *m_room->dock;
    // Finger velocity and shift have opposite signs: from shift 50, a velocity of -200 aims at 50
    // + 36 = 86, then the limits apply. The inner max keeps the upper bound from falling below the
    // lower one, which std::clamp requires.
    const double target = std::clamp(m_shift - kFling * velocity, dock.minShift, std::max(dock.minShift, dock.maxShift));
    m_target = target;
    animateRoomTo(target, -velocity);
    countHiddenLines();
}

void LeafTrayRoom::reveal(int direction)
{
    if (!docked() || direction == 0)
        return;
    const AyahTrayDock& dock = *m_room->dock;
    const double band = dock.bandBottom - dock.bandTop;
    // Measured from the current shift, even in mid-spring: a free band of 300 moves the page by
    // 240, within the dock's limits.
    const double target = std::clamp(m_shift + band * kReveal * (direction > 0 ? 1 : -1), dock.minShift,
                                     std::max(dock.minShift, dock.maxShift));
    m_target = target;
    animateRoomTo(target);
    countHiddenLines();
}

void LeafTrayRoom::countHiddenLines()
{
    AyahTrayHiddenLines hidden;
    if (docked()) {
        const AyahTrayDock& dock = *m_room->dock;
        // A drag counts at the live shift; otherwise the destination is used, so the counts do not
        // run through every value while the spring moves.
        const double shift = m_dragging ? m_shift : m_target.value_or(dock.shift);
        for (const QRectF& line : std::as_const(m_lines)) {
            const double y = line.center().y() - shift;
            if (y < dock.bandTop)
                ++hidden.above;
            else if (y > dock.bandBottom)
                ++hidden.below;
        }
    }
    if (hidden == m_hidden)
        return;
    m_hidden = hidden;
    emit hiddenLinesChanged();
}

void LeafTrayRoom::reset(bool holding)
{
    // Cancels the post-frame step of an earlier plan, which could otherwise spring the page to a
    // dock that is gone.
    ++m_planGeneration;
    const bool had = m_room.has_value();
    m_room.reset();
    m_key.reset();
    m_roomAyah.reset();
    m_target.reset();
    m_roomFitHeight.reset();
    m_roomDetent = 0;
    m_askDetent = 0;
    m_askFitHeight.reset();
    m_lines.clear();
    m_dragging = false;
    if (had)
        emit roomChanged();
    countHiddenLines();
    // During a hold the page stays at its present shift.
    if (!holding)
        animateRoomTo(0);
}

QColor LeafTrayRoom::groundOver(QColor paper, bool selected, double swipeProgress)
{
    // Swipes either way fade the black, which is gone from 0.34 on. At 0.17 the ease is 0.875,
    // leaving an alpha of 0.14 × 0.125 = 0.0175.
    const double a = selected ? 1 - leafRoomEaseOut(std::abs(swipeProgress) / 0.34) : 0.0;
    const double alpha = kGroundAlpha * a;
    // Laying black at alpha over a colour equals scaling its channels by 1 - alpha; the paper's
    // own opacity is kept.
    return QColor::fromRgbF(float(paper.redF() * (1 - alpha)), float(paper.greenF() * (1 - alpha)),
                            float(paper.blueF() * (1 - alpha)), paper.alphaF());
}

} // namespace sq
