/*
 * Checks the book feature from its colours and size labels up to the page cache, reader state,
 * download card and search. Tests that need pages install a small generated zip through a real
 * BookPack in a temporary directory, while jumpAndContents() reads the built sample zip and skips
 * when it is absent. Functions ending in _data supply rows, and the test of the same name runs
 * once per row. BookPageCache and BookLineBoxes keep state across the process, so their tests
 * reset it before relying on it. Loads, installs and searches finish asynchronously, so the tests
 * wait by running the event loop.
 */
#include "core/compression/compression.h"
#include "core/json/json_value.h"
#include "core/numerals/numerals.h"
#include "core/prefs/preference_store.h"
#include "core/theme/mushaf_palettes.h"
#include "data/book_pack/book_pack.h"
#include "data/book_pack/tests/book_pack_fixture.h"
#include "features/books/book_card_status.h"
#include "features/books/book_inks.h"
#include "features/books/book_line_boxes.h"
#include "features/books/book_page_cache.h"
#include "features/books/book_reader_state.h"
#include "features/books/book_search_state.h"
#include "features/books/book_size_text.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;
using namespace sq::book_pack_testing;

namespace {

// Waits up to 60 seconds while the event loop keeps running, because work that reports back to
// this thread could not finish under a plain blocking wait. A timeout throws, and an exception
// stored in the future is thrown again here, so either one fails the calling test. The void case
// needs its own branch because QFuture<void> has no result to return.
template <class T>
T awaited(QFuture<T> future)
{
    if (!QTest::qWaitFor([&future] { return future.isFinished(); }, 60000))
        throw std::runtime_error("unfinished");
    if constexpr (!std::is_void_v<T>)
        return future.result();
    else
        future.waitForFinished();
}

// A page that compiles: its paper and one ink square whose size tells the generation.
QByteArray svgPage(int page, int generation)
{
    // The square's far edge is 10 + generation * 5 + page % 7, so page 2 ends at 17 in generation
    // 1 and at 22 in generation 2. Within one generation, pages seven apart get identical bytes,
    // so tests should not tell pages 1 and 8 apart by their art.
    const QByteArray side = QByteArray::number(10 + generation * 5 + page % 7);
    return brotliCompress(R"x(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 140">)x"
                          R"x(<path fill="var(--mushaf-bg)" d="M0 0H100V140H0Z"/><path fill="var(--mushaf-ink, #000)" d="M5 5H)x"
                              + side + "V" + side + R"x(H5Z"/></svg>)x",
                          5);
}

// A BookPack rooted in its own temporary directory, with a helper that fills it. The directory is
// declared first because the pack's root is built from it, and members are destroyed in reverse
// order, so the pack is gone before its files are deleted.
struct Pack
{
    QTemporaryDir dir;
    std::unique_ptr<BookPack> pack = std::make_unique<BookPack>(BookPack::kRevivId, BookPack::Ports{.root = dir.filePath("lp")});
    void install(int pages, int generation)
    {
        // The generation is part of the zip's name, so a second install writes a new zip beside
        // the first. The digest that writePack() returns goes to installFromZip() along with the
        // zip.
        const QString zip = dir.filePath(QStringLiteral("g%1.zip").arg(generation));
        const QString digest = writePack(zip, {.pages = pages, .pageContent = [generation](int p) { return svgPage(p, generation); }});
        awaited(pack->installFromZip(zip, digest));
    }
};

// Returns an empty string when the variable is unset or empty. The file itself may still not
// exist, so the caller checks for that separately.
QString sampleZip()
{
    const QString root = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
    return root.isEmpty() ? QString() : root + QStringLiteral("/sample_server/content/books/reviv_alghamr.zip");
}

} // namespace

class TstBooks : public QObject
{
    Q_OBJECT

private slots:
    void inks();
    void sizeText_data();
    void sizeText();
    void cacheSharesAndEvicts();
    void cacheFollowsTheInstall();
    void lineBoxes();
    void startPage_data();
    void startPage();
    void jumpAndContents_data();
    void jumpAndContents();
    void cardStatus_data();
    void cardStatus();
    void searchRuns_data();
    void searchRuns();
};

