#pragma once

// The division cues of a settled page: the hizb, quarter and sajda marks that the page ticker
// announces.

#include "data/quran/thumun_model.h"

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <optional>
#include <utility>

namespace sq {

// (surah, ayah).
using CueAyah = std::pair<int, int>;

// In announcing order: sajdas before divisions.
enum class PageCueKind { Sajda, Division };

struct PageCueEvent
{
    PageCueKind kind = PageCueKind::Division;
    QString label;
    int surah = 0;
    int ayah = 0;

    bool operator==(const PageCueEvent&) const = default;
};

// What the ticker shows for a settled page; the reader screen builds it from the events and
// the page's chrome.
struct PageCue
{
    int page = 0;
    QList<PageCueEvent> events;
    QString surahName;

    bool operator==(const PageCue&) const = default;
};

// The label of a thumun's opening by its place in the hizb (id mod 8): 1 the hizb (with the
// juz when asked), 3, 5 and 7 its quarters; none for the other eighths. Numbers go through
// the numerals formatter.
std::optional<QString> divisionCueLabel(const ThumunModel& thumn, bool withJuz);

// The cues of a page. pageAyahs are the ayahs whose regions start on the page (or the pages
// in view); thumuns is the whole table in file order, so a thumun's juz is announced when it
// differs from the previous thumun's (or for the first thumun of the table).
QList<PageCueEvent> pageCueEvents(bool divisionsOn, bool sajdasOn, const QSet<CueAyah>& sajdaAyahs,
                                  const QSet<CueAyah>& pageAyahs, const QList<ThumunModel>& thumuns);

struct PageCueSwitches
{
    bool divisions = false;
    bool sajdas = true;
    bool operator==(const PageCueSwitches&) const = default;
};

// The two cue settings as the reader uses them: an absent division-cue value is off, an
// absent sajda-cue value on.
PageCueSwitches pageCueSwitches(std::optional<bool> divisionCue, std::optional<bool> sajdaCue);

} // namespace sq
