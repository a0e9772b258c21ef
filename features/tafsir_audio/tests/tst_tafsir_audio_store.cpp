// The tafsir file store: which surah files count as downloaded, the audio test of a finished
// download, the engine's questions, deletion, paths that cannot leave the root, and the
// player's file roots naming the store's folder.

#include "core/audio/audio_source_policy.h"
#include "features/tafsir_audio/tafsir_audio_store.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

// QFile does not create folders, so the parent path is made first. A failed QVERIFY or QCOMPARE
// returns only from this helper: the failure is recorded, but the calling test runs on.
void storeWrite(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Waits by running the event loop, so work queued to this thread can proceed while the future is
// pending. The check macros return void and cannot be used in a function that returns T, hence
// qFatal, which ends the whole run on a timeout.
template <class T>
T storeAwait(QFuture<T> future)
{
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 20000))
        qFatal("the store did not answer within 20 s");
    return future.result();
}

} // namespace

// Each test writes files straight to disk with storeWrite, then asks a fresh store about them and
// waits for the answer through storeAwait. What the tests share is the temporary folder and the
// store, both reset by init.
class TstTafsirAudioStore : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so it is shared by the tests and has to be emptied between
    // them.
    QTemporaryDir m_dir;
    std::unique_ptr<TafsirAudioStore> m_store;
    QString voiceDir() const { return m_dir.filePath(u"root/tafsir_v"_s); }

