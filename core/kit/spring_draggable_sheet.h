#pragma once

#include "core/kit/sheet_physics.h"

#include <QtCore/QAbstractAnimation>
#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtQuick/QQuickItem>

#include <functional>
#include <memory>

namespace sq {

// Drives a settle once per animation frame until it stops itself.
class SheetSettleDriver : public QAbstractAnimation
{
    Q_OBJECT

public:
    explicit SheetSettleDriver(std::function<bool(double seconds)> tick, QObject* parent = nullptr)
        : QAbstractAnimation(parent)
        , m_tick(std::move(tick))
    {
    }
    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int ms) override;

private:
    std::function<bool(double)> m_tick;
};

// The body of a draggable bottom sheet: it fills its host, its box (the content, laid out by
// QML at `boxHeight`) is anchored to the host's bottom, and a drag anywhere in the box first
// resizes the sheet and only then scrolls the attached list (`flickable`, which the sheet makes
// non-interactive and scrolls itself). A release settles on a snap size with the critically
// damped settle spring: a fling to the next size in its direction, a slow release to the
// nearest. Every size change sends `sizeNotification`; the host closes the sheet when the
// size equals the minimum. In QML: SpringDraggableScrollableSheet.
class SpringDraggableScrollableSheet : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double initialSize READ initialSize WRITE setInitialSize NOTIFY configurationChanged)
    Q_PROPERTY(double minSize READ minSize WRITE setMinSize NOTIFY configurationChanged)
    Q_PROPERTY(double maxSize READ maxSize WRITE setMaxSize NOTIFY configurationChanged)
    Q_PROPERTY(QList<double> snapSizes READ snapSizes WRITE setSnapSizes NOTIFY configurationChanged)
    Q_PROPERTY(QList<double> impliedSnapSizes READ impliedSnaps NOTIFY configurationChanged)
    Q_PROPERTY(double currentSize READ currentSize NOTIFY currentSizeChanged)
    Q_PROPERTY(double boxHeight READ boxHeight NOTIFY currentSizeChanged)
    Q_PROPERTY(QQuickItem* flickable READ flickable WRITE setFlickable NOTIFY flickableChanged)
    Q_PROPERTY(bool settling READ settling NOTIFY settlingChanged)
    Q_PROPERTY(bool hasDragged READ hasDragged NOTIFY currentSizeChanged)

public:
    explicit SpringDraggableScrollableSheet(QQuickItem* parent = nullptr);
    ~SpringDraggableScrollableSheet() override;

    double initialSize() const { return m_initial; }
    double minSize() const { return m_min; }
    double maxSize() const { return m_max; }
    const QList<double>& snapSizes() const { return m_snaps; }
    void setInitialSize(double size);
    void setMinSize(double size);
    void setMaxSize(double size);
    // Every assignment counts as a new list: the sheet re-checks its snap after the next frame.
    void setSnapSizes(const QList<double>& sizes);
    QList<double> impliedSnaps() const { return m_extent.snapSizes(); }

    double currentSize() const { return m_extent.currentSize(); }
    double boxHeight() const { return m_extent.currentSize() * height(); }
    bool hasDragged() const { return m_extent.hasDragged(); }
    bool settling() const { return !m_settles.empty(); }

    QQuickItem* flickable() const { return m_flickable; }
    void setFlickable(QQuickItem* flickable);

    const DraggableSheetExtent& extent() const { return m_extent; }
    Tolerance tolerance() const;

    // A drag update of delta pixels (positive: down) and a release (positive: up), as a
    // pointer would send them.
    Q_INVOKABLE void dragBy(double delta);
    Q_INVOKABLE void release(double velocity);
    // A new activity (a touch): stops every running settle where it stands.
    Q_INVOKABLE void beginActivity();
    // Attaches the first Flickable found in `root` or below it (breadth first), if any.
    Q_INVOKABLE void attachFirstFlickable(QQuickItem* root);
    // The list is scrolled away from its top.
    Q_INVOKABLE bool listShouldScroll() const;

    bool contains(const QPointF& point) const override;

signals:
    void configurationChanged();
    void currentSizeChanged();
    void flickableChanged();
    void settlingChanged();
    // A size set by the sheet: the new size, the minimum and the initial size.
    void sizeNotification(double size, double minSize, double initialSize);

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    bool childMouseEventFilter(QQuickItem* item, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void replaceExtent(bool newSnapList);
    void layoutExtent();
    void addPixelDelta(double delta);
    void updateSize(double size);
    void sizeChanged();
    void scrollList(double delta);
    void listRelease(double velocity);
    void stopSettles();

    void pointerDown(QPointF scenePos, qint64 timestamp);
    // True once the pointer moved past the drag threshold and the sheet took the drag.
    bool pointerMove(QPointF scenePos, qint64 timestamp);
    void pointerUp(qint64 timestamp);

    double m_initial = 0.5;
    double m_min = 0.25;
    double m_max = 1.0;
    QList<double> m_snaps;
    DraggableSheetExtent m_extent;
    QPointer<QQuickItem> m_flickable;
    std::vector<QPointer<SheetSettleDriver>> m_settles;
    bool m_complete = false;

    bool m_pointerDown = false;
    bool m_dragging = false;
    QPointF m_pressScene;
    double m_lastY = 0;
    QList<PointerSample> m_samples;
    QTimer m_wheelQuiet;
};

} // namespace sq
