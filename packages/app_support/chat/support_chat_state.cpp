/*
 * Stands between the chat screen and the support controller. Each change of the controller runs
 * follow(), which rebuilds the attachment index and the rows and then emits changed(), so the
 * bound properties are read again. Calls go the other way, straight to the controller, and their
 * futures come back as signals. The controller is held by a guarded pointer and may be missing,
 * replaced or destroyed at any time, so methods check it before use. Watching the thread is tied
 * to open() and close().
 */
#include "packages/app_support/chat/support_chat_state.h"

#include "core/async/co_future.h"
#include "core/async/ready_future.h"
#include "core/async/when_finished.h"
#include "core/platform/haptics.h"
#include "packages/app_support/chat/support_address_cache.h"
#include "packages/app_support/chat/support_chat_items.h"
#include "packages/app_support/chat/support_chat_rules.h"
#include "packages/app_support/chat/support_links.h"
#include "packages/app_support/support_api.h"
#include "packages/app_support/support_controller.h"

namespace sq {

namespace {

// A JSON string is shown bare, without its quotes; other values appear as their JSON text, so the
// number 3 reads "3".
QString metadataValueText(const JsonValue& value)
{
    if (const std::optional<QString> text = value.toString())
        return *text;
    return QString::fromUtf8(value.toJson());
}

} // namespace

SupportChatState::SupportChatState(QObject* parent)
    : QObject(parent)
    , m_items(new SupportChatItems(this))
{
}

SupportChatState::~SupportChatState()
{
    // Ends the watch if the screen did not call close(); after a close() this does nothing.
    close();
}

QObject* SupportChatState::controllerObject() const
{
    return m_controller.data();
}

void SupportChatState::setControllerObject(QObject* object)
{
    // An object of another type casts to null, which has the same effect as taking the controller
    // away.
    auto* controller = qobject_cast<SupportController*>(object);
    if (controller == m_controller)
        return;
    // A screen that is shown stops watching the old controller and watches the new one.
    if (m_opened && m_controller)
        m_controller->watch(false);
    // The old connection goes before the pointer changes, otherwise the old controller's signals
    // would keep running follow() for the new one.
    QObject::disconnect(m_changes);
    m_controller = controller;
    if (controller)
        m_changes = connect(controller, &SupportController::changed, this, &SupportChatState::follow);
    // The rows are brought up to date before controllerChanged(), so whoever reacts to that signal
    // already finds the new thread.
    follow();
    emit controllerChanged();
    if (m_opened)
        watchOnceStarted();
}

QAbstractItemModel* SupportChatState::items() const
{
    return m_items;
}

void SupportChatState::follow()
{
    SupportController* c = m_controller.data();
    if (!c) {
        m_attachments.clear();
        m_items->update({});
        emit changed();
        return;
    }
    // The index is rebuilt from nothing, so a file whose message has left the thread is no longer
    // found by attachment() or addressOf(). It is filled before the rows are updated, so a bubble
    // created by that update can look up its files at once.
    m_attachments.clear();
    for (const SupportMessage& m : c->messages()) {
        for (const SupportAttachment& a : m.attachments)
            m_attachments.insert(a.id, a);
    }
    m_items->update(supportChatRows(c->messages(), c->pending(), c->progress(), c->sendingClientId()));
    emit changed();
}

bool SupportChatState::showIntro() const
{
    // The rows include the outbox, so a single waiting message is enough to hide the intro.
    // Without a controller there are no rows and the intro shows.
    return m_items->rowCount() == 0;
}

bool SupportChatState::showOfflineBanner() const
{
    const SupportController* c = m_controller.data();
    return c && supportShowsOfflineBanner(c->lastError(), c->pending().size());
}

bool SupportChatState::blocked() const
{
    const SupportController* c = m_controller.data();
    return c && c->blocked();
}

QString SupportChatState::open()
{
    if (m_opened)
        return QString();
    // Set before watchOnceStarted(), whose continuation checks it. A second open() returns above
    // and so does not take the compose draft again.
    m_opened = true;
    emit changed();
    watchOnceStarted();
    SupportController* c = m_controller.data();
    return c ? c->takeComposeDraft().value_or(QString()) : QString();
}

void SupportChatState::watchOnceStarted()
{
    SupportController* c = m_controller.data();
    if (!c)
        return;
    // Watching begins once the controller has started (loaded its store), whatever the start's
    // outcome: a start that failed still leaves the thread to refresh.
    const QPointer<SupportController> started(c);
    // The start may take a while, so its end checks everything again: the screen may have closed,
    // and the controller may have been destroyed or replaced. In those cases nothing is watched.
    whenFinished(this, c->start(), [started](SupportChatState& self, QFuture<void>) {
        if (self.m_opened && started && self.m_controller == started)
            started->watch(true);
    });
}

void SupportChatState::close()
{
    if (!m_opened)
        return;
    m_opened = false;
    if (SupportController* c = m_controller.data())
        c->watch(false);
    emit changed();
}

bool SupportChatState::hasContent(const QString& text) const
{
    return !text.trimmed().isEmpty();
}

bool SupportChatState::send(const QString& text)
{
    // These checks belong to this text-only entry. sendMessage() does not repeat the ones for a
    // running send or empty content, so a caller that goes there directly must make them first, as
    // the composer does with canSend().
    if (!m_controller || m_sending || !hasContent(text))
        return false;
    sendMessage(text, {});
    return true;
}

QFuture<void> SupportChatState::sendMessage(const QString& text, const QList<SupportDraftFile>& drafts)
{
    SupportController* c = m_controller.data();
    // Here the sending flag stays down and no signal follows; only the returned future tells of
    // the failure.
    if (!c)
        return failedFuture(Error(QStringLiteral("no conversation")));
    m_sending = true;
    emit changed();
    Haptics::lightImpact();
    // The outcome is needed twice: one future lowers the sending flag and emits the signals here,
    // the other goes to the caller, who can chain its own steps.
    auto [mine, theirs] = forkFuture(c->send(text, drafts));
    whenFinished(this, mine, [](SupportChatState& self, QFuture<void> done) {
        bool ok = true;
        try {
            // The future is already finished, so this does not block; it rethrows a stored
            // exception. A cancelled future throws nothing, hence the separate isCanceled() check.
            done.waitForFinished();
        } catch (...) {
            ok = false;
        }
        ok = ok && !done.isCanceled();
        // Lowered before the signals, so a handler of sent() or sendFailed() can start the next
        // send straight away.
        self.m_sending = false;
        emit self.changed();
        if (ok)
            emit self.sent();
        else
            emit self.sendFailed();
    });
    return theirs;
}

void SupportChatState::retry(const QString& clientId)
{
    if (SupportController* c = m_controller.data())
        c->retryMessage(clientId);
}

void SupportChatState::discard(const QString& clientId)
{
    if (SupportController* c = m_controller.data())
        c->discardMessage(clientId);
}

SupportAddressCache& SupportChatState::cache() const
{
    return m_cache ? *m_cache : SupportAddressCache::shared();
}

QFuture<QUrl> SupportChatState::addressOf(const QString& attachmentId)
{
    SupportController* c = m_controller.data();
    const auto known = m_attachments.constFind(attachmentId);
    if (!c || known == m_attachments.cend())
        return QtFuture::makeExceptionalFuture<QUrl>(SupportApiException(404, QStringLiteral("no file")));
    const SupportAttachment attachment = *known;
    QPointer<SupportController> controller(c);
    // The fetch carries a copy of the attachment and a guarded pointer, so it does not depend on
    // the index, which follow() may rebuild meanwhile, or on the controller still being there.
    return cache().address(attachmentId, [controller, attachment]() -> QFuture<QUrl> {
        if (!controller)
            return QtFuture::makeExceptionalFuture<QUrl>(SupportApiException(0, QStringLiteral("no controller")));
        // An address the service hands back is checked before it is kept or used.
        return controller->fileUrl(attachment).then([](const QUrl& address) {
            // Throwing inside the continuation turns the result into a failed future, so a refused
            // address reaches callers as an error and not as a URL.
            if (!isSupportAddressAllowed(address))
                throw SupportApiException(0, QStringLiteral("address refused"));
            return address;
        });
    });
}

std::optional<SupportAttachment> SupportChatState::attachment(const QString& attachmentId) const
{
    const auto known = m_attachments.constFind(attachmentId);
    return known == m_attachments.cend() ? std::nullopt : std::optional<SupportAttachment>(*known);
}

QFuture<QUrl> SupportChatState::posterAddress(const QString& attachmentId)
{
    SupportController* c = m_controller.data();
    const std::optional<SupportAttachment> known = attachment(attachmentId);
    if (!c || !known)
        return QtFuture::makeExceptionalFuture<QUrl>(SupportApiException(404, QStringLiteral("no file")));
    // Posters do not go through the address cache: each call asks the controller again.
    return c->posterUrl(*known).then([](const QUrl& address) {
        if (!isSupportAddressAllowed(address))
            throw SupportApiException(0, QStringLiteral("address refused"));
        return address;
    });
}

void SupportChatState::requestAddress(const QString& attachmentId)
{
    const QString id = attachmentId;
    whenFinished(this, addressOf(id), [id](SupportChatState& self, QFuture<QUrl> done) {
        QUrl address;
        try {
            // A failed or cancelled future holds no result, so the address stays empty and
            // addressFailed() follows.
            if (done.resultCount() > 0)
                address = done.result();
        } catch (...) {
        }
        // The check in addressOf() runs when an address is fetched; this one also covers an
        // address the cache hands back.
        if (address.isValid() && isSupportAddressAllowed(address))
            emit self.addressReady(id, address.toString());
        else
            emit self.addressFailed(id);
    });
}

void SupportChatState::openAttachment(const QString& attachmentId)
{
    whenFinished(this, addressOf(attachmentId), [](SupportChatState&, QFuture<QUrl> done) {
        try {
            if (done.resultCount() > 0)
                openSupportAddress(done.result());
        } catch (...) {
            // An address that cannot be fetched is ignored.
        }
    });
}

void SupportChatState::loadMetadata()
{
    // The first source present wins: the loader that was set, then the controller, then an empty
    // object, so metadataReady() has a future to follow in each case.
    QFuture<JsonObject> loading;
    if (m_metadataLoader)
        loading = m_metadataLoader();
    else if (SupportController* c = m_controller.data())
        loading = c->metadata();
    else
        loading = readyFuture(JsonObject());
    whenFinished(this, loading, [](SupportChatState& self, QFuture<JsonObject> done) {
        JsonObject meta;
        try {
            if (done.resultCount() > 0)
                meta = done.result();
        } catch (...) {
            // Nothing to list: the sheet shows its title and text only.
        }
        QStringList lines;
        // One line per member in the object's own order: a member "os" holding the string "linux"
        // gives "os: linux".
        for (const JsonObject::Member& member : meta)
            lines.append(member.first + QStringLiteral(": ") + metadataValueText(member.second));
        self.m_metadataLines = lines;
        emit self.metadataReady();
    });
}

void SupportChatState::setToolbarHeight(double height)
{
    // An unchanged height emits nothing, so a binding that writes the same value again does not
    // make the screen read all its properties anew.
    if (height == m_toolbarHeight)
        return;
    m_toolbarHeight = height;
    emit changed();
}

double SupportChatState::topInset() const
{
    // With the default height of 56 the list starts at 64, or at 100 while the banner shows.
    return supportListTopInset(m_toolbarHeight, showOfflineBanner());
}

double SupportChatState::bubbleMaxWidth(double screenWidth) const
{
    return supportBubbleMaxWidth(screenWidth);
}

} // namespace sq
