/*
 * Drives the pack store end to end: real HTTP against a loopback server, real files in a temporary
 * folder, and retry waits on a clock the test moves by hand. A case sets the server's replies,
 * often fills the working folder with most of the surah files so that few are fetched, starts an
 * operation and waits for its future with the event loop running. It then checks the files on
 * disk, the installed list, the revision or the server's request counts. Each case builds its own
 * Fixture, so nothing carries over between them.
 */
#include "core/async/clock.h"
#include "core/compression/compression.h"
#include "core/net/qt_http_client.h"
#include "data/library_packs/library_packs.h"
#include "tests/support/loopback_http_server.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtTest/QSignalSpy>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

using namespace sq;
using sq::testing::HttpReply;
using sq::testing::LoopbackHttpServer;

namespace {

// A valid surah file of two entries. The surah number is part of the text, so files of different
// surahs differ and a mix-up would show.
QByteArray surahFile(int surah)
{
    return brotliCompress(QStringLiteral("[[1,\"عيّنة: سورة %1\"],[2,\"عيّنة\"]]").arg(surah).toUtf8(), 5);
}

// The path a download requests, used as the key for server replies and request counts. The surah
// is padded as in the file names: 9 ends in 009.json.br.
QByteArray path(const QString& kind, const QString& id, int surah)
{
    return QStringLiteral("/vererivoru/%1/%2/%3.json.br").arg(kind, id).arg(surah, 3, 10, QLatin1Char('0')).toLatin1();
}

LibraryPackInfo pack(const QString& id, LibraryPackKind kind = LibraryPackKind::tafsir)
{
    LibraryPackInfo p;
    p.kind = kind;
    p.id = id;
    p.title = QStringLiteral("حزمة ") + id;
    return p;
}

// Waits by running the event loop, because the store works on this same thread and a plain
// blocking wait would keep its steps from going on. A timeout throws, as QVERIFY cannot leave a
// function that returns a value. A failed future rethrows its own exception here.
template <class T>
T awaited(QFuture<T> future, int ms = 20000)
{
    if (!QTest::qWaitFor([&future] { return future.isFinished(); }, ms))
        throw std::runtime_error("unfinished");
    // QFuture<void> has no result to return; waitForFinished is called for its rethrow of a stored
    // exception.
    if constexpr (!std::is_void_v<T>)
        return future.result();
    else
        future.waitForFinished();
}

// The packs over a temporary folder, a loopback content service and a clock moved by hand.
struct Fixture
{
    QTemporaryDir dir;
    LoopbackHttpServer server;
    QtHttpClient http;
    ManualClock clock;
    // Declared last so that it is destroyed first: the ports refer to the server, the client and
    // the clock above, which must outlive the store.
    std::unique_ptr<LibraryPacks> packs;

