/*
 * Requests artwork for a reciter id in two sizes. Ids set before the first frame are only stored;
 * the frame callback then opens the gate, and later changes go straight to precacheNow(), which
 * drops empty and repeated ids.
 */
#include "features/quran_shell/phone/shell_artwork_precache.h"

#include "core/schedule/frame_scheduler.h"
#include "features/quran_audio/portraits/reciter_artwork_precache.h"

#include <QtCore/QPointer>

namespace sq {

ShellArtworkPrecache::ShellArtworkPrecache(QQuickItem* parent)
    : QQuickItem(parent)
    , m_precache(&ReciterArtwork::precache)
{
}

ShellArtworkPrecache::~ShellArtworkPrecache()
{
    m_disposed = true;
}

void ShellArtworkPrecache::setReciterId(const QVariant& id)
{
    if (id == m_reciterId)
        return;
    m_reciterId = id;
    emit reciterIdChanged();
    if (m_ready)
        precacheNow();
}

void ShellArtworkPrecache::componentComplete()
{
    QQuickItem::componentComplete();
    QPointer<ShellArtworkPrecache> self(this);
    FrameScheduler::instance().runAfterFrame(this, [self] {
        if (!self || self->m_disposed)
            return;
        self->m_ready = true;
        self->precacheNow();
    });
}

void ShellArtworkPrecache::precacheNow()
{
    if (m_disposed)
        return;
    // An invalid or null id becomes empty and leaves m_last alone, so going from A to null and
    // back to A asks nothing.
    const QString id = m_reciterId.isValid() && !m_reciterId.isNull() ? m_reciterId.toString() : QString();
    if (id.isEmpty() || id == m_last)
        return;
    // Recorded before the requests, so a nested call with the same id returns early.
    m_last = id;
    ++m_count;
    if (m_precache) {
        m_precache(this, id, kLargeSize);
        m_precache(this, id, kSmallSize);
    }
    emit precached();
}

} // namespace sq
