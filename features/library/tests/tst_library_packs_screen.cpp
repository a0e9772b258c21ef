/*
 * Drives the packs screen's state object through downloads, a selection and a removal, with real
 * HTTP requests to a local server and files in a temporary folder. The fixture connects the
 * server, the client, the pack store and the translation repository, and each test hands the last
 * two to a fresh state object before completing it. Loading, downloads and removal finish
 * asynchronously, so the tests wait on them with timeouts, while a selection is checked straight
 * after the call.
 */
#include "core/compression/compression.h"
#include "core/net/qt_http_client.h"
#include "core/numerals/numerals.h"
#include "core/prefs/preference_store.h"
#include "data/library_packs/library_packs.h"
#include "data/study/quran_translation_repository.h"
#include "features/library/library_packs_screen_state.h"
#include "tests/support/loopback_http_server.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;
using namespace Qt::Literals::StringLiterals;
using sq::testing::HttpReply;
using sq::testing::LoopbackHttpServer;

// The packs screen's state over a loopback content service and a real pack store: the two
// sections, a download moving a pack to the device, a failed one's notice, the translation
// chosen and ticked, and the removal of the chosen translation, which gives the tray back the
// built-in translation before the pack goes.

namespace {

// Owns what the pack store's ports refer to. The destructor body clears the installed store before
// any member is destroyed, so the server and client are still alive then. Members go in reverse
// order, so the translation repository goes before the preferences it points to.
struct PacksFixture
{
    QTemporaryDir dir;
    LoopbackHttpServer server;
    QtHttpClient http;
    LibraryPacks* packs = nullptr;
    MemoryPreferenceStore prefs;
    std::unique_ptr<QuranTranslationRepository> translations;

    PacksFixture()
    {
        // The numeral setting is global, and the expected size text below is in Western digits.
        setNumeralsUseEastern(false);
        server.setReply("/vererivoru/translations/catalog.json",
                        HttpReply::ok(R"j([{"id":"tr_fr","title":"Français","translator":"مترجم","language_ar":"الفرنسية","bytes":500000},)j"
                                      R"j({"id":"tr_broken","title":"Broken","bytes":0}])j",
                                      "application/json"));
        // Only the first surah is served, yet the test expects this pack to be installed, so
        // surahs the server does not hold do not fail a download.
        server.setReply("/vererivoru/translations/tr_fr/001.json.br",
                        HttpReply::ok(brotliCompress(QByteArray(R"([[1,"Au nom de Dieu"]])"), 5)));
        // Not a surah file: the download stops at once.
        server.setReply("/vererivoru/translations/tr_broken/001.json.br", HttpReply::ok("not a surah file"));
        LibraryPacks::Ports ports;
        ports.http = [this]() -> HttpClient& { return http; };
        ports.host = [this] { return server.url(QString()); };
        ports.root = dir.filePath(u"library_packs"_s);
        auto owned = std::make_unique<LibraryPacks>(std::move(ports));
        // Taken before ownership moves to the installed store; valid only while that store stays
        // installed.
        packs = owned.get();
        LibraryPacks::installForTesting(std::move(owned));
        translations = std::make_unique<QuranTranslationRepository>(&prefs, TranslationPacks::library());
    }
    ~PacksFixture() { LibraryPacks::installForTesting(nullptr); }
};

QStringList idsOf(const QVariantList& rows)
{
    QStringList out;
    for (const QVariant& row : rows)
        out << row.toMap().value(u"id"_s).toString();
    return out;
}

} // namespace

