// The voices of the recitation catalogue in display order, read on every search: the catalogue
// changes while the program runs.
#include "features/search/search_sources.h"

#include "core/registry/service_registry.h"
#include "features/search/search_targets.h"
#include "packages/quran_audio/quran_audio_source_provider.h"

namespace sq {

// The Arabic name is preferred as title, then the English one, then empty text. value_or looks
// only at presence, so an Arabic name that is present but empty is still taken. Both names are
// terms either way, which lets a voice shown in Arabic be found by its English name.
CandidateList reciterCandidates(const QList<Recitation>& recitations)
{
    CandidateList out;
    out.reserve(recitations.size());
    for (const Recitation& recitation : recitations) {
        const QString title = recitation.arabicName.value_or(recitation.englishName.value_or(QString()));
        out.append(SearchCandidate(SearchHitKind::reciter, std::make_shared<ReciterTarget>(recitation),
                                   {recitation.arabicName.value_or(QString()),
                                    recitation.englishName.value_or(QString()), recitation.riwayah},
                                   title, recitation.riwayah));
    }
    return out;
}

QFuture<CandidateList> loadReciterCandidates(ServiceRegistry& registry)
{
    QuranAudioSourceProvider* provider = registry.tryFind<QuranAudioSourceProvider>();
    // The list is read and built during this call, on the caller's thread, so the future is
    // already finished when returned.
    return QtFuture::makeReadyFuture(provider ? reciterCandidates(provider->recitationList()) : CandidateList{});
}

} // namespace sq
