#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/theme/app_text_styles.h"
#include "core/theme/gallery_palette.h"
#include "core/registry/service_registry.h"
#include "data/quran_notes/quran_notes_repository.h"
#include "core/settings/settings_controller.h"
#include "features/quran/tray/tray_study_content.h"
#include "features/quran/tray/tests/tray_test_room_host.h"
#include "features/tafsir_audio/tafsir_audio_controller.h"
#include "packages/quran_audio/tests/audio_service_rig.h"
#include "tests/support/loopback_http_server.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QObject>
#include <QtCore/QPromise>
#include <QtCore/QSet>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

#include <memory>

namespace {

// The screens' light or dark chrome, switched from the tests.
class TrayViewTestTheme : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    Q_INVOKABLE void setDark(bool dark) { sq::publishGalleryPalette(dark); }
};

// The room the test's page plans for its tray, as the reader's leaf does (the tray itself
// plans none).
class TrayViewTestRoom : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    Q_INVOKABLE QVariantMap plan(QSizeF size, const QVariantList& lines, QRectF anchor, int detent, const QVariant& heldHeight,
                                 bool compact, bool inSpread, double panelWidth) const
    {
        return sq::testing::trayTestRoom(size, lines, anchor, detent, heldHeight, compact, inSpread, panelWidth);
    }
};

// A playback service on a scripted player and the settings, registered on request (the
// listening card's screens); its clock and player move only when a test says so.
class TrayViewTestAudio : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    Q_INVOKABLE void install()
    {
        if (m_rig)
            return;
        // Kept to the end of the process: the registry holds the service unowned. Each test
        // file's engine makes its own rig; the list keeps every one reachable after its engine
        // (and this object) is gone, with the work its clock still holds.
        static QList<sq::testing::AudioServiceRig*> kept;
        m_rig = new sq::testing::AudioServiceRig();
        kept.append(m_rig);
        sq::ServiceRegistry::global().putUnowned<sq::QuranAudioService>(*m_rig->service);
        sq::SettingsController::ensureRegistered();
    }
    // Tafsir audio over the same engine: a catalogue of one voice on a loopback server, its
    // timings of surah 2 (passages 1–3 and 4–7) already on the device.
    Q_INVOKABLE void installTafsir()
    {
        if (!m_rig || sq::ServiceRegistry::global().isRegistered<sq::TafsirAudioController>())
            return;
        static sq::testing::LoopbackHttpServer* server = new sq::testing::LoopbackHttpServer();
        static QTemporaryDir* dir = new QTemporaryDir();
        const QString base = server->url(QStringLiteral("/")).toString();
        server->setReply("/api/v3/tafsir",
                         sq::testing::HttpReply::ok(QStringLiteral(
                             "{\"tafsir\":[{\"id\":\"tafsir_tray\",\"name\":\"صوت العيّنة\",\"book\":\"كتاب (عيّنة)\","
                             "\"verses_by\":\"قارئ العيّنة\",\"verses_riwayah\":\"قالون عن نافع\",\"server\":\"%1a/\","
                             "\"timings\":\"%1t/\"}]}").arg(base).toUtf8()));
        const QString root = dir->filePath(QStringLiteral("root"));
        QDir().mkpath(root + QStringLiteral("/tafsir_tray"));
        QFile timings(root + QStringLiteral("/tafsir_tray/002.json"));
        if (timings.open(QIODevice::WriteOnly))
            timings.write(R"({"groups":[{"fromAyah":1,"toAyah":3,"reciteStart":1000,"reciteEnd":4000,"tafsirStart":4000,)"
                          R"("tafsirEnd":9000},{"fromAyah":4,"toAyah":7,"reciteStart":10000,"reciteEnd":14000,)"
                          R"("tafsirStart":14000,"tafsirEnd":30000}]})");
        sq::TafsirAudioController::Options options;
        options.root = [root] { return root; };
        options.audio.audioHost = server->url(QStringLiteral("/"));
        sq::ServiceRegistry::global().put(
            std::make_unique<sq::TafsirAudioController>(*m_rig->service, *m_rig->provider, std::move(options)));
    }
    Q_INVOKABLE bool tafsirReady() const
    {
        const auto* tafsir = sq::ServiceRegistry::global().tryFind<sq::TafsirAudioController>();
        return tafsir && tafsir->audio().catalog().loaded;
    }
    Q_INVOKABLE QString voice() const { return m_rig ? m_rig->state().voiceId : QString(); }
    Q_INVOKABLE void play(int surah)
    {
        m_rig->timings.surahs.insert(surah, sq::testing::evenTimings(surah, 8, 1000, 2000, 1000));
        m_rig->service->playSurah(surah);
    }
    Q_INVOKABLE void pause() { m_rig->service->pause(); }
    Q_INVOKABLE void tick(int ms) { m_rig->player->tick(std::chrono::milliseconds(ms)); }
    Q_INVOKABLE QString status() const { return m_rig ? sq::statusName(m_rig->state().status) : QString(); }
    Q_INVOKABLE int ayah() const { return m_rig ? m_rig->state().ayahOrZero() : 0; }

