// The study views under test read the sample assets (SQ_SAMPLE_ASSET_DIR) through the
// services start-up registers: the text, the geometry, the printed words, the reader
// controller, the translation and the study database. The notes store is one in memory that
// `studyTest` fills or breaks; `studyTest` also records the readers' shares and selection
// ticks and sets the numerals and the study-text scale. Grabbed images go beside the test
// binary.

#include "data/study/asset_ayah_repositories.h"
#include "data/study/ayah_note_repositories.h"
#include "data/study/irab_repositories.h"
#include "data/study/qiraat_repository.h"
#include "data/study/study_content_repository.h"
#include "core/folders/app_folders.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"
#include "core/study_marks/study_marks.h"
#include "features/study/feature_browse/browse_place_openers.h"
#include "core/settings/settings_controller.h"
#include "core/theme/gallery_palette.h"
#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"
#include "data/mushaf_ink/mushaf_ink_repository.h"
#include "data/mushaf_words/mushaf_word_repository.h"
#include "data/mushaf_words/mushaf_word_store.h"
#include "data/quran/quran_repository.h"
#include "data/quran/thumun_repository.h"
#include "data/bookmarks/page_bookmark_store.h"
#include "data/quran_notes/quran_notes_repository.h"
#include "features/quran/controller/quran_controller.h"
#include "core/numerals/numerals_switch.h"
#include "core/numerals/numerals.h"
#include "core/platform/haptics.h"
#include "core/settings/study_text_scale.h"
#include "core/share/system_share.h"
#include "data/study/quran_translation_repository.h"
#include "data/study/vererivoru_extras_repository.h"
#include "features/study/bookmarks_notes/marks_notes_gallery.h"
#include "features/study/division_cards/division_card_sheets.h"
#include "core/net/qt_http_client.h"
#include "data/note_images/note_images.h"
#include "tests/support/loopback_http_server.h"
#include "core/platform/reduced_motion.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>

#include <utility>

namespace {

class StudyTestHooks : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // A fresh store: "sample" holds the gallery's marks, anything else none.
    Q_INVOKABLE void seed(const QString& kind)
    {
        auto notes = std::make_unique<sq::QuranNotesRepository>(QStringLiteral(":memory:"));
        if (kind == QLatin1String("sample")) {
            for (const sq::AyahMark& mark : sq::MarksNotesGallery::sampleMarks())
                notes->restoreMark(mark).waitForFinished();
        }
        sq::QuranNotesRepository::installSharedForTesting(std::move(notes));
    }
    // A store over a folder: every read and write fails.
    Q_INVOKABLE void breakStore()
    {
        sq::QuranNotesRepository::installSharedForTesting(std::make_unique<sq::QuranNotesRepository>(m_folder.path()));
    }
    Q_INVOKABLE void dark(bool dark) { sq::publishGalleryPalette(dark); }
    Q_INVOKABLE int markColour(int surah, int ayah) const
    {
        const auto mark = sq::QuranNotesRepository::shared().getMark(surah, ayah).result();
        return mark ? mark->colour : -1;
    }
    Q_INVOKABLE QString markNote(int surah, int ayah) const
    {
        const auto mark = sq::QuranNotesRepository::shared().getMark(surah, ayah).result();
        return mark ? mark->note : QString();
    }

    // The saved pages as the reader would have left them, in a store of the test's own.
    Q_INVOKABLE void setSavedPages(const QStringList& texts)
    {
        m_pages.setStringList(QString::fromLatin1(sq::PageBookmarkStore::kKey), texts);
        sq::PageBookmarkStore::installSharedForTesting(std::make_unique<sq::PageBookmarkStore>(
            [this] { return QtFuture::makeReadyFuture<sq::PreferenceStore*>(&m_pages); }));
    }
    Q_INVOKABLE QStringList savedPages() const
    {
        return m_pages.getStringList(QString::fromLatin1(sq::PageBookmarkStore::kKey)).value_or(QStringList());
    }
    Q_INVOKABLE QString clipboard() const { return QGuiApplication::clipboard()->text(); }

