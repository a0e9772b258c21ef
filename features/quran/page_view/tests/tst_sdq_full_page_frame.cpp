/*
 * Tests when the full-page frame asks for a picture, keeps it or drops it, and how it fades, moves
 * and draws. Composer replaces the static composer hook with one that records requests and hands
 * out futures, so a test decides when and how a composition ends. Frame puts one SdqFullPageFrame
 * in a window that only the drawing test shows. A typical test creates a Composer, then a Frame,
 * moves t, counts the recorded calls, answers one and waits for the event loop to deliver the
 * result.
 */
#include "features/quran/page_view/sdq_full_page_frame.h"

#include "core/theme/mushaf_palettes.h"
#include "features/quran/view/widgets/mushaf/sdq_full_page_boxes.h"
#include "packages/vector_stream/vector_picture.h"

#include <QtCore/QPromise>
#include <QtQuick/QQuickWindow>
#include <QtTest/QtTest>

using namespace sq;

namespace {

// The spread flag changes the layout as well as the box, which lets a test switch layouts with the
// same placement. A placement that is not framed gets the plain layout, whatever the flag.
SdqFullPageGeometryPtr geometryOf(const SdqPagePlacement& placement, bool spread = false)
{
    const QRectF body(20, 40, 390.4, 550.4);
    const SdqFrameLayout layout = placement.framed ? SdqFrameLayout::of(placement.odd, spread) : SdqFrameLayout::plain();
    const QRectF full = sdqFullPageBox(body, layout.size(), placement.odd, spread ? std::optional<double>(0) : std::nullopt);
    if (spread)
        return std::make_shared<const SdqFullPageGeometry>(body, layout, full, placement, 0.0, SdqSpreadStart{0.1, 0.1, 40});
    return std::make_shared<const SdqFullPageGeometry>(body, layout, full, placement);
}

SdqPagePlacement tablePlacement()
{
    SdqPagePlacement p;
    p.matrix = SdqMat3::scaleTranslate(1, 658, 1, 893.5);
    p.corners = {QPointF(828, 998), QPointF(4392, 998), QPointF(4392, 6293), QPointF(828, 6293)};
    return p;
}

// Filled edge to edge with opaque green, so the drawing test can recognise it by colour, and sized
// by the layout, so its size tells which layout was composed.
SdqFramePicture pictureOf(const SdqFrameLayout& layout)
{
    VectorPictureComposer composer(layout.size());
    composer.fillRect(QRectF(QPointF(0, 0), layout.size()), 0xFF00FF00u);
    return composer.take();
}

// Compositions the test answers by hand.
struct Composer
{
    struct Call
    {
        int page;
        QString inks;
        SdqFrameLayout layout;
        std::shared_ptr<QPromise<SdqFramePicture>> promise;
    };
    QList<Call> calls;
    QStringList failures;

    // Both hooks are static and capture this, so the destructor must clear them. Declare a
    // Composer before the Frame: locals are destroyed in reverse order, so the frame goes while
    // the hooks are still valid.
    Composer()
    {
        SdqFullPageFrame::setComposer([this](int page, const SdqFrameInks& inks, const SdqFrameLayout& layout) {
            // Shared because a QPromise can only be moved, while the recorded call has to keep it
            // alive until the test answers.
            auto promise = std::make_shared<QPromise<SdqFramePicture>>();
            promise->start();
            calls.append({page, inks.key(), layout, promise});
            return promise->future();
        });
        SdqFullPageFrame::setFailureReporter(
            [this](const QString& context, const QString& error) { failures << context + QStringLiteral(": ") + error; });
    }
    ~Composer()
    {
        SdqFullPageFrame::setComposer({});
        SdqFullPageFrame::setFailureReporter({});
    }
    // Adding the result and finishing completes the future; the frame takes it up later through
    // the event loop, hence the QTRY macros in the tests. A null picture argument is replaced by
    // the green one, so a null answer needs answerNone().
    void answer(int index, SdqFramePicture picture = {})
    {
        Call& call = calls[index];
        call.promise->addResult(picture ? picture : pictureOf(call.layout));
        call.promise->finish();
    }
    void answerNone(int index)
    {
        calls[index].promise->addResult(SdqFramePicture());
        calls[index].promise->finish();
    }
    // The exception is stored in the future, not thrown here; finish() is still needed to complete
    // it.
    void fail(int index)
    {
        calls[index].promise->setException(std::make_exception_ptr(std::runtime_error("broken art")));
        calls[index].promise->finish();
    }
};

struct Frame
{
    QQuickWindow window;
    SdqFullPageFrame* frame = new SdqFullPageFrame;