private:
    // Process-wide, as the registry's hold on its service is (reachable to the end, so not
    // counted as a leak when the test's objects go).
    static inline sq::testing::AudioServiceRig* m_rig = nullptr;
};

QVariantList trayViewSampleEntries(int n, const QString& field = {}, const QVariant& value = {})
{
    QVariantList out;
    for (int i = 0; i < n; ++i)
        out << (field.isEmpty() ? QVariant(QVariantMap{}) : QVariant(QVariantMap{{field, value.isValid() ? value : QVariant(i)}}));
    return out;
}

// Study content with a little of everything (and nothing for the rasm), so the tiles show
// their counts and one dimmed tile. A test may hold a section's loads until it lets them go,
// or empty a section.
class TrayViewSampleContent : public sq::TrayStudyContent
{
public:
    QFuture<QVariant> load(sq::TraySection section, const sq::TrayStudyRequest& request) override
    {
        if (held.contains(section)) {
            auto promise = std::make_shared<QPromise<QVariant>>();
            promise->start();
            waiting[section].append(promise);
            return promise->future();
        }
        if (emptied.contains(section))
            return QtFuture::makeReadyFuture(QVariant());
        return sample(section, request);
    }
    // Holds a section's loads; letting go answers the held ones with the sample.
    void hold(sq::TraySection section, bool on)
    {
        if (on) {
            held.insert(section);
            return;
        }
        held.remove(section);
        for (const auto& promise : waiting.take(section)) {
            promise->addResult(emptied.contains(section) ? QVariant() : sample(section, {}).result());
            promise->finish();
        }
    }
    QSet<sq::TraySection> held;
    QSet<sq::TraySection> emptied;
    QHash<sq::TraySection, QList<std::shared_ptr<QPromise<QVariant>>>> waiting;

    QFuture<QVariant> sample(sq::TraySection section, const sq::TrayStudyRequest&)
    {
        using S = sq::TraySection;
        const QString s = QStringLiteral("s");
        QVariant value;
        switch (section) {
        case S::Translation: value = QStringLiteral("Allah: there is no god but He"); break;
        case S::Asbab: value = QVariantMap{{QStringLiteral("text"), QStringLiteral("نص")}}; break;
        case S::Mutashabihat: value = trayViewSampleEntries(2); break;
        case S::Irab: value = QStringLiteral("إعراب"); break;
        case S::Meanings: value = trayViewSampleEntries(3, QStringLiteral("word")); break;
        case S::Sarf: value = trayViewSampleEntries(1, QStringLiteral("bookName"), QStringLiteral("كتاب المشكل")); break;
        case S::Balagha: value = QVariantList{QVariantMap{}, QVariantMap{{QStringLiteral("isTalk"), true}}}; break;
        case S::Topics: value = trayViewSampleEntries(3); break;
        case S::Mawsuah: value = trayViewSampleEntries(1); break;
        case S::Waqafat: value = trayViewSampleEntries(4); break;
        case S::Qiraat: value = trayViewSampleEntries(2, QStringLiteral("word")); break;
        case S::Extras:
            value = QVariantMap{{QStringLiteral("asbabBooks"), trayViewSampleEntries(1, QStringLiteral("author"), QStringLiteral("كتاب الأسباب"))},
                                {QStringLiteral("surahInfo"), QVariantMap{{s, 1}}},
                                {QStringLiteral("ahkam"), trayViewSampleEntries(12)},
                                {QStringLiteral("fatwas"), trayViewSampleEntries(1)},
                                {QStringLiteral("corpusWords"), trayViewSampleEntries(9)},
                                {QStringLiteral("qaItems"), trayViewSampleEntries(2)},
                                {QStringLiteral("mutashabihatNotes"), trayViewSampleEntries(1)}};
            break;
        case S::Sayings:
            value = QVariantMap{{QStringLiteral("installed"), true},
                                {QStringLiteral("entries"), QVariantList{QVariantMap{{QStringLiteral("sayings"), trayViewSampleEntries(5)}}}}};
            break;
        case S::Nuzha: value = trayViewSampleEntries(2); break;
        default: break;
        }
        return QtFuture::makeReadyFuture(value);
    }
    QFuture<QList<sq::TrayTafsirBook>> tafsirBooks() override
    {
        return QtFuture::makeReadyFuture(QList<sq::TrayTafsirBook>{{QStringLiteral("a"), QStringLiteral("التفسير الميسر"), {}, 1},
                                                                   {QStringLiteral("b"), QStringLiteral("تفسير آخر"), {}, 2},
                                                                   {QStringLiteral("c"), QStringLiteral("تفسير ثالث"), {}, 3}});
    }
    QFuture<sq::TrayTafsirPassage> tafsirPassage(const QString&, const sq::TrayStudyRequest&) override
    {
        return QtFuture::makeReadyFuture(sq::TrayTafsirPassage{QStringLiteral("نص التفسير"), {}, -1, -1});
    }
};

