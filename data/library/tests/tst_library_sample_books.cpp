// The library over the sample assets that scripts/test builds (SQ_SAMPLE_ASSET_DIR): every
// sample book read back whole through the repository, the shared passages of the two books
// that mark each ayah's part cut ayah by ayah, and the sample content service's packs
// downloaded from a loopback server over the served folder and read as books of the index.
#include "core/ayah_numbering/ayah_numbering.h"
#include "core/net/qt_http_client.h"
#include "core/numerals/numerals.h"
#include "core/prefs/preference_store.h"
#include "data/library/library_repository.h"
#include "data/library_packs/library_packs.h"
#include "data/tafsir/tafsir_passage.h"
#include "packages/quran_search/testing/sample_verses.h"
#include "tests/support/loopback_http_server.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

// Runs the event loop until the future finishes, since results that arrive through queued events
// would never come if the test simply blocked. Gives up after ms milliseconds with an exception,
// which fails the test rather than hanging it. A future that failed rethrows its own exception
// from result().
template <class T>
T settled(QFuture<T> future, int ms = 60000)
{
    if (!QTest::qWaitFor([&future] { return future.isFinished(); }, ms))
        throw std::runtime_error("unfinished");
    return future.result();
}

// Listed in the order the index must give them, because theIndexHoldsTheNineSampleBooks compares
// whole lists. The other tests use these ids to look books up.
const QStringList kBookIds{u"tafsir_muyassar"_s, u"tafsir_mukhtasar"_s, u"tafsir_sample_1"_s, u"tafsir_sample_2"_s,
                           u"tafsir_sample_3"_s, u"tafsir_sample_4"_s,  u"tafsir_sample_5"_s, u"tafsir_sample_6"_s,
                           u"tafsir_sample_7"_s};

} // namespace

// The ports handed to m_packs and m_library capture this and reach the other members when called.
// Members are destroyed in reverse order, so m_library goes before m_packs, and m_packs before the
// server, the HTTP client and the temporary folder it works with.
class TestLibrarySampleBooks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void theIndexHoldsTheNineSampleBooks();
    void everyBookGivesEveryEntryItHolds();
    // Qt Test pairs this with the slot of the same name: that slot runs once for each row added
    // here.
    void everySharedPassageIsCutAyahByAyah_data();
    void everySharedPassageIsCutAyahByAyah();
    void theServedPacksInstallAndJoinTheIndex();

private:
    QList<TafsirSurah> surahsOf(const LibraryBook& book);
    LibraryBook book(const QString& id);

    QString m_assets;
    QByteArray m_previousAssets;
    QTemporaryDir m_support;
    MemoryPreferenceStore m_prefs;
    QtHttpClient m_http;
    std::unique_ptr<sq::testing::LoopbackHttpServer> m_server;
    std::unique_ptr<LibraryPacks> m_packs;
    std::unique_ptr<LibraryRepository> m_library;
    LibraryIndex m_index;
    // Number of Hafs ayahs in each surah, worked out in initTestCase from the Qalun texts and used
    // as the expected entry count.
    QHash<int, int> m_hafsCounts;
    // Hafs ayah texts by surah, for the ayahs one Qalun ayah holds alone.
    QHash<int, QHash<int, QString>> m_hafsTexts;
};

// Builds the library over the sample assets, then derives the Hafs expectations from the sample
// verses, which are numbered by Qalun. A skip here skips the whole test class, so the other slots
// need no check for missing assets.
void TestLibrarySampleBooks::initTestCase()
{
    m_assets = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
    if (m_assets.isEmpty() || !QFile::exists(m_assets + u"/assets/data/library/index.json"_s))
        QSKIP("sample assets not built: scripts/test builds them and sets SQ_SAMPLE_ASSET_DIR");
    // Switched before the library is built and its index read; the old value is kept for
    // cleanupTestCase.
    m_previousAssets = qgetenv("SQ_ASSET_DIR");
    qputenv("SQ_ASSET_DIR", m_assets.toUtf8());
    m_server = std::make_unique<sq::testing::LoopbackHttpServer>();
    m_server->setFallback(sq::testing::LoopbackHttpServer::folderHandler(m_assets + u"/sample_server/content"_s));
    LibraryPacks::Ports packs;
    packs.http = [this]() -> HttpClient& { return m_http; };
    packs.host = [this] { return m_server->url(QString()); };
    // Downloads land in the temporary folder, so each run starts with no installed pack and leaves
    // none behind.
    packs.root = m_support.filePath(u"library_packs"_s);
    m_packs = std::make_unique<LibraryPacks>(std::move(packs));
    LibraryJsonDataSource::Ports ports;
    ports.packs = [this]() -> LibraryPacks& { return *m_packs; };
    ports.prefs = [this] { return QtFuture::makeReadyFuture<PreferenceStore*>(&m_prefs); };
    ports.nowMs = [] { return qint64(1700000000000); };
    m_library = std::make_unique<LibraryRepository>(std::make_unique<LibraryJsonDataSource>(std::move(ports)));
    // Read once, before any pack is installed. The book checks work on this copy, so the download
    // test does not change what they see.
    m_index = settled(m_library->getIndex());

    const QList<sq::testing::SampleVerse> verses = sq::testing::loadSampleVerses(m_assets);
    QVERIFY(!verses.isEmpty());
    QHash<int, QHash<int, QString>> qalun;
    for (const sq::testing::SampleVerse& v : verses)
        qalun[v.surah].insert(v.ayah, v.text);
    for (int surah = 1; surah <= 114; ++surah) {
        // With ayahs numbered from 1, the number of Qalun texts is also the last Qalun ayah. The
        // last Hafs ayah it maps to is then the surah's Hafs count.
        m_hafsCounts.insert(surah, tafsirAyahNumbersForQalun(surah, int(qalun[surah].size())).last());
        for (int hafs = 1; hafs <= m_hafsCounts.value(surah); ++hafs) {
            const QList<int> holding = qalunAyahNumbersForTafsir(surah, hafs);
            // Stops at the first Hafs ayah without a sample text; what was gathered for the surah
            // so far stays.
            if (holding.isEmpty() || !qalun[surah].contains(holding.first()))
                break;
            // Both directions must agree on a single ayah. If one Qalun ayah held Hafs 5 and 6,
            // its text would be wrong for either alone, so neither would be recorded.
            if (holding.size() == 1 && tafsirAyahNumbersForQalun(surah, holding.first()) == QList<int>{hafs})
                m_hafsTexts[surah].insert(hafs, qalun[surah].value(holding.first()));
        }
    }
}

