/*
 * Runs the reorder drag of a grid of tiles and the slides of the tiles around it. start() opens a
 * session, move() follows the pointer and picks a target slot, end() launches the drop spring, and
 * frame() advances everything that is timed until settle() commits the move. The model keeps its
 * old order for the whole drag; tiles only look moved, through shifts worked out from the
 * session's two indexes. Tiles listen for shift and generation changes: a new shift starts a
 * spring, a new generation makes them jump. Frames run only while a drag, a lift or a slide needs
 * them.
 */
#include "features/quran_audio/arrangement/reorderable_reciter_sliver_state.h"

#include "core/platform/haptics.h"
#include "core/platform/reduced_motion.h"
#include "packages/quran_audio/quran_audio_catalog.h"

#include <QtCore/QEasingCurve>
#include <QtCore/QLineF>
#include <QtCore/QTimer>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace sq {

namespace {

double liftEaseOut(double t)
{
    // The standard ease-out: a cubic Bézier through (0.58, 1).
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
        return c;
    }();
    return curve.valueForProgress(std::clamp(t, 0.0, 1.0));
}

QString gridRowId(const QVariant& row)
{
    return row.toMap().value(u"id"_s).toString();
}

double secondsBetween(qint64 fromMs, qint64 toMs)
{
    return double(toMs - fromMs) / 1000.0;
}

} // namespace

// --- the model

int ReciterGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_ids.size());
}

QVariant ReciterGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_ids.size())
        return {};
    if (role == IdRole)
        return m_ids.at(index.row());
    if (role == RowRole)
        return m_rows.at(index.row());
    return {};
}

QHash<int, QByteArray> ReciterGridModel::roleNames() const
{
    return {{IdRole, "reciterId"}, {RowRole, "row"}};
}

void ReciterGridModel::replace(const QVariantList& rows)
{
    QStringList ids;
    QList<QVariantMap> maps;
    ids.reserve(rows.size());
    maps.reserve(rows.size());
    for (const QVariant& row : rows) {
        maps << row.toMap();
        ids << maps.last().value(u"id"_s).toString();
    }
    // With the order unchanged, only rows that differ are announced, so the delegates survive and
    // a drag can go on over them.
    if (ids == m_ids) {
        for (int i = 0; i < maps.size(); ++i) {
            if (maps.at(i) != m_rows.at(i)) {
                m_rows[i] = maps.at(i);
                emit dataChanged(index(i), index(i), {RowRole});
            }
        }
        return;
    }
    beginResetModel();
    m_ids = std::move(ids);
    m_rows = std::move(maps);
    endResetModel();
}

void ReciterGridModel::moveTile(int from, int to)
{
    const int n = int(m_ids.size());
    // beginMoveRows refuses a move onto the same place, and endMoveRows must not follow a refused
    // begin, so from == to leaves here.
    if (from < 0 || from >= n || to < 0 || to >= n || from == to)
        return;
    // The model's destination is the row before which the tile lands, counted before the move.
    beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    // QList::move takes the final index, unlike the call above: moving 0 to 2 turns a, b, c, d
    // into b, c, a, d, with 3 as the model's destination.
    m_ids.move(from, to);
    m_rows.move(from, to);
    endMoveRows();
}

// --- the grid

double ReorderableReciterSliverState::autoScrollSpeed(double y, double zoneTop, double zoneBottom)
{
    // Speed grows linearly with the depth into the zone and is full after 80 pixels: 40 above
    // zoneTop gives -900 * 40 / 80 = -450.
    if (y < zoneTop)
        return -kMaxScrollSpeed * std::min((zoneTop - y) / kEdgeZone, 1.0);
    if (y > zoneBottom)
        return kMaxScrollSpeed * std::min((y - zoneBottom) / kEdgeZone, 1.0);
    return 0;
}

