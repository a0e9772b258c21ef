// A tafsir voice's surahs in the recitation interface's download model, and their status
// texts with and without the voice's sizes.

#include "features/tafsir_audio/views/tafsir_voice_rules.h"

#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

using T = TafsirDownloadStatus;

// The braces fill TafsirDownloadState by position, so the order status, received, total, error
// must match its fields. The defaults describe a state with nothing received, no known total and
// no message.
TafsirDownloadState stateOf(T status, qint64 received = 0, std::optional<qint64> total = std::nullopt,
                            const QString& error = {})
{
    return {status, received, total, error};
}

} // namespace

// Lets the state be a test data column; it must stand at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(sq::TafsirDownloadState)

class TstTafsirVoiceRules : public QObject
{
    Q_OBJECT

private slots:
    void mapsEveryState_data()
    {
        QTest::addColumn<TafsirDownloadState>("state");
        QTest::addColumn<int>("status");
        // One column stands for two fields: the cache being valid and the timings being ready.
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("progress");
        QTest::addColumn<qint64>("bytes");
        // -1 stands for an absent total, which the check below gets through value_or(-1).
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("error");
        using S = SurahDownloadStatus;
        QTest::newRow("none") << stateOf(T::none) << int(S::notDownloaded) << false << 0.0 << qint64(0) << qint64(-1) << QString();
        QTest::newRow("queued") << stateOf(T::queued) << int(S::queued) << false << 0.0 << qint64(0) << qint64(-1) << QString();
        // 250 of 1000 bytes give 0.25. Without a total, as in the next row, the progress stays 0.0
        // while the 250 bytes are still reported.
        QTest::newRow("downloading") << stateOf(T::downloading, 250, 1000) << int(S::downloading) << false << 0.25
                                     << qint64(250) << qint64(1000) << QString();
        QTest::newRow("downloading, no total") << stateOf(T::downloading, 250) << int(S::downloading) << false << 0.0
                                               << qint64(250) << qint64(-1) << QString();
        // Pausing keeps the progress: 500 of 1000 bytes stay 0.5.
        QTest::newRow("paused") << stateOf(T::paused, 500, 1000) << int(S::paused) << false << 0.5 << qint64(500)
                                << qint64(1000) << QString();
        // A finished download reports progress 1.0 but drops its counts: 9000 of 9000 comes out as
        // 0 bytes and no total. It is the only row whose cache is valid.
        QTest::newRow("downloaded") << stateOf(T::downloaded, 9000, 9000) << int(S::downloaded) << true << 1.0 << qint64(0)
                                    << qint64(-1) << QString();
        QTest::newRow("failed") << stateOf(T::failed, 0, std::nullopt, u"تعذر"_s) << int(S::failed) << false << 0.0
                                << qint64(0) << qint64(-1) << u"تعذر"_s;
        QTest::newRow("failed, no message") << stateOf(T::failed) << int(S::failed) << false << 0.0 << qint64(0) << qint64(-1)
                                            << QString();
    }
    void mapsEveryState()
    {
        QFETCH(TafsirDownloadState, state);
        QFETCH(int, status);
        QFETCH(bool, valid);
        QFETCH(double, progress);
        QFETCH(qint64, bytes);
        QFETCH(qint64, total);
        QFETCH(QString, error);
        // The surah number is not part of the tafsir state, so it is passed beside it and must
        // come back unchanged.
        const SurahDownloadState s = surahStateOfTafsir(7, state);
        QCOMPARE(s.surah, 7);
        QCOMPARE(int(s.status), status);
        QCOMPARE(s.cacheHealth == QuranAudioCacheHealth::valid, valid);
        QCOMPARE(s.timingStatus == TimingDownloadStatus::ready, valid);
        QCOMPARE(s.progress, progress);
        QCOMPARE(s.bytes, bytes);
        QCOMPARE(s.totalBytes.value_or(-1), total);
        // value_or makes an absent message and an empty one compare equal, so the row without a
        // message accepts either.
        QCOMPARE(s.error.value_or(QString()), error);
        // No row may report an update or broken local audio, not even the failed ones.
        QVERIFY(!s.updateAvailable);
        QVERIFY(!s.hasBrokenLocalAudio());
    }

    void tellsTheStatus_data()
    {
        QTest::addColumn<TafsirDownloadState>("state");
        QTest::addColumn<bool>("sized");
        QTest::addColumn<QString>("text");
        // The size is 3 × 1024 × 1024 bytes, which reads 3.0, so a megabyte is counted as 1024 ×
        // 1024 and one decimal is kept.
        QTest::newRow("none, sized") << stateOf(T::none) << true << u"يُسمع من الإنترنت · 3.0 م.ب"_s;
        QTest::newRow("none") << stateOf(T::none) << false << u"يُسمع من الإنترنت"_s;
        QTest::newRow("downloaded, sized") << stateOf(T::downloaded) << true << u"على الجهاز · 3.0 م.ب"_s;
        // The voice's size is known in this row, yet the queued text leaves it out.
        QTest::newRow("queued, no size") << stateOf(T::queued) << true << u"في قائمة التحميل"_s;
        // 100 bytes are received but the total is unknown, so the text gives no amounts although
        // the voice has a size.
        QTest::newRow("paused, no total") << stateOf(T::paused, 100) << true << u"متوقف · اضغط للمتابعة"_s;
        QTest::newRow("failed") << stateOf(T::failed) << false << u"فشل التحميل"_s;
    }
    void tellsTheStatus()
    {
        QFETCH(TafsirDownloadState, state);
        QFETCH(bool, sized);
        QFETCH(QString, text);
        TafsirVoice voice;
        voice.id = u"tafsir_v"_s;
        // The size is stored under surah 4, the one asked for below. Without it the size map stays
        // empty and the text must do without a size.
        if (sized)
            voice.sizes.insert(4, 3 * 1024 * 1024);
        QCOMPARE(tafsirSurahStatusText(voice, 4, state), text);
    }
};

QTEST_MAIN(TstTafsirVoiceRules)
#include "tst_tafsir_voice_rules.moc"
