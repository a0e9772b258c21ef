/*
 * Carries out the support actions called from QML and C++ through one shared object. Screens go
 * through pushScreen, which finds a QML engine, reuses or creates the component and hands it to
 * the shell's navigation. Sharing and rating run as coroutines that hold the asking item weakly,
 * because it may be gone when the system answers, and show their toast only while it is still
 * visible. The store links and the link opener can be replaced through process-wide overrides,
 * which rating reads on each run.
 */
#include "features/settings/app_support_actions.h"

#include "core/async/co_future.h"
#include "core/guide/guide_service.h"
#include "core/kit/app_toast.h"
#include "core/layout/layout_utils.h"
#include "core/platform/debug_log.h"
#include "core/share/system_share.h"
#include "features/family_apps/family_catalogue.h"
#include "features/quran_shell/shell_navigation.h"
#include "features/support/app_support.h"
#include "features/support/app_whats_new.h"

#include <QtGui/QDesktopServices>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr auto kScreens = "qrc:/qt/qml/Qirfa/SettingsScreens/qml/";
constexpr auto kCopiedText = "نُسخ النص، الصقه حيث تريد";
constexpr auto kNoStoreText = "تعذّر فتح المتجر";
constexpr int kCopyGlyph = 0xF0C5;
constexpr int kStarGlyph = 0xF005;

// No value means the platform's own links. A present but empty list is different: it is an
// override that leaves nothing to try. The function-local static is made on first use, so it
// doesn't depend on static initialisation order.
std::optional<QList<QUrl>>& storeLinksOverride()
{
    static std::optional<QList<QUrl>> links;
    return links;
}

// An empty std::function tests false, and openLink then uses the system's handler.
AppSupportActions::LinkOpener& linkOpener()
{
    static AppSupportActions::LinkOpener opener;
    return opener;
}

// The system call answers at once, so its bool is wrapped in a finished future; rateThrough can
// then await both ways alike.
QFuture<bool> openLink(const QUrl& url)
{
    if (const AppSupportActions::LinkOpener& open = linkOpener())
        return open(url);
    return QtFuture::makeReadyFuture(QDesktopServices::openUrl(url));
}

// The view that asked is still on screen.
bool shown(const QPointer<QQuickItem>& context)
{
    // The pointer turns null when the item is destroyed, and window() is null once the item has
    // left its scene, so both are tested before their visibility is asked.
    return context && context->window() && context->window()->isVisible() && context->isVisible();
}

void toastOver(const QPointer<QQuickItem>& context, const QString& message, int glyph, bool regular)
{
    // Tested here, after the caller's wait, since the item may have been hidden or destroyed in
    // the meantime.
    if (!shown(context))
        return;
    ToastRequest request;
    request.message = message;
    request.icon = glyph;
    request.iconRegular = regular;
    AppToast::instance()->show(context, std::move(request));
}

// The pointer is taken by value so that the coroutine keeps its own copy; a reference to the
// caller's pointer could dangle after the first suspension.
CoFuture<void> shareThrough(QPointer<QQuickItem> context)
{
    // Measured before the wait, while the item still has the place from which the share was asked.
    // Without an item the share gets no anchor.
    const std::optional<QRectF> anchor = context ? shareAnchorRect(context) : std::nullopt;
    try {
        // Only a report that the text was copied leads to a toast; other outcomes end without one
        // here.
        const ShareReport report = co_await SystemShare::current().shareText(AppSupportActions::shareText(), {}, anchor);
        if (report.copiedText)
            toastOver(context, QString::fromUtf8(kCopiedText), kCopyGlyph, false);
    } catch (const std::exception& e) {
        debugLog(u"share: ", u"the app's share failed: "_s + QString::fromUtf8(e.what()));
    }
}