// Each tile between the two places takes its neighbour's slot. For a move from 1 to 3, tile 1
// shifts to slot 3, tiles 2 and 3 shift to slots 1 and 2, and the rest stay. With from == to all
// shifts are zero.
QPointF ReorderableReciterSliverState::shiftFor(const ReciterSlotGeometry& g, int i, int from, int to)
{
    if (i == from)
        return g.slot(to) - g.slot(from);
    if (from < to && i > from && i <= to)
        return g.slot(i - 1) - g.slot(i);
    if (to < from && i >= to && i < from)
        return g.slot(i + 1) - g.slot(i);
    return {};
}

// A cosine wave with period 1: 0 when v + phase is 0, 1 at 0.5 and 0 again at 1, so a v that wraps
// from 1 to 0 makes no jump.
double ReorderableReciterSliverState::floatAmount(double v, double phase)
{
    return 0.5 - 0.5 * std::cos(2 * std::numbers::pi * (v + phase));
}

double ReorderableReciterSliverState::floatPhase(const QString& id)
{
    // The explicit seed keeps the phase apart from QHash's per-process seed. The result runs from
    // 0 to 96/97.
    return double(qHash(id, 0) % 97) / 97.0;
}

ReorderableReciterSliverState::ReorderableReciterSliverState(QObject* parent)
    : QObject(parent)
{
    m_ports.scroll = &m_flickablePort;
    m_ports.origin = [this] { return originOfGrid(); };
}

ReorderableReciterSliverState::~ReorderableReciterSliverState()
{
    // The frame callback captures this, so it must stop before the members go.
    if (m_ports.frames)
        m_ports.frames->stop();
    for (ReorderableCellState* cell : std::as_const(m_sliding))
        cell->disconnect(this);
}

void ReorderableReciterSliverState::componentComplete()
{
    m_completed = true;
}

// The old ticks hold a callback into this object and are stopped before they are replaced. A
// missing list or origin falls back to the built-in one, and a missing clock to the system clock
// in clock(). Frames start again at the next ensureFrames().
void ReorderableReciterSliverState::usePorts(Ports ports)
{
    if (m_ports.frames)
        m_ports.frames->stop();
    m_ports = std::move(ports);
    if (!m_ports.scroll)
        m_ports.scroll = &m_flickablePort;
    if (!m_ports.origin)
        m_ports.origin = [this] { return originOfGrid(); };
}

Clock& ReorderableReciterSliverState::clock() const
{
    return m_ports.clock ? *m_ports.clock : Clock::system();
}

// No origin without a window or a width, which makes start() refuse the lift.
std::optional<QPointF> ReorderableReciterSliverState::originOfGrid() const
{
    if (!m_gridItem || !m_gridItem->window() || m_gridItem->width() <= 0)
        return std::nullopt;
    return m_gridItem->mapToScene(QPointF(0, 0));
}

void ReorderableReciterSliverState::setItems(const QVariantList& items)
{
    // settle() and step() already store the moved order here, so an owner handing back that same
    // list changes nothing.
    if (items == m_itemsValue)
        return;
    QStringList ids;
    ids.reserve(items.size());
    for (const QVariant& row : items)
        ids << gridRowId(row);
    // A drag over another list would drop into a slot that means something else now.
    if (m_drag && ids != m_model.ids())
        cancel();
    m_itemsValue = items;
    const int before = count();
    m_model.replace(items);
    emit itemsChanged();
    // The extent depends on the geometry and the count alone, so changed row contents do not
    // announce it.
    if (count() != before)
        emit extentChanged();
    updateShown();
}

void ReorderableReciterSliverState::setGeometry(const ReciterSlotGeometry& geometry)
{
    // A geometry holding a NaN is unequal even to itself, so setting it again runs all of this
    // again.
    if (geometry == m_geometry)
        return;
    m_geometry = geometry;
    emit geometryChanged();
    emit extentChanged();
    // Every tile takes its new place at once.
    ++m_generation;
    emit generationChanged();
    updateShown();
}

void ReorderableReciterSliverState::setArranging(bool arranging)
{
    if (arranging == m_arranging)
        return;
    m_arranging = arranging;
    emit arrangingChanged();
}