void TestLibrarySampleBooks::cleanupTestCase()
{
    if (!m_assets.isEmpty())
        qputenv("SQ_ASSET_DIR", m_previousAssets);
}

// An unknown id gives a default-built book.
LibraryBook TestLibrarySampleBooks::book(const QString& id)
{
    for (const LibraryBook& b : std::as_const(m_index.books))
        if (b.id == id)
            return b;
    return {};
}

// A lazy book is read surah by surah, each read finishing before the next starts, and so always
// gives 114 items. Any other book is read in one go and gives just the surahs it holds.
QList<TafsirSurah> TestLibrarySampleBooks::surahsOf(const LibraryBook& book)
{
    if (!m_library->isLazyTafsir(book))
        return settled(m_library->getTafsirContent(book)).surahs;
    QList<TafsirSurah> surahs;
    for (int s = 1; s <= 114; ++s)
        surahs.append(settled(m_library->getTafsirSurah(book, s)));
    return surahs;
}

void TestLibrarySampleBooks::theIndexHoldsTheNineSampleBooks()
{
    QStringList ids;
    for (const LibraryBook& b : std::as_const(m_index.books)) {
        ids << b.id;
        QVERIFY2(b.titleAr.endsWith(u" (عيّنة)"_s), qPrintable(b.titleAr));
        QCOMPARE(b.subtitleAr, u"نص مولَّد للتجربة، ليس تفسيرًا"_s);
        QCOMPARE(b.authorAr, std::optional<QString>());
        QCOMPARE(b.status, LibraryBookStatus::available);
    }
    // The extra entry is dropped; the rest keep their sort order.
    QCOMPARE(ids, kBookIds);
}

void TestLibrarySampleBooks::everyBookGivesEveryEntryItHolds()
{
    for (const QString& id : kBookIds) {
        const LibraryBook b = book(id);
        const QList<TafsirSurah> surahs = surahsOf(b);
        const bool whole = !m_library->isLazyTafsir(b);
        // The books read whole cover only part of the Quran, from 8 to 113 surahs; the lazy ones
        // must give all 114.
        QVERIFY2(whole ? surahs.size() >= 8 && surahs.size() < 114 : surahs.size() == 114, qPrintable(id));
        int entries = 0;
        for (const TafsirSurah& surah : surahs) {
            const QString where = id + u' ' + QString::number(surah.number);
            // Every Hafs ayah of the surah, in order, each labelled as a sample and naming its ayah.
            QVERIFY2(!surah.ayahs.isEmpty(), qPrintable(where));
            for (int k = 0; k < surah.ayahs.size(); ++k) {
                const TafsirAyah& a = surah.ayahs.at(k);
                QCOMPARE(a.surah, surah.number);
                // Entry k must carry number k + 1, which rules out gaps, repeats and a wrong order
                // in one check.
                QCOMPARE(a.ayah, k + 1);
                QVERIFY2(!a.id.isEmpty(), qPrintable(where));
                QVERIFY2(a.text.startsWith(u"عيّنة: ["_s), qPrintable(where + u' ' + a.text.left(40)));
            }
            // The loop above proves the numbering runs from 1 without a gap; this proves it also
            // reaches the last Hafs ayah.
            QCOMPARE(surah.ayahs.size(), qsizetype(m_hafsCounts.value(surah.number)));
            entries += int(surah.ayahs.size());
        }
        // 6236 is the number of ayahs in the Hafs count. Only the lazy books cover every surah, so
        // only they can add up to it.
        if (!whole)
            QCOMPARE(entries, 6236);
    }
}

