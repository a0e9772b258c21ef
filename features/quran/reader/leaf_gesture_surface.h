#pragma once

// The leaf's gesture surface: it wraps the page (its zoom viewer included) and watches the
// presses that reach it or its children, without taking them from the zoom viewer or the
// pager. A press held still for the long-press time starts a hold (the surface then keeps
// the pointer until release, so the pager does not take the drag); a right press opens a
// selection at once; a press released where it began is a tap. Nothing is routed while two
// fingers are down. The leaf state decides what each gesture does; a tap it does not take is
// reported as `untakenTap`, which the view turns into the bars' toggle. A second tap soon after
// and near the first is a double tap (the leaf's zoom gestures decide what it does) and no
// tap, unless it finds nothing to do; there is none while pinching or in the overview.

#include "features/quran/reader/double_tap_counter.h"
#include "features/quran/reader/mushaf_page_leaf_state.h"

#include <QtCore/QBasicTimer>
#include <QtCore/QElapsedTimer>
#include <QtCore/QPointF>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

namespace sq {

class LeafGestureSurface : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(sq::MushafPageLeafState* leaf READ leaf WRITE setLeaf NOTIFY leafChanged)
    Q_PROPERTY(bool pinching READ pinching WRITE setPinching NOTIFY pinchingChanged)
    Q_PROPERTY(bool overviewShown READ overviewShown WRITE setOverviewShown NOTIFY overviewShownChanged)
    Q_PROPERTY(int longPressMs READ longPressMs WRITE setLongPressMs NOTIFY longPressMsChanged)
    Q_PROPERTY(int doubleTapMs READ doubleTapMs WRITE setDoubleTapMs NOTIFY doubleTapMsChanged)

public:
    // A press that moves further than this is a drag, not a tap or a hold.
    static constexpr double kSlop = 8;
    // The second tap of a double tap lands within this of the first.
    static constexpr double kDoubleTapSlop = DoubleTapCounter::kSlop;

    explicit LeafGestureSurface(QQuickItem* parent = nullptr);

    MushafPageLeafState* leaf() const { return m_leaf; }
    void setLeaf(MushafPageLeafState* leaf);
    bool pinching() const { return m_pinching; }
    void setPinching(bool on);
    bool overviewShown() const { return m_overview; }
    void setOverviewShown(bool on);
    int longPressMs() const { return m_longPressMs; }
    void setLongPressMs(int ms);
    int doubleTapMs() const { return m_doubleTap.interval(); }
    void setDoubleTapMs(int ms);

    // The gestures themselves, in the surface's coordinates (the events call them; tests may
    // too). longPressDue is what the long-press timer runs.
    void press(QPointF local, QPointF global, Qt::MouseButton button);
    void move(QPointF local);
    void release(QPointF local);
    void cancel();
    Q_INVOKABLE void longPressDue();
    bool holding() const { return m_holding; }

signals:
    void leafChanged();
    void pinchingChanged();
    void overviewShownChanged();
    void longPressMsChanged();
    void doubleTapMsChanged();
    void doubleTapped(QPointF point);
    void untakenTap(QPointF point);

protected:
    bool childMouseEventFilter(QQuickItem* item, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void timerEvent(QTimerEvent* event) override;

private:
    // A mouse event, or one the scene made from a touch (not a QMouseEvent object).
    bool handle(QSinglePointEvent* event);

    QPointer<MushafPageLeafState> m_leaf;
    bool m_pinching = false;
    bool m_overview = false;
    int m_longPressMs = 500;
    // The last tap, which a second one may make a double tap.
    DoubleTapCounter m_doubleTap;
    QBasicTimer m_timer;
    bool m_pressed = false;
    bool m_moved = false;
    bool m_holding = false;
    QPointF m_pressAt;
    QPointF m_pressGlobal;
    // The last event handled: a child's press that nobody takes reaches the surface twice.
    quint64 m_lastTimestamp = 0;
    int m_lastType = 0;
};

} // namespace sq