bool ReorderableReciterSliverState::floats() const
{
    return m_arranging && !ReducedMotion::enabled();
}

void ReorderableReciterSliverState::setAutoScrollTop(double inset)
{
    if (inset == m_insetTop)
        return;
    m_insetTop = inset;
    emit insetsChanged();
}

void ReorderableReciterSliverState::setAutoScrollBottom(double inset)
{
    if (inset == m_insetBottom)
        return;
    m_insetBottom = inset;
    emit insetsChanged();
}

void ReorderableReciterSliverState::setFlickable(QQuickItem* flickable)
{
    if (flickable == m_flickablePort.flickable())
        return;
    m_flickablePort.setFlickable(flickable);
    emit portsChanged();
}

void ReorderableReciterSliverState::setGridItem(QQuickItem* item)
{
    if (item == m_gridItem)
        return;
    m_gridItem = item;
    // Ticks are made from the item only when there are none yet, so those given through usePorts()
    // stay in use.
    if (item && !m_ports.frames)
        m_ports.frames = windowFrameTicks(item);
    emit portsChanged();
}

void ReorderableReciterSliverState::setShownTop(double top)
{
    if (top == m_shownTop)
        return;
    m_shownTop = top;
    updateShown();
}

void ReorderableReciterSliverState::setShownHeight(double height)
{
    if (height == m_shownHeight)
        return;
    m_shownHeight = height;
    updateShown();
}

// With the view at 1000 and 800 high, the band runs from 200 to 2600. The range changes by whole
// rows, so scrolling within a row emits nothing.
void ReorderableReciterSliverState::updateShown()
{
    // A screen's height above and below stays built, so a fling does not meet empty tiles.
    const auto [first, last] =
        m_geometry.rowsIn(m_shownTop - m_shownHeight, m_shownTop + 2 * m_shownHeight, count());
    if (first == m_firstShown && last == m_lastShown)
        return;
    m_firstShown = first;
    m_lastShown = last;
    emit shownChanged();
}

QVariantMap ReorderableReciterSliverState::carriedRow() const
{
    // The model is not reordered before the drop settles, so fromIndex still names the carried
    // row.
    return m_drag ? m_model.row(m_drag->fromIndex) : QVariantMap();
}

QPointF ReorderableReciterSliverState::shiftFor(int index) const
{
    if (!m_drag)
        return {};
    return shiftFor(m_geometry, index, m_drag->fromIndex, m_drag->toIndex);
}

QPointF ReorderableReciterSliverState::originNow() const
{
    if (!m_drag)
        return {};
    // The grid moves against the scroll offset: an origin at y 300 when the offset was 100 is at
    // 150 once the offset is 250. A list without a size leaves the origin where it was at the
    // start.
    if (m_drag->hasScroll && m_ports.scroll && m_ports.scroll->hasSize())
        return m_drag->originAtStart - QPointF(0, m_ports.scroll->offset() - m_drag->scrollAtStart);
    return m_drag->originAtStart;
}

QPointF ReorderableReciterSliverState::copyTopLeft() const
{
    if (!m_drag)
        return {};
    if (!m_drag->dropFrom)
        return m_drag->pointer - m_drag->grabOffset;
    // The target is worked out on each read, so if the list scrolls during the drop the copy still
    // heads for the slot's present place.
    const QPointF target = originNow() + m_geometry.slot(m_drag->toIndex);
    // The spring may pass 1 for a moment: the copy overshoots its slot and settles back.
    return *m_drag->dropFrom + (target - *m_drag->dropFrom) * m_dropValue;
}

double ReorderableReciterSliverState::copyLift() const
{
    return liftEaseOut(m_lift);
}

bool ReorderableReciterSliverState::framesRunning() const
{
    return m_ports.frames && m_ports.frames->running();
}

