#pragma once

// The one way into the tafsir reader: openTafsirReader pushes its screen over the shell, at a
// book's surah index, or at an ayah (surah and ayah in the edition's numbering) on that ayah's
// passage. Start-up hands in the pusher (the root navigator); without one a request is refused
// with a log line. UI thread. In QML: the singleton LibraryScreens.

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
    using Pusher = std::function<bool(QQmlComponent* screen, const QVariantMap& properties)>;

    static LibraryScreens* instance();
    static LibraryScreens* create(QQmlEngine* engine, QJSEngine*);
    static void setPusher(Pusher pusher);

    // `context` names the engine (a QML item), else the engine that made the singleton.
    // Surah and ayah 0: the book's surah index.
    Q_INVOKABLE bool openTafsirReader(QObject* context, const QString& bookId, int surah = 0, int ayah = 0);
    // The per-ayah reader over a book's surah index, at an entry of the screen's data.
    Q_INVOKABLE bool pushTafsirAyahReader(QObject* context, QObject* screenState, int index);

private:
    LibraryScreens() = default;
    bool push(QObject* context, const char* url, const QVariantMap& properties);

    QQmlEngine* m_engine = nullptr;
    Pusher m_pusher;
};

} // namespace sq
