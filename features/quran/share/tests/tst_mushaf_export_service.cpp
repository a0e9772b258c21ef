/*
 * Runs the export service against the sample assets: page counts, PDF and PNG export, the subjects
 * of share cards, and surah headers. Each test builds its own service, whose art loader records
 * the pages asked for and can be told to return none, so tests can tell a result refused early
 * from one that failed for want of art. Futures are awaited one at a time on the test's thread.
 * Exports are compared with the planner's bands by index, since band, PDF page and image share one
 * order.
 */
#include "features/quran/share/mushaf_export_service.h"

#include "core/theme/mushaf_palettes.h"
#include "data/mushaf/mushaf_page_source.h"
#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"
#include "data/mushaf_ink/mushaf_ink_repository.h"
#include "data/mushaf_words/mushaf_word_repository.h"
#include "data/quran/quran_repository.h"
#include "core/numerals/numerals.h"
#include "packages/mushaf_share/card_ink.h"
#include "packages/mushaf_share/page_image.h"
#include "tests/support/pdf_readers.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QBuffer>
#include <QtGui/QImageReader>
#include <QtTest/QtTest>

using namespace sq;
using namespace sq::testing;

namespace {

// The folder alone is not enough: the geometry asset must be in it, so a half-built folder counts
// as not built.
bool sampleAssetsBuilt()
{
    const QString dir = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
    return !dir.isEmpty() && QFile::exists(dir + u'/' + QLatin1String(LibyanMushafGeometryRepository::kAssetKey));
}

// Waits up to ten minutes while the event loop keeps running, so work queued to this thread can
// still finish.
template <class T>
T await(QFuture<T> future)
{
    // QVERIFY returns without a value, which a function returning T does not allow, so it sits in
    // a lambda of its own.
    [&] { QVERIFY(QTest::qWaitFor([&] { return future.isFinished(); }, 600000)); }();
    return future.result();
}

// The palette lookup is dereferenced at program start, so the id must name a built-in palette.
const MushafInks kInks = MushafInks::of(*MushafPalettes::builtInById(QStringLiteral("default_light")));

// The service over the sample assets, with the page art read through a counting source.
struct Service
{
    // Members are built in this order and destroyed in reverse. The folders come first and so
    // outlast the repositories, and the service comes last because it is built from those above
    // it.
    TempAppFolders folders;
    LibyanMushafGeometryRepository geometry;
    MushafWordRepository words;
    MushafInkRepository ink{words};
    QuranRepository quran;
    QList<int> artAsked;
    bool artMissing = false;
    // The loader captures this, so a Service must stay where it was built: a copy's loader would
    // still write to the first one's artAsked. The page is recorded before artMissing is looked
    // at, so failed loads are counted too.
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
    // QtTest calls this before each test and each data row, so a skip here skips them all one by
    // one.
    void init()
    {
        if (!sampleAssetsBuilt())
            QSKIP("sample assets not built: scripts/test builds them and sets SQ_SAMPLE_ASSET_DIR");
        // Set before a test builds its Service, so the repositories find the sample assets when
        // they come to read them.
        qputenv("SQ_ASSET_DIR", qgetenv("SQ_SAMPLE_ASSET_DIR"));
    }

    void countsTheSurahsPages()
    {
        Service s;
        const std::optional<LibyanPageRange> range = await(s.geometry.pageRangeForSurah(3));
        QVERIFY(range);
        // The range includes both its ends, hence the + 1; surah 1, on a single page, gives 1.
        QCOMPARE(await(s.service.surahPageCount(3)), range->last - range->first + 1);
        QCOMPARE(range->first, 50);
        QCOMPARE(await(s.service.surahPageCount(1)), 1);
        // An unknown surah gives 0 pages, not an error.
        QCOMPARE(await(s.service.surahPageCount(999)), 0);
    }

