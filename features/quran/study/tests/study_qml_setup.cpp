// The study screens over the sample assets (SQ_SAMPLE_ASSET_DIR): settings and marks in
// memory, the application folders in a scratch tree, the tray in its full mode with
// SQ_GALLERY_SELECT naming the ayah (studyAyah: the first the sample gives both reflections
// and rhetoric notes, a thumun's opening; assetAyah: the first with reasons of revelation,
// similar ayahs, glossary words and ten-readings rows; groupWord: the first memorisation
// group's first marked word; nasekhAyah: the first with abrogation and rulings notes), and the
// study services registered as the root view's binding
// registers them; grabbed images go beside the test binary.

#include "core/assets/asset_bundle.h"
#include "core/ayah_numbering/ayah_numbering.h"
#include "core/folders/app_folders.h"
#include "core/json/json_asset.h"
#include "core/platform/haptics.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"
#include "core/theme/gallery_palette.h"
#include "data/quran_notes/quran_notes_repository.h"
#include "data/study/study_database.h"
#include "data/study_packs/word_info_pack.h"
#include "features/quran/study/study_services.h"
#include "features/quran/tray/ayah_tray_cards.h"
#include "features/quran/tray_tools/tray_tools.h"
#include "features/quran_shell/shell_navigation.h"
#include "tests/support/loopback_http_server.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QEventLoop>
#include <QtCore/QTemporaryDir>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

