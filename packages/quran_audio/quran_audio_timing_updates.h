#pragma once

// Newer editions of the packaged compact timings ("ayahs.json") that the maker's audio
// service publishes: found through its "/timings/index.json", fetched, checked and kept in
// the application-support folder "quran_audio_timings" as ROOT/ID/ayahs.json; and the
// revision arithmetic ("V/G": format version, "/", generation stamp) that decides which
// edition, packaged or downloaded, is the newest. UI thread, except the pure functions.

#include <QtCore/QByteArrayView>
#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>

namespace sq {

class HttpClient;

class QuranAudioTimingUpdates
{
public:
    static constexpr int kStepMs = 15000;
    using ShippedRevision = std::function<QFuture<std::optional<QString>>(const QString& id)>;
    // The root folder, or none when there is none (updates are then off).
    using RootFolder = std::function<std::optional<QString>()>;

    // The process's instance, over AppFolders::appSupport() + "/quran_audio_timings".
    static QuranAudioTimingUpdates& instance();
    // An instance over another root, for tests.
    explicit QuranAudioTimingUpdates(RootFolder root, int stepMs = kStepMs);

    // Worked out once, on first need.
    std::optional<QString> rootFolder();

    // Fetches the index from `timingsBase` ("<audio service>/timings") and stores the newer
    // editions of the given ids; the ids whose timings were updated. Never fails.
    QFuture<QSet<QString>> checkServer(HttpClient& http, const QUrl& timingsBase, ShippedRevision shipped,
                                       const QStringList& ids);

    // The downloaded edition's text, or none (also for ids that could leave the root).
    std::optional<QString> read(const QString& id);
    std::optional<QString> revision(const QString& id) { return revisionOf(read(id).value_or(QString())); }
    // Raised once by every check that stored at least one edition.
    int generation() const { return m_generation.load(); }

    static std::optional<QString> revisionOf(QStringView text);
    // Only format version 1 is ever newer.
    static bool isNewerRevision(const std::optional<QString>& candidate, const std::optional<QString>& current);
    static std::optional<QString> newerRevision(const std::optional<QString>& first,
                                                const std::optional<QString>& second);
    // Recitation id to revision, in the index's order; empty for other shapes. JsonFormatError
    // for text that is not JSON.
    static QList<QPair<QString, QString>> parseIndexRevisions(QByteArrayView text);
    // Whether a fetched edition may be stored.
    static bool checksOut(QByteArrayView text, const QString& id, const QString& revision);

private:
    RootFolder m_rootSource;
    int m_stepMs;
    std::once_flag m_rootOnce;
    std::optional<QString> m_root;
    std::atomic<int> m_generation{0};
};

} // namespace sq
