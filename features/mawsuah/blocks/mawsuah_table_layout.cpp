/*
 * Finds column widths for a table from its text. The constructor does the measuring once and keeps
 * two values per column: a weight, the number of characters in it, and a minimum, its widest word
 * plus kCellExtra. widthsFor() then shares out any given width from these alone, so a resize
 * measures nothing again. mawsuahTableWordMeasure() supplies a word measure with the table's
 * fonts.
 */
#include "features/mawsuah/blocks/mawsuah_table_layout.h"

#include "core/theme/app_text_styles.h"
#include "features/mawsuah/blocks/mawsuah_rich_text.h"

#include <QtCore/QRegularExpression>

#include <algorithm>

namespace sq {

namespace {

void measureWords(const QString& text, bool quran, const MawsuahTableLayout::MeasureWord& measure, double& widest)
{
    static const QRegularExpression kWhite(QStringLiteral("\\s+"));
    for (const QString& word : text.split(kWhite, Qt::SkipEmptyParts))
        widest = std::max(widest, measure(word, quran));
}

} // namespace

MawsuahTableLayout::MawsuahTableLayout(const QList<QList<MawsuahRuns>>& rows, const MeasureWord& measure)
{
    // Rows may differ in length; the longest one sets the number of columns.
    qsizetype count = 0;
    for (const auto& row : rows)
        count = std::max(count, row.size());
    m_weights.fill(0, count);
    m_minimums.fill(0, count);
    // -1 marks a column in which no word was measured; its minimum becomes 0, without kCellExtra.
    QList<double> widest(count, -1);
    for (const auto& row : rows) {
        for (qsizetype c = 0; c < row.size(); ++c)
            m_weights[c] += int(mawsuahPlainText(row[c]).size());
        // A cell spanning the row's whole width says nothing of one column's width.
        if (row.size() == 1 && count >= 2)
            continue;
        for (qsizetype c = 0; c < row.size(); ++c) {
            for (const MawsuahRun& run : row[c]) {
                if (const auto* text = std::get_if<MawsuahText>(&run))
                    measureWords(text->text, false, measure, widest[c]);
                else if (const auto* quran = std::get_if<MawsuahQuran>(&run))
                    measureWords(QChar(0xFD3F) + quran->text + QChar(0xFD3E), true, measure, widest[c]);
                else if (const auto* citation = std::get_if<MawsuahCitation>(&run))
                    measureWords(citation->label, false, measure, widest[c]);
            }
        }
    }
    for (qsizetype c = 0; c < count; ++c)
        m_minimums[c] = widest[c] < 0 ? 0 : widest[c] + kCellExtra;
}

MawsuahTableLayout::Widths MawsuahTableLayout::widthsFor(double available) const
{
    Widths out;
    const qsizetype count = m_weights.size();
    double sum = 0;
    for (double m : m_minimums)
        sum += m;
    // Minimums of 100 and 80 don't fit into 150: the columns keep them and the table scrolls.
    if (sum > available) {
        out.columns = m_minimums;
        out.scrolls = true;
        return out;
    }
    // At least 1, so a table without any text doesn't divide by zero.
    const int largest = std::max(1, count ? *std::max_element(m_weights.begin(), m_weights.end()) : 1);
    QList<double> flex(count);
    // The floor keeps a short column readable beside a long one. Weights 200 and 10 give factors 1
    // and 0.22 (0.05 raised), so a width of 610 is shared as 500 and 110.
    for (qsizetype c = 0; c < count; ++c)
        flex[c] = std::clamp(double(m_weights[c]) / largest, 0.22, 1.0);
    // Columns whose share falls below their minimum keep the minimum; the rest of the width is
    // shared again among the others until every share holds.
    QList<bool> fixed(count, false);
    out.columns.fill(0, count);
    // Each further pass needs a newly fixed column and none is released, so the loop ends. If the
    // second column above has a minimum of 150, it is fixed there and the next pass gives the
    // first 610 - 150 = 460.
    while (true) {
        double left = available;
        double factors = 0;
        for (qsizetype c = 0; c < count; ++c) {
            if (fixed[c])
                left -= m_minimums[c];
            else
                factors += flex[c];
        }
        bool changed = false;
        for (qsizetype c = 0; c < count; ++c) {
            if (fixed[c]) {
                out.columns[c] = m_minimums[c];
                continue;
            }
            out.columns[c] = factors > 0 ? left * flex[c] / factors : 0;
            if (out.columns[c] < m_minimums[c]) {
                // Later columns in this pass still use the old left and factors; the next pass
                // shares again with this one taken out.
                fixed[c] = true;
                changed = true;
            }
        }
        if (!changed)
            return out;
    }
}

MawsuahTableLayout::MeasureWord mawsuahTableWordMeasure(double fontSize, double lineHeight, bool hafsScript)
{
    // fontSize - 2 for text and fontSize + 1 for Quran keep the gap of 3 that buildMawsuahSpans()
    // puts between the two.
    const QFont cell = AppTextStyles::bookText(fontSize - 2, lineHeight).font();
    const QFont quran = (hafsScript ? AppTextStyles::hafsText(fontSize + 1, 400, lineHeight)
                                    : AppTextStyles::quranText(fontSize + 1, 400, lineHeight))
                            .font();
    // The fonts are captured by value, so the returned function may outlive this call.
    return [cell, quran](const QString& word, bool isQuran) {
        return rightToLeftLineWidth(word, isQuran ? quran : cell);
    };
}

} // namespace sq
