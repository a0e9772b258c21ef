/*
 * Runs the pack store against a real HTTP client and a loopback server whose reply is set per
 * path, then reads the outcome back from the store's folder on disk. init() gives a test a new
 * server, a new client and no store folder, so a test can plant files before it builds its own
 * store. serve() decides what a source sends and entryFor() lists the same paths as the entry's
 * sources. Both work from m_pack, so size and digest agree unless a test changes one of them.
 * Results are checked through the returned future, the state cell, the files left behind and the
 * requests the server saw.
 */
#include "packages/mushaf_pack/mushaf_pack_store.h"
#include "packages/mushaf_pack/mushaf_pack_file.h"
#include "packages/mushaf_pack/testing/mushaf_pack_writer.h"

#include "core/net/qt_http_client.h"
#include "packages/mushaf_pack/tests/pack_test_files.h"
#include "tests/support/loopback_http_server.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

using namespace sq;
using sq::testing::HttpReply;
using sq::testing::LoopbackHttpServer;
using sq::testing::packTestAwait;
using sq::testing::packTestFileBytes;
using sq::testing::packTestPutFile;

namespace {

// Some tests spell this id out, as in "mushaf-pack:warsh" and "warsh.mushaf", so a change here has
// to be made there too.
const QString kStorePackId = QStringLiteral("warsh");

// Builds a well-formed pack with one member. Another size or fill, such as (1000, 'q'), gives a
// pack that still opens but is not the one the entry describes.
QByteArray storePackBytes(int memberBytes = 64 * 1024, char fill = 'p')
{
    sq::testing::MushafPackSpec spec;
    spec.manifest = JsonObject{{"oid", QStringLiteral("o-1")}};
    spec.members = {{QStringLiteral("assets/images/mushaf_libya/pages_svgz/003.svgz"), QByteArray(memberBytes, fill)}};
    return sq::testing::mushafPackBytes(spec);
}

// Gives 64 lower-case hex digits, the form in which digests are compared as text.
QString storeDigest(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// One source's reply, by kind.
enum class StoreSource { whole, noRanges, dropHalf, stallHalf, missing, longer };

} // namespace

// The QList<StoreSource> column of downloads_data() travels through QVariant, which needs the enum
// as a metatype. The macro specialises a Qt template, so it has to stand outside the anonymous
// namespace.
Q_DECLARE_METATYPE(StoreSource)

class TestMushafPackStore : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<LoopbackHttpServer> m_server;
    // Stores are locals of the test functions, so they are gone before cleanup() resets the client
    // they were given.
    std::unique_ptr<QtHttpClient> m_http;
    // No test changes it: the served bodies, the entry's size and digest and the expected file all
    // derive from this one value.
    QByteArray m_pack = storePackBytes();

    QString folder() const { return m_dir.filePath(QStringLiteral("store")); }
    // The installed pack's path. Its side files are this path plus a suffix, such as ".part" or
    // ".origin".
    QString packPath() const { return folder() + '/' + opaqueLocalName(kStorePackId); }
    // Sources keep the order of the paths. An empty digest means the right one, so a test that
    // wants a mismatch has to pass a non-empty text.
    CatalogueEntry entryFor(const QStringList& paths, const QString& digest = {})
    {
        CatalogueEntry entry;
        entry.id = kStorePackId;
        entry.bytes = m_pack.size();
        entry.sha256 = digest.isEmpty() ? storeDigest(m_pack) : digest;
        for (const QString& p : paths)
            entry.sources.append(m_server->url(p).toString());
        return entry;
    }
    // Starts from a complete reply and changes just what the kind needs. A second call for the
    // same path replaces the reply, which is how a slow source later becomes a good one.
    void serve(const QByteArray& path, StoreSource kind)
    {
        HttpReply reply = HttpReply::ok(m_pack);
        switch (kind) {
        case StoreSource::whole:
            break;
        case StoreSource::noRanges:
            // Such a server answers a Range request with a 200 and the whole body instead of a 206
            // and the rest.
            reply.acceptRanges = false;
            break;
        case StoreSource::dropHalf:
            // Has to be the same integer half that downloads_data() uses, because the next
            // request's expected Range starts at this byte.
            reply.dropAfterBytes = m_pack.size() / 2;
            break;
        case StoreSource::stallHalf:
            reply.stallAfterBytes = m_pack.size() / 2;
            break;
        case StoreSource::missing:
            reply = HttpReply::withStatus(404);
            break;
        case StoreSource::longer:
            // The entry still states m_pack.size(), so the body runs 100 bytes past what it
            // allows.
            reply = HttpReply::ok(m_pack + QByteArray(100, 'x'));
            break;
        }
        m_server->setReply(path, reply);
    }

private slots:
    // The temporary folder lives as long as the test object, so the store folder inside it has to
    // be removed for each test. Files put beside that folder, such as "sum", stay.
    void init()
    {
        QDir(folder()).removeRecursively();
        m_server = std::make_unique<LoopbackHttpServer>();
        m_http = std::make_unique<QtHttpClient>();
    }
    void cleanup()
    {
        // The client goes first, so it is no longer there when the server it talks to is taken
        // down.
        m_http.reset();
        m_server.reset();
    }

