// The published download states over a real store in a temporary folder: a pass over all
// surahs published once, a shared pass, a switch of voice mid-pass, publications made during
// a pass winning, the queue laid over, one surah refreshed while its transfer runs.

#include "core/async/clock.h"
#include "features/quran_audio/cache/local_quran_audio_cache_store.h"
#include "features/quran_audio/downloads/download_timing_files.h"
#include "features/quran_audio/downloads/surah_download_states.h"
#include "packages/quran_audio/quran_audio_source_provider.h"
#include "packages/quran_audio/tests/timing_test_support.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

using namespace sq;

namespace {

using Status = SurahDownloadStatus;

// Creates the parent folders first, because QFile does not create a missing folder when it opens a
// file. The file is closed, and its buffered bytes written out, when the local QFile goes out of
// scope.
void putDownloadStatesFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// Waits by processing events, so work that finishes through this thread's event loop can still
// arrive. Gives up after 10000 ms and returns false. A future that ended with an exception counts
// as finished too; failsForAnUnknownVoice relies on that.
template <class T>
bool finishedWithin(const QFuture<T>& future)
{
    return QTest::qWaitFor([&future] { return future.isFinished(); }, 10000);
}

} // namespace

class TstSurahDownloadStates : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<LocalQuranAudioCacheStore> m_store;
    std::unique_ptr<QuranAudioSourceProvider> m_provider;
    // Read by the queuePlace port at the moment it is asked, so a test may change it after
    // makeStates(). A surah without an entry is in no queue.
    QHash<int, SurahQueuePlace> m_queue;
    QString m_voice;

    // Builds the states over the current store and provider with the first voice selected. Only
    // the queuePlace port is set. It answers from m_queue for m_voice and says none for another
    // voice, so queue entries cannot leak across voices.
    std::unique_ptr<SurahDownloadStates> makeStates()
    {
        SurahDownloadStates::Ports ports;
        ports.queuePlace = [this](const QString& id, int surah) {
            return id == m_voice ? m_queue.value(surah, SurahQueuePlace::none) : SurahQueuePlace::none;
        };
        auto states = std::make_unique<SurahDownloadStates>(*m_store, *m_provider, std::move(ports));
        states->setSelectedReciter(m_voice);
        return states;
    }