// The tests' hold on the sample content: a section announced as changed (an open tray
// loads it again), held while loading, emptied.
class TrayViewTestContent : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    Q_INVOKABLE void notify(int section)
    {
        if (TrayViewSampleContent* c = content())
            emit c->sectionChanged(sq::TraySection(section));
    }
    Q_INVOKABLE void hold(int section, bool on)
    {
        if (TrayViewSampleContent* c = content())
            c->hold(sq::TraySection(section), on);
    }
    Q_INVOKABLE void empty(int section, bool on)
    {
        TrayViewSampleContent* c = content();
        if (!c)
            return;
        if (on)
            c->emptied.insert(sq::TraySection(section));
        else
            c->emptied.remove(sq::TraySection(section));
    }

private:
    static TrayViewSampleContent* content()
    {
        return dynamic_cast<TrayViewSampleContent*>(sq::ServiceRegistry::global().tryFind<sq::TrayStudyContent>());
    }
};

} // namespace

// The screens the tests grab go beside the binary; the tray's state reads the preferences
// and the notes, both in memory.
void sqQuickTestSetup(QQmlEngine* engine)
{
    const QString dir = qEnvironmentVariable("SQ_TEST_OUTPUT_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    // The icon font, as start-up installs it before the first window (only its files: the
    // text fonts stay the machine's, which the screens' layouts were made with).
    static QTemporaryDir iconFonts;
    const QDir bundled(qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR") + QStringLiteral("/assets/fonts"));
    for (const char* file : {"fa-solid-900.ttf", "fa-regular-400.ttf"})
        QFile::copy(bundled.filePath(QLatin1String(file)), QDir(iconFonts.path()).filePath(QLatin1String(file)));
    sq::AppFonts::installBundled(iconFonts.path());
    engine->rootContext()->setContextProperty(QStringLiteral("testOutputDir"), dir);
    sq::Preferences::installForTesting(std::make_unique<sq::MemoryPreferenceStore>());
    sq::QuranNotesRepository::installSharedForTesting(std::make_unique<sq::QuranNotesRepository>(QStringLiteral(":memory:")));
    sq::publishGalleryPalette(false);
    if (!sq::ServiceRegistry::global().isRegistered<sq::TrayStudyContent>())
        sq::ServiceRegistry::global().put<sq::TrayStudyContent>(std::make_unique<TrayViewSampleContent>());
    engine->rootContext()->setContextProperty(QStringLiteral("trayTestTheme"), new TrayViewTestTheme(engine));
    engine->rootContext()->setContextProperty(QStringLiteral("trayTestAudio"), new TrayViewTestAudio(engine));
    engine->rootContext()->setContextProperty(QStringLiteral("trayTestRoom"), new TrayViewTestRoom(engine));
    engine->rootContext()->setContextProperty(QStringLiteral("trayTestContent"), new TrayViewTestContent(engine));
}

#include "tray_view_qml_setup.moc"
