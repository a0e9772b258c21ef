/*
 * Holds what a video bubble shows for one attachment of a chat. A new chat or attachment id runs
 * lookUp(), which reads the attachment at once and then asks for its poster's address, while
 * play() asks for the file's address and has it opened. Both addresses come back through
 * whenFinished, and the single changed() signal covers all the properties.
 */
#include "packages/app_support/chat/support_video_state.h"

#include "core/async/when_finished.h"
#include "packages/app_support/chat/support_chat_state.h"
#include "packages/app_support/chat/support_links.h"
#include "packages/app_support/chat/support_media_rules.h"

namespace sq {

SupportVideoState::SupportVideoState(QObject* parent)
    : QObject(parent)
{
}

QObject* SupportVideoState::chatObject() const
{
    return m_chat.data();
}

void SupportVideoState::setChatObject(QObject* chat)
{
    // An object of another type casts to null and counts as no chat.
    auto* state = qobject_cast<SupportChatState*>(chat);
    if (state == m_chat)
        return;
    m_chat = state;
    lookUp();
}

void SupportVideoState::setAttachmentId(const QString& id)
{
    if (id == m_attachmentId)
        return;
    m_attachmentId = id;
    lookUp();
}

void SupportVideoState::lookUp()
{
    SupportChatState* chat = m_chat.data();
    const std::optional<SupportAttachment> found = chat ? chat->attachment(m_attachmentId) : std::nullopt;
    m_known = found.has_value();
    // Without a chat or a match, a default attachment replaces the old one, so the caption and
    // size no longer come from the previous video.
    m_attachment = found.value_or(SupportAttachment());
    m_poster = QUrl();
    // Signalled before the poster is asked for, so that the previous poster leaves the view while
    // the new address is awaited.
    emit changed();
    if (!chat || !m_known || !m_attachment.poster)
        return;
    const QString asked = m_attachmentId;
    whenFinished(this, chat->posterAddress(asked), [asked](SupportVideoState& self, QFuture<QUrl> done) {
        QUrl address;
        try {
            if (done.resultCount() > 0)
                address = done.result();
        } catch (...) {
            // No poster: the dark ground shows.
        }
        // The id may have changed during the wait, and a poster for another attachment must not be
        // shown.
        if (self.m_attachmentId != asked || !isSupportAddressAllowed(address))
            return;
        self.m_poster = address;
        emit self.changed();
    });
}

QString SupportVideoState::caption() const
{
    return supportVideoCaption(m_attachment.duration, m_attachment.size);
}

QString SupportVideoState::accessibleName() const
{
    return supportVideoAccessibleName(m_attachment.duration);
}

QSizeF SupportVideoState::bubbleSize(double availableWidth) const
{
    return supportVideoBubbleSize(availableWidth > 0 ? std::optional<double>(availableWidth) : std::nullopt,
                                  m_attachment.width, m_attachment.height);
}

void SupportVideoState::play()
{
    SupportChatState* chat = m_chat.data();
    // Only Opening blocks a call, so a retry after Failed is simply another play().
    if (m_phase == Opening || !chat)
        return;
    m_phase = Opening;
    emit changed();
    whenFinished(this, chat->fileAddress(m_attachmentId), [](SupportVideoState& self, QFuture<QUrl> done) {
        // No result, an exception and a refused opening all end in Failed.
        bool played = false;
        try {
            // The title is the system player's to choose; the address is all it is handed.
            played = done.resultCount() > 0 && openSupportAddress(done.result());
        } catch (...) {
            played = false;
        }
        self.m_phase = played ? Idle : Failed;
        emit self.changed();
    });
}

} // namespace sq