void TestLibrarySampleBooks::everySharedPassageIsCutAyahByAyah_data()
{
    QTest::addColumn<QString>("id");
    QTest::newRow("markers") << u"tafsir_sample_3"_s;
    QTest::newRow("quoted openings") << u"tafsir_sample_4"_s;
}

// Takes each block that spans several ayahs and asks tafsirAyahSection for the part of each ayah
// in turn. The parts must follow one another without overlapping, and the last must end where the
// text ends.
void TestLibrarySampleBooks::everySharedPassageIsCutAyahByAyah()
{
    QFETCH(QString, id);
    int cut = 0;
    for (const TafsirSurah& surah : surahsOf(book(id))) {
        for (const TafsirBlock& block : tafsirBlocks(surah.ayahs)) {
            if (!block.spans())
                continue;
            // Spans are offsets into this trimmed text, so the bounds and the cut below must use
            // the same string.
            const QString text = block.first.text.trimmed();
            // End of the part before, exclusive. The next part may start here but not earlier.
            qsizetype previousEnd = 0;
            for (int a = block.first.ayah; a <= block.lastAyah; ++a) {
                const QString where = u"%1 %2:%3 of %4–%5"_s.arg(id).arg(surah.number).arg(a).arg(block.first.ayah).arg(block.lastAyah);
                const std::optional<TafsirSpan> span = tafsirAyahSection(text, a, m_hafsTexts.value(surah.number),
                                                                         block.first.ayah, block.lastAyah);
                QVERIFY2(span, qPrintable(where));
                QVERIFY2(span->start >= previousEnd && span->start < span->end && span->end <= text.size(), qPrintable(where));
                // The part found is this ayah's: it names the ayah and no other.
                const QString part = text.mid(span->start, span->end - span->start);
                // The full stop after the digits matters: without it a search for ayah 1 would
                // also match ayah 12.
                QVERIFY2(part.contains(u"الآية "_s + toArabicDigits(a) + u'.'), qPrintable(where + u": "_s + part));
                QVERIFY2(part.count(u"الآية "_s) == 1, qPrintable(where + u": "_s + part));
                previousEnd = span->end;
                ++cut;
            }
            QCOMPARE(previousEnd, text.size());
        }
    }
    // Guards against an empty pass: if no block spanned several ayahs, the loops above would check
    // nothing and still succeed.
    QVERIFY2(cut > 1000, qPrintable(QString::number(cut)));
}

// Follows a pack from the served catalogue through download and install to reading it as a book.
// It covers the answers of both catalogues first, then installs one tafsir pack.
void TestLibrarySampleBooks::theServedPacksInstallAndJoinTheIndex()
{
    const QList<LibraryPackInfo> tafsir = settled(m_packs->catalog(LibraryPackKind::tafsir));
    QCOMPARE(tafsir.size(), 2);
    for (const LibraryPackInfo& p : tafsir) {
        QVERIFY(p.sample);
        QVERIFY2(p.title.endsWith(u" (عيّنة)"_s), qPrintable(p.title));
        QCOMPARE(p.author, std::optional<QString>());
    }
    const QList<LibraryPackInfo> translations = settled(m_packs->catalog(LibraryPackKind::translation));
    QStringList languages;
    for (const LibraryPackInfo& p : translations) {
        languages << p.id;
        QVERIFY(p.author && !p.author->isEmpty());
        QCOMPARE(p.ayahs, 6236);
        QVERIFY(p.bytes > 0);
    }
    // A list comparison, so the catalogue's order is checked along with its ids.
    QCOMPARE(languages, (QStringList{u"translation_bn"_s, u"translation_es"_s, u"translation_fr"_s, u"translation_id"_s,
                                     u"translation_ru"_s, u"translation_sv"_s, u"translation_tr"_s, u"translation_ur"_s,
                                     u"translation_zh"_s}));

    // The second pack lacks surah 9: it installs without it and reads it as a surah without entries.
    QVERIFY(settled(m_packs->download(tafsir.at(1)), 120000));
    // 114 surahs less the missing one leaves 113 files; the 404 for surah 9 does not stop the
    // install.
    QCOMPARE(QDir(m_packs->folderOf(LibraryPackKind::tafsir, tafsir.at(1).id)).entryList(QDir::Files).size(), 113);
    // The index is asked for again, since m_index was taken before the install. Nine sample books
    // and the new pack make ten, with the pack last and its id prefixed by "qp_".
    const LibraryIndex index = settled(m_library->getIndex());
    QCOMPARE(index.books.size(), 10);
    const LibraryBook downloaded = index.books.last();
    QCOMPARE(downloaded.id, u"qp_"_s + tafsir.at(1).id);
    QCOMPARE(downloaded.titleAr, tafsir.at(1).title);
    QVERIFY(settled(m_library->getTafsirSurah(downloaded, 9)).ayahs.isEmpty());
    const TafsirSurah fatiha = settled(m_library->getTafsirSurah(downloaded, 1));
    QCOMPARE(fatiha.ayahs.size(), 7);
    QVERIFY(fatiha.ayahs.first().text.startsWith(u"عيّنة: ["_s));
}

QTEST_MAIN(TestLibrarySampleBooks)
#include "tst_library_sample_books.moc"
