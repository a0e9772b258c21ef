/*
 * Runs BookPack end to end against a loopback HTTP server and a temporary folder: choosing a
 * catalogue, downloading, installing, reading, recovering and removing. Each test builds its own
 * Fixture, which serves packs written by writePack and records the pack's state at each
 * stateChanged signal. Tests then compare three things: the future's result, the recorded states
 * and the names left in the books folder. Packs differ by their generation text, so the bytes of a
 * page tell which pack is in use.
 */
#include "core/net/qt_http_client.h"
#include "data/book_pack/book_pack.h"
#include "data/book_pack/tests/book_pack_fixture.h"
#include "tests/support/loopback_http_server.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;
using namespace sq::book_pack_testing;
using sq::testing::HttpReply;
using sq::testing::LoopbackHttpServer;

namespace {

// Waits with the event loop running, so that signals, sockets and timers on this thread go on
// working. An exception stored in the future is thrown again by result() or waitForFinished(),
// which is how installReasons gets to see BookPackInvalid. A future still unfinished after `ms`
// throws std::runtime_error instead of hanging the test run.
template <class T>
T awaited(QFuture<T> future, int ms = 30000)
{
    if (!QTest::qWaitFor([&future] { return future.isFinished(); }, ms))
        throw std::runtime_error("unfinished");
    if constexpr (!std::is_void_v<T>)
        return future.result();
    else
        future.waitForFinished();
}

// An unreadable file and an empty one both give an empty array.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray catalogueJson(const QStringList& urls, const QString& sha256, qint64 bytes, const QString& id = QStringLiteral("reviv_alghamr"))
{
    // The digest is written in capitals on purpose: the tests expect it back in lower case and
    // expect installs to match it all the same.
    QJsonObject o{{"id", id}, {"version", 1}, {"title", QStringLiteral("كتاب مطبوع (عيّنة)")}, {"file", "reviv_alghamr.zip"},
                  {"bytes", bytes}, {"sha256", sha256.toUpper()}, {"urls", QJsonArray::fromStringList(urls)}, {"sample", true}};
    return QJsonDocument(o).toJson();
}

// The pack over a temporary folder and a loopback content service.
struct Fixture
{
    QTemporaryDir dir;
    // The server, the client and `packaged` are declared before the pack because its ports refer
    // to them through `this`; members are destroyed in reverse order, so these outlive it.
    LoopbackHttpServer server;
    QtHttpClient http;
    // Read anew at each call of the port, so a test can change it after the pack is built; unset
    // means no packaged catalogue.
    std::optional<QByteArray> packaged;
    std::unique_ptr<BookPack> pack;
    QList<BookPackState> states;

