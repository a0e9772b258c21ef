#pragma once

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QPromise>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <memory>

namespace sq {

// Drives one pager (or the continuous scroll) of the reader from C++: the screen asks for
// jumps and animated moves, the view that shows the pager carries them out and reports
// where it is. Positions are pager indices (single page: page - 1; spread: leaf), fractional
// while the pager moves; for the continuous scroll they are offsets in logical pixels.
//
// A controller keeps its initial position until a view attaches and reports one. Animated
// moves answer a future that finishes when the view reports the move done, or when it is
// interrupted, detached or the controller is disposed.
class ReaderPageController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the reader screen")
    Q_PROPERTY(double initialPosition READ initialPosition CONSTANT)
    Q_PROPERTY(bool attached READ attached NOTIFY attachedChanged)
    Q_PROPERTY(double position READ position NOTIFY positionChanged)
    Q_PROPERTY(double maxExtent READ maxExtent NOTIFY positionChanged)

public:
    explicit ReaderPageController(double initialPosition, QObject* parent = nullptr);
    ~ReaderPageController() override;

    double initialPosition() const { return m_initial; }
    // Attached to exactly one view.
    bool attached() const { return m_views == 1; }
    // The last position a view reported (kept when the view goes, so that the next view
    // starts there), else the initial one.
    double position() const { return m_position; }
    bool hasExtents() const { return m_hasExtents; }
    double maxExtent() const { return m_maxExtent; }
    bool isDisposed() const { return m_disposed; }

    // The screen's side. Jumps are carried out by the view before this returns.
    void jumpTo(double position);
    QFuture<void> animateTo(double position, int durationMs);
    // Finishes every pending move; the controller takes no more views.
    void dispose();

    // The view's side.
    Q_INVOKABLE void attachView();
    Q_INVOKABLE void detachView();
    Q_INVOKABLE void reportPosition(double position, double maxExtent = 0);
    Q_INVOKABLE void reportMoveDone(int serial);

signals:
    void attachedChanged();
    void positionChanged();
    // For the view: move at once, or animate (ease-out cubic) and then report the serial.
    void jumpRequested(double position);
    void animateRequested(double position, int durationMs, int serial);

private:
    void finishUpTo(int serial);

    double m_initial;
    double m_position;
    double m_maxExtent = 0;
    bool m_hasExtents = false;
    int m_views = 0;
    bool m_disposed = false;
    int m_serial = 0;
    std::map<int, std::shared_ptr<QPromise<void>>> m_moves;
};

} // namespace sq
