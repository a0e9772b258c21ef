#include "core/platform/haptics.h"
#include "core/prefs/preference_store.h"
#include "data/bookmarks/page_bookmark_store.h"
#include "data/quran_notes/quran_notes_repository.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"
#include "core/settings/settings_controller.h"
#include "features/quran/controller/quran_controller.h"
#include "features/quran/controller/tests/small_mushaf.h"
#include "core/theme/app_colors.h"
#include "core/theme/mushaf_chrome.h"
#include "core/theme/mushaf_palettes.h"
#include "tests/support/temp_app_folders.h"
#include "packages/quran_audio/tests/audio_service_rig.h"
#include "features/quran_audio/arrangement/reciter_arrangement.h"
#include "features/quran_audio/reciters/tafsir_voices_section.h"
#include "features/quran_audio/testing/listening_doubles.h"
#include "features/quran_audio/testing/reciter_doubles.h"
#include "features/quran_shell/reciters/quran_reciters_screen_state.h"
#include "packages/quran_audio/quran_audio_catalog.h"

#include <QtCore/QObject>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtTest/QTest>

namespace {

// What the shell's QML tests (and onboarding's) need besides the rooms: where to save
// screenshots ("SQ_SHOT_DIR", none by default) and a switch between a light and a dark
// palette.
class ShotSupport : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString dir READ dir CONSTANT)

public:
    using QObject::QObject;
    ~ShotSupport() override { sq::Haptics::setSink({}); }
    QString dir() const { return qEnvironmentVariable("SQ_SHOT_DIR"); }

    Q_INVOKABLE void useDark(bool dark)
    {
        const sq::MushafPalette* chosen = &sq::MushafPalettes::defaultLight();
        for (const sq::MushafPalette& p : sq::MushafPalettes::builtIn()) {
            if (p.isDark() == dark) {
                chosen = &p;
                break;
            }
        }
        sq::AppColors::publish(sq::MushafChrome::from(*chosen));
    }

    // The stored saved-pages list, as the reader would have left it.
    Q_INVOKABLE void setSavedPages(const QStringList& texts)
    {
        sq::Preferences::instance().setStringList(QString::fromLatin1(sq::PageBookmarkStore::kKey), texts);
    }
    Q_INVOKABLE QStringList savedPages() const
    {
        return sq::Preferences::instance().getStringList(QString::fromLatin1(sq::PageBookmarkStore::kKey)).value_or(QStringList());
    }
    // A fresh notes store holding one mark per "surah:ayah:colour" text, the first newest.
    Q_INVOKABLE void setMarks(const QStringList& marks)
    {
        auto notes = std::make_unique<sq::QuranNotesRepository>(QStringLiteral(":memory:"));
        qint64 time = 1'700'000'000'000;
        for (const QString& text : marks) {
            const QStringList parts = text.split(QLatin1Char(':'));
            notes->restoreMark(sq::AyahMark{parts.value(0).toInt(), parts.value(1).toInt(), QStringLiteral("ملاحظة تجريبية"),
                                            parts.value(2).toInt(), time})
                .waitForFinished();
            time -= 60'000;
        }
        sq::QuranNotesRepository::installSharedForTesting(std::move(notes));
    }
    Q_INVOKABLE int selectionClicks() const { return m_clicks; }

    void countClicks()
    {
        sq::Haptics::setSink([this](sq::HapticKind kind) {
            if (kind == sq::HapticKind::SelectionClick)
                ++m_clicks;
        });
    }

private:
    int m_clicks = 0;
};

// The phone layouts' recitation: a playback service on a scripted player, registered as
// start-up registers the real one, and what the tests do with it.
class PhoneAudio : public QObject
{
    Q_OBJECT

public:
    explicit PhoneAudio(sq::testing::AudioServiceRig& rig, QObject* parent)
        : QObject(parent)
        , m_rig(rig)
    {
    }
    // Surahs first..last of the default voice as a queue; true once it plays.
    Q_INVOKABLE bool playQueue(int first, int last)
    {
        QList<sq::QuranQueueItem> items;
        for (int s = first; s <= last; ++s)
            items << sq::QuranQueueItem{m_rig.voice(), s};
        return settles(m_rig.service->playQueue(items));
    }
    Q_INVOKABLE bool stop() { return settles(m_rig.service->playQueue({})); }
    Q_INVOKABLE void tick(int ms) { m_rig.player->tick(std::chrono::milliseconds(ms)); }
    Q_INVOKABLE QObject* service() const { return m_rig.service.get(); }

private:
    static bool settles(QFuture<void> f)
    {
        return QTest::qWaitFor([&f] { return f.isFinished(); }, 3000);
    }
    sq::testing::AudioServiceRig& m_rig;
};

