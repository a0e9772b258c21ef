#include "features/quran/page_view/libyan_mushaf_vector_page.h"

#include "core/assets/asset_bundle.h"
#include "core/compression/compression.h"
#include "core/theme/mushaf_palettes.h"
#include "data/mushaf/mushaf_asset_source.h"

#include <QtCore/QPromise>
#include <QtCore/QSet>
#include <QtQuick/QQuickWindow>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;

namespace {

// The text bar is drawn in the text layer's colour, the rest is paper.
QByteArray svgOf(int page)
{
    return QString("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 140\">"
                   "<path fill=\"var(--mushaf-bg,#FBF6E9)\" d=\"M0 0H100V140H0Z\"/>"
                   "<path fill=\"var(--mushaf-text,#101010)\" d=\"M0 40H100V%1H0Z\"/></svg>")
        .arg(60 + page % 20)
        .toUtf8();
}

// Page files in memory; the first `failing` loads fail, and loads of a `held` key wait until
// the test releases them. No page is packaged precompiled (those loads are not counted).
class ScriptedBundle final : public MushafAssetBundle
{
public:
    QHash<QString, QByteArray> files;
    int failing = 0;
    int loads = 0;
    QSet<QString> held;
    QList<std::pair<QString, std::shared_ptr<QPromise<QByteArray>>>> waiting;
    void releaseHeld()
    {
        for (auto& [key, promise] : std::exchange(waiting, {})) {
            promise->addResult(files.value(key));
            promise->finish();
        }
        held.clear();
    }
    QFuture<QByteArray> load(const QString& key) override
    {
        if (key.contains(u"/pages_vec/"))
            return QtFuture::makeExceptionalFuture<QByteArray>(AssetError("asset not found: " + key));
        ++loads;
        if (held.contains(key)) {
            auto promise = std::make_shared<QPromise<QByteArray>>();
            promise->start();
            waiting.append({key, promise});
            return promise->future();
        }
        if (failing > 0) {
            --failing;
            return QtFuture::makeExceptionalFuture<QByteArray>(AssetError("cannot read asset " + key + ": scripted"));
        }
        if (!files.contains(key))
            return QtFuture::makeExceptionalFuture<QByteArray>(AssetError("asset not found: " + key));
        return QtFuture::makeReadyFuture(files.value(key));
    }
    void evict(const QString&) override {}
};

const MushafPalette& darkPalette()
{
    for (const MushafPalette& p : MushafPalettes::all()) {
        if (p.isDark())
            return p;
    }
    return MushafPalettes::defaultLight();
}

QColor colourAt(QQuickWindow& window, QPointF at)
{
    return QColor(window.grabWindow().pixel(at.toPoint()));
}

} // namespace

class TestLibyanMushafVectorPage : public QObject
{
    Q_OBJECT

private:
    std::shared_ptr<ScriptedBundle> m_bundle;
    std::unique_ptr<QQuickWindow> m_window;
    ManualClock m_clock{1'000'000};
    MushafRasterView* m_rasterView = nullptr;

