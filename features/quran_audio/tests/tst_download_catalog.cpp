// The download controller's voices over a real store and two loopback catalogue servers: a
// start without network, the merge rules of a refresh, a selection that vanished, a saved
// selection moved to its timed twin, and the leftover offer (once, never the selected voice).

#include "core/async/clock.h"
#include "core/net/qt_http_client.h"
#include "core/net/testing/fake_http_client.h"
#include "core/prefs/preference_store.h"
#include "features/quran_audio/cache/local_quran_audio_cache_store.h"
#include "features/quran_audio/downloads/quran_audio_download_controller.h"
#include "features/quran_audio/player/listening_hints.h"
#include "features/quran_audio/tests/download_test_support.h"
#include "packages/quran_audio/quran_audio_catalog.h"
#include "packages/quran_audio/quran_audio_source_provider.h"
#include "packages/quran_audio/word_timing.h"
#include "tests/support/loopback_http_server.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QPromise>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace sq;
using namespace sq::download_testing;
using sq::testing::HttpReply;
using sq::testing::LoopbackHttpServer;

namespace {

// old_pub is in the provider before each test, pub_a comes from the public server and own_b from
// the maker's. Every test on refreshing is about which of these three remain.
const QString kOldPublic = QStringLiteral("old_pub");
const QString kPublicA = QStringLiteral("pub_a");
const QString kOwnB = QStringLiteral("own_b");
const QString kTwinPlain = QStringLiteral("twin_plain");
const QString kTwinTimed = QStringLiteral("twin_timed");
// Both twins carry this name. Other voices get one made from their id, so they do not pair up by
// accident.
const QString kTwinName = QStringLiteral("صوت التوأم");

// One reciter with one edition named by its slug.
QByteArray catalogOf(const QString& slug, const QString& name, const QByteArray& extra = {})
{
    // Builds the JSON by hand without escaping, so names must hold no quotes or backslashes. The
    // extra part goes in after the reciters array and has to begin with its own comma. Both
    // servers send the same numeric ids, so only the slug keeps their voices apart.
    return "{\"reciters\":[{\"id\":7,\"name\":\"" + name.toUtf8() + "\",\"moshaf\":[{\"id\":900,\"slug\":\""
           + slug.toUtf8() + "\",\"name\":\"قالون عن نافع\",\"server\":\"https://audio.example/" + slug.toUtf8()
           + "/\"}]}]" + extra + "}";
}

// Keeps the list's order; callers that compare sets sort the result first.
QStringList idsOf(const QList<Recitation>& list)
{
    QStringList ids;
    for (const Recitation& r : list)
        ids << r.id;
    return ids;
}

} // namespace

