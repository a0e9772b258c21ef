// The recitation practice's Qt Quick tests: a history in a temporary folder with three
// sittings (one ayah troubled in two of them, its voice kept in the later one), installed as
// the process-wide store (again, fresh, on request), a scripted audio player behind every
// console's and history screen's voice player, the packaged Quran text, and the printed test
// world's words for the marked ayahs (surah p, ayah 1: three printed words).

#include "core/audio/testing/fake_audio_player.h"
#include "core/folders/app_folders.h"
#include "core/theme/app_colors.h"
#include "core/theme/gallery_palette.h"
#include "data/tasmee_history/tasmee_history_repository.h"
#include "data/tasmee_history/tasmee_sitting_writer.h"
#include "features/quran/printed/views/tests/printed_views_world.h"
#include "core/registry/service_registry.h"
#include "data/quran/quran_repository.h"
#include "features/tasmee/history/tasmee_history_state.h"
#include "features/tasmee/history/tasmee_store_console.h"
#include "features/tasmee/marks/tasmee_marked_ayah_plan.h"
#include "features/tasmee/voice/tasmee_microphone_recorder.h"
#include "features/tasmee/voice/tasmee_voice_store.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

namespace {

QPointer<sq::testing::FakeAudioPlayer>& lastFake()
{
    static QPointer<sq::testing::FakeAudioPlayer> fake;
    return fake;
}

// Each seeding a file of its own, so a test that deleted rows hands the next a whole history.
void seedHistory(const QString& folder, bool withSittings = true)
{
    static int seeded = 0;
    auto repository = std::make_unique<sq::TasmeeHistoryRepository>(
        QDir(folder).filePath(QStringLiteral("h%1.db").arg(++seeded)));
    if (!withSittings) {
        sq::TasmeeHistoryRepository::installForTesting(std::move(repository));
        return;
    }
    sq::TasmeeSittingWriter writer(*repository);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 day = 24LL * 3600 * 1000;
    // The later sitting's voice: two seconds.
    sq::TasmeeVoiceStore voices;
    {
        QFile pcm(*voices.fileFor(QStringLiteral("later")));
        pcm.open(QIODevice::WriteOnly);
        pcm.write(QByteArray(64000, '\x02'));
    }
    const auto sitting = [&](const QString& id, qint64 at, bool voice) {
        sq::TasmeeSittingDraft s;
        s.id = id;
        s.startedAtMs = at;
        s.seconds = 90;
        s.title = QStringLiteral("صفحة 3");
        s.subtitle = QStringLiteral("جلسة تجريبية");
        if (voice)
            s.keptVoiceBytes = 64000;
        sq::TasmeeUnitDraft slip{2, 6, QStringLiteral("6"), 3};
        slip.flags.flaggedWords = {1};
        if (voice)
            slip.clip = sq::TasmeeVoiceClip{QStringLiteral("2:6"), 0, 64000};
        s.units = {slip, sq::TasmeeUnitDraft{2, 7, QStringLiteral("7"), 3}};
        writer.write(s).waitForFinished();
    };
    sitting(QStringLiteral("earlier"), now - 10 * day, false);
    sitting(QStringLiteral("later"), now - day, true);
    sq::TasmeeSittingDraft old;
    old.id = QStringLiteral("old");
    old.startedAtMs = now - 12 * day;
    old.units = {sq::TasmeeUnitDraft{2, 9, QStringLiteral("9"), 3}};
    writer.write(old).waitForFinished();
    sq::TasmeeHistoryRepository::installForTesting(std::move(repository));
}

class TasmeeTestHooks : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QStringList audioLog() const { return lastFake() ? lastFake()->log : QStringList(); }
    Q_INVOKABLE void completeAudio()
    {
        if (lastFake())
            lastFake()->complete();
    }
    Q_INVOKABLE void palette(bool dark) { sq::publishGalleryPalette(dark); }
    // Whether the machine running the test lists an audio input, which decides the console's
    // recorder line.
    Q_INVOKABLE bool machineHasAudioInput() const { return !sq::tasmeeAudioInput().isNull(); }
    // A fresh history as first seeded (or an empty one), its voice file in place.
    Q_INVOKABLE void reseed(bool withSittings) { seedHistory(m_root, withSittings); }
    Q_INVOKABLE int voiceFiles() const
    {
        return int(QDir(sq::TasmeeVoiceStore().folder()).entryList(QDir::Files).size());
    }
    QString m_root;
    // The missed colour on the other palette, without switching to it.
    Q_INVOKABLE QColor missedColour(bool dark) const
    {
        const sq::MushafChrome shown = sq::AppColors::current();
        sq::publishGalleryPalette(dark);
        const QColor colour = sq::tasmeeMissedColour(sq::AppColors::current());
        sq::AppColors::publish(shown);
        return colour;
    }
};

} // namespace

void sqQuickTestSetup(QQmlEngine* engine)
{
    static QTemporaryDir root;
    static bool seeded = false;
    static sq::testing::ViewsPrintedServices printedWords;
    if (!seeded) {
        seeded = true;
        printedWords.holdInk = false;
        sq::PrintedServices::installForTesting(&printedWords);
        sq::PrintedBaselines::resetForTesting(
            [] { return QtFuture::makeReadyFuture(sq::PrintedBaselineTablePtr()); });
        sq::PrintedAyahSource::resetForTesting();
        sq::AppFolders::setOverrideRoot(root.path());
        seedHistory(root.path());
        const auto scripted = [] {
            auto fake = std::make_unique<sq::testing::FakeAudioPlayer>();
            fake->defaultDuration = std::chrono::seconds(2);
            lastFake() = fake.get();
            return fake;
        };
        sq::TasmeeStoreConsole::setPlayerFactoryForTesting(scripted);
        sq::TasmeeHistoryState::setPlayerFactoryForTesting(scripted);
        // The history's ayah words and surah names come from the packaged Quran text.
        if (!sq::ServiceRegistry::global().isRegistered<sq::QuranRepository>())
            sq::ServiceRegistry::global().lazyPut<sq::QuranRepository>([] { return std::make_unique<sq::QuranRepository>(); });
    }
    const QString dir = qEnvironmentVariable("SQ_TEST_OUTPUT_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    engine->rootContext()->setContextProperty(QStringLiteral("testOutputDir"), dir);
    auto* hooks = new TasmeeTestHooks;
    hooks->m_root = root.path();
    hooks->setParent(engine);
    engine->rootContext()->setContextProperty(QStringLiteral("tasmeeTest"), hooks);
}

#include "tasmee_qml_setup.moc"
