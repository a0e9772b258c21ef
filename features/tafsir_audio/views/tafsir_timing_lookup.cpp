#include "features/tafsir_audio/views/tafsir_timing_lookup.h"

#include "features/tafsir_audio/tafsir_timing_repository.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFuture>
#include <QtCore/QPointer>

namespace sq {

TafsirTimingLookup::TafsirTimingLookup(QObject* parent)
    : QObject(parent)
{
}

bool TafsirTimingLookup::lookUp(TafsirTimingRepository& repository, const QString& voiceId, int surah)
{
    const QString key = tafsirSurahKey(voiceId, surah);
    if (key == m_key)
        return false;
    m_key = key;
    m_timings = repository.cached(voiceId, surah);
    if (m_timings || voiceId.isEmpty() || surah <= 0)
        return true;
    QPointer<TafsirTimingLookup> self(this);
    // On the application object: a destroyed context object asserts in Qt 6.4.
    using Timings = TafsirTimingRepository::Timings;
    repository.tafsirTimings(voiceId, surah).then(QCoreApplication::instance(), [self, key](QFuture<Timings> done) {
        if (!self || key != self->m_key)
            return;
        try {
            if (const Timings& timings = done.result())
                self->m_timings = std::make_shared<const TafsirSurahTimings>(*timings);
        } catch (...) {
            // A file that cannot be read leaves the passage unknown, like missing timings.
        }
        emit self->arrived();
    });
    return true;
}

} // namespace sq
