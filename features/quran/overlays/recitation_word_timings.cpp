/*
 * Picks the word timing source at each call of current(): an installed one wins, otherwise the
 * repository is looked up afresh.
 */
#include "features/quran/overlays/recitation_word_timings.h"

#include "core/registry/service_registry.h"

namespace sq {

namespace {

// Built on first use and shared by install() and current().
RecitationWordTimings::Source& installedTimings()
{
    static RecitationWordTimings::Source source;
    return source;
}

} // namespace

void RecitationWordTimings::install(Source source)
{
    installedTimings() = std::move(source);
}

RecitationWordTimings::Source RecitationWordTimings::current()
{
    // Callers get a copy, so a later install() doesn't change the source they hold.
    if (installedTimings())
        return installedTimings();
    // Registered services live as long as the registry, which outlives every frame.
    DoreWordTimingRepository* repository = ServiceRegistry::global().tryFind<DoreWordTimingRepository>();
    if (!repository)
        return {};
    return [repository](const QString& voiceId, int surah) { return repository->getAlignment(voiceId, surah); };
}

} // namespace sq
