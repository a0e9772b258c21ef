/*
 * Builds the state behind the settings screen: the switch rows sorted into groups, the texts that
 * depend on settings, and the unread support badge. attach() makes the rows once and connects the
 * controller's property signals to onSettingsChanged(), which refreshes the rows and announces the
 * dependent texts. The badge takes another path, from AppSupportStatus through refreshSupport() to
 * setSupportUnread(). Texts are worked out when read, so a signal is enough to renew them.
 */
#include "features/settings/quran_settings_state.h"

#include "core/numerals/hijri_date.h"
#include "core/numerals/numerals.h"
#include "core/settings/study_text_scale.h"
#include "features/family_apps/family_app_actions.h"
#include "features/quran_shell/shell_navigation.h"
#include "features/settings/app_support_actions.h"
#include "features/settings/settings_row_texts.h"
#include "features/support/app_support.h"

#include <QtCore/QDateTime>
#include <QtCore/QMetaMethod>
#include <QtCore/QMetaProperty>

namespace sq {

using Key = SettingsController::Key;

QuranSettingsState::QuranSettingsState(QObject* parent)
    : QuranSettingsState(&SettingsController::ensureRegistered(), parent)
{
}

// The three callbacks handed over below capture nothing and look up the shared objects when
// called, so they don't depend on how long this object lives.
QuranSettingsState::QuranSettingsState(SettingsController* controller, QObject* parent)
    : QObject(parent)
    , m_controller(controller)
{
    // The family-apps section sits here: its page goes over the shell and opens the settings'
    // own what's-new and support pages.
    FamilyAppActions::setNeighbours({
        [](QQmlComponent* screen, const QVariantMap& properties) {
            return ShellNavigation::instance()->pushScreen(screen, properties);
        },
        [](QObject* context) { return AppSupportActions::instance()->showWhatsNewArchive(context); },
        [](QObject* context) { return AppSupportActions::instance()->openSupport(context); },
    });
    attach();
    // The badge follows the conversation while the settings are open.
    connect(AppSupportStatus::instance(), &AppSupportStatus::unreadChanged, this, &QuranSettingsState::refreshSupport);
    // The signal reports later changes only, so the present count is read once here. Connecting
    // first means that no change falls between the two steps.
    refreshSupport();
}

void QuranSettingsState::attach()
{
    // Each row goes into m_rows, which row() and the refresh use, and also into one group. A key
    // not named in the branches lands in the reader group, so a new switch for another group needs
    // its own branch. The rows are children of this object and are deleted with it.
    for (const SettingsSwitchSpec& spec : settingsSwitchRows()) {
        auto* row = new SettingsSwitchRow(spec, m_controller, this);
        m_rows.append(row);
        if (spec.key == Key::DarkOled)
            m_appearance.append(row);
        else if (spec.key == Key::UseEasternNumerals)
            m_numerals.append(row);
        else if (spec.key == Key::TasmeeKeepRecordings)
            m_tasmeeKeep = row;
        else
            m_reader.append(row);
    }
    // Every notice of the controller refreshes the rows (each notifies only when its own texts
    // or value changed) and the texts that carry a setting or a number.
    if (m_controller) {
        const QMetaObject* meta = m_controller->metaObject();
        // The slot is found by its text signature. If it is renamed or stops being a slot, this
        // still compiles, but the lookup gives an invalid method and the connections below fail at
        // run time.
        const QMetaMethod onChange = metaObject()->method(metaObject()->indexOfSlot("onSettingsChanged()"));
        // Starting at the offset leaves out properties inherited from the base class, such as
        // objectName.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            if (property.hasNotifySignal())
                connect(m_controller, property.notifySignal(), this, onChange);
        }
    }
    // The text scale comes from its own object, so the controller's signals alone would miss its
    // changes.
    connect(StudyTextScale::instance(), &StudyTextScale::currentChanged, this, &QuranSettingsState::studyTextScaleChanged);
}

void QuranSettingsState::onSettingsChanged()
{
    for (SettingsSwitchRow* row : std::as_const(m_rows))
        row->refresh();
    // Sent without comparing values, because one setting can reach all three: a switch of numerals
    // changes the digits in the Hijri title, the text size subtitle and the badge.
    emit hijriChanged();
    emit studyTextScaleChanged();
    emit supportChanged();
}

void QuranSettingsState::setEnglish(bool english)
{
    if (english == m_english)
        return;
    m_english = english;
    emit englishChanged();
}

QString QuranSettingsState::largeTitle() const
{
    return SettingsRowTexts::largeTitle(m_english);
}

QString QuranSettingsState::studyTextSizeSubtitle() const
{
    // The scale comes from StudyTextScale and the digits from the controller, so a change in
    // either must send studyTextScaleChanged.
    const bool eastern = m_controller && m_controller->useEasternNumerals();
    return SettingsRowTexts::studyTextSizeSubtitle(StudyTextScale::instance()->current(), eastern);
}

QString QuranSettingsState::hijriTitle() const
{
    const int correction = m_controller ? m_controller->hijriCorrection() : 0;
    const bool eastern = m_controller && m_controller->useEasternNumerals();
    return HijriDate::label(QDateTime::currentDateTime(), correction, eastern);
}

QString QuranSettingsState::hijriSubtitle() const
{
    return SettingsRowTexts::hijriSubtitle(m_controller ? m_controller->hijriCorrection() : 0);
}

QString QuranSettingsState::supportUnreadText() const
{
    const bool eastern = m_controller && m_controller->useEasternNumerals();
    // Both 0 and the -1 that stands for an unknown count give an empty text. A count of 7 gives
    // that number in the chosen digits.
    return m_supportUnread > 0 ? formatNumerals(QString::number(m_supportUnread), eastern) : QString();
}

SettingsSwitchRow* QuranSettingsState::row(const QString& id) const
{
    for (SettingsSwitchRow* row : m_rows) {
        if (row->rowId() == id)
            return row;
    }
    // An unknown id gives null, so callers must test the result.
    return nullptr;
}

void QuranSettingsState::refreshSupport()
{
    setSupportUnread(AppSupport::unread());
}

void QuranSettingsState::setSupportUnread(std::optional<int> unread)
{
    // No answer becomes -1 and a negative count becomes 0, so "unknown" stays apart from "none
    // unread": nothing gives -1, -3 gives 0 and 4 gives 4. A step from -1 to 0 therefore still
    // sends the signal, though the badge text is empty for both.
    const int value = unread ? std::max(0, *unread) : -1;
    if (value == m_supportUnread)
        return;
    m_supportUnread = value;
    emit supportChanged();
}

} // namespace sq
