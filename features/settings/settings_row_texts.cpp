/*
 * Chooses the wording of settings rows from plain values and keeps no state, so a caller must ask
 * again whenever a value it passed has changed.
 */
#include "features/settings/settings_row_texts.h"

#include "core/numerals/hijri_date.h"
#include "core/numerals/numerals.h"

#include <cmath>

namespace sq {

using namespace Qt::Literals::StringLiterals;

bool SettingsRowTexts::oledEnabled(bool appDark, bool paletteDark)
{
    return appDark || paletteDark;
}

QString SettingsRowTexts::oledSubtitle(bool appDark, bool paletteDark)
{
    // The application's theme is tested first, so when both are dark the row speaks of menus and
    // settings, not of the reader page.
    if (appDark)
        return u"خلفية سوداء للقوائم والإعدادات على OLED."_s;
    if (paletteDark)
        return u"فعّله من إعدادات القارئ لصفحة المصحف."_s;
    return u"يُفعَّل مع النمط أو لون الصفحة الداكن."_s;
}

QString SettingsRowTexts::pageFoldSubtitle(bool goldEdge)
{
    return goldEdge ? u"خط خفيف عند كعب الصفحة."_s : u"خط خفيف على طرف الصفحة وعند كعبها."_s;
}

QString SettingsRowTexts::keepAwakeSubtitle(bool on)
{
    return on ? u"لا تنطفئ الشاشة ما دام المصحف أمامك."_s : u"تنطفئ الشاشة حسب إعدادات الجهاز."_s;
}

QString SettingsRowTexts::easternNumeralsSubtitle(bool on)
{
    return on ? u"تظهر الأرقام بصيغة ١٢٣."_s : u"تظهر الأرقام بصيغة 123."_s;
}

QString SettingsRowTexts::scalePercent(double scale, bool eastern)
{
    // Rounds rather than truncates, since 1.15 * 100 falls just below 115 in binary floating point
    // and would otherwise show as 114.
    return formatNumerals(QString::number(std::lround(scale * 100)), eastern);
}

QString SettingsRowTexts::studyTextSizeSubtitle(double scale, bool eastern)
{
    return scalePercent(scale, eastern) + u"٪ · للتفسير والإعراب وسائر أدوات الدراسة."_s;
}

QString SettingsRowTexts::hijriSubtitle(int correction)
{
    // Zero means no correction, so the correction label is built only for a nonzero value.
    if (correction == 0)
        return u"بحسب التقويم. عدّله إن خالف رؤية الهلال في بلدك."_s;
    return u"معدَّل: "_s + HijriDate::correctionLabel(correction) + u"."_s;
}

QString SettingsRowTexts::largeTitle(bool english)
{
    return english ? u"Settings"_s : u"الإعدادات"_s;
}

} // namespace sq
