/*
 * Paints one label outline as a QML item, aligned to the item's right edge. Setters that affect
 * size go through relayout, which publishes the implicit size and baseline from printLabelBox;
 * paint computes the same box again, so the ink sits on the published baseline.
 */
#include "core/print_labels/print_label_view.h"

#include <QtGui/QPainter>

namespace sq {

PrintLabelBox printLabelBox(const QRectF& bounds, double scale, std::optional<double> lineHeight)
{
    PrintLabelBox box;
    box.naturalWidth = bounds.width() * scale;
    if (lineHeight) {
        box.naturalHeight = *lineHeight;
        // Centres the ink in the line. With top -20, height 30, scale 2 and line height 100 the
        // baseline is 50 - (-5 * 2) = 60, so the ink spans 20 to 80.
        box.baseline = *lineHeight / 2 - (bounds.top() + bounds.height() / 2) * scale;
    } else {
        box.naturalHeight = bounds.height() * scale;
        box.baseline = -bounds.top() * scale;
    }
    return box;
}

double printLabelOffsetX(double width, const PrintLabelBox& box)
{
    // Negative when the item is narrower than the label, which then sticks out on the left.
    return width - box.naturalWidth;
}

PrintLabelView::PrintLabelView(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void PrintLabelView::setLabel(const PrintLabel& label)
{
    if (label == m_label)
        return;
    m_label = label;
    relayout();
    emit labelChanged();
}

void PrintLabelView::setLabelScale(double scale)
{
    if (qFuzzyCompare(scale, m_scale))
        return;
    m_scale = scale;
    relayout();
    emit labelScaleChanged();
}

void PrintLabelView::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    // Colour doesn't change the box, so a repaint is enough.
    update();
    emit colorChanged();
}

void PrintLabelView::setLineHeight(double lineHeight)
{
    if (lineHeight == m_lineHeight)
        return;
    m_lineHeight = lineHeight;
    relayout();
    emit lineHeightChanged();
}

PrintLabelBox PrintLabelView::box() const
{
    // A negative line height stands for none; 0 counts as a real height.
    const std::optional<double> lineHeight = m_lineHeight >= 0 ? std::optional<double>(m_lineHeight) : std::nullopt;
    return printLabelBox(m_label.bounds(), m_scale, lineHeight);
}

void PrintLabelView::relayout()
{
    const PrintLabelBox b = box();
    setImplicitSize(b.naturalWidth, b.naturalHeight);
    setBaselineOffset(b.baseline);
    update();
}

void PrintLabelView::paint(QPainter* painter)
{
    if (!m_label.isValid())
        return;
    const QPainterPath path = m_label.path();
    if (path.isEmpty())
        return;
    const PrintLabelBox b = box();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->translate(printLabelOffsetX(width(), b), b.baseline);
    painter->scale(m_scale, m_scale);
    // In label units, as it follows the scale: it moves the ink's left edge to x = 0. There is no
    // vertical shift, because the outline's y is already measured from the baseline.
    painter->translate(-m_label.bounds().left(), 0);
    painter->fillPath(path, m_color);
    painter->restore();
}

} // namespace sq