    // The study readers' share: recorded from now on; the texts shared so far.
    Q_INVOKABLE void recordShares()
    {
        auto share = std::make_unique<sq::RecordingSystemShare>();
        m_share = share.get();
        sq::SystemShare::install(std::move(share));
    }
    Q_INVOKABLE QStringList sharedTexts() const
    {
        QStringList texts;
        if (m_share) {
            for (const auto& shared : m_share->texts)
                texts << shared.text;
        }
        return texts;
    }
    Q_INVOKABLE bool lastShareAnchored() const
    {
        return m_share && !m_share->texts.isEmpty() && m_share->texts.last().anchor.has_value();
    }
    // What the study readers' test screen shows: "card" or "surah_info".
    Q_INVOKABLE void galleryScreen(const QString& screen) { qputenv("SQ_GALLERY_SCREEN", screen.toUtf8()); }
    Q_INVOKABLE void easternNumerals(bool eastern) { sq::setNumeralsUseEastern(eastern); }
    // The first sample memorisation group with at least that many places, as its views take it.
    Q_INVOKABLE QVariantMap sampleTanzilGroup(int places) const
    {
        sq::PackagedStudyContentRepository content;
        QFuture<sq::TanzilIndex> reading = content.tanzilat();
        // The reading finishes on this thread.
        while (!reading.isFinished())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        const sq::TanzilIndex index = reading.result();
        for (const sq::TanzilGroup& group : index.groups()) {
            if (group.places.size() >= places && group.n == group.places.size())
                return group.toMap();
        }
        return {};
    }
    Q_INVOKABLE void setStudyScale(double scale) { sq::StudyTextScale::instance()->set(scale); }
    // The key of the tool's last study place ("" before any).
    Q_INVOKABLE QString lastStudyKey(const QString& tool) const
    {
        const std::optional<sq::StudyPlace> last = sq::StudyMarks::instance().lastIn(tool);
        return last ? last->key : QString();
    }
    // Forgets the last and recent study places.
    Q_INVOKABLE void forgetStudyPlaces() { sq::StudyMarks::instance().clearRecent(); }
    // The browse screens the study places' openers pushed, and whether the next are refused.
    Q_INVOKABLE QVariantList browsePushes() const { return m_browsePushes; }
    Q_INVOKABLE void refuseBrowsePushes(bool refuse) { m_refuseBrowse = refuse; }
    void recordBrowsePush(const QVariantMap& properties) { m_browsePushes << properties; }
    bool browsePushRefused() const { return m_refuseBrowse; }
    Q_INVOKABLE QVariant storedBool(const QString& key) const
    {
        const std::optional<bool> value = sq::Preferences::instance().getBool(key);
        return value ? QVariant(*value) : QVariant();
    }
    // Selection ticks given since the last call.
    Q_INVOKABLE int takeSelectionTicks() { return std::exchange(m_ticks, 0); }
    void tick(sq::HapticKind kind) { m_ticks += kind == sq::HapticKind::SelectionClick; }

    // The surah card of a sample surah over the context, with the actions named in `actions`
    // (comma separated: play, recite, tafsir, export), each reported by `acted`.
    Q_INVOKABLE void openSurahCard(QQuickItem* context, int surah, int page, int startJuz, const QString& actions)
    {
        auto [a, data] = surahCard(surah, page, startJuz, actions);
        sq::DivisionCardSheets::showSurahCard(context, std::move(a), std::move(data));
    }
    // The card of a sample thumun with its hizb, as the reader fills it; the actions as above
    // (listen, reciteThumn, reciteHizb, tafsir, goTo).
    Q_INVOKABLE void openThumnCard(QQuickItem* context, int thumn, const QString& actions)
    {
        auto [a, data] = thumnCard(thumn, actions);
        sq::DivisionCardSheets::showThumnCard(context, std::move(a), std::move(data));
    }
    // The same cards for a body of the test's own, without a sheet.
    Q_INVOKABLE QObject* surahCardObject(int surah, int page, int startJuz, const QString& actions)
    {
        auto [a, data] = surahCard(surah, page, startJuz, actions);
        return new sq::SurahCardSheet(std::move(a), std::move(data));
    }
    Q_INVOKABLE QObject* thumnCardObject(int thumn, const QString& actions)
    {
        auto [a, data] = thumnCard(thumn, actions);
        return new sq::ThumnCardSheet(std::move(a), std::move(data));
    }
    Q_INVOKABLE void reducedMotion(bool reduced) { sq::ReducedMotion::setOverride(reduced); }

