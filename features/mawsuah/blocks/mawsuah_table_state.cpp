/*
 * Holds a table's measurement and its column widths in two stages. A new block, text size, line
 * height, script or measure runs remeasure(), which rebuilds the layout and the padded rows and
 * ends in relayout(). A new available width runs relayout() alone. Until componentComplete() the
 * setters only store their values, so the initial properties cost one measurement.
 */
#include "features/mawsuah/blocks/mawsuah_table_state.h"

#include "features/mawsuah/blocks/mawsuah_block_values.h"

namespace sq {

MawsuahTableState::MawsuahTableState(QObject* parent) : QObject(parent) {}

void MawsuahTableState::setBlock(const QVariant& block)
{
    m_block = block;
    remeasure();
}

void MawsuahTableState::setFontSize(double size)
{
    if (qFuzzyCompare(size, m_fontSize))
        return;
    m_fontSize = size;
    remeasure();
}

void MawsuahTableState::setLineHeight(double height)
{
    if (qFuzzyCompare(height, m_lineHeight))
        return;
    m_lineHeight = height;
    remeasure();
}

void MawsuahTableState::setHafsScript(bool hafs)
{
    if (hafs == m_hafs)
        return;
    m_hafs = hafs;
    remeasure();
}

void MawsuahTableState::setAvailableWidth(double width)
{
    // qFuzzyCompare is relative and of no use around zero, where the width starts, so both sides
    // are shifted by 1.
    if (qFuzzyCompare(width + 1, m_available + 1))
        return;
    m_available = width;
    relayout();
}

void MawsuahTableState::setMeasure(MawsuahTableLayout::MeasureWord measure)
{
    m_measure = std::move(measure);
    remeasure();
}

int MawsuahTableState::columnCount() const
{
    return m_layout ? m_layout->columnCount() : 0;
}

double MawsuahTableState::tableWidth() const
{
    double sum = 0;
    for (double w : m_widths.columns)
        sum += w;
    return sum;
}

void MawsuahTableState::componentComplete()
{
    m_complete = true;
    remeasure();
}

void MawsuahTableState::remeasure()
{
    if (!m_complete)
        return;
    // A value that holds no block becomes an empty one, which clears the rows and columns.
    const MawsuahBlock block = m_block.canConvert<MawsuahBlock>() ? mawsuahBlockOf(m_block) : MawsuahBlock{};
    const auto measure = m_measure ? m_measure : mawsuahTableWordMeasure(m_fontSize, m_lineHeight, m_hafs);
    m_layout.emplace(block.rows, measure);
    ++m_measures;
    m_rows.clear();
    const int count = m_layout->columnCount();
    for (const auto& row : block.rows) {
        QVariantList cells;
        for (int c = 0; c < count; ++c)
            cells.append(c < row.size() ? mawsuahRunsValue(row[c]) : QVariant());
        m_rows.append(QVariant(cells));
    }
    // At this signal the rows and column count are new, but m_widths is still the previous one
    // until relayout().
    emit measured();
    relayout();
}

void MawsuahTableState::relayout()
{
    if (!m_layout)
        return;
    m_widths = m_layout->widthsFor(m_available);
    emit widthsChanged();
}

} // namespace sq
