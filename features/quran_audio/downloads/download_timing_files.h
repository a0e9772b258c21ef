#pragma once

// The timing files of downloaded recitations (the store's NNN.json): the packaged timings
// copied in when a timed voice's surah has none, every write atomic under a temporary name of
// its own (TARGET.<microseconds>.<counter>.part), and reads that answer none for anything
// they cannot use. File work runs in workers; answers arrive on the interface thread.

#include "packages/quran_audio/ayah_timing.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>

#include <atomic>
#include <memory>
#include <optional>

namespace sq {

class Clock;
class LocalQuranAudioCacheStore;
class QuranAudioMetadataRepository;
struct Recitation;

class DownloadTimingFiles final : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kBundledTimingLimitMs = 5000;

    // `bundled` answers the packaged timings (the asset source of the chain).
    DownloadTimingFiles(LocalQuranAudioCacheStore& store, QuranAudioMetadataRepository& bundled, Clock& clock,
                        QObject* parent = nullptr);
    ~DownloadTimingFiles() override;

    // The packaged timings of the surah within 5 s on the clock; none after that or on any error.
    QFuture<std::optional<SurahAyahTimings>> loadBundledTiming(const QString& reciterId, int surah);
    // The surah's local timing file; for a timed voice without one, the packaged timings
    // written as it. None when there is none to give (a failed copy is logged); a path the
    // store refuses fails with QuranAudioCacheError.
    QFuture<std::optional<QString>> getOrSeedLocalTimingPath(const Recitation& recitation, int surah);
    // Writes the timings' JSON form atomically; fails with QuranAudioCacheError.
    QFuture<void> writeTimingFile(const QString& file, const SurahAyahTimings& timings);
    // The timings of a file, or none (missing, unreadable, malformed).
    static std::optional<SurahAyahTimings> readTimingFile(const QString& path);

    // Timing files written so far (the temporary names' counter).
    int timingWrites() const { return int(m_counter->load()); }

private:
    LocalQuranAudioCacheStore& m_store;
    QuranAudioMetadataRepository& m_bundled;
    Clock& m_clock;
    std::shared_ptr<std::atomic<qint64>> m_counter = std::make_shared<std::atomic<qint64>>(0);
};

} // namespace sq