// The checks that can refuse come first, so a refused lift emits nothing and leaves the state as
// it was. The session is complete before the signals go out, because their listeners read it back.
bool ReorderableReciterSliverState::start(int index, QPointF p)
{
    if (m_drag || index < 0 || index >= count())
        return false;
    const std::optional<QPointF> origin = m_ports.origin ? m_ports.origin() : std::nullopt;
    if (!origin)
        return false;
    if (!m_arranging)
        emit arrangeRequested();
    Haptics::mediumImpact();
    const QPointF tileOrigin = *origin + m_geometry.slot(index);
    DragSession drag;
    drag.fromIndex = drag.toIndex = index;
    drag.id = m_model.ids().at(index);
    // Keeps the pointer on the same spot of the tile: a press at (150, 340) on a tile at (120,
    // 300) gives (30, 40), which copyTopLeft() subtracts again.
    drag.grabOffset = p - tileOrigin;
    drag.originAtStart = *origin;
    // Decided once for the session: a list without a size at the lift neither corrects the origin
    // nor auto-scrolls later in this drag.
    drag.hasScroll = m_ports.scroll && m_ports.scroll->hasSize();
    drag.scrollAtStart = drag.hasScroll ? m_ports.scroll->offset() : 0;
    drag.pointer = drag.pointerAtStart = p;
    m_drag = drag;
    const qint64 now = clock().nowMs();
    m_dropSpring.reset();
    m_dropValue = 0;
    setLift(0, 1, now);
    // Without this the first auto-scroll step would span the time since the last frame of an
    // earlier drag.
    m_lastTick = now;
    emit dragChanged();
    emit shiftsChanged();
    emit copyChanged();
    ensureFrames();
    return true;
}

void ReorderableReciterSliverState::move(QPointF p)
{
    if (!m_drag || m_drag->dropFrom)
        return;
    m_drag->pointer = p;
    // Once set, this stays set for the session. Until the pointer has gone more than 24 pixels
    // from the press, autoScroll() holds still, so a lift close to an edge does not scroll the
    // list; the target slot can change before that.
    if (!m_drag->moved && QLineF(m_drag->pointerAtStart, p).length() > kMoveSlop)
        m_drag->moved = true;
    emit copyChanged();
    retarget();
}

void ReorderableReciterSliverState::retarget()
{
    if (!m_drag)
        return;
    const QSizeF size = m_geometry.cellSize();
    // The copy's centre picks the slot, not the pointer, so where the tile was grabbed does not
    // matter. Subtracting the current origin turns scene into grid coordinates. Both callers leave
    // during a drop, when the copy's place would itself depend on toIndex.
    const QPointF centre = copyTopLeft() + QPointF(size.width() / 2, size.height() / 2) - originNow();
    const int target = m_geometry.indexAt(centre, count());
    // The haptic and the new shifts follow only a real change of slot, not each pointer event.
    if (target == m_drag->toIndex)
        return;
    Haptics::selectionClick();
    m_drag->toIndex = target;
    emit shiftsChanged();
}

void ReorderableReciterSliverState::end()
{
    if (!m_drag || m_drag->dropFrom)
        return;
    const qint64 now = clock().nowMs();
    // A set dropFrom marks the session as dropping: from here move(), a second end() and
    // auto-scroll do nothing, and toIndex is fixed. The value is the place where the copy was
    // drawn at release.
    m_drag->dropFrom = copyTopLeft();
    // Starts from the present lift, so a release before the lift is complete does not jump.
    setLift(m_lift, 0, now);
    m_dropValue = 0;
    m_dropSpring.emplace(settleSpring(), 0.0, 1.0, 0.0);
    m_dropStart = now;
    emit dragChanged();
    ensureFrames();
}

// Works during a drop as well; the move is then never reported.
void ReorderableReciterSliverState::cancel()
{
    if (!m_drag)
        return;
    m_dropSpring.reset();
    m_lift = m_liftFrom = m_liftTarget = 0;
    finish();
}

void ReorderableReciterSliverState::lost()
{
    if (m_lostPending)
        return;
    m_lostPending = true;
    // The zero timer waits for the event loop, so a tile's destructor finishes before any drag
    // signal goes out, and the pending flag folds repeated calls into one. A drop goes on without
    // the tile, since it needs only the session. With this object as context, the timer does not
    // fire after its destruction.
    QTimer::singleShot(0, this, [this] {
        m_lostPending = false;
        if (!m_drag || !m_drag->dropFrom)
            cancel();
    });
}