// Two tafsir voices, as the tafsir audio will list them.
class ScriptedTafsirVoices final : public sq::TafsirVoicesSource
{
public:
    QList<sq::TafsirVoiceEntry> list;
    QString selected;
    QList<sq::TafsirVoiceEntry> voices() const override { return list; }
    QString selectedVoiceId() const override { return selected; }
    void select(const QString& id) override
    {
        selected = id;
        emit changed();
    }
    void open(const QString&) override {}
};

// The reciters tab over scripted voices: a download controller the test stages, the phone
// layouts' playback service, an arrangement over a memory store and two tafsir voices.
class ReciterTabHooks : public QObject
{
    Q_OBJECT

public:
    ReciterTabHooks(sq::testing::AudioServiceRig& rig, QObject* parent)
        : QObject(parent)
        , m_arrangement(sq::Clock::system(), [this] { return QtFuture::makeReadyFuture<sq::PreferenceStore*>(&m_prefs); })
    {
        m_engine.service = rig.service.get();
        m_defaultVoice = rig.voice();
    }

    // "grid": six voices (the second selected, one new, one incomplete, one without a
    // picture); "many": `count` voices; "loading", "failed", "offline".
    Q_INVOKABLE void stage(QObject* tabState, const QString& scene, int count = 30)
    {
        auto* tab = qobject_cast<sq::QuranRecitersScreenState*>(tabState);
        if (!tab)
            return;
        QList<sq::Recitation> voices;
        const QStringList names{QStringLiteral("مشاري الخليجي"), QStringLiteral("عبد الرحمن السالم"),
                                QStringLiteral("محمد الطرابلسي"), QStringLiteral("علي المصراتي"),
                                QStringLiteral("أحمد البنغازي"), QStringLiteral("يوسف الزاوي")};
        const int n = scene == QLatin1String("many") ? count : (scene == QLatin1String("loading") || scene == QLatin1String("failed") ? 0 : 6);
        for (int i = 0; i < n; ++i) {
            sq::Recitation r;
            r.id = i == 0 ? m_defaultVoice : QStringLiteral("voice_%1").arg(i);
            r.reciterId = r.id;
            r.arabicName = names.value(i % names.size()) + (i >= names.size() ? QStringLiteral(" ") + QString::number(i) : QString());
            r.riwayah = i % 3 == 0 ? QStringLiteral("قالون - من طريق أبي نشيط") : QStringLiteral("رواية قالون عن نافع");
            r.audioType = i % 2 == 0 ? sq::QuranAudioType::surahWithAyahTimestamps : sq::QuranAudioType::surahOnly;
            if (i % 2 == 0)
                r.timingReadId = 3;
            if (i == 2)
                r.wordTimingSlug = QStringLiteral("sample_words");
            if (i == 3) {
                for (int s = 1; s <= 60; ++s)
                    r.availableSurahs << s;
            }
            // The selected voice offers 100 surahs: its card counts against those.
            if (i == 1) {
                for (int s = 1; s <= 100; ++s)
                    r.availableSurahs << s;
            }
            r.server = QStringLiteral("https://audio.example/") + r.id + u'/';
            voices << r;
        }
        m_downloads.voices = voices;
        m_downloads.selected = voices.size() > 1 ? voices.at(1).id : QString();
        m_downloads.newVoices = {QStringLiteral("voice_4")};
        m_downloads.states = {{1, sq::testing::surahState(1, sq::SurahDownloadStatus::downloaded, sq::QuranAudioCacheHealth::valid)},
                              {2, sq::testing::surahState(2, sq::SurahDownloadStatus::downloaded, sq::QuranAudioCacheHealth::valid)},
                              {3, sq::testing::surahState(3, sq::SurahDownloadStatus::downloading, sq::QuranAudioCacheHealth::downloading,
                                                          sq::TimingDownloadStatus::missing, 0.4, 100000)}};
        m_downloads.refreshingCatalog = false;
        m_downloads.catalogFailure = scene == QLatin1String("failed")
                                         ? std::optional<QString>(QStringLiteral("تعذر تحديث فهرس القراء. تحقق من الاتصال بالإنترنت."))
                                         : std::nullopt;
        m_downloads.offline = scene == QLatin1String("offline");
        m_downloads.commands.clear();
        tab->usePorts(m_downloads, m_engine, m_arrangement);
    }
    Q_INVOKABLE void stageTafsir(QObject* sectionModel, int voices)
    {
        auto* model = qobject_cast<sq::TafsirVoicesSectionModel*>(sectionModel);
        if (!model)
            return;
        m_tafsir.list.clear();
        if (voices > 0)
            m_tafsir.list << sq::TafsirVoiceEntry{QStringLiteral("tafsir_voice_1"), QStringLiteral("الشيخ عبد الله"), QStringLiteral("٣ من ١١٤ على الجهاز")};
        if (voices > 1)
            m_tafsir.list << sq::TafsirVoiceEntry{QStringLiteral("tafsir_voice_2"), QStringLiteral("الشيخ محمد"), QStringLiteral("يُستمع عبر الإنترنت")};
        m_tafsir.selected = QStringLiteral("tafsir_voice_1");
        model->useSource(m_tafsir, m_engine);
    }
    // The voices again, in the saved order (as the controller republishes them).
    Q_INVOKABLE void republish()
    {
        m_downloads.setVoices(sq::applyReaderOrder(m_downloads.voices, m_arrangement.order(),
                                                   [](const sq::Recitation& r) { return r.id; }));
    }
    Q_INVOKABLE QStringList order() const { return m_arrangement.order().value_or(QStringList()); }
    Q_INVOKABLE void setOrder(const QStringList& ids) { m_arrangement.setOrder(ids); }
    Q_INVOKABLE void resetArrangement()
    {
        m_arrangement.resetOrder();
        m_arrangement.setLayout(sq::ReciterLayout::twoColumns);
    }
    Q_INVOKABLE void setLayout(int layout)
    {
        if (const auto chosen = sq::reciter_layout::atIndex(layout))
            m_arrangement.setLayout(*chosen);
    }
    Q_INVOKABLE QString storedLayout() const { return m_prefs.getString(QStringLiteral("reciters_layout")).value_or(QString()); }
    Q_INVOKABLE QStringList commands() const { return m_downloads.commands; }

private:
    sq::MemoryPreferenceStore m_prefs;
    sq::ReciterArrangement m_arrangement;
    sq::testing::ScriptedReciterDownloads m_downloads;
    sq::testing::ScriptedListeningEngine m_engine;
    ScriptedTafsirVoices m_tafsir;
    QString m_defaultVoice;
};

