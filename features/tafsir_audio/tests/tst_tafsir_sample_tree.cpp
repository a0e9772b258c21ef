// The sample tafsir recordings the sample server serves (skipped without the sample assets):
// the catalogue's three voices, every timing file read and covering its surah, the ayah
// timings inside their MP3, the second voice's spans and hosted passage, and a surah of the
// first voice downloaded from the served tree into a store.

#include "core/async/clock.h"
#include "features/tafsir_audio/tafsir_audio_downloads.h"
#include "features/tafsir_audio/tafsir_audio_store.h"
#include "features/tafsir_audio/tafsir_timing_repository.h"
#include "packages/quran_audio/ayah_timing.h"
#include "tests/support/loopback_http_server.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::StringLiterals;
using sq::testing::LoopbackHttpServer;

namespace {

// Must be the origin written in the served index, since servedCatalogue replaces this exact text.
constexpr char kDefaultAudioOrigin[] = "https://audio.sadafiyyah.app";

// A file that cannot be opened gives empty bytes, so a missing file shows up in the caller's parse
// or size check.
QByteArray treeFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The length of an MP3 of MPEG-2 or 2.5 layer III frames (the sample encoder's), after its
// ID3v2 tag if any, in milliseconds.
qint64 mp3LengthMs(const QByteArray& mp3)
{
    qsizetype at = 0;
    if (mp3.startsWith("ID3") && mp3.size() >= 10) {
        qsizetype size = 0;
        // The tag size is four bytes of seven bits each. For example 00 00 02 01 gives 2 * 128 + 1
        // = 257, and the audio starts at 10 + 257 = 267.
        for (int i = 6; i < 10; ++i)
            size = (size << 7) | (quint8(mp3[i]) & 0x7F);
        at = 10 + size;
    }
    // Bit rates by the four-bit index of the header. The zeros at both ends mark indexes from
    // which no frame length can be worked out, and the loop stops on them.
    static const int kKbps[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
    qint64 samples = 0;
    int rate = 0;
    // A whole four-byte header has to be left before it is read.
    while (at + 4 <= mp3.size()) {
        const auto b1 = quint8(mp3[at + 1]);
        const auto b2 = quint8(mp3[at + 2]);
        // Asks for the eleven sync bits and for layer bits 01, which mean Layer III. Anything
        // else, such as a tag at the end, finishes the count.
        if (quint8(mp3[at]) != 0xFF || (b1 & 0xE0) != 0xE0 || ((b1 >> 1) & 3) != 1)
            break;
        const int version = (b1 >> 3) & 3; // 0: MPEG 2.5, 2: MPEG 2
        const int rates25[3] = {11025, 12000, 8000};
        const int rates2[3] = {22050, 24000, 16000};
        const int rateIndex = (b2 >> 2) & 3;
        // Checked before the arrays are indexed: they have three entries, and index 3 is reserved.
        // The test for a zero bit rate also keeps the loop from advancing by a wrong frame length.
        if (rateIndex == 3 || (version != 0 && version != 2) || kKbps[b2 >> 4] == 0)
            break;
        rate = version == 0 ? rates25[rateIndex] : rates2[rateIndex];
        // The frame length in bytes plus the padding bit. At 64 kbps and 24000 Hz it is 72000 * 64
        // / 24000 = 192 bytes, which hold 576 samples or 24 ms.
        at += 72000 * kKbps[b2 >> 4] / rate + ((b2 >> 1) & 1);
        samples += 576;
    }
    // Uses the rate of the last frame for all samples, so the recording must keep one rate: 100
    // frames at 24000 Hz give 57600 * 1000 / 24000 = 2400 ms. With no frame found the rate is 0
    // and so is the length.
    return rate ? samples * 1000 / rate : 0;
}

} // namespace

// The tests read the catalogue from the sample tree and follow its addresses to files. Most need
// no server: they take the path of an address and append it to the served folder. The last one
// starts a loopback server over the same folder and runs a real download through store, timing
// repository and downloads.
class TstTafsirSampleTree : public QObject
{
    Q_OBJECT

private:
    QString m_audio; // the audio service's served folder
    // Top of the sample assets. It is also needed for the packaged recitation timings, which lie
    // outside the served folder.
    QString m_assets;

    // The origin is replaced in the raw text before parsing, so every address in the index moves
    // to the given host at once. Passing the default origin leaves the text as it is. A missing or
    // malformed index gives nullopt.
    std::optional<TafsirAudioCatalog> servedCatalogue(const QUrl& origin)
    {
        QByteArray text = treeFile(m_audio + u"/api/v3/tafsir/index.json"_s);
        text.replace(kDefaultAudioOrigin, origin.toString().toUtf8());
        const std::optional<JsonValue> json = JsonValue::parse(text);
        return json ? TafsirAudioCatalog::fromJson(*json) : std::nullopt;
    }

private slots:
    void initTestCase()
    {
        m_assets = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
        if (m_assets.isEmpty())
            QSKIP("SQ_SAMPLE_ASSET_DIR is not set");
        m_audio = m_assets + u"/sample_server/audio"_s;
        QVERIFY(QFileInfo(m_audio + u"/api/v3/tafsir/index.json"_s).isFile());
    }

    void servesThreeSampleVoices()
    {
        const std::optional<TafsirAudioCatalog> catalog = servedCatalogue(QUrl(QString::fromLatin1(kDefaultAudioOrigin)));
        QVERIFY(catalog && catalog->loaded);
        QCOMPARE(catalog->voices.size(), 3);
        const TafsirAudioCatalog builtIn = builtInTafsirCatalog(QUrl(QString::fromLatin1(kDefaultAudioOrigin)));
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(catalog->voices[i].id, builtIn.voices[i].id);
            QCOMPARE(catalog->voices[i].server, builtIn.voices[i].server);
            QCOMPARE(catalog->voices[i].timings, builtIn.voices[i].timings);
        }
        for (const TafsirVoice& v : catalog->voices)
            QVERIFY(v.book.endsWith(u" (عيّنة)"_s));
        QCOMPARE(catalog->voices[0].surahList.size(), 38);
        QCOMPARE(catalog->voices[1].surahList, (QList<int>{1, 112, 113, 114}));
        const TafsirVoice& third = catalog->voices[2];
        QCOMPARE(third.sizes.size(), 4);
        // The name is not 001.mp3, so this address comes from the voice's own files member instead
        // of the general pattern.
        QVERIFY(third.audioUrl(1).path().endsWith(u"/fatiha.mp3"_s));
    }

    void everyTimingFileCoversItsSurahInsideItsRecording()
    {
        const std::optional<TafsirAudioCatalog> catalog = servedCatalogue(QUrl(QString::fromLatin1(kDefaultAudioOrigin)));
        QVERIFY(catalog);
        qint64 served = 0;
        for (const TafsirVoice& v : catalog->voices) {
            for (int surah : v.surahList) {
                // Names the voice and surah in a failure, which would otherwise be lost inside the
                // two loops.
                const QString label = v.id + u'/' + QString::number(surah);
                // Only the path is used: it is the same below the served folder as below the host.
                const QByteArray text = treeFile(m_audio + v.timingsUrl(surah).path());
                const std::optional<TafsirSurahTimings> t = TafsirSurahTimings::parse(v.id, surah, text);
                QVERIFY2(t, qPrintable(label));
                // The sample default recitation's packaged timings list every ayah.
                const std::optional<JsonValue> recited = JsonValue::parse(treeFile(
                    m_assets + u"/assets/data/quran_audio/khalij_qaloon/%1.json"_s.arg(surah, 3, 10, QLatin1Char('0'))));
                QVERIFY2(recited, qPrintable(label));
                // The ayah count of the surah, taken from a source independent of the tafsir
                // files.
                const int ayahs = int(SurahAyahTimings::fromJson(*recited).ayahs.size());
                QCOMPARE(t->groups().first().fromAyah, 1);
                // Together with the first group starting at ayah 1, this checks both ends of the
                // surah. The count of ayah timings further down would show one missing between
                // them.
                QCOMPARE(t->groups().last().toAyah, ayahs);
                for (const TafsirGroup& g : t->groups())
                    QVERIFY2(g.hafsFrom && g.hafsTo, qPrintable(label));
                const QByteArray mp3 = treeFile(m_audio + v.audioUrl(surah).path());
                QVERIFY2(mp3.size() >= kTafsirShortestSurahFile, qPrintable(label));
                QVERIFY2(looksLikeTafsirAudio(m_audio + v.audioUrl(surah).path()), qPrintable(label));
                served += mp3.size();
                const SurahAyahTimings timings = t->toAyahTimings();
                QCOMPARE(int(timings.ayahs.size()), ayahs);
                // The end of the last ayah must lie within the measured audio, or the player would
                // be sent past the end of the recording.
                QVERIFY2(timings.ayahs.last().endMs() <= mp3LengthMs(mp3), qPrintable(label));
                // The catalogue need not state a size, but one that it states must equal the real
                // file to the byte.
                if (const std::optional<qint64> size = v.sizeOf(surah))
                    QCOMPARE(*size, qint64(mp3.size()));
                // The opening, then the first passage recited, then explained.
                const TafsirGroup& first = t->groups().first();
                QCOMPARE(t->phaseAt(AudioDuration(0)), TafsirPhase::opening);
                QCOMPARE(t->phaseAt(first.reciteStart), TafsirPhase::reciting);
                // The middle of the explanation is used to stay clear of its edges: from 10000 to
                // 16000 ms it would ask about 13000.
                QCOMPARE(t->phaseAt(first.tafsirStart + (first.tafsirEnd - first.tafsirStart) / 2), TafsirPhase::explaining);
            }
        }
        // 10 MiB, or 10485760 bytes, for the MP3 files of all voices together; the failure prints
        // the actual sum.
        QVERIFY2(served < 10 * 1024 * 1024, qPrintable(QString::number(served)));
    }

    void theSecondVoiceHasSpansAndAHostedPassage()
    {
        const std::optional<TafsirAudioCatalog> catalog = servedCatalogue(QUrl(QString::fromLatin1(kDefaultAudioOrigin)));
        QVERIFY(catalog);
        const TafsirVoice& second = catalog->voices[1];
        const std::optional<TafsirSurahTimings> t =
            TafsirSurahTimings::parse(second.id, 112, treeFile(m_audio + second.timingsUrl(112).path()));
        // Two groups are needed because the one before the last is indexed below.
        QVERIFY(t && t->groups().size() >= 2);
        QVERIFY(!t->ayahs().isEmpty());
        // The last passage's first ayah is recited before the previous passage is explained.
        const TafsirGroup& last = t->groups().last();
        const TafsirGroup& before = t->groups()[t->groups().size() - 2];
        // Shows that recitation and explanation may overlap in order between passages, so groups
        // cannot be assumed to follow one another in time.
        QVERIFY(t->ayahSpans(last.fromAyah)->reciteStart < before.tafsirStart);
        // One ayah recited in several parts, in whichever surah of the voice, is enough.
        bool parted = false;
        for (int surah : second.surahList) {
            const std::optional<TafsirSurahTimings> s =
                TafsirSurahTimings::parse(second.id, surah, treeFile(m_audio + second.timingsUrl(surah).path()));
            QVERIFY(s && !s->ayahs().isEmpty());
            for (const TafsirAyahSpans& a : s->ayahs())
                parted = parted || a.parts.size() > 1;
        }
        QVERIFY(parted);
    }

    void aSurahOfTheFirstVoiceDownloadsFromTheServedTree()
    {
        LoopbackHttpServer server;
        server.setFallback(LoopbackHttpServer::folderHandler(m_audio));
        // The server has to exist first, because its address with the chosen port is written into
        // the catalogue.
        const std::optional<TafsirAudioCatalog> catalog = servedCatalogue(server.url(QString()));
        QVERIFY(catalog);
        const TafsirVoice voice = catalog->voices.first();
        QTemporaryDir dir;
        const QString root = dir.filePath(u"tafsir_audio"_s);
        TafsirAudioStore store([root] { return root; });
        // Captures the voice by value and knows no other id. The repository and the downloads
        // share it, so both see the same addresses.
        auto lookup = [voice](const QString& id) { return id == voice.id ? std::optional<TafsirVoice>(voice) : std::nullopt; };
        TafsirTimingRepository timings(store, lookup);
        // Declared last of the three, so it is destroyed before the repository and the store it
        // was given.
        TafsirAudioDownloads downloads(store, timings, lookup);
        downloads.download(voice.id, 1);
        // The wait runs the event loop while the download proceeds; the status is asked again
        // until it reads downloaded or 60 s have passed.
        QVERIFY(QTest::qWaitFor([&] { return downloads.stateOf(voice.id, 1).status == TafsirDownloadStatus::downloaded; }, 60000));
        QCOMPARE(treeFile(*store.surahFile(voice.id, 1)), treeFile(m_audio + voice.audioUrl(1).path()));
        // No separate request was made for the timings: downloading the surah stores them too,
        // byte for byte.
        QCOMPARE(treeFile(*store.timingFile(voice.id, 1)), treeFile(m_audio + voice.timingsUrl(1).path()));
        QFuture<std::optional<QString>> local = store.getLocalSurahPath(voice.id, 1);
        QVERIFY(QTest::qWaitFor([&] { return local.isFinished(); }, 20000));
        // The lookup must give the very path that surahFile names, so the finished file also
        // passes the store's test for a downloaded surah.
        QCOMPARE(local.result(), store.surahFile(voice.id, 1));
    }
};

QTEST_GUILESS_MAIN(TstTafsirSampleTree)
#include "tst_tafsir_sample_tree.moc"
