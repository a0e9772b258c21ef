#include "features/settings/app_support_actions.h"

#include "core/layout/layout_utils.h"
#include "core/platform/debug_log.h"
#include "features/support/app_whats_new.h"
#include "features/support/app_support.h"
#include "core/guide/guide_service.h"
#include "features/quran_shell/shell_navigation.h"

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr auto kScreens = "qrc:/qt/qml/Qirfa/SettingsScreens/qml/";
}

AppSupportActions* AppSupportActions::instance()
{
    static AppSupportActions* actions = new AppSupportActions;
    return actions;
}

AppSupportActions* AppSupportActions::create(QQmlEngine* engine, QJSEngine*)
{
    AppSupportActions* actions = instance();
    QQmlEngine::setObjectOwnership(actions, QQmlEngine::CppOwnership);
    if (!actions->m_engine)
        actions->m_engine = engine;
    return actions;
}

QQmlEngine* AppSupportActions::engineFor(QObject* context) const
{
    if (QQmlEngine* engine = context ? qmlEngine(context) : nullptr)
        return engine;
    return m_engine;
}

bool AppSupportActions::pushScreen(const QString& file, QObject* context, const QVariantMap& properties)
{
    QQmlEngine* engine = engineFor(context);
    if (!engine) {
        debugLog(u"navigation: ", u"no engine for "_s + file);
        return false;
    }
    QPointer<QQmlComponent>& component = m_components[{engine, file}];
    if (!component) {
        component = new QQmlComponent(engine, QUrl(QString::fromLatin1(kScreens) + file), QQmlComponent::PreferSynchronous, engine);
        if (component->isError()) {
            debugLog(u"navigation: ", component->errorString());
            return false;
        }
    }
    return ShellNavigation::instance()->pushScreen(component, properties);
}

bool AppSupportActions::openAbout(QObject* context)
{
    return pushScreen(u"AppAboutScreen.qml"_s, context);
}

bool AppSupportActions::openHelp(QObject* context)
{
    return pushScreen(u"AppHelpScreen.qml"_s, context);
}

bool AppSupportActions::openSupport(QObject* context)
{
    // The chat is pushed once the controller is there; a failure to make it shows nothing.
    AppSupport::open(context);
    return true;
}

bool AppSupportActions::showWhatsNewArchive(QObject* context)
{
    AppWhatsNew::showArchive(context);
    return true;
}

void AppSupportActions::shareApp(QQuickItem* anchor)
{
    ++m_shareRequests;
    m_lastShareAnchor = anchor ? shareAnchorRect(anchor) : std::nullopt;
    emit shareRequested();
}

void AppSupportActions::requestReaderTour()
{
    GuideService::instance().request();
}

void AppSupportActions::startReaderTourFromAbove()
{
    ShellNavigation::instance()->popToFirst();
    requestReaderTour();
}

} // namespace sq
