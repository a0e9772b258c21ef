#pragma once

// Stand-ins for the sheets a page leaf opens from the printed page, each shaped as the real
// one will be and replaced by it: showSurahCard and showThumnCard (the surah card and the
// division card of the study sheets), here a plain adaptive sheet with the card's title and
// its buttons, each running its action (`surahCardSheet`, `thumnCardSheet` build what the
// sheet shows).

#include "data/quran/division_mark.h"
#include "data/quran/quran_models.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace sq {

// What the surah card shows and does.
struct SurahCardData
{
    SurahModel surah;
    int page = 0;
    // The juz in which the surah starts.
    int startJuz = 1;
};

struct SurahCardActions
{
    std::function<void()> play;
    std::function<void()> recite;
    std::function<void()> tafsir;
    std::function<void()> exportSurah;
};

// What the division card shows and does.
struct ThumnCardData
{
    DivisionMark mark;
    // The eight marks of the mark's hizb (empty without a hizb).
    QList<DivisionMark> marks;
    std::optional<int> juz;
    QString surahName;
    QString thumnTitle;
};

// A missing action hides its button.
struct ThumnCardActions
{
    std::function<void()> listen;
    std::function<void()> reciteThumn;
    std::function<void()> reciteHizb;
    std::function<void()> tafsir;
    std::function<void(int thumn)> goToDivision;
};

// One sheet as the plain stand-in sheet shows it: a title, a line under it and its buttons.
struct PageCardButton
{
    QString label;
    bool enabled = true;
    std::function<void()> run;
};

struct PageCardSheet
{
    QString title;
    QString subtitle;
    QList<PageCardButton> buttons;
    // Runs once the sheet has closed without a button (a button's press closes it first).
    std::function<void()> dismissed;

    QStringList labels() const;
    // The button of that label, or null.
    const PageCardButton* button(const QString& label) const;
};

// "تشغيل السورة", "تسميع السورة", "التفسير", "تصدير السورة".
PageCardSheet surahCardSheet(const SurahCardActions& actions, const SurahCardData& data);
// The listen button ("استمع من أول الثمن", or "استمع من هذه الآية" for a mark without a
// thumun), "تسميع الثمن", "تسميع الحزب", "التفسير", then "الثمن السابق" (ids 2..480) and
// "الثمن التالي" (ids 1..479), each shown only with its action.
PageCardSheet thumnCardSheet(const ThumnCardActions& actions, const ThumnCardData& data);

} // namespace sq