void TstBooks::inks()
{
    const BookInks light = BookInks::of(MushafPalettes::defaultLight());
    QCOMPARE(light.paper, 0xFFFBF6E9u);
    QCOMPARE(light.tint, 0xFFDDC995u); // the paper 45 % of the way to the gold
    // The map is keyed by placeholder colours and gives the ink that replaces each one, so these
    // lookups must agree with the named fields.
    QCOMPARE(light.sentinelMap().value(0xFF0001B4u), light.tint);
    QCOMPARE(light.sentinelMap().value(0xFF0001B1u), light.paper);
    const MushafPalette* dark = MushafPalettes::builtInById(u"default_dark");
    // A failed QVERIFY returns from the test, so the pointer is not dereferenced below when the
    // palette is missing.
    QVERIFY(dark);
    QVERIFY(!(BookInks::of(*dark) == light));
    // A second BookInks built from the same palette compares equal, which shows that the
    // comparison goes by value and that the inequality above comes from the colours.
    QVERIFY(BookInks::of(MushafPalettes::defaultLight()) == light);
}

void TstBooks::sizeText_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<bool>("eastern");
    QTest::addColumn<QString>("expected");
    // Sizes are counted in units of 1024 * 1024 bytes, not in millions.
    const qint64 mb = 1048576;
    QTest::newRow("9.5 MB") << qint64(9.5 * mb) << false << QStringLiteral("9.5 م.ب");
    QTest::newRow("9.5 MB, Arabic-Indic") << qint64(9.5 * mb) << true << QStringLiteral("٩٫٥ م.ب");
    // From 10 upwards the decimals go and halves round up: 12.5 becomes 13, while 25.4 below
    // becomes 25. Under 10 one decimal stays.
    QTest::newRow("12.5 MB, whole from 10") << qint64(12.5 * mb) << false << QStringLiteral("13 م.ب");
    QTest::newRow("25.4 MB") << qint64(25.4 * mb) << false << QStringLiteral("25 م.ب");
    QTest::newRow("25.4 MB, Arabic-Indic") << qint64(25.4 * mb) << true << QStringLiteral("٢٥ م.ب");
    // 4270589 / 1048576 is about 4.07, which rounds to 4.1.
    QTest::newRow("the sample's 4 MB") << qint64(4270589) << false << QStringLiteral("4.1 م.ب");
}

void TstBooks::sizeText()
{
    QFETCH(qint64, bytes);
    QFETCH(bool, eastern);
    QFETCH(QString, expected);
    QCOMPARE(formatBookSize(bytes, eastern), expected);
}

void TstBooks::cacheSharesAndEvicts()
{
    Pack p;
    p.install(26, 1);
    BookPageCache& cache = BookPageCache::instance();
    // The cache is one instance for the whole process, so entries and the compile count left by
    // another test would upset the exact counts below.
    cache.clearForTesting();
    const BookPageCache::Art first = awaited(cache.load(*p.pack, 1));
    // The size comes from the viewBox that svgPage() writes, 100 by 140.
    QVERIFY(first && first->size == QSizeF(100, 140));
    QCOMPARE(cache.peek(*p.pack, 1), first);
    QCOMPARE(awaited(cache.load(*p.pack, 1)), first);
    // Neither the peek nor the second load compiled the page again; both gave back the art already
    // held.
    QCOMPARE(cache.compiles(), 1);
    // 24 more pages: page 1 stays (it was the most recent when the others came), page 2 goes.
    for (int page = 2; page <= 26; ++page)
        QVERIFY(awaited(cache.load(*p.pack, page)));
    // Pages 2 to 26 add 25 compiles to the one for page 1.
    QCOMPARE(cache.compiles(), 26);
    QVERIFY(!cache.peek(*p.pack, 1)); // 25 pages later the first is gone
    QVERIFY(cache.peek(*p.pack, 26));
    QVERIFY(awaited(cache.load(*p.pack, 1)));
    // An evicted page is compiled again when it is next asked for, which makes 26 + 1.
    QCOMPARE(cache.compiles(), 27);
    // A page the pack lacks is none, and not kept.
    QVERIFY(!awaited(cache.load(*p.pack, 40)));
    QVERIFY(!cache.peek(*p.pack, 40));
}

