#include "features/mawsuah/mawsuah_title_text.h"

#include <QtGui/QPainter>
#include <QtGui/QTextOption>

#include <cmath>

namespace sq {

namespace {

template <class T>
bool assign(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

MawsuahTitleText::MawsuahTitleText(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

MawsuahTitleText::~MawsuahTitleText() = default;

void MawsuahTitleText::setText(const QString& text)
{
    if (assign(m_text, text))
        relayout();
}

void MawsuahTitleText::setMatchStart(int start)
{
    if (assign(m_matchStart, start))
        relayout();
}

void MawsuahTitleText::setMatchEnd(int end)
{
    if (assign(m_matchEnd, end))
        relayout();
}

void MawsuahTitleText::setFontFamily(const QString& family)
{
    if (assign(m_family, family))
        relayout();
}

void MawsuahTitleText::setPixelSize(double size)
{
    if (size > 0 && !qFuzzyCompare(size, m_pixelSize)) {
        m_pixelSize = size;
        relayout();
    }
}

void MawsuahTitleText::setWeight(int weight)
{
    if (assign(m_weight, weight))
        relayout();
}

void MawsuahTitleText::setMatchWeight(int weight)
{
    if (assign(m_matchWeight, weight))
        relayout();
}

void MawsuahTitleText::setColor(const QColor& color)
{
    if (assign(m_color, color)) {
        emit colorsChanged();
        update();
    }
}

void MawsuahTitleText::setMatchColor(const QColor& color)
{
    if (assign(m_matchColor, color)) {
        emit colorsChanged();
        update();
    }
}

int MawsuahTitleText::lineCount() const
{
    return m_layout ? m_layout->lineCount() : 0;
}

void MawsuahTitleText::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    if (!m_layout)
        relayout();
}

void MawsuahTitleText::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (!qFuzzyCompare(newGeometry.width(), m_laidOutWidth))
        relayout();
}

QList<QTextLayout::FormatRange> MawsuahTitleText::formats(bool withColours) const
{
    const int start = qBound(0, m_matchStart, int(m_text.size()));
    const int end = qBound(start, m_matchEnd, int(m_text.size()));
    if (m_matchStart < 0 || m_matchEnd < 0 || end <= start)
        return {};
    QTextLayout::FormatRange range;
    range.start = start;
    range.length = end - start;
    range.format.setFontWeight(m_matchWeight);
    if (withColours)
        range.format.setForeground(m_matchColor);
    return {range};
}

void MawsuahTitleText::relayout()
{
    if (!isComponentComplete())
        return;
    QFont font(m_family);
    font.setPixelSize(std::max(1, int(std::lround(m_pixelSize))));
    font.setWeight(QFont::Weight(m_weight));
    m_laidOutWidth = width();
    m_layout = std::make_unique<QTextLayout>(m_text, font);
    QTextOption option(Qt::AlignRight);
    option.setTextDirection(Qt::RightToLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_layout->setTextOption(option);
    // The marked stretch is heavier, which changes the lines: it is part of the layout.
    m_layout->setFormats(formats(false));
    double y = 0;
    m_layout->beginLayout();
    for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine()) {
        line.setLineWidth(std::max(1.0, width()));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    m_layout->endLayout();
    setImplicitHeight(m_text.isEmpty() ? 0 : std::ceil(y));
    emit layoutChanged();
    update();
}

void MawsuahTitleText::paint(QPainter* painter)
{
    if (!m_layout)
        return;
    painter->setPen(m_color);
    // The stretch's colour is drawn as a selection over the laid-out heavier glyphs.
    m_layout->draw(painter, QPointF(0, 0), formats(true));
}

} // namespace sq