void ReorderableReciterSliverState::settle()
{
    if (!m_drag)
        return;
    // Copied out because finish() clears the session.
    const int from = m_drag->fromIndex;
    const int to = m_drag->toIndex;
    // This comes before the model moves: the tiles first jump to a zero shift, so the new indexes
    // that moveTile() gives them start no slide.
    finish();
    if (from == to)
        return;
    // The ids moved the way the tab stores them; the rows follow their ids.
    const QStringList movedIds = moveReciter(m_model.ids(), from, to);
    QVariantList rows;
    rows.reserve(m_itemsValue.size());
    for (const QString& id : movedIds) {
        for (const QVariant& row : std::as_const(m_itemsValue)) {
            if (gridRowId(row) == id) {
                rows << row;
                break;
            }
        }
    }
    m_itemsValue = rows;
    m_model.moveTile(from, to);
    emit itemsChanged();
    // Sent last, when items, ids and model already show the new order.
    emit reorderRequested(from, to);
}

// Shared end of a settled and a cancelled drag. The whole state is reset before the first signal,
// because the listeners read it at once.
void ReorderableReciterSliverState::finish()
{
    m_dropSpring.reset();
    m_dropValue = 0;
    m_lift = m_liftFrom = m_liftTarget = 0;
    // Every tile takes its place at once rather than sliding back.
    ++m_generation;
    // Must precede generationChanged: tiles read their shift in that signal, and with the session
    // still there they would jump to the old shift and then spring back.
    m_drag.reset();
    emit generationChanged();
    emit dragChanged();
    emit shiftsChanged();
    emit copyChanged();
    // Stops only if no tile is still sliding.
    stopFramesWhenIdle();
}

void ReorderableReciterSliverState::step(int index, int delta)
{
    const int n = count();
    if (index < 0 || index >= n || n == 0)
        return;
    // A step past either end is clamped back to the same index and reports nothing: index 0 with
    // delta -1 stays 0.
    const int target = std::clamp(index + delta, 0, n - 1);
    if (target == index)
        return;
    const QStringList movedIds = moveReciter(m_model.ids(), index, target);
    QVariantList rows;
    for (const QString& id : movedIds) {
        for (const QVariant& row : std::as_const(m_itemsValue)) {
            if (gridRowId(row) == id) {
                rows << row;
                break;
            }
        }
    }
    m_itemsValue = rows;
    // Raised as after a drop, so tiles are placed at once instead of sliding.
    ++m_generation;
    emit generationChanged();
    m_model.moveTile(index, target);
    emit itemsChanged();
    emit reorderRequested(index, target);
}

void ReorderableReciterSliverState::setLift(double value, double target, qint64 now)
{
    m_lift = value;
    m_liftFrom = value;
    m_liftTarget = target;
    m_liftStart = now;
}

void ReorderableReciterSliverState::advanceLift(qint64 now)
{
    if (m_lift == m_liftTarget)
        return;
    // The full way from 0 to 1 takes 160 ms, so 80 ms cover 0.5, and a lift released at 0.5 is
    // down after 80 ms. The min and max land exactly on the target, which the equality tests here
    // and in stopFramesWhenIdle() rely on.
    const double travelled = double(now - m_liftStart) / double(kLiftMs);
    m_lift = m_liftTarget > m_liftFrom ? std::min(m_liftTarget, m_liftFrom + travelled)
                                       : std::max(m_liftTarget, m_liftFrom - travelled);
}

void ReorderableReciterSliverState::advanceDrop(qint64 now)
{
    if (!m_dropSpring)
        return;
    const double t = secondsBetween(m_dropStart, now);
    if (m_dropSpring->isDone(t)) {
        m_dropValue = 1;
        settle();
        // settle() has reset the spring through finish(), so the read below must not be reached.
        return;
    }
    m_dropValue = m_dropSpring->x(t);
}