// init() and cleanup() run around each test and each data row, so the pointer members are rebuilt
// every time. The plain members live as long as the class instance and keep their contents between
// tests.
class TstDownloadCatalog : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root;
    std::unique_ptr<LoopbackHttpServer> m_public;
    std::unique_ptr<LoopbackHttpServer> m_own;
    // A real client, because the catalogue requests go to real loopback servers. The word
    // repository gets the fake client instead.
    std::unique_ptr<QtHttpClient> m_http;
    std::unique_ptr<LocalQuranAudioCacheStore> m_store;
    std::unique_ptr<QuranAudioSourceProvider> m_provider;
    FakeHttpClient m_fakeHttp;
    std::unique_ptr<DoreWordTimingRepository> m_words;
    NoTimings m_timings;
    // No test moves this clock forward, so nothing waited for here may depend on time passing on
    // it.
    ManualClock m_clock;
    MemoryPreferenceStore m_prefs;
    std::unique_ptr<QuranAudioDownloadController> m_controller;

    // A timed voice needs both the audio type and a timing read id, so the two are set together.
    Recitation voice(const QString& id, bool timed, const QString& name = {}) const
    {
        Recitation r;
        r.id = id;
        r.reciterId = id;
        r.riwayah = QStringLiteral("قالون عن نافع");
        r.arabicName = name.isEmpty() ? QStringLiteral("صوت ") + id : name;
        r.server = QStringLiteral("https://audio.example/%1/").arg(id);
        if (timed) {
            r.audioType = QuranAudioType::surahWithAyahTimestamps;
            r.timingReadId = 7;
        }
        return r;
    }

    // The controller works on the fixture's store, provider and word repository, and its callbacks
    // capture the fixture. It therefore has to go before them, as cleanup() sees to.
    std::unique_ptr<QuranAudioDownloadController> makeController()
    {
        QuranAudioDownloadController::Options options;
        options.clock = &m_clock;
        // With no delays listed there is no retry to wait for.
        options.transfer.retryDelaysMs = {};
        // There is no playback service in these tests; the controller has to manage with null.
        options.playback = [] { return nullptr; };
        options.preferences = [this] { return &m_prefs; };
        options.applyPortraits = false;
        options.http = m_http.get();
        options.publicRecitationApi = m_public->url();
        options.audioServer = m_own->url();
        return std::make_unique<QuranAudioDownloadController>(*m_store, m_timings, *m_provider, *m_words,
                                                              std::move(options));
    }

    // Sets what each server says to the next refresh; a server that is "down" still answers, with
    // status 503. Call it before the controller starts or refreshes.
    void serveCatalogues(bool publicUp, bool ownUp)
    {
        if (publicUp) {
            m_public->setReply("/api/v3/reciters", HttpReply::ok(catalogOf(kPublicA, QStringLiteral("صوت عام")),
                                                                 "application/json"));
            // The public side has a second list, the timing reads. It is answered empty, so pub_a
            // gets no timings from it.
            m_public->setReply("/api/v3/ayat_timing/reads", HttpReply::ok("{\"reads\":[]}", "application/json"));
        } else {
            m_public->setReply("/api/v3/reciters", HttpReply::withStatus(503));
        }
        // Both servers use the same path and differ only in their base address. The ranking names
        // own_b literally and must change together with kOwnB.
        if (ownUp)
            m_own->setReply("/api/v3/reciters", HttpReply::ok(catalogOf(kOwnB, QStringLiteral("صوت خاص"),
                                                                        ",\"ranking\":{\"popular\":[\"own_b\"]}"),
                                                              "application/json"));
        else
            m_own->setReply("/api/v3/reciters", HttpReply::withStatus(503));
    }

    QString catalogFile() const { return m_root + QStringLiteral("/catalog.json"); }

    // A superseded untimed voice, its timed twin of the same name, and recordings of the
    // untimed one on the device.
    void putTwins()
    {
        m_provider->mergeRecitations({voice(kTwinPlain, false, kTwinName), voice(kTwinTimed, true, kTwinName)});
        ReciterRanking ranking;
        // Hiding the untimed voice in the ranking is what marks it as superseded. Tests that use
        // the twins keep both servers down, since the maker's reply would bring a ranking of its
        // own.
        ranking.hidden.insert(kTwinPlain);
        m_provider->setRanking(ranking);
        putFile(m_root + u'/' + kTwinPlain + QStringLiteral("/001.mp3"), surahBytes(1));
    }

    // Bootstrapping and the catalogue refresh end separately, so both are waited for. Otherwise a
    // test could look at the voices while the refresh is still changing them. Tests that call
    // refreshCatalog() themselves leave this out and so have just their own refresh to count.
    void startController()
    {
        m_controller = makeController();
        m_controller->onInit();
        QVERIFY(settledWithin(m_controller->bootstrapped()));
        QTRY_VERIFY_WITH_TIMEOUT(!m_controller->catalogRefreshing(), 20000);
    }

    QString folderOf(const QString& id) const { return m_root + u'/' + id; }

