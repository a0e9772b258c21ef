/*
 * Paints a right-to-left title with one marked stretch, wrapped to the item's width and cut with
 * "…" at a line limit. Setters that affect line breaks call relayout(), which builds the text
 * layout through layOut() and sets the implicit height; colour setters only ask for a repaint.
 * formats() serves both stages, giving the weight alone for layout and adding the colours for
 * painting. Nothing is laid out until the component is complete.
 */
#include "features/mawsuah/mawsuah_title_text.h"

#include <QtGui/QPainter>
#include <QtGui/QTextOption>

#include <cmath>

namespace sq {

namespace {

// Stores a value and tells whether it changed, so that a setter given the same value triggers no
// layout or repaint.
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
    // Zero and negative sizes are ignored and the earlier size stays.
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

void MawsuahTitleText::setMatchBackground(const QColor& color)
{
    if (assign(m_matchBackground, color)) {
        emit colorsChanged();
        update();
    }
}

void MawsuahTitleText::setLineHeight(double factor)
{
    // One is added to both sides because qFuzzyCompare is unreliable when a value is 0, which is a
    // valid factor here and leaves the lines at their natural height.
    if (!qFuzzyCompare(factor + 1, m_lineHeight + 1)) {
        m_lineHeight = std::max(0.0, factor);
        relayout();
    }
}

void MawsuahTitleText::setMaximumLineCount(int count)
{
    // Zero, also the result of a negative count, means no line limit.
    if (assign(m_maxLines, std::max(0, count)))
        relayout();
}

int MawsuahTitleText::lineCount() const
{
    return m_layout ? m_layout->lineCount() : 0;
}

void MawsuahTitleText::componentComplete()
{
    // The base call comes first because relayout() does nothing until the item counts as complete.
    QQuickPaintedItem::componentComplete();
    if (!m_layout)
        relayout();
}

void MawsuahTitleText::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // Only a new width changes the line breaks. Ignoring height also keeps the implicit height set
    // by relayout() from starting another layout.
    if (!qFuzzyCompare(newGeometry.width(), m_laidOutWidth))
        relayout();
}

QList<QTextLayout::FormatRange> MawsuahTitleText::formats(bool withColours) const
{
    // The match is given for the full text but clamped to the shown one, which may be cut. With 10
    // characters shown, a match from 8 to 14 marks 8 and 9, and one from 12 to 14 becomes empty
    // and gives no range.
    const int start = qBound(0, m_matchStart, int(m_shown.size()));
    const int end = qBound(start, m_matchEnd, int(m_shown.size()));
    if (m_matchStart < 0 || m_matchEnd < 0 || end <= start)
        return {};
    QTextLayout::FormatRange range;
    range.start = start;
    range.length = end - start;
    range.format.setFontWeight(m_matchWeight);
    if (withColours) {
        range.format.setForeground(m_matchColor);
        if (m_matchBackground.alpha() > 0)
            range.format.setBackground(m_matchBackground);
    }
    return {range};
}

// Lays out the text to the width; the height of its lines.
double MawsuahTitleText::layOut(const QString& text)
{
    QFont font(m_family);
    font.setPixelSize(std::max(1, int(std::lround(m_pixelSize))));
    font.setWeight(QFont::Weight(m_weight));
    // Must be set before formats() is called below, which clamps the match to this text.
    m_shown = text;
    m_layout = std::make_unique<QTextLayout>(text, font);
    QTextOption option(Qt::AlignRight);
    option.setTextDirection(Qt::RightToLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_layout->setTextOption(option);
    // The marked stretch is heavier, which changes the lines: it is part of the layout.
    m_layout->setFormats(formats(false));
    // The least height of a line. At a size of 20 and a factor of 1.8 it is 36, so a line
    // naturally 30 high is moved down by 3; a line higher than 36 keeps its own height.
    const double fixed = m_lineHeight * m_pixelSize;
    double y = 0;
    m_layout->beginLayout();
    for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine()) {
        // A width of at least 1 keeps the layout going while the item has no width yet.
        line.setLineWidth(std::max(1.0, width()));
        const double height = std::max(line.height(), fixed);
        // A taller line keeps its glyphs in its middle.
        line.setPosition(QPointF(0, y + (height - line.height()) / 2));
        y += height;
    }
    m_layout->endLayout();
    return y;
}

void MawsuahTitleText::relayout()
{
    if (!isComponentComplete())
        return;
    // Remembered so that geometryChange() can tell whether the width differs from the one laid
    // out.
    m_laidOutWidth = width();
    double y = layOut(m_text);
    if (m_maxLines > 0 && m_layout->lineCount() > m_maxLines) {
        // The longest start of the text that, with "…", fits the lines.
        const QTextLine last = m_layout->lineAt(m_maxLines - 1);
        // Starts at the end of the last allowed line and drops one code unit at a time, laying out
        // the text again for each try. The line belongs to the first layout, which layOut()
        // replaces, so it is read only for the starting value.
        for (int keep = last.textStart() + last.textLength(); keep > 0; --keep) {
            // A cut before a low surrogate would split a character in two, so that length is
            // skipped.
            if (keep < m_text.size() && m_text.at(keep).isLowSurrogate())
                continue;
            y = layOut(m_text.left(keep).trimmed() + QChar(0x2026));
            if (m_layout->lineCount() <= m_maxLines)
                break;
        }
    }
    // Rounded up so that the last line is not clipped: 47.2 becomes 48. An empty title takes no
    // height.
    setImplicitHeight(m_shown.isEmpty() ? 0 : std::ceil(y));
    emit layoutChanged();
    update();
}

void MawsuahTitleText::paint(QPainter* painter)
{
    if (!m_layout)
        return;
    // The pen colours the text outside the marked stretch, which brings its own foreground.
    painter->setPen(m_color);
    // The stretch's colour is drawn as a selection over the laid-out heavier glyphs.
    m_layout->draw(painter, QPointF(0, 0), formats(true));
}

} // namespace sq
