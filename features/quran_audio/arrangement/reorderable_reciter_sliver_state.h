#pragma once

// The reciters grid's order and its drag. The grid lays the tiles out by a slot geometry,
// right to left; a long press lifts a tile into a copy in the window's overlay that follows
// the pointer, its own place stays empty and the tiles between its old and its new place
// slide aside on springs; near the list's top or bottom edge the list scrolls by itself on
// the window's frames; on release the copy springs into the target slot and only then is the
// move reported (as a pair of indexes: the grid stores nothing). A changed list of voices
// cancels a drag rather than dropping into a stale slot. Two assistive actions move a tile
// one place at a time while arranging.
//
// Idle → lifted (dragging) → released (dropping) → settled → idle; a cancel returns to idle
// without a move. Time comes from a Clock and frames from FrameTicks, so tests step both by
// hand. UI thread. QML: ReorderableReciterSliverState inside ReorderableReciterSliver.

#include "core/async/clock.h"
#include "features/quran_audio/arrangement/frame_ticks.h"
#include "features/quran_audio/arrangement/reciter_slot_geometry.h"
#include "features/quran_audio/arrangement/reorder_scroll_port.h"
#include "features/quran_audio/arrangement/spring_simulation.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QObject>
#include <QtCore/QPointF>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QVariantList>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

class ReorderableCellState;

// The tiles in the order shown: one row per voice (its id and what its tile shows).
class ReciterGridModel final : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { IdRole = Qt::UserRole + 1, RowRole };
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QStringList& ids() const { return m_ids; }
    QVariantMap row(int index) const { return m_rows.value(index); }
    // The same ids in the same order update the rows in place; any other list replaces all.
    void replace(const QVariantList& rows);
    // Moves one tile (the others keep their delegates).
    void moveTile(int from, int to);

private:
    QStringList m_ids;
    QList<QVariantMap> m_rows;
};

class ReorderableReciterSliverState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // Rows with at least "id"; a new list with other ids (or another order) cancels a drag.
    Q_PROPERTY(QVariantList items READ items WRITE setItems NOTIFY itemsChanged)
    Q_PROPERTY(sq::ReciterSlotGeometry geometry READ geometry WRITE setGeometry NOTIFY geometryChanged)
    Q_PROPERTY(bool arranging READ arranging WRITE setArranging NOTIFY arrangingChanged)
    // Distances the auto-scroll zones keep from the list's top and bottom edges.
    Q_PROPERTY(double autoScrollTop READ autoScrollTop WRITE setAutoScrollTop NOTIFY insetsChanged)
    Q_PROPERTY(double autoScrollBottom READ autoScrollBottom WRITE setAutoScrollBottom NOTIFY insetsChanged)
    // The enclosing list (a Flickable), and the grid's own item (its scene origin).
    Q_PROPERTY(QQuickItem* flickable READ flickable WRITE setFlickable NOTIFY portsChanged)
    Q_PROPERTY(QQuickItem* gridItem READ gridItem WRITE setGridItem NOTIFY portsChanged)
    // The band of the grid in view, in grid coordinates: tiles near it show their content.
    Q_PROPERTY(double shownTop READ shownTop WRITE setShownTop NOTIFY shownChanged)
    Q_PROPERTY(double shownHeight READ shownHeight WRITE setShownHeight NOTIFY shownChanged)
    Q_PROPERTY(int firstShown READ firstShown NOTIFY shownChanged)
    Q_PROPERTY(int lastShown READ lastShown NOTIFY shownChanged)
    Q_PROPERTY(QAbstractItemModel* model READ model CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY itemsChanged)
    Q_PROPERTY(double extent READ extent NOTIFY extentChanged)
    // Whether the tiles float while arranging (never when the platform asks for less motion).
    Q_PROPERTY(bool floats READ floats NOTIFY arrangingChanged)
    // The drag.
    Q_PROPERTY(bool dragging READ dragging NOTIFY dragChanged)
    Q_PROPERTY(bool dropping READ dropping NOTIFY dragChanged)
    Q_PROPERTY(int carriedIndex READ carriedIndex NOTIFY dragChanged)
    Q_PROPERTY(QVariantMap carriedRow READ carriedRow NOTIFY dragChanged)
    Q_PROPERTY(int targetIndex READ targetIndex NOTIFY shiftsChanged)
    Q_PROPERTY(int generation READ generation NOTIFY generationChanged)
    // The carried copy: its top-left in scene coordinates, its lift 0..1 (eased) and scale.
    Q_PROPERTY(double copyX READ copyX NOTIFY copyChanged)
    Q_PROPERTY(double copyY READ copyY NOTIFY copyChanged)
    Q_PROPERTY(double copyLift READ copyLift NOTIFY copyChanged)
    Q_PROPERTY(double copyScale READ copyScale NOTIFY copyChanged)

