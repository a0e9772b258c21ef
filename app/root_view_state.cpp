/*
 * Brings the application's display state up once its QML component is complete and keeps it
 * current afterwards. componentComplete obtains the settings, runs the one-time binding and
 * connects the signals that lead back to build, which recomputes text scale and darkness. Language
 * changes pass through onLanguage, and application state changes through onApplicationState, which
 * sorts them into resumed and paused. The binding flag is shared by the whole process, while the
 * last application state belongs to the object.
 */
#include "app/root_view_state.h"

#include "app/global_binding.h"
#include "core/app_services/widget_service.h"
#include "core/layout/layout_utils.h"
#include "core/platform/test_mode.h"
#include "core/registry/service_registry.h"
#include "core/settings/settings_controller.h"
#include "features/reminders/reminder_schedulers.h"
#include "features/tasmee/sitting/tasmee_sharing_look.h"
#include "core/theme/app_colors.h"
#include "packages/qirfa_l10n/app_language.h"
#include "packages/qirfa_l10n/language_effects.h"

#include <QtGui/QGuiApplication>

#include <algorithm>

namespace sq {

namespace {
bool g_bindingDone = false;
constexpr double kMaxTextScale = 1.3;
} // namespace

double capTextScale(double systemScale)
{
    return std::min(systemScale, kMaxTextScale);
}

double systemTextScale()
{
    // Text that is not a number, zero and negative values fall through to 1.0.
    if (isTestMode()) {
        bool ok = false;
        const double scale = qEnvironmentVariable("SQ_TEXT_SCALE").toDouble(&ok);
        if (ok && scale > 0)
            return scale;
    }
    return 1.0;
}

QirfaAppState::QirfaAppState(QObject* parent)
    : QObject(parent)
{
}

QirfaAppState::~QirfaAppState()
{
    // Either handle may be empty, for instance if componentComplete never ran; disconnect then
    // only returns false.
    disconnect(m_stateConnection);
    disconnect(m_languageConnection);
}

bool QirfaAppState::bindingDone()
{
    return g_bindingDone;
}

void QirfaAppState::resetForTesting()
{
    g_bindingDone = false;
}

void QirfaAppState::componentComplete()
{
    SettingsController& settings = SettingsController::ensureRegistered();
    if (!g_bindingDone) {
        // Set before the binding runs, so a second root state completed meanwhile does not start
        // it again.
        g_bindingDone = true;
        GlobalBinding(ServiceRegistry::global()).dependencies();
    }
    connect(&settings, &SettingsController::themeStateChanged, this, &QirfaAppState::build);
    // Building first lets receivers of rebuildRequested read the new scale and darkness.
    connect(&settings, &SettingsController::applicationRebuildRequested, this, [this] {
        build();
        emit rebuildRequested();
    });
    connect(&settings, &SettingsController::displayPreferencesPushRequested, this, [] { WidgetService::pushDisplayPrefs(); });
    connect(AppColors::instance(), &AppColors::chromeChanged, this, &QirfaAppState::build);
    m_languageConnection = connect(AppLanguage::notifier(), &AppLanguageNotifier::localeChanged, this,
                                   &QirfaAppState::onLanguage);
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        m_lastState = app->applicationState();
        m_stateConnection = connect(app, &QGuiApplication::applicationStateChanged, this, &QirfaAppState::onApplicationState);
    }
    // The signal reports later changes only, so the current language is applied once here.
    switchApplicationLocale(AppLanguage::locale());
    build();
}

void QirfaAppState::build()
{
    TasmeeSharingLook::attach();
    const double scale = capTextScale(systemTextScale());
    TextScaler::setCurrent(TextScaler(scale));
    // build runs on several signals, so an unchanged value emits nothing.
    if (scale != m_textScale) {
        m_textScale = scale;
        emit textScaleChanged();
    }
    // The palette decides the brightness of the whole application, whatever the system's.
    const bool dark = AppColors::instance()->isDark();
    if (dark != m_dark) {
        m_dark = dark;
        emit darkChanged();
    }
}

void QirfaAppState::onLanguage()
{
    switchApplicationLocale(AppLanguage::locale());
    build();
    emit localeChanged();
}

Qt::LayoutDirection QirfaAppState::layoutDirection() const
{
    return AppLanguage::uiDirection();
}

QString QirfaAppState::languageCode() const
{
    return AppLanguage::languageCode();
}

QStringList QirfaAppState::supportedLanguages() const
{
    QStringList codes;
    for (const QLocale& locale : AppLanguage::supportedLocales())
        codes << QLocale::languageToCode(locale.language());
    return codes;
}

void QirfaAppState::onApplicationState(Qt::ApplicationState state)
{
    // Active, Inactive, Hidden, Active gives one pause at Hidden and one resume at the end;
    // Inactive alone triggers nothing, but returning from it resumes. Hidden followed by Suspended
    // pauses twice.
    const Qt::ApplicationState last = std::exchange(m_lastState, state);
    if (state == Qt::ApplicationActive && last != Qt::ApplicationActive)
        resumed();
    else if ((state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended) && last != state)
        paused();
}

void QirfaAppState::resumed()
{
    WidgetService::updateDailyAyah();
    WidgetService::initialize();
    WidgetService::syncReadingStats();
}

void QirfaAppState::paused()
{
    QuranReminderScheduler::reschedule();
}

} // namespace sq
