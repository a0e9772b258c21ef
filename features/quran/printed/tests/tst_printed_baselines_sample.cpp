// The sample baselines table that scripts/test builds (SQ_SAMPLE_ASSET_DIR) against the
// sample word asset: every page's entry is made for the word asset's page, gives every word a
// baseline and a width, and, on a few pages built into ink maps, fits the words' ink boxes.

#include "core/compression/compression.h"
#include "data/mushaf_geometry/libyan_mushaf_map.h"
#include "data/mushaf_ink/mushaf_ink_repository.h"
#include "data/mushaf_words/mushaf_word_index.h"
#include "features/quran/printed/printed_ayah_source.h"
#include "features/quran/printed/printed_baseline_table.h"
#include "packages/mushaf_share/ink_builder.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtTest/QTest>

using namespace sq;
using namespace Qt::Literals::StringLiterals;

namespace {

// Compares the built sample table with the word asset it was made for. initTestCase reads both
// once, or skips the whole class when the table is absent, and the tests then only read them. One
// test matches the entry of each page and word, one loads the table through loadBundled, and one
// rebuilds the ink map of four pages to compare the stored widths with the drawn ink.
constexpr int kPages = 602;

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestPrintedBaselinesSample : public QObject
{
    Q_OBJECT

    QDir m_root;
    PrintedBaselineTablePtr m_table;
    std::shared_ptr<const MushafWordAsset> m_asset;

private slots:
    void initTestCase()
    {
        const QString dir = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
        // QSKIP in initTestCase skips the other tests too, so none of them sees an unset m_table.
        if (dir.isEmpty() || !QFile::exists(dir + u'/' + QLatin1String(PrintedBaselineTable::kAssetKey)))
            QSKIP("sample assets not built: scripts/test builds them and sets SQ_SAMPLE_ASSET_DIR");
        m_root = QDir(dir);
        m_table = PrintedBaselineTable::decode(readFile(m_root.filePath(QLatin1String(PrintedBaselineTable::kAssetKey))));
        m_asset = MushafWordAsset::parse(
            unbrotli(readFile(m_root.filePath(u"assets/data/mushaf_libya_words.bin.br"_s)), 64ll << 20));
    }

    void everyPageGivesEveryWordAPlace()
    {
        QCOMPARE(m_table->version(), 2);
        QCOMPARE(m_table->pages().size(), kPages);
        qsizetype words = 0;
        for (int page = 1; page <= kPages; ++page) {
            const MushafPageWordsPtr pageWords = m_asset->page(page);
            QVERIFY(pageWords);
            const PrintedBaselineTable::PageHeader header = m_table->headerOf(page);
            // Checked ahead of placesFor, which gives nothing when either value differs; here the
            // failing line tells which of the two it was.
            QCOMPARE(qint64(header.contours), qint64(pageWords->contourCount));
            QCOMPARE(header.fingerprint, pageWords->inkFingerprint);
            const auto places = m_table->placesFor(page, pageWords->contourCount, pageWords->inkFingerprint);
            QVERIFY2(places, qPrintable(QString::number(page)));
            QVERIFY(!places->canvas.isEmpty());
            QCOMPARE(places->words.size(), pageWords->words.size());
            for (const MushafWord& word : pageWords->words) {
                // constFind and not value, because value would make up a default placement for a
                // missing word. With the equal sizes above, finding each word also means that the
                // table holds no extra ones.
                const auto placement = places->words.constFind(word.key);
                QVERIFY2(placement != places->words.cend() && placement->base && placement->width > 0,
                         qPrintable(word.key.toString()));
                QVERIFY(*placement->base > 0 && *placement->base < 1);
                QVERIFY(m_table->pagesOf(word.key.surah, word.key.ayah).contains(page));
            }
            words += pageWords->words.size();
        }
        // The checks above would hold for pages with no words on both sides, so the total guards
        // against an empty or thin sample.
        QVERIFY(words > 70000);
    }

    void theBundledTableLoads()
    {
        // Must be set before loadBundled, so that the lookup finds the sample directory.
        qputenv("SQ_ASSET_DIR", m_root.absolutePath().toUtf8());
        QFuture<PrintedBaselineTablePtr> loaded = PrintedBaselineTable::loadBundled();
        QTRY_VERIFY(loaded.isFinished());
        QCOMPARE(loaded.result()->pages().size(), kPages);
    }

    void widthsFitTheInk_data()
    {
        QTest::addColumn<int>("page");
        for (int page : {3, 50, 301, 602})
            QTest::addRow("page %d", page) << page;
    }

    void widthsFitTheInk()
    {
        QFETCH(int, page);
        // The word boxes have to be worked out: the ayah regions give the ink runs, these and the
        // page's asset give the ink map, and joining it to the page's words gives each word its
        // bounds.
        const LibyanMushafMap geometry =
            parseLibyanMushafMap(readFile(m_root.filePath(u"assets/data/mushaf_libya_ayah_regions.json.gz"_s)));
        const MushafInkRuns runs = MushafInkRepository::inkRunsFor(page, geometry.ayahsOnPage(page));
        const QByteArray bytes = readFile(m_root.filePath(MushafInkRepository::assetFor(page)));
        const std::optional<MushafInkPayload> payload = buildInkPayload({page, bytes, runs.regions, runs.ayahKeys});
        QVERIFY(payload);
        const MushafWordIndexPtr index = MushafWordIndex::join(m_asset->page(page), payload->toMap());
        QVERIFY(index);
        const auto places = m_table->placesFor(page, index->words().contourCount, index->words().inkFingerprint);
        // Misfits are counted and not failed one by one, so the report shows how many words are
        // off.
        int outside = 0;
        for (int i = 0; i < index->size(); ++i) {
            const PrintedWordPlacement placement = places->words.value((*index)[i].key);
            if (std::abs(placement.width - index->boundsOf(i).width()) > PrintedAyahSource::kFitTolerance)
                ++outside;
        }
        QCOMPARE(outside, 0);
    }
};

QTEST_GUILESS_MAIN(TestPrintedBaselinesSample)
#include "tst_printed_baselines_sample.moc"
