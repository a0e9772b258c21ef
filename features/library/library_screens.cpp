/*
 * Requests that pass their checks end in push, which picks a QML engine, finds or makes the
 * screen's component and hands it with its starting properties to the stored pusher. The public
 * methods check arguments and name the properties the QML screen expects. setPusher has to run
 * first, since push otherwise logs and answers false. The singleton keeps the pusher and a
 * fallback engine, while the components sit in a static table keyed by engine and address.
 */
#include "features/library/library_screens.h"

#include "core/platform/debug_log.h"
#include "core/registry/service_registry.h"
#include "data/library/library_repository.h"
#include "data/quran/quran_repository.h"
#include "features/library/tafsir_under_ayahs_opener.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>

namespace sq {

using namespace Qt::Literals::StringLiterals;

LibraryScreens* LibraryScreens::instance()
{
    static LibraryScreens* screens = new LibraryScreens;
    return screens;
}

LibraryScreens* LibraryScreens::create(QQmlEngine* engine, QJSEngine*)
{
    LibraryScreens* screens = instance();
    // An engine takes ownership of what a singleton factory returns unless told otherwise, and
    // would delete the object that instance() still hands out.
    QQmlEngine::setObjectOwnership(screens, QQmlEngine::CppOwnership);
    // The first engine stays as the fallback for requests whose context is null or belongs to no
    // engine.
    if (!screens->m_engine)
        screens->m_engine = engine;
    return screens;
}

void LibraryScreens::setPusher(Pusher pusher)
{
    instance()->m_pusher = std::move(pusher);
}

bool LibraryScreens::openTafsirReader(QObject* context, const QString& bookId, int surah, int ayah)
{
    if (bookId.isEmpty()) {
        debugLog(u"navigation: ", u"no tafsir book to open"_s);
        return false;
    }
    return push(context, kTafsirReaderUrl, {{u"bookId"_s, bookId}, {u"surah"_s, surah}, {u"ayah"_s, ayah}});
}

bool LibraryScreens::pushTafsirAyahReader(QObject* context, QObject* screenState, int index)
{
    if (!screenState || index < 0)
        return false;
    return push(context, kTafsirAyahReaderUrl, {{u"screenState"_s, QVariant::fromValue(screenState)}, {u"startIndex"_s, index}});
}

bool LibraryScreens::openTafsirBooks(QObject* context)
{
    return push(context, kTafsirBooksUrl, {});
}

bool LibraryScreens::openLibraryPacks(QObject* context, const QString& kind)
{
    return push(context, kLibraryPacksUrl, {{u"kind"_s, kind == u"translation"_s ? u"translation"_s : u"tafsir"_s}});
}

bool LibraryScreens::openTafsirUnderAyahs(QObject* context, int surah, int ayah, const QString& bookId)
{
    ServiceRegistry& registry = ServiceRegistry::global();
    if (!registry.isRegistered<LibraryRepository>() || !registry.isRegistered<QuranRepository>()) {
        debugLog(u"navigation: "_s, u"no library or Quran text for the tafsir under the ayahs"_s);
        return false;
    }
    // The opener outlives the screen: it turns the reader once the screen has gone.
    auto* opener = new TafsirUnderAyahsOpener({}, this);
    // On a refused push no screen will use the opener, so it is deleted here and does not stay
    // behind as a child of the singleton.
    if (!push(context, kTafsirUnderAyahsUrl,
              {{u"surah"_s, surah}, {u"ayah"_s, ayah}, {u"bookId"_s, bookId}, {u"opener"_s, QVariant::fromValue(opener)}})) {
        delete opener;
        return false;
    }
    return true;
}

bool LibraryScreens::push(QObject* context, const char* url, const QVariantMap& properties)
{
    QQmlEngine* engine = context ? qmlEngine(context) : nullptr;
    if (!engine)
        engine = m_engine;
    if (!engine || !m_pusher) {
        debugLog(u"navigation: ", u"no navigator for the library's screens"_s);
        return false;
    }
    // One component per engine and screen, kept with the engine.
    static QHash<QPair<QQmlEngine*, QString>, QPointer<QQmlComponent>> components;
    const QString source = QString::fromLatin1(url);
    QPointer<QQmlComponent>& component = components[{engine, source}];
    if (!component) {
        // The engine is the parent, so the component goes with it and the QPointer then reads
        // null. Synchronous loading is preferred so that errors can be read right after.
        component = new QQmlComponent(engine, QUrl(source), QQmlComponent::PreferSynchronous, engine);
        if (component->isError()) {
            debugLog(u"navigation: ", component->errorString());
            return false;
        }
    }
    return m_pusher(component, properties);
}

} // namespace sq
