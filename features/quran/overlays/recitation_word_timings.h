#pragma once

// Where the word frame finds a surah's word timings: the registered DoreWordTimingRepository,
// unless a source is installed (the reader's test screen installs fixture timings).

#include "packages/quran_audio/word_timing.h"

#include <QtCore/QFuture>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace sq {

class RecitationWordTimings
{
public:
    using Source = std::function<QFuture<std::optional<DoreSurahAlignment>>(const QString& voiceId, int surah)>;

    // The installed source, else one over the registered repository, else an empty one (no
    // word timings are registered).
    static Source current();
    // An empty source restores the repository.
    static void install(Source source);
};

} // namespace sq
