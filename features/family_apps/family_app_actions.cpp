/*
 * Carries out what the family-apps views ask for: showing a product page, sharing a product, and
 * opening the archive or the support chat. C++ and QML use the same instance, which holds the
 * callbacks, the page components and the last share. The pushScreen callback must be set before a
 * page can open, whereas the archive and support fall back to direct calls.
 */
#include "features/family_apps/family_app_actions.h"

#include "core/badges/app_new_features.h"
#include "core/layout/layout_utils.h"
#include "core/platform/debug_log.h"
#include "features/support/app_whats_new.h"
#include "features/support/app_support.h"
#include "features/family_apps/family_catalogue.h"

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>

namespace sq {

using namespace Qt::Literals::StringLiterals;

FamilyAppActions* FamilyAppActions::instance()
{
    static FamilyAppActions* actions = new FamilyAppActions;
    return actions;
}

FamilyAppActions* FamilyAppActions::create(QQmlEngine* engine, QJSEngine*)
{
    FamilyAppActions* actions = instance();
    // Without this the QML engine could delete the object, which instance() keeps handing out.
    QQmlEngine::setObjectOwnership(actions, QQmlEngine::CppOwnership);
    if (!actions->m_engine)
        actions->m_engine = engine;
    return actions;
}

void FamilyAppActions::setNeighbours(Neighbours neighbours)
{
    instance()->m_neighbours = std::move(neighbours);
}

bool FamilyAppActions::openFamilyApp(QObject* context, const QString& appId)
{
    // Marked before the id is looked up, so a request for an unknown product counts as well.
    markNewFeatureOpened(u"settings.familyApps"_s);
    if (!familyAppById(appId)) {
        debugLog(u"family apps: "_s, u"no row "_s + appId);
        return false;
    }
    QQmlEngine* engine = context ? qmlEngine(context) : nullptr;
    if (!engine)
        engine = m_engine;
    if (!engine) {
        debugLog(u"navigation: "_s, u"no engine for the family app screen"_s);
        return false;
    }
    // Components belong to one engine, so one is kept for each. The engine is its parent, and the
    // QPointer turns null when both go.
    QPointer<QQmlComponent>& screen = m_screens[engine];
    if (!screen) {
        screen = new QQmlComponent(engine, QUrl(u"qrc:/qt/qml/Qirfa/FamilyApps/qml/FamilyAppScreen.qml"_s),
                                   QQmlComponent::PreferSynchronous, engine);
        if (screen->isError()) {
            debugLog(u"navigation: "_s, screen->errorString());
            return false;
        }
    }
    if (!m_neighbours.pushScreen) {
        debugLog(u"navigation: "_s, u"nothing shows the family app screen"_s);
        return false;
    }
    return m_neighbours.pushScreen(screen, {{u"appId"_s, appId}});
}

void FamilyAppActions::share(QQuickItem* anchor, const QString& appId)
{
    const FamilyAppInfo* app = familyAppById(appId);
    if (!app || !app->shareUrl || app->beta)
        return;
    // The record is complete before the signal, because QML rereads the properties when it
    // arrives.
    ++m_shareRequests;
    m_lastShareText = app->shareText();
    m_lastShareAnchor = anchor ? shareAnchorRect(anchor) : std::nullopt;
    emit shareRequested();
}

bool FamilyAppActions::showWhatsNewArchive(QObject* context)
{
    if (m_neighbours.showWhatsNewArchive)
        return m_neighbours.showWhatsNewArchive(context);
    AppWhatsNew::showArchive(context);
    return true;
}

bool FamilyAppActions::openSupport(QObject* context)
{
    if (m_neighbours.openSupport)
        return m_neighbours.openSupport(context);
    AppSupport::open(context);
    return true;
}

} // namespace sq