public:
    static constexpr double kMoveSlop = 24;
    static constexpr double kEdgeZone = 80;
    static constexpr double kMaxScrollSpeed = 900;
    static constexpr qint64 kLiftMs = 160;
    static constexpr int kQuickLiftDelayMs = 140;
    static constexpr double kCopyGrowth = 0.07;
    static SpringDescription makeRoomSpring() { return SpringDescription::withDampingRatio(1, 520, 0.86); }
    static SpringDescription settleSpring() { return SpringDescription::withDampingRatio(1, 380, 0.72); }

    // The scroll speed (px/s, negative towards the top) of a pointer at scene y between the
    // zones' ends: zoneTop = viewport top + inset + 80, zoneBottom = viewport bottom − inset − 80.
    static double autoScrollSpeed(double y, double zoneTop, double zoneBottom);
    // The offset that makes room for the carried tile: none without a drag.
    static QPointF shiftFor(const ReciterSlotGeometry& geometry, int index, int from, int to);
    // The float of a tile at the tab's float value v (0..1) and its phase: 0..1.
    static double floatAmount(double v, double phase);
    // (hash of the id mod 97) / 97: tiles float out of step.
    static double floatPhase(const QString& id);

    struct Ports
    {
        Clock* clock = nullptr;
        std::unique_ptr<FrameTicks> frames;
        ReorderScrollPort* scroll = nullptr;
        // The grid's top-left in scene coordinates; none while it is not laid out.
        std::function<std::optional<QPointF>()> origin;
    };

    explicit ReorderableReciterSliverState(QObject* parent = nullptr);
    ~ReorderableReciterSliverState() override;

    // Tests: their clock, frames, list and origin.
    void usePorts(Ports ports);

    QVariantList items() const { return m_itemsValue; }
    void setItems(const QVariantList& items);
    const QStringList& ids() const { return m_model.ids(); }
    ReciterSlotGeometry geometry() const { return m_geometry; }
    void setGeometry(const ReciterSlotGeometry& geometry);
    bool arranging() const { return m_arranging; }
    void setArranging(bool arranging);
    double autoScrollTop() const { return m_insetTop; }
    void setAutoScrollTop(double inset);
    double autoScrollBottom() const { return m_insetBottom; }
    void setAutoScrollBottom(double inset);
    QQuickItem* flickable() const { return m_flickablePort.flickable(); }
    void setFlickable(QQuickItem* flickable);
    QQuickItem* gridItem() const { return m_gridItem; }
    void setGridItem(QQuickItem* item);
    double shownTop() const { return m_shownTop; }
    void setShownTop(double top);
    double shownHeight() const { return m_shownHeight; }
    void setShownHeight(double height);
    int firstShown() const { return m_firstShown; }
    int lastShown() const { return m_lastShown; }
    QAbstractItemModel* model() { return &m_model; }
    int count() const { return m_model.rowCount(); }
    double extent() const { return m_geometry.extent(count()); }
    bool floats() const;

    bool dragging() const { return m_drag.has_value(); }
    bool dropping() const { return m_drag && m_drag->dropFrom.has_value(); }
    int carriedIndex() const { return m_drag ? m_drag->fromIndex : -1; }
    QVariantMap carriedRow() const;
    int targetIndex() const { return m_drag ? m_drag->toIndex : -1; }
    bool moved() const { return m_drag && m_drag->moved; }
    int generation() const { return m_generation; }
    QPointF copyTopLeft() const;
    double copyX() const { return copyTopLeft().x(); }
    double copyY() const { return copyTopLeft().y(); }
    // The lift before and after its ease-out.
    double liftValue() const { return m_lift; }
    double copyLift() const;
    double copyScale() const { return 1 + kCopyGrowth * copyLift(); }
    double dropValue() const { return m_dropValue; }
    bool framesRunning() const;
    qint64 nowMs() const { return clock().nowMs(); }

    Q_INVOKABLE QPointF shiftFor(int index) const;
    Q_INVOKABLE bool isCarried(int index) const { return m_drag && m_drag->fromIndex == index; }
    Q_INVOKABLE double phaseOf(const QString& id) const { return floatPhase(id); }
    Q_INVOKABLE QPointF slotOf(int index) const { return m_geometry.slot(index); }
    Q_INVOKABLE int quickLiftDelay() const { return kQuickLiftDelayMs; }

    // A long press on tile `index` at a scene position: lifts it (entering arranging first).
    // False when refused: a drag exists, no such tile, or the grid is not laid out.
    Q_INVOKABLE bool start(int index, QPointF scenePosition);
    Q_INVOKABLE void move(QPointF scenePosition);
    // Release (or a cancelled pointer) over the carried tile: the drop begins.
    Q_INVOKABLE void end();
    // Back to idle without a move.
    Q_INVOKABLE void cancel();
    // The carried tile was discarded: after this frame the drag is cancelled unless dropping.
    Q_INVOKABLE void lost();
    // The assistive move of tile `index` by -1 (towards the start) or +1.
    Q_INVOKABLE void step(int index, int delta);

    // One frame: the lift, the drop spring, the auto-scroll and the tiles' springs.
    void frame();

    // Tiles that slide ask for frames until they rest.
    void animate(ReorderableCellState* cell);
    void forget(ReorderableCellState* cell);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void itemsChanged();
    void geometryChanged();
    void arrangingChanged();
    void insetsChanged();
    void portsChanged();
    void shownChanged();
    void extentChanged();
    void dragChanged();
    void shiftsChanged();
    void generationChanged();
    void copyChanged();
    // A lift outside arranging: the tab enters arranging.
    void arrangeRequested();
    // A move to store: the id at `from` now stands at `to`.
    void reorderRequested(int from, int to);

