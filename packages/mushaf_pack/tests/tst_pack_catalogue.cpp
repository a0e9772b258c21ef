/*
 * Checks how a signed pack catalogue is fetched from several sources, verified, cached and read
 * into rows. Tests write the catalogue text by hand, sign it with the class's signer and serve it
 * with a ".sig" beside it, then call load() or cached() and compare the result with the cache
 * file. A catalogue counts only if its signature fits a given key and its text is well-formed; the
 * highest seq wins, and a cached copy gives way only to a greater one. init() removes the cache
 * folder, so a test that needs a cached catalogue plants it with cacheSigned(). The last tests
 * parse single rows and use no server.
 */
#include "packages/mushaf_pack/pack_catalogue.h"
#include "packages/mushaf_pack/testing/catalogue_signer.h"

#include "core/net/qt_http_client.h"
#include "tests/support/loopback_http_server.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

using namespace sq;
using sq::testing::CatalogueSigner;
using sq::testing::HttpReply;
using sq::testing::LoopbackHttpServer;

namespace {

// Serves both as the end of each source's URL and as the cache file's name.
const QString kCatalogueFile = QStringLiteral("catalogue.json");

// JSON written with single quotes, to keep the cases readable.
QByteArray quoted(const char* text)
{
    // Replaces every single quote, so a case's text cannot hold an apostrophe.
    return QByteArray(text).replace('\'', '"');
}

// Rows go in verbatim, which lets a case pass a faulty one. Without rows, seq 7 gives one patch
// row with the oid "patch-7"; the tampering tests depend on that name.
QByteArray catalogueText(qint64 seq, const QByteArray& rows = {})
{
    return "{\"seq\":" + QByteArray::number(seq) + ",\"packs\":[" +
           (rows.isEmpty() ? QByteArray(quoted("{'kind':'patch','oid':'patch-") + QByteArray::number(seq) + quoted("','seq':1}")) : rows) +
           "]}";
}

// The name is appended directly, so the folder has to end in a slash. Without a signature no
// ".sig" reply is set.
void serveCatalogue(LoopbackHttpServer& server, const QByteArray& folder, const QByteArray& bytes,
                    const std::optional<QByteArray>& signature)
{
    server.setReply(folder + kCatalogueFile.toUtf8(), HttpReply::ok(bytes, "application/json"));
    if (signature)
        server.setReply(folder + kCatalogueFile.toUtf8() + ".sig", HttpReply::ok(*signature));
}

// Waiting has to run the event loop, since client and server both live in this thread. QVERIFY
// cannot be used in a function that returns a value, hence qFatal.
std::optional<PackCatalogueResult> awaitCatalogue(QFuture<std::optional<PackCatalogueResult>> f)
{
    if (!QTest::qWaitFor([&] { return f.isFinished(); }, 20000))
        qFatal("the catalogue never finished");
    return f.result();
}

// A missing file and an empty one both give empty bytes, so tests that care check QFile::exists()
// as well.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void putFile(const QString& path, const QByteArray& bytes)
{
    // init() has removed the cache folder, so the parent has to be made first.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(bytes);
}

} // namespace

class TestPackCatalogue : public QObject
{
    Q_OBJECT

    CatalogueSigner m_signer;
    QTemporaryDir m_dir;
    std::unique_ptr<LoopbackHttpServer> m_server;
    std::unique_ptr<QtHttpClient> m_http;

    // Has to name the same folder "k" that the catalogues are built with, or the planted cache
    // would not be found.
    QString cachePath() const { return QDir(m_dir.filePath("k")).filePath(kCatalogueFile); }
    // Leaves the cache as a past load() would: the bytes with a signature over exactly those
    // bytes.
    void cacheSigned(const QByteArray& bytes)
    {
        putFile(cachePath(), bytes);
        putFile(cachePath() + ".sig", m_signer.sign(bytes));
    }
    PackSourceTable tableOf(const QStringList& folders) const
    {
        QStringList sources;
        for (const QString& f : folders)
            sources.append(m_server->url(f).toString());
        return PackSourceTable{kCatalogueFile, sources, {}};
    }
    // An empty key list means the signer's own key, so a catalogue with no key at all has to be
    // built directly.
    PackCatalogue catalogueOf(const QStringList& folders, QList<QByteArray> keys = {})
    {
        return PackCatalogue(tableOf(folders), m_dir.filePath("k"), *m_http,
                             keys.isEmpty() ? QList<QByteArray>{m_signer.publicKey()} : keys);
    }

private slots:
    void init()
    {
        QDir(m_dir.filePath("k")).removeRecursively();
        m_server = std::make_unique<LoopbackHttpServer>();
        m_http = std::make_unique<QtHttpClient>();
    }
    void cleanup()
    {
        m_http.reset();
        m_server.reset();
    }

