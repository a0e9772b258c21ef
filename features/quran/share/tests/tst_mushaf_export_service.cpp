#include "features/quran/share/mushaf_export_service.h"

#include "core/theme/mushaf_palettes.h"
#include "data/mushaf/mushaf_page_source.h"
#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"
#include "data/mushaf_ink/mushaf_ink_repository.h"
#include "data/mushaf_words/mushaf_word_repository.h"
#include "data/quran/quran_repository.h"
#include "packages/mushaf_share/page_image.h"
#include "tests/support/pdf_readers.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QBuffer>
#include <QtGui/QImageReader>
#include <QtTest/QtTest>

using namespace sq;
using namespace sq::testing;

namespace {

bool sampleAssetsBuilt()
{
    const QString dir = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
    return !dir.isEmpty() && QFile::exists(dir + u'/' + QLatin1String(LibyanMushafGeometryRepository::kAssetKey));
}

template <class T>
T await(QFuture<T> future)
{
    [&] { QVERIFY(QTest::qWaitFor([&] { return future.isFinished(); }, 600000)); }();
    return future.result();
}

const MushafInks kInks = MushafInks::of(*MushafPalettes::builtInById(QStringLiteral("default_light")));

// The service over the sample assets, with the page art read through a counting source.
struct Service
{
    TempAppFolders folders;
    LibyanMushafGeometryRepository geometry;
    MushafWordRepository words;
    MushafInkRepository ink{words};
    QuranRepository quran;
    QList<int> artAsked;
    bool artMissing = false;
    MushafExportService service{geometry, ink, quran, [this](int page) {
                                    artAsked << page;
                                    return artMissing ? QtFuture::makeReadyFuture(MushafArtworkPtr())
                                                      : loadMushafPageArtwork(page);
                                }};
};

} // namespace

class TestMushafExportService : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        if (!sampleAssetsBuilt())
            QSKIP("sample assets not built: scripts/test builds them and sets SQ_SAMPLE_ASSET_DIR");
        qputenv("SQ_ASSET_DIR", qgetenv("SQ_SAMPLE_ASSET_DIR"));
    }

    void countsTheSurahsPages()
    {
        Service s;
        const std::optional<LibyanPageRange> range = await(s.geometry.pageRangeForSurah(3));
        QVERIFY(range);
        QCOMPARE(await(s.service.surahPageCount(3)), range->last - range->first + 1);
        QCOMPARE(range->first, 50);
        QCOMPARE(await(s.service.surahPageCount(1)), 1);
        QCOMPARE(await(s.service.surahPageCount(999)), 0);
    }

    // Al-Kahf as a PDF: qpdf accepts it, pdfinfo reads one page a band at the band's share of
    // A4's height, and poppler draws the first page as the band image within the packing.
    void writesTheSurahPdfRealReadersAccept()
    {
        requirePdfTools();
        Service s;
        const std::optional<MushafExportRange> plan = await(s.service.planner().planSurah(18, QStringLiteral("الكهف")));
        QVERIFY(plan && !plan->isEmpty());
        const std::optional<QByteArray> pdf = await(s.service.surahPdf(kInks, 18, QStringLiteral("الكهف")));
        QVERIFY(pdf);
        QTemporaryDir dir;
        const QString file = writeTemp(dir, "kahf.pdf", *pdf);
        QCOMPARE(qpdfCheck(file), 0);
        const PdfInfo info = pdfInfo(file);
        QCOMPARE(info.pages, int(plan->pages.size()));
        for (int i = 0; i < info.pages; ++i) {
            const MushafExportPage band = plan->pages.at(i);
            const double expected = kMushafPdfPageHeightPt * (band.bottom - band.top);
            QVERIFY2(qAbs(info.pageSizes.at(i).height() - expected) < 0.02, qPrintable(QString::number(i)));
        }
        const QImage band = await(renderMushafPageImage(await(loadMushafPageArtwork(plan->pages.first().page)), kInks,
                                                        plan->pages.first()));
        const QImage rendered = renderPdfPage(file, 1, band.size());
        QCOMPARE(rendered.size(), band.size());
        // Within the packing's quantisation (15) and poppler's rounding, but for the edge pixels
        // of the letters, which poppler's smoothing moves (a few percent of a page of text).
        const QImage expected = band.convertToFormat(QImage::Format_RGB32);
        const double off = shareOfPixelsOff(expected, rendered, 17);
        const double farOff = shareOfPixelsOff(expected, rendered, 48);
        QVERIFY2(off < 0.08 && farOff < 0.03, qPrintable(QStringLiteral("%1 %2").arg(off).arg(farOff)));
        QCOMPARE(rendered.pixelColor(2, rendered.height() - 2), expected.pixelColor(2, expected.height() - 2));
    }

    // One PNG a band, 1200 wide, with the progress counted band by band.
    void writesThePageImages()
    {
        Service s;
        const std::optional<MushafExportRange> plan = await(s.service.planner().planSurah(18, QStringLiteral("الكهف")));
        QVERIFY(plan);
        QList<QPair<int, int>> progress;
        const QList<QByteArray> images = await(s.service.surahImages(
            [&](int done, int total) { progress.append({done, total}); }, kInks, 18, QStringLiteral("الكهف")));
        QCOMPARE(images.size(), plan->pages.size());
        const int total = int(plan->pages.size());
        for (int i = 0; i < images.size(); ++i) {
            QBuffer buffer(const_cast<QByteArray*>(&images.at(i)));
            QImageReader reader(&buffer, "png");
            const QImage image = reader.read();
            QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
            QCOMPARE(image.width(), 1200);
            QCOMPARE(progress.at(i), qMakePair(i + 1, total));
        }
    }

    // With no page's art at hand nothing is made: no PDF, no images.
    void withoutArtNothingIsMade()
    {
        Service s;
        s.artMissing = true;
        QCOMPARE(await(s.service.surahPdf(kInks, 112, QStringLiteral("الإخلاص"))), std::optional<QByteArray>());
        int calls = 0;
        QVERIFY(await(s.service.surahImages([&](int, int) { ++calls; }, kInks, 112, QStringLiteral("الإخلاص"))).isEmpty());
        QCOMPARE(calls, 0);
        QVERIFY(!s.artAsked.isEmpty());
        QCOMPARE(await(s.service.surahPdf(kInks, 999, QStringLiteral("x"))), std::optional<QByteArray>());
    }

    // More than 80 bands are refused before any page is read.
    void refusesALongRangeBeforeRendering()
    {
        int asked = 0;
        MushafExportRange range;
        range.pages = QList<MushafExportPage>(81, MushafExportPage{3, 0, 1});
        QFuture<QByteArray> pdf = buildMushafPdf(
            [&](int) {
                ++asked;
                return QtFuture::makeReadyFuture(MushafArtworkPtr());
            },
            kInks, range);
        QVERIFY_THROWS_EXCEPTION(MushafExportRangeError, pdf.waitForFinished());
        QCOMPARE(asked, 0);
    }
};

QTEST_MAIN(TestMushafExportService)
#include "tst_mushaf_export_service.moc"
