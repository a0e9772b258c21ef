/*
 * Collects what the foot of a printed page shows and the sizes to draw it at. A new page or label
 * revision leads to rebuild(), which refills the content from MushafPrintLabels. Width and scale
 * changes only announce new geometry, which is computed on each read.
 */
#include "features/quran/chrome/reader_printed_page_foot_model.h"

#include "core/numerals/numerals.h"
#include "core/print_labels/mushaf_print_labels.h"

#include <algorithm>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

// The width of the printed page in page-art units.
constexpr double kPageArtWidth = 3904;

} // namespace

PrintedFootGeometry printedFootGeometry(double footWidth, double tabletScale)
{
    // At scale 1 the height is 24 and the baseline 17.28; a foot 1952 wide gives a label scale of
    // 0.5, and a negative width gives 0.
    const double height = 24 * tabletScale;
    return {height, 0.72 * height, std::max(0.0, footWidth) / kPageArtWidth};
}

QList<int> pageDigitsLeftToRight(int page)
{
    // Page 604 gives 6, 0, 4; a negative page gives a single 0.
    QList<int> digits;
    for (const QChar c : QString::number(std::max(0, page)))
        digits << c.digitValue();
    return digits;
}

PrintedFootContent printedFootContent(int page)
{
    PrintedFootContent content;
    content.catchword = MushafPrintLabels::catchword(page);
    content.hizb = MushafPrintLabels::hizbOfPage(page);
    if (content.hizb)
        content.hizbLabel = MushafPrintLabels::hizb(*content.hizb);
    for (const int digit : pageDigitsLeftToRight(page)) {
        const std::optional<PrintLabel> label = MushafPrintLabels::digitLabel(digit);
        // All or nothing: 6 and 0 without the 4 would read as page 60.
        if (!label) {
            content.digits.clear();
            break;
        }
        content.digits << *label;
    }
    return content;
}

ReaderPrintedPageFootModel::ReaderPrintedPageFootModel(QObject* parent)
    : QObject(parent)
{
    // Memoised by the labels: the first foot starts the load, the others wait for it.
    MushafPrintLabels::ensureCatchwords();
    // Content stays empty until the page changes or a revision arrives.
    connect(MushafPrintLabels::instance(), &MushafPrintLabels::revisionChanged, this,
            &ReaderPrintedPageFootModel::rebuild);
}

void ReaderPrintedPageFootModel::setPage(int page)
{
    if (page == m_page)
        return;
    m_page = page;
    // Handlers of pageChanged still read the previous page's content; contentChanged follows once
    // it is rebuilt.
    emit pageChanged();
    rebuild();
}

void ReaderPrintedPageFootModel::setFootWidth(double width)
{
    if (width == m_footWidth)
        return;
    m_footWidth = width;
    emit geometryChanged();
}

void ReaderPrintedPageFootModel::setTabletScale(double scale)
{
    if (scale == m_tabletScale)
        return;
    m_tabletScale = scale;
    emit geometryChanged();
}

QVariantList ReaderPrintedPageFootModel::digitLabels() const
{
    QVariantList list;
    for (const PrintLabel& label : m_content.digits)
        list << QVariant::fromValue(label);
    return list;
}

QString ReaderPrintedPageFootModel::pageButtonName() const
{
    return u"صفحة "_s + formatNumerals(QString::number(m_page));
}

QString ReaderPrintedPageFootModel::hizbButtonName() const
{
    // The name needs only the hizb number, so it can be set before the label has loaded, while
    // hasHizb() is still false.
    return m_content.hizb ? u"الحزب "_s + formatNumerals(QString::number(*m_content.hizb)) : QString();
}

void ReaderPrintedPageFootModel::rebuild()
{
    m_content = printedFootContent(m_page);
    emit contentChanged();
}

} // namespace sq