    void localNameIsTheDigestsHead()
    {
        // The name is the first 32 of the 64 hex digits, hashed from the id with a fixed prefix
        // and not from the bare id.
        QCOMPARE(opaqueLocalName(kStorePackId),
                 storeDigest(QByteArray("mushaf-pack:warsh")).left(32));
        MushafPackStore store(folder(), *m_http);
        QCOMPARE(packTestAwait(store.pathOf(kStorePackId)), packPath());
        QCOMPARE(packTestAwait(store.coverPathOf(kStorePackId)), folder() + "/c/" + opaqueLocalName(kStorePackId));
    }

    void checksumMatchesTheBytes()
    {
        // 3 MiB and 17 bytes is 3145745 bytes, so a hash that reads in blocks of a round size also
        // has to take in a short last read.
        const QByteArray bytes = QByteArray(3 * (1 << 20) + 17, 'z');
        packTestPutFile(m_dir.filePath("sum"), bytes);
        QCOMPARE(MushafPackStore::sha256OfFileSync(m_dir.filePath("sum")), storeDigest(bytes));
        // A file that is not there throws; it does not give an empty digest that a caller could go
        // on to compare.
        QVERIFY_THROWS_EXCEPTION(MushafPackError, MushafPackStore::sha256OfFileSync(m_dir.filePath("none")));
    }

    void downloads_data()
    {
        QTest::addColumn<int>("partBytes"); // -1: no partial file; -2: the pack's bytes plus one
        QTest::addColumn<QList<StoreSource>>("sources");
        QTest::addColumn<bool>("digestRight");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QList<QByteArray>>("ranges"); // each request's Range header, in order
        QTest::addColumn<bool>("partStays");

        const int half = int(m_pack.size() / 2);
        // An open-ended range from the first byte still lacking: with 5 bytes held, which are
        // bytes 0 to 4, it would read "bytes=5-".
        const QByteArray resume = "bytes=" + QByteArray::number(half) + '-';
        QTest::newRow("fresh download") << -1 << QList{StoreSource::whole} << true << true << QString()
                                        << QList<QByteArray>{""} << false;
        QTest::newRow("part longer than bytes starts over")
            << -2 << QList{StoreSource::whole} << true << true << QString() << QList<QByteArray>{""} << false;
        // Nothing is left to ask for, yet the file still goes through verifying before it is
        // installed.
        QTest::newRow("part of exactly bytes: no request")
            << int(m_pack.size()) << QList{StoreSource::whole} << true << true << QString() << QList<QByteArray>{} << false;
        // The part holds half, but the reply begins at byte 0. Appending it would give one and a
        // half packs, so the part has to be rewritten from its start.
        QTest::newRow("200 to a range rewrites from 0")
            << half << QList{StoreSource::noRanges} << true << true << QString() << QList<QByteArray>{resume} << false;
        // The second source continues the first one's part, so the installed file is joined from
        // two sources and the digest covers the whole.
        QTest::newRow("failing mid-body, then a 206")
            << -1 << QList{StoreSource::dropHalf, StoreSource::whole} << true << true << QString()
            << QList<QByteArray>{"", resume} << false;
        // The first source leaves half a pack, the second is asked for the rest and answers 404.
        // The part stays, so a later attempt can go on from there.
        QTest::newRow("a stall, then the last source failing")
            << -1 << QList{StoreSource::stallHalf, StoreSource::missing} << true << false << mushaf_pack_text::connection
            << QList<QByteArray>{"", resume} << true;
        // The second source would send the same bytes, but one request is expected: a complete
        // file with a wrong digest ends the attempt, and its part is deleted so that it is not
        // resumed.
        QTest::newRow("a bad digest stops the other sources")
            << -1 << QList{StoreSource::whole, StoreSource::whole} << false << false << mushaf_pack_text::corrupt
            << QList<QByteArray>{""} << false;
        // The oversized reply discards the part as well, so the second source is asked without a
        // Range and begins at byte 0.
        QTest::newRow("a body longer than bytes fails its source and its part")
            << half << QList{StoreSource::longer, StoreSource::whole} << true << true << QString()
            << QList<QByteArray>{resume, ""} << false;
        QTest::newRow("no source at all") << -1 << QList<StoreSource>{} << true << false << mushaf_pack_text::download
                                          << QList<QByteArray>{} << false;
    }

