/*
 * Turns card data and a set of actions into a plain sheet description: title, subtitle and
 * buttons. A button is added where its action is set, so callers choose the buttons by leaving
 * actions empty. Nothing is shown or run here; whoever displays the sheet calls the chosen
 * button's run.
 */
#include "features/quran/reader/stand_ins/page_card_sheets.h"

#include "core/numerals/numerals.h"


namespace sq {

QStringList PageCardSheet::labels() const
{
    QStringList out;
    for (const PageCardButton& b : buttons)
        out << b.label;
    return out;
}

// The pointer goes into this sheet's button list and holds until the list changes or the sheet is
// gone. With equal labels the first wins.
const PageCardButton* PageCardSheet::button(const QString& label) const
{
    for (const PageCardButton& b : buttons) {
        if (b.label == label)
            return &b;
    }
    return nullptr;
}

PageCardSheet surahCardSheet(const SurahCardActions& actions, const SurahCardData& data)
{
    PageCardSheet sheet;
    sheet.title = QStringLiteral("سورة ") + data.surah.nameAr;
    sheet.subtitle = formatNumerals(QStringLiteral("الجزء %1 · %2 آية").arg(data.startJuz).arg(data.surah.ayahCount));
    const auto add = [&](const char* label, const std::function<void()>& run) {
        if (run)
            sheet.buttons.append({QString::fromUtf8(label), true, run});
    };
    add("تشغيل السورة", actions.play);
    add("تسميع السورة", actions.recite);
    add("التفسير", actions.tafsir);
    add("تصدير السورة", actions.exportSurah);
    return sheet;
}

PageCardSheet thumnCardSheet(const ThumnCardActions& actions, const ThumnCardData& data)
{
    PageCardSheet sheet;
    sheet.title = data.thumnTitle.isEmpty() ? data.mark.title : data.thumnTitle;
    // Missing parts are left out before joining, so no stray separator remains.
    QStringList line;
    if (data.mark.hizb)
        line << QStringLiteral("الحزب %1").arg(*data.mark.hizb);
    if (data.juz)
        line << QStringLiteral("الجزء %1").arg(*data.juz);
    if (!data.surahName.isEmpty())
        line << QStringLiteral("سورة ") + data.surahName;
    sheet.subtitle = formatNumerals(line.join(QStringLiteral(" · ")));
    const auto add = [&](const QString& label, const std::function<void()>& run) {
        if (run)
            sheet.buttons.append({label, true, run});
    };
    add(data.mark.thumn ? QStringLiteral("استمع من أول الثمن") : QStringLiteral("استمع من هذه الآية"), actions.listen);
    add(QStringLiteral("تسميع الثمن"), actions.reciteThumn);
    add(QStringLiteral("تسميع الحزب"), actions.reciteHizb);
    add(QStringLiteral("التفسير"), actions.tafsir);
    if (actions.goToDivision && data.mark.thumn) {
        // Id 1 gets just the next button, 480 just the previous, 200 both (199 and 201). Id and
        // function are copied into the buttons, which outlive this call.
        const int id = *data.mark.thumn;
        const auto go = actions.goToDivision;
        if (id >= 2 && id <= 480)
            add(QStringLiteral("الثمن السابق"), [go, id] { go(id - 1); });
        if (id >= 1 && id <= 479)
            add(QStringLiteral("الثمن التالي"), [go, id] { go(id + 1); });
    }
    return sheet;
}

} // namespace sq