    // The note pictures from now on: "served" by a loopback content service over the sample
    // server's content folder (each answer 400 ms late), "offline" from a closed port; an empty
    // cache folder each time. The requests so far of a picture.
    Q_INVOKABLE void notePictures(const QString& mode)
    {
        // The old cache goes first, with the downloads it still waits on.
        sq::NoteImages::installForTesting(nullptr);
        m_pictureServer = std::make_unique<sq::testing::LoopbackHttpServer>();
        const auto folder = sq::testing::LoopbackHttpServer::folderHandler(
            qEnvironmentVariable("SQ_ASSET_DIR") + QStringLiteral("/sample_server/content"));
        m_pictureServer->setFallback([folder](const sq::testing::HttpRequest& request) {
            sq::testing::HttpReply reply = folder(request);
            reply.delayMs = 400;
            return reply;
        });
        const QUrl host = mode == u"served" ? m_pictureServer->url(QStringLiteral("/")) : QUrl(QStringLiteral("http://127.0.0.1:1/"));
        m_pictureCache = std::make_unique<QTemporaryDir>();
        sq::NoteImages::Ports ports;
        ports.http = [this]() -> sq::HttpClient& { return m_pictureHttp; };
        ports.host = [host] { return host; };
        ports.folder = m_pictureCache->filePath(QStringLiteral("vererivoru_notes"));
        sq::NoteImages::installForTesting(std::make_unique<sq::NoteImages>(std::move(ports)));
    }
    Q_INVOKABLE int pictureRequests(const QString& name) const
    {
        return m_pictureServer ? m_pictureServer->requestCount("/vererivoru/notes/" + name.toLatin1()) : 0;
    }
    // The first sample note pictures the served folder holds.
    Q_INVOKABLE QStringList samplePictures(int count) const
    {
        QStringList names = QDir(qEnvironmentVariable("SQ_ASSET_DIR") + QStringLiteral("/sample_server/content/vererivoru/notes"))
                                .entryList({QStringLiteral("*.webp")}, QDir::Files, QDir::Name);
        return names.mid(0, count);
    }

signals:
    void acted(const QString& key, int thumn);

private:
    std::unique_ptr<sq::testing::LoopbackHttpServer> m_pictureServer;
    std::unique_ptr<QTemporaryDir> m_pictureCache;
    sq::QtHttpClient m_pictureHttp;

    std::function<void()> acting(const QStringList& names, const QString& key)
    {
        if (!names.contains(key))
            return {};
        return [this, key] { emit acted(key, 0); };
    }
    std::pair<sq::SurahCardActions, sq::SurahCardData> surahCard(int surah, int page, int startJuz, const QString& actions)
    {
        const QStringList names = actions.split(u',', Qt::SkipEmptyParts);
        sq::SurahCardActions a{acting(names, QStringLiteral("play")), acting(names, QStringLiteral("recite")),
                               acting(names, QStringLiteral("tafsir")), acting(names, QStringLiteral("export"))};
        const auto model = sq::ServiceRegistry::global().find<sq::QuranRepository>().getSurah(surah).result();
        return {std::move(a), sq::SurahCardData{model.value_or(sq::SurahModel{}), page, startJuz}};
    }
    std::pair<sq::ThumnCardActions, sq::ThumnCardData> thumnCard(int thumn, const QString& actions)
    {
        auto& table = sq::ServiceRegistry::global().find<sq::ThumunRepository>();
        table.init().waitForFinished();
        const QList<sq::ThumunModel> all = table.all();
        const sq::ThumunModel t = all.value(thumn - 1);
        sq::ThumnCardData data;
        data.mark.thumn = t.id;
        data.mark.hizb = t.hizb;
        data.mark.eighth = (t.id - 1) % 8 + 1;
        data.mark.title = sq::divisionEighthTitle(*data.mark.eighth);
        data.mark.page = t.page;
        if (t.openingAyah) {
            data.mark.surah = t.openingAyah->surah;
            data.mark.ayah = t.openingAyah->ayah;
            const auto surah = sq::ServiceRegistry::global().find<sq::QuranRepository>().getSurah(t.openingAyah->surah).result();
            if (surah)
                data.surahName = surah->nameAr;
        }
        data.hizb = sq::hizbMarksByPosition(sq::divisionMarksOfHizb(all, t.hizb, t.page));
        data.juz = t.juz;
        data.opening = t.name;
        const QStringList names = actions.split(u',', Qt::SkipEmptyParts);
        sq::ThumnCardActions a{acting(names, QStringLiteral("listen")), acting(names, QStringLiteral("reciteThumn")),
                               acting(names, QStringLiteral("reciteHizb")), acting(names, QStringLiteral("tafsir")), {}};
        if (names.contains(QStringLiteral("goTo")))
            a.goToThumn = [this](int target) { emit acted(QStringLiteral("goTo"), target); };
        return {std::move(a), std::move(data)};
    }

