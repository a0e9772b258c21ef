/*
 * Opens the printed book from QML and C++ and gives QML the pack, its title and its size.
 * openBookPage() checks the installation: an installed book goes to openReader(), which hands the
 * reader component to the pusher, and otherwise a download offer is created in the caller's
 * window. The reader can open only after setPusher() has supplied a pusher, and it needs an
 * engine, either the context's or the one kept by create().
 */
#include "features/books/book_screens.h"

#include "core/async/when_finished.h"
#include "core/platform/debug_log.h"
#include "data/book_pack/book_pack.h"
#include "features/books/book_size_text.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

namespace sq {

using namespace Qt::Literals::StringLiterals;

BookScreens* BookScreens::instance()
{
    // Created on first use and never deleted, so the pointer stays valid for the whole process.
    static BookScreens* screens = new BookScreens;
    return screens;
}

BookScreens* BookScreens::create(QQmlEngine* engine, QJSEngine*)
{
    BookScreens* screens = instance();
    // Without this the engine could take the object for its own and delete it while C++ still uses
    // it.
    QQmlEngine::setObjectOwnership(screens, QQmlEngine::CppOwnership);
    // The first engine stays as the fallback for calls without a context; a later one does not
    // replace it.
    if (!screens->m_engine)
        screens->m_engine = engine;
    return screens;
}

void BookScreens::setPusher(Pusher pusher)
{
    instance()->m_pusher = std::move(pusher);
}

QObject* BookScreens::pack() const
{
    BookPack* p = &BookPack::reviv();
    // A parentless object returned from a method call would otherwise belong to the JavaScript
    // collector, which must not delete the shared pack.
    QQmlEngine::setObjectOwnership(p, QQmlEngine::CppOwnership);
    return p;
}

QString BookScreens::fullTitle() const
{
    const std::optional<BookManifest> m = BookPack::reviv().manifest();
    if (m && !m->sample)
        return m->title;
    return u"كتاب مطبوع (عيّنة)"_s;
}

QColor BookScreens::bookColour() const
{
    return QColor(0x8A, 0x5A, 0x2B);
}

QString BookScreens::sizeText(qint64 bytes) const
{
    return formatBookSize(bytes);
}

void BookScreens::readSize()
{
    whenResult(this, BookPack::reviv().catalogue(false), [this](const std::optional<BookCatalogueEntry>& entry) {
        // No entry leaves the last known size in place, and an equal size emits nothing.
        if (entry && entry->bytes != m_bytes) {
            m_bytes = entry->bytes;
            emit packBytesChanged();
        }
    });
}

void BookScreens::download(const QJSValue& done)
{
    // Copied because the reference may be gone when the download ends. A value that is not
    // callable is ignored, so a caller may pass none.
    QJSValue callback = done;
    whenResult(this, BookPack::reviv().download(), [callback](bool ok) mutable {
        if (callback.isCallable())
            callback.call({QJSValue(ok)});
    });
}

QQmlComponent* BookScreens::component(QQmlEngine* engine, const char* url)
{
    static QHash<QPair<QQmlEngine*, QString>, QPointer<QQmlComponent>> components;
    const QString source = QString::fromLatin1(url);
    // A reference into the hash, so the assignment below fills the entry. There is one component
    // for each engine and URL; the engine is its parent, and when the engine deletes it the
    // pointer turns null and the next call builds a new one.
    QPointer<QQmlComponent>& c = components[{engine, source}];
    if (!c) {
        c = new QQmlComponent(engine, QUrl(source), QQmlComponent::PreferSynchronous, engine);
        if (c->isError()) {
            debugLog(u"navigation: ", c->errorString());
            return nullptr;
        }
    }
    return c;
}

bool BookScreens::openReader(QObject* context, int page)
{
    QQmlEngine* engine = context ? qmlEngine(context) : nullptr;
    if (!engine)
        engine = m_engine;
    QQmlComponent* reader = engine && m_pusher ? component(engine, kReaderUrl) : nullptr;
    if (!reader) {
        debugLog(u"navigation: ", u"no navigator for the printed book"_s);
        return false;
    }
    return m_pusher(reader, {{u"page"_s, page}});
}

bool BookScreens::openBookPage(QObject* context, int page)
{
    if (BookPack::reviv().isInstalled())
        return openReader(context, page);
    QQmlEngine* engine = context ? qmlEngine(context) : m_engine;
    // The offer needs a window to lie in, so the context has to be an item already placed in one.
    // A null context ends in false here, though openReader() can do without one.
    auto* item = qobject_cast<QQuickItem*>(context);
    QQuickWindow* window = item ? item->window() : nullptr;
    QQmlComponent* offerComponent = engine ? component(engine, kOfferUrl) : nullptr;
    if (!window || !offerComponent) {
        debugLog(u"navigation: ", u"no window for the printed book's download offer"_s);
        return false;
    }
    // The parent, page and opener are set as the object is created, so they are in place before it
    // completes and before open() runs.
    QObject* offer = offerComponent->createWithInitialProperties({{u"parent"_s, QVariant::fromValue<QObject*>(window->contentItem())},
                                                                  {u"page"_s, page},
                                                                  {u"opener"_s, QVariant::fromValue(context)}},
                                                                 qmlContext(context));
    if (!offer)
        return false;
    // The offer destroys itself once closed.
    QQmlEngine::setObjectOwnership(offer, QQmlEngine::JavaScriptOwnership);
    QMetaObject::invokeMethod(offer, "open");
    emit offerOpened(offer);
    // True means that the offer was created, not that the page is open.
    return true;
}

} // namespace sq