    // Al-Kahf as a PDF: qpdf accepts it, pdfinfo reads one page a band at the band's share of
    // A4's height, and poppler draws the first page as the band image within the packing.
    void writesTheSurahPdfRealReadersAccept()
    {
        // The checks below run outside programs, so this comes before the costly export.
        requirePdfTools();
        Service s;
        // The same surah and label go to the planner and to surahPdf(), so band i of this plan
        // describes page i of the PDF.
        const std::optional<MushafExportRange> plan = await(s.service.planner().planSurah(18, QStringLiteral("الكهف")));
        QVERIFY(plan && !plan->isEmpty());
        const std::optional<QByteArray> pdf = await(s.service.surahPdf(kInks, 18, QStringLiteral("الكهف")));
        QVERIFY(pdf);
        // The folder is deleted with this object, so it must live until the last reader has opened
        // the file.
        QTemporaryDir dir;
        const QString file = writeTemp(dir, "kahf.pdf", *pdf);
        QCOMPARE(qpdfCheck(file), 0);
        const PdfInfo info = pdfInfo(file);
        QCOMPARE(info.pages, int(plan->pages.size()));
        for (int i = 0; i < info.pages; ++i) {
            const MushafExportPage band = plan->pages.at(i);
            // Page height follows the band: one from 0 to 0.5 gives half of
            // kMushafPdfPageHeightPt. The 0.02 below allows for rounding in the printed sizes.
            const double expected = kMushafPdfPageHeightPt * (band.bottom - band.top);
            QVERIFY2(qAbs(info.pageSizes.at(i).height() - expected) < 0.02, qPrintable(QString::number(i)));
        }
        // Draws the first band straight from the art, without the PDF, as the picture to compare
        // with.
        const QImage band = await(renderMushafPageImage(await(loadMushafPageArtwork(plan->pages.first().page)), kInks,
                                                        plan->pages.first()));
        // The PDF reader counts pages from 1, the plan from 0. Asking for the band's own size lets
        // the two be compared pixel by pixel.
        const QImage rendered = renderPdfPage(file, 1, band.size());
        QCOMPARE(rendered.size(), band.size());
        // Within the packing's quantisation (15) and poppler's rounding, but for the edge pixels
        // of the letters, which poppler's smoothing moves (a few percent of a page of text).
        const QImage expected = band.convertToFormat(QImage::Format_RGB32);
        // 17 is the quantisation's 15 and 2 more for rounding. Up to 8% of the pixels may differ
        // by more than that, but fewer than 3% by more than 48, so softened letter edges pass and
        // shifted or missing text does not.
        const double off = shareOfPixelsOff(expected, rendered, 17);
        const double farOff = shareOfPixelsOff(expected, rendered, 48);
        QVERIFY2(off < 0.08 && farOff < 0.03, qPrintable(QStringLiteral("%1 %2").arg(off).arg(farOff)));
        // One pixel near the bottom-left corner must match exactly, with none of the tolerance
        // above.
        QCOMPARE(rendered.pixelColor(2, rendered.height() - 2), expected.pixelColor(2, expected.height() - 2));
    }