    // Plants the partial file, gives each source its own path and reply, runs ensure() once and
    // compares the state, the files and the requests with the row.
    void downloads()
    {
        QFETCH(int, partBytes);
        QFETCH(QList<StoreSource>, sources);
        QFETCH(bool, digestRight);
        QFETCH(bool, installed);
        QFETCH(QString, message);
        QFETCH(QList<QByteArray>, ranges);
        QFETCH(bool, partStays);

        const QString part = packPath() + ".part";
        // A value of -1 meets neither condition, so no part is planted.
        if (partBytes == -2)
            packTestPutFile(part, m_pack + 'x');
        else if (partBytes >= 0)
            packTestPutFile(part, m_pack.left(partBytes));
        QStringList paths;
        for (qsizetype i = 0; i < sources.size(); ++i) {
            // Gives "/s0/pack", "/s1/pack" and so on, so that two sources in one row can reply
            // differently.
            const QByteArray path = "/s" + QByteArray::number(i) + "/pack";
            serve(path, sources[i]);
            paths.append(QString::fromLatin1(path));
        }
        // A short stall limit only where a stall is the case: elsewhere a busy machine's pause
        // must not end a source.
        const int stallMs = sources.contains(StoreSource::stallHalf) ? 300 : 20000;
        MushafPackStore store(folder(), *m_http, {20000, stallMs, 0});
        QList<MushafPackStatus> seen;
        MushafPackStateCell& state = store.stateOf(kStorePackId);
        // Connected before ensure() is called, otherwise the first change could be missed and
        // seen.first() would not be the start of the run.
        connect(&state, &MushafPackStateCell::changed, this, [&] { seen.append(state.value().status); });

        // The wrong digest is 64 hex digits, well-formed like a real one, so the mismatch is found
        // by comparing it and not by its shape.
        const bool result = packTestAwait(store.ensure(entryFor(paths, digestRight ? QString() : QString(64, 'a'))));
        QCOMPARE(result, installed);
        QCOMPARE(state.value().status, installed ? MushafPackStatus::ready : MushafPackStatus::failed);
        QCOMPARE(state.value().message, message);
        // Holds even for the rows that send no request: the state passes through downloading
        // first.
        QCOMPARE(seen.first(), MushafPackStatus::downloading);
        if (installed) {
            QVERIFY(seen.contains(MushafPackStatus::verifying));
            QCOMPARE(packTestFileBytes(packPath()), m_pack);
        } else {
            QVERIFY(!QFile::exists(packPath()));
        }
        QList<QByteArray> asked;
        // Takes the requests to every path, so the comparison checks their number as well as their
        // ranges.
        for (const auto& request : m_server->requests())
            asked.append(request.header("Range"));
        QCOMPARE(asked, ranges);
        QCOMPARE(QFile::exists(part), partStays);
    }

