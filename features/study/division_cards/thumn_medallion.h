#pragma once

// The thumun card's medallion: a pointed oval drawn twice (an outer one washed with the
// accent, an inner one in the card colour) with a stem and a dot above and below, the mark's
// label shown over it by the view. It paints again only when one of its colours changes.

#include <QtGui/QColor>
#include <QtGui/QPainterPath>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

namespace sq {

class ThumnMedallion : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor accent READ accent WRITE setAccent NOTIFY coloursChanged)
    Q_PROPERTY(QColor wash READ wash WRITE setWash NOTIFY coloursChanged)
    Q_PROPERTY(QColor fill READ fill WRITE setFill NOTIFY coloursChanged)
    // Paints so far (tests read it to see a repaint asked for or not).
    Q_PROPERTY(int paints READ paints NOTIFY painted)

public:
    static constexpr double kWidth = 62;
    static constexpr double kHeight = 86;

    explicit ThumnMedallion(QQuickItem* parent = nullptr);

    // The closed oval of a box with an inset: from the top tip through four quadratic curves
    // (right middle, bottom tip, left middle, back to the top).
    static QPainterPath oval(QSizeF size, double inset);

    QColor accent() const { return m_accent; }
    QColor wash() const { return m_wash; }
    QColor fill() const { return m_fill; }
    void setAccent(const QColor& colour) { setColour(m_accent, colour); }
    void setWash(const QColor& colour) { setColour(m_wash, colour); }
    void setFill(const QColor& colour) { setColour(m_fill, colour); }
    int paints() const { return m_paints; }

    void paint(QPainter* painter) override;

signals:
    void coloursChanged();
    void painted();

private:
    void setColour(QColor& slot, const QColor& colour);

    QColor m_accent;
    QColor m_wash;
    QColor m_fill;
    int m_paints = 0;
};

} // namespace sq
