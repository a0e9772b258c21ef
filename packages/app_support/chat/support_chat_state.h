#pragma once

// What the support chat screen binds: the bubbles, the intro, the offline banner and the
// blocked notice, the composer's sending flag and its send, the retry and discard of outbox
// messages, the addresses of sent files (through the process's address cache) and the
// metadata sheet's lines. Every decision is the controller's or a rule of
// support_chat_rules.h; this object only follows the controller and calls it. UI thread.

#include "core/json/json_value.h"
#include "packages/app_support/support_controller.h"
#include "packages/app_support/support_models.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QAbstractItemModel;

namespace sq {

class SupportAddressCache;
class SupportChatItems;

class SupportChatState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* controller READ controllerObject WRITE setControllerObject NOTIFY controllerChanged)
    Q_PROPERTY(QAbstractItemModel* items READ items CONSTANT)
    Q_PROPERTY(bool showIntro READ showIntro NOTIFY changed)
    Q_PROPERTY(bool showOfflineBanner READ showOfflineBanner NOTIFY changed)
    Q_PROPERTY(bool blocked READ blocked NOTIFY changed)
    Q_PROPERTY(bool sending READ sending NOTIFY changed)
    Q_PROPERTY(bool opened READ opened NOTIFY changed)
    Q_PROPERTY(QStringList metadataLines READ metadataLines NOTIFY metadataReady)
    // The toolbar's height, from the screen; the list's top inset follows it and the banner.
    Q_PROPERTY(double toolbarHeight READ toolbarHeight WRITE setToolbarHeight NOTIFY changed)
    Q_PROPERTY(double topInset READ topInset NOTIFY changed)

public:
    using MetadataLoader = std::function<QFuture<JsonObject>()>;

    explicit SupportChatState(QObject* parent = nullptr);
    ~SupportChatState() override;

    QObject* controllerObject() const;
    void setControllerObject(QObject* controller);
    SupportController* controller() const { return m_controller.data(); }

    QAbstractItemModel* items() const;
    const SupportChatItems& rows() const { return *m_items; }
    bool showIntro() const;
    bool showOfflineBanner() const;
    bool blocked() const;
    bool sending() const { return m_sending; }
    bool opened() const { return m_opened; }
    QStringList metadataLines() const { return m_metadataLines; }

    // The metadata the sheet lists; the controller's own provider when none is set.
    void setMetadataLoader(MetadataLoader loader) { m_metadataLoader = std::move(loader); }
    // The cache of sent files' addresses; the process's when none is set.
    void setAddressCache(SupportAddressCache* cache) { m_cache = cache; }

    // The screen is shown: starts the controller, watches the thread once it has started (a
    // controller handed in later too), and returns the compose draft left for the chat
    // (empty when none).
    Q_INVOKABLE QString open();
    // The screen goes: the thread is no longer watched.
    Q_INVOKABLE void close();
    // Whether the composer holds something to send.
    Q_INVOKABLE bool hasContent(const QString& text) const;
    // Sends the text as one outbox message with a light tap; false (nothing done) while a send
    // runs or when there is nothing to send. Ends in sent() or sendFailed().
    Q_INVOKABLE bool send(const QString& text);
    // Sends the text and the drafts as one outbox message with a light tap, `sending` holding
    // until the outbox has it: the send's own future besides sent() or sendFailed().
    QFuture<void> sendMessage(const QString& text, const QList<SupportDraftFile>& drafts);
    Q_INVOKABLE void retry(const QString& clientId);
    Q_INVOKABLE void discard(const QString& clientId);
    // A sent file's address, answered by addressReady or addressFailed (never at once).
    Q_INVOKABLE void requestAddress(const QString& attachmentId);
    // A sent file the list shows, by its id.
    std::optional<SupportAttachment> attachment(const QString& attachmentId) const;
    // A sent video's poster address, checked (a failure when there is none).
    QFuture<QUrl> posterAddress(const QString& attachmentId);
    // A sent file's address, checked, through the process's address cache.
    QFuture<QUrl> fileAddress(const QString& attachmentId) { return addressOf(attachmentId); }
    // Opens a sent file with the system's handler; a failure does nothing.
    Q_INVOKABLE void openAttachment(const QString& attachmentId);
    // Loads the metadata; metadataReady() follows (an empty list when there is none).
    Q_INVOKABLE void loadMetadata();

    double toolbarHeight() const { return m_toolbarHeight; }
    void setToolbarHeight(double height);
    double topInset() const;
    Q_INVOKABLE double bubbleMaxWidth(double screenWidth) const;

signals:
    void controllerChanged();
    void changed();
    void sent();
    void sendFailed();
    void addressReady(const QString& attachmentId, const QString& address);
    void addressFailed(const QString& attachmentId);
    void metadataReady();

private:
    void follow();
    void watchOnceStarted();
    QFuture<QUrl> addressOf(const QString& attachmentId);
    SupportAddressCache& cache() const;

    QPointer<SupportController> m_controller;
    QMetaObject::Connection m_changes;
    SupportChatItems* m_items = nullptr;
    QHash<QString, SupportAttachment> m_attachments;
    SupportAddressCache* m_cache = nullptr;
    MetadataLoader m_metadataLoader;
    QStringList m_metadataLines;
    double m_toolbarHeight = 56;
    bool m_opened = false;
    bool m_sending = false;
};

} // namespace sq
