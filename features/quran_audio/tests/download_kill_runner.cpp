// The program that tst_download_kill kills: a download controller over the store at <root>
// whose one voice's three surahs come from <address>. It starts as the application does (the
// saved queue restored held) and prints "held <queue length> <1 when the restored message
// shows>" once start-up's first steps have ended; then it asks for surahs 1, 2 and 3, resumes,
// prints "done <surah>" as each ends downloaded ("failed <surah>" otherwise) and "idle" once
// all three have ended, and exits.
//   sq_download_kill_runner <store root> <address>

#include "core/async/when_finished.h"
#include "core/net/testing/fake_http_client.h"
#include "core/prefs/preference_store.h"
#include "features/quran_audio/cache/local_quran_audio_cache_store.h"
#include "features/quran_audio/downloads/quran_audio_download_controller.h"
#include "features/quran_audio/tests/download_kill_payload.h"
#include "features/quran_audio/tests/download_no_timings.h"
#include "packages/quran_audio/quran_audio_source_provider.h"
#include "packages/quran_audio/word_timing.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>

#include <cstdio>

using namespace sq;

namespace {

void say(const QByteArray& line)
{
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

// "idle" once the queue's last write has ended, then the end.
void quitOnceWritten(QuranAudioDownloadController& controller, QCoreApplication& app)
{
    if (controller.pendingQueueWrites() > 0) {
        QTimer::singleShot(10, &app, [&controller, &app] { quitOnceWritten(controller, app); });
        return;
    }
    say("idle");
    app.quit();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    LocalQuranAudioCacheStore store(QString::fromLocal8Bit(argv[1]));
    QuranAudioSourceProvider provider(store);
    Recitation voice;
    voice.id = testing::kKillVoice;
    voice.reciterId = voice.id;
    voice.arabicName = QStringLiteral("صوت التجربة");
    voice.server = QString::fromLocal8Bit(argv[2]) + u'/';
    for (int surah : testing::kKillQueueSurahs)
        voice.surahAudio.insert(surah, SurahAudioIdentity{testing::kKillQueueBytes, testing::killQueueHash(surah)});
    provider.mergeRecitations({voice});
    testing::FakeHttpClient noWordService; // the voice has no word timings
    DoreWordTimingRepository words(provider, noWordService, QUrl(QStringLiteral("https://words.invalid")), 20000);
    download_testing::NoTimings timings;
    MemoryPreferenceStore preferences;

    QuranAudioDownloadController::Options options;
    options.transfer.retryDelaysMs = {};
    options.playback = [] { return nullptr; };
    options.preferences = [&preferences] { return &preferences; };
    options.applyPortraits = false;
    QuranAudioDownloadController controller(store, timings, provider, words, std::move(options));
    controller.onInit();

    auto left = std::make_shared<int>(int(std::size(testing::kKillQueueSurahs)));
    whenFinished(&app, controller.bootstrapped(), [&controller, left](QCoreApplication& application, QFuture<bool>) {
        const bool restored = controller.pauseMessage() == std::optional<QString>(download_queue_messages::kRestored);
        say("held " + QByteArray::number(controller.queueLength()) + ' ' + QByteArray(restored ? "1" : "0"));
        for (int surah : testing::kKillQueueSurahs) {
            whenFinished(&application, controller.downloadSurahs({surah}),
                         [&controller, left, surah](QCoreApplication& app, QFuture<void>) {
                             const bool done = controller.stateFor(surah).status == SurahDownloadStatus::downloaded;
                             say(QByteArray(done ? "done " : "failed ") + QByteArray::number(surah));
                             if (--*left == 0)
                                 quitOnceWritten(controller, app);
                         });
        }
        controller.resumeDownloads();
    });
    const int status = app.exec();
    controller.onClose();
    return status;
}
