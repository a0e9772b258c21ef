#pragma once

// A small circular progress drawn with the painter: the track and the arc of the part done,
// from the top clockwise. In QML: SupportRing { progress: 0.4 }.

#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

namespace sq {

class SupportRingItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SupportRing)
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(QColor track READ track WRITE setTrack NOTIFY changed)

public:
    explicit SupportRingItem(QQuickItem* parent = nullptr);

    double progress() const { return m_progress; }
    void setProgress(double progress);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    QColor track() const { return m_track; }
    void setTrack(const QColor& track);

    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    double m_progress = 0;
    QColor m_color = Qt::black;
    QColor m_track = Qt::gray;
};

} // namespace sq