    // One PNG a band, 1200 wide, with the progress counted band by band.
    void writesThePageImages()
    {
        Service s;
        const std::optional<MushafExportRange> plan = await(s.service.planner().planSurah(18, QStringLiteral("الكهف")));
        QVERIFY(plan);
        // The callback writes to this list by reference, so the list must outlive the export;
        // await() returns only once that is done.
        QList<QPair<int, int>> progress;
        const QList<QByteArray> images = await(s.service.surahImages(
            [&](int done, int total) { progress.append({done, total}); }, kInks, 18, QStringLiteral("الكهف")));
        QCOMPARE(images.size(), plan->pages.size());
        const int total = int(plan->pages.size());
        for (int i = 0; i < images.size(); ++i) {
            // QBuffer wants a non-const array, though it is only read from here; the cast avoids a
            // copy.
            QBuffer buffer(const_cast<QByteArray*>(&images.at(i)));
            QImageReader reader(&buffer, "png");
            const QImage image = reader.read();
            QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
            QCOMPARE(image.width(), 1200);
            // The count is of bands finished, not an index: three bands report (1, 3), (2, 3), (3,
            // 3).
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
        // Progress counts images made, so failed loads must not report any.
        QCOMPARE(calls, 0);
        // Shows that the export got as far as asking for art, so the empty results come from the
        // missing art and not from an empty plan.
        QVERIFY(!s.artAsked.isEmpty());
        QCOMPARE(await(s.service.surahPdf(kInks, 999, QStringLiteral("x"))), std::optional<QByteArray>());
    }

    // More than 80 bands are refused before any page is read.
    void refusesALongRangeBeforeRendering()
    {
        int asked = 0;
        MushafExportRange range;
        // 81 is one over the limit. The bands can all be the same page, since only their number
        // matters here.
        range.pages = QList<MushafExportPage>(81, MushafExportPage{3, 0, 1});
        QFuture<QByteArray> pdf = buildMushafPdf(
            [&](int) {
                ++asked;
                return QtFuture::makeReadyFuture(MushafArtworkPtr());
            },
            kInks, range);
        // The error is stored in the future and thrown again by waitForFinished(), not by the call
        // to buildMushafPdf() itself.
        QVERIFY_THROWS_EXCEPTION(MushafExportRangeError, pdf.waitForFinished());
        QCOMPARE(asked, 0);
    }

    // Where the passage's ink comes from, or why it is typeset.
    void subjectsAreInkOrText_data()
    {
        QTest::addColumn<int>("surah");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<bool>("typeset");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("shape");
        QTest::newRow("an ayah of one line") << 112 << 1 << 1 << false << 1 << int(MushafCardShape::square);
        // Two lines still suit a square card; from three lines on, the rows expect portrait.
        QTest::newRow("Ayat al-Kursi") << 2 << 255 << 255 << false << 2 << int(MushafCardShape::square);
        QTest::newRow("a passage of three lines") << 2 << 30 << 30 << false << 3 << int(MushafCardShape::portrait);
        // 7 to 6 must give the same passage as 6 to 7.
        QTest::newRow("either order") << 2 << 7 << 6 << false << 4 << int(MushafCardShape::portrait);
        // Passages on pages 1 and 2 are set as text. Their 0 lines are a filler, as the test
        // returns before it counts lines.
        QTest::newRow("page 1") << 1 << 2 << 2 << true << 0 << int(MushafCardShape::square);
        QTest::newRow("page 2") << 2 << 1 << 5 << true << 0 << int(MushafCardShape::square);
    }
    void subjectsAreInkOrText()
    {
        QFETCH(int, surah);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(bool, typeset);
        QFETCH(int, lines);
        QFETCH(int, shape);
        Service s;
        // The name stays the same even for surah 112: the caption is passed through as it is and
        // never checked against the surah.
        const QString caption = MushafExportService::ayahCardCaption(QStringLiteral("البقرة"), first);
        // The order is caption, first, last, surah. The last three are plain ints, so a swap would
        // compile unnoticed.
        const MushafCardSubjectPtr subject = await(s.service.passageSubject(caption, first, last, surah));
        QVERIFY(subject);
        QCOMPARE(subject->isSet(), typeset);
        QCOMPARE(subject->caption, caption);
        QCOMPARE(subject->appName, QStringLiteral("مصحف الصدفية"));
        QCOMPARE(subject->appIcon.size(), QSize(128, 128));
        QCOMPARE(int(suggestedMushafCardShape(*subject)), shape);
        // Typeset subjects carry text and no ink positions; ink subjects carry positions and no
        // text. The two halves of this test check one kind each.
        if (typeset) {
            QVERIFY(subject->ayahIndices.isEmpty() && subject->markerBoxes.isEmpty());
            QVERIFY(subject->text && !subject->text->isEmpty());
            return;
        }
        QVERIFY(!subject->text);
        QCOMPARE(subject->ayahIndices.size(), std::abs(last - first) + 1);
        // The subject's leading ayah is the lower number whichever way the passage was given: 7 to
        // 6 in surah 2 gives the key 2:6.
        QCOMPARE(subject->inkMap->ayahKeys.at(subject->ayahIndex()),
                 QStringLiteral("%1:%2").arg(surah).arg(std::min(first, last)));
        // Counts the lines touched by the chosen ayahs together, so two ayahs sharing a line count
        // it once.
        QCOMPARE(cardLineBounds(*subject->inkMap, subject->ayahIndices).size(), lines);
        QVERIFY(subject->artwork);
        // Each ayah's end marker, where its number is printed: on a line of the page.
        QCOMPARE(subject->markerBoxes.size(), std::abs(last - first) + 1);
        for (const QRectF& box : subject->markerBoxes) {
            // Marker boxes are fractions of the page, so each must fit inside the unit square.
            QVERIFY(QRectF(0, 0, 1, 1).contains(box));
            const int line = subject->inkMap->lineOfCentreNearest(box.center().y());
            // The nearest line exists for every position, so the distance is checked as well: it
            // must be less than one line pitch.
            QVERIFY(std::abs(subject->inkMap->lineCentres.at(line) - box.center().y()) < subject->inkMap->linePitch);
        }
    }

    // A passage whose last ayah starts on the next page has no ink on the first page for it:
    // the passage is typeset, each verse without its Arabic-Indic number.
    void aPassageOverAPageTurnIsTypeset()
    {
        Service s;
        int ayah = 0;
        // Looks the page turn up in the geometry instead of fixing an ayah number, so the test
        // follows the assets. It stops at the first ayah whose successor starts one page later,
        // and ayah stays 0 if there is none.
        for (int a = 20; a < 280 && !ayah; ++a) {
            const auto here = await(s.geometry.getAyah(2, a));
            const auto next = await(s.geometry.getAyah(2, a + 1));
            if (here && next && next->startPage() == here->startPage() + 1)
                ayah = a;
        }
        QVERIFY(ayah);
        const MushafCardSubjectPtr subject = await(s.service.passageSubject(QStringLiteral("c"), ayah, ayah + 1, 2));
        QVERIFY(subject);
        QVERIFY(subject->isSet());
        // The ink map is there even for a typeset passage, so its presence does not tell the two
        // kinds apart; isSet() does.
        QVERIFY(subject->inkMap);
        QVERIFY(subject->markerBoxes.isEmpty());
        const std::optional<VerseModel> one = await(s.quran.getVerse(2, ayah));
        const std::optional<VerseModel> two = await(s.quran.getVerse(2, ayah + 1));
        // Digits are taken out of each verse before joining, so exactly one space is left between
        // them.
        QCOMPARE(*subject->text, MushafExportService::withoutArabicDigits(one->textAr) + u' '
                                     + MushafExportService::withoutArabicDigits(two->textAr));
        // The two ranges are the Arabic-Indic digits and their extended forms, which have code
        // points of their own.
        QVERIFY(!subject->text->contains(QRegularExpression(QStringLiteral("[\\x{0660}-\\x{0669}\\x{06F0}-\\x{06F9}]"))));
        // Ayahs that do not exist give a null subject, not an empty typeset one.
        QVERIFY(!await(s.service.passageSubject(QStringLiteral("c"), 900, 901, 2)));
    }

    // The surah header: the gilded band above ayah 1 on its start page, at least 0.3 of the
    // page wide and under 0.2 high, cut from the art (its gold and green contours, the title's
    // letters), kept once found; surahs 1 and 2 have none. A card of the surah carries it.
    void surahHeadersComeFromTheBand_data()
    {
        QTest::addColumn<int>("surah");
        QTest::newRow("a surah opening a page") << 3;
        QTest::newRow("a surah opening mid-page") << 112;
    }
    void surahHeadersComeFromTheBand()
    {
        QFETCH(int, surah);
        Service s;
        const std::optional<MushafCardHeader> header = await(s.service.surahHeader(surah));
        QVERIFY(header);
        QVERIFY2(header->box.width() >= 0.3 && header->box.height() < 0.2,
                 qPrintable(QStringLiteral("%1 × %2").arg(header->box.width()).arg(header->box.height())));
        // Only which roles occur matters, not how many paths have each, so a set is enough.
        QSet<MushafLayerRole> roles;
        for (const MushafCardHeader::Path& path : header->paths)
            roles.insert(path.role);
        QVERIFY(roles.contains(MushafLayerRole::gold) && roles.contains(MushafLayerRole::green));
        QVERIFY(roles.contains(MushafLayerRole::text)); // the surah's name in the band
        QVERIFY(!roles.contains(MushafLayerRole::background));
        // Above the first ayah's ink.
        const std::optional<LibyanAyahRegion> first = await(s.geometry.getAyah(surah, 1));
        const QList<LibyanAyahRegion> onPage = await(s.geometry.listAyahsOnPage(first->startPage()));
        // Finds ayah 1 among those on the page, then checks each of its segments that lies on the
        // start page. Parts on other pages are passed over, because their heights are fractions of
        // another page and cannot be compared with the header's box.
        for (const LibyanAyahRegion& region : onPage) {
            if (region.surah != surah || region.ayah != 1)
                continue;
            for (const LibyanPageRegion& part : region.regions) {
                for (const LibyanRegionSegment& segment : part.segments) {
                    // Segments without a polygon have no outline to compare. The 1e-9 lets ink
                    // touch the band's lower edge despite rounding.
                    if (part.page == first->startPage() && !segment.polygon().isEmpty())
                        QVERIFY(segment.bounds().top() >= header->box.bottom() - 1e-9);
                }
            }
        }
        // The count of art requests is taken before asking again; if it has not grown, the second
        // answer came from memory.
        const qsizetype asked = s.artAsked.size();
        QVERIFY(await(s.service.surahHeader(surah)));
        QCOMPARE(s.artAsked.size(), asked);
        // Here the ayah comes first and the surah last, with the caption between them.
        const MushafCardSubjectPtr subject = await(s.service.ayahSubject(1, QStringLiteral("c"), surah));
        QVERIFY(subject && subject->header);
        QCOMPARE(subject->header->box, header->box);
    }

    void theOpeningSurahsHaveNoHeader()
    {
        Service s;
        QVERIFY(!await(s.service.surahHeader(1)));
        QVERIFY(!await(s.service.surahHeader(2)));
        // No page was read, so surahs 1 and 2 are turned away before any art is loaded. This has
        // to come before ayahSubject(), which may read a page itself.
        QVERIFY(s.artAsked.isEmpty());
        QVERIFY(!await(s.service.ayahSubject(255, QStringLiteral("c"), 2))->header);
        // Art that is missing gives none, and none is kept.
        s.artMissing = true;
        QVERIFY(!await(s.service.surahHeader(4)));
        // The art is back, yet the next call must still find no header: the failed lookup is
        // remembered as a found one would be, for as long as this service lives.
        s.artMissing = false;
        QVERIFY(!await(s.service.surahHeader(4)));
    }

    // Between the bounds only: a band that reaches above the upper bound or below the lower is
    // not the heading, nor a contour narrower than 0.3 of the page.
    void theHeadingBoxKeepsWithinItsBounds()
    {
        Service s;
        const std::optional<LibyanAyahRegion> first = await(s.geometry.getAyah(3, 1));
        const MushafArtworkPtr art = await(loadMushafPageArtwork(first->startPage()));
        QVERIFY(art);
        // Bounds of 0 and 1 search the whole page and give the box that the next checks squeeze.
        const std::optional<QRectF> box = MushafExportService::surahHeadingBox(*art, 0, 1);
        QVERIFY(box);
        // The upper bound now lies 0.001 below the band's top, so the same band no longer fits.
        // Either nothing is found or another box lower down; the || keeps an empty result from
        // being dereferenced.
        QVERIFY(!MushafExportService::surahHeadingBox(*art, box->top() + 0.001, 1)
                 || MushafExportService::surahHeadingBox(*art, box->top() + 0.001, 1)->top() > box->top());
        // The lower bound now falls just inside the band, so a box that is still found must end
        // higher than the first one did.
        QVERIFY(!MushafExportService::surahHeadingBox(*art, 0, box->top() + 0.001)
                 || MushafExportService::surahHeadingBox(*art, 0, box->top() + 0.001)->bottom() < box->bottom());
    }

    void captionsAndDigits()
    {
        QCOMPARE(MushafExportService::ayahCardCaption(QStringLiteral("البقرة"), 255), QStringLiteral("سُورَةُ البقرة ﴿255﴾"));
        // The numeral setting is global to the process, so it is put back afterwards for the tests
        // that build captions later.
        setNumeralsUseEastern(true);
        QCOMPARE(MushafExportService::ayahCardCaption(QStringLiteral("البقرة"), 255), QStringLiteral("سُورَةُ البقرة ﴿٢٥٥﴾"));
        setNumeralsUseEastern(false);
        // Takes out digits of both Arabic forms, here ١٢ and ۴, and trims the spaces they leave at
        // the ends.
        QCOMPARE(MushafExportService::withoutArabicDigits(QStringLiteral(" نص ١٢ ۴ ")), QStringLiteral("نص"));
    }
};

// Unlike the tests of plain values, these decode and draw images, so they run under a GUI
// application.
QTEST_MAIN(TestMushafExportService)
#include "tst_mushaf_export_service.moc"