    // The geometry goes last, when page and palette are already set. t is still 0, so construction
    // alone asks for nothing.
    explicit Frame(SdqFullPageGeometryPtr geometry, int page = 3)
    {
        window.resize(430, 630);
        frame->setParentItem(window.contentItem());
        frame->setSize(QSizeF(430, 630));
        frame->setPage(page);
        frame->setPalette(MushafPalettes::defaultLight());
        frame->setGeometry(std::move(geometry));
    }
    // An item is not deleted with its parent item: the frame would live on into later tests.
    ~Frame() { delete frame; }
};

} // namespace

class TestSdqFullPageFrame : public QObject
{
    Q_OBJECT

private slots:
    void nothingAtRestOnTheBody();
    void firstTickStartsOneComposition();
    void alwaysLoadsAtRest();
    void fadesAndMovesWithT_data();
    void fadesAndMovesWithT();
    void paletteWhileVisibleKeepsTheOldFrame();
    void paletteAtRestDropsTheFrame();
    void anotherLayoutShowsNothingUntilItArrives();
    void openingPagesAreNeverComposed();
    void failuresAreReportedSilently();
    void anAnswerOfNoneIsKept();
    void drawsOnScreen();
};

void TestSdqFullPageFrame::nothingAtRestOnTheBody()
{
    Composer composer;
    Frame f(geometryOf(tablePlacement()));
    QCOMPARE(composer.calls.size(), 0);
    QVERIFY(!f.frame->hasPicture());
    QCOMPARE(f.frame->opacityNow(), 0.0);
}

// A request is keyed as page|inks|layout. While that key is pending or loaded, further ticks of t
// ask for nothing, so a whole animation costs one composition.
void TestSdqFullPageFrame::firstTickStartsOneComposition()
{
    Composer composer;
    Frame f(geometryOf(tablePlacement()));
    f.frame->setT(0.05);
    QCOMPARE(composer.calls.size(), 1);
    QCOMPARE(composer.calls[0].page, 3);
    QCOMPARE(composer.calls[0].layout, SdqFrameLayout::of(true, false));
    QCOMPARE(f.frame->pendingKey(), QStringLiteral("3|%1|%2").arg(composer.calls[0].inks, SdqFrameLayout::of(true, false).key()));
    f.frame->setT(0.1);
    f.frame->setT(0.3);
    QCOMPARE(composer.calls.size(), 1);
    composer.answer(0);
    QTRY_VERIFY(f.frame->hasPicture());
    QCOMPARE(f.frame->loadedKey(), QStringLiteral("3|%1|%2").arg(composer.calls[0].inks, SdqFrameLayout::of(true, false).key()));
    QVERIFY(f.frame->pendingKey().isEmpty());
    f.frame->setT(0.6);
    QCOMPARE(composer.calls.size(), 1);
}

void TestSdqFullPageFrame::alwaysLoadsAtRest()
{
    Composer composer;
    Frame f(geometryOf(tablePlacement()));
    f.frame->setAlways(true);
    QCOMPARE(composer.calls.size(), 1);
}

