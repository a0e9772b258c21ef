/*
 * Lays out and paints a text with highlighted ranges in two stages: `relayout()` merges the ranges
 * and breaks the lines, and `paint()` draws what that left in `m_layout` and `m_merged`. A change
 * of text, ranges, size or width goes through `relayout()`, while a change of colour only asks for
 * a repaint. Before the component is complete there is no layout, so the line count is zero and
 * nothing is painted. Width is the input and implicit height the result.
 */
#include "features/search/highlighted_search_text.h"

#include "core/theme/app_text_styles.h"
#include "features/search/search_result_rows.h"

#include <QtGui/QPainter>
#include <QtGui/QTextOption>

#include <cmath>

namespace sq {

namespace {

// The Quran text style's line height, as a multiple of the size.
constexpr double kLineHeight = 2.0;

} // namespace

HighlightedSearchText::HighlightedSearchText(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

HighlightedSearchText::~HighlightedSearchText() = default;

void HighlightedSearchText::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    relayout();
}

void HighlightedSearchText::setRanges(const QVariantList& ranges)
{
    if (ranges == m_ranges)
        return;
    m_ranges = ranges;
    relayout();
}

void HighlightedSearchText::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorsChanged();
    update();
}

void HighlightedSearchText::setHighlightColor(const QColor& color)
{
    if (color == m_highlightColor)
        return;
    m_highlightColor = color;
    emit colorsChanged();
    update();
}

void HighlightedSearchText::setHighlightBackground(const QColor& color)
{
    if (color == m_highlightBackground)
        return;
    m_highlightBackground = color;
    emit colorsChanged();
    update();
}

// A size of zero or less is ignored and the old one stays.
void HighlightedSearchText::setFontSize(double size)
{
    if (qFuzzyCompare(size, m_fontSize) || size <= 0)
        return;
    m_fontSize = size;
    relayout();
}

QVariantList HighlightedSearchText::shownRanges() const
{
    QVariantList out;
    // Each pair is wrapped in a variant of its own; appending the bare list would add its two
    // numbers flat.
    for (const auto& [start, end] : m_merged)
        out.append(QVariant(QVariantList{qlonglong(start), qlonglong(end)}));
    return out;
}

int HighlightedSearchText::lineCount() const
{
    return m_layout ? m_layout->lineCount() : 0;
}

void HighlightedSearchText::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // Setting the implicit height in `relayout()` can lead back here. Comparing only the width
    // ends that loop.
    if (!qFuzzyCompare(newGeometry.width(), m_laidOutWidth))
        relayout();
}

// Built at each paint, so new colours show without a new layout.
QList<QTextLayout::FormatRange> HighlightedSearchText::formats() const
{
    QList<QTextLayout::FormatRange> out;
    for (const auto& [start, end] : m_merged) {
        QTextLayout::FormatRange range;
        range.start = int(start);
        range.length = int(end - start);
        range.format.setForeground(m_highlightColor);
        range.format.setBackground(m_highlightBackground);
        out.append(range);
    }
    return out;
}

void HighlightedSearchText::componentComplete()
{
    // The anchors may have given the width (and the layout) already.
    QQuickPaintedItem::componentComplete();
    if (!m_layout)
        relayout();
}

void HighlightedSearchText::relayout()
{
    // Made once its first properties are all set, then again only when they change.
    if (!isComponentComplete())
        return;
    SearchTextRanges given;
    for (const QVariant& range : std::as_const(m_ranges)) {
        const QVariantList pair = range.toList();
        // Entries that are not pairs are skipped.
        if (pair.size() == 2)
            given.append({pair[0].toLongLong(), pair[1].toLongLong()});
    }
    m_merged = mergedSearchRanges(given, m_text.size());

    // The layout gets at least one unit of width, but the real width is remembered, so the
    // comparison in `geometryChange()` stays true to the item.
    const double width = std::max(1.0, this->width());
    m_laidOutWidth = this->width();
    m_layout = std::make_unique<QTextLayout>(m_text, AppTextStyles::quranText(m_fontSize).font());
    QTextOption option(Qt::AlignRight);
    option.setTextDirection(Qt::RightToLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_layout->setTextOption(option);
    // The highlight changes the drawing only: its ranges are drawn as selections.
    const double lineHeight = m_fontSize * kLineHeight;
    double y = 0;
    m_layout->beginLayout();
    for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine()) {
        line.setLineWidth(width);
        // Each line centred in its box of twice the size.
        line.setPosition(QPointF(0, y + (lineHeight - line.height()) / 2));
        y += lineHeight;
    }
    m_layout->endLayout();
    // An empty text still yields one line, which would claim a full box, so its height is set to
    // 0.
    setImplicitHeight(m_text.isEmpty() ? 0 : std::ceil(y));
    emit layoutChanged();
    update();
}

void HighlightedSearchText::paint(QPainter* painter)
{
    if (!m_layout)
        return;
    // The pen colours the text outside the ranges; the formats override it inside them.
    painter->setPen(m_color);
    m_layout->draw(painter, QPointF(0, 0), formats());
}

} // namespace sq
