#pragma once

// The column rules of a table block: the column count, each column's weight (UTF-16 units of
// its cells' plain text over all rows), its minimum width (its widest word laid out alone, plus
// cell padding and border) and the widths at an available width: shared by flex factors when
// the minimums fit, so the table fills the width exactly, else the minimums, scrolled.

#include "features/mawsuah/data/mawsuah_runs.h"

#include <QtCore/QList>

#include <functional>

namespace sq {

class MawsuahTableLayout
{
public:
    // The width of one word laid out alone, in the Quran cell style when `quran`.
    using MeasureWord = std::function<double(const QString& word, bool quran)>;

    MawsuahTableLayout(const QList<QList<MawsuahRuns>>& rows, const MeasureWord& measure);

    int columnCount() const { return int(m_weights.size()); }
    const QList<int>& weights() const { return m_weights; }
    const QList<double>& minimumWidths() const { return m_minimums; }

    struct Widths
    {
        QList<double> columns;
        bool scrolls = false; // the minimums exceed the width: the table scrolls sideways
    };
    Widths widthsFor(double available) const;

    // Cell padding on both sides plus the border.
    static constexpr double kCellExtra = 17;

private:
    QList<int> m_weights;
    QList<double> m_minimums;
};

// The real measure: each word laid out alone, right to left, with QTextLayout in the cell style
// (the book style at base − 2) or the Quran cell style (the Quran style at base + 1), then
// discarded.
MawsuahTableLayout::MeasureWord mawsuahTableWordMeasure(double fontSize, double lineHeight, bool hafsScript);

} // namespace sq
