/*
 * Builds the marks for a page's thumun card: either the eight of one hizb, each titled by its
 * place and joined by id to a thumun, or a single sajda mark.
 */
#include "data/quran/division_mark.h"

namespace sq {

DivisionMark DivisionMark::sajdaMark(int page)
{
    DivisionMark mark;
    mark.title = QStringLiteral("سجدة");
    mark.page = page;
    mark.sajda = true;
    return mark;
}

QString divisionEighthTitle(int eighth)
{
    if (eighth == 1)
        return QStringLiteral("حزب");
    if (eighth == 3 || eighth == 5 || eighth == 7)
        return QStringLiteral("ربع");
    return QStringLiteral("ثمن");
}

QList<DivisionMark> divisionMarksOfHizb(const QList<ThumunModel>& thumuns, int hizb, int page)
{
    QList<DivisionMark> marks;
    marks.reserve(8);
    for (int i = 1; i <= 8; ++i) {
        DivisionMark mark;
        // Ids run on from one hizb to the next: hizb 3 gives 17 for i = 1 and 24 for i = 8.
        mark.thumn = (hizb - 1) * 8 + i;
        mark.hizb = hizb;
        mark.eighth = i;
        mark.title = divisionEighthTitle(i);
        mark.page = page;
        for (const ThumunModel& t : thumuns) {
            if (t.id == *mark.thumn) {
                if (t.openingAyah) {
                    mark.surah = t.openingAyah->surah;
                    mark.ayah = t.openingAyah->ayah;
                }
                // The first thumun with the id decides, even when it has no opening reference.
                break;
            }
        }
        marks.append(mark);
    }
    return marks;
}

} // namespace sq
