/*
 * Answers each property afresh from the settings controller, keeping no copy, and joins three of
 * its signals into the one changed() that all the properties share. Choices go the other way: the
 * controller gets the new value, and the future it returns is watched only to log a failed write.
 * Each read has a fallback for a controller that is null or already destroyed.
 */
#include "features/quran/reader_settings/mushaf_theme_picker_state.h"

#include "core/settings/settings_controller.h"
#include "core/theme/mushaf_themes.h"
#include "core/platform/debug_log.h"
#include "core/platform/error.h"
#include "features/quran/reader_settings/reader_settings_rules.h"

#include <QtCore/QCoreApplication>

#include <QtGui/QColor>

#include <algorithm>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

// The order must match the list in themeModeSegmentIndex, which turns a mode back into its
// segment: 2 is "system" in both.
const QStringList kModes{u"light"_s, u"dark"_s, u"system"_s};

void logThemeUnlessStored(const QString& key, QFuture<void> written)
{
    // Taking the future rather than nothing lets the continuation run after a failure too. It runs
    // on the application's thread, with its own copy of the key.
    written.then(QCoreApplication::instance(), [key](QFuture<void> done) {
        try {
            // The future is finished by now; this call is here to rethrow the exception it
            // carries.
            done.waitForFinished();
        } catch (...) {
            debugLog(u"settings: ", key + u" not stored: "_s + exceptionText(std::current_exception()));
        }
    });
}

} // namespace

MushafThemePickerState::MushafThemePickerState(QObject* parent)
    : MushafThemePickerState(&SettingsController::ensureRegistered(), parent)
{
}

MushafThemePickerState::MushafThemePickerState(SettingsController* controller, QObject* parent)
    : QObject(parent)
    , m_controller(controller)
{
    if (m_controller) {
        connect(m_controller, &SettingsController::themeStateChanged, this, &MushafThemePickerState::changed);
        connect(m_controller, &SettingsController::themeModeChanged, this, &MushafThemePickerState::changed);
        connect(m_controller, &SettingsController::mushafThemeFamilyChanged, this, &MushafThemePickerState::changed);
    }
}

QString MushafThemePickerState::faceLine() const
{
    return m_controller && m_controller->wantsDark() ? u"كل لونٍ له وجهه الليلي، وهو المعروض الآن."_s
                                                     : u"كل لونٍ له وجهه النهاري، وهو المعروض الآن."_s;
}

int MushafThemePickerState::modeIndex() const
{
    return m_controller ? themeModeSegmentIndex(m_controller->themeMode()) : 0;
}

QVariantList MushafThemePickerState::entries() const
{
    // Read once, so all chips of one list show the same face.
    const bool dark = m_controller && m_controller->wantsDark();
    QVariantList list;
    for (const MushafThemeFamily& family : MushafThemes::all()) {
        const MushafPalette& palette = dark ? family.dark() : family.light();
        // The keys are the names QML reads. fromRgba keeps the alpha of the palette's number,
        // which QColor's plain QRgb constructor would ignore.
        list.append(QVariantMap{
            {u"id"_s, family.id()},
            {u"label"_s, family.label()},
            {u"paper"_s, QColor::fromRgba(palette.paper())},
            {u"ink"_s, QColor::fromRgba(palette.ink())},
            {u"accent"_s, QColor::fromRgba(palette.accentColor())},
            {u"ornament"_s, QColor::fromRgba(palette.ornament())},
        });
    }
    return list;
}

int MushafThemePickerState::selectedIndex() const
{
    // An empty family stands for the classic one, so its chip is selected before anything has been
    // chosen.
    QString current = m_controller ? m_controller->mushafThemeFamily() : QString();
    if (current.isEmpty())
        current = MushafThemes::classic().id();
    const QList<MushafThemeFamily>& all = MushafThemes::all();
    for (int i = 0; i < all.size(); ++i) {
        if (all[i].id() == current)
            return i;
    }
    return -1;
}

void MushafThemePickerState::chooseMode(int index)
{
    // An index outside the three modes is ignored and nothing is written.
    if (m_controller && index >= 0 && index < kModes.size())
        logThemeUnlessStored(SettingsController::preferenceKey(SettingsController::Key::ThemeMode), m_controller->setThemeMode(kModes[index]));
}

void MushafThemePickerState::chooseFamily(const QString& id)
{
    if (m_controller)
        logThemeUnlessStored(SettingsController::preferenceKey(SettingsController::Key::MushafThemeFamily), m_controller->setMushafTheme(id));
}

} // namespace sq
