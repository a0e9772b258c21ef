/*
 * Holds the fixed table that describes the switches, and the row object that shows one of them. A
 * flip or a tap writes through the controller's setter and leaves the shown values alone; they
 * change when refresh() next reads the controller. The owner must therefore call refresh() after a
 * setting changes, including one a row merely depends on, such as the gold edge for the page-fold
 * text.
 */
#include "features/settings/settings_switch_row.h"

#include "core/badges/app_new_features.h"
#include "features/settings/settings_row_texts.h"
#include "features/settings/settings_store_log.h"

namespace sq {

using namespace Qt::Literals::StringLiterals;
using Key = SettingsController::Key;
using S = SettingsController;

// Built once on first use and never modified, so the pointers settingsSwitchRow() hands out stay
// valid between calls. Fields are filled by position: {} holds the place of an absent text, and
// the two cue rows pass glyph 0 because they name an islamicon instead.
const QList<SettingsSwitchSpec>& settingsSwitchRows()
{
    // Font Awesome code points; the texts that follow other settings are filled in by refresh().
    static const QList<SettingsSwitchSpec> rows{
        {u"dark_oled"_s, Key::DarkOled, &S::setDarkOled, u"وضع OLED"_s, {}, {}, 0xF186},
        {u"reader_auto_hide_controls"_s, Key::ReaderAutoHideControls, &S::setReaderAutoHideControls,
         u"إخفاء أزرار القراءة تلقائياً"_s, u"يبقى المصحف هادئاً بعد ثوانٍ من السكون."_s, {}, 0xF070},
        {u"reader_full_page_frame"_s, Key::ReaderFullPageFrame, &S::setReaderFullPageFrame,
         u"الصفحة كاملة بإطارها"_s, u"الصفحة كما طُبعت بإطارها وحاشيتها."_s, {}, 0xF518, 0, false, {},
         u"reader.fullPageFrame"_s},
        {u"reader_gold_page_edge"_s, Key::ReaderGoldPageEdge, &S::setReaderGoldPageEdge, u"الشريط الذهبي"_s,
         u"على طرف الصفحة، يدلّ أهي يمنى أم يسرى. بإطفائه يصير خطًّا رفيعًا خافتًا."_s, {}, 0xF7A5},
        {u"reader_page_fold"_s, Key::ReaderPageFold, &S::setReaderPageFold, u"طيّة الصفحة"_s, {}, {}, 0xF02D},
        {u"reader_return_card"_s, Key::ReaderReturnCard, &S::setReaderReturnCard, u"بطاقة العودة"_s,
         u"صورة صغيرة للصفحة التي كنت فيها بعد القفز، تعود إليها بلمسة."_s, {}, 0xF2EA, 0, false, {},
         u"reader.returnCard"_s},
        {u"reader_page_chrome"_s, Key::ReaderPageChrome, &S::setReaderPageChrome, u"بيانات الصفحة أثناء القراءة"_s,
         u"إظهار السورة والجزء ورقم الصفحة عند اختفاء الأزرار."_s, {}, 0xF05A},
        {u"reader_division_cue"_s, Key::ReaderDivisionCue, &S::setReaderDivisionCue, u"تنبيه الأجزاء والأحزاب"_s,
         u"اسم الجزء أو الحزب عند بدايته."_s, {}, 0, 0, false, u"rubElHizb"_s},
        {u"reader_sajda_cue"_s, Key::ReaderSajdaCue, &S::setReaderSajdaCue, u"تنبيه السجدة"_s,
         u"إشارة قصيرة حين تبلغ صفحة فيها سجدة."_s, {}, 0, 0, false, u"placeOfSajdah"_s},
        {u"reader_prayer_pill"_s, Key::ReaderPrayerPill, &S::setReaderPrayerPill, u"وقت الصلاة في المصحف"_s,
         u"إظهار الصلاة التالية ووقتها بجانب اسم السورة."_s, {}, 0xF017, 0, true},
        {u"reader_keep_awake"_s, Key::ReaderKeepAwake, &S::setReaderKeepAwake, u"إبقاء الشاشة مضاءة"_s, {}, {}, 0xF185},
        {u"use_eastern_numerals"_s, Key::UseEasternNumerals, &S::setUseEasternNumerals, u"الأرقام العربية الشرقية"_s,
         {}, {}, 0xF292},
        {u"tasmee_keep_recordings"_s, Key::TasmeeKeepRecordings, &S::setTasmeeKeepRecordings, u"حفظ تسجيل الجلسة"_s,
         u"ليتسنّى لك سماع تسميعك في سجلّه. هذا التسجيل يبقى على جهازك وحده، ومشاركة التلاوات أمر منفصل تختاره بنفسك."_s,
         {}, 0xF130},
    };
    return rows;
}

// Searches the table from the start and returns null for an unknown id, so callers must check the
// result.
const SettingsSwitchSpec* settingsSwitchRow(QStringView id)
{
    for (const SettingsSwitchSpec& row : settingsSwitchRows()) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

SettingsSwitchRow::SettingsSwitchRow(const SettingsSwitchSpec& spec, SettingsController* controller, QObject* parent)
    : QObject(parent)
    , m_spec(spec)
    , m_controller(controller)
{
    // Without this first read the row would show its defaults, unchecked and enabled, until
    // something else called refresh().
    refresh();
}

void SettingsSwitchRow::refresh()
{
    // The QPointer becomes null when the controller is destroyed; the row then keeps the values it
    // last showed.
    if (!m_controller)
        return;
    const SettingsController& c = *m_controller;
    const bool on = c.value(m_spec.key).toBool();
    // The condition groups as (on || no off text), so the off text is used only when the switch is
    // off and one was given.
    QString subtitle = on || m_spec.subtitleOff.isEmpty() ? m_spec.subtitle : m_spec.subtitleOff;
    bool enabled = true;
    // These rows override the table's subtitle because theirs depends on the current value or on
    // other settings. Only the OLED row can also become disabled.
    switch (m_spec.key) {
    case Key::DarkOled:
        subtitle = SettingsRowTexts::oledSubtitle(c.wantsDark(), c.isMushafDarkActive());
        enabled = SettingsRowTexts::oledEnabled(c.wantsDark(), c.isMushafDarkActive());
        break;
    case Key::ReaderPageFold:
        subtitle = SettingsRowTexts::pageFoldSubtitle(c.readerGoldPageEdge());
        break;
    case Key::ReaderKeepAwake:
        subtitle = SettingsRowTexts::keepAwakeSubtitle(on);
        break;
    case Key::UseEasternNumerals:
        subtitle = SettingsRowTexts::easternNumeralsSubtitle(on);
        break;
    default:
        break;
    }
    // A glyphOff of 0 counts as absent, and the row keeps its usual glyph while off.
    const int glyph = !on && m_spec.glyphOff ? m_spec.glyphOff : m_spec.glyph;
    // Signalling only a real difference lets the owner refresh unaffected rows without making
    // their bindings evaluate again.
    if (on == m_checked && subtitle == m_subtitle && enabled == m_enabled && glyph == m_glyph)
        return;
    m_checked = on;
    m_subtitle = subtitle;
    m_enabled = enabled;
    m_glyph = glyph;
    emit changed();
}

void SettingsSwitchRow::setChecked(bool on)
{
    if (!m_controller || !m_enabled)
        return;
    logIfNotStored(SettingsController::preferenceKey(m_spec.key), (m_controller.data()->*m_spec.setter)(on));
}

void SettingsSwitchRow::tap()
{
    if (!m_controller || !m_enabled)
        return;
    // Comes after the enabled check, so tapping a disabled row neither marks the feature nor flips
    // the value.
    if (!m_spec.newFeatureId.isEmpty())
        markNewFeatureOpened(m_spec.newFeatureId);
    // The new value is the opposite of what the row last showed, not of a fresh read from the
    // controller.
    setChecked(!m_checked);
}

} // namespace sq