    void noCatalogueNameOrNoKeyFetchesNothing()
    {
        PackCatalogue unnamed(PackSourceTable{{}, {m_server->url("/a/").toString()}, {}}, m_dir.filePath("k"), *m_http,
                              {m_signer.publicKey()});
        QCOMPARE(awaitCatalogue(unnamed.load()).has_value(), false);
        // Without a key nothing could be verified, so the sources are not asked, although this
        // table names one.
        PackCatalogue keyless(tableOf({"/a/"}), m_dir.filePath("k"), *m_http, {});
        QCOMPARE(awaitCatalogue(keyless.load()).has_value(), false);
        QCOMPARE(m_server->requests().size(), 0);
    }

    void newestSourceWinsAndIsCached()
    {
        const QByteArray five = catalogueText(5), seven = catalogueText(7);
        serveCatalogue(*m_server, "/a/", five, m_signer.sign(five));
        serveCatalogue(*m_server, "/b/", seven, m_signer.sign(seven));
        PackCatalogue catalogue = catalogueOf({"/a/", "/b/"});
        const auto result = awaitCatalogue(catalogue.load());
        QVERIFY(result);
        QCOMPARE(result->seq, 7);
        // The cache holds the served bytes unchanged; the signature covers bytes, so JSON written
        // anew might no longer match it.
        QCOMPARE(fileBytes(cachePath()), seven);
        // No partial file is left once the catalogue has been cached.
        QVERIFY(!QFile::exists(cachePath() + ".part"));
        QCOMPARE(awaitCatalogue(catalogue.cached())->seq, 7);
    }

    void onlyAStrictlyGreaterSeqReplacesTheCache_data()
    {
        QTest::addColumn<qint64>("fetchedSeq");
        QTest::addColumn<qint64>("resultSeq");
        QTest::newRow("equal keeps the cache") << qint64(5) << qint64(5);
        QTest::newRow("replayed older") << qint64(3) << qint64(5);
        QTest::newRow("newer") << qint64(6) << qint64(6);
    }

    void onlyAStrictlyGreaterSeqReplacesTheCache()
    {
        QFETCH(qint64, fetchedSeq);
        QFETCH(qint64, resultSeq);
        // The two oids differ so that a tie can be told apart: at seq 5 against 5 the number alone
        // would not show which catalogue was returned.
        const QByteArray cached = catalogueText(5, quoted("{'kind':'patch','oid':'cached'}"));
        cacheSigned(cached);
        const QByteArray fetched = catalogueText(fetchedSeq, quoted("{'kind':'patch','oid':'fetched'}"));
        serveCatalogue(*m_server, "/a/", fetched, m_signer.sign(fetched));
        const auto result = awaitCatalogue(catalogueOf({"/a/"}).load());
        QVERIFY(result);
        QCOMPARE(result->seq, resultSeq);
        // The cached seq is 5, so 5 and 3 give the cached row and leave the file alone, while 6
        // gives the fetched row and replaces it.
        QCOMPARE(result->patches.first().oid, fetchedSeq > 5 ? QString("fetched") : QString("cached"));
        QCOMPARE(fileBytes(cachePath()), fetchedSeq > 5 ? fetched : cached);
    }

    void unreachableSourcesGiveTheCache()
    {
        cacheSigned(catalogueText(4));
        serveCatalogue(*m_server, "/gone/", QByteArray(), std::nullopt);
        // Replaces the reply set just above, so this source answers with an error status.
        m_server->setReply("/gone/" + kCatalogueFile.toUtf8(), HttpReply::withStatus(503));
        // Built directly because tableOf() makes every source a URL of the test server, and one of
        // these has to be a port where no server is expected.
        PackCatalogue catalogue(PackSourceTable{kCatalogueFile, {"http://127.0.0.1:1/", m_server->url("/gone/").toString()}, {}},
                                m_dir.filePath("k"), *m_http, {m_signer.publicKey()});
        const auto result = awaitCatalogue(catalogue.load());
        QVERIFY(result);
        QCOMPARE(result->seq, 4);
    }

