#pragma once

// The glow behind every notice sheet: a top-to-bottom wash of the base colour and two soft
// blobs that drift with `drift` (0..1, one cycle). One gradient rectangle and two gradient
// circles per paint, clipped to the sheet's corners; a change of the drift repaints only this
// item, so the sheet is never rebuilt for it.

#include <QtGui/QColor>
#include <QtQuick/QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace sq {

class NoticeGlow : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double drift READ drift WRITE setDrift NOTIFY driftChanged)
    Q_PROPERTY(QColor baseColor READ baseColor WRITE setBaseColor NOTIFY coloursChanged)
    Q_PROPERTY(QColor blobColor READ blobColor WRITE setBlobColor NOTIFY coloursChanged)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY coloursChanged)
    // Paints since the item was made: the benchmark and tests read it.
    Q_PROPERTY(int paints READ paints NOTIFY painted)

public:
    explicit NoticeGlow(QQuickItem* parent = nullptr);

    double drift() const { return m_drift; }
    void setDrift(double drift);
    QColor baseColor() const { return m_base; }
    void setBaseColor(const QColor& colour);
    QColor blobColor() const { return m_blob; }
    void setBlobColor(const QColor& colour);
    double cornerRadius() const { return m_radius; }
    void setCornerRadius(double radius);
    int paints() const { return m_paints; }

    void paint(QPainter* painter) override;

signals:
    void driftChanged();
    void coloursChanged();
    void painted();

private:
    double m_drift = 0.2;
    QColor m_base;
    QColor m_blob;
    double m_radius = 0;
    int m_paints = 0;
};

} // namespace sq
