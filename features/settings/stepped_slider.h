#pragma once

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace sq {

// A slider over whole steps from..to whose value is stored elsewhere (the Hijri correction,
// the study text scale's ladder index). While the user drags, the thumb follows the drag
// value; the value is rounded and clamped, and only a rounded step other than the stored one
// is written, with a selection-click haptic. At the end of the drag the slider shows the
// stored step again.
class SteppedSlider : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int from READ from CONSTANT)
    Q_PROPERTY(int to READ to CONSTANT)
    Q_PROPERTY(double value READ value NOTIFY valueChanged)
    Q_PROPERTY(bool dragging READ dragging NOTIFY valueChanged)

public:
    // Reads the stored step; writes a step (the owner stores it).
    using Read = std::function<int()>;
    using Write = std::function<void(int step)>;

    SteppedSlider(int from, int to, Read read, Write write, QObject* parent = nullptr);

    int from() const { return m_from; }
    int to() const { return m_to; }
    // The drag value while dragging, else the stored step, clamped to from..to.
    double value() const;
    bool dragging() const { return m_drag.has_value(); }

    // The thumb moved to `value` (a drag or a click on the track).
    Q_INVOKABLE void move(double value);
    // The drag ended.
    Q_INVOKABLE void release();
    // The stored step changed elsewhere.
    void storedChanged() { emit valueChanged(); }

signals:
    void valueChanged();

private:
    int clampStep(int step) const;

    int m_from;
    int m_to;
    Read m_read;
    Write m_write;
    std::optional<double> m_drag;
};

} // namespace sq