// The rows fit t / 0.32 capped at 1: 0.16 gives 0.5 and 0.7 gives 1, so the frame is opaque well
// before t reaches 1.
void TestSdqFullPageFrame::fadesAndMovesWithT_data()
{
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("opacity");
    QTest::newRow("0") << 0.0 << 0.0;
    QTest::newRow("0.16") << 0.16 << 0.5;
    QTest::newRow("0.32") << 0.32 << 1.0;
    QTest::newRow("0.7") << 0.7 << 1.0;
    QTest::newRow("1") << 1.0 << 1.0;
}

void TestSdqFullPageFrame::fadesAndMovesWithT()
{
    QFETCH(double, t);
    QFETCH(double, opacity);
    Composer composer;
    const SdqFullPageGeometryPtr g = geometryOf(tablePlacement());
    Frame f(g);
    // No composition is answered here: opacity and transform follow t even without a picture.
    f.frame->setT(t);
    QVERIFY(qAbs(f.frame->opacityNow() - opacity) < 1e-12);
    QCOMPARE(f.frame->transformNow(), g->frameTransform(t).toMatrix4());
}

// The layout stays the same and only the inks change, so the old picture still fits and can stay
// up instead of leaving a gap.
void TestSdqFullPageFrame::paletteWhileVisibleKeepsTheOldFrame()
{
    Composer composer;
    Frame f(geometryOf(tablePlacement()));
    f.frame->setT(1);
    composer.answer(0);
    QTRY_VERIFY(f.frame->hasPicture());
    const SdqFramePicture old = f.frame->shownPicture();
    f.frame->setPalette(*MushafPalettes::byId(u"default_dark"));
    QCOMPARE(composer.calls.size(), 2);
    QCOMPARE(f.frame->shownPicture(), old); // until the recoloured one arrives
    composer.answer(1);
    QTRY_VERIFY(f.frame->shownPicture() != old);
    QVERIFY(f.frame->shownPicture());
}

void TestSdqFullPageFrame::paletteAtRestDropsTheFrame()
{
    Composer composer;
    Frame f(geometryOf(tablePlacement()));
    f.frame->setT(1);
    composer.answer(0);
    QTRY_VERIFY(f.frame->hasPicture());
    f.frame->setT(0);
    QVERIFY(f.frame->hasPicture()); // rest alone keeps it
    f.frame->setPalette(*MushafPalettes::byId(u"default_dark"));
    QVERIFY(!f.frame->hasPicture());
    QVERIFY(f.frame->loadedKey().isEmpty());
    // Still one: at rest the new palette is not composed until t leaves 0 again.
    QCOMPARE(composer.calls.size(), 1);
    // A composition still running when the page changes at rest is thrown away.
    f.frame->setT(0.5);
    QCOMPARE(composer.calls.size(), 2);
    f.frame->setT(0);
    f.frame->setPage(5);
    composer.answer(1);
    // Gives the event loop time to deliver the late answer; a retrying check would pass at once
    // and prove nothing.
    QTest::qWait(20);
    QVERIFY(!f.frame->hasPicture());
}

// Unlike a palette change, a spread changes the picture's size, so the old one cannot stand in and
// shownPicture() is null until the new answer.
void TestSdqFullPageFrame::anotherLayoutShowsNothingUntilItArrives()
{
    Composer composer;
    Frame f(geometryOf(tablePlacement()));
    f.frame->setT(1);
    composer.answer(0);
    QTRY_VERIFY(f.frame->shownPicture());
    f.frame->setGeometry(geometryOf(tablePlacement(), true));
    QCOMPARE(composer.calls.size(), 2);
    QCOMPARE(composer.calls[1].layout, SdqFrameLayout::of(true, true));
    QVERIFY(!f.frame->shownPicture());
    composer.answer(1);
    QTRY_VERIFY(f.frame->shownPicture());
    QCOMPARE(f.frame->shownPicture()->size(), QSizeF(5163.5, 7291));
}

