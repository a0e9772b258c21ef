#pragma once

// The shell's observer of the recitation queue, alive as long as the shell in every layout:
// it publishes the reciter of the queue's current item (kept when the queue goes idle; an
// equal id notifies nobody) and has that reciter's portrait resolved, which queues its
// download, so the portrait is fetched as soon as a recitation is active. Without an audio
// service when it is made it stays inert; a later registration is not noticed.

#include "packages/quran_audio/quran_audio_playback_state.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace sq {

class QuranAudioService;

// What the accessory asks besides the service (tests pass their own).
struct ShellPlayerAccessoryPorts
{
    // The catalogue's image address of a reciter, or none.
    std::function<std::optional<QString>(const QString& id)> imageUrlOf;
    // Resolves (and so may queue the download of) a reciter's portrait.
    std::function<void(const QString& id, const QString& imageUrl)> resolvePortrait;
    // Whose `revisionChanged` runs the update again (the portraits store); may be null.
    QObject* portraitRevisions = nullptr;
};

class ShellPlayerAccessory : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The shell state owns it")
    // The current reciter's id, or null before any recitation was active.
    Q_PROPERTY(QVariant reciterId READ reciterIdValue NOTIFY reciterIdChanged)
    // The queue has a current item, a surah loaded and a status other than idle.
    Q_PROPERTY(bool queueActive READ queueActive NOTIFY queueActiveChanged)
    Q_PROPERTY(bool hasService READ hasService CONSTANT)

public:
    using Ports = ShellPlayerAccessoryPorts;
    // The recitation source provider and the portraits store of the service registry.
    static Ports registryPorts();

    static bool isQueueActive(const QuranQueueSnapshot& snapshot);

    explicit ShellPlayerAccessory(QuranAudioService* service, Ports ports = {}, QObject* parent = nullptr);
    ~ShellPlayerAccessory() override;

    const std::optional<QString>& reciterId() const { return m_reciterId; }
    QVariant reciterIdValue() const { return m_reciterId ? QVariant(*m_reciterId) : QVariant(); }
    bool queueActive() const { return m_queueActive; }
    bool hasService() const { return m_service != nullptr; }
    QuranAudioService* service() const;

    // Stops following the service; nothing changes afterwards.
    void dispose();

signals:
    void reciterIdChanged();
    void queueActiveChanged();

private:
    void update();

    QPointer<QObject> m_service;
    Ports m_ports;
    std::optional<QString> m_reciterId;
    bool m_queueActive = false;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace sq
