#pragma once

// Pulling a list down past its top to refresh it: the pull is armed once the list is dragged
// 80 past its top, and letting go while armed asks for the refresh (never while one runs).
// The indicator shows the pull's progress while dragging and spins while refreshing. QML:
// PullToRefresh { overshoot: ...; dragging: ...; refreshing: ...; onRefreshRequested: ... }.

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

namespace sq {

class PullToRefresh : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // How far the list is pulled past its top (0 when not).
    Q_PROPERTY(double overshoot READ overshoot WRITE setOvershoot NOTIFY pullChanged)
    Q_PROPERTY(bool dragging READ dragging WRITE setDragging NOTIFY pullChanged)
    Q_PROPERTY(bool refreshing READ refreshing WRITE setRefreshing NOTIFY pullChanged)
    Q_PROPERTY(bool armed READ armed NOTIFY pullChanged)
    // 0..1 of the way to armed.
    Q_PROPERTY(double progress READ progress NOTIFY pullChanged)
    Q_PROPERTY(bool indicatorShown READ indicatorShown NOTIFY pullChanged)

public:
    static constexpr double kArmDistance = 80;

    using QObject::QObject;

    double overshoot() const { return m_overshoot; }
    void setOvershoot(double overshoot);
    bool dragging() const { return m_dragging; }
    void setDragging(bool dragging);
    bool refreshing() const { return m_refreshing; }
    void setRefreshing(bool refreshing);
    bool armed() const { return m_armed; }
    double progress() const;
    bool indicatorShown() const { return m_refreshing || (m_dragging && m_overshoot > 0); }

signals:
    void pullChanged();
    void refreshRequested();

private:
    double m_overshoot = 0;
    bool m_dragging = false;
    bool m_refreshing = false;
    bool m_armed = false;
};

} // namespace sq