    QVariantList m_browsePushes;
    bool m_refuseBrowse = false;
    sq::RecordingSystemShare* m_share = nullptr;
    int m_ticks = 0;
    QTemporaryDir m_folder;
    sq::MemoryPreferenceStore m_pages;
};

} // namespace

void sqQuickTestSetup(QQmlEngine* engine)
{
    const QString assets = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
    if (qEnvironmentVariable("SQ_ASSET_DIR").isEmpty())
        qputenv("SQ_ASSET_DIR", assets.toUtf8());
    static bool installed = false;
    if (!installed) {
        installed = true;
        // The study database's working copy goes to a cache of the run's own.
        static QTemporaryDir folders;
        sq::AppFolders::setOverrideRoot(folders.path());
        sq::Preferences::installForTesting(std::make_unique<sq::MemoryPreferenceStore>());
        sq::SettingsController::ensureRegistered();
        sq::ServiceRegistry& r = sq::ServiceRegistry::global();
        r.lazyPut<sq::QuranRepository>([] { return std::make_unique<sq::QuranRepository>(); });
        r.lazyPut<sq::ThumunRepository>([] { return std::make_unique<sq::ThumunRepository>(); });
        r.lazyPut<sq::LibyanMushafGeometryRepository>([] { return std::make_unique<sq::LibyanMushafGeometryRepository>(); });
        r.lazyPut<sq::QuranController>([] { return std::make_unique<sq::QuranController>(); });
        // The printed ayahs' words and ink.
        r.lazyPut<sq::MushafWordRepository>([] { return std::make_unique<sq::MushafWordRepository>(sq::MushafWordStore::appSupport()); });
        r.lazyPut<sq::MushafInkRepository>([&r] { return std::make_unique<sq::MushafInkRepository>(r.find<sq::MushafWordRepository>()); });
        // What the study readers' test screen reads.
        r.lazyPut<sq::QuranTranslationRepository>([] { return std::make_unique<sq::QuranTranslationRepository>(); });
        r.lazyPut<sq::VererivoruExtrasRepository>([] { return std::make_unique<sq::VererivoruExtrasRepository>(); });
        // The browse screen's features.
        r.lazyPut<sq::MutashabihatRepository>([] { return std::make_unique<sq::MutashabihatRepository>(); });
        r.lazyPut<sq::AsbabAlNuzoolRepository>([] { return std::make_unique<sq::AsbabAlNuzoolRepository>(); });
        r.lazyPut<sq::WordMeaningsRepository>([] { return std::make_unique<sq::WordMeaningsRepository>(); });
        r.lazyPut<sq::BalaghaRepository>([] { return std::make_unique<sq::BalaghaRepository>(); });
        r.lazyPut<sq::WaqafatRepository>([] { return std::make_unique<sq::WaqafatRepository>(); });
        r.lazyPut<sq::AyahTopicsRepository>([] { return std::make_unique<sq::AyahTopicsRepository>(); });
        r.lazyPut<sq::IrabRepository>([] { return std::make_unique<sq::IrabRepository>(); });
        r.lazyPut<sq::IrabClassicRepository>([] { return std::make_unique<sq::IrabClassicRepository>(); });
        r.lazyPut<sq::QiraatRepository>([&r] { return std::make_unique<sq::QiraatRepository>(&r); });
    }
    engine->rootContext()->setContextProperty(QStringLiteral("sampleAssets"),
                                              !assets.isEmpty() && QDir(assets).exists(QStringLiteral("assets/data")));
    auto* hooks = new StudyTestHooks(engine);
    sq::Haptics::setSink([hooks](sq::HapticKind kind) { hooks->tick(kind); });
    engine->rootContext()->setContextProperty(QStringLiteral("studyTest"), hooks);
    sq::registerBrowsePlaceOpeners([hooks](const QVariantMap& properties, QObject*) {
        if (hooks->browsePushRefused())
            return false;
        hooks->recordBrowsePush(properties);
        return true;
    });
    engine->rootContext()->setContextProperty(QStringLiteral("testOutputDir"),
                                              qEnvironmentVariable("SQ_TEST_OUTPUT_DIR", QDir::tempPath()));
}

#include "study_qml_setup.moc"
