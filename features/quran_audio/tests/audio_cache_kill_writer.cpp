// The writer that tst_audio_cache_kill kills: round after round it writes the store's JSON
// files (download queue, catalogue, surah 2's record) and downloads surah 2 of "r1" with a
// resumable download from the given address, validated byte for byte, then prints the round
// it finished, until it is killed.
//   sq_audio_cache_kill_writer <store root> <address> <first round>

#include "features/quran_audio/cache/quran_audio_cache_files.h"
#include "features/quran_audio/tests/audio_cache_kill_payload.h"
#include "packages/quran_audio/resumable_download.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>

#include <cstdio>

using namespace sq;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 2;
    QuranAudioCacheFiles files(QString::fromLocal8Bit(argv[1]));
    const QUrl url(QString::fromLocal8Bit(argv[2]));
    qint64 round = QByteArray(argv[3]).toLongLong();
    const QByteArray expected = testing::killSurahBody();
    const std::optional<Recitation> recitation = Recitation::fromJson(
        JsonObject{{QStringLiteral("id"), QStringLiteral("r1")}, {QStringLiteral("server"), QStringLiteral("https://audio.example.org/r1/")}});

    for (;; ++round) {
        files.writeDownloadQueue({{QStringLiteral("r1"), 2}, {QStringLiteral("r1"), int(3 + round % 100)}});
        files.writeCatalog({*recitation}, QDateTime::currentDateTimeUtc());
        files.writeSurahRecord(QStringLiteral("r1"), 2, SurahAudioRecord{expected.size(), std::nullopt, std::nullopt});

        const QString target = files.surahFile(QStringLiteral("r1"), 2);
        ResumableDownload download(url, target + QStringLiteral(".part"), target, {}, [expected](const QString& part) {
            QFile file(part);
            return QtFuture::makeReadyFuture(file.open(QIODevice::ReadOnly) && file.readAll() == expected);
        });
        QFuture<void> done = download.run();
        QEventLoop loop;
        done.then(&loop, [&loop] { loop.quit(); }).onFailed(&loop, [&loop] { loop.quit(); });
        if (!done.isFinished())
            loop.exec();
        try {
            done.waitForFinished();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "round %lld: %s\n", static_cast<long long>(round), error.what());
            return 3;
        }
        std::printf("%lld\n", static_cast<long long>(round));
        std::fflush(stdout);
    }
}
