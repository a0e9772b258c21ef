/*
 * Works out the cues of one page from its ayahs. Division cues come from the thumuns whose opening
 * ayah is on the page, sajda cues from the sajda ayahs found there, each kind behind its own
 * switch. The two are gathered separately and then sorted into one fixed order.
 */
#include "features/quran/controller/page_cues.h"

#include "core/numerals/numerals.h"

#include <algorithm>
#include <tuple>

namespace sq {

namespace {
QString shown(int n)
{
    return formatNumerals(QString::number(n));
}
} // namespace

std::optional<QString> divisionCueLabel(const ThumunModel& thumn, bool withJuz)
{
    const QString hizb = shown(thumn.hizb);
    // Thumun ids are positive; the remainder is taken as a place 0..7 all the same.
    switch (((thumn.id % 8) + 8) % 8) {
    // The place counts thumuns within a hizb of eight: ids 1 and 9 open one, and id 13 gives 13 %
    // 8 = 5, the half. Only here does withJuz matter.
    case 1:
        if (withJuz)
            return QStringLiteral("الجزء %1، الحزب %2").arg(shown(thumn.juz), hizb);
        return QStringLiteral("الحزب ") + hizb;
    case 3:
        return QStringLiteral("ربع الحزب ") + hizb;
    case 5:
        return QStringLiteral("نصف الحزب ") + hizb;
    case 7:
        return QStringLiteral("ثلاثة أرباع الحزب ") + hizb;
    // The even places, 0 included, lie between quarters and have no cue.
    default:
        return std::nullopt;
    }
}

QList<PageCueEvent> pageCueEvents(bool divisionsOn, bool sajdasOn, const QSet<CueAyah>& sajdaAyahs,
                                  const QSet<CueAyah>& pageAyahs, const QList<ThumunModel>& thumuns)
{
    QList<PageCueEvent> events;
    if (divisionsOn) {
        for (qsizetype i = 0; i < thumuns.size(); ++i) {
            const ThumunModel& thumn = thumuns[i];
            if (!thumn.openingAyah)
                continue;
            const CueAyah opening{thumn.openingAyah->surah, thumn.openingAyah->ayah};
            if (!pageAyahs.contains(opening))
                continue;
            // The comparison is with the previous list entry, even one skipped above. The first
            // entry has none to compare with, so it counts as a new juz.
            const bool withJuz = i == 0 || thumuns[i - 1].juz != thumn.juz;
            if (const auto label = divisionCueLabel(thumn, withJuz))
                events.append(PageCueEvent{PageCueKind::Division, *label, opening.first, opening.second});
        }
    }
    if (sajdasOn) {
        for (const CueAyah& ayah : sajdaAyahs) {
            if (pageAyahs.contains(ayah))
                events.append(PageCueEvent{PageCueKind::Sajda, QStringLiteral("سجدة"), ayah.first, ayah.second});
        }
    }
    // A QSet is walked in no fixed order, so the sajda cues need this sort to come out the same
    // each time. The kind is compared first, then surah and ayah.
    std::stable_sort(events.begin(), events.end(), [](const PageCueEvent& a, const PageCueEvent& b) {
        return std::tuple(int(a.kind), a.surah, a.ayah) < std::tuple(int(b.kind), b.surah, b.ayah);
    });
    return events;
}

PageCueSwitches pageCueSwitches(std::optional<bool> divisionCue, std::optional<bool> sajdaCue)
{
    // A switch that was never set leaves division cues off and sajda cues on.
    return PageCueSwitches{divisionCue.value_or(false), sajdaCue.value_or(true)};
}

} // namespace sq
