#pragma once

// One surah's download state for a voice: whether its audio is on the device, being fetched,
// paused half-way, broken or outdated, and whether its timing file is there; the tests that
// the reader and the listening screens ask of it; and the rules that build it from an
// inspection of the local audio cache and lay the download queue over it.

#include "features/quran_audio/cache/quran_audio_cache_health.h"

#include <QtCore/QMetaType>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace sq {

struct Recitation;
struct SurahAudioRecord;

// The declaration order is a contract: screens map the values by position.
enum class SurahDownloadStatus { notDownloaded, queued, downloading, verifying, downloaded, failed, paused };
enum class TimingDownloadStatus { missing, downloading, ready, failed, notNeeded };

// "SurahDownloadStatus.downloaded", "TimingDownloadStatus.ready".
QString toString(SurahDownloadStatus status);
QString toString(TimingDownloadStatus status);
// "downloaded", "ready".
QString surahDownloadStatusName(SurahDownloadStatus status);
QString timingDownloadStatusName(TimingDownloadStatus status);

// The texts of a broken file.
namespace download_messages {
inline const QString kIncompleteDownload = QStringLiteral("تنزيل غير مكتمل");
inline const QString kCorruptFile = QStringLiteral("ملف تالف يحتاج إصلاحاً");
} // namespace download_messages

// An immutable value: a change is a new value.
class SurahDownloadState
{
    Q_GADGET
    Q_PROPERTY(int surah READ surahNumber CONSTANT)
    // The status's position in its declaration, and its name.
    Q_PROPERTY(int status READ statusIndex CONSTANT)
    Q_PROPERTY(QString statusName READ statusName CONSTANT)
    Q_PROPERTY(QString timingStatusName READ timingStatusName CONSTANT)
    Q_PROPERTY(QString cacheHealthName READ cacheHealthName CONSTANT)
    Q_PROPERTY(double progress MEMBER progress CONSTANT)
    Q_PROPERTY(qint64 bytes MEMBER bytes CONSTANT)
    Q_PROPERTY(qint64 totalBytes READ totalBytesOrZero CONSTANT)
    Q_PROPERTY(QString filePath READ filePathOrEmpty CONSTANT)
    Q_PROPERTY(QString error READ errorOrEmpty CONSTANT)
    Q_PROPERTY(bool updateAvailable MEMBER updateAvailable CONSTANT)
    Q_PROPERTY(bool canPlaySurah READ canPlaySurah CONSTANT)
    Q_PROPERTY(bool canPlayAyah READ canPlayAyah CONSTANT)
    Q_PROPERTY(bool hasBrokenLocalAudio READ hasBrokenLocalAudio CONSTANT)
    Q_PROPERTY(bool isPending READ isPending CONSTANT)

public:
    int surah = 0;
    SurahDownloadStatus status = SurahDownloadStatus::notDownloaded;
    TimingDownloadStatus timingStatus = TimingDownloadStatus::missing;
    QuranAudioCacheHealth cacheHealth = QuranAudioCacheHealth::missing;
    double progress = 0.0;
    qint64 bytes = 0;
    std::optional<qint64> totalBytes;
    std::optional<QString> filePath;
    std::optional<QString> timingPath;
    std::optional<QString> error;
    bool updateAvailable = false;

    // What a surah that was never published reads as.
    static SurahDownloadState defaultFor(int surah);

    // While the audio or the timings are being fetched, only an older copy plays.
    bool canPlaySurah() const;
    bool canPlayAyah() const;
    bool hasBrokenLocalAudio() const;
    bool isPending() const;

    bool operator==(const SurahDownloadState& other) const = default;

private:
    int surahNumber() const { return surah; }
    int statusIndex() const { return int(status); }
    QString statusName() const { return surahDownloadStatusName(status); }
    QString timingStatusName() const { return timingDownloadStatusName(timingStatus); }
    QString cacheHealthName() const { return quranAudioCacheHealthName(cacheHealth); }
    qint64 totalBytesOrZero() const { return totalBytes.value_or(0); }
    QString filePathOrEmpty() const { return filePath.value_or(QString()); }
    QString errorOrEmpty() const { return error.value_or(QString()); }
};

// The state an inspection of the surah's local audio gives, with the outdated flag and the
// local timing file (none when there is none).
SurahDownloadState surahStateFromInspection(const QuranAudioCacheInspection& inspection, bool outdated,
                                            const Recitation& recitation, int surah,
                                            const std::optional<QString>& timingPath);

// Whether a valid local copy is one the catalogue has replaced: another length than the
// surah's identity, or, when the identity has a hash, the record's description of the copy
// fails the identity's test. `readRecord` is asked only then (a worker body may read the
// file); its failure answers "not outdated".
bool isOutdatedSurahAudio(const Recitation& recitation, int surah, const QuranAudioCacheInspection& inspection,
                          const std::function<std::optional<SurahAudioRecord>()>& readRecord);

// Where the download queue stands for a surah.
enum class SurahQueuePlace { none, waiting, running };

// The computed state with the queue laid over it: the running job's surah keeps what was
// published for it (its live progress) unless the job itself asks; a waiting one reads as
// queued, every other field as computed.
SurahDownloadState surahStateWithQueue(const SurahDownloadState& computed, SurahQueuePlace place, bool fromJob,
                                       const std::optional<SurahDownloadState>& published);

} // namespace sq

Q_DECLARE_METATYPE(sq::SurahDownloadState)
