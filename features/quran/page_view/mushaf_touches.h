#pragma once

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointF>
#include <QtCore/QSizeF>
#include <QtGui/QPointingDevice>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QPointerEvent;
class QQuickWindow;

namespace sq {

// Tells the reader when a multi-finger touch is under way: set when a second touch lands
// within 500 ms of one still down, cleared when the last touch lifts. Only touch and stylus
// pointers count; a touch that lands near the window's edge (a system swipe) is ignored.
class MushafTouches : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool multiTouch READ multiTouch NOTIFY multiTouchChanged)

public:
    static constexpr qint64 kQuickSecondTouchMs = 500;
    static constexpr double kScreenEdge = 24;

    explicit MushafTouches(QObject* parent = nullptr);

    struct Down
    {
        int id = 0;
        QPointingDevice::PointerType type = QPointingDevice::PointerType::Finger;
        QPointF windowPosition; // logical pixels
        qint64 timeMs = 0;
        std::optional<QSizeF> windowSize; // none when the pointer is in no window
    };
    void onDown(const Down& down);
    // An up or a cancel.
    void onUp(int id);
    // Routes the presses of a pointer event to onDown, its releases and cancels to onUp.
    void onPointerEvent(const QPointerEvent& event, const QQuickWindow* window);

    bool multiTouch() const { return m_multiTouch; }
    int count() const { return int(m_downAt.size()); }

signals:
    void multiTouchChanged();

private:
    QHash<int, qint64> m_downAt;
    bool m_multiTouch = false;
};

} // namespace sq