// Kept for the whole run (the registry holds it), never destroyed.
sq::testing::AudioServiceRig& audioRig()
{
    static auto* rig = new sq::testing::AudioServiceRig();
    return *rig;
}

} // namespace

// The QML tests run over an in-memory preference store, temporary folders and the settings
// and reader controller registered as start-up registers them.
void sqQuickTestSetup(QQmlEngine* engine)
{
    static bool done = false;
    if (!done) {
        done = true;
        sq::Preferences::installForTesting(std::make_unique<sq::MemoryPreferenceStore>());
        // Files the screens write (the onboarding marker) land in a throw-away tree; the
        // location step finds a fixed city.
        static sq::testing::TempAppFolders folders;
        qputenv("SQ_LOCATION_CITY", "tripoli");
        // The reader tab reads the controller tests' small mushaf.
        sq::SettingsController::ensureRegistered();
        sq::ServiceRegistry::global().putUnowned<sq::QuranAudioService>(*audioRig().service);
        if (!sq::ServiceRegistry::global().isRegistered<sq::QuranController>())
            sq::ServiceRegistry::global().lazyPut<sq::QuranController>(
                [] { return std::make_unique<sq::QuranController>(sq::testing::smallMushaf()); });
    }
    auto* shots = new ShotSupport(engine);
    shots->countClicks();
    engine->rootContext()->setContextProperty(QStringLiteral("shots"), shots);
    engine->rootContext()->setContextProperty(QStringLiteral("phoneAudio"), new PhoneAudio(audioRig(), engine));
    engine->rootContext()->setContextProperty(QStringLiteral("reciterTab"), new ReciterTabHooks(audioRig(), engine));
}

#include "shell_qml_setup.moc"
