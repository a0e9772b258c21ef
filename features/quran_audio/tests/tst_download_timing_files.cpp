// Timing files of downloaded recitations: the packaged timings seeded into a timed voice's
// folder (never a surah-only one's), the 5 s limit on the packaged source, writes under names
// of their own that leave nothing behind, and reads that answer none for what they cannot use.

#include "core/async/clock.h"
#include "features/quran_audio/cache/local_quran_audio_cache_store.h"
#include "features/quran_audio/downloads/download_timing_files.h"
#include "packages/quran_audio/quran_audio_source_provider.h"
#include "packages/quran_audio/tests/timing_test_support.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace sq;

namespace {

// A packaged source that never answers.
class SilentTimingSource final : public QuranAudioMetadataRepository
{
public:
    QString sourceName() const override { return QStringLiteral("silent"); }
    QFuture<std::optional<SurahAyahTimings>> getSurahTimings(const QString&, int) override
    {
        // Started but not finished, so the future stays running. The promise has to be kept,
        // because destroying an unfinished QPromise cancels and finishes its future.
        m_pending.push_back(std::make_shared<QPromise<std::optional<SurahAyahTimings>>>());
        m_pending.back()->start();
        return m_pending.back()->future();
    }
    QFuture<std::optional<AyahTiming>> getAyahTiming(const QString&, int, int) override
    {
        return QtFuture::makeReadyFuture(std::optional<AyahTiming>());
    }
    // Ends the promises without a result, before their own destructors would cancel them.
    ~SilentTimingSource() override
    {
        for (const auto& promise : m_pending)
            promise->finish();
    }

private:
    std::vector<std::shared_ptr<QPromise<std::optional<SurahAyahTimings>>>> m_pending;
};

template <class T>
bool timingFilesFinished(const QFuture<T>& future)
{
    // qWaitFor keeps the event loop running, so work that continues on this thread can complete. A
    // future that ended with an exception counts as finished too; the caller finds that out from
    // result() or waitForFinished().
    return QTest::qWaitFor([&future] { return future.isFinished(); }, 10000);
}

QStringList timingFilesLeftovers(const QString& folder)
{
    // Looks in this folder only, not below it. A folder that does not exist also gives an empty
    // list.
    return QDir(folder).entryList({QStringLiteral("*.part")}, QDir::Files);
}

} // namespace

// The store and the provider are made anew for each test, while m_clock runs on from one test to
// the next, so a test may rely on how far it advances the clock but not on its reading. m_provider
// is declared after the store it was built on and so is destroyed before it.
class TstDownloadTimingFiles : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    ManualClock m_clock;
    std::unique_ptr<LocalQuranAudioCacheStore> m_store;
    std::unique_ptr<QuranAudioSourceProvider> m_provider;
    SurahAyahTimings m_packaged;

    QString root() const { return m_dir.filePath(QStringLiteral("quran_audio")); }

