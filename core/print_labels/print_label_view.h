#pragma once

#include "core/print_labels/print_label.h"

#include <QtGui/QColor>
#include <QtQuick/QQuickPaintedItem>

#include <optional>

namespace sq {

// The box of one printed label at a scale (layout units per label unit).
struct PrintLabelBox
{
    double naturalWidth = 0;
    double naturalHeight = 0;
    // From the box's top. Without a line height the label's baseline; with one, the line's
    // middle meets the middle of the ink box.
    double baseline = 0;
};

// Natural width: the bounds' width × scale; height: the line height when given, else the
// bounds' height × scale.
PrintLabelBox printLabelBox(const QRectF& bounds, double scale, std::optional<double> lineHeight);

// Where the label's x = 0 of label units (after its left bound is taken off) lands in a box
// laid out `width` wide: a box wider than the label keeps it against its right edge.
double printLabelOffsetX(double width, const PrintLabelBox& box);

// Draws one label filled in a colour. Its implicit size is the label's natural size and its
// baselineOffset the label's baseline, so rows aligned on baselines line it up with text.
// A change of label, scale or line height lays it out again; a change of colour repaints.
class PrintLabelView : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(sq::PrintLabel label READ label WRITE setLabel NOTIFY labelChanged)
    Q_PROPERTY(double labelScale READ labelScale WRITE setLabelScale NOTIFY labelScaleChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    // A negative line height (the default) means none.
    Q_PROPERTY(double lineHeight READ lineHeight WRITE setLineHeight NOTIFY lineHeightChanged)

public:
    explicit PrintLabelView(QQuickItem* parent = nullptr);

    PrintLabel label() const { return m_label; }
    void setLabel(const PrintLabel& label);
    double labelScale() const { return m_scale; }
    void setLabelScale(double scale);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    double lineHeight() const { return m_lineHeight; }
    void setLineHeight(double lineHeight);

    void paint(QPainter* painter) override;

signals:
    void labelChanged();
    void labelScaleChanged();
    void colorChanged();
    void lineHeightChanged();

private:
    PrintLabelBox box() const;
    void relayout();

    PrintLabel m_label;
    double m_scale = 1.0;
    QColor m_color = Qt::black;
    double m_lineHeight = -1;
};

} // namespace sq