    void unverifiedOrUnreadableCataloguesAreAbsent_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("signing"); // 0 signed, 1 none, 2 tampered after signing, 3 another key, 4 65 bytes
        const QByteArray good = catalogueText(9);
        QTest::newRow("unsigned") << good << 1;
        QTest::newRow("tampered") << good << 2;
        QTest::newRow("another key's") << good << 3;
        QTest::newRow("long signature") << good << 4;
        // Correctly signed from here on, so these rows fail on their content. A seq has to be
        // written as an integer: 3.0 is refused, not rounded.
        QTest::newRow("seq 3.0") << QByteArray(quoted("{'seq':3.0,'packs':[]}")) << 0;
        // One faulty row makes the whole catalogue absent; the row is not just skipped.
        QTest::newRow("row seq 3.0") << catalogueText(9, quoted("{'kind':'patch','oid':'x','seq':3.0}")) << 0;
        QTest::newRow("pack row without id") << catalogueText(9, quoted("{'oid':'x'}")) << 0;
        QTest::newRow("row bytes as text") << catalogueText(9, quoted("{'kind':'patch','oid':'x','bytes':'12'}")) << 0;
        QTest::newRow("no packs") << QByteArray(quoted("{'seq':9}")) << 0;
        QTest::newRow("oid with ..") << catalogueText(9, quoted("{'kind':'patch','oid':'a..b'}")) << 0;
        QTest::newRow("oid with a slash") << catalogueText(9, quoted("{'kind':'patch','oid':'a/b'}")) << 0;
        QTest::newRow("oid too long") << catalogueText(9, quoted("{'kind':'patch','oid':'") + QByteArray(129, 'a') + "\"}") << 0;
        // Well-formed and signed; only its size is wrong, since the app text alone is 2097152
        // bytes.
        QTest::newRow("2 MiB body") << catalogueText(9, quoted("{'kind':'patch','oid':'x','app':'") + QByteArray(2 << 20, 'a') + "\"}")
                                    << 0;
    }

    void unverifiedOrUnreadableCataloguesAreAbsent()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, signing);
        std::optional<QByteArray> signature = m_signer.sign(bytes);
        QByteArray served = bytes;
        if (signing == 1)
            signature.reset();
        // Done after signing, and the length stays the same, so only the signature can show the
        // change.
        if (signing == 2)
            served.replace("patch-9", "patch-8");
        // A new signer has a key pair of its own: the signature is valid, but for a key the
        // catalogue was not given.
        if (signing == 3)
            signature = CatalogueSigner().sign(bytes);
        // The first 64 bytes are still a right signature, so this fails only if the length is
        // checked too.
        if (signing == 4)
            signature->append('x');
        serveCatalogue(*m_server, "/a/", served, signature);
        QCOMPARE(awaitCatalogue(catalogueOf({"/a/"}).load()).has_value(), false);
        // What was refused must not reach the cache either, where a later cached() would find it.
        QVERIFY(!QFile::exists(cachePath()));
    }

    void tamperedCacheIsAbsent()
    {
        const QByteArray bytes = catalogueText(5);
        cacheSigned(bytes);
        QCOMPARE(awaitCatalogue(catalogueOf({"/a/"}).cached())->seq, 5);
        QByteArray changed = bytes;
        // Rewrites only the catalogue and leaves its ".sig", so cached() has to verify again what
        // it reads from disk.
        putFile(cachePath(), changed.replace("patch-5", "patch-6"));
        QCOMPARE(awaitCatalogue(catalogueOf({"/a/"}).cached()).has_value(), false);
    }

    void rowsCarryEverySourceAndTheirDefaults()
    {
        const QStringList bases{"https://a.example/p/", "https://b.example/q/"};
        const PagePatchRow row = PagePatchRow::fromRow(JsonValue::parseOrThrow(quoted("{'kind':'patch','oid':'X'}")), bases);
        // Each source is a base followed by the oid, in the order of the bases; numbers the row
        // leaves out become 0.
        QCOMPARE(row, (PagePatchRow{"X", "", 0, 0, "", "", "", {"https://a.example/p/X", "https://b.example/q/X"}}));
        PackSourceTable table{kCatalogueFile, bases,
                              {JsonValue::parseOrThrow(quoted("{'kind':'patch','oid':'X','seq':2}")),
                               JsonValue::parseOrThrow(quoted("{'id':'warsh','oid':'W'}"))}};
        // The table holds a patch row and a pack row, and only the one of kind patch is returned.
        QCOMPARE(table.builtInPatches().size(), 1);
        QCOMPARE(table.builtInPatches().first().seq, 2);
    }

    void catalogueEntryWritesItsJson_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("defaults") << QByteArray(quoted("{'id':'a','oid':'o'}"))
                                  << QByteArray(quoted("{'id':'a','version':'0','url':'','bytes':0,'sha256':'','name_ar':'','riwaya_ar':'','pages':0,'total_ayahs':0}"));
        // The output order is the writer's own: rasm_ar comes before min_app_version in the row
        // and after it in the JSON. The three optional texts appear only when the row has them.
        QTest::newRow("soon and optional texts")
            << QByteArray(quoted("{'id':'a','oid':'o','status':'soon','rasm_ar':'ر','min_app_version':'2.1','pages':604}"))
            << QByteArray(quoted("{'id':'a','version':'0','url':'','bytes':0,'sha256':'','name_ar':'','riwaya_ar':'','pages':604,'total_ayahs':0,'status':'soon','min_app_version':'2.1','rasm_ar':'ر'}"));
    }

    void catalogueEntryWritesItsJson()
    {
        QFETCH(QByteArray, row);
        QFETCH(QByteArray, json);
        // Compared as bytes, so key order and spacing count too. No bases are passed, which is why
        // the url stays empty.
        QCOMPARE(CatalogueEntry::fromRow(JsonValue::parseOrThrow(row), {}).toJson().toJson(), json);
    }
};

QTEST_MAIN(TestPackCatalogue)
#include "tst_pack_catalogue.moc"