void TstBooks::cacheFollowsTheInstall()
{
    Pack p;
    p.install(3, 1);
    BookPageCache& cache = BookPageCache::instance();
    cache.clearForTesting();
    const BookPageCache::Art before = awaited(cache.load(*p.pack, 2));
    p.install(3, 2); // an update with other page bytes
    // The pack object and page number are unchanged, so a miss here means that a cached page
    // counts only for the install it came from.
    QVERIFY(!cache.peek(*p.pack, 2));
    const BookPageCache::Art after = awaited(cache.load(*p.pack, 2));
    QVERIFY(before && after);
    // Page 2's square ends at 17 in the first install and at 22 in the second, so equal pictures
    // would mean stale art was served.
    QVERIFY(before->picture != after->picture);
    awaited(p.pack->remove());
    // With the pack removed the load still finishes, but with no art, although page 2 had just
    // been cached.
    QVERIFY(!awaited(cache.load(*p.pack, 2)));
}

void TstBooks::lineBoxes()
{
    // A box is written as left, top, right, bottom. A null entry keeps its place in the list, so
    // the indexes of the lines after it do not shift.
    const BookLineBoxes::Boxes boxes = BookLineBoxes::parse(R"({"pages":{"3":[[1,2,11,7],null],"4":[]}})");
    QCOMPARE(boxes.value(3).value(0), QRectF(QPointF(1, 2), QPointF(11, 7)));
    BookLineBoxes::setForTesting(boxes);
    // The corners become a width and a height: 11 - 1 = 10 and 7 - 2 = 5.
    QCOMPARE(BookLineBoxes::of(3, 0).value_or(QRectF()), QRectF(1, 2, 10, 5));
    QVERIFY(!BookLineBoxes::of(3, 1)); // null
    QVERIFY(!BookLineBoxes::of(3, 2)); // past the list
    QVERIFY(!BookLineBoxes::of(5, 0)); // no such page
    // A page key that is not a number and a box without four numbers are both format errors;
    // neither is skipped quietly.
    QVERIFY_THROWS_EXCEPTION(JsonFormatError, BookLineBoxes::parse(R"({"pages":{"x":[]}})"));
    QVERIFY_THROWS_EXCEPTION(JsonFormatError, BookLineBoxes::parse(R"({"pages":{"1":[[1,2,3]]}})"));
    BookLineBoxes::setForTesting(std::nullopt);
    QVERIFY(!BookLineBoxes::of(3, 0)); // not loaded
    // Every waiter of one load hears its end (the contents and a search wait together).
    int heard = 0;
    // Destroying the context drops continuations that have not run yet. It is declared after the
    // counter and so destroyed before it, which keeps a late one from writing to a dead local if
    // the test returns early.
    QObject context;
    for (int i = 0; i < 3; ++i)
        BookLineBoxes::load().then(&context, [&heard] { ++heard; });
    QTRY_COMPARE(heard, 3);
}

void TstBooks::startPage_data()
{
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("stored"); // 0: none
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("storedAfter");
    // In the first column 0 means that no page was asked for. The pack has 100 pages.
    QTest::newRow("nothing") << 0 << 0 << 1 << 0;
    QTest::newRow("the last page shown") << 0 << 7 << 7 << 7;
    // The start is limited to the last page, but the stored 700 is left alone: without a requested
    // page, starting writes nothing.
    QTest::newRow("past the end") << 0 << 700 << 100 << 700;
    QTest::newRow("asked for, stored at once") << 45 << 7 << 45 << 45;
    // A requested page is limited before it is stored, so 300 is kept as 100.
    QTest::newRow("asked past the end") << 300 << 0 << 100 << 100;
}

void TstBooks::startPage()
{
    QFETCH(int, requested);
    QFETCH(int, stored);
    QFETCH(int, start);
    QFETCH(int, storedAfter);
    Pack p;
    p.install(100, 1);
    MemoryPreferenceStore prefs;
    // A stored value of 0 leaves the key out altogether, which is the state of a book never
    // opened.
    if (stored)
        prefs.setInt(BookReaderState::kLastPageKey + BookPack::kRevivId, stored);
    BookReaderState state;
    // The ports and the requested page are set before start(), whose outcome the checks below
    // read.
    state.setPortsForTesting(p.pack.get(), &prefs);
    state.setRequestedPage(requested);
    state.start();
    QCOMPARE(state.startPage(), start);
    QCOMPARE(state.currentPage(), start);
    QCOMPARE(int(prefs.getInt(BookReaderState::kLastPageKey + BookPack::kRevivId).value_or(0)), storedAfter);
    // Turning the page stores it at once, with no closing step.
    state.setCurrentPage(3);
    QCOMPARE(int(prefs.getInt(BookReaderState::kLastPageKey + BookPack::kRevivId).value_or(0)), 3);
    // Page 1 is the cover and has a name in place of a number. Printed numbers run one behind the
    // pages, so page 3 is labelled 2.
    QCOMPARE(state.labelOf(1), QStringLiteral("الغلاف"));
    QCOMPARE(state.labelOf(3), QStringLiteral("ص 2"));

    // Without a readable manifest the reader has nothing to show.
    BookPack none(BookPack::kRevivId, {.root = p.dir.filePath("nothing")});
    BookReaderState missing;
    missing.setPortsForTesting(&none, &prefs);
    missing.start();
    QVERIFY(!missing.available() && !missing.loading());
    // The preferences still hold page 3 for this same pack id, yet without a manifest the start
    // falls back to 1.
    QCOMPARE(missing.startPage(), 1);
}