    Fixture()
    {
        LibraryPacks::Ports ports;
        ports.http = [this]() -> HttpClient& { return http; };
        // Asked for at call time, so the port holds no copy of the address. The server is plain
        // loopback, where https is not required.
        ports.host = [this] { return server.url(QString()); };
        ports.clock = &clock;
        ports.root = dir.filePath(QStringLiteral("library_packs"));
        packs = std::make_unique<LibraryPacks>(std::move(ports));
    }
    // Without a reply function each of the 114 paths answers 200 with a valid file; with one, a
    // test can change single surahs and keep the rest valid.
    void serve(const QString& kind, const QString& id, std::function<HttpReply(int surah)> reply = {})
    {
        for (int s = 1; s <= 114; ++s)
            server.setReply(path(kind, id, s), reply ? reply(s) : HttpReply::ok(surahFile(s)));
    }
    // The surah files a stopped download left in the working folder, all but `missing`: only
    // those are fetched, which keeps a test's downloads short.
    void leftOver(const QString& kind, const QString& id, const QList<int>& missing)
    {
        // Must match the store's own working folder name, or the files would not be found and all
        // 114 would be fetched.
        const QString part = root() + u'/' + kind + u'/' + id + QStringLiteral(".part");
        QVERIFY(QDir().mkpath(part));
        for (int s = 1; s <= 114; ++s) {
            if (missing.contains(s))
                continue;
            QFile file(part + QStringLiteral("/%1.json.br").arg(s, 3, 10, QLatin1Char('0')));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(surahFile(s));
        }
    }
    QString root() const { return dir.filePath(QStringLiteral("library_packs")); }
    // QDir sorts by name by default, so results can be compared with an ordered list. A folder
    // that does not exist gives an empty list.
    QStringList files(const QString& folder) const { return QDir(root() + u'/' + folder).entryList(QDir::Files); }
    QByteArray installedList(const QString& kind = QStringLiteral("tafsir")) const
    {
        QFile f(root() + u'/' + kind + QStringLiteral("/installed.json"));
        // Empty bytes mean that the list file could not be opened, which a test can tell from a
        // written but empty list, "[]".
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

QStringList ids(const QList<LibraryPackInfo>& packs)
{
    QStringList out;
    for (const LibraryPackInfo& p : packs)
        out << p.id;
    return out;
}

} // namespace

class TestLibraryPacks : public QObject
{
    Q_OBJECT

private slots:
    void theCatalogueIsKeptForUseOffline();
    void aBrokenAnswerNeverReplacesTheStoredCatalogue();
    void aDownloadInstallsThePackOnceAtTheEnd();
    void aSurahAnswered404IsLeftOut();
    void anotherStatusStopsTheDownload();
    void aFileThatIsNoSurahFileIsNeverKept();
    void aStoppedDownloadResumesWithTheMissingFiles();
    void failedTriesWaitTwoFourAndSixSeconds();
    void aPackDownloadingAlreadyIsNotStartedTwice();
    void installsAndARemovalStartedTogetherAllKeepTheirEffect();
    void aRemovalDeletesAndUnlists();
    void foldersAndSurahBytes();
};

void TestLibraryPacks::theCatalogueIsKeptForUseOffline()
{
    Fixture f;
    // Nothing stored and nothing served: an empty list.
    QVERIFY(awaited(f.packs->catalog(LibraryPackKind::translation)).isEmpty());
    // The entry has a translator and no author, so the check on author below also covers that
    // fallback on the way through the store.
    f.server.setReply("/vererivoru/translations/catalog.json",
                      HttpReply::ok(R"([{"id":"translation_fr","title":"Français","translator":"Muhammad Hamidullah"}])", "application/json"));
    const QList<LibraryPackInfo> fetched = awaited(f.packs->catalog(LibraryPackKind::translation));
    QCOMPARE(ids(fetched), QStringList{"translation_fr"});
    QCOMPARE(fetched.first().author, std::optional<QString>(QStringLiteral("Muhammad Hamidullah")));
    QVERIFY(QFile::exists(f.root() + QStringLiteral("/translations/catalog.json")));
    // From here the server answers 500, so the same id can only come from the copy stored by the
    // previous call.
    f.server.setReply("/vererivoru/translations/catalog.json", HttpReply::withStatus(500));
    QCOMPARE(ids(awaited(f.packs->catalog(LibraryPackKind::translation))), QStringList{"translation_fr"});
    // The tafsir kind has a copy of its own.
    QVERIFY(awaited(f.packs->catalog(LibraryPackKind::tafsir)).isEmpty());
}

void TestLibraryPacks::aBrokenAnswerNeverReplacesTheStoredCatalogue()
{
    Fixture f;
    f.server.setReply("/vererivoru/tafsir/catalog.json", HttpReply::ok(R"([{"id":"a"},{"id":"b"}])"));
    QCOMPARE(ids(awaited(f.packs->catalog(LibraryPackKind::tafsir))), (QStringList{"a", "b"}));
    // One answer that is not JSON, one list with an unsafe id, and bytes that are not UTF-8. All
    // arrive with status 200, so only parsing can turn them down, and the stored copy must survive
    // each in turn.
    for (const QByteArray& broken : {QByteArray("<html>busy</html>"), QByteArray(R"([{"id":"../x"}])"), QByteArray("\xff\xfe")}) {
        f.server.setReply("/vererivoru/tafsir/catalog.json", HttpReply::ok(broken));
        QCOMPARE(ids(awaited(f.packs->catalog(LibraryPackKind::tafsir))), (QStringList{"a", "b"}));
    }
}

void TestLibraryPacks::aDownloadInstallsThePackOnceAtTheEnd()
{
    Fixture f;
    f.serve(QStringLiteral("tafsir"), QStringLiteral("p1"));
    f.serve(QStringLiteral("tafsir"), QStringLiteral("p2"));
    QSignalSpy progress(f.packs.get(), &LibraryPacks::progressChanged);
    // Collects the fractions of p1 alone. The contains check skips changes made for p2 and those
    // made when p1 is not in the map.
    QList<double> seen;
    connect(f.packs.get(), &LibraryPacks::progressChanged, this, [&] {
        if (f.packs->progress().contains(QStringLiteral("p1")))
            seen << f.packs->progress().value(QStringLiteral("p1"));
    });
    // p2 needs just surah 114, so it installs quickly and comes first in the list, ahead of p1.
    f.leftOver(QStringLiteral("tafsir"), QStringLiteral("p2"), {114});
    QVERIFY(awaited(f.packs->download(pack(QStringLiteral("p2")))));
    QFuture<bool> first = f.packs->download(pack(QStringLiteral("p1")));
    // Checked before the event loop runs again, so the id must be taken inside the call itself.
    QVERIFY(f.packs->isDownloading(QStringLiteral("p1")));
    QVERIFY(awaited(first));
    // 115 values: 0 at the start, then one after each of the 114 surahs. Index 9 is therefore the
    // value after nine of them, 9/114.
    QCOMPARE(seen.size(), 115);
    QCOMPARE(seen.first(), 0.0);
    QCOMPARE(seen.at(9), 9.0 / 114);
    QCOMPARE(seen.last(), 1.0);
    QVERIFY(!f.packs->isDownloading(QStringLiteral("p1")));
    // One for p2 and one for p1; the 114 files of a download do not move it.
    QCOMPARE(f.packs->revision(), 2);
    QCOMPARE(f.files(QStringLiteral("tafsir/p1")).size(), 114);
    QVERIFY(!QDir(f.root() + QStringLiteral("/tafsir/p1.part")).exists());
    // Downloaded again: replaced in place, still once in the list and at its end.
    f.leftOver(QStringLiteral("tafsir"), QStringLiteral("p2"), {1});
    // The list was p2, p1. Installing p2 again moves it behind p1 instead of adding a second
    // entry, and still counts as an install, taking the revision from 2 to 3.
    QVERIFY(awaited(f.packs->download(pack(QStringLiteral("p2")))));
    QCOMPARE(ids(awaited(f.packs->installed(LibraryPackKind::tafsir))), (QStringList{"p1", "p2"}));
    QCOMPARE(f.packs->revision(), 3);
}

void TestLibraryPacks::aSurahAnswered404IsLeftOut()
{
    Fixture f;
    f.serve(QStringLiteral("tafsir"), QStringLiteral("p"), [](int s) { return s == 9 ? HttpReply::withStatus(404) : HttpReply::ok(surahFile(s)); });
    // Leaves 8, 9 and 10 to fetch, so the 404 falls between two files that exist and the download
    // has to carry on after it.
    f.leftOver(QStringLiteral("tafsir"), QStringLiteral("p"), {8, 9, 10});
    QVERIFY(awaited(f.packs->download(pack(QStringLiteral("p")))));
    const QStringList files = f.files(QStringLiteral("tafsir/p"));
    // 114 less the one answered 404; the pack still counts as installed.
    QCOMPARE(files.size(), 113);
    QVERIFY(!files.contains(QStringLiteral("009.json.br")));
    QCOMPARE(awaited(LibraryPacks::surahBytes(f.packs->folderOf(LibraryPackKind::tafsir, QStringLiteral("p")), 9)),
             std::optional<QByteArray>());
}

void TestLibraryPacks::anotherStatusStopsTheDownload()
{
    Fixture f;
    f.serve(QStringLiteral("tafsir"), QStringLiteral("p"), [](int s) { return s == 5 ? HttpReply::withStatus(500) : HttpReply::ok(surahFile(s)); });
    // The clock is never moved here, so a wait before another try would keep the future unfinished
    // and awaited would throw. A status of 500 therefore has to end the download without a retry.
    QVERIFY(!awaited(f.packs->download(pack(QStringLiteral("p")))));
    // Files are fetched in surah order, so 1 to 4 are in place when 5 fails. They stay for a later
    // download to resume from.
    QCOMPARE(f.files(QStringLiteral("tafsir/p.part")).size(), 4);
    QVERIFY(awaited(f.packs->installed(LibraryPackKind::tafsir)).isEmpty());
    QCOMPARE(f.packs->revision(), 0);
    QVERIFY(f.packs->progress().isEmpty());
}

void TestLibraryPacks::aFileThatIsNoSurahFileIsNeverKept()
{
    Fixture f;
    // Surah 3 is sound Brotli and sound JSON but an object, so only the check of the list form can
    // refuse it.
    f.serve(QStringLiteral("tafsir"), QStringLiteral("p"), [](int s) {
        return s == 3 ? HttpReply::ok(brotliCompress(R"({"not":"a list"})")) : HttpReply::ok(surahFile(s));
    });
    QVERIFY(!awaited(f.packs->download(pack(QStringLiteral("p")))));
    QCOMPARE(f.files(QStringLiteral("tafsir/p.part")), (QStringList{"001.json.br", "002.json.br"}));
    // Past the cap in the answer itself.
    f.server.setReply(path(QStringLiteral("tafsir"), QStringLiteral("p"), 3), HttpReply::ok(QByteArray(LibrarySurahFile::kMaxFileBytes + 1, 'x')));
    // Resumes with the first two files kept and asks for surah 3 again, whose body is now one byte
    // too long. The count of two shows that neither attempt left a part of it behind.
    QVERIFY(!awaited(f.packs->download(pack(QStringLiteral("p")))));
    QCOMPARE(f.files(QStringLiteral("tafsir/p.part")).size(), 2);
}

void TestLibraryPacks::aStoppedDownloadResumesWithTheMissingFiles()
{
    Fixture f;
    f.serve(QStringLiteral("translations"), QStringLiteral("t"));
    const LibraryPackInfo t = pack(QStringLiteral("t"), LibraryPackKind::translation);
    QFuture<bool> download = f.packs->download(t);
    // Cancels only once the request for surah 20 has reached the server, so the stop lands in the
    // middle of the pack.
    QVERIFY(QTest::qWaitFor([&] { return f.server.requestCount(path(QStringLiteral("translations"), QStringLiteral("t"), 20)) > 0; }, 20000));
    f.packs->cancel(QStringLiteral("t"));
    QVERIFY(!awaited(download));
    QVERIFY(!f.packs->isDownloading(QStringLiteral("t")));
    const int kept = int(f.files(QStringLiteral("translations/t.part")).size());
    // Surahs 1 to 19 are stored by then, and the twentieth finishes because a cancel takes effect
    // before the next file. That gives at least 20, and fewer than 114 as proof that it did stop.
    QVERIFY(kept >= 20 && kept < 114);
    QVERIFY(awaited(f.packs->download(t)));
    // One request per surah over both downloads: the second fetched none of the kept files, and
    // the first discarded none it had asked for.
    for (int s = 1; s <= 114; ++s)
        QCOMPARE(f.server.requestCount(path(QStringLiteral("translations"), QStringLiteral("t"), s)), 1);
    QCOMPARE(ids(awaited(f.packs->installed(LibraryPackKind::translation))), QStringList{"t"});
}

void TestLibraryPacks::failedTriesWaitTwoFourAndSixSeconds()
{
    Fixture f;
    f.serve(QStringLiteral("tafsir"), QStringLiteral("p"));
    HttpReply dropped = HttpReply::ok(surahFile(1));
    // The connection closes before a byte is sent, so the client reports a failure rather than a
    // status, which is the case that is retried.
    dropped.dropAfterBytes = 0;
    f.server.setReply(path(QStringLiteral("tafsir"), QStringLiteral("p"), 1), dropped);
    const QByteArray first = path(QStringLiteral("tafsir"), QStringLiteral("p"), 1);
    f.leftOver(QStringLiteral("tafsir"), QStringLiteral("p"), {1, 2});
    QFuture<bool> download = f.packs->download(pack(QStringLiteral("p")));
    for (int attempt = 1; attempt <= 3; ++attempt) {
        // Both conditions are needed: the request has been counted, and the store has set its
        // timer. Moving the clock before the timer exists would not count towards that wait.
        QVERIFY(QTest::qWaitFor([&] { return f.server.requestCount(first) == attempt && f.clock.pendingTimers() == 1; }, 20000));
        // Stops one millisecond short of the wait: 1999, 3999 and 5999 for the three tries.
        f.clock.advance(2000 * attempt - 1);
        // Gives a try started too early real time to reach the server, so that the count below
        // would catch it.
        QTest::qWait(20);
        QCOMPARE(f.server.requestCount(first), attempt);
        QVERIFY(!download.isFinished());
        f.clock.advance(1);
    }
    QVERIFY(!awaited(download));
    QCOMPARE(f.server.requestCount(first), 3);
    // 2000 + 4000 + 6000: the third failure is followed by its wait too, before the download gives
    // up.
    QCOMPARE(f.clock.nowMs(), 12000);
    // A file that answers on a later try is kept.
    f.server.setReply(first, HttpReply::ok(surahFile(1)));
    QVERIFY(awaited(f.packs->download(pack(QStringLiteral("p")))));
}

void TestLibraryPacks::aPackDownloadingAlreadyIsNotStartedTwice()
{
    Fixture f;
    f.serve(QStringLiteral("tafsir"), QStringLiteral("p"));
    f.leftOver(QStringLiteral("tafsir"), QStringLiteral("p"), {113, 114});
    QFuture<bool> first = f.packs->download(pack(QStringLiteral("p")));
    QFuture<bool> second = f.packs->download(pack(QStringLiteral("p")));
    // Finished without the event loop having run, so the refusal is immediate and does not wait
    // for the first download.
    QVERIFY(second.isFinished());
    QVERIFY(!second.result());
    // An id that cannot name a folder gives false in the same way as a refused second call, not an
    // exception.
    QVERIFY(!awaited(f.packs->download(pack(QStringLiteral("..")))));
    QVERIFY(awaited(first));
    QCOMPARE(f.server.requestCount(path(QStringLiteral("tafsir"), QStringLiteral("p"), 114)), 1);
}

void TestLibraryPacks::installsAndARemovalStartedTogetherAllKeepTheirEffect()
{
    Fixture f;
    for (const QString& id : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) {
        f.serve(QStringLiteral("tafsir"), id);
        f.leftOver(QStringLiteral("tafsir"), id, {1, 2, 3, 4, 5, 6});
    }
    // c is installed beforehand so that there is an entry for the removal to take out while a and
    // b are being added.
    QVERIFY(awaited(f.packs->download(pack(QStringLiteral("c")))));
    QFuture<bool> a = f.packs->download(pack(QStringLiteral("a")));
    QFuture<bool> b = f.packs->download(pack(QStringLiteral("b")));
    // The removal's list write and the two installs' all run while the downloads go on.
    QFuture<void> removed = f.packs->remove(LibraryPackKind::tafsir, QStringLiteral("c"));
    QVERIFY(awaited(a));
    QVERIFY(awaited(b));
    awaited(removed);
    // The three operations change the same list file. If one wrote back a list read before
    // another's change, a or b would be missing or c would be back.
    QStringList installed = ids(awaited(f.packs->installed(LibraryPackKind::tafsir)));
    // Either download may finish first, so the order of a and b is not fixed.
    installed.sort();
    QCOMPARE(installed, (QStringList{"a", "b"}));
    // Three installs and one removal.
    QCOMPARE(f.packs->revision(), 4);
}

void TestLibraryPacks::aRemovalDeletesAndUnlists()
{
    Fixture f;
    f.serve(QStringLiteral("tafsir"), QStringLiteral("p"));
    f.leftOver(QStringLiteral("tafsir"), QStringLiteral("p"), {114});
    QVERIFY(awaited(f.packs->download(pack(QStringLiteral("p")))));
    // Attached after the install, so it counts the removals alone.
    QSignalSpy revision(f.packs.get(), &LibraryPacks::revisionChanged);
    awaited(f.packs->remove(LibraryPackKind::tafsir, QStringLiteral("p")));
    QCOMPARE(revision.count(), 1);
    QVERIFY(!QDir(f.root() + QStringLiteral("/tafsir/p")).exists());
    // Removing the last pack leaves an empty list on disk rather than deleting the file.
    QCOMPARE(f.installedList(), QByteArray("[]"));
    // A pack that is not there: the list written again, the revision moved.
    awaited(f.packs->remove(LibraryPackKind::tafsir, QStringLiteral("q")));
    QCOMPARE(revision.count(), 2);
}

void TestLibraryPacks::foldersAndSurahBytes()
{
    Fixture f;
    QCOMPARE(f.packs->folderOf(LibraryPackKind::translation, QStringLiteral("fr")), f.root() + QStringLiteral("/translations/fr"));
    // An unusable id gives an empty string, so a caller must check for it before building a path
    // from the result.
    QCOMPARE(f.packs->folderOf(LibraryPackKind::tafsir, QStringLiteral("..")), QString());
    const QString folder = f.packs->folderOf(LibraryPackKind::tafsir, QStringLiteral("p"));
    QVERIFY(QDir().mkpath(folder));
    QFile file(folder + QStringLiteral("/002.json.br"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(surahFile(2));
    // Closing flushes the buffered bytes; the worker opens the file by its path and could
    // otherwise read it short.
    file.close();
    QCOMPARE(awaited(LibraryPacks::surahBytes(folder, 2)), std::optional<QByteArray>(surahFile(2)));
    QCOMPARE(awaited(LibraryPacks::surahBytes(folder, 3)), std::optional<QByteArray>());
    // Grows the file to one byte past the cap, so the failure must come from its size.
    QVERIFY(file.resize(LibrarySurahFile::kMaxFileBytes + 1));
    QFuture<std::optional<QByteArray>> big = LibraryPacks::surahBytes(folder, 2);
    // Waits for the end without reading the result, so the exception is still there for the check
    // below to receive.
    QVERIFY(QTest::qWaitFor([&] { return big.isFinished(); }, 5000));
    QVERIFY_THROWS_EXCEPTION(std::exception, big.waitForFinished());
}

// Unlike a test of pure parsing, this one needs an application object: the sockets and the store's
// steps depend on its event loop.
QTEST_MAIN(TestLibraryPacks)
#include "tst_library_packs.moc"