// Neither trigger, t above 0 nor always, starts a composition for an opening placement.
void TestSdqFullPageFrame::openingPagesAreNeverComposed()
{
    Composer composer;
    Frame f(geometryOf(SdqPagePlacement::opening(1)), 1);
    f.frame->setT(1);
    f.frame->setAlways(true);
    QCOMPARE(composer.calls.size(), 0);
}

void TestSdqFullPageFrame::failuresAreReportedSilently()
{
    Composer composer;
    Frame f(geometryOf(tablePlacement()), 7);
    f.frame->setT(1);
    composer.fail(0);
    QTRY_COMPARE(composer.failures.size(), 1);
    QVERIFY(composer.failures[0].startsWith(QStringLiteral("drawing the full printed page of 7: ")));
    QVERIFY(!f.frame->hasPicture());
    // The failed request is remembered under the usual key, which blocks a retry on later ticks;
    // new inks change the key and clear it.
    QCOMPARE(f.frame->failedKey(), QStringLiteral("7|%1|%2").arg(composer.calls[0].inks, SdqFrameLayout::of(true, false).key()));
    // The ticks of t that follow do not compose the page again.
    f.frame->setT(0.9);
    f.frame->setT(0.8);
    QCOMPARE(composer.calls.size(), 1);
    // Another palette does (the frame is visible: nothing is dropped meanwhile).
    f.frame->setPalette(*MushafPalettes::byId(u"default_dark"));
    QCOMPARE(composer.calls.size(), 2);
    QVERIFY(f.frame->failedKey().isEmpty());
    composer.fail(1);
    QTRY_COMPARE(composer.failures.size(), 2);
    f.frame->setT(0.7);
    QCOMPARE(composer.calls.size(), 2);
    // So does new frame art (the placement table arriving).
    QMetaObject::invokeMethod(&SdqFullPageArt::instance(), "revisionChanged");
    // Page, inks and layout are the same as in the failed second request, so it is the signal
    // alone that lifts the block.
    QCOMPARE(composer.calls.size(), 3);
    composer.answer(2);
    QTRY_VERIFY(f.frame->hasPicture());
}

// A null picture is a valid answer: its key counts as loaded, so later ticks do not ask again and
// no failure is reported. The wait is on pendingKey(), since hasPicture() stays false.
void TestSdqFullPageFrame::anAnswerOfNoneIsKept()
{
    Composer composer;
    Frame f(geometryOf(tablePlacement()), 9);
    f.frame->setT(0.5);
    QCOMPARE(composer.calls.size(), 1);
    composer.answerNone(0);
    QTRY_VERIFY(f.frame->pendingKey().isEmpty());
    QVERIFY(!f.frame->hasPicture());
    QVERIFY(!f.frame->loadedKey().isEmpty());
    f.frame->setT(0.6);
    f.frame->setT(1);
    QCOMPARE(composer.calls.size(), 1);
    QVERIFY(composer.failures.isEmpty());
}

void TestSdqFullPageFrame::drawsOnScreen()
{
    Composer composer;
    Frame f(geometryOf(tablePlacement()));
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    f.frame->setT(1);
    composer.answer(0);
    QTRY_VERIFY(f.frame->drawState() != SdqFullPageFrame::DrawState::Nothing);
    // The frame's green fills its full-page box.
    const QRectF full = f.frame->geometry()->fullRect();
    QImage shot;
    QTRY_VERIFY((shot = f.window.grabWindow(), qGreen(shot.pixel(full.center().toPoint())) > 200));
    // The window's white background also has a high green value, so it is the low red that shows
    // the frame was painted.
    QVERIFY(qRed(shot.pixel(full.center().toPoint())) < 60);
    // Back at the body it is gone.
    f.frame->setT(0);
    QTRY_COMPARE(f.frame->drawState(), SdqFullPageFrame::DrawState::Nothing);
}

QTEST_MAIN(TestSdqFullPageFrame)
#include "tst_sdq_full_page_frame.moc"
