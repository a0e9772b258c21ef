/*
 * Checks how page snapshots are sized, made, verified, kept and painted, from the plain sizing
 * functions up to the slot and the painter that uses two of them. Slots get their images from a
 * fake rasteriser, which queues each job until the test answers or fails it, so the states in
 * between can be examined. Time moves only through the manual clock, and errors land in a list of
 * strings. The rasteriser and the snapshot budget are shared by the whole process, so both are
 * reset around each test. Tests about pixels call the real drawing function instead of the fake.
 */
#include "features/quran/page_view/mushaf_page_raster.h"

#include "features/quran/view/widgets/mushaf/libyan_mushaf_svg.h"
#include "packages/vector_stream/vector_stream_compiler.h"

#include <QtCore/QPromise>
#include <QtGui/QPainter>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <cmath>

using namespace sq;

namespace {

// Jobs wait until the test answers them.
class FakeRasteriser final : public MushafRasteriser
{
public:
    struct Pending
    {
        MushafRasterJob job;
        // QPromise can only be moved, so it sits behind a shared pointer, which lets render store
        // it in the list and still take its future.
        std::shared_ptr<QPromise<MushafRasterResult>> promise;
    };
    // Kept in the order asked and not removed when answered, so an index stays valid and size() is
    // the number of jobs asked for so far.
    QList<Pending> jobs;

    QFuture<MushafRasterResult> render(MushafRasterJob job) override
    {
        auto promise = std::make_shared<QPromise<MushafRasterResult>>();
        // Started but not finished: the future stays pending until answer or fail completes it.
        promise->start();
        jobs << Pending{std::move(job), promise};
        return promise->future();
    }
    // Answers job i with a rendering that passes its check (or a magenta one).
    void answer(int i, bool magenta = false)
    {
        MushafRasterResult r;
        r.image = QImage(jobs[i].job.pixels, QImage::Format_ARGB32_Premultiplied);
        r.image.fill(magenta ? QColor(255, 0, 255) : QColor(250, 240, 220));
        // The real check judges the fake's image, so the magenta fill is rejected by the same rule
        // as a broken rendering.
        r.looksFailed = mushafRasterLooksFailedNow(r.image);
        jobs[i].promise->addResult(r);
        jobs[i].promise->finish();
        // Lets queued deliveries of the result run, so that the caller can look at the slot
        // straight away.
        QCoreApplication::processEvents();
    }
    // Answers job i as a rasteriser that threw.
    void fail(int i, const QString& error)
    {
        MushafRasterResult r;
        // Set together with the error, as no usable image exists. The slot has to tell this from a
        // failed check, because only the latter makes it back off.
        r.looksFailed = true;
        r.error = error;
        jobs[i].promise->addResult(r);
        jobs[i].promise->finish();
        QCoreApplication::processEvents();
    }
    void answerAll()
    {
        // The size is read anew in each round, so a job that is queued while another is being
        // answered gets its answer too.
        for (int i = 0; i < jobs.size(); ++i) {
            if (!jobs[i].promise->future().isFinished())
                answer(i);
        }
    }
};

// Compiles the SVG text to a vector stream and decodes it at once, so a test picture needs no
// asset bundle.
MushafPicture pictureOf(const char* svg)
{
    return decodeVectorPicture(compileSvgToVectorStream(QByteArray(svg)));
}

MushafPicture page()
{
    // One picture for the whole run, so that a repeated request with page() names the same picture
    // and not an equal one compiled anew.
    static MushafPicture p = pictureOf("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 140\">"
                                       "<path fill=\"#fbf6e9\" d=\"M0 0H100V140H0Z\"/>"
                                       "<path fill=\"#101010\" d=\"M10 10H90V20H10Z\"/></svg>");
    return p;
}

// Has to match the viewBox of page(): in a box of 200 × 280 one unit of the picture then takes two
// units of the box.
const QSizeF kPictureSize(100, 140);

// Whitens the first cells row by row from the top left and leaves the rest magenta. With good = 8
// the whole first row of six and two cells of the second are white.
QImage magentaWith(int good)
{
    // 600 × 600: the 36 samples fall in the middle of 100-pixel cells.
    QImage image(600, 600, QImage::Format_ARGB32_Premultiplied);
    // Opaque on purpose: translucent magenta does not count as a failed rendering.
    image.fill(QColor(255, 0, 255));
    QPainter p(&image);
    for (int k = 0; k < good; ++k)
        p.fillRect(QRect((k % 6) * 100, (k / 6) * 100, 100, 100), Qt::white);
    return image;
}

} // namespace