    Fixture()
    {
        BookPack::Ports ports;
        ports.http = [this]() -> HttpClient& { return http; };
        ports.host = [this] { return server.url(QString()); };
        ports.root = dir.filePath("library_packs");
        ports.packagedCatalogue = [this] { return packaged; };
        pack = std::make_unique<BookPack>(BookPack::kRevivId, std::move(ports));
        // Stores a copy of the state at each signal, so a test can check the whole sequence and
        // not just the end.
        QObject::connect(pack.get(), &BookPack::stateChanged, pack.get(), [this] { states << pack->state(); });
    }
    QString books() const { return dir.filePath("library_packs/books"); }
    QString book() const { return books() + "/reviv_alghamr"; }
    // A pack served at /<name>; answers its catalogue text.
    QByteArray servePack(const QString& name, const PackSpec& spec = {}, HttpReply reply = {}, qint64 bytes = -1)
    {
        // Only the body of `reply` is replaced, so chunking and a left-out length set by the
        // caller stay. A negative `bytes` stands for the real size, while 0 is passed on as it is,
        // which progressWithoutALength uses for an unknown size.
        const QString file = dir.filePath(name);
        const QString digest = writePack(file, spec);
        reply.body = readAll(file);
        server.setReply("/" + name.toUtf8(), reply);
        return catalogueJson({server.url("/" + name).toString()}, digest, bytes < 0 ? reply.body.size() : bytes);
    }
    void serveCatalogue(const QByteArray& json) { server.setReply("/books/reviv_alghamr.catalogue.json", HttpReply::ok(json)); }
    QStringList leftovers() const
    {
        // Hidden entries are included so that no stray file is missed. QDir sorts by name by
        // default, which the comparisons with two-name lists rely on.
        return QDir(books()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
};

} // namespace

// Lets a PackSpec be a column of the installReasons data table.
Q_DECLARE_METATYPE(sq::book_pack_testing::PackSpec)

class TstBookPack : public QObject
{
    Q_OBJECT

private slots:
    void catalogueSources();
    void downloadInstallsAndReads();
    void progressWithoutALength();
    void aFailingAddressThenAGoodOne_data();
    void aFailingAddressThenAGoodOne();
    void failures_data();
    void failures();
    void cancelLeavesNothing();
    void aSecondDownloadIsRefused();
    void aFailedUpdateKeepsTheOldPack();
    void installReasons_data();
    void installReasons();
    void theTextMayComeWithoutItsDigest();
    void manifestPathsAreCheckedWhenRead();
    void anInterruptedSwapIsRecovered();
    void removal();
};

// Walks the fallback chain of the catalogue: the service's entry, then the kept copy, then the
// packaged one, then none. The digests "aa", "bb" and "cc" show which source answered.
void TstBookPack::catalogueSources()
{
    Fixture f;
    f.packaged = catalogueJson({"https://packaged.example/p.zip"}, "aa", 1);
    // Nothing served, nothing kept: the packaged entry.
    QCOMPARE(awaited(f.pack->catalogue())->urls.value(0), QStringLiteral("https://packaged.example/p.zip"));
    // The service's entry is kept...
    f.serveCatalogue(catalogueJson({"https://served.example/p.zip"}, "bb", 2));
    QCOMPARE(awaited(f.pack->catalogue())->sha256, QStringLiteral("bb"));
    QVERIFY(QFile::exists(f.books() + "/reviv_alghamr.catalogue.json"));
    // ...and used when the service answers another book, or nothing that parses.
    f.serveCatalogue(catalogueJson({"https://other.example/p.zip"}, "cc", 3, "other_book"));
    QCOMPARE(awaited(f.pack->catalogue())->sha256, QStringLiteral("bb"));
    f.serveCatalogue("{broken");
    QCOMPARE(awaited(f.pack->catalogue())->sha256, QStringLiteral("bb"));
    QCOMPARE(awaited(f.pack->catalogue(false))->sha256, QStringLiteral("bb"));
    // A kept copy that no longer parses gives way to the packaged one; none without any.
    QVERIFY(QFile::remove(f.books() + "/reviv_alghamr.catalogue.json"));
    QFile junk(f.books() + "/reviv_alghamr.catalogue.json");
    QVERIFY(junk.open(QIODevice::WriteOnly));
    // Valid JSON, but a list and not a catalogue object, so the kept copy is passed over.
    junk.write("[]");
    junk.close();
    QCOMPARE(awaited(f.pack->catalogue(false))->sha256, QStringLiteral("aa"));
    // With an empty object here and the list still on disk, neither local source yields an entry.
    f.packaged = QByteArray("{}");
    QVERIFY(!awaited(f.pack->catalogue(false)));
}

void TstBookPack::downloadInstallsAndReads()
{
    Fixture f;
    HttpReply chunked;
    // Small chunks a millisecond apart spread the body over several reads; in one piece there
    // would be too few progress states to check.
    chunked.chunkBytes = 200;
    chunked.chunkIntervalMs = 1;
    f.serveCatalogue(f.servePack("p.zip", {}, chunked));
    QVERIFY(!f.pack->isInstalled());
    QVERIFY(!f.pack->manifest());
    const int generation = f.pack->installGeneration();
    // From here the list holds only the states of the download, so its first entry must be
    // progress 0.
    f.states.clear();
    QVERIFY(awaited(f.pack->download()));

    QVERIFY(f.pack->installed() && !f.pack->downloading() && !f.pack->failed());
    QCOMPARE(f.pack->installGeneration(), generation + 1);
    // The exact list also proves that no ".part" or ".old" name stays behind.
    QCOMPARE(f.leftovers(), (QStringList{"reviv_alghamr", "reviv_alghamr.catalogue.json"}));
    // Progress: 0, rising within 0..0.9, 0.92 while installing, then none.
    QVERIFY(f.states.size() > 4);
    QCOMPARE(f.states.first().progress.value_or(-1), 0.0);
    double last = 0;
    // Leaves out the last two states, the install step at 0.92 and the final one without progress:
    // with 8 states it checks indexes 1 to 5. Equal neighbours are allowed, falling values are
    // not.
    for (qsizetype i = 1; i + 2 < f.states.size(); ++i) {
        const double p = f.states[i].progress.value_or(-1);
        QVERIFY(p >= last && p <= 0.9);
        last = p;
    }
    // The download's share of the bar ends at 0.9, reached when the whole body is in.
    QCOMPARE(last, 0.9);
    QCOMPARE(f.states[f.states.size() - 2].progress.value_or(-1), 0.92);
    QCOMPARE(f.states.last(), (BookPackState{true, std::nullopt, false}));

    QCOMPARE(f.pack->manifest()->pages.size(), 3);
    QCOMPARE(f.pack->pageBytes(2).value_or(QByteArray()), pageBytes("one", 2));
    // The pack has three pages, so a page past the end gives no value instead of an error.
    QVERIFY(!f.pack->pageBytes(4));
    QCOMPARE(f.pack->text().value(2).size(), 2);
    const QList<BookTextHit> hits = f.pack->search(QStringLiteral("الرحمن"));
    // The query has no marks while the text has them: the first line of page 2 and the only line
    // of page 3 match, and page 1 does not hold the word.
    QCOMPARE(hits.size(), 2);
    QCOMPARE(hits[0].page, 2);
    QCOMPARE(hits[1].page, 3);
}

void TstBookPack::progressWithoutALength()
{
    Fixture f;
    HttpReply noLength;
    noLength.omitLength = true;
    noLength.chunkBytes = 100;
    noLength.chunkIntervalMs = 1;
    // With no length in the reply and 0 in the catalogue there is no total to divide by, so
    // progress stays at 0 until the install step.
    f.serveCatalogue(f.servePack("p.zip", {}, noLength, 0));
    QVERIFY(awaited(f.pack->download()));
    for (qsizetype i = 0; i + 2 < f.states.size(); ++i)
        QCOMPARE(f.states[i].progress.value_or(-1), 0.0);
    QCOMPARE(f.states[f.states.size() - 2].progress.value_or(-1), 0.92);

    // Without a length the catalogue's "bytes" is the total.
    Fixture g;
    // The same reply, but the catalogue now carries the real size, so the bar can reach 0.9.
    const QByteArray catalogue = g.servePack("p.zip", {}, noLength);
    g.serveCatalogue(catalogue);
    QVERIFY(awaited(g.pack->download()));
    QVERIFY(std::any_of(g.states.cbegin(), g.states.cend(), [](const BookPackState& s) { return s.progress == 0.9; }));
}

// Each value is the file name asked for at the first address; "ftp" is only a marker that the test
// replaces with an address of its own.
void TstBookPack::aFailingAddressThenAGoodOne_data()
{
    QTest::addColumn<QString>("first");
    QTest::newRow("404") << "missing";
    QTest::newRow("wrong digest") << "other";
    QTest::newRow("refused address") << "ftp";
}

void TstBookPack::aFailingAddressThenAGoodOne()
{
    QFETCH(QString, first);
    Fixture f;
    const QString good = f.dir.filePath("good.zip");
    const QString digest = writePack(good);
    f.server.setReply("/good.zip", HttpReply::ok(readAll(good)));
    // A sound pack whose pages say "two", so only its digest differs from what the catalogue
    // promises.
    writePack(f.dir.filePath("other.zip"), {.generation = "two"});
    f.server.setReply("/other.zip", HttpReply::ok(readAll(f.dir.filePath("other.zip"))));
    f.server.setReply("/missing.zip", HttpReply::withStatus(404));
    QString firstUrl = f.server.url("/" + first + ".zip").toString();
    if (first == "ftp")
        firstUrl = "http://example.com/p.zip"; // plain http off loopback is never asked
    // The size is given as 0, so "wrong digest" cannot fail merely because the catalogue names
    // another length.
    f.serveCatalogue(catalogueJson({firstUrl, f.server.url("/good.zip").toString()}, digest, 0));
    QVERIFY(awaited(f.pack->download()));
    // Page text from generation "one" proves that the second address supplied the pack.
    QCOMPARE(f.pack->pageBytes(1).value_or(QByteArray()), pageBytes("one", 1));
}

void TstBookPack::failures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("no catalogue") << "none";
    QTest::newRow("no urls") << "nourls";
    QTest::newRow("a length other than bytes") << "length";
    QTest::newRow("a body past bytes") << "longer";
    QTest::newRow("an install refused") << "refused";
}

// Starts from a pack that would install and breaks one thing for each row, so a failure has a
// single cause. Whatever the cause, the download answers false, the last state is marked failed,
// and neither partial files nor a book folder remain.
void TstBookPack::failures()
{
    QFETCH(QString, kind);
    Fixture f;
    QByteArray catalogue = f.servePack("p.zip");
    const qint64 size = readAll(f.dir.filePath("p.zip")).size();
    const QString digest = sha256Of(readAll(f.dir.filePath("p.zip")));
    if (kind == "nourls")
        catalogue = catalogueJson({}, digest, size);
    else if (kind == "length")
        catalogue = catalogueJson({f.server.url("/p.zip").toString()}, digest, size + 10);
    else if (kind == "longer") {
        HttpReply lying = HttpReply::ok(readAll(f.dir.filePath("p.zip")));
        // Without an announced length the mismatch can show only while the body streams in, 10
        // bytes past the catalogue's size.
        lying.omitLength = true;
        f.server.setReply("/p.zip", lying);
        catalogue = catalogueJson({f.server.url("/p.zip").toString()}, digest, size - 10);
    } else if (kind == "refused")
        catalogue = f.servePack("bad.zip", {.includeManifest = false});
    // For "none" nothing is served, and the fixture has no packaged catalogue either.
    if (kind != "none")
        f.serveCatalogue(catalogue);
    QVERIFY(!awaited(f.pack->download()));
    QCOMPARE(f.states.last(), (BookPackState{false, std::nullopt, true}));
    QCOMPARE(f.leftovers().filter(".part"), QStringList());
    QVERIFY(!QFile::exists(f.book()));
}

void TstBookPack::cancelLeavesNothing()
{
    Fixture f;
    HttpReply slow;
    slow.chunkBytes = 64;
    slow.chunkIntervalMs = 20;
    // Forty pages sent 64 bytes at a time every 20 ms keep the download running long enough to be
    // cancelled midway.
    f.serveCatalogue(f.servePack("p.zip", {.pages = 40}, slow));
    QFuture<bool> running = f.pack->download();
    // Waits for real progress, so the cancel meets a transfer with bytes already received.
    QVERIFY(QTest::qWaitFor([&] { return f.pack->progressValue() > 0.05; }, 20000));
    f.pack->cancel();
    QVERIFY(!awaited(running));
    // A cancel is not a failure: the last flag stays false, unlike in failures(). The catalogue
    // fetched before the pack is kept.
    QCOMPARE(f.states.last(), (BookPackState{false, std::nullopt, false}));
    QCOMPARE(f.leftovers(), QStringList{"reviv_alghamr.catalogue.json"});
}

void TstBookPack::aSecondDownloadIsRefused()
{
    Fixture f;
    HttpReply slow;
    slow.chunkBytes = 512;
    slow.chunkIntervalMs = 5;
    f.serveCatalogue(f.servePack("p.zip", {}, slow));
    QFuture<bool> first = f.pack->download();
    // Counted after the first call has returned and with no event loop run before the next count,
    // so only the second call could add a state.
    const qsizetype before = f.states.size();
    QFuture<bool> second = f.pack->download();
    // The refusal is immediate: the future comes back already finished with false, and the first
    // download goes on undisturbed.
    QVERIFY(second.isFinished() && !second.result());
    QCOMPARE(f.states.size(), before);
    QVERIFY(awaited(first));
}

void TstBookPack::aFailedUpdateKeepsTheOldPack()
{
    Fixture f;
    f.serveCatalogue(f.servePack("p.zip"));
    QVERIFY(awaited(f.pack->download()));
    // Searching before the update has the old text in use, so the same search afterwards shows
    // that the failed update did not disturb it.
    QCOMPARE(f.pack->search(QStringLiteral("سطر")).size(), 1);
    // The update's pack names a page it lacks.
    f.serveCatalogue(f.servePack("p2.zip", {.generation = "two", .editManifest = [](QJsonObject& m) {
        QJsonArray pages = m["pages"].toArray();
        // Page 9 has no file in the zip, so the install stops at the missing file and its digest
        // is never compared.
        pages.append(QJsonObject{{"page", 9}, {"file", "pages/009.svg.br"}, {"sha256", "00"}});
        m["pages"] = pages;
    }}));
    QVERIFY(!awaited(f.pack->download()));
    // Installed and failed are both true: the flag speaks of the last attempt, not of the pack in
    // use.
    QCOMPARE(f.states.last(), (BookPackState{true, std::nullopt, true}));
    QCOMPARE(f.pack->pageBytes(1).value_or(QByteArray()), pageBytes("one", 1));
    QCOMPARE(f.pack->search(QStringLiteral("سطر")).size(), 1);
    QCOMPARE(f.leftovers(), (QStringList{"reviv_alghamr", "reviv_alghamr.catalogue.json"}));
}

// Each row pairs the beginning of the expected reason with the pack that causes it. Only the
// beginning is compared, so a row can leave out the rest of the message, such as the entry's name.
void TstBookPack::installReasons_data()
{
    QTest::addColumn<QString>("reasonStart");
    QTest::addColumn<PackSpec>("spec");
    using Extra = QList<QPair<QString, QByteArray>>;
    // A normal pack plus one entry of a single byte, so the name is the only thing that can be
    // refused.
    auto extra = [](const QString& name) { return PackSpec{.extra = Extra{{name, "x"}}}; };
    QTest::newRow("leading slash") << "unsafe path in the zip: /x" << extra("/x");
    QTest::newRow("parent") << "unsafe path in the zip: pages/../../x" << extra("pages/../../x");
    QTest::newRow("parent by backslash") << "unsafe path in the zip: ..\\x" << extra("..\\x");
    QTest::newRow("colon") << "unsafe path in the zip: c:x" << extra("c:x");
    QTest::newRow("empty segment") << "unsafe path in the zip" << extra("pages//x");
    // The literal is split because a hex escape takes in every hex digit that follows: "\x01b"
    // would be the single character 0x1b.
    QTest::newRow("control character") << "unsafe path in the zip" << extra(QStringLiteral("a\x01" "b"));
    QTest::newRow("device name") << "unsafe path in the zip: aux.json" << extra("aux.json");
    QTest::newRow("trailing dot") << "unsafe path in the zip: pages./x" << extra("pages./x");
    QTest::newRow("trailing space") << "unsafe path in the zip: x " << extra("x ");
    // Differs only in case from the fixture's own "pages/001.svg.br".
    QTest::newRow("case clash") << "names equal without regard to case" << extra("Pages/001.SVG.br");
    QTest::newRow("symbolic link") << "a symbolic link in the zip: link" << PackSpec{.symlinks = {"link"}};
    QTest::newRow("no manifest") << "no manifest.json" << PackSpec{.includeManifest = false};
    QTest::newRow("another book") << "the zip holds other, not reviv_alghamr" << PackSpec{.id = "other"};
    // A missing version is read as 0, which the message then names.
    QTest::newRow("format version missing") << "manifest: book pack format 0"
                                            << PackSpec{.editManifest = [](QJsonObject& m) { m.remove("format_version"); }};
    QTest::newRow("no pages") << "manifest: a book without pages" << PackSpec{.editManifest = [](QJsonObject& m) { m["pages"] = QJsonArray(); }};
    QTest::newRow("not book-pages") << "manifest: not a book pack" << PackSpec{.editManifest = [](QJsonObject& m) { m["format"] = "x"; }};
    // The manifest still lists text.json with a digest, so its absence is an error; compare
    // theTextMayComeWithoutItsDigest.
    QTest::newRow("missing file") << "missing text.json" << PackSpec{.includeText = false};
    QTest::newRow("digest differs") << "pages/002.svg.br does not match its sha256"
                                    << PackSpec{.editManifest = [](QJsonObject& m) {
                                           QJsonArray pages = m["pages"].toArray();
                                           QJsonObject p = pages[1].toObject();
                                           // A digest of the right length that is not the page's,
                                           // so the comparison fails and not the parsing.
                                           p["sha256"] = QString(64, u'0');
                                           pages[1] = p;
                                           m["pages"] = pages;
                                       }};
    // The zip's own names are all fine; only the path inside the manifest leaves the folder, which
    // the later check of the manifest has to catch.
    QTest::newRow("manifest path climbs out") << "unsafe path in the manifest: ../x"
                                              << PackSpec{.editManifest = [](QJsonObject& m) {
                                                     QJsonArray pages = m["pages"].toArray();
                                                     QJsonObject p = pages[0].toObject();
                                                     p["file"] = "../x";
                                                     pages[0] = p;
                                                     m["pages"] = pages;
                                                 }};
    // 5000 extra entries with the manifest, three pages and the text make 5005, past the limit of
    // 5000. The lambda is called at once, since filling the list takes a loop.
    QTest::newRow("too many entries") << "more than 5000 entries" << [] {
        PackSpec s;
        for (int i = 0; i < 5000; ++i)
            s.extra.append({QStringLiteral("e/%1").arg(i), {}});
        return s;
    }();
    // One byte past the cap of 32 MiB for a single entry.
    QTest::newRow("an entry past 32 MiB") << "an entry past its cap: big"
                                          << PackSpec{.extra = Extra{{"big", QByteArray(32 * 1024 * 1024 + 1, '\0')}}};
}

void TstBookPack::installReasons()
{
    QFETCH(QString, reasonStart);
    QFETCH(PackSpec, spec);
    Fixture f;
    const QString file = f.dir.filePath("p.zip");
    const QString digest = writePack(file, spec);
    try {
        // awaited() throws the stored BookPackInvalid again, so reaching the next line means that
        // the pack was wrongly accepted.
        awaited(f.pack->installFromZip(file, digest));
        QFAIL("installed");
    } catch (const BookPackInvalid& e) {
        QVERIFY2(e.message().startsWith(reasonStart), qPrintable(e.message()));
    }
    // The staging folder must be gone as well, not just the installed one.
    QCOMPARE(f.leftovers(), QStringList());
    QVERIFY(!f.pack->isInstalled());

    // The same file under another digest is refused before it is opened.
    try {
        awaited(f.pack->installFromZip(file, QString(64, u'a')));
        QFAIL("installed");
    } catch (const BookPackInvalid& e) {
        // The message is the same for every row, whatever else is wrong with the pack, because the
        // digest is compared first.
        QCOMPARE(e.message(), QStringLiteral("the zip is not the catalogue's (sha256)"));
    }
}

// A manifest that gives no digest for the text does not make the file required. The install
// succeeds without it, and the text, the search and the contents all come back empty.
void TstBookPack::theTextMayComeWithoutItsDigest()
{
    Fixture f;
    const QString file = f.dir.filePath("p.zip");
    awaited(f.pack->installFromZip(file, writePack(file, {.textDigest = false, .includeText = false})));
    QVERIFY(f.pack->isInstalled());
    QVERIFY(f.pack->text().isEmpty());
    QVERIFY(f.pack->search(QStringLiteral("الرحمن")).isEmpty());
    QVERIFY(book_pack::bookContentsFromText(f.pack->text()).isEmpty());
}

void TstBookPack::manifestPathsAreCheckedWhenRead()
{
    Fixture f;
    const QString file = f.dir.filePath("p.zip");
    awaited(f.pack->installFromZip(file, writePack(file)));
    // A manifest changed on disk after the install is read by the same rule as the pack's names.
    QFile secret(f.books() + "/secret.svg.br");
    // This file really exists beside the book folder, so an empty answer below comes from the path
    // rule and not from a missing file.
    QVERIFY(secret.open(QIODevice::WriteOnly));
    secret.write("outside");
    secret.close();
    QFile manifest(f.book() + "/manifest.json");
    QVERIFY(manifest.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Page 1 and the text point outside the folder while page 2 keeps a good path, which shows
    // that a bad path is refused by itself and does not spoil the rest of the manifest.
    manifest.write(R"({"format":"book-pages","format_version":2,"id":"reviv_alghamr","version":1,"title":"t",)"
                   R"("text":{"file":"../secret.svg.br"},"pages":[{"page":1,"file":"../secret.svg.br","sha256":"a"},)"
                   R"({"page":2,"file":"pages/002.svg.br","sha256":"b"}]})");
    manifest.close();
    // A new object has nothing in memory and must read the changed manifest from disk. Only the
    // root is set, as these reads need no network.
    BookPack fresh(BookPack::kRevivId, {.root = f.dir.filePath("library_packs")});
    QVERIFY(!fresh.pageBytes(1));
    QCOMPARE(fresh.pageBytes(2).value_or(QByteArray()), pageBytes("one", 2));
    QVERIFY(fresh.text().isEmpty());
}

void TstBookPack::anInterruptedSwapIsRecovered()
{
    Fixture f;
    const QString file = f.dir.filePath("p.zip");
    awaited(f.pack->installFromZip(file, writePack(file)));
    // Killed between the two renames of an update: the old pack is aside, nothing in place.
    QVERIFY(QDir().rename(f.book(), f.book() + ".old"));
    // Stands for the next start of the program over the same folder: the ".old" pack is back under
    // its own name by the time isInstalled() answers.
    BookPack next(BookPack::kRevivId, {.root = f.dir.filePath("library_packs")});
    QVERIFY(next.isInstalled());
    QCOMPARE(next.pageBytes(3).value_or(QByteArray()), pageBytes("one", 3));
    // The old folder was renamed and not copied, so just one name is left.
    QCOMPARE(f.leftovers(), QStringList{"reviv_alghamr"});
}

void TstBookPack::removal()
{
    Fixture f;
    f.serveCatalogue(f.servePack("p.zip"));
    QVERIFY(awaited(f.pack->download()));
    // Has the manifest read once before the removal, so the later check shows that it is not
    // answered from memory.
    QVERIFY(f.pack->manifest());
    const int generation = f.pack->installGeneration();
    // A staging folder such as an interrupted install leaves; removal has to clear it together
    // with the book.
    QVERIFY(QDir().mkpath(f.book() + ".part"));
    awaited(f.pack->remove());
    QCOMPARE(f.states.last(), (BookPackState{false, std::nullopt, false}));
    // The generation rises on removal as it does on an install, so a change of the number means
    // that the installed pack changed.
    QCOMPARE(f.pack->installGeneration(), generation + 1);
    QVERIFY(!f.pack->manifest());
    QCOMPARE(f.leftovers(), QStringList{"reviv_alghamr.catalogue.json"}); // the catalogue stays
}

// Runs with a core application only: the tests need an event loop for sockets and futures, but no
// display.
QTEST_GUILESS_MAIN(TstBookPack)
#include "tst_book_pack.moc"
