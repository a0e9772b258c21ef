/*
 * Answers timing requests from a list of sources by asking one at a time and moving on until one
 * gives a usable answer. A request enters at index 0 of the shared state, and each continuation
 * either returns its answer or starts the same method for the next index. A failed or empty future
 * counts as no answer, and running past the last source yields none. The plain surah request is
 * the sourced one with the source name removed.
 */
#include "packages/quran_audio/quran_audio_metadata_repository.h"

#include "packages/quran_audio/timing_fetch.h"

namespace sq {

namespace {

using timing_fetch::askSafely;

template <class T>
QFuture<T> readyFuture(T value)
{
    return QtFuture::makeReadyFuture(std::move(value));
}

// The answer of a finished future, or none when it failed.
template <class T>
std::optional<T> answerOf(QFuture<std::optional<T>>& done)
{
    // A future without a result must not reach result(). waitForFinished rethrows an exception
    // stored in it, and the catch turns that into none, so failure and absence look alike to the
    // chain.
    try {
        if (done.isCanceled() || done.resultCount() == 0) {
            done.waitForFinished();
            return std::nullopt;
        }
        return done.result();
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace

QFuture<std::optional<AyahTiming>> QuranAudioMetadataRepository::ayahFromSurah(const QString& id, int surah, int ayah)
{
    // If the surah request fails, this continuation is skipped and the failure passes on to the
    // caller.
    return getSurahTimings(id, surah).then([ayah](std::optional<SurahAyahTimings> timings) {
        return timings ? timings->timingForAyah(ayah) : std::nullopt;
    });
}

// Each continuation holds a shared pointer to this state, so the member list and context pointer
// stay readable until a request in flight has finished.
struct FallbackQuranAudioMetadataRepository::Shared
{
    QObject* context = nullptr;
    std::vector<Member> members;

    QFuture<std::optional<AnsweredSurahTimings>> surahFrom(const std::shared_ptr<Shared>& self, size_t index,
                                                           const QString& id, int surah)
    {
        // Ends the recursion: with two members, index 2 means both were passed over. An empty
        // member list ends here at once.
        if (index >= members.size())
            return readyFuture(std::optional<AnsweredSurahTimings>());
        QuranAudioMetadataRepository* source = members[index].repository;
        return askSafely<std::optional<SurahAyahTimings>>([&] { return source->getSurahTimings(id, surah); })
            .then(context, [self, index, id, surah, name = source->sourceName()](QFuture<std::optional<SurahAyahTimings>> done) {
                // Timings with an empty ayah list count as no answer, so a later source can still
                // supply them. The name was captured when the source was asked.
                if (std::optional<SurahAyahTimings> timings = answerOf(done); timings && !timings->ayahs.isEmpty())
                    return readyFuture(std::optional<AnsweredSurahTimings>(AnsweredSurahTimings{*std::move(timings), name}));
                return self->surahFrom(self, index + 1, id, surah);
            })
            .unwrap();
    }

    QFuture<std::optional<AyahTiming>> ayahFrom(const std::shared_ptr<Shared>& self, size_t index, const QString& id,
                                                int surah, int ayah)
    {
        if (index >= members.size())
            return readyFuture(std::optional<AyahTiming>());
        QuranAudioMetadataRepository* source = members[index].repository;
        return askSafely<std::optional<AyahTiming>>([&] { return source->getAyahTiming(id, surah, ayah); })
            .then(context, [self, index, id, surah, ayah](QFuture<std::optional<AyahTiming>> done) {
                // Here a present value is enough; there is no list to check for emptiness.
                if (std::optional<AyahTiming> timing = answerOf(done))
                    return readyFuture(timing);
                return self->ayahFrom(self, index + 1, id, surah, ayah);
            })
            .unwrap();
    }
};

FallbackQuranAudioMetadataRepository::FallbackQuranAudioMetadataRepository(std::vector<Member> members)
    : m_shared(std::make_shared<Shared>())
{
    // Continuations run in the thread of this object. It belongs to the repository, so the pointer
    // must not be used after the repository is gone.
    m_shared->context = &m_context;
    m_shared->members = std::move(members);
}

FallbackQuranAudioMetadataRepository::~FallbackQuranAudioMetadataRepository() = default;

QStringList FallbackQuranAudioMetadataRepository::order() const
{
    QStringList names;
    for (const Member& member : m_shared->members)
        names << member.repository->sourceName();
    return names;
}

QFuture<std::optional<AnsweredSurahTimings>> FallbackQuranAudioMetadataRepository::getSurahTimingsFrom(const QString& id,
                                                                                                      int surah)
{
    return m_shared->surahFrom(m_shared, 0, id, surah);
}

QFuture<std::optional<SurahAyahTimings>> FallbackQuranAudioMetadataRepository::getSurahTimings(const QString& id, int surah)
{
    return getSurahTimingsFrom(id, surah).then([](std::optional<AnsweredSurahTimings> answer) {
        return answer ? std::optional<SurahAyahTimings>(std::move(answer->timings)) : std::nullopt;
    });
}

QFuture<std::optional<AyahTiming>> FallbackQuranAudioMetadataRepository::getAyahTiming(const QString& id, int surah,
                                                                                      int ayah)
{
    return m_shared->ayahFrom(m_shared, 0, id, surah, ayah);
}

} // namespace sq
