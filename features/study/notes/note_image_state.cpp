/*
 * Turns a picture's file name into a status and a source for QML. Setting a name shows loading at
 * once and starts a cache lookup, whose answer settles the state as ready or offline unless a
 * newer lookup has begun.
 */
#include "features/study/notes/note_image_state.h"

#include "core/async/when_finished.h"
#include "data/note_images/note_images.h"

namespace sq {

NoteImageState::NoteImageState(QObject* parent)
    : QObject(parent)
{
}

void NoteImageState::setName(const QString& name)
{
    if (name == m_name)
        return;
    m_name = name;
    emit nameChanged();
    // Answers are matched by number rather than by name: going from A to B and back to A leaves
    // just the third lookup valid.
    const int lookup = ++m_lookup;
    settle(QStringLiteral("loading"), QUrl());
    whenFinished(this, NoteImages::shared().get(name), [lookup](NoteImageState& self, QFuture<std::optional<QString>> done) {
        if (lookup != self.m_lookup)
            return;
        std::optional<QString> file;
        try {
            // Waiting rethrows an exception held by the future, and a cancelled lookup may hold no
            // result to take. Both cases leave file empty and end as offline.
            done.waitForFinished();
            if (done.resultCount() > 0)
                file = done.result();
        } catch (...) {
        }
        if (file)
            self.settle(QStringLiteral("ready"), QUrl::fromLocalFile(*file));
        else
            self.settle(QStringLiteral("offline"), QUrl());
    });
}

void NoteImageState::settle(const QString& status, const QUrl& source)
{
    // Status and source share one signal, sent after both are set, so a binding does not see a new
    // status with the old source.
    if (status == m_status && source == m_source)
        return;
    m_status = status;
    m_source = source;
    emit statusChanged();
}

} // namespace sq
