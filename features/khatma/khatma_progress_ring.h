#pragma once

// A plan's progress ring, painted: a full circle in the track colour and, above 0, a
// round-ended arc in the progress colour from the top, clockwise (right to left screens read
// it the same way), for the progress clamped to 0 … 1.

#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

namespace sq {

class KhatmaProgressRing : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY changed)
    Q_PROPERTY(double strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY changed)
    Q_PROPERTY(QColor trackColor READ trackColor WRITE setTrackColor NOTIFY changed)
    Q_PROPERTY(QColor progressColor READ progressColor WRITE setProgressColor NOTIFY changed)
    // The arc's sweep in degrees as painted (0: none).
    Q_PROPERTY(double sweep READ sweep NOTIFY changed)

public:
    explicit KhatmaProgressRing(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;

    double progress() const { return m_progress; }
    void setProgress(double progress);
    double strokeWidth() const { return m_strokeWidth; }
    void setStrokeWidth(double width);
    QColor trackColor() const { return m_track; }
    void setTrackColor(const QColor& color);
    QColor progressColor() const { return m_color; }
    void setProgressColor(const QColor& color);
    double sweep() const;

signals:
    void changed();

private:
    double m_progress = 0;
    double m_strokeWidth = 5;
    QColor m_track = Qt::lightGray;
    QColor m_color = Qt::darkGreen;
};

} // namespace sq