    void cancelPausesAndResumesLater()
    {
        HttpReply slow = HttpReply::ok(m_pack);
        // At 1 KiB every 20 ms a body of 64 KiB takes about 1.3 seconds, which leaves time to
        // cancel while it is still arriving.
        slow.chunkBytes = 1024;
        slow.chunkIntervalMs = 20;
        m_server->setReply("/slow", slow);
        MushafPackStore store(folder(), *m_http);
        const QString part = packPath() + ".part";
        QFuture<bool> first = store.ensure(entryFor({"/slow"}));
        // Cancelling is only telling once bytes are on disk. A new QFileInfo for each poll avoids
        // reading a cached size.
        QVERIFY(QTest::qWaitFor([&] { return QFileInfo(part).size() > 0; }, 20000));
        packTestAwait(store.cancel(kStorePackId));
        // The future of cancel() must not finish before that of the download, and the cancelled
        // ensure() gives false, not an exception.
        QVERIFY(first.isFinished());
        QCOMPARE(first.result(), false);
        QCOMPARE(store.stateOf(kStorePackId).value().status, MushafPackStatus::paused);
        const qint64 kept = QFileInfo(part).size();
        QVERIFY(kept > 0 && kept < m_pack.size());

        serve("/slow", StoreSource::whole);
        QCOMPARE(packTestAwait(store.ensure(entryFor({"/slow"}))), true);
        // The resumed request starts at exactly the size the cancel left, so no byte is fetched
        // twice or skipped.
        QCOMPARE(m_server->requests().last().header("Range"), "bytes=" + QByteArray::number(kept) + '-');
        QCOMPARE(packTestFileBytes(packPath()), m_pack);
    }

    void twoEnsuresShareOneDownload()
    {
        serve("/pack", StoreSource::whole);
        MushafPackStore store(folder(), *m_http);
        // Both calls are made before either is awaited, so the second meets a download already
        // under way and has to join it.
        QFuture<bool> a = store.ensure(entryFor({"/pack"}));
        QFuture<bool> b = store.ensure(entryFor({"/pack"}));
        QCOMPARE(packTestAwait(a), true);
        QCOMPARE(packTestAwait(b), true);
        QCOMPARE(m_server->requestCount("/pack"), 1);
        // Installed now: no further request.
        QCOMPARE(packTestAwait(store.ensure(entryFor({"/pack"}))), true);
        QCOMPARE(m_server->requestCount("/pack"), 1);
    }