CoFuture<void> rateThrough(QPointer<QQuickItem> context)
{
    // The returned list lives as long as the loop, across each co_await, so the reference to the
    // link stays valid. With two links, where the first answers false and the second true, the
    // second ends the coroutine without a toast. An empty list goes straight to the toast.
    for (const QUrl& link : AppSupportActions::storeLinks()) {
        bool opened = false;
        try {
            opened = co_await openLink(link);
        } catch (const std::exception&) {
            // A throwing opener counts as a refusal, so the next link still gets its turn.
            opened = false;
        }
        if (opened)
            co_return;
    }
    toastOver(context, QString::fromUtf8(kNoStoreText), kStarGlyph, true);
}

} // namespace

AppSupportActions* AppSupportActions::instance()
{
    // Created on first use and not deleted here, so QML and C++ callers can keep the pointer.
    static AppSupportActions* actions = new AppSupportActions;
    return actions;
}

AppSupportActions* AppSupportActions::create(QQmlEngine* engine, QJSEngine*)
{
    AppSupportActions* actions = instance();
    // Without this the QML engine could take ownership and delete an object that C++ callers still
    // hold.
    QQmlEngine::setObjectOwnership(actions, QQmlEngine::CppOwnership);
    // The first engine is kept as the fallback for calls without a usable context. The weak
    // pointer turns null when that engine is destroyed, and the next create() then fills it again.
    if (!actions->m_engine)
        actions->m_engine = engine;
    return actions;
}

QQmlEngine* AppSupportActions::engineFor(QObject* context) const
{
    // qmlEngine() gives null for an object that doesn't belong to a QML context, so such a context
    // falls back to the stored engine just as a null one does.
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
    // The key holds the engine because a component belongs to the engine that made it. The
    // component is also the engine's child, so it is deleted with it and the weak pointer turns
    // null; an entry left under that address then leads to a new component.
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
    // True says that the request was passed on, not that the chat appeared.
    return true;
}

bool AppSupportActions::showWhatsNewArchive(QObject* context)
{
    AppWhatsNew::showArchive(context);
    return true;
}

QString AppSupportActions::shareText()
{
    // The empty second string becomes a blank line when joined, which sets the description apart
    // from the three links.
    return QStringList{u"مصحف الصدفية برواية قالون عن نافع، للقراءة والاستماع والحفظ والدراسة."_s, QString(),
                       u"آيفون وآيباد وماك: "_s + QLatin1StringView(kThisSystemAppStoreUrl),
                       u"أندرويد: "_s + QLatin1StringView(kThisSystemGooglePlayUrl),
                       u"الموقع: "_s + QLatin1StringView(kThisSystemSiteUrl)}
        .join(u'\n');
}

QList<QUrl> AppSupportActions::storeLinks()
{
    // An override wins on every platform, even when its list is empty.
    if (storeLinksOverride())
        return *storeLinksOverride();
#if defined(Q_OS_IOS) || defined(Q_OS_MACOS)
    return {QUrl(QString::fromLatin1(kThisSystemAppStoreUrl))};
#elif defined(Q_OS_ANDROID)
    return {QUrl(QString::fromLatin1(kThisSystemGooglePlayUrl))};
#else
    // Windows has no store page of the app; this desktop stands in for it.
    return {};
#endif
}

void AppSupportActions::setStoreLinksForTesting(std::optional<QList<QUrl>> links)
{
    storeLinksOverride() = std::move(links);
}

void AppSupportActions::setLinkOpenerForTesting(LinkOpener opener)
{
    linkOpener() = std::move(opener);
}

QFuture<void> AppSupportActions::share(QQuickItem* context)
{
    return shareThrough(context);
}

QFuture<void> AppSupportActions::rate(QQuickItem* context)
{
    return rateThrough(context);
}

void AppSupportActions::requestReaderTour()
{
    GuideService::instance().request();
}

void AppSupportActions::startReaderTourFromAbove()
{
    // The pop comes first so that the tour is requested with the shell's first route on top, not
    // under the screen that asked.
    ShellNavigation::instance()->popToFirst();
    requestReaderTour();
}

} // namespace sq