class TestLibraryPacksScreen : public QObject
{
    Q_OBJECT

private slots:
    void translationsDownloadChooseAndRemove()
    {
        PacksFixture f;
        // Declared after the fixture, so it is destroyed first, while the stores it was given
        // still exist.
        LibraryPacksScreenState state;
        state.setKindName(u"translation"_s);
        state.setStores(f.packs, f.translations.get());
        // The kind and the stores are set before this call, and the next check expects loading to
        // have begun by the time it returns.
        state.componentComplete();
        QVERIFY(state.loading());
        QTRY_VERIFY_WITH_TIMEOUT(!state.loading(), 10000);
        QCOMPARE(state.title(), u"الترجمات"_s);
        QVERIFY(state.builtInTicked());
        QVERIFY(state.installedNote().isEmpty());
        QCOMPARE(idsOf(state.availableRows()), (QStringList{u"tr_fr"_s, u"tr_broken"_s}));
        // Language, translator and size in that order; 500000 / 1024 is 488.3, rounded up to 489.
        QCOMPARE(state.availableRows().first().toMap().value(u"detail"_s).toString(), u"الفرنسية · مترجم · 489 ك.ب"_s);

        // A download that fails says so, and the pack stays to download.
        QSignalSpy failed(&state, &LibraryPacksScreenState::downloadFailed);
        state.download(u"tr_broken"_s);
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 30000);
        QCOMPARE(failed.first().first().toString(), u"تعذّر تنزيل «Broken». تحقّق من الاتصال وأعد المحاولة."_s);

        state.download(u"tr_fr"_s);
        QTRY_COMPARE_WITH_TIMEOUT(idsOf(state.installedRows()), QStringList{u"tr_fr"_s}, 30000);
        QCOMPARE(idsOf(state.availableRows()), QStringList{u"tr_broken"_s});
        // Downloading a pack does not select it.
        QVERIFY(!state.installedRows().first().toMap().value(u"ticked"_s).toBool());

        // Choosing it moves the tick at once.
        state.selectTranslation(u"tr_fr"_s);
        QVERIFY(!state.builtInTicked());
        QVERIFY(state.installedRows().first().toMap().value(u"ticked"_s).toBool());
        QCOMPARE(f.prefs.getString(QuranTranslationRepository::kPreferenceKey), std::optional<QString>(u"tr_fr"_s));

        // Removing the chosen one gives back the built-in translation first.
        QStringList order;
        // The repository is asked at the moment the signal arrives, so the entry records what was
        // selected then; no pack means the built-in translation.
        connect(f.translations.get(), &QuranTranslationRepository::selectionChanged, &state,
                [&] { order << (f.translations->pack() ? u"select pack"_s : u"select built-in"_s); });
        connect(f.packs, &LibraryPacks::revisionChanged, &state, [&] { order << u"removed"_s; });
        state.remove(u"tr_fr"_s);
        QTRY_VERIFY_WITH_TIMEOUT(state.installedRows().isEmpty(), 10000);
        // Comparing the whole list also fails if either signal comes twice.
        QCOMPARE(order, (QStringList{u"select built-in"_s, u"removed"_s}));
        QVERIFY(state.builtInTicked());
        // The preference is cleared, not left naming a pack that is gone.
        QCOMPARE(f.prefs.getString(QuranTranslationRepository::kPreferenceKey), std::nullopt);
        QCOMPARE(idsOf(state.availableRows()), (QStringList{u"tr_fr"_s, u"tr_broken"_s}));
    }

    void tafsirWithoutACatalogue()
    {
        PacksFixture f;
        LibraryPacksScreenState state;
        // No kind is set here, so this also checks that the state starts out as the tafsir screen.
        // The fixture's server has no tafsir catalogue to offer.
        state.setStores(f.packs, f.translations.get());
        state.componentComplete();
        QTRY_VERIFY_WITH_TIMEOUT(!state.loading(), 10000);
        QCOMPARE(state.title(), u"مكتبة التفاسير"_s);
        QCOMPARE(state.installedNote(), QString::fromUtf8(LibraryPacksScreenState::kNoTafsirPacksText));
        QCOMPARE(state.availableNote(), QString::fromUtf8(LibraryPacksScreenState::kNoCatalogueText));
        // The tafsir screen chooses nothing.
        state.selectTranslation(u"tr_fr"_s);
        QCOMPARE(f.translations->pack(), std::nullopt);
    }
};

// Runs the tests under a core application without a GUI, which still gives the event loop the
// network replies and timed waits depend on.
QTEST_GUILESS_MAIN(TestLibraryPacksScreen)
#include "tst_library_packs_screen.moc"
