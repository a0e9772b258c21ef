/*
 * Answers whether a surah starts on a page, by searching a fixed table, and converts the juz and
 * hizb marks to and from variants. Reading drops whatever is not a page of the book; writing sorts
 * both sets, because QSet keeps no order and the lists would otherwise vary.
 */
#include "features/quran/chrome/ticker/page_ticker_marks.h"

#include <algorithm>

namespace sq {

const QList<int>& tickerSurahStartPages()
{
    // Must stay ascending: isTickerSurahStart searches it by halving and could miss pages near a
    // misplaced entry.
    static const QList<int> pages = {
        1,   2,   50,  77,  106, 128, 151, 177, 187, 208, 221, 235, 249, 255, 262, 267, 282,
        293, 305, 312, 322, 332, 342, 350, 359, 367, 377, 385, 396, 404, 411, 415, 418, 428,
        434, 440, 446, 452, 457, 466, 476, 482, 488, 495, 497, 501, 505, 509, 513, 515, 517,
        520, 523, 525, 528, 531, 534, 539, 542, 546, 548, 550, 551, 553, 555, 557, 559, 561,
        563, 565, 567, 569, 571, 572, 574, 575, 577, 579, 580, 582, 583, 584, 585, 586, 587,
        588, 589, 590, 591, 592, 593, 594, 595, 596, 597, 598, 599, 600, 601, 602};
    return pages;
}

bool isTickerSurahStart(int page)
{
    const QList<int>& pages = tickerSurahStartPages();
    return std::binary_search(pages.begin(), pages.end(), page);
}

namespace {

QSet<int> pageSet(const QVariant& value)
{
    QSet<int> out;
    for (const QVariant& v : value.toList()) {
        bool ok = false;
        const int page = v.toInt(&ok);
        // Text that is no number leaves ok false and is skipped, as are 0 and 603; repeats merge
        // in the set.
        if (ok && page >= 1 && page <= kTickerPageCount)
            out.insert(page);
    }
    return out;
}

QVariantList sortedList(const QSet<int>& pages)
{
    QList<int> sorted(pages.begin(), pages.end());
    std::sort(sorted.begin(), sorted.end());
    QVariantList out;
    for (int p : sorted)
        out.append(p);
    return out;
}

} // namespace

PageTickerMarks PageTickerMarks::fromVariant(const QVariant& value)
{
    // A value of exactly this type is returned as it is, without the filtering below.
    if (value.canConvert<PageTickerMarks>() && value.metaType() == QMetaType::fromType<PageTickerMarks>())
        return value.value<PageTickerMarks>();
    const QVariantMap map = value.toMap();
    PageTickerMarks marks;
    marks.juzPages = pageSet(map.value(QStringLiteral("juzPages")));
    // With juz {22} and hizb {12, 22} this leaves hizb {12}.
    marks.hizbPages = pageSet(map.value(QStringLiteral("hizbPages"))) - marks.juzPages;
    return marks;
}

QVariantMap PageTickerMarks::toVariant() const
{
    return {{QStringLiteral("juzPages"), sortedList(juzPages)},
            {QStringLiteral("hizbPages"), sortedList(hizbPages)}};
}

} // namespace sq