void TstBooks::jumpAndContents_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("page"); // 0: the dialog stays open
    // The reader types a printed number and the target is the page after it, because the cover
    // takes page 1: 45 leads to page 46.
    QTest::newRow("western") << "45" << 46;
    QTest::newRow("arabic-indic") << "٤٥" << 46;
    QTest::newRow("blanks around") << " 12 " << 13;
    QTest::newRow("a folio printed nowhere") << "49" << 50;
    QTest::newRow("after it") << "50" << 51;
    QTest::newRow("the last") << "119" << 120;
    QTest::newRow("past the last") << "120" << 0;
    // By the same sum 0 would lead to the cover, but it lies below the first printed number and is
    // refused.
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("not a number") << "4a" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TstBooks::jumpAndContents()
{
    QFETCH(QString, typed);
    QFETCH(int, page);
    if (sampleZip().isEmpty() || !QFile::exists(sampleZip()))
        QSKIP("sample assets not built (scripts/test builds them)");
    // The install is shared by the rows of this test. The flag is set only after the install has
    // finished, so a row that throws leaves the next one to try again.
    static Pack p;
    static bool installed = false;
    if (!installed) {
        QFile f(sampleZip());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The expected digest is the SHA-256 of the whole zip as lowercase hex.
        awaited(p.pack->installFromZip(sampleZip(), QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex())));
        installed = true;
    }
    MemoryPreferenceStore prefs;
    BookReaderState state;
    state.setPortsForTesting(p.pack.get(), &prefs);
    state.start();
    QCOMPARE(state.firstFolio(), 1);
    QCOMPARE(state.lastFolio(), 119);
    QVERIFY(state.author().isEmpty()); // a sample names no author
    QCOMPARE(state.jumpTarget(typed), page);

    const QVariantList rows = state.contents();
    QVERIFY(rows.size() > 10);
    QCOMPARE(state.currentSection(), -1); // on the cover
    // Page 60 carries the printed number 59. The current section must start at or before 59 and
    // the one after it, if there is one, must start later.
    state.setCurrentPage(60);
    const int section = state.currentSection();
    QVERIFY(section >= 0);
    const int at = rows[section].toMap().value("folio").toInt();
    QVERIFY(at <= 59);
    if (section + 1 < rows.size())
        QVERIFY(rows[section + 1].toMap().value("folio").toInt() > 59);
}

void TstBooks::cardStatus_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<double>("progress"); // -1: no download
    QTest::addColumn<bool>("failed");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("button");
    QTest::addColumn<double>("fraction");

    const int installed = int(BookCardStatus::Kind::Installed);
    const int offer = int(BookCardStatus::Kind::Offer);
    const int downloading = int(BookCardStatus::Kind::Downloading);
    const qint64 size = 4300000;
    const QString onDevice = QStringLiteral("على الجهاز · صفحاته كما طُبعت");
    QTest::newRow("installed") << true << -1.0 << false << size << installed << onDevice << QString() << 0.0;
    // An installed pack outranks a failure, since the old pages can still be read. Only a running
    // download outranks an installed pack, as the last row shows.
    QTest::newRow("a failed update is still ready") << true << -1.0 << true << size << installed << onDevice << QString() << 0.0;
    // A size of 0 means unknown and leaves the size out of the text.
    QTest::newRow("offer without a size") << false << -1.0 << false << qint64(0) << offer
                                          << QStringLiteral("صفحات الكتاب كما طُبعت") << QStringLiteral("تنزيل") << 0.0;
    QTest::newRow("offer with its size") << false << -1.0 << false << size << offer
                                         << QStringLiteral("صفحات الكتاب كما طُبعت · ") + formatBookSize(size) << QStringLiteral("تنزيل") << 0.0;
    QTest::newRow("failed") << false << -1.0 << true << size << offer
                            << QStringLiteral("تعذّر التنزيل · صفحات الكتاب كما طُبعت · ") + formatBookSize(size) << QStringLiteral("إعادة") << 0.0;
    // The bar shows the transfer alone: 0.45 appears as 0.5, which fits a transfer that takes up
    // the first 0.9 of the progress.
    QTest::newRow("half of the transfer") << false << 0.45 << false << size << downloading
                                          << QStringLiteral("يُنزَّل… ") + formatNumerals(QStringLiteral("50")) + QStringLiteral("٪") << QString() << 0.5;
    // Progress beyond the transfer's share is held at full, so 0.92 shows 100 and not more.
    QTest::newRow("installing is full") << false << 0.92 << false << size << downloading
                                        << QStringLiteral("يُنزَّل… ") + formatNumerals(QStringLiteral("100")) + QStringLiteral("٪") << QString() << 1.0;
    QTest::newRow("an update running over an installed pack") << true << 0.0 << false << size << downloading
                                                              << QStringLiteral("يُنزَّل… ") + formatNumerals(QStringLiteral("0")) + QStringLiteral("٪") << QString() << 0.0;
}