namespace {

template <class T>
T settled(QFuture<T> future)
{
    while (!future.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return future.result();
}

// The first ayah (Qalun) with both reflections and rhetoric notes in the study database.
QVariantMap studyAyah()
{
    const std::optional<sq::Database> db = settled(sq::VererivoruDb::instance().database());
    if (!db)
        return {{QStringLiteral("surah"), 0}, {QStringLiteral("ayah"), 0}};
    const sq::SqlRows rows = settled(db->rawQuery(QStringLiteral(
        "SELECT w.surah AS s, w.ayah AS a FROM waqafat_by_ayah w JOIN balagha_by_ayah b "
        "ON b.surah = w.surah AND b.ayah = w.ayah ORDER BY w.surah, w.ayah LIMIT 1")));
    if (rows.isEmpty())
        return {{QStringLiteral("surah"), 0}, {QStringLiteral("ayah"), 0}};
    const int surah = rows.first().value(u"s").toInt();
    const int hafs = rows.first().value(u"a").toInt();
    return {{QStringLiteral("surah"), surah},
            {QStringLiteral("ayah"), sq::qalunAyahNumbersForTafsir(surah, hafs).value(0, hafs)}};
}

// The first ayah (Qalun) of a Hafs ayah that the study database gives abrogation notes, and
// rulings, alone.
QVariantMap nasekhAyahOf()
{
    const std::optional<sq::Database> db = settled(sq::VererivoruDb::instance().database());
    if (!db)
        return {{QStringLiteral("surah"), 0}, {QStringLiteral("ayah"), 0}};
    const sq::SqlRows rows = settled(db->rawQuery(QStringLiteral(
        "SELECT n.surah AS s, n.ayah AS a FROM nasekh n JOIN ahkam_by_ayah h ON h.surah = n.surah AND h.ayah = n.ayah "
        "ORDER BY n.surah, n.ayah")));
    for (const sq::SqlRow& row : rows) {
        const int surah = row.value(u"s").toInt();
        const int hafs = row.value(u"a").toInt();
        const QList<int> qalun = sq::qalunAyahNumbersForTafsir(surah, hafs);
        if (qalun.size() == 1 && sq::wordAyahNumbersForQalun(surah, qalun.first()) == QList<int>{hafs})
            return {{QStringLiteral("surah"), surah}, {QStringLiteral("ayah"), qalun.first()}};
    }
    return {{QStringLiteral("surah"), 0}, {QStringLiteral("ayah"), 0}};
}

// The sample assets' JSON, decoded as the readers decode it.
sq::JsonValue sampleAsset(const char* key)
{
    const QString k = QString::fromLatin1(key);
    try {
        return sq::JsonAsset::decode(k, sq::AssetBundle::read(k));
    } catch (...) {
        return {};
    }
}

// The first ayah (Qalun) after 2:196 that the sample assets give reasons of revelation,
// similar ayahs, graded glossary entries and ten-readings rows. (The reader's test screen on
// the first pages did not open its tray when the test files ran together.)
QVariantMap assetAyah()
{
    const sq::JsonValue asbab = sampleAsset("assets/data/quran_asbab_al_nuzool.json");
    const sq::JsonValue similar = sampleAsset("assets/data/mutashabihat.json");
    const sq::JsonValue nuzha = sampleAsset("assets/data/nuzha_ghilman.json.br");
    const sq::JsonValue readings = sampleAsset("assets/data/word_readings.json.gz");
    const sq::JsonArray* entries = asbab["entries"].toArray();
    if (!entries)
        return {{QStringLiteral("surah"), 0}, {QStringLiteral("ayah"), 0}};
    for (const sq::JsonValue& entry : *entries) {
        const int surah = entry.intAt("s").value_or(0);
        for (const sq::JsonValue& a : *entry["a"].toArray()) {
            const int hafs = a.toInt().value_or(0);
            const QString key = QString::number(surah) + u':' + QString::number(hafs);
            const int qalun = sq::qalunAyahNumbersForTafsir(surah, hafs).value(0, 0);
            const QString qalunKey = QString::number(surah) + u':' + QString::number(qalun);
            if (std::pair(surah, qalun) > std::pair(2, 196) && similar.contains(key) && nuzha["ayahs"].contains(key) && readings["ayahs"].contains(qalunKey)
                && sq::wordAyahNumbersForQalun(surah, qalun).contains(hafs))
                return {{QStringLiteral("surah"), surah}, {QStringLiteral("ayah"), qalun}};
        }
    }
    return {{QStringLiteral("surah"), 0}, {QStringLiteral("ayah"), 0}};
}

// The first memorisation group's first marked word, with the group's place count.
QVariantMap groupWord()
{
    const sq::JsonValue tanzil = sampleAsset("assets/data/tanzilat.json.gz");
    const sq::JsonValue& place = tanzil["groups"][0]["p"][0];
    return {{QStringLiteral("surah"), place.intAt(1).value_or(0)},
            {QStringLiteral("ayah"), place[6].intAt(0).value_or(0)},
            {QStringLiteral("word"), place[6].intAt(1).value_or(0)},
            {QStringLiteral("places"), int(tanzil["groups"][0]["p"].size())}};
}

// What a test file sets before it creates a screen: the ayah the reader's screen selects, the
// ayah the study data's screen reads.
class StudyQmlHooks : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // The tafsir book the trays remember ("" for none).
    Q_INVOKABLE QString rememberedTafsir() const
    {
        return sq::Preferences::instance().getString(QStringLiteral("tafsir_last_book")).value_or(QString());
    }
    Q_INVOKABLE void select(int surah, int ayah)
    {
        qputenv("SQ_GALLERY_SELECT", QStringLiteral("%1:%2").arg(surah).arg(ayah).toUtf8());
    }
    Q_INVOKABLE void selectText(const QString& selection) { qputenv("SQ_GALLERY_SELECT", selection.toUtf8()); }
    // The tool card the next tray opens on ("" for the first card), as the tray remembers none.
    Q_INVOKABLE void openOnCard(const QString& tool)
    {
        sq::AyahTrayCards::resetForTesting();
        qputenv("SQ_GALLERY_CARD", tool.toUtf8());
    }
    // The study packs' content host: the sample server's content folder when `live`, else an
    // address nothing answers.
    Q_INVOKABLE void servePacks(bool live)
    {
        static sq::testing::LoopbackHttpServer* server = [] {
            auto* s = new sq::testing::LoopbackHttpServer;
            s->setFallback(sq::testing::LoopbackHttpServer::folderHandler(
                qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR") + QStringLiteral("/sample_server/content")));
            return s;
        }();
        sq::setStudyPackContentHost(live ? server->url(QString()) : QUrl(QStringLiteral("http://127.0.0.1:1")));
    }
    // The word-info pack's state: {installed, progress (-1: none), failed}.
    Q_INVOKABLE QVariantMap packState() const
    {
        const sq::WordInfoPackState s = sq::DownloadableWordInfoPack::instance().state();
        return {{QStringLiteral("installed"), s.installed},
                {QStringLiteral("progress"), s.progress.value_or(-1.0)},
                {QStringLiteral("failed"), s.failed}};
    }
    Q_INVOKABLE void consoleAyah(int surah, int ayah)
    {
        qputenv("SQ_GALLERY_AYAH", QStringLiteral("%1:%2").arg(surah).arg(ayah).toUtf8());
    }
    // The screens pushed over the shell since the last clear: {file, component, properties};
    // and the light taps given meanwhile.
    Q_INVOKABLE void setDark(bool dark) { sq::publishGalleryPalette(dark); }
    Q_INVOKABLE QVariantList pushed() const { return m_pushed; }
    Q_INVOKABLE int lightTaps() const { return m_lightTaps; }
    Q_INVOKABLE void clearPushed()
    {
        m_pushed.clear();
        m_lightTaps = 0;
    }
    void record(const QQmlComponent* screen, const QVariantMap& properties)
    {
        m_pushed.append(QVariantMap{{QStringLiteral("file"), screen ? screen->url().fileName() : QString()},
                                    {QStringLiteral("component"), QVariant::fromValue(const_cast<QQmlComponent*>(screen))},
                                    {QStringLiteral("properties"), properties}});
    }
    void tap(sq::HapticKind kind)
    {
        if (kind == sq::HapticKind::LightImpact)
            ++m_lightTaps;
    }

private:
    QVariantList m_pushed;
    int m_lightTaps = 0;
};

} // namespace

void sqQuickTestSetup(QQmlEngine* engine)
{
    const QString assets = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
    if (qEnvironmentVariable("SQ_ASSET_DIR").isEmpty())
        qputenv("SQ_ASSET_DIR", assets.toUtf8());
    qputenv("SQ_GALLERY_AYAH", "2:196");
    // Once for the whole run (this runs for each test file).
    static bool installed = false;
    static QVariantMap ayah;
    static QVariantMap assetsAyah;
    static QVariantMap group;
    static QVariantMap nasekh;
    if (!installed) {
        installed = true;
        static QTemporaryDir folders;
        sq::AppFolders::setOverrideRoot(folders.path());
        sq::Preferences::installForTesting(std::make_unique<sq::MemoryPreferenceStore>());
        sq::QuranNotesRepository::installSharedForTesting(
            std::make_unique<sq::QuranNotesRepository>(QStringLiteral(":memory:")));
        sq::TrayTools::setMode(sq::TrayMode::Full);
        sq::registerStudyServices(sq::ServiceRegistry::global());
        if (!assets.isEmpty()) {
            ayah = studyAyah();
            assetsAyah = assetAyah();
            group = groupWord();
            nasekh = nasekhAyahOf();
        }
    }
    qputenv("SQ_GALLERY_SELECT", "2:196");
    auto* hooks = new StudyQmlHooks(engine);
    engine->rootContext()->setContextProperty(QStringLiteral("studyHooks"), hooks);
    // A navigation that records what the study screens push, and the taps given.
    sq::ShellNavigation::setScreenNavigator({[hooks](QQmlComponent* screen, const QVariantMap& properties) {
                                                 hooks->record(screen, properties);
                                                 return true;
                                             },
                                             [] { return true; }});
    sq::Haptics::setSink([hooks](sq::HapticKind kind) { hooks->tap(kind); });
    engine->rootContext()->setContextProperty(QStringLiteral("studyAyah"), ayah);
    engine->rootContext()->setContextProperty(QStringLiteral("assetAyah"), assetsAyah);
    engine->rootContext()->setContextProperty(QStringLiteral("groupWord"), group);
    engine->rootContext()->setContextProperty(QStringLiteral("nasekhAyah"), nasekh);
    engine->rootContext()->setContextProperty(QStringLiteral("sampleAssets"),
                                              !assets.isEmpty() && QDir(assets).exists(QStringLiteral("assets/data")));
    engine->rootContext()->setContextProperty(QStringLiteral("testOutputDir"),
                                              qEnvironmentVariable("SQ_TEST_OUTPUT_DIR", QDir::tempPath()));
}

#include "study_qml_setup.moc"