private slots:
    // Qt Test calls this before each test function and again before each data row, so a 007.mp3
    // left by one row cannot be counted in the next.
    void init()
    {
        QVERIFY(m_dir.isValid());
        QDir(m_dir.path()).removeRecursively();
        // The removal above takes the temporary folder itself too, so it is made again. The "root"
        // folder inside it is left absent.
        QDir().mkpath(m_dir.path());
        const QString root = m_dir.filePath(u"root"_s);
        // The lambda holds its own copy of root, since the store keeps asking after this function
        // has returned.
        m_store = std::make_unique<TafsirAudioStore>([root] { return root; });
    }

    void countsOnlyWholeLowerCaseThreeDigitFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<bool>("counted");
        // This row and the next fix the limit: 8192 bytes count, one byte fewer does not. The
        // later rows use 9000 bytes so that only the name can rule them out.
        QTest::newRow("8192 bytes") << u"007.mp3"_s << 8192 << true;
        QTest::newRow("8191 bytes") << u"007.mp3"_s << 8191 << false;
        QTest::newRow("two digits") << u"07.mp3"_s << 9000 << false;
        QTest::newRow("upper case") << u"007.MP3"_s << 9000 << false;
        QTest::newRow("a partial file") << u"007.mp3.part"_s << 9000 << false;
        QTest::newRow("the timing file") << u"007.json"_s << 9000 << false;
    }
    void countsOnlyWholeLowerCaseThreeDigitFiles()
    {
        QFETCH(QString, name);
        QFETCH(int, bytes);
        QFETCH(bool, counted);
        storeWrite(voiceDir() + u'/' + name, QByteArray(bytes, 'x'));
        QCOMPARE(storeAwait(m_store->downloadedSurahs(u"tafsir_v"_s)).contains(7), counted);
        // The listing and the single lookup must agree on which files count.
        QCOMPARE(storeAwait(m_store->getLocalSurahPath(u"tafsir_v"_s, 7)).has_value(), counted);
    }

    void testsAFinishedDownloadForAudio_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("audio");
        // The three letters and 8189 zeros make exactly 8192 bytes; the next row is one short.
        QTest::newRow("ID3, 8192 bytes") << "ID3" + QByteArray(8189, '\0') << true;
        QTest::newRow("ID3, 8191 bytes") << "ID3" + QByteArray(8188, '\0') << false;
        QTest::newRow("a frame sync") << "\xff\xfb" + QByteArray(9000, '\0') << true;
        // A frame sync needs the top three bits of the second byte set. 0xFB is 1111 1011 and has
        // them; 0x1B is 0001 1011 and does not.
        QTest::newRow("no frame sync") << "\xff\x1b" + QByteArray(9000, '\0') << false;
        // Large enough to pass on size, so the content has to be what refuses it.
        QTest::newRow("an HTML page of 20 kB") << "<!DOCTYPE html>" + QByteArray(20000, ' ') << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void testsAFinishedDownloadForAudio()
    {
        QFETCH(QByteArray, bytes);
        const QString path = m_dir.filePath(u"check.mp3"_s);
        storeWrite(path, bytes);
        QTEST(looksLikeTafsirAudio(path), "audio");
    }

    void answersTheEngine()
    {
        storeWrite(voiceDir() + u"/002.mp3"_s, QByteArray(9000, 'x'));
        // Two bytes are enough here: the size limit for audio does not apply to timing files.
        storeWrite(voiceDir() + u"/002.json"_s, "{}");
        QCOMPARE(storeAwait(m_store->getLocalSurahPath(u"tafsir_v"_s, 2)), std::optional<QString>(voiceDir() + u"/002.mp3"_s));
        QCOMPARE(storeAwait(m_store->getLocalTimingPath(u"tafsir_v"_s, 2)), std::optional<QString>(voiceDir() + u"/002.json"_s));
        QVERIFY(!storeAwait(m_store->getLocalTimingPath(u"tafsir_v"_s, 3)));
        // No identity record, no word timings.
        QVERIFY(!storeAwait(m_store->describeLocalSurah(u"tafsir_v"_s, 2)));
        QVERIFY(!storeAwait(m_store->getLocalWordTimingPath(u"tafsir_v"_s, 2)));
    }

    void deletesTheAudioAndItsPartialDataButNotTheTimings()
    {
        const QString audio = voiceDir() + u"/004.mp3"_s;
        for (const QString& path : {audio, audio + u".part"_s, audio + u".part.meta"_s, voiceDir() + u"/004.json"_s})
            storeWrite(path, QByteArray(9000, 'x'));
        // deleteSurah gives a future without a value, which storeAwait cannot return, so a
        // continuation turns it into a bool.
        storeAwait(m_store->deleteSurah(u"tafsir_v"_s, 4).then([] { return true; }));
        QVERIFY(!QFile::exists(audio));
        QVERIFY(!QFile::exists(audio + u".part"_s));
        QVERIFY(!QFile::exists(audio + u".part.meta"_s));
        QVERIFY(QFile::exists(voiceDir() + u"/004.json"_s));
        const TafsirVoiceFiles left = storeAwait(m_store->voiceFiles(u"tafsir_v"_s));
        QVERIFY(left.downloaded.isEmpty() && left.partials.isEmpty());
    }

    void listsPartialFilesWithTheirLengths()
    {
        storeWrite(voiceDir() + u"/009.mp3.part"_s, QByteArray(1234, 'x'));
        const TafsirVoiceFiles files = storeAwait(m_store->voiceFiles(u"tafsir_v"_s));
        // 1234 bytes is far below the limit for finished audio, yet a partial file is listed with
        // its exact length.
        QCOMPARE(files.partials, (QMap<int, qint64>{{9, 1234}}));
    }

    void keepsEveryPathUnderItsRoot_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("surah");
        // Joined to the root as it stands, this id would resolve to "x" beside the root folder:
        // one ".." cancels "tafsir_", the next leaves "root".
        QTest::newRow("a way out") << u"tafsir_/../../x"_s << 1;
        QTest::newRow("a slash") << u"tafsir_a/b"_s << 1;
        QTest::newRow("not a tafsir id") << u"khalij"_s << 1;
        QTest::newRow("surah 0") << u"tafsir_v"_s << 0;
        QTest::newRow("surah 115") << u"tafsir_v"_s << 115;
    }
    void keepsEveryPathUnderItsRoot()
    {
        QFETCH(QString, id);
        QFETCH(int, surah);
        QVERIFY(!m_store->surahFile(id, surah));
        QVERIFY(!m_store->timingFile(id, surah));
        QVERIFY(!storeAwait(m_store->getLocalSurahPath(id, surah)));
        // A refused id must still give a future that finishes, and the folder above the root must
        // survive the call.
        storeAwait(m_store->deleteSurah(id, surah).then([] { return true; }));
        QVERIFY(QFile::exists(m_dir.path()));
    }

    void makesItsRootAndVoiceFolders()
    {
        QCOMPARE(storeAwait(m_store->root()), m_dir.filePath(u"root"_s));
        QCOMPARE(storeAwait(m_store->makeVoiceDir(u"tafsir_v"_s)), voiceDir());
        QVERIFY(QFileInfo(voiceDir()).isDir());
        QCOMPARE(m_store->catalogFile(), m_dir.filePath(u"root/catalog.json"_s));
    }

    // A surah downloaded into the store must be one the player opens.
    void thePlayerOpensFilesOfTheApplicationsStore()
    {
        // Has to exist before defaultRoot is asked, because the expected root lies under its
        // documents folder.
        testing::TempAppFolders folders;
        QVERIFY(folders.isValid());
        QCOMPARE(TafsirAudioStore::defaultRoot(), folders.documents() + u"/tafsir_audio"_s);
        TafsirAudioStore store([] { return TafsirAudioStore::defaultRoot(); });
        const QString file = *store.surahFile(u"tafsir_v"_s, 1);
        storeWrite(file, QByteArray(9000, 'x'));
        QVERIFY(standardAudioFileRoots().contains(store.rootPath()));
        const AudioOpenPlan plan = planAudioOpen(AudioSource::file(file), standardAudioFileRoots());
        QCOMPARE(plan.protocols, u"file"_s);
    }
};

QTEST_GUILESS_MAIN(TstTafsirAudioStore)
#include "tst_tafsir_audio_store.moc"