void ReorderableReciterSliverState::autoScroll(qint64 now)
{
    const double dt = secondsBetween(m_lastTick, now);
    // Updated before the early exits, so time in which scrolling was not allowed does not add up
    // into one large jump.
    m_lastTick = now;
    if (!m_drag || !m_drag->hasScroll || m_drag->dropFrom || dt <= 0 || !m_drag->moved)
        return;
    ReorderScrollPort* scroll = m_ports.scroll;
    if (!scroll || !scroll->hasSize())
        return;
    // For a viewport from 0 to 800 with a bottom inset of 100, zoneBottom is 620. A pointer at 660
    // scrolls at 450 pixels a second, or 7.2 in a 16 ms frame.
    const double zoneTop = scroll->viewportTop() + m_insetTop + kEdgeZone;
    const double zoneBottom = scroll->viewportBottom() - m_insetBottom - kEdgeZone;
    const double speed = autoScrollSpeed(m_drag->pointer.y(), zoneTop, zoneBottom);
    if (speed == 0)
        return;
    const double current = scroll->offset();
    const double next = std::clamp(current + speed * dt, scroll->minOffset(), scroll->maxOffset());
    if (next == current)
        return;
    scroll->jumpTo(next);
    emit copyChanged();
    // The grid has moved under a pointer that may be still, so the slot beneath the copy can be
    // another one.
    retarget();
}

// The drop comes after the lift and the scroll because it can settle and clear the session.
void ReorderableReciterSliverState::frame()
{
    const qint64 now = clock().nowMs();
    const bool hadDrag = m_drag.has_value();
    advanceLift(now);
    autoScroll(now);
    advanceDrop(now);
    // If the drop settled in this frame, finish() has already announced the copy.
    if (hadDrag && m_drag)
        emit copyChanged();
    // tick() emits signals whose handlers may add or forget tiles, so the loop runs over a copy.
    // The contains check skips a tile forgotten meanwhile, whose pointer may no longer be valid.
    const QSet<ReorderableCellState*> sliding = m_sliding;
    for (ReorderableCellState* cell : sliding) {
        if (m_sliding.contains(cell) && !cell->tick(now))
            m_sliding.remove(cell);
    }
    stopFramesWhenIdle();
}

void ReorderableReciterSliverState::animate(ReorderableCellState* cell)
{
    m_sliding.insert(cell);
    ensureFrames();
}

void ReorderableReciterSliverState::forget(ReorderableCellState* cell)
{
    m_sliding.remove(cell);
}

void ReorderableReciterSliverState::ensureFrames()
{
    // Called freely by whatever starts an animation; ticks already running keep their callback.
    if (m_ports.frames && !m_ports.frames->running())
        m_ports.frames->start([this] { frame(); });
}

void ReorderableReciterSliverState::stopFramesWhenIdle()
{
    // A cancelled drag can leave tiles sliding, and each of the three may outlast the others, so
    // all must be at rest.
    if (m_drag || !m_sliding.isEmpty() || m_lift != m_liftTarget)
        return;
    if (m_ports.frames)
        m_ports.frames->stop();
}

// --- one tile

ReorderableCellState::ReorderableCellState(QObject* parent)
    : QObject(parent)
{
}

ReorderableCellState::~ReorderableCellState()
{
    if (m_sliver) {
        // The grid keeps plain pointers to sliding tiles, so a tile must take itself out before it
        // goes. If the grid went first, the QPointer is null and nothing is called.
        m_sliver->forget(this);
        // The carried tile going away would leave the drag without its pointer.
        if (m_carried)
            m_sliver->lost();
    }
}