void TstBooks::cardStatus()
{
    QFETCH(bool, installed);
    QFETCH(double, progress);
    QFETCH(bool, failed);
    QFETCH(qint64, bytes);
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QString, button);
    QFETCH(double, fraction);
    const BookCardStatus status = BookCardStatus::of(
        {installed, progress < 0 ? std::nullopt : std::optional<double>(progress), failed}, bytes);
    QCOMPARE(int(status.kind), kind);
    QCOMPARE(status.text, text);
    QCOMPARE(status.button, button);
    // QCOMPARE compares doubles approximately, so a fraction reached by division need not match to
    // the last bit.
    QCOMPARE(status.fraction, fraction);
}

void TstBooks::searchRuns_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QList<int>>("pages");
    QTest::addColumn<bool>("counted");

    QTest::newRow("the newest of two wins") << QStringList{"سطر", "الرحمن"} << "الرحمن" << QList<int>{2, 3} << true;
    QTest::newRow("an older longer query loses") << QStringList{"الرحمن", "سطر ثان", "سطر"} << "سطر" << QList<int>{2} << true;
    QTest::newRow("nothing found") << QStringList{"الرحمن", "قمر"} << "قمر" << QList<int>{} << true;
    // The query is trimmed before it is judged, so the blanks around the letter do not make it
    // long enough. The run still reports once, with no hits and an empty count.
    QTest::newRow("one letter: no count, no hits") << QStringList{"الرحمن", " س "} << "س" << QList<int>{} << false;
}

void TstBooks::searchRuns()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, query);
    QFETCH(QList<int>, pages);
    QFETCH(bool, counted);
    static Pack p;
    if (!p.pack->isInstalled())
        p.install(3, 1);
    BookSearchState search;
    search.setPackForTesting(p.pack.get());
    // The spy is attached after the pack is set, so it counts only what the runs report.
    QSignalSpy shown(&search, &BookSearchState::hitsChanged);
    // The runs are started back to back without returning to the event loop, so a newer query
    // overtakes the older ones.
    for (const QString& text : typed)
        search.run(text);
    QTRY_COMPARE(shown.count(), 1);
    // The extra wait gives an overtaken run time to report by mistake; without it the second count
    // would prove little.
    QTest::qWait(50);
    QCOMPARE(shown.count(), 1); // the older runs were dropped
    QCOMPARE(search.searchedQuery(), query);
    QList<int> found;
    for (const QVariant& hit : search.hits()) {
        const QVariantMap h = hit.toMap();
        found << h.value("page").toInt();
        QVERIFY(!h.value("pageLabel").toString().isEmpty());
    }
    QCOMPARE(found, pages);
    // There are three outcomes: no text for a query too short to count, a fixed phrase for no
    // hits, and otherwise the number of hits in the current numerals.
    const QString count = !counted ? QString()
                          : pages.isEmpty() ? QStringLiteral("لا نتائج")
                                            : formatNumerals(QString::number(pages.size())) + QStringLiteral(" نتيجة");
    QCOMPARE(search.countText(), count);
}

// Supplies main() and runs the private slots. The moc output is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstBooks)
#include "tst_books.moc"
