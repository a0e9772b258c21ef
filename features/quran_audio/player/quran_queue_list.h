#pragma once

// The play queue as the queue sheet lists it: one row per item (surah name, voice, whether
// it is the current one), following the engine's queue snapshot; a tap plays from that row.

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

namespace sq {

class QuranAudioService;

class QuranQueueList : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList items READ items NOTIFY itemsChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY itemsChanged)

public:
    // The registered engine; tests hand theirs to setService.
    explicit QuranQueueList(QObject* parent = nullptr);
    void setService(QuranAudioService* service);

    QVariantList items() const;
    int currentIndex() const;
    Q_INVOKABLE void playAt(int index);

signals:
    void itemsChanged();
    void playFailed();

private:
    QPointer<QuranAudioService> m_service;
    QMetaObject::Connection m_connection;
};

} // namespace sq
