/*
 * Turns the ward cut of the create form into the Arabic texts of its preview card, and a range of
 * ayahs into its ayah and page counts. Cuts that are too long or empty return early, so the later
 * steps can divide by the ward count and index the starts.
 */
#include "features/khatma/khatma_plan_preview.h"

#include "core/numerals/numerals.h"
#include "features/khatma/khatma_labels.h"
#include "features/khatma/khatma_mushaf.h"
#include "features/khatma/khatma_plan_service.h"
#include "packages/khatma_plan/khatma_progress.h"

#include <algorithm>
#include <cmath>

namespace sq {

using namespace Qt::Literals::StringLiterals;

KhatmaPlanPreview KhatmaPlanPreview::of(const KhatmaMushaf& mushaf, const KhatmaFormPlan& plan, QDate startDay)
{
    KhatmaPlanPreview preview;
    const int n = plan.wardCount();
    if (n > kKhatmaMaxWards) {
        preview.tooLong = true;
        preview.tooLongText = u"الخطة طويلة جدًا ("_s + khatmaWardsLabel(n) + u"). زد مقدار الورد، أو قلّل الأيام."_s;
        return preview;
    }
    // With no wards the default preview goes back, its texts empty, and the division below is
    // never reached.
    if (n < 1)
        return preview;
    const int pages = mushaf.endPage(plan.last) - mushaf.startPage(plan.first) + 1;
    const double perWard = double(pages) / n;
    QString size;
    // At 1.5 pages a ward the rounded size is at least 2: 45 pages over 30 wards read as two
    // pages. Below that, pages say too little and ayahs are counted: 100 ayahs over 30 wards give
    // about 3.
    if (perWard >= 1.5) {
        size = arabicCount(int(std::round(perWard)), {u"صفحات"_s, u"صفحة"_s, u"صفحة واحدة"_s, u"صفحتين"_s, {}});
    } else {
        const int ayahs = plan.last - plan.first + 1;
        const int each = std::clamp(int(std::round(double(ayahs) / n)), 1, ayahs);
        size = arabicCount(each, {u"آيات"_s, u"آية"_s, u"آية واحدة"_s, u"آيتين"_s, {}});
    }
    preview.heading = khatmaWardsLabel(n) + u" · "_s + u"الورد نحو "_s + size;
    // The first ward falls on startDay itself, so 30 wards end 29 days later.
    preview.finishText = u"تختم بإذن الله يوم "_s + khatmaArabicDate(khatmaAddDays(startDay, n - 1));
    const KhatmaAyahIndex& index = mushaf.index();
    for (int i = 0; i < std::min(n, 3); ++i) {
        const int from = plan.starts.at(i);
        // A ward ends just before the next one starts; only the plan's final ward ends at
        // plan.last.
        const int to = i + 1 < n ? plan.starts.at(i + 1) - 1 : plan.last;
        preview.wardLines.append(u"الورد "_s + formatNumerals(QString::number(i + 1)) + u": "_s
                                 + mushaf.rangeLabel(index[from], index[to]) + u" · "_s
                                 + KhatmaPlanService::pagesLabel({mushaf.startPage(from), mushaf.endPage(to)}));
    }
    preview.more = n > 3;
    return preview;
}

QVariantMap KhatmaPlanPreview::toMap() const
{
    return {{u"tooLong"_s, tooLong},   {u"tooLongText"_s, tooLongText}, {u"heading"_s, heading},
            {u"finishText"_s, finishText}, {u"wardLines"_s, wardLines}, {u"more"_s, more}};
}

QString khatmaScopeFacts(const KhatmaMushaf& mushaf, int first, int last)
{
    // Both bounds are inclusive, hence the added 1: positions 10 to 14 are five ayahs.
    const int ayahs = last - first + 1;
    const int pages = mushaf.endPage(last) - mushaf.startPage(first) + 1;
    return arabicCount(ayahs, {u"آيات"_s, u"آية"_s, u"آية واحدة"_s, u"آيتان"_s, {}}) + u" · "_s
         + arabicCount(pages, {u"صفحات"_s, u"صفحة"_s, u"صفحة واحدة"_s, u"صفحتان"_s, {}});
}

} // namespace sq