private slots:
    // Builds from the bottom up: the store on the folder, the provider on the store, the word
    // repository on the provider. The controller is left to the tests, which first set files,
    // preferences and replies.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_root = m_dir->filePath(QStringLiteral("quran_audio"));
        m_public = std::make_unique<LoopbackHttpServer>();
        m_own = std::make_unique<LoopbackHttpServer>();
        m_http = std::make_unique<QtHttpClient>();
        m_store = std::make_unique<LocalQuranAudioCacheStore>(m_root);
        m_provider = std::make_unique<QuranAudioSourceProvider>(*m_store);
        m_provider->mergeRecitations({voice(kOldPublic, false)});
        m_words = std::make_unique<DoreWordTimingRepository>(*m_provider, m_fakeHttp,
                                                             QUrl(QStringLiteral("https://words.example")), 20000);
        // The preferences are a plain member, so a selection or an answered offer from the
        // previous test would still be in them.
        m_prefs.clear();
    }

    // Closes the controller first, then releases everything in the reverse of the order in which
    // it was built. The folder goes last, once the store that uses it is gone. The controller may
    // be null if a test failed before making one.
    void cleanup()
    {
        if (m_controller)
            m_controller->onClose();
        m_controller.reset();
        m_words.reset();
        m_provider.reset();
        m_store.reset();
        m_http.reset();
        m_own.reset();
        m_public.reset();
        m_dir.reset();
    }

    // Without network the voices come from the saved catalogue and the downloaded voices'
    // records; the refresh ends offline with the short message and writes nothing.
    void aStartWithoutNetworkUsesWhatTheDeviceHas()
    {
        // saved_a is in the catalogue file alone and kept_b in a recitation record alone, so
        // finding both proves that the two places are read.
        QVERIFY(settledWithin(m_store->writeCatalog({voice(QStringLiteral("saved_a"), false)})));
        QVERIFY(settledWithin(m_store->writeRecitationRecord(voice(QStringLiteral("kept_b"), true))));
        putFile(folderOf(QStringLiteral("kept_b")) + QStringLiteral("/001.mp3"), surahBytes(1)); // records count with audio
        // Empty if the file cannot be read, which the next check catches; otherwise the comparison
        // at the end could pass on two empty contents.
        const QByteArray savedCatalog = [this] {
            QFile file(catalogFile());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        QVERIFY(!savedCatalog.isEmpty());
        serveCatalogues(false, false);
        startController();
        QVERIFY(m_provider->recitationOrNull(QStringLiteral("saved_a")));
        QVERIFY(m_provider->recitationOrNull(QStringLiteral("kept_b")));
        QVERIFY(idsOf(m_controller->recitations()).contains(QStringLiteral("kept_b")));
        QVERIFY(m_controller->catalogOffline());
        QCOMPARE(m_controller->catalogError(), std::optional<QString>(download_queue_messages::kCatalogUnreachable));
        QFile file(catalogFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Compared byte by byte, so writing the same voices again in another form would fail too.
        QCOMPARE(file.readAll(), savedCatalog);
    }

    // Both answer: the public list replaces the old one, the maker's entries are merged over
    // it. One alone is merged and removes nothing. Neither: offline, nothing changed or saved.
    void aRefreshMergesByItsRules_data()
    {
        QTest::addColumn<bool>("publicUp");
        QTest::addColumn<bool>("ownUp");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<bool>("error");
        // The expected ids must be written in sorted order, since the test sorts what it finds.
        // old_pub is absent from this row only.
        QTest::newRow("both") << true << true << QStringList{kOwnB, kPublicA} << false; // sorted
        QTest::newRow("public only") << true << false << QStringList{kOldPublic, kPublicA} << false;
        // An error without being offline: the message depends on the public list alone, while
        // offline means that neither server answered.
        QTest::newRow("maker's only") << false << true << QStringList{kOldPublic, kOwnB} << true;
        QTest::newRow("neither") << false << false << QStringList{kOldPublic} << true;
    }
    void aRefreshMergesByItsRules()
    {
        QFETCH(bool, publicUp);
        QFETCH(bool, ownUp);
        QFETCH(QStringList, ids);
        QFETCH(bool, error);
        serveCatalogues(publicUp, ownUp);
        // Without onInit() there is no refresh at start, so the one asked for next is the only
        // one. The request count at the end relies on this.
        m_controller = makeController();
        QVERIFY(settledWithin(m_controller->refreshCatalog()));
        QStringList known = idsOf(m_provider->recitations());
        known.sort();
        QCOMPARE(known, ids);
        const bool offline = !publicUp && !ownUp;
        QCOMPARE(m_controller->catalogOffline(), offline);
        QCOMPARE(m_controller->catalogError().has_value(), error);
        if (error)
            QCOMPARE(*m_controller->catalogError(), download_queue_messages::kCatalogUnreachable);
        QVERIFY(!m_controller->catalogRefreshing());
        // Waited for because the file may be written after the refresh has ended. With neither
        // server up there must be no file, as the folder is new for each row.
        QTRY_COMPARE(QFileInfo::exists(catalogFile()), !offline);
        if (ownUp) {
            QCOMPARE(m_provider->recitationOrNull(kOwnB)->source, QuranAudioCatalog::kOwnSource);
            // own_b is first because the maker's reply ranks it as popular; by id alone pub_a
            // would not show the difference.
            QCOMPARE(m_controller->recitations().first().id, kOwnB); // its ranking came with it
        }
        QCOMPARE(m_public->requests().first().query, QByteArray("language=ar&rewaya=5"));
        QCOMPARE(m_own->requestCount("/api/v3/reciters"), 1);
    }

    // A selected voice the new catalogue no longer holds gives way to the first voice shown,
    // without being saved as the choice.
    void aVanishedSelectionGivesWayToTheFirst()
    {
        // Both have to answer: a single catalogue removes nothing, and the old voice would stay
        // selected.
        serveCatalogues(true, true);
        m_controller = makeController();
        QVERIFY(settledWithin(m_controller->selectReciter(kOldPublic, false)));
        QCOMPARE(m_controller->selectedReciterId(), kOldPublic);
        QVERIFY(settledWithin(m_controller->refreshCatalog()));
        QVERIFY(!m_provider->recitationOrNull(kOldPublic));
        QCOMPARE(m_controller->selectedReciterId(), m_controller->recitations().first().id);
        // Selecting old_pub had saved it, and the fallback leaves that value alone. The saved
        // choice and the selected voice differ from here on.
        QCOMPARE(m_prefs.getString(QStringLiteral("quran_reciter_id")), std::optional<QString>(kOldPublic));
    }

    // A saved untimed voice that a timed one of the same reciter supersedes is moved to the
    // timed one, and the preference is rewritten.
    void aSavedSelectionMovesToItsTimedTwin()
    {
        putTwins();
        // Saved before the start, because the controller reads the preference while it starts.
        m_prefs.setString(QStringLiteral("quran_reciter_id"), kTwinPlain);
        serveCatalogues(false, false);
        startController();
        // The move may come after the start has settled, so it is polled.
        QTRY_COMPARE(m_controller->selectedReciterId(), kTwinTimed);
        QCOMPARE(m_prefs.getString(QStringLiteral("quran_reciter_id")), std::optional<QString>(kTwinTimed));
    }

    // The superseded voice's recordings are offered once: kept or deleted, never again. The
    // deletion goes through the store and removes the whole folder.
    void leftoverRecordingsAreOfferedOnce_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::newRow("kept") << true;
        QTest::newRow("deleted") << false;
    }
    void leftoverRecordingsAreOfferedOnce()
    {
        QFETCH(bool, keep);
        putTwins();
        // With the timed twin as the choice, the untimed voice is free to be offered.
        m_prefs.setString(QStringLiteral("quran_reciter_id"), kTwinTimed);
        serveCatalogues(false, false);
        startController();
        QTRY_VERIFY(m_controller->leftoverOffer());
        // Copied, because either answer clears the controller's offer.
        const LeftoverRecordings offer = *m_controller->leftoverOffer();
        QCOMPARE(offer.reciterId, kTwinPlain);
        QCOMPARE(offer.label, kTwinName);
        QCOMPARE(offer.bytes, qint64(surahBytes(1).size()));
        if (keep)
            m_controller->keepLeftoverRecordings();
        else
            QVERIFY(settledWithin(m_controller->deleteLeftoverRecordings()));
        QVERIFY(!m_controller->leftoverOffer());
        QCOMPARE(QFileInfo::exists(folderOf(kTwinPlain)), keep);
        // The id is noted for both answers, and this list is what prevents a second offer.
        QCOMPARE(m_prefs.getStringList(QStringLiteral("quran_audio_leftover_recordings_asked")),
                 std::optional<QStringList>(QStringList{kTwinPlain}));
        if (!keep)
            putFile(folderOf(kTwinPlain) + QStringLiteral("/002.mp3"), surahBytes(2)); // downloaded again
        // In both rows there is a recording to find again by now, so only the noted id can keep
        // the offer away. Without the new file the deleted row would pass merely for lack of
        // recordings.
        QVERIFY(settledWithin(m_controller->findLeftoverRecordings()));
        QVERIFY(!m_controller->leftoverOffer());
    }

    // The reader's offer: it asks with the size in megabytes and the voice's label, deletes or
    // keeps by the answer, never asks twice at once, and asks nothing without leftovers.
    void theReadersOfferAsksThenDeletesOrKeeps_data()
    {
        QTest::addColumn<bool>("remove");
        QTest::newRow("delete") << true;
        QTest::newRow("keep") << false;
    }
    void theReadersOfferAsksThenDeletesOrKeeps()
    {
        QFETCH(bool, remove);
        putTwins();
        m_prefs.setString(QStringLiteral("quran_reciter_id"), kTwinTimed);
        serveCatalogues(false, false);
        startController();
        QTRY_VERIFY(m_controller->leftoverOffer());
        QStringList asked;
        int deleted = 0;
        // Stands for the user's answer: the question stays open until the test finishes the
        // promise. It is shared because the callback holds it too.
        auto answer = std::make_shared<QPromise<bool>>();
        answer->start();
        const auto confirm = [&asked, answer](const QString& megabytes, const QString& reciter) {
            asked << megabytes + u' ' + reciter;
            return answer->future();
        };
        QFuture<void> offer = maybeOfferLeftoverRecordingsCleanup(m_controller.get(), confirm, [&deleted] { ++deleted; });
        // The question is asked before the call returns, so no wait is needed. The text is the
        // size in whole megabytes followed by the voice's name.
        QCOMPARE(asked, QStringList{QStringLiteral("1 ") + kTwinName});
        // Open: a second offer asks nothing.
        QVERIFY(settledWithin(maybeOfferLeftoverRecordingsCleanup(m_controller.get(), confirm, {})));
        // The first question is still unanswered, and the second call has finished without asking.
        QCOMPARE(asked.size(), 1);
        answer->addResult(remove);
        answer->finish();
        QVERIFY(settledWithin(offer));
        // The callback runs for a deletion only, not when the recordings are kept.
        QCOMPARE(deleted, remove ? 1 : 0);
        QVERIFY(!m_controller->leftoverOffer());
        QCOMPARE(QFileInfo::exists(folderOf(kTwinPlain)), !remove);
        // The mark of an open question is not tied to one controller, so one left set would
        // silence the offers of later tests.
        QVERIFY(!LeftoverRecordingsOffer::open());
        // Nothing left: nothing asked; nor without a controller.
        QVERIFY(settledWithin(maybeOfferLeftoverRecordingsCleanup(m_controller.get(), confirm, {})));
        QVERIFY(settledWithin(maybeOfferLeftoverRecordingsCleanup(nullptr, confirm, {})));
        // Still the first question only: neither an answered offer nor a null controller asks, and
        // both calls finish.
        QCOMPARE(asked.size(), 1);
    }

    // The selected voice's folder is never offered, and an offer made before the user chose
    // that voice deletes nothing.
    void theSelectedVoiceKeepsItsRecordings()
    {
        putTwins();
        m_prefs.setString(QStringLiteral("quran_reciter_id"), kTwinTimed);
        serveCatalogues(false, false);
        startController();
        QTRY_VERIFY(m_controller->leftoverOffer());
        // The offer is already there when its voice becomes the selected one. The deletion has to
        // look at the selection again at that moment, not rely on what held when the offer was
        // made.
        QVERIFY(settledWithin(m_controller->selectReciter(kTwinPlain, false)));
        QVERIFY(settledWithin(m_controller->deleteLeftoverRecordings()));
        QVERIFY(QFileInfo::exists(folderOf(kTwinPlain) + QStringLiteral("/001.mp3")));

        // Empties the list of answered offers, so that the selection alone has to keep the voice
        // from being offered again.
        m_prefs.setStringList(QStringLiteral("quran_audio_leftover_recordings_asked"), {});
        QVERIFY(settledWithin(m_controller->findLeftoverRecordings()));
        QVERIFY(!m_controller->leftoverOffer());
    }
};

QTEST_MAIN(TstDownloadCatalog)
#include "tst_download_catalog.moc"
