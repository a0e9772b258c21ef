#pragma once

// The rules of the player's time labels and scrub slider (MiniPlayerProgressRow.qml binds to
// MiniPlayerProgress). Times are whole milliseconds; a missing time is an undefined value.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace sq {

// "--:--" without a time; else the whole seconds clamped to 0..86400 as unpadded minutes,
// ":" and two-digit seconds, through the numerals formatter.
QString miniPlayerTimeLabel(std::optional<double> ms);

class MiniPlayerProgress : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The given values: numbers of milliseconds, or undefined.
    Q_PROPERTY(QVariant position READ position WRITE setPosition NOTIFY inputsChanged)
    Q_PROPERTY(QVariant duration READ duration WRITE setDuration NOTIFY inputsChanged)
    Q_PROPERTY(QVariant fallbackProgress READ fallbackProgress WRITE setFallbackProgress NOTIFY inputsChanged)
    // Whether the caller gave a seek action.
    Q_PROPERTY(bool seekable READ seekable WRITE setSeekable NOTIFY inputsChanged)

    Q_PROPERTY(bool scrubbable READ scrubbable NOTIFY stateChanged)
    Q_PROPERTY(double sliderTo READ sliderTo NOTIFY stateChanged)
    Q_PROPERTY(double sliderValue READ sliderValue NOTIFY stateChanged)
    Q_PROPERTY(bool dragging READ dragging NOTIFY stateChanged)
    Q_PROPERTY(QString positionLabel READ positionLabel NOTIFY stateChanged)
    Q_PROPERTY(QString durationLabel READ durationLabel NOTIFY stateChanged)

public:
    using QObject::QObject;

    QVariant position() const { return m_position; }
    QVariant duration() const { return m_duration; }
    QVariant fallbackProgress() const { return m_fallback; }
    bool seekable() const { return m_seekable; }
    void setPosition(const QVariant& position);
    void setDuration(const QVariant& duration);
    void setFallbackProgress(const QVariant& progress);
    void setSeekable(bool seekable);

    bool scrubbable() const;
    double sliderTo() const;
    double sliderValue() const;
    bool dragging() const { return m_drag.has_value(); }
    QString positionLabel() const;
    QString durationLabel() const;

    // The slider's drag: its start and every move keep the value; its end forgets it and
    // asks for a seek to the value rounded to whole milliseconds.
    Q_INVOKABLE void dragTo(double value);
    Q_INVOKABLE void endDrag(double value);

signals:
    void inputsChanged();
    void stateChanged();
    void seekRequested(qint64 ms);

private:
    qint64 wholeDuration() const;
    qint64 wholePosition() const;
    // After new inputs: the drag survives only while scrubbing and the same duration.
    void reconsiderDrag(qint64 previousDuration);

    QVariant m_position;
    QVariant m_duration;
    QVariant m_fallback;
    bool m_seekable = false;
    std::optional<double> m_drag;
};

} // namespace sq