    LibyanMushafVectorPage* makePage(int page, const MushafPalette& palette = MushafPalettes::defaultLight())
    {
        auto* view = new LibyanMushafVectorPage(m_clock);
        view->setPalette(palette);
        view->setAsset(mushafPageSvgAsset(page));
        view->setSize(QSizeF(200, 280));
        view->setParentItem(m_rasterView);
        return view;
    }
    void makeResident(int page, const MushafPalette& palette)
    {
        QFuture<void> warm = LibyanMushafSvg::warm(mushafPageSvgAsset(page), libyanMushafInks(palette));
        QTRY_VERIFY(warm.isFinished());
    }
    QString keyOf(int page, const MushafPalette& palette)
    {
        return LibyanMushafSvg::cacheKeyFor(mushafPageSvgAsset(page), libyanMushafInks(palette));
    }

private slots:
    void init()
    {
        LibyanMushafSvg::resetForTests();
        m_bundle = std::make_shared<ScriptedBundle>();
        for (int p = 1; p <= 6; ++p)
            m_bundle->files.insert(mushafPageSvgAsset(p), gzipCompress(svgOf(p)));
        MushafAssetSource::setBundle(m_bundle);
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(200, 280);
        m_rasterView = new MushafRasterView(m_window->contentItem());
        m_rasterView->setSize(QSizeF(200, 280));
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup()
    {
        m_window.reset();
        mushafRasterEvictAll();
        LibyanMushafSvg::resetForTests();
    }
    void cleanupTestCase() { MushafAssetSource::setBundle(nullptr); }

    void aResidentPageShowsInTheFirstFrame()
    {
        makeResident(3, MushafPalettes::defaultLight());
        LibyanMushafVectorPage* page = makePage(3);
        QVERIFY(page->hasPicture());
        QCOMPARE(colourAt(*m_window, QPointF(100, 100)), QColor("#101010"));
        QCOMPARE(colourAt(*m_window, QPointF(100, 20)), QColor("#fbf6e9"));
        // The snapshot made when idle takes over from the directly drawn picture.
        QTRY_COMPARE(page->drawState(), LibyanMushafVectorPage::DrawState::Snapshot);
        QCOMPARE(colourAt(*m_window, QPointF(100, 100)), QColor("#101010"));
    }

    void aPageLoadsOnItsOwnAndIsPaperUntilThen()
    {
        LibyanMushafVectorPage* page = makePage(4, darkPalette());
        page->setY(100); // the page's bar (page y 80..128) lands at window y 180..228
        QVERIFY(!page->hasPicture());
        QCOMPARE(colourAt(*m_window, QPointF(100, 200)), QColor::fromRgba(darkPalette().paper()));
        QTRY_VERIFY(page->hasPicture());
        QCOMPARE(page->heldKey(), keyOf(4, darkPalette()));
        // Drawn where the page is, also when its picture came after the first frame.
        QCOMPARE(colourAt(*m_window, QPointF(100, 200)), QColor::fromRgba(darkPalette().ink()));
        QCOMPARE(colourAt(*m_window, QPointF(100, 150)), QColor::fromRgba(darkPalette().paper()));
        QTRY_COMPARE(page->drawState(), LibyanMushafVectorPage::DrawState::Snapshot);
        QCOMPARE(colourAt(*m_window, QPointF(100, 200)), QColor::fromRgba(darkPalette().ink()));
        QVERIFY(colourAt(*m_window, QPointF(100, 50)) != QColor::fromRgba(darkPalette().ink()));
    }

    void failedLoadsAreRetriedThreeTimes()
    {
        m_bundle->failing = 3;
        LibyanMushafVectorPage* page = makePage(5);
        QTRY_COMPARE(page->attempts(), 1);
        for (int wait : {200, 400, 600}) {
            const int attempts = page->attempts();
            m_clock.advance(wait - 1);
            QCOMPARE(m_bundle->loads, attempts);
            m_clock.advance(1);
            QTRY_VERIFY(m_bundle->loads == attempts + 1);
            QTRY_VERIFY(page->attempts() == attempts + 1 || page->hasPicture());
        }
        QTRY_VERIFY(page->hasPicture());
        QCOMPARE(page->attempts(), 0);
        QCOMPARE(m_bundle->loads, 4);
    }

    void afterFourFailuresThePageWaitsForResidency()
    {
        m_bundle->failing = 100;
        LibyanMushafVectorPage* page = makePage(5);
        for (int wait : {200, 400, 600}) {
            QTRY_VERIFY(m_clock.pendingTimers() > 0);
            m_clock.advance(wait);
        }
        QTRY_COMPARE(page->attempts(), 4);
        QCOMPARE(m_clock.pendingTimers(), 0); // no fifth attempt
        QCOMPARE(m_bundle->loads, 4);
        // Another request makes the picture resident: the page takes it without being asked.
        m_bundle->failing = 0;
        makeResident(5, MushafPalettes::defaultLight());
        QTRY_VERIFY(page->hasPicture());
        QCOMPARE(m_bundle->loads, 5);
    }

    void aPaletteSwitchKeepsTheOldPictureAndAnAssetSwitchShowsPaper()
    {
        makeResident(3, MushafPalettes::defaultLight());
        LibyanMushafVectorPage* page = makePage(3);
        QTRY_COMPARE(page->drawState(), LibyanMushafVectorPage::DrawState::Snapshot);
        QCOMPARE(colourAt(*m_window, QPointF(100, 100)), QColor("#101010"));

        page->setPalette(darkPalette());
        // Every frame until the recoloured page is ready shows the old picture, never paper.
        const QColor darkInk = QColor::fromRgba(darkPalette().ink());
        for (int frame = 0; frame < 200; ++frame) {
            const QColor c = colourAt(*m_window, QPointF(100, 100));
            QVERIFY2(c == QColor("#101010") || c == darkInk, qPrintable(c.name()));
            if (c == darkInk)
                break;
            QTest::qWait(5);
        }
        QTRY_COMPARE(colourAt(*m_window, QPointF(100, 100)), darkInk);
        QCOMPARE(page->heldKey(), keyOf(3, darkPalette()));
        QCOMPARE(LibyanMushafSvg::pinsOf(keyOf(3, MushafPalettes::defaultLight())), 0);

        // Page 6 is held back, so that its picture cannot arrive within the switch itself.
        m_bundle->held.insert(mushafPageSvgAsset(6));
        page->setAsset(mushafPageSvgAsset(6));
        QVERIFY(!page->hasPicture());
        QCOMPARE(colourAt(*m_window, QPointF(100, 100)), QColor::fromRgba(darkPalette().paper()));
        QTRY_VERIFY(!m_bundle->waiting.isEmpty());
        m_bundle->releaseHeld();
        QTRY_VERIFY(page->hasPicture());
        QCOMPARE(page->heldKey(), keyOf(6, darkPalette()));
    }

    // A view handed another page whose picture is resident (a list's delegate made over for
    // the next page) draws that page in its first frame; the last page's snapshot, still on
    // screen while the new one is made, never stands in for it.
    void aResidentPageSwitchShowsTheNewPageInItsFirstFrame()
    {
        makeResident(3, MushafPalettes::defaultLight());
        makeResident(6, MushafPalettes::defaultLight());
        LibyanMushafVectorPage* page = makePage(3);
        QTRY_COMPARE(page->drawState(), LibyanMushafVectorPage::DrawState::Snapshot);
        // Page 3's bar ends at y 126, page 6's at 132.
        const QPointF between(100, 129);
        QCOMPARE(colourAt(*m_window, between), QColor("#fbf6e9"));

        page->setAsset(mushafPageSvgAsset(6));
        QVERIFY(page->hasPicture());
        QCOMPARE(colourAt(*m_window, between), QColor("#101010"));
        QCOMPARE(page->heldKey(), keyOf(6, MushafPalettes::defaultLight()));
        QTRY_COMPARE(page->drawState(), LibyanMushafVectorPage::DrawState::Snapshot);
        QCOMPARE(colourAt(*m_window, between), QColor("#101010"));
    }

    void aPageGoneBeforeItsPictureArrivesReleasesIt()
    {
        LibyanMushafVectorPage* page = makePage(2);
        QVERIFY(!page->hasPicture());
        delete page;
        const QString key = keyOf(2, MushafPalettes::defaultLight());
        QTRY_VERIFY(LibyanMushafSvg::stats().residentKeys.contains(key));
        QCoreApplication::processEvents();
        QCOMPARE(LibyanMushafSvg::pinsOf(key), 0);
    }

    void aSettledZoomBeyondTwoAddsASharpDetail()
    {
        makeResident(3, MushafPalettes::defaultLight());
        LibyanMushafVectorPage* page = makePage(3);
        QTRY_COMPARE(page->drawState(), LibyanMushafVectorPage::DrawState::Snapshot);
        QCOMPARE(page->pageSlot().heldScale(), m_window->effectiveDevicePixelRatio());

        m_rasterView->settle(1.5);
        QTRY_VERIFY(page->pageSlot().verified() && page->pageSlot().heldScale() == 1.5 * m_window->effectiveDevicePixelRatio());
        QVERIFY(!page->cropSlot().holdsImage());

        // Zoomed 3 times about the middle, the window shows the middle third of the page.
        page->setTransformOrigin(QQuickItem::TopLeft);
        page->setScale(3);
        page->setPosition(QPointF(-200, -280));
        m_rasterView->settle(3);
        QTRY_VERIFY(page->cropSlot().verified());
        QCOMPARE(page->cropSlot().heldScale(), 3 * m_window->effectiveDevicePixelRatio());
        const QRectF crop = *page->cropSlot().heldCrop();
        QVERIFY(crop.contains(QRectF(200.0 / 3, 280.0 / 3, 200.0 / 3, 280.0 / 3).adjusted(0.01, 0.01, -0.01, -0.01)));
        QCOMPARE(page->pageSlot().heldScale(), m_window->effectiveDevicePixelRatio());
        QCOMPARE(colourAt(*m_window, QPointF(100, 10)), QColor("#101010")); // page y 96.7: the bar
    }

    // A page kept hidden for another (a list's pooled leaf) gives back its picture, its
    // snapshots and, at the next frame, its texture; it loads nothing meanwhile, and once
    // shown again it draws the page it was given.
    void aParkedPageHoldsNothingUntilShownAgain()
    {
        const MushafPalette& light = MushafPalettes::defaultLight();
        makeResident(3, light);
        LibyanMushafVectorPage* page = makePage(3);
        QTRY_COMPARE(page->drawState(), LibyanMushafVectorPage::DrawState::Snapshot);
        QCOMPARE(mushafRasterBudgetStats().live, 1);
        QCOMPARE(LibyanMushafSvg::pinsOf(keyOf(3, light)), 1);

        // Hidden as a list hides what it pools.
        page->setVisible(false);
        page->setParked(true);
        QVERIFY(!page->hasPicture());
        QVERIFY(!page->pageSlot().holdsImage());
        QCOMPARE(mushafRasterBudgetStats().live, 0);
        QCOMPARE(mushafRasterBudgetStats().bytes, 0);
        QCOMPARE(LibyanMushafSvg::pinsOf(keyOf(3, light)), 0);
        QTRY_COMPARE(page->drawState(), LibyanMushafVectorPage::DrawState::Paper);

        const int loads = m_bundle->loads;
        page->setAsset(mushafPageSvgAsset(5));
        QTest::qWait(50);
        QCOMPARE(m_bundle->loads, loads);
        QVERIFY(!page->hasPicture());

        page->setParked(false);
        page->setVisible(true);
        QTRY_VERIFY(page->hasPicture());
        QCOMPARE(page->heldKey(), keyOf(5, light));
        QTRY_COMPARE(page->drawState(), LibyanMushafVectorPage::DrawState::Snapshot);
        QCOMPARE(colourAt(*m_window, QPointF(100, 100)), QColor("#101010"));
    }

    // A view whose list moves it out of the window (its parent moved, as a pager moves its
    // leaves) gives back its texture at the next frame and keeps its picture and snapshot; one
    // still overlapping the window keeps it. Brought back, it shows the page in its first frame
    // from the snapshot it kept, drawing nothing anew.
    void aPagesTextureIsGivenBackWhenItLeavesTheWindow_data()
    {
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<bool>("inside");
        QTest::newRow("past the right edge") << QPointF(200, 0) << false;
        QTest::newRow("past the left edge") << QPointF(-200, 0) << false;
        QTest::newRow("below") << QPointF(0, 280) << false;
        QTest::newRow("half in") << QPointF(100, 0) << true;
        QTest::newRow("a pixel in") << QPointF(-199, 0) << true;
    }
    void aPagesTextureIsGivenBackWhenItLeavesTheWindow()
    {
        QFETCH(QPointF, at);
        QFETCH(bool, inside);
        const MushafPalette& light = MushafPalettes::defaultLight();
        makeResident(3, light);
        LibyanMushafVectorPage* page = makePage(3);
        QTRY_COMPARE(page->drawState(), LibyanMushafVectorPage::DrawState::Snapshot);
        QTRY_COMPARE(page->textureCount(), 1);
        QVERIFY(page->textureBytes() >= qint64(200) * 280 * 3);
        QVERIFY(page->inWindow());
        const MushafRasterBudgetStats held = mushafRasterBudgetStats();

        m_rasterView->setPosition(at);
        QTRY_COMPARE(page->inWindow(), inside);
        QTest::qWait(50);
        QCOMPARE(page->textureCount(), inside ? 1 : 0);
        QCOMPARE(page->textureBytes() > 0, inside);
        QVERIFY(page->hasPicture());
        QVERIFY(page->pageSlot().holdsImage());
        QCOMPARE(page->drawState(), LibyanMushafVectorPage::DrawState::Snapshot);

        m_rasterView->setPosition(QPointF());
        QCOMPARE(colourAt(*m_window, QPointF(100, 100)), QColor("#101010"));
        QCOMPARE(page->textureCount(), 1);
        QCOMPARE(mushafRasterBudgetStats().live, held.live);
        QCOMPARE(mushafRasterBudgetStats().bytes, held.bytes);
    }

    // A view made outside the window (a neighbour built ahead) gets its snapshot without a
    // texture, and the frame that brings it in shows the page.
    void aPageMadeOutsideTheWindowShowsInTheFrameThatBringsItIn()
    {
        makeResident(4, MushafPalettes::defaultLight());
        m_rasterView->setPosition(QPointF(-200, 0));
        LibyanMushafVectorPage* page = makePage(4);
        QTRY_COMPARE(page->drawState(), LibyanMushafVectorPage::DrawState::Snapshot);
        QVERIFY(!page->inWindow());
        QCOMPARE(page->textureCount(), 0);
        QVERIFY(page->pageSlot().holdsImage());

        m_rasterView->setPosition(QPointF());
        QCOMPARE(colourAt(*m_window, QPointF(100, 100)), QColor("#101010"));
        QVERIFY(page->inWindow());
        QCOMPARE(page->textureCount(), 1);
    }
};

QTEST_MAIN(TestLibyanMushafVectorPage)
#include "tst_libyan_mushaf_vector_page.moc"
