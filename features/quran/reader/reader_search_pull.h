#pragma once

// Pulling down from the top of the reader opens the search: one pointer dragged at least
// 56 px down, drifting sideways at most 0.6 of that, fires once; a second pointer, a tray, a
// second finger on the reader or more than one touch on it keeps it from firing, and a new
// pull starts only after every pointer has lifted. The area runs from the top safe inset
// down through the estimated top chrome plus 90 px, and exists only outside the continuous
// layout, a phone's landscape and an open tray. ReaderSearchPullArea feeds it the pointers
// that go down inside the area, without taking them. The screen state composes one. UI
// thread only.

#include "features/quran/overlays/window_pointer_watcher.h"
#include "features/quran/page_view/mushaf_touches.h"

#include <QtCore/QObject>
#include <QtCore/QPointF>
#include <QtCore/QPointer>
#include <QtCore/QRectF>
#include <QtCore/QSet>
#include <QtCore/QSizeF>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <functional>
#include <optional>

class QEventPoint;
class QPointerEvent;

namespace sq {

class ReaderSearchPull : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the reader screen")
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
    Q_PROPERTY(QRectF area READ area NOTIFY changed)

public:
    static constexpr double kPullDistance = 56;
    static constexpr double kMaxDrift = 0.6;
    static constexpr double kAreaBelowChrome = 90;

    // Empty ports: no tray, paged, a portrait window.
    struct Ports
    {
        std::function<bool()> trayOpen;
        std::function<bool()> continuous;
        std::function<QSizeF()> window;
        std::function<double()> topSafeInset;
        std::function<double()> estimatedTopChromeHeight;
        std::function<void()> selectionClick;
        std::function<void()> openSearch;
    };

    explicit ReaderSearchPull(Ports ports, QObject* parent = nullptr);

    // Not with a tray open, in the continuous layout or a phone's landscape.
    bool enabled() const;
    static bool enabledFor(bool trayOpen, bool continuous, QSizeF window);
    // The area in the screen's coordinates (empty while disabled).
    QRectF area() const;
    // The inputs of `enabled` or `area` may have changed.
    Q_INVOKABLE void refresh();

    // A pointer went down in the area; moved (the touches on the reader and whether a second
    // finger is down, from the screen's MushafTouches); lifted or was cancelled.
    Q_INVOKABLE void pointerDown(QPointF position);
    Q_INVOKABLE void pointerMove(QPointF position, int touchesOnReader = 1, bool secondFinger = false);
    Q_INVOKABLE void pointerUp();
    // A second finger landed on the reader: the pull in progress is dropped.
    Q_INVOKABLE void cancel();

    int pointers() const { return m_pointers; }
    bool fired() const { return m_fired; }
    std::optional<QPointF> start() const { return m_start; }

signals:
    void changed();

private:
    Ports m_ports;
    int m_pointers = 0;
    std::optional<QPointF> m_start;
    bool m_fired = false;
    bool m_lastEnabled = false;
    QRectF m_lastArea;
};

// The area's listener: lies over the top of the reader (the pull's area), watches the
// window's pointers without accepting any, and hands the pull the ones that went down in it.
class ReaderSearchPullArea : public WindowPointerWatcher
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(sq::ReaderSearchPull* pull READ pull WRITE setPull NOTIFY pullChanged)
    Q_PROPERTY(sq::MushafTouches* touches READ touches WRITE setTouches NOTIFY touchesChanged)

public:
    explicit ReaderSearchPullArea(QQuickItem* parent = nullptr);

    ReaderSearchPull* pull() const { return m_pull; }
    void setPull(ReaderSearchPull* pull);
    MushafTouches* touches() const { return m_touches; }
    void setTouches(MushafTouches* touches);

signals:
    void pullChanged();
    void touchesChanged();

protected:
    void windowEvent(QEvent* event) override;

private:
    void startAt(const QEventPoint& point);
    void route(const QPointerEvent& event);

    QPointer<ReaderSearchPull> m_pull;
    QPointer<MushafTouches> m_touches;
    // The pointers that went down in the area and are still down; those that went down
    // outside it (never part of a pull until they lift).
    QSet<int> m_down;
    QSet<int> m_outside;
};

} // namespace sq