private slots:
    void init()
    {
        // init runs before each test function and each data row, so no timing file seeded earlier
        // is found again. The "writes" folder and read.json lie outside this root and are not
        // removed here.
        QDir(root()).removeRecursively();
        m_store = std::make_unique<LocalQuranAudioCacheStore>(root());
        // Used here only for its list of recitations: the first is ayah-timed, the second a
        // surah-only voice.
        m_provider = QuranAudioSourceProvider::qaloonDefaults(
            *m_store, QuranAudioEndpoints{QUrl(QStringLiteral("https://audio.example")),
                                          QUrl(QStringLiteral("https://timing.example")),
                                          QUrl(QStringLiteral("https://recitations.example"))});
        // Two ayahs that meet at 900 ms; the write test adds a third from 1700 ms to tell two
        // writes apart.
        m_packaged = SurahAyahTimings{QStringLiteral("khalij_qaloon"), 2,
                                      {AyahTiming::fromMs(1, 300, 900), AyahTiming::fromMs(2, 900, 1700)}};
    }

    void seedsATimedVoice()
    {
        testing::ScriptedSource packaged(QStringLiteral("asset"), testing::ScriptedSource::Mode::Answer, m_packaged);
        DownloadTimingFiles files(*m_store, packaged, m_clock);
        const Recitation timed = m_provider->recitations().first();
        // A precondition: with a voice that is not ayah-timed, the seeding below would rightly
        // give none.
        QVERIFY(timed.isAyahTimed());
        QFuture<std::optional<QString>> seeded = files.getOrSeedLocalTimingPath(timed, 2);
        QVERIFY(timingFilesFinished(seeded));
        // The surah number is padded to three digits, so surah 2 of a voice is at <root>/<voice
        // id>/002.json.
        const QString expected = root() + u'/' + timed.id + QStringLiteral("/002.json");
        QCOMPARE(seeded.result(), expected);
        const std::optional<SurahAyahTimings> read = DownloadTimingFiles::readTimingFile(expected);
        QVERIFY(read);
        QVERIFY(read->hasSameAyahs(m_packaged));
        QCOMPARE(packaged.asked, 1);
        QVERIFY(timingFilesLeftovers(root() + u'/' + timed.id).isEmpty());
        // Now it is there: nothing is copied again.
        QFuture<std::optional<QString>> again = files.getOrSeedLocalTimingPath(timed, 2);
        QVERIFY(timingFilesFinished(again));
        QCOMPARE(again.result(), expected);
        QCOMPARE(packaged.asked, 1);
        QCOMPARE(files.timingWrites(), 1);
    }

    void seedsNothingItCannot_data()
    {
        // row is an index into the provider's recitations. The mode travels as an int and is cast
        // back in the test.
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("asked");
        // A surah-only voice never gets a timing file; the source is not asked.
        QTest::newRow("surah-only voice") << 1 << int(testing::ScriptedSource::Mode::Answer) << 0;
        // These three differ only in how the source comes to nothing. The caller must see the same
        // each time: none as the result, after asking once.
        QTest::newRow("no packaged timings") << 0 << int(testing::ScriptedSource::Mode::None) << 1;
        QTest::newRow("a failing source") << 0 << int(testing::ScriptedSource::Mode::Raise) << 1;
        QTest::newRow("a source failing at once") << 0 << int(testing::ScriptedSource::Mode::RaiseAtOnce) << 1;
    }

    void seedsNothingItCannot()
    {
        QFETCH(int, row);
        QFETCH(int, mode);
        QFETCH(int, asked);
        testing::ScriptedSource packaged(QStringLiteral("asset"), testing::ScriptedSource::Mode(mode), m_packaged);
        DownloadTimingFiles files(*m_store, packaged, m_clock);
        const Recitation voice = m_provider->recitations()[row];
        QFuture<std::optional<QString>> seeded = files.getOrSeedLocalTimingPath(voice, 2);
        QVERIFY(timingFilesFinished(seeded));
        // result() rethrows an exception stored in the future, so this also shows that a failing
        // source does not reach the caller as an exception.
        QCOMPARE(seeded.result(), std::nullopt);
        QCOMPARE(packaged.asked, asked);
        QVERIFY(!QFileInfo::exists(root() + u'/' + voice.id + QStringLiteral("/002.json")));
    }

    void logsACopyThatFails()
    {
        testing::ScriptedSource packaged(QStringLiteral("asset"), testing::ScriptedSource::Mode::Answer, m_packaged);
        DownloadTimingFiles files(*m_store, packaged, m_clock);
        const Recitation timed = m_provider->recitations().first();
        // A folder where the file would go: the rename onto it fails.
        const QString folder = root() + u'/' + timed.id;
        // The inner folder keeps 002.json from being empty, so it could not be removed as an empty
        // folder to make room either.
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/002.json/inside")));
        QFuture<std::optional<QString>> seeded = files.getOrSeedLocalTimingPath(timed, 2);
        QVERIFY(timingFilesFinished(seeded));
        // None here also means that a folder at the path is not taken for a file already seeded.
        // Seeding turns the failed copy into none, whereas writeTimingFile raises.
        QCOMPARE(seeded.result(), std::nullopt);
        QVERIFY(timingFilesLeftovers(folder).isEmpty());
    }

    void limitsThePackagedSourceToFiveSeconds()
    {
        // Declared before files, so it outlives the object that was given a reference to it.
        SilentTimingSource silent;
        DownloadTimingFiles files(*m_store, silent, m_clock);
        QFuture<std::optional<SurahAyahTimings>> loading = files.loadBundledTiming(QStringLiteral("khalij_qaloon"), 2);
        // The limit runs on the injected clock, so no real seconds pass. One millisecond short of
        // it the future must still be open, even after the events are handled.
        m_clock.advance(DownloadTimingFiles::kBundledTimingLimitMs - 1);
        QCoreApplication::processEvents();
        QVERIFY(!loading.isFinished());
        m_clock.advance(1);
        QVERIFY(timingFilesFinished(loading));
        // Running out of time is an answer of none, not an exception.
        QCOMPARE(loading.result(), std::nullopt);
    }

    void writesUnderNamesOfTheirOwn()
    {
        testing::ScriptedSource packaged(QStringLiteral("asset"), testing::ScriptedSource::Mode::None);
        DownloadTimingFiles files(*m_store, packaged, m_clock);
        // Not created here: writeTimingFile has to make both missing levels itself.
        const QString folder = m_dir.filePath(QStringLiteral("writes/deeper"));
        const QString target = folder + QStringLiteral("/005.json");
        // Writes close together each have a temporary name of their own.
        QFuture<void> first = files.writeTimingFile(target, m_packaged);
        SurahAyahTimings second = m_packaged;
        second.ayahs.append(AyahTiming::fromMs(3, 1700, 2500));
        // Started without waiting for the first, so either write may land last.
        QFuture<void> next = files.writeTimingFile(target, second);
        QVERIFY(timingFilesFinished(first) && timingFilesFinished(next));
        // waitForFinished rethrows a stored exception, which isFinished alone would hide; a
        // failure of either write ends the test here.
        first.waitForFinished();
        next.waitForFinished();
        QCOMPARE(files.timingWrites(), 2);
        QVERIFY(timingFilesLeftovers(folder).isEmpty());
        const std::optional<SurahAyahTimings> read = DownloadTimingFiles::readTimingFile(target);
        // Whichever write came last, the file must hold one of the two whole: two ayahs or three,
        // not a mixture.
        QVERIFY(read && (read->hasSameAyahs(second) || read->hasSameAyahs(m_packaged)));

        // A failed write raises, keeps the old file and leaves no temporary file.
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/006.json/inside")));
        QFuture<void> failing = files.writeTimingFile(folder + QStringLiteral("/006.json"), m_packaged);
        QVERIFY(timingFilesFinished(failing));
        bool raised = false;
        try {
            failing.waitForFinished();
        } catch (const QuranAudioCacheError&) {
            raised = true;
        }
        QVERIFY(raised);
        QVERIFY(timingFilesLeftovers(folder).isEmpty());
    }

    void readsOnlyWhatItCanUse_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("read");
        const SurahAyahTimings timings{QStringLiteral("khalij_qaloon"), 2, {AyahTiming::fromMs(1, 300, 900)}};
        // Written by the type's own toJson, so this row is a round trip. The others fail in turn
        // as broken JSON, as JSON that is no object, and as an object whose surah is a word.
        QTest::newRow("timings") << timings.toJson().toJson() << true;
        QTest::newRow("not json") << QByteArray("{\"reciter_id\":") << false;
        QTest::newRow("an array") << QByteArray("[1, 2]") << false;
        QTest::newRow("a wrong surah") << QByteArray("{\"reciter_id\":\"x\",\"surah\":\"two\"}") << false;
    }

    void readsOnlyWhatItCanUse()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, read);
        const QString path = m_dir.filePath(QStringLiteral("read.json"));
        QFile file(path);
        // All rows share one path, so the file is truncated; closing it below flushes the bytes
        // before they are read back.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        QCOMPARE(DownloadTimingFiles::readTimingFile(path).has_value(), read);
        // Repeated with each row: a missing file answers none just as an unusable one does.
        QCOMPARE(DownloadTimingFiles::readTimingFile(m_dir.filePath(QStringLiteral("none.json"))), std::nullopt);
    }
};

QTEST_MAIN(TstDownloadTimingFiles)
#include "tst_download_timing_files.moc"
