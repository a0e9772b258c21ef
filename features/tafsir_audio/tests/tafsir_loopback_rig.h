#pragma once

// What the loopback tests of the repository and the downloads share: an emptied folder with
// the store's root in it, a server, and a voice "tafsir_v" whose audio lies under "/a/" and
// its timings under "/t/" of that server.

#include "features/tafsir_audio/tafsir_audio_store.h"
#include "features/tafsir_audio/tafsir_voice.h"
#include "tests/support/loopback_http_server.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <memory>

namespace sq::testing {

struct TafsirLoopbackRig
{
    QTemporaryDir dir;
    std::unique_ptr<LoopbackHttpServer> server;
    std::unique_ptr<TafsirAudioStore> store;
    TafsirVoice voice;

    // Anew for each test: nothing left of the last one on disk.
    void reset(QList<int> surahs)
    {
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        server = std::make_unique<LoopbackHttpServer>();
        const QString root = dir.filePath(QStringLiteral("root"));
        store = std::make_unique<TafsirAudioStore>([root] { return root; });
        voice = TafsirVoice{};
        voice.id = QStringLiteral("tafsir_v");
        voice.server = server->url(QStringLiteral("/a/")).toString();
        voice.timings = server->url(QStringLiteral("/t/")).toString();
        voice.surahList = std::move(surahs);
    }

    // The voice's file of a surah in the store: "NNN" and the suffix (".mp3", ".json").
    QString file(int surah, const QString& suffix) const
    {
        return dir.filePath(QStringLiteral("root/tafsir_v/%1").arg(surah, 3, 10, QLatin1Char('0')) + suffix);
    }
};

} // namespace sq::testing
