#pragma once

// The one way into the library's screens: openTafsirReader pushes the tafsir reader over the
// shell, at a book's surah index, or at an ayah (surah and ayah in the edition's numbering) on
// that ayah's passage; openTafsirBooks the books screen; openLibraryPacks the packs screen of
// a kind ("tafsir" or "translation"); openTafsirUnderAyahs the mushaf ayah by ayah with a
// tafsir under each, and, once it closes, the reader turned to the last ayah it showed. Start-up
// hands in the pusher (the root navigator);
// without one a request is refused with a log line. UI thread. In QML: the singleton
// LibraryScreens.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QJSEngine;
class QQmlComponent;
class QQmlEngine;

namespace sq {

class LibraryScreens : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr auto kTafsirReaderUrl = "qrc:/qt/qml/Qirfa/Library/qml/TafsirReaderScreen.qml";
    static constexpr auto kTafsirAyahReaderUrl = "qrc:/qt/qml/Qirfa/Library/qml/TafsirAyahReaderScreen.qml";
    static constexpr auto kTafsirBooksUrl = "qrc:/qt/qml/Qirfa/Library/qml/TafsirBooksScreen.qml";
    static constexpr auto kLibraryPacksUrl = "qrc:/qt/qml/Qirfa/Library/qml/LibraryPacksScreen.qml";
    static constexpr auto kTafsirUnderAyahsUrl = "qrc:/qt/qml/Qirfa/Library/qml/TafsirUnderAyahsScreen.qml";
    using Pusher = std::function<bool(QQmlComponent* screen, const QVariantMap& properties)>;

    static LibraryScreens* instance();
    static LibraryScreens* create(QQmlEngine* engine, QJSEngine*);
    static void setPusher(Pusher pusher);

    // `context` names the engine (a QML item), else the engine that made the singleton.
    // Surah and ayah 0: the book's surah index.
    Q_INVOKABLE bool openTafsirReader(QObject* context, const QString& bookId, int surah = 0, int ayah = 0);
    // The per-ayah reader over a book's surah index, at an entry of the screen's data.
    Q_INVOKABLE bool pushTafsirAyahReader(QObject* context, QObject* screenState, int index);
    Q_INVOKABLE bool openTafsirBooks(QObject* context);
    // Any kind but "translation" is the tafsir packs.
    Q_INVOKABLE bool openLibraryPacks(QObject* context, const QString& kind);
    // At a place of the edition's numbering, with a book ("" for the remembered one). Nothing
    // opens unless the Quran text and the library are registered.
    Q_INVOKABLE bool openTafsirUnderAyahs(QObject* context, int surah, int ayah, const QString& bookId = {});

private:
    LibraryScreens() = default;
    bool push(QObject* context, const char* url, const QVariantMap& properties);

    QQmlEngine* m_engine = nullptr;
    Pusher m_pusher;
};

} // namespace sq