private slots:
    // Qt Test runs this before each test function. It lays out one surah per case: 1 is whole, 2
    // is partly fetched, 3 lacks the ID3 start, and 4 onwards have no file.
    void init()
    {
        const QString root = m_dir.filePath(QStringLiteral("quran_audio"));
        // The temporary folder lasts for the whole test class, so files left by the previous test
        // have to go before a new store is opened on the same path.
        QDir(root).removeRecursively();
        m_store = std::make_unique<LocalQuranAudioCacheStore>(root);
        m_provider = QuranAudioSourceProvider::qaloonDefaults(
            *m_store, QuranAudioEndpoints{QUrl(QStringLiteral("https://audio.example")),
                                          QUrl(QStringLiteral("https://timing.example")),
                                          QUrl(QStringLiteral("https://recitations.example"))});
        m_voice = m_provider->recitations().first().id;
        m_queue.clear();
        const QString folder = root + u'/' + m_voice + u'/';
        putDownloadStatesFile(folder + QStringLiteral("001.mp3"), QByteArray("ID3") + QByteArray(9000, '\x01'));
        // 3 + 4997 = 5000 bytes. With the total of 20000 in the .meta file beside it, the progress
        // comes to 5000 / 20000 = 0.25.
        putDownloadStatesFile(folder + QStringLiteral("002.mp3.part"), QByteArray("ID3") + QByteArray(4997, '\x01'));
        putDownloadStatesFile(folder + QStringLiteral("002.mp3.part.meta"),
                              "{\"url\":\"https://recitations.example/002.mp3\",\"total\":20000}");
        // As large as a plausible file but without the leading "ID3", which the tests expect to be
        // reported as corrupt.
        putDownloadStatesFile(folder + QStringLiteral("003.mp3"), QByteArray(9000, 'x'));
        // A well-formed file for number 0, outside the surahs 1 to 114. It must not turn into a
        // published row.
        putDownloadStatesFile(folder + QStringLiteral("000.mp3"), QByteArray("ID3") + QByteArray(9000, '\x01'));
    }

    // Two calls to refreshAll() before the event loop runs must share one pass: both futures
    // finish, yet listeners hear a single signal for all 114 rows.
    void publishesAPassOnce()
    {
        auto states = makeStates();
        // Before a pass, stateFor() still answers with a default, so isPublished() is what tells a
        // default from a published row.
        QCOMPARE(states->stateFor(1), SurahDownloadState::defaultFor(1));
        QVERIFY(!states->isPublished(1));
        QSignalSpy changed(states.get(), &SurahDownloadStates::statesChanged);
        QFuture<void> first = states->refreshAll();
        QFuture<void> second = states->refreshAll(); // the same pass
        QVERIFY(finishedWithin(first));
        QVERIFY(finishedWithin(second));
        QCOMPARE(changed.size(), 1);
        // The rows of a pass do not count as publications: the counter stays 0 although 114 states
        // have appeared.
        QCOMPARE(states->publications(), quint64(0));
        QCOMPARE(states->states().size(), 114);
        QVERIFY(!states->isPublished(0));
        QCOMPARE(int(states->stateFor(1).status), int(Status::downloaded));
        QCOMPARE(int(states->stateFor(1).timingStatus), int(TimingDownloadStatus::missing));
        QCOMPARE(int(states->stateFor(2).status), int(Status::paused));
        QCOMPARE(states->stateFor(2).progress, 0.25);
        QCOMPARE(int(states->stateFor(3).status), int(Status::failed));
        QCOMPARE(states->stateFor(3).error, download_messages::kCorruptFile);
        QCOMPARE(int(states->stateFor(4).status), int(Status::notDownloaded));
    }

    // The voice changes before the pass is awaited. Its future must still finish, so that nobody
    // waits forever, but its results belong to the old voice and are dropped without a signal.
    void endsAPassWhenTheVoiceChanges()
    {
        auto states = makeStates();
        QSignalSpy changed(states.get(), &SurahDownloadStates::statesChanged);
        QFuture<void> pass = states->refreshAll();
        states->setSelectedReciter(m_provider->recitations()[1].id);
        QVERIFY(finishedWithin(pass));
        QCOMPARE(changed.size(), 0);
        QVERIFY(states->states().isEmpty());
        // A surah of a voice no longer chosen is neither refreshed nor published.
        QFuture<void> one = states->refreshOne(1, m_voice);
        QVERIFY(finishedWithin(one));
        states->publish(m_voice, SurahDownloadState::defaultFor(1));
        QVERIFY(states->states().isEmpty());
    }

    // Surah 5 has no file, so the pass on its own would report it as not downloaded. The state
    // published after the pass began must survive, while the other rows still come from the files.
    void keepsWhatJobsPublishedDuringAPass()
    {
        auto states = makeStates();
        QFuture<void> pass = states->refreshAll();
        SurahDownloadState live = SurahDownloadState::defaultFor(5);
        live.status = Status::downloading;
        live.progress = 0.5;
        states->publish(m_voice, live);
        QVERIFY(finishedWithin(pass));
        QCOMPARE(states->stateFor(5), live);
        QCOMPARE(int(states->stateFor(1).status), int(Status::downloaded));
    }

    void laysTheQueueOver()
    {
        // Surah 4 has no file, so waiting shows as queued. Surah 2 has a partial file and no live
        // row yet, so running leaves it as paused.
        m_queue.insert(4, SurahQueuePlace::waiting);
        m_queue.insert(2, SurahQueuePlace::running);
        auto states = makeStates();
        QFuture<void> pass = states->refreshAll();
        QVERIFY(finishedWithin(pass));
        QCOMPARE(int(states->stateFor(4).status), int(Status::queued));
        QCOMPARE(int(states->stateFor(2).status), int(Status::paused));

        // While surah 2's transfer runs, a refresh keeps its live progress; the job's own
        // refresh publishes what the files say.
        SurahDownloadState live = states->stateFor(2);
        live.status = Status::downloading;
        // Differs on purpose from the 0.25 that the files give, so the comparisons below show
        // which of the two sources won.
        live.progress = 0.8;
        states->put(live);
        QFuture<void> other = states->refreshOne(2);
        QVERIFY(finishedWithin(other));
        QCOMPARE(states->stateFor(2), live);
        // The third argument marks the refresh as the job's own. It may replace the live 0.8 with
        // the 0.25 read from the files even though the queue still says running.
        QFuture<void> own = states->refreshOne(2, m_voice, true);
        QVERIFY(finishedWithin(own));
        QCOMPARE(int(states->stateFor(2).status), int(Status::paused));
        QCOMPARE(states->stateFor(2).progress, 0.25);
    }

    // A full pass while surah 2's job waits to retry (it publishes nothing then): the row
    // keeps the progress it showed.
    void aPassDuringARetryWaitKeepsTheRunningRow()
    {
        m_queue.insert(2, SurahQueuePlace::running);
        auto states = makeStates();
        // The first pass finds no live row, so surah 2 comes from its files. Only the second pass,
        // after put(), meets a row that is downloading and has to leave it alone.
        QVERIFY(finishedWithin(states->refreshAll()));
        SurahDownloadState live = states->stateFor(2);
        live.status = Status::downloading;
        live.progress = 0.8;
        states->put(live);
        QVERIFY(finishedWithin(states->refreshAll()));
        QCOMPARE(states->stateFor(2), live);
        QCOMPARE(int(states->stateFor(1).status), int(Status::downloaded));
    }

    void seedsThePackagedTimingsDuringAPass()
    {
        ManualClock clock;
        const SurahAyahTimings packaged{m_voice, 2, {AyahTiming::fromMs(1, 300, 900)}};
        testing::ScriptedSource asset(QStringLiteral("asset"), testing::ScriptedSource::Mode::Answer, packaged);
        // Declared before the states because the port below captures it by reference, so it has to
        // outlive them.
        DownloadTimingFiles timingFiles(*m_store, asset, clock);
        SurahDownloadStates::Ports ports;
        // The reverse of makeStates(): timingPath is set and queuePlace is left unset. An empty
        // optional means no timings, which is why surah 3 ends as missing.
        ports.timingPath = [&timingFiles](const Recitation& recitation, int surah) {
            // The sample source has timings of surah 2 only.
            return surah == 2 ? timingFiles.getOrSeedLocalTimingPath(recitation, surah)
                              : QtFuture::makeReadyFuture(std::optional<QString>());
        };
        SurahDownloadStates states(*m_store, *m_provider, std::move(ports));
        states.setSelectedReciter(m_voice);
        QFuture<void> pass = states.refreshAll();
        QVERIFY(finishedWithin(pass));
        // Ready before any download of timings, and the folder holds the file.
        QCOMPARE(int(states.stateFor(2).timingStatus), int(TimingDownloadStatus::ready));
        QCOMPARE(states.stateFor(2).timingPath, m_dir.filePath(QStringLiteral("quran_audio/")) + m_voice + QStringLiteral("/002.json"));
        // The comparison above leaves the test on a mismatch, so the optional path holds a value
        // when it is dereferenced here.
        QVERIFY(QFileInfo::exists(*states.stateFor(2).timingPath));
        QCOMPARE(int(states.stateFor(3).timingStatus), int(TimingDownloadStatus::missing));
    }

    // An unknown voice makes the pass fail through its future, not by a throw from refreshAll(),
    // and no rows are published.
    void failsForAnUnknownVoice()
    {
        auto states = makeStates();
        states->setSelectedReciter(QStringLiteral("no_such_voice"));
        QFuture<void> pass = states->refreshAll();
        QVERIFY(finishedWithin(pass));
        bool failed = false;
        try {
            // Rethrows the exception stored in the future. The pass has already finished, so this
            // does not block.
            pass.waitForFinished();
        } catch (...) {
            failed = true;
        }
        QVERIFY(failed);
        QVERIFY(states->states().isEmpty());
    }
};

QTEST_MAIN(TstSurahDownloadStates)
#include "tst_surah_download_states.moc"
