#pragma once

// The one way into the printed book: openBookPage shows the reader at a page (0: the page
// last shown), after the download offer when the pack is not on the device (the reader opens
// only when the offer's download succeeded). Start-up hands in the pusher (the root
// navigator). In QML: the singleton BookScreens, which also gives the views the shared pack,
// its size from the local catalogue and the book colour.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariantMap>
#include <QtGui/QColor>
#include <QtQml/QJSValue>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QJSEngine;
class QQmlComponent;
class QQmlEngine;

namespace sq {

class BookScreens : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QObject* pack READ pack CONSTANT)
    Q_PROPERTY(qint64 packBytes READ packBytes NOTIFY packBytesChanged)
    Q_PROPERTY(QString fullTitle READ fullTitle CONSTANT)
    Q_PROPERTY(QColor bookColour READ bookColour CONSTANT)

public:
    static constexpr auto kReaderUrl = "qrc:/qt/qml/Qirfa/Books/qml/BookReaderScreen.qml";
    static constexpr auto kOfferUrl = "qrc:/qt/qml/Qirfa/Books/qml/BookDownloadOffer.qml";
    using Pusher = std::function<bool(QQmlComponent* screen, const QVariantMap& properties)>;

    static BookScreens* instance();
    static BookScreens* create(QQmlEngine* engine, QJSEngine*);
    static void setPusher(Pusher pusher);

    QObject* pack() const;
    qint64 packBytes() const { return m_bytes; }
    // The pack's own title while it is the generated sample; the book's otherwise.
    QString fullTitle() const;
    QColor bookColour() const;

    // `context` names the engine and the window the offer shows in.
    Q_INVOKABLE bool openBookPage(QObject* context, int page = 0);
    // Reads the size from the local catalogue (packBytes).
    Q_INVOKABLE void readSize();
    // Runs the pack's download; `done(ok)` is called with its answer.
    Q_INVOKABLE void download(const QJSValue& done);
    Q_INVOKABLE QString sizeText(qint64 bytes) const;
    // The reader itself, without looking at the pack (the offer's way on after its download).
    Q_INVOKABLE bool openReader(QObject* context, int page);

signals:
    void packBytesChanged();
    // A download offer was shown (tests find it through this).
    void offerOpened(QObject* offer);

private:
    BookScreens() = default;
    QQmlComponent* component(QQmlEngine* engine, const char* url);

    QQmlEngine* m_engine = nullptr;
    Pusher m_pusher;
    qint64 m_bytes = 0;
};

} // namespace sq