class TestMushafPageRaster : public QObject
{
    Q_OBJECT

private:
    FakeRasteriser* m_raster = nullptr;
    // Not set back between tests, so expected times are worked out from nowMs() and not from the
    // starting value.
    ManualClock m_clock{1'000'000};
    // One entry for each report, as context, error and how loudly it was reported, joined by bars.
    QStringList m_reports;

private slots:
    void init()
    {
        // Several tests compare the budget's totals exactly, so nothing may be left over from an
        // earlier test.
        mushafRasterEvictAll();
        m_raster = new FakeRasteriser;
        MushafRasteriser::setInstance(m_raster);
        m_reports.clear();
        setMushafRasterErrorReporter([this](const QString& context, const QString& error, bool silent) {
            m_reports << QString("%1 | %2 | %3").arg(context, error, silent ? "silent" : "loud");
        });
    }
    void cleanup()
    {
        mushafRasterEvictAll();
        // The shared pointer is cleared before the fake is deleted, so no later request can reach
        // a dead object. The test owns the fake throughout.
        MushafRasteriser::setInstance(nullptr);
        delete m_raster;
        m_raster = nullptr;
    }

    // The scale is in pixels per layout unit: ratio times zoom where that fits, and 0 where no
    // full-page snapshot should be made. A page at rest that is too large gets a smaller scale,
    // while a zoomed one gets 0.
    void fullPageScale_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<double>("dpr");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("scale");
        QTest::newRow("at rest") << QSizeF(600, 900) << 2.0 << 1.0 << 2.0;
        // The long side would be 2400 × 3 = 7200 pixels, so the scale drops to 4096 / 2400, about
        // 1.71.
        QTest::newRow("at rest, capped at 4096 px") << QSizeF(1600, 2400) << 3.0 << 1.0 << 4096.0 / 2400;
        // 1800 × 2700 pixels of 4 bytes are 19,440,000 bytes; 24 MiB are 25,165,824.
        QTest::newRow("1.5 within the 24 MiB allowance") << QSizeF(600, 900) << 2.0 << 1.5 << 3.0;
        QTest::newRow("2.5 is left to a detail snapshot") << QSizeF(600, 900) << 2.0 << 2.5 << 0.0;
        // Ratio 2 times zoom 2 would make the long side 4800 pixels.
        QTest::newRow("2 over 4096 px") << QSizeF(600, 1200) << 2.0 << 2.0 << 0.0;
        // 3000 pixels a side is within the side limit, but 3000 × 3000 × 4 is 36,000,000 bytes.
        QTest::newRow("1.5 over the byte allowance") << QSizeF(2000, 2000) << 1.0 << 1.5 << 0.0;
        QTest::newRow("no size") << QSizeF(0, 900) << 2.0 << 1.0 << 0.0;
        QTest::newRow("no ratio") << QSizeF(600, 900) << 0.0 << 1.0 << 0.0;
        QTest::newRow("infinite ratio") << QSizeF(600, 900) << qInf() << 1.0 << 0.0;
        QTest::newRow("zoom not a number") << QSizeF(600, 900) << 2.0 << qQNaN() << 0.0;
    }
    void fullPageScale()
    {
        QFETCH(QSizeF, size);
        QFETCH(double, dpr);
        QFETCH(double, zoom);
        QFETCH(double, scale);
        QCOMPARE(mushafRasterScale(size, dpr, zoom), scale);
    }

    // The visible part is cut to the page before it grows. For (-50, -50, 100, 100) that leaves 50
    // × 50 in the corner, which grows to 75 × 75; centred it would begin at -12.5, so it is moved
    // to 0.
    void detailRegion_data()
    {
        QTest::addColumn<QRectF>("visible");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QRectF>("region");
        // 100 × 100 visible at 5 px per unit: 1 MB, so it grows by the 1.5 cap, centred.
        QTest::newRow("grown by half, centred") << QRectF(250, 400, 100, 100) << 5.0 << QRectF(225, 375, 150, 150);
        // At the corner the grown region is pushed back inside the box.
        QTest::newRow("kept inside the box") << QRectF(-50, -50, 100, 100) << 5.0 << QRectF(0, 0, 75, 75);
        QTest::newRow("off the page") << QRectF(700, 0, 50, 50) << 5.0 << QRectF();
        // The visible part alone needs 3000 × 4500 × 4 = 54,000,000 bytes. The answer is then no
        // region at all, not a coarser or smaller one.
        QTest::newRow("over 24 MiB") << QRectF(0, 0, 600, 900) << 5.0 << QRectF();
        QTest::newRow("no scale") << QRectF(0, 0, 10, 10) << 0.0 << QRectF();
    }
    void detailRegion()
    {
        QFETCH(QRectF, visible);
        QFETCH(double, scale);
        QFETCH(QRectF, region);
        const std::optional<QRectF> r = mushafRasterCrop(QSizeF(600, 900), visible, scale);
        // A null rectangle in the table stands for "no region", since a column cannot be left
        // empty.
        if (region.isNull()) {
            QVERIFY(!r);
            return;
        }
        QVERIFY(r);
        QCOMPARE(*r, region);
    }

    void detailRegionStaysWithinItsLimits()
    {
        // 300 × 400 at 5 px per unit is 12 MB: grown until 24 MiB (less 0.5 %).
        const std::optional<QRectF> r = mushafRasterCrop(QSizeF(600, 900), QRectF(100, 200, 300, 400), 5.0);
        // Growing by the full 1.5 would need 2250 × 3000 pixels, or 27,000,000 bytes, so here the
        // byte limit ends the growth, at a factor of about 1.44.
        QVERIFY(r);
        const double bytes = r->width() * 5 * r->height() * 5 * 4;
        QVERIFY(bytes <= kMushafRasterDetailBytes);
        // The lower bound shows that the region really grew up to the limit; the ungrown part
        // would pass the other two checks.
        QVERIFY(bytes > kMushafRasterDetailBytes * 0.98);
        QVERIFY(std::max(r->width(), r->height()) * 5 <= kMushafRasterMaxSide);
    }

    void checkFailsAtNinetyPercentMagenta_data()
    {
        QTest::addColumn<int>("good");
        QTest::addColumn<bool>("failed");
        QTest::newRow("all magenta") << 0 << true;
        // 33 of 36 samples are 91.7 % and 32 are 88.9 %, so these two rows lie on either side of
        // the limit.
        QTest::newRow("33 of 36 magenta") << 3 << true;
        QTest::newRow("32 of 36 magenta") << 4 << false;
        QTest::newRow("none") << 36 << false;
    }
    void checkFailsAtNinetyPercentMagenta()
    {
        QFETCH(int, good);
        QFETCH(bool, failed);
        QCOMPARE(mushafRasterLooksFailedNow(magentaWith(good)), failed);
        // The form that returns a future has to give the same verdict; result() waits for it.
        QCOMPARE(mushafRasterLooksFailed(magentaWith(good)).result(), failed);
    }

    void anEmptyImageLooksFailed()
    {
        // An image without pixels counts as failed although it holds no magenta, so an empty
        // rendering is not taken for a good one.
        QVERIFY(mushafRasterLooksFailedNow(QImage()));
        QImage translucent(60, 60, QImage::Format_ARGB32_Premultiplied);
        translucent.fill(QColor(255, 0, 255, 100)); // not opaque: passes
        QVERIFY(!mushafRasterLooksFailedNow(translucent));
    }

    // A job lists the picture, its own size, the box it is laid out in, the region of that box to
    // draw, the pixels for that region and a cancel flag, which may be null.
    void rendersTheRegionOfTheBox()
    {
        // The text bar of the page (10..90 × 10..20 of 100 × 140) through a crop of its left half.
        const QImage image = mushafRasterise({page(), kPictureSize, QSizeF(200, 280), QRectF(0, 0, 100, 140), QSize(100, 140), nullptr});
        QCOMPARE(image.size(), QSize(100, 140));
        QCOMPARE(QColor(image.pixel(50, 30)), QColor("#101010")); // y 15 of the picture, scaled ×2, crop at 1:1
        // Row 100 is y 50 of the picture, below the bar that ends at 20.
        QCOMPARE(QColor(image.pixel(50, 100)), QColor("#fbf6e9"));
        // Without a picture size there is no scale to draw at, and this is told by an exception
        // rather than by a null image.
        QVERIFY_THROWS_EXCEPTION(std::exception, mushafRasterise({page(), QSizeF(), QSizeF(200, 280), QRectF(0, 0, 10, 10), QSize(10, 10), nullptr}));
    }

    void edgesAreAntialiased()
    {
        // A bar whose lower edge covers a quarter of pixel row 20: drawn without antialiasing
        // that row would be all paper, and page text would show stairs at every zoom.
        const MushafPicture bar = pictureOf("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 140\">"
                                            "<path fill=\"#ffffff\" d=\"M0 0H100V140H0Z\"/>"
                                            "<path fill=\"#000000\" d=\"M10 10H90V20.25H10Z\"/></svg>");
        const auto partlyCovered = [](const QImage& image) {
            // A quarter of black over white gives a grey near 191. The range is wide enough for
            // rounding in the coverage but shuts out both pure paper and pure ink.
            const int grey = qGray(image.pixel(50, 20));
            return grey > 150 && grey < 230;
        };
        const QImage snapshot = mushafRasterise({bar, kPictureSize, kPictureSize, QRectF(0, 0, 100, 140), QSize(100, 140), nullptr});
        QVERIFY2(partlyCovered(snapshot), qPrintable(QColor(snapshot.pixel(50, 20)).name()));

        // The painter's direct drawing is a second way to the screen with render settings of its
        // own, so it is checked apart from the snapshot.
        MushafPageRasterSlot pageSlot(m_clock), cropSlot(m_clock);
        const MushafPageSnapshotPainter painter{bar, kPictureSize, &pageSlot, &cropSlot, 1.0, MushafSettledView(), {}};
        QImage canvas(100, 140, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter p(&canvas);
        painter.paint(p, kPictureSize); // no snapshot yet: the picture itself
        p.end();
        QVERIFY2(partlyCovered(canvas), qPrintable(QColor(canvas.pixel(50, 20)).name()));
    }

    void aSnapshotIsUsedOnlyAfterItsCheckPassed()
    {
        MushafPageRasterSlot slot(m_clock);
        QSignalSpy repaint(&MushafRasterInvalidation::instance(), &MushafRasterInvalidation::changed);
        // The first request only starts the job and returns nothing; the caller draws the picture
        // itself in the meantime.
        QVERIFY(!slot.imageFor(page(), kPictureSize, QSizeF(600, 900), 2.0));
        QCOMPARE(m_raster->jobs.size(), 1);
        QCOMPARE(m_raster->jobs[0].job.pixels, QSize(1200, 1800));
        // A slot counts as holding its image from the request on, and the budget is charged then,
        // before any pixels exist.
        QVERIFY(slot.holdsImage());
        QCOMPARE(mushafRasterBudgetStats().bytes, qint64(1200) * 1800 * 4);
        // Asked again while it is made: no second job.
        QVERIFY(!slot.imageFor(page(), kPictureSize, QSizeF(600, 900), 2.0));
        QCOMPARE(m_raster->jobs.size(), 1);
        m_raster->answer(0);
        // The signal is what makes a page at rest paint again and pick up the snapshot.
        QTRY_COMPARE(repaint.size(), 1);
        const std::optional<QImage> image = slot.imageFor(page(), kPictureSize, QSizeF(600, 900), 2.0);
        QVERIFY(image);
        QCOMPARE(image->size(), QSize(1200, 1800));
        QCOMPARE(m_raster->jobs.size(), 1);
        // A different crop makes a new one.
        QVERIFY(!slot.imageFor(page(), kPictureSize, QSizeF(600, 900), 2.0, QRectF(0, 0, 300, 300)));
        QCOMPARE(m_raster->jobs.size(), 2);
        // 300 units at scale 2 make 600 pixels a side.
        QCOMPARE(m_raster->jobs[1].job.pixels, QSize(600, 600));
    }

    void aFailedCheckBacksOffExponentially()
    {
        MushafPageRasterSlot slot(m_clock);
        // In seconds: the wait doubles from 2 with each failure in a row, and what would be 64 is
        // held at 60.
        const QList<qint64> waits{2, 4, 8, 16, 32, 60, 60};
        for (int i = 0; i < waits.size(); ++i) {
            QVERIFY(!slot.imageFor(page(), kPictureSize, QSizeF(60, 90), 1.0));
            QCOMPARE(m_raster->jobs.size(), i + 1);
            m_raster->answer(i, true);
            QCOMPARE(slot.failures(), i + 1);
            // The rejected image is let go at once, so it takes no budget during the wait.
            QVERIFY(!slot.holdsImage());
            QCOMPARE(slot.retryAfterMs(), m_clock.nowMs() + waits[i] * 1000);
            // Nothing new before the time is up …
            m_clock.advance(waits[i] * 1000 - 1);
            QVERIFY(!slot.imageFor(page(), kPictureSize, QSizeF(60, 90), 1.0));
            QCOMPARE(m_raster->jobs.size(), i + 1);
            // The wait is over at exactly the retry time: the request at the top of the next
            // round, or the one after the loop, must start a job.
            m_clock.advance(1);
        }
        // … and one passed check resets the count.
        QVERIFY(!slot.imageFor(page(), kPictureSize, QSizeF(60, 90), 1.0));
        m_raster->answer(int(waits.size()));
        QCOMPARE(slot.failures(), 0);
        QVERIFY(slot.imageFor(page(), kPictureSize, QSizeF(60, 90), 1.0));
        // Only the first failed check of the process is reported, silently.
        QCOMPARE(m_reports.size(), 1);
        QVERIFY(m_reports[0].startsWith("verifying a mushaf page snapshot; drawing its paths instead | a mushaf page snapshot came back as a failed texture"));
        QVERIFY(m_reports[0].endsWith("silent"));
    }

    void aSnapshotThatCannotBeDrawnIsReportedAndAskedAgain()
    {
        MushafPageRasterSlot slot(m_clock);
        QVERIFY(!slot.imageFor(page(), kPictureSize, QSizeF(60, 90), 1.0));
        m_raster->fail(0, QStringLiteral("cannot allocate 60 × 90 pixels"));
        // Unlike a failed check, a drawing error is reported loudly.
        QCOMPARE(m_reports, QStringList{"snapshotting a mushaf page to a texture | cannot allocate 60 × 90 pixels | loud"});
        QVERIFY(!slot.holdsImage());
        // No back-off: the next paint, at once, asks for it again, and the drawing is used.
        QCOMPARE(slot.failures(), 0);
        QVERIFY(!slot.imageFor(page(), kPictureSize, QSizeF(60, 90), 1.0));
        QCOMPARE(m_raster->jobs.size(), 2);
        m_raster->answer(1);
        QVERIFY(slot.imageFor(page(), kPictureSize, QSizeF(60, 90), 1.0));
    }

    // After the test of the first failed check's report, which this one would take.
    void anOfferedDrawingStandsForTheSnapshot()
    {
        // The view drew the page itself at the resting scale: the slot takes that drawing
        // instead of having it made again, and uses it once its check has passed.
        MushafPageRasterSlot slot(m_clock);
        // 60 × 90 at scale 2 is 120 × 180 pixels, so the same drawing is refused at scale 1 and
        // taken at scale 2.
        const QImage drawn = mushafRasterise({page(), kPictureSize, QSizeF(60, 90), QRectF(0, 0, 60, 90), QSize(120, 180), nullptr});
        QVERIFY(!slot.offer(page(), kPictureSize, QSizeF(60, 90), 1.0, drawn)); // not its pixel size
        QVERIFY(slot.offer(page(), kPictureSize, QSizeF(60, 90), 2.0, drawn));
        QVERIFY(slot.holds(page(), QSizeF(60, 90), 2.0));
        QTRY_VERIFY(slot.verified()); // checked first
        const std::optional<QImage> image = slot.imageFor(page(), kPictureSize, QSizeF(60, 90), 2.0);
        QVERIFY(image);
        // Equal cache keys mean that the slot hands back the very image offered, not a redrawn or
        // converted one.
        QCOMPARE(image->cacheKey(), drawn.cacheKey());
        QVERIFY(m_raster->jobs.isEmpty());
        QCOMPARE(mushafRasterBudgetStats().bytes, qint64(120) * 180 * 4);

        // A magenta drawing fails its check and backs the slot off like any snapshot; a slot
        // backing off or disposed takes nothing.
        MushafPageRasterSlot failing(m_clock);
        QImage magenta(120, 180, QImage::Format_ARGB32_Premultiplied);
        magenta.fill(QColor(255, 0, 255));
        QVERIFY(failing.offer(page(), kPictureSize, QSizeF(60, 90), 2.0, magenta));
        QTRY_COMPARE(failing.failures(), 1);
        QVERIFY(!failing.holdsImage());
        // The clock has not moved since the failure, so the slot is still within its first wait of
        // two seconds and refuses even a good drawing.
        QVERIFY(!failing.offer(page(), kPictureSize, QSizeF(60, 90), 2.0, drawn));
        slot.dispose();
        QVERIFY(!slot.offer(page(), kPictureSize, QSizeF(60, 90), 2.0, drawn));
    }

    void lateAnswersForAnotherImageAreIgnored()
    {
        MushafPageRasterSlot slot(m_clock);
        QVERIFY(!slot.imageFor(page(), kPictureSize, QSizeF(60, 90), 1.0));
        QVERIFY(!slot.imageFor(page(), kPictureSize, QSizeF(60, 90), 2.0)); // replaces the first
        // The flag is shared with the job, so replacing a request tells the rasteriser that its
        // work is no longer wanted. An answer may arrive all the same, which is why the slot has
        // to ignore it as well.
        QVERIFY(m_raster->jobs[0].job.cancelled->load());
        m_raster->answer(0, true); // the old job's failure does not count
        QCOMPARE(slot.failures(), 0);
        QVERIFY(slot.holdsImage());
        m_raster->answer(1);
        QVERIFY(slot.imageFor(page(), kPictureSize, QSizeF(60, 90), 2.0));
        // A slot disposed while its job runs ignores the answer and gives nothing any more.
        auto gone = std::make_unique<MushafPageRasterSlot>(m_clock);
        QVERIFY(!gone->imageFor(page(), kPictureSize, QSizeF(60, 90), 3.0));
        gone->dispose();
        QVERIFY(gone->disposed());
        m_raster->answer(2);
        QVERIFY(!gone->imageFor(page(), kPictureSize, QSizeF(60, 90), 3.0));
        QCOMPARE(m_raster->jobs.size(), 3);
        gone.reset();
        // Only the first slot's snapshot is left; the disposed one has given back its share of the
        // budget.
        QCOMPARE(mushafRasterBudgetStats().live, 1);
    }

    void budgetDropsTheLeastRecentlyUsedButKeepsFour()
    {
        // 20 MiB each: 1024 × 5120 pixels.
        const QSizeF twenty(1024, 5120), thirty(1536, 5120);
        // No job is answered in this test: the budget works on what the slots have asked for. The
        // slots also take the 5120-pixel side as given, since the side limit is applied where the
        // scale is chosen.
        MushafPageRasterSlot a(m_clock), b(m_clock), c(m_clock), d(m_clock);
        a.imageFor(page(), kPictureSize, twenty, 1.0);
        b.imageFor(page(), kPictureSize, twenty, 1.0);
        c.imageFor(page(), kPictureSize, twenty, 1.0);
        QCOMPARE(mushafRasterBudgetStats().bytes, qint64(60) << 20);
        a.imageFor(page(), kPictureSize, twenty, 1.0); // touched: b is now the oldest
        // This makes 90 MiB in all; dropping b takes off 20 and leaves 70.
        d.imageFor(page(), kPictureSize, thirty, 1.0);
        QVERIFY(a.holdsImage());
        QVERIFY(!b.holdsImage());
        QVERIFY(c.holdsImage());
        QVERIFY(d.holdsImage());
        // 70 MiB over three live snapshots stays.
        QCOMPARE(mushafRasterBudgetStats().live, 3);
        QCOMPARE(mushafRasterBudgetStats().bytes, qint64(70) << 20);
        // The picture service's memory-pressure notice drops them all.
        emit LibyanMushafSvg::state()->evictedAll();
        QCOMPARE(mushafRasterBudgetStats().live, 0);
        QCOMPARE(mushafRasterBudgetStats().bytes, 0);
        QVERIFY(!a.holdsImage());
    }

    void unusableRequestsDropTheSlot_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QSizeF>("layout");
        QTest::newRow("zero scale") << 0.0 << QSizeF(60, 90);
        QTest::newRow("scale not a number") << qQNaN() << QSizeF(60, 90);
        QTest::newRow("infinite pixels") << qInf() << QSizeF(60, 90);
        // 60 × 0.001 is 0.06 of a pixel, too little for an image.
        QTest::newRow("under one pixel") << 0.001 << QSizeF(60, 90);
    }
    void unusableRequestsDropTheSlot()
    {
        QFETCH(double, scale);
        QFETCH(QSizeF, layout);
        MushafPageRasterSlot slot(m_clock);
        slot.imageFor(page(), kPictureSize, QSizeF(60, 90), 1.0);
        QVERIFY(slot.holdsImage());
        // An unusable request also drops the good snapshot that the slot already held, and asks
        // for no new one.
        QVERIFY(!slot.imageFor(page(), kPictureSize, layout, scale));
        QVERIFY(!slot.holdsImage());
        QCOMPARE(m_raster->jobs.size(), 1);
    }

    void painterChoosesSnapshotsForTheSettledZoom()
    {
        MushafPageRasterSlot pageSlot(m_clock), cropSlot(m_clock);
        MushafPageSnapshotPainter painter;
        painter.picture = page();
        painter.pictureSize = kPictureSize;
        painter.pageSlot = &pageSlot;
        painter.cropSlot = &cropSlot;
        painter.devicePixelRatio = 2;
        std::optional<QRectF> visible = QRectF(250, 400, 100, 100);
        // Captures the variable by reference, so the test can pan or hide the page by assigning to
        // it.
        painter.visibleRect = [&] { return visible; };
        const QSizeF box(600, 900);

        // Zoom 1.5: one full-page snapshot at 3 px per unit, no detail.
        painter.settled = MushafSettledView(1.5, 1);
        MushafPreparedSnapshot p = painter.prepare(box);
        QVERIFY(!p.pageImage && !p.cropImage);
        // Zoom 1.5 at ratio 2 is 3 pixels per unit, hence 1800 × 2700 for the box.
        QCOMPARE(m_raster->jobs.last().job.pixels, QSize(1800, 2700));
        m_raster->answerAll();
        QVERIFY(painter.prepare(box).pageImage);

        // Zoom 2.5: the page at rest resolution and a detail at 5 px per unit.
        painter.settled = MushafSettledView(2.5, 2);
        p = painter.prepare(box);
        // Two new jobs: the page goes back from 3 to 2 pixels per unit, because at 5 it would be
        // 3000 × 4500, and the detail is asked for beside it.
        QCOMPARE(m_raster->jobs.size(), 3);
        QCOMPARE(m_raster->jobs[1].job.pixels, QSize(1200, 1800));
        QCOMPARE(m_raster->jobs[2].job.region, QRectF(225, 375, 150, 150));
        // 150 units at 5 pixels each.
        QCOMPARE(m_raster->jobs[2].job.pixels, QSize(750, 750));
        // The rectangle is given only along with its image, so there is no moment when a place for
        // the detail is known but nothing can be drawn there.
        QVERIFY(!p.cropImage && !p.cropRect);
        m_raster->answerAll();
        p = painter.prepare(box);
        QVERIFY(p.pageImage && p.cropImage);
        QCOMPARE(*p.cropRect, QRectF(225, 375, 150, 150));
        // A small pan within the detail reuses it.
        visible = QRectF(260, 410, 100, 100);
        // The visible part is now 260..360 × 410..510, still inside the detail's 225..375 ×
        // 375..525. The margin added around the visible part is what saves a new job here.
        p = painter.prepare(box);
        QVERIFY(p.cropImage);
        QCOMPARE(m_raster->jobs.size(), 3);
        // Off screen: no detail.
        visible.reset();
        p = painter.prepare(box);
        QVERIFY(!p.cropImage);
        // The slot is emptied as well, so a page out of sight does not keep the detail's bytes.
        QVERIFY(!cropSlot.holdsImage());
        // Back at rest the detail slot stays empty.
        painter.settled = MushafSettledView(1, 3);
        visible = QRectF(250, 400, 100, 100);
        p = painter.prepare(box);
        // The page image is there at once, since the one made at zoom 2.5 already has the resting
        // resolution.
        QVERIFY(p.pageImage && !p.cropImage);
    }

    void painterDrawsThePictureUntilASnapshotIsReady()
    {
        MushafPageRasterSlot pageSlot(m_clock), cropSlot(m_clock);
        MushafPageSnapshotPainter painter{page(), kPictureSize, &pageSlot, &cropSlot, 1.0, MushafSettledView(), {}};
        QImage canvas(100, 140, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        {
            QPainter p(&canvas);
            // Besides drawing the picture this paint asks for the snapshot, which is the job
            // answered further down.
            painter.paint(p, QSizeF(100, 140));
        }
        QCOMPARE(QColor(canvas.pixel(50, 15)), QColor("#101010"));
        // The snapshot, once checked, is drawn in its place (here the fake's flat colour).
        m_raster->answerAll();
        {
            // The scope ends the painter before the canvas is read.
            QPainter p(&canvas);
            painter.paint(p, QSizeF(100, 140));
        }
        QCOMPARE(QColor(canvas.pixel(50, 15)), QColor(250, 240, 220));

        // The copy points to the same slots and has the same picture and zoom, so there is nothing
        // to repaint.
        MushafPageSnapshotPainter same = painter;
        QVERIFY(!same.shouldRepaint(painter));
        // A newly settled view has to count as a change, as it is what leads the painter to choose
        // its snapshots again.
        same.settled = painter.settled.settled(1.0);
        QVERIFY(same.shouldRepaint(painter));
    }
};

QTEST_MAIN(TestMushafPageRaster)
#include "tst_mushaf_page_raster.moc"