    void installedTest_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("origin"); // empty: none
        QTest::addColumn<bool>("installed");
        // A real pack, so only its size tells it from the one the entry describes.
        const QByteArray other = storePackBytes(1000, 'q');
        const QByteArray originRight = "{\"sha256\":\"" + storeDigest(m_pack).toLatin1() + "\"}";
        QTest::newRow("the pack itself") << m_pack << QByteArray() << true;
        // The size alone is not enough: the file also has to open as a pack.
        QTest::newRow("right size, not a pack") << QByteArray(m_pack.size(), 'x') << QByteArray() << false;
        QTest::newRow("other size, no origin") << other << QByteArray() << false;
        // Nothing hashes the file: a side file naming the entry's digest proves nothing.
        QTest::newRow("other size, matching origin") << other << originRight << false;
        QTest::newRow("other size, another origin") << other << QByteArray("{\"sha256\":\"ab\"}") << false;
        QTest::newRow("other size, unreadable origin") << other << QByteArray("{") << false;
        QTest::newRow("matching origin, not a pack") << QByteArray(50, 'x') << originRight << false;
    }

    void installedTest()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, origin);
        QFETCH(bool, installed);
        packTestPutFile(packPath(), file);
        if (!origin.isEmpty())
            packTestPutFile(packPath() + ".origin", origin);
        MushafPackStore store(folder(), *m_http);
        // The entry has no sources, so the answer can only come from the planted files. The call
        // also moves the state to ready or absent.
        QCOMPARE(packTestAwait(store.isInstalled(entryFor({}))), installed);
        QCOMPARE(store.stateOf(kStorePackId).value().status, installed ? MushafPackStatus::ready : MushafPackStatus::absent);
    }

    // A file of another size beside a matching ".origin" is downloaded again.
    void aWrongSizeWithAMatchingOriginDownloadsAgain()
    {
        serve("/pack", StoreSource::whole);
        packTestPutFile(packPath(), storePackBytes(1000, 'q'));
        packTestPutFile(packPath() + ".origin", "{\"sha256\":\"" + storeDigest(m_pack).toLatin1() + "\"}");
        MushafPackStore store(folder(), *m_http);
        QCOMPARE(packTestAwait(store.ensure(entryFor({"/pack"}))), true);
        // One request shows that the planted file was not taken as installed.
        QCOMPARE(m_server->requestCount("/pack"), 1);
        QCOMPARE(packTestFileBytes(packPath()), m_pack);
    }

    void removeDeletesEveryFile()
    {
        MushafPackStore store(folder(), *m_http);
        const QString path = packPath();
        // The contents are a single letter and not packs, so removal has to go by name and cannot
        // depend on opening the file.
        const QStringList files{path, path + ".part", path + ".dl", path + ".next", path + ".next.part",
                                path + ".next.sha256", path + ".origin", folder() + "/c/" + opaqueLocalName(kStorePackId)};
        for (const QString& f : files)
            packTestPutFile(f, "x");
        packTestAwait(store.remove(kStorePackId));
        for (const QString& f : files)
            QVERIFY2(!QFile::exists(f), qPrintable(f));
        QCOMPARE(store.stateOf(kStorePackId).value().status, MushafPackStatus::absent);
    }

    void legacyFilesAreRenamedOnce()
    {
        // Files named by plain id and ".mushaf" move to the hashed name and keep any further
        // suffix, as the ".origin" one shows.
        packTestPutFile(folder() + "/warsh.mushaf", m_pack);
        packTestPutFile(folder() + "/warsh.mushaf.origin", "{}");
        packTestPutFile(folder() + "/qaloon.mushaf.part", "half");
        packTestPutFile(folder() + "/notes.txt", "keep");
        // An existing file under the new name keeps the old one where it is.
        packTestPutFile(folder() + "/hafs.mushaf", "old");
        packTestPutFile(folder() + '/' + opaqueLocalName("hafs"), "new");
        MushafPackStore store(folder(), *m_http);
        // Awaiting directory() is what makes the renaming finish before the files are checked.
        QCOMPARE(packTestAwait(store.directory()), QDir(folder()).absolutePath());
        QCOMPARE(packTestFileBytes(packPath()), m_pack);
        QVERIFY(QFile::exists(packPath() + ".origin"));
        QVERIFY(!QFile::exists(folder() + "/warsh.mushaf"));
        QVERIFY(!QFile::exists(folder() + "/qaloon.mushaf.part"));
        QVERIFY(QFile::exists(folder() + "/notes.txt"));
        QCOMPARE(packTestFileBytes(folder() + "/hafs.mushaf"), QByteArray("old"));
        QCOMPARE(packTestFileBytes(folder() + '/' + opaqueLocalName("hafs")), QByteArray("new"));
        // Once per store.
        packTestPutFile(folder() + "/later.mushaf", "x");
        // The same store has already done its renaming, so a file that turns up later keeps its
        // old name.
        packTestAwait(store.directory());
        QVERIFY(QFile::exists(folder() + "/later.mushaf"));
    }

    void coversLinksAreRemovedNotFollowed()
    {
        const QString outside = m_dir.filePath("outside");
        packTestPutFile(outside + "/keep.png", "keep");
        packTestPutFile(m_dir.filePath("lone.png"), "lone");
        // A real covers folder holding a link to a folder and a link to a file elsewhere.
        packTestPutFile(folder() + "/covers/a.png", "a");
        QVERIFY(QFile::link(outside, folder() + "/covers/linked"));
        QVERIFY(QFile::link(m_dir.filePath("lone.png"), folder() + "/covers/lone.png"));
        MushafPackStore store(folder(), *m_http);
        // directory() also clears the old covers folder. Deleting through the links would empty
        // folders that do not belong to the store.
        packTestAwait(store.directory());
        QVERIFY(!QFileInfo::exists(folder() + "/covers"));
        QCOMPARE(packTestFileBytes(outside + "/keep.png"), QByteArray("keep"));
        QCOMPARE(packTestFileBytes(m_dir.filePath("lone.png")), QByteArray("lone"));

        // Covers itself a link to a folder elsewhere.
        const QString second = m_dir.filePath("store2");
        QDir().mkpath(second);
        QVERIFY(QFile::link(outside, second + "/covers"));
        MushafPackStore other(second, *m_http);
        packTestAwait(other.directory());
        // Asks about the link itself; the folder it points to has to survive, as the next check
        // shows.
        QVERIFY(!QFileInfo(second + "/covers").isSymLink());
        QCOMPARE(packTestFileBytes(outside + "/keep.png"), QByteArray("keep"));
    }
};

// The Q_OBJECT class is defined in this .cpp, so the moc output has to be included below it.
QTEST_MAIN(TestMushafPackStore)
#include "tst_mushaf_pack_store.moc"
