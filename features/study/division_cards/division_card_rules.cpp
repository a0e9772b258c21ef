/*
 * Decides the wording, button lists, step targets and width breakpoints of both cards with plain
 * functions of the records. Positions within a hizb count from 1 to 8 while the slots of HizbMarks
 * count from 0, and inHizb() guards both that conversion and the choice of wording. A button is
 * listed only when its action is set, and its key is what the sheet later uses to pick the action.
 */
#include "features/study/division_cards/division_card_rules.h"

#include "core/numerals/numerals.h"

#include <QtCore/QStringList>

namespace sq {

using namespace Qt::StringLiterals;

namespace {

QString number(int n)
{
    return formatNumerals(QString::number(n));
}

bool inHizb(const std::optional<int>& position)
{
    return position && *position >= 1 && *position <= 8;
}

} // namespace

HizbMarks hizbMarksByPosition(const QList<DivisionMark>& marks)
{
    HizbMarks placed;
    for (const DivisionMark& mark : marks) {
        // Position 1 lands in slot 0 and position 8 in slot 7. Without the check a position of 0
        // would become size_t(-1), far past the array.
        if (inHizb(mark.eighth))
            placed[size_t(*mark.eighth - 1)] = mark;
    }
    return placed;
}

QString thumnHeadline(const DivisionMark& mark)
{
    if (!mark.thumn)
        return u"موضع سجدة"_s;
    const QString hizb = number(mark.hizb.value_or(0));
    if (!inHizb(mark.eighth))
        return u"الحزب "_s + hizb;
    // The position indexes this table directly, so slot 0 is only a filler. The odd positions are
    // worded by the cases below, which leaves entries 2, 4, 6 and 8 in use.
    static const char16_t* const ordinals[] = {u"",       u"الأول",  u"الثاني", u"الثالث", u"الرابع",
                                               u"الخامس", u"السادس", u"السابع", u"الثامن"};
    // An odd position begins a quarter of the hizb, as (position - 1) / 8 shows: 3 gives 2/8, a
    // quarter; 5 gives 4/8, a half; 7 gives 6/8, three quarters.
    switch (*mark.eighth) {
    case 1:
        return u"بداية الحزب "_s + hizb;
    case 3:
        return u"ربع الحزب "_s + hizb;
    case 5:
        return u"نصف الحزب "_s + hizb;
    case 7:
        return u"ثلاثة أرباع الحزب "_s + hizb;
    default:
        return u"الثمن "_s + QString::fromUtf16(ordinals[*mark.eighth]) + u" من الحزب "_s + hizb;
    }
}

QString thumnDetailsLine(const ThumnCardData& data)
{
    QStringList parts;
    if (data.juz)
        parts << u"الجزء "_s + number(*data.juz);
    if (data.mark.thumn)
        parts << u"الثمن "_s + number(*data.mark.thumn) + u" من "_s + number(kThumunCount);
    parts << u"ص "_s + number(data.mark.page);
    return parts.join(u" · "_s);
}

QString hizbFixedLabel(int position)
{
    switch (position) {
    case 1:
        return u"حزب"_s;
    case 3:
    case 7:
        return u"ربع"_s;
    case 5:
        return u"نصف"_s;
    default:
        return u"ثمن"_s;
    }
}

QList<HizbTrackCell> hizbTrackCells(const ThumnCardData& data, bool canGoTo)
{
    // With 0 no position is equal or lower, so neither of the first two states is chosen below.
    // With 3, cells 1 and 2 are passed, 3 is current and 4 to 8 are upcoming.
    const int current = inHizb(data.mark.eighth) ? *data.mark.eighth : 0;
    QList<HizbTrackCell> cells;
    cells.reserve(8);
    for (int k = 0; k < 8; ++k) {
        const int position = k + 1;
        const std::optional<DivisionMark>& mark = data.hizb[size_t(k)];
        HizbTrackCell cell;
        // An absent mark and a mark with an empty title both fall back to the fixed label for the
        // position.
        cell.label = mark && !mark->title.isEmpty() ? mark->title : hizbFixedLabel(position);
        cell.state = position == current ? HizbCellState::current
                     : position < current ? HizbCellState::passed
                                          : HizbCellState::upcoming;
        if (mark)
            cell.thumn = mark->thumn;
        cell.tappable = canGoTo && cell.thumn && cell.state != HizbCellState::current;
        cell.accessibleName = cell.label + u"، "_s + number(position) + u" من "_s + number(8);
        cells.append(cell);
    }
    return cells;
}

QString thumnTrackCaption(const DivisionMark& mark)
{
    const int position = mark.eighth.value_or(0);
    // A juz holds two hizbs, so hizb 5 is the first half of juz 3 and hizb 6 the second.
    const bool firstHalf = mark.hizb && *mark.hizb % 2 == 1;
    return number(position) + u" من "_s + number(8) + u" في الحزب · "_s
           + (firstHalf ? u"النصف الأول من الجزء"_s : u"النصف الثاني من الجزء"_s);
}

std::optional<ThumnOpeningBox> thumnOpeningBox(const ThumnCardData& data)
{
    // Either one is enough for a box, so a box may come with no opening words or with an empty
    // place.
    if (!data.opening && !data.mark.surah)
        return std::nullopt;
    ThumnOpeningBox box;
    box.heading = data.mark.thumn ? u"يبدأ عند"_s : u"السجدة عند"_s;
    box.opening = data.opening;
    if (data.surahName && data.mark.ayah)
        box.place = *data.surahName + u' ' + number(*data.mark.ayah);
    return box;
}

ThumnActionPlan thumnActionPlan(const ThumnCardData& data, const ThumnCardActions& actions)
{
    ThumnActionPlan plan;
    if (actions.listen) {
        plan.listen = DivisionCardButton{u"listen"_s,
                                         data.mark.thumn ? u"استمع من أول الثمن"_s : u"استمع من هذه الآية"_s,
                                         glyphs::play, true};
    }
    if (actions.reciteThumn)
        plan.secondary.append({u"reciteThumn"_s, u"تسميع الثمن"_s, glyphs::microphone, false});
    if (actions.reciteHizb)
        plan.secondary.append({u"reciteHizb"_s, u"تسميع الحزب"_s, glyphs::microphoneLines, false});
    if (actions.tafsir)
        plan.secondary.append({u"tafsir"_s, u"التفسير"_s, glyphs::bookOpen, false});
    if (data.mark.thumn) {
        const int thumn = *data.mark.thumn;
        // A mark at thumun 1 gets no previous and one at 480 no next. Both are filled in even
        // without a goToThumn action; stepRow tells the view whether to offer them.
        if (thumn > 1)
            plan.previous = thumn - 1;
        if (thumn < kThumunCount)
            plan.next = thumn + 1;
    }
    plan.stepRow = actions.goToThumn && (plan.previous || plan.next);
    return plan;
}

QList<SurahCardChip> surahCardChips(const SurahCardData& data)
{
    const bool makki = data.surah.revelationType == u"M"_s;
    return {
        {makki ? u"مكية"_s : u"مدنية"_s, makki ? glyphs::kaaba : glyphs::mosque, false},
        {number(data.surah.ayahCount) + u" آية"_s, glyphs::bookOpen, false},
        {u"الجزء "_s + number(data.startJuz), glyphs::layerGroup, false},
        {u"ص "_s + number(data.page), glyphs::fileLines, true},
    };
}

QList<DivisionCardButton> surahCardButtons(const SurahCardActions& actions)
{
    QList<DivisionCardButton> buttons;
    if (actions.play)
        buttons.append({u"play"_s, u"تشغيل السورة"_s, glyphs::play, true});
    if (actions.recite)
        buttons.append({u"recite"_s, u"تسميع السورة"_s, glyphs::microphone, false});
    if (actions.tafsir)
        buttons.append({u"tafsir"_s, u"التفسير"_s, glyphs::bookOpen, false});
    if (actions.exportSurah)
        buttons.append({u"export"_s, u"تصدير السورة"_s, glyphs::fileExport, false});
    return buttons;
}

SurahCardLayout surahCardLayout(double width)
{
    // Tested from the widest down, each limit belonging to the wider layout: 720 gives columns,
    // 719 and 480 give buttonRow, 479 gives buttonColumn.
    if (width >= 720)
        return SurahCardLayout::columns;
    if (width >= 480)
        return SurahCardLayout::buttonRow;
    return SurahCardLayout::buttonColumn;
}

bool thumnCardTwoColumns(double width)
{
    return width >= 720;
}

} // namespace sq
