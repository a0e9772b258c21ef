#pragma once

// The voice button's disc, painted: the circle filled at 10 % of the colour and ringed at 30 %,
// and, above 0, a round-ended arc of the full colour from the top, clockwise, for the progress.

#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

namespace sq {

class TasmeeRimPainter : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)

public:
    explicit TasmeeRimPainter(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;

    double progress() const { return m_progress; }
    void setProgress(double progress);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

signals:
    void changed();

private:
    double m_progress = 0;
    QColor m_color = Qt::darkRed;
};

} // namespace sq