private:
    struct DragSession
    {
        int fromIndex = 0;
        int toIndex = 0;
        QString id;
        QPointF grabOffset;
        QPointF originAtStart;
        bool hasScroll = false;
        double scrollAtStart = 0;
        QPointF pointer;
        QPointF pointerAtStart;
        bool moved = false;
        std::optional<QPointF> dropFrom;
    };

    Clock& clock() const;
    QPointF originNow() const;
    void retarget();
    void settle();
    void finish();
    void autoScroll(qint64 now);
    void advanceLift(qint64 now);
    void advanceDrop(qint64 now);
    void ensureFrames();
    void stopFramesWhenIdle();
    void setLift(double value, double target, qint64 now);
    void updateShown();
    std::optional<QPointF> originOfGrid() const;

    Ports m_ports;
    FlickableScrollPort m_flickablePort;
    QPointer<QQuickItem> m_gridItem;
    ReciterGridModel m_model;
    QVariantList m_itemsValue;
    ReciterSlotGeometry m_geometry;
    bool m_arranging = false;
    double m_insetTop = 0;
    double m_insetBottom = 0;
    double m_shownTop = 0;
    double m_shownHeight = 0;
    int m_firstShown = 0;
    int m_lastShown = -1;

    std::optional<DragSession> m_drag;
    int m_generation = 0;
    qint64 m_lastTick = 0;
    // The lift runs linearly from m_liftFrom (at m_liftStart) towards m_liftTarget.
    double m_lift = 0;
    double m_liftFrom = 0;
    double m_liftTarget = 0;
    qint64 m_liftStart = 0;
    std::optional<SpringSimulation> m_dropSpring;
    qint64 m_dropStart = 0;
    double m_dropValue = 0;
    QSet<ReorderableCellState*> m_sliding;
    bool m_lostPending = false;
    bool m_completed = false;
};

// One tile's place in the grid: its slide to make room (a spring from where it is drawn to
// its new shift; a jump when the grid's generation changes) and its float.
class ReorderableCellState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(sq::ReorderableReciterSliverState* sliver READ sliver WRITE setSliver NOTIFY sliverChanged)
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY indexChanged)
    Q_PROPERTY(QString reciterId READ reciterId WRITE setReciterId NOTIFY reciterIdChanged)
    // The tab's float value 0..1 (while the tiles float).
    Q_PROPERTY(double floatValue READ floatValue WRITE setFloatValue NOTIFY floatChanged)
    Q_PROPERTY(double offsetX READ offsetX NOTIFY offsetChanged)
    Q_PROPERTY(double offsetY READ offsetY NOTIFY offsetChanged)
    Q_PROPERTY(bool carried READ carried NOTIFY carriedChanged)
    Q_PROPERTY(bool sliding READ sliding NOTIFY offsetChanged)
    // The float: raised by `floatRise` pixels and scaled by `floatScale`.
    Q_PROPERTY(double floatRise READ floatRise NOTIFY floatChanged)
    Q_PROPERTY(double floatScale READ floatScale NOTIFY floatChanged)

public:
    static constexpr double kFloatGrowth = 0.012;

    explicit ReorderableCellState(QObject* parent = nullptr);
    ~ReorderableCellState() override;

    ReorderableReciterSliverState* sliver() const { return m_sliver; }
    void setSliver(ReorderableReciterSliverState* sliver);
    int index() const { return m_index; }
    void setIndex(int index);
    QString reciterId() const { return m_reciterId; }
    void setReciterId(const QString& id);
    double floatValue() const { return m_floatValue; }
    void setFloatValue(double value);
    QPointF offset() const;
    double offsetX() const { return offset().x(); }
    double offsetY() const { return offset().y(); }
    bool carried() const { return m_carried; }
    double floatRise() const;
    double floatScale() const;
    bool sliding() const { return m_spring.has_value(); }

    // A frame at `now`: false once the slide rests.
    bool tick(qint64 now);

signals:
    void sliverChanged();
    void indexChanged();
    void reciterIdChanged();
    void floatChanged();
    void offsetChanged();
    void carriedChanged();

private:
    void refresh();
    double floatAmountNow() const;

    QPointer<ReorderableReciterSliverState> m_sliver;
    QList<QMetaObject::Connection> m_connections;
    int m_index = -1;
    QString m_reciterId;
    double m_phase = 0;
    double m_floatValue = 0;
    int m_generation = -1;
    bool m_carried = false;
    QPointF m_from;
    QPointF m_to;
    double m_move = 1;
    std::optional<SpringSimulation> m_spring;
    qint64 m_springStart = 0;
};

} // namespace sq