void ReorderableCellState::setSliver(ReorderableReciterSliverState* sliver)
{
    if (sliver == m_sliver)
        return;
    for (const auto& c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    if (m_sliver)
        m_sliver->forget(this);
    m_sliver = sliver;
    m_spring.reset();
    // No grid generation is negative at first, as it counts up from 0, so the refresh below takes
    // the jump path and a tile joining a grid appears in place.
    m_generation = -1;
    if (m_sliver) {
        m_connections << connect(m_sliver, &ReorderableReciterSliverState::shiftsChanged, this, &ReorderableCellState::refresh)
                      << connect(m_sliver, &ReorderableReciterSliverState::generationChanged, this,
                                 &ReorderableCellState::refresh)
                      << connect(m_sliver, &ReorderableReciterSliverState::arrangingChanged, this,
                                 &ReorderableCellState::floatChanged);
    }
    emit sliverChanged();
    refresh();
}

void ReorderableCellState::setIndex(int index)
{
    if (index == m_index)
        return;
    m_index = index;
    emit indexChanged();
    refresh();
}

void ReorderableCellState::setReciterId(const QString& id)
{
    if (id == m_reciterId)
        return;
    m_reciterId = id;
    // Kept so that the id is not hashed again for each float value.
    m_phase = ReorderableReciterSliverState::floatPhase(id);
    emit reciterIdChanged();
    emit floatChanged();
}

void ReorderableCellState::setFloatValue(double value)
{
    if (value == m_floatValue)
        return;
    m_floatValue = value;
    emit floatChanged();
}

double ReorderableCellState::floatAmountNow() const
{
    // With 0 here the rise is 0 and the scale 1, so a tile that does not float sits exactly in its
    // slot.
    if (!m_sliver || !m_sliver->floats())
        return 0;
    return ReorderableReciterSliverState::floatAmount(m_floatValue, m_phase);
}

double ReorderableCellState::floatRise() const
{
    // The peak of the float in pixels: 2 in a single column, otherwise 3.
    const double bob = m_sliver && m_sliver->geometry().columns == 1 ? 2 : 3;
    return bob * floatAmountNow();
}

double ReorderableCellState::floatScale() const
{
    return 1 + kFloatGrowth * floatAmountNow();
}

QPointF ReorderableCellState::offset() const
{
    // m_move goes from 0 to 1 along the spring: from x 0 to -110, a value of 0.25 gives -27.5. At
    // rest it is 1 and the offset equals m_to.
    return m_from + (m_to - m_from) * m_move;
}

void ReorderableCellState::refresh()
{
    if (!m_sliver || m_index < 0)
        return;
    const bool carried = m_sliver->isCarried(m_index);
    if (carried != m_carried) {
        m_carried = carried;
        emit carriedChanged();
    }
    const QPointF shift = m_sliver->shiftFor(m_index);
    if (m_sliver->generation() != m_generation) {
        // After a drop every tile shows its new voice in place at once.
        m_generation = m_sliver->generation();
        m_spring.reset();
        m_sliver->forget(this);
        // Compared before the values are overwritten, so a tile already at rest on this shift
        // emits nothing.
        const bool moves = m_from != shift || m_to != shift || m_move != 1;
        m_from = m_to = shift;
        m_move = 1;
        if (moves)
            emit offsetChanged();
        return;
    }
    // A slide already heading for this shift keeps its spring instead of starting over.
    if (shift == m_to)
        return;
    // Taken before m_to and m_move change, since offset() reads both; a tile turned around halfway
    // starts from where it is drawn.
    m_from = offset();
    m_to = shift;
    m_move = 0;
    m_spring.emplace(ReorderableReciterSliverState::makeRoomSpring(), 0.0, 1.0, 0.0);
    m_springStart = m_sliver->nowMs();
    m_sliver->animate(this);
    emit offsetChanged();
}

bool ReorderableCellState::tick(qint64 now)
{
    if (!m_spring)
        return false;
    const double t = double(now - m_springStart) / 1000.0;
    // The result false makes frame() drop the tile from the sliding set. Setting the move to
    // exactly 1 removes the spring's last remainder, and the spring is cleared before the signal
    // so that sliding() already reads false.
    if (m_spring->isDone(t)) {
        m_spring.reset();
        m_move = 1;
        emit offsetChanged();
        return false;
    }
    m_move = m_spring->x(t);
    emit offsetChanged();
    return true;
}

} // namespace sq
