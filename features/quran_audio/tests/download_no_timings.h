#pragma once

// A timing chain that answers no timings for any surah, for the download controller's tests
// and the queue runner they kill.

#include "packages/quran_audio/quran_audio_metadata_repository.h"

#include <QtCore/QFuture>
#include <QtCore/QPromise>

namespace sq::download_testing {

class NoTimings final : public QuranAudioMetadataRepository
{
public:
    QString sourceName() const override { return QStringLiteral("none"); }
    QFuture<std::optional<SurahAyahTimings>> getSurahTimings(const QString&, int) override
    {
        return QtFuture::makeReadyFuture(std::optional<SurahAyahTimings>());
    }
    QFuture<std::optional<AyahTiming>> getAyahTiming(const QString&, int, int) override
    {
        return QtFuture::makeReadyFuture(std::optional<AyahTiming>());
    }
};

} // namespace sq::download_testing
