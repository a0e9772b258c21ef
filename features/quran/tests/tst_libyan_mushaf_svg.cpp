#include "features/quran/view/widgets/mushaf/libyan_mushaf_svg.h"

#include "core/assets/asset_bundle.h"
#include "core/compression/compression.h"
#include "core/theme/mushaf_palettes.h"
#include "data/mushaf/mushaf_asset_source.h"
#include "features/quran/page_view/libyan_mushaf_vector_page.h"
#include "features/quran/view/widgets/mushaf/mushaf_memory_pressure.h"
#include "packages/vector_stream/vector_stream_compiler.h"
#include "packages/vector_stream/vector_stream_pack.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QPromise>
#include <QtCore/QThread>
#include <QtCore/QSet>
#include <QtCore/QtEndian>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <thread>

using namespace sq;

namespace {

QByteArray svgOf(int page)
{
    return QString("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 140\">"
                   "<path fill=\"var(--mushaf-bg,#FBF6E9)\" d=\"M0 0H100V140H0Z\"/>"
                   "<path fill=\"var(--mushaf-text,#101010)\" d=\"M10 10H%1V20H10Z\"/></svg>")
        .arg(20 + page % 70)
        .toUtf8();
}

// A valid stream of about `bytes` bytes (an image payload pads it; it decodes to no image).
QByteArray streamOfSize(qint64 bytes)
{
    QByteArray stream = compileSvgToVectorStream(svgOf(1));
    const qint64 pad = std::max<qint64>(0, bytes - stream.size() - 9);
    stream += char(4);
    char b[4];
    qToLittleEndian<quint32>(0, b);
    stream.append(b, 4);
    qToLittleEndian<quint32>(quint32(pad), b);
    stream.append(b, 4);
    stream += QByteArray(pad, 'x');
    return stream;
}

class MemoryBundle final : public MushafAssetBundle
{
public:
    QHash<QString, QByteArray> files;
    QSet<QString> patched; // keys a page patch would serve
    QStringList loads;
    int answerAfterMs = 0; // above 0: each read answers from another thread that much later
    bool overlays(const QString& key) const override { return patched.contains(key); }
    QFuture<QByteArray> load(const QString& key) override
    {
        loads << key;
        if (answerAfterMs > 0) {
            auto read = std::make_shared<QPromise<QByteArray>>();
            read->start();
            std::thread([read, key, found = files.contains(key), bytes = files.value(key), ms = answerAfterMs] {
                QThread::msleep(ms);
                if (found)
                    read->addResult(bytes);
                else
                    read->setException(std::make_exception_ptr(AssetError("asset not found: " + key)));
                read->finish();
            }).detach();
            return read->future();
        }
        if (!files.contains(key))
            return QtFuture::makeExceptionalFuture<QByteArray>(AssetError("asset not found: " + key));
        return QtFuture::makeReadyFuture(files.value(key));
    }
    void evict(const QString&) override {}
};

// A worker the test answers by hand.
struct FakeWorkers
{
    struct Sent
    {
        quint64 id;
        MushafCompileRequest request;
        int worker;
    };
    QList<MushafCompileTransport::Callbacks> workers;
    QList<Sent> sent;
    bool answerAtOnce = false; // compile for real and answer in the same call

    class Transport final : public MushafCompileTransport
    {
    public:
        explicit Transport(FakeWorkers& hub) : m_hub(hub) {}
        void start(Callbacks callbacks) override
        {
            m_index = int(m_hub.workers.size());
            m_hub.workers << callbacks;
            callbacks.started();
        }
        void send(quint64 id, const MushafCompileRequest& request) override
        {
            m_hub.sent << Sent{id, request, m_index};
            if (m_hub.answerAtOnce)
                m_hub.answer(int(m_hub.sent.size()) - 1);
        }

    private:
        FakeWorkers& m_hub;
        int m_index = 0;
    };

    void answer(int index)
    {
        const Sent& s = sent[index];
        try {
            workers[s.worker].reply(s.id, runMushafCompileRequest(s.request));
        } catch (const std::exception& e) {
            workers[s.worker].failed(s.id, QString::fromUtf8(e.what()));
        }
    }
    void reply(int index, const QByteArray& stream) { workers[sent[index].worker].reply(sent[index].id, stream); }
    QList<std::optional<int>> sentPages() const
    {
        QList<std::optional<int>> pages;
        for (const Sent& s : sent)
            pages << mushafPageNumberOf(s.request.assetPath);
        return pages;
    }
};

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

const LibyanMushafInks kLight = libyanMushafInks(MushafPalettes::defaultLight());

QString errorOf(const QFuture<MushafPageRef>& f)
{
    try {
        f.result();
    } catch (const MushafCompileDropped& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

} // namespace

class TestLibyanMushafSvg : public QObject
{
    Q_OBJECT

private:
    std::shared_ptr<MemoryBundle> m_bundle;
    FakeWorkers* m_workers = nullptr;
    QStringList m_reports;

    void addPages(int from, int to)
    {
        for (int p = from; p <= to; ++p)
            m_bundle->files.insert(mushafPageSvgAsset(p), gzipCompress(svgOf(p)));
    }
    // The pages' precompiled streams, stored packed as the assets hold them.
    void addStreams(int from, int to)
    {
        for (int p = from; p <= to; ++p)
            m_bundle->files.insert(mushafPageVecAsset(p), gzipCompress(packVectorStream(compileSvgToVectorStream(svgOf(p)))));
    }

private slots:
    void init()
    {
        LibyanMushafSvg::resetForTests();
        m_bundle = std::make_shared<MemoryBundle>();
        MushafAssetSource::setBundle(m_bundle);
        delete m_workers;
        m_workers = new FakeWorkers;
        FakeWorkers* hub = m_workers;
        LibyanMushafSvg::setTransportFactory([hub] { return std::make_unique<FakeWorkers::Transport>(*hub); });
        m_reports.clear();
        LibyanMushafSvg::setErrorReporter([this](const QString& context, const QString& error) { m_reports << context + " | " + error; });
    }
    void cleanupTestCase()
    {
        LibyanMushafSvg::resetForTests();
        LibyanMushafSvg::setTransportFactory(nullptr);
        MushafAssetSource::setBundle(nullptr);
        delete m_workers;
    }

    void writesTheCacheKey()
    {
        QCOMPARE(LibyanMushafSvg::cacheKeyFor(mushafPageSvgAsset(7), kLight),
                 "assets/images/mushaf_libya/pages_svgz/007.svgz|#fbf6e9|#101010|#b8912f|#101010|#5a964d|#101010|#101010");
        QCOMPARE(mushafPageNumberOf(LibyanMushafSvg::cacheKeyFor(mushafPageSvgAsset(7), kLight)), 7);
        QCOMPARE(mushafPageNumberOf(u"a/b/x7.svgz"), std::nullopt);
        QCOMPARE(compileQueueRank(std::nullopt, 3), 1'048'576);
        QCOMPARE(compileQueueRank(1, 3), 2);
    }

    void concurrentAcquiresShareOneDecodeAndReleaseOnce()
    {
        addPages(3, 3);
        m_workers->answerAtOnce = true;
        const QString asset = mushafPageSvgAsset(3);
        const QString key = LibyanMushafSvg::cacheKeyFor(asset, kLight);
        QSignalSpy resident(LibyanMushafSvg::state(), &LibyanMushafSvgState::residencyChanged);
        QFuture<MushafPageRef> a = LibyanMushafSvg::acquire(asset, kLight);
        QFuture<MushafPageRef> b = LibyanMushafSvg::acquire(asset, kLight);
        QCOMPARE(LibyanMushafSvg::pinsOf(key), 2);
        QTRY_VERIFY(a.isFinished() && b.isFinished());
        QCOMPARE(m_workers->sent.size(), 1);
        QCOMPARE(resident.size(), 1);
        MushafPageRef ra = a.result(), rb = b.result();
        QCOMPARE(ra.picture(), rb.picture());
        QCOMPARE(ra.size(), QSizeF(100, 140));
        ra.release();
        ra.release(); // a second release unpins nothing
        MushafPageRef copy = ra;
        copy.release();
        QCOMPARE(LibyanMushafSvg::pinsOf(key), 1);
        rb.release();
        QCOMPARE(LibyanMushafSvg::pinsOf(key), 0);

        // Resident now: acquireNow pins without work, and a handle let go unreleased releases.
        {
            std::optional<MushafPageRef> now = LibyanMushafSvg::acquireNow(asset, kLight);
            QVERIFY(now);
            QCOMPARE(LibyanMushafSvg::pinsOf(key), 1);
        }
        QCOMPARE(LibyanMushafSvg::pinsOf(key), 0);
        QVERIFY(!LibyanMushafSvg::acquireNow(mushafPageSvgAsset(4), kLight));
        QCOMPARE(LibyanMushafSvg::stats().compiledPaths, QStringList{asset});
    }

    void evictsTheLeastRecentlyUsedUnpinnedPicture()
    {
        addPages(3, 45);
        m_workers->answerAtOnce = true;
        for (int p = 3; p <= 43; ++p) {
            QFuture<void> w = LibyanMushafSvg::warm(mushafPageSvgAsset(p), kLight);
            QTRY_VERIFY(w.isFinished());
        }
        const LibyanMushafSvg::Stats s = LibyanMushafSvg::stats();
        QCOMPARE(s.residentKeys.size(), 40);
        QCOMPARE(mushafPageNumberOf(s.residentKeys.first()), 4); // page 3 went first
        QCOMPARE(s.compiledPaths.size(), 41);                   // streams are kept
    }

    // The window's pages bound the pictures (plus the margin) and the streams (twice that);
    // pinned pictures stay whatever the count.
    void keepsWhatTheWindowHolds_data()
    {
        QTest::addColumn<int>("windowPages");
        QTest::addColumn<int>("pinned");
        QTest::addColumn<int>("pictures");
        QTest::addColumn<int>("streams");
        QTest::newRow("no window yet: the fixed limit") << 0 << 0 << 20 << 20;
        QTest::newRow("one page and its neighbours") << 5 << 0 << 7 << 14;
        QTest::newRow("a spread and its neighbours") << 6 << 0 << 8 << 16;
        QTest::newRow("more pinned than the window holds") << 5 << 10 << 10 << 14;
    }
    void keepsWhatTheWindowHolds()
    {
        QFETCH(int, windowPages);
        QFETCH(int, pinned);
        addPages(3, 22);
        m_workers->answerAtOnce = true;
        LibyanMushafSvg::setWindowPages(windowPages);
        QList<MushafPageRef> held;
        for (int p = 3; p <= 22; ++p) {
            QFuture<MushafPageRef> f = LibyanMushafSvg::acquire(mushafPageSvgAsset(p), kLight);
            QTRY_VERIFY(f.isFinished());
            if (p > 22 - pinned)
                held << f.result();
        }
        const LibyanMushafSvg::Stats s = LibyanMushafSvg::stats();
        QTEST(int(s.residentKeys.size()), "pictures");
        QTEST(int(s.compiledPaths.size()), "streams");
        // The most recently used page stays, resident and compiled.
        QCOMPARE(mushafPageNumberOf(s.residentKeys.last()), 22);
        QCOMPARE(mushafPageNumberOf(s.compiledPaths.last()), 22);
    }

    void aSmallerWindowGivesBackAtOnceAndNoWindowKeepsTheFixedLimit()
    {
        addPages(3, 22);
        m_workers->answerAtOnce = true;
        for (int p = 3; p <= 22; ++p) {
            QFuture<void> w = LibyanMushafSvg::warm(mushafPageSvgAsset(p), kLight);
            QTRY_VERIFY(w.isFinished());
        }
        QCOMPARE(LibyanMushafSvg::stats().residentKeys.size(), 20);
        LibyanMushafSvg::setWindowPages(6);
        QCOMPARE(LibyanMushafSvg::pictureLimit(), 8);
        QCOMPARE(LibyanMushafSvg::streamLimit(), 16);
        LibyanMushafSvg::Stats s = LibyanMushafSvg::stats();
        QCOMPARE(s.residentKeys.size(), 8);
        QCOMPARE(mushafPageNumberOf(s.residentKeys.first()), 15); // the least recent went
        QCOMPARE(s.compiledPaths.size(), 16);
        QCOMPARE(mushafPageNumberOf(s.compiledPaths.first()), 7);
        // Gone from the window (the reader closed): the fixed limits again, nothing rebuilt.
        LibyanMushafSvg::setWindowPages(0);
        QCOMPARE(LibyanMushafSvg::pictureLimit(), LibyanMushafSvg::kPictureLimit);
        QCOMPARE(LibyanMushafSvg::streamLimit(), 0);
        QCOMPARE(LibyanMushafSvg::stats().residentKeys.size(), 8);
        QFuture<void> w = LibyanMushafSvg::warm(mushafPageSvgAsset(3), kLight);
        QTRY_VERIFY(w.isFinished());
        s = LibyanMushafSvg::stats();
        QCOMPARE(s.residentKeys.size(), 9);
        QCOMPARE(s.compiledPaths.size(), 17);
    }

    void neverEvictsPinnedPictures()
    {
        addPages(3, 44);
        m_workers->answerAtOnce = true;
        QList<MushafPageRef> held;
        for (int p = 3; p <= 43; ++p) {
            QFuture<MushafPageRef> f = LibyanMushafSvg::acquire(mushafPageSvgAsset(p), kLight);
            QTRY_VERIFY(f.isFinished());
            held << f.result();
        }
        QCOMPARE(LibyanMushafSvg::stats().residentKeys.size(), 41);
        held.first().release();
        QFuture<void> w = LibyanMushafSvg::warm(mushafPageSvgAsset(44), kLight);
        QTRY_VERIFY(w.isFinished());
        // 42 resident, over the limit: the unpinned ones go from the least recently used,
        // page 3 and then the page just warmed, until 40 remain; the 40 pinned ones stay.
        QCOMPARE(LibyanMushafSvg::stats().residentKeys.size(), 40);
        QVERIFY(!LibyanMushafSvg::acquireNow(mushafPageSvgAsset(3), kLight));
        QVERIFY(!LibyanMushafSvg::acquireNow(mushafPageSvgAsset(44), kLight));
        QVERIFY(LibyanMushafSvg::acquireNow(mushafPageSvgAsset(4), kLight));
    }

    void memoryPressureKeepsDrawnPicturesWithTheirHolders()
    {
        addPages(3, 5);
        m_workers->answerAtOnce = true;
        QFuture<MushafPageRef> drawn = LibyanMushafSvg::acquire(mushafPageSvgAsset(3), kLight);
        QFuture<void> other = LibyanMushafSvg::warm(mushafPageSvgAsset(4), kLight);
        QTRY_VERIFY(drawn.isFinished() && other.isFinished());
        MushafPageRef ref = drawn.result();
        std::weak_ptr<const VectorPicture> drawnPicture = ref.picture();
        std::weak_ptr<const VectorPicture> otherPicture = LibyanMushafSvg::acquireNow(mushafPageSvgAsset(4), kLight)->picture();
        QSignalSpy evicted(LibyanMushafSvg::state(), &LibyanMushafSvgState::evictedAll);
        MushafMemoryPressure::instance()->simulate();
        QCOMPARE(evicted.size(), 1);
        QVERIFY(otherPicture.expired());
        QVERIFY(!drawnPicture.expired());
        QCOMPARE(LibyanMushafSvg::stats().residentKeys.size(), 0);
        QCOMPARE(LibyanMushafSvg::stats().evictedButHeld, 1);
        QCOMPARE(LibyanMushafSvg::stats().compiledPaths.size(), 2);
        ref.release();
        QCOMPARE(LibyanMushafSvg::stats().evictedButHeld, 0);
        QVERIFY(!drawnPicture.expired()); // the holder's handles still draw it...
        ref = {};
        drawn = {};
        QVERIFY(drawnPicture.expired()); // ...and once they are gone, so is the picture
        // The page comes back by decoding alone.
        QFuture<void> again = LibyanMushafSvg::warm(mushafPageSvgAsset(3), kLight);
        QTRY_VERIFY(again.isFinished());
        QCOMPARE(m_workers->sent.size(), 2);
    }

    void dropsTheFarthestRequestWhenFocused()
    {
        addPages(290, 310);
        LibyanMushafSvg::focusOn(300);
        QList<QFuture<void>> warms;
        warms << LibyanMushafSvg::warm(mushafPageSvgAsset(290), kLight); // goes in flight
        for (int p = 301; p <= 308; ++p)
            warms << LibyanMushafSvg::warm(mushafPageSvgAsset(p), kLight);
        settle();
        QCOMPARE(LibyanMushafSvg::stats().queuedPages.size(), 8);
        QFuture<void> focused = LibyanMushafSvg::warm(mushafPageSvgAsset(300), kLight);
        settle();
        QTRY_VERIFY(warms.last().isFinished());
        QVERIFY_THROWS_EXCEPTION(MushafCompileDropped, warms.last().waitForFinished());
        QCOMPARE(LibyanMushafSvg::stats().queuedPages.first(), 300);
    }

    void aPageWhoseNewPaletteWasDroppedTakesItOnceResident()
    {
        addPages(10, 20);
        const QString asset = mushafPageSvgAsset(10);
        const MushafPalette* darkPalette = MushafPalettes::byId(u"default_dark");
        QVERIFY(darkPalette);
        const LibyanMushafInks dark = libyanMushafInks(*darkPalette);
        LibyanMushafVectorPage page;
        page.setPalette(MushafPalettes::defaultLight());
        page.setAsset(asset);
        settle();
        m_workers->answer(0);
        QTRY_COMPARE(page.pictureKey(), LibyanMushafSvg::cacheKeyFor(asset, kLight));

        // The cache forgets the page's compiled art (the page keeps drawing its light picture);
        // the switch to the dark palette then needs a compile, but more requests come after it
        // than the queue keeps: the oldest, page 10's, is dropped.
        LibyanMushafSvg::resetForTests();
        m_workers->sent.clear();
        QList<QFuture<void>> others;
        others << LibyanMushafSvg::warm(mushafPageSvgAsset(11), kLight); // in flight
        settle();
        page.setPalette(*darkPalette);
        settle();
        for (int p = 12; p <= 20; ++p)
            others << LibyanMushafSvg::warm(mushafPageSvgAsset(p), kLight);
        settle();
        QCOMPARE(page.pictureKey(), LibyanMushafSvg::cacheKeyFor(asset, kLight));

        // Page 10 in the dark inks becomes resident some other way: the page takes it.
        m_workers->answerAtOnce = true;
        for (int i = 0; i < m_workers->sent.size(); ++i)
            m_workers->answer(i);
        QFuture<void> darkWarm = LibyanMushafSvg::warm(asset, dark);
        QTRY_VERIFY(darkWarm.isFinished());
        QTRY_COMPARE(page.pictureKey(), LibyanMushafSvg::cacheKeyFor(asset, dark));
    }

    void dropsTheOldestRequestWithoutFocus()
    {
        addPages(10, 20);
        QList<QFuture<MushafPageRef>> acquires;
        for (int p = 10; p <= 19; ++p) // 10 in flight, 11..19 queued: one too many
            acquires << LibyanMushafSvg::acquire(mushafPageSvgAsset(p), kLight);
        settle();
        QTRY_VERIFY(acquires[1].isFinished());
        QCOMPARE(errorOf(acquires[1]), QString("mushaf page 11 dropped from the compile queue"));
        // The failed acquire gave its pin back.
        QCOMPARE(LibyanMushafSvg::pinsOf(LibyanMushafSvg::cacheKeyFor(mushafPageSvgAsset(11), kLight)), 0);
        QCOMPARE(LibyanMushafSvg::stats().queuedPages.size(), 8);
    }

    void sendsByDistanceFromFocusKeepingArrivalOrder()
    {
        addPages(1, 20);
        LibyanMushafSvg::warm(mushafPageSvgAsset(20), kLight); // in flight
        settle();
        LibyanMushafSvg::focusOn(5);
        for (int p : {7, 3, 12})
            LibyanMushafSvg::warm(mushafPageSvgAsset(p), kLight);
        settle();
        QCOMPARE(m_workers->sent.size(), 1);
        for (int i = 0; i < 4; ++i) {
            m_workers->answer(i);
            settle();
        }
        QCOMPARE(m_workers->sentPages(), (QList<std::optional<int>>{20, 7, 3, 12}));
    }

    void compilesAPageFromItsSvgWhenThePrecompiledOneFails()
    {
        addPages(1, 2);
        m_workers->answerAtOnce = true;
        QFuture<MushafPageRef> f = LibyanMushafSvg::acquire(mushafPageSvgAsset(1), kLight);
        QTRY_VERIFY(f.isFinished());
        QVERIFY(!f.result().isNull());
        QCOMPARE(m_reports.size(), 1);
        QVERIFY(m_reports[0].startsWith("reading the precompiled page assets/images/mushaf_libya/pages_vec/001.vec.gz; compiling "
                                        "assets/images/mushaf_libya/pages_svgz/001.svgz instead"));
        QCOMPARE(m_bundle->loads, QStringList({mushafPageVecAsset(1), mushafPageSvgAsset(1)}));

        // A precompiled stream that does not decode is refused in the worker, and reported.
        m_bundle->files.insert(mushafPageVecAsset(2), gzipCompress("SQVS garbage"));
        QFuture<MushafPageRef> g = LibyanMushafSvg::acquire(mushafPageSvgAsset(2), kLight);
        QTRY_VERIFY(g.isFinished());
        QVERIFY(!g.result().isNull());
        QCOMPARE(m_reports.size(), 2);
        QVERIFY(m_reports[1].contains("mushaf page compile failed: vector stream"));

        // A good one is used as it is: sent as prebuilt, no SVG read.
        LibyanMushafSvg::resetForTests();
        m_reports.clear();
        m_bundle->loads.clear();
        m_bundle->files.insert(mushafPageVecAsset(2), gzipCompress(compileSvgToVectorStream(svgOf(2))));
        QFuture<MushafPageRef> h = LibyanMushafSvg::acquire(mushafPageSvgAsset(2), kLight);
        QTRY_VERIFY(h.isFinished());
        QVERIFY(!h.result().isNull());
        QVERIFY(m_reports.isEmpty());
        QCOMPARE(m_bundle->loads, QStringList{mushafPageVecAsset(2)});
        QVERIFY(m_workers->sent.last().request.prebuilt);

        // A packed stream cut short is refused in the worker too, and the art compiled.
        addPages(3, 3);
        m_bundle->files.insert(mushafPageVecAsset(3), gzipCompress(packVectorStream(compileSvgToVectorStream(svgOf(3))).chopped(4)));
        QFuture<MushafPageRef> k = LibyanMushafSvg::acquire(mushafPageSvgAsset(3), kLight);
        QTRY_VERIFY(k.isFinished());
        QVERIFY(!k.result().isNull());
        QCOMPARE(m_reports.size(), 1);
        QVERIFY(m_reports[0].contains("packed vector stream"));
        QCOMPARE(m_bundle->loads.last(), mushafPageSvgAsset(3));
        QCOMPARE(LibyanMushafSvg::stats().fromArt, QStringList{mushafPageSvgAsset(3)});
    }

    void keepsCompiledStreamsWithinTheirBudget()
    {
        addPages(1, 6);
        for (int p : {1, 3, 4, 5}) {
            QFuture<void> w = LibyanMushafSvg::warm(mushafPageSvgAsset(p), kLight);
            settle();
            m_workers->reply(int(m_workers->sent.size()) - 1, streamOfSize(9 << 20));
            QTRY_VERIFY(w.isFinished());
        }
        // 36 MiB went in: pages 3 then 4 (least recently used, not opening pages) went out.
        const LibyanMushafSvg::Stats s = LibyanMushafSvg::stats();
        QCOMPARE(s.compiledPaths, QStringList({mushafPageSvgAsset(1), mushafPageSvgAsset(5)}));
        QVERIFY(s.compiledBytes <= LibyanMushafSvg::kCompiledBudget);

        // A cache of one keeps its stream whatever its size.
        LibyanMushafSvg::resetForTests();
        QFuture<void> big = LibyanMushafSvg::warm(mushafPageSvgAsset(6), kLight);
        settle();
        m_workers->reply(int(m_workers->sent.size()) - 1, streamOfSize(30 << 20));
        QTRY_VERIFY(big.isFinished());
        QCOMPARE(LibyanMushafSvg::stats().compiledPaths.size(), 1);
    }

    void restartsAWorkerThatExited()
    {
        addPages(1, 20);
        QFuture<MushafPageRef> inFlight = LibyanMushafSvg::acquire(mushafPageSvgAsset(10), kLight);
        QList<QFuture<void>> queued;
        for (int p : {11, 12, 13})
            queued << LibyanMushafSvg::warm(mushafPageSvgAsset(p), kLight);
        settle();
        QCOMPARE(m_workers->sent.size(), 1);
        m_workers->workers[0].exited();
        settle();
        QTRY_VERIFY(inFlight.isFinished());
        QCOMPARE(errorOf(inFlight), QString("mushaf worker exited"));
        QCOMPARE(m_workers->workers.size(), 2);
        QCOMPARE(m_workers->sent.size(), 2); // one at a time on the new worker
        for (int i = 1; i <= 3; ++i) {
            QCOMPARE(m_workers->sent[i].worker, 1);
            m_workers->answer(i);
            settle();
        }
        for (auto& q : queued)
            QTRY_VERIFY(q.isFinished() && !q.isCanceled());
        QCOMPARE(LibyanMushafSvg::stats().inFlight, 0);

        // An uncaught worker error fails the outstanding request with its text.
        QFuture<void> next = LibyanMushafSvg::warm(mushafPageSvgAsset(14), kLight);
        settle();
        m_workers->workers[1].error("boom");
        QTRY_VERIFY(next.isFinished());
        QVERIFY_THROWS_EXCEPTION(MushafPageError, next.waitForFinished());
    }

    void reportsCompileFailuresAndRetriesAfresh()
    {
        m_bundle->files.insert(mushafPageSvgAsset(9), "not gzip and not brotli");
        m_workers->answerAtOnce = true;
        QFuture<MushafPageRef> f = LibyanMushafSvg::acquire(mushafPageSvgAsset(9), kLight);
        QTRY_VERIFY(f.isFinished());
        QVERIFY(errorOf(f).startsWith("mushaf page compile failed: "));
        QCOMPARE(LibyanMushafSvg::stats().pins, 0);
        addPages(9, 9);
        QFuture<MushafPageRef> g = LibyanMushafSvg::acquire(mushafPageSvgAsset(9), kLight);
        QTRY_VERIFY(g.isFinished());
        QVERIFY(!g.result().isNull());
        // A missing asset fails with the bundle's error.
        QFuture<MushafPageRef> missing = LibyanMushafSvg::acquire(mushafPageSvgAsset(77), kLight);
        QTRY_VERIFY(missing.isFinished());
        QVERIFY(errorOf(missing).startsWith("asset not found"));
    }

    void holdsOffFocusDecodesUntilIdleOrFocus()
    {
        addPages(3, 4);
        m_workers->answerAtOnce = true;
        LibyanMushafSvg::focusOn(3);
        QFuture<void> off = LibyanMushafSvg::warm(mushafPageSvgAsset(4), kLight);
        QCoreApplication::processEvents(); // the asset arrives, the compile answers at once
        QCOMPARE(LibyanMushafSvg::stats().heldAtIdleGate, 1);
        LibyanMushafSvg::focusOn(4);
        QVERIFY(off.isFinished());
        // Off-focus again: released by an idle moment (or at the latest after 250 ms).
        QFuture<void> later = LibyanMushafSvg::warm(mushafPageSvgAsset(3), LibyanMushafInks{1, 2, 3, 4, 5, 6, 7});
        QTRY_VERIFY_WITH_TIMEOUT(later.isFinished(), 1000);
        QCOMPARE(LibyanMushafSvg::stats().heldAtIdleGate, 0);
    }

    // A turn in reading order: the reader names the leaf it goes to next while on the current
    // one (compileAhead) and its leaf beside asks for those pages. Their decodes run in the
    // decode worker at once, not held for an idle moment (which a busy interface may not have
    // before the key) and then decoded here inside the key: the turn finds every page of the
    // new leaf decoded and decodes nothing on this thread.
    void aTurnInReadingOrderFindsItsPagesDecoded_data()
    {
        QTest::addColumn<QList<int>>("current");
        QTest::addColumn<QList<int>>("next");
        QTest::addColumn<bool>("namedFirst"); // named before the leaf beside asks, else after
        QTest::newRow("spread") << QList<int>{3, 4} << QList<int>{5, 6} << true;
        QTest::newRow("spread, named while held") << QList<int>{3, 4} << QList<int>{5, 6} << false;
        QTest::newRow("single page") << QList<int>{3} << QList<int>{4} << true;
        QTest::newRow("spread, backwards") << QList<int>{7, 8} << QList<int>{5, 6} << true;
    }
    void aTurnInReadingOrderFindsItsPagesDecoded()
    {
        QFETCH(QList<int>, current);
        QFETCH(QList<int>, next);
        QFETCH(bool, namedFirst);
        addPages(1, 10);
        m_workers->answerAtOnce = true;
        LibyanMushafSvg::focusOn(current.first());
        QList<QFuture<MushafPageRef>> shown;
        for (int page : current)
            shown << LibyanMushafSvg::acquire(mushafPageSvgAsset(page), kLight);
        for (const QFuture<MushafPageRef>& f : shown)
            QTRY_VERIFY_WITH_TIMEOUT(f.isFinished(), 10000);
        const int workerBefore = LibyanMushafSvg::stats().workerDecodes;
        const auto nameNext = [&] {
            for (int page : next)
                LibyanMushafSvg::compileAhead(mushafPageSvgAsset(page));
        };
        if (namedFirst)
            nameNext();
        QList<QFuture<MushafPageRef>> beside;
        for (int page : next)
            beside << LibyanMushafSvg::acquire(mushafPageSvgAsset(page), kLight);
        settle();
        if (!namedFirst) {
            QCOMPARE(LibyanMushafSvg::stats().heldAtIdleGate, next.size());
            nameNext();
        }
        // No idle moment has come (none does without the event loop waiting), yet nothing waits.
        QCOMPARE(LibyanMushafSvg::stats().heldAtIdleGate, 0);
        QCOMPARE(LibyanMushafSvg::stats().workerDecodes - workerBefore, next.size());
        for (const QFuture<MushafPageRef>& f : beside)
            QTRY_VERIFY_WITH_TIMEOUT(f.isFinished(), 10000);
        const int before = LibyanMushafSvg::stats().interfaceDecodes;
        // The key: focus on the new leaf, whose views take their pictures as they are made.
        LibyanMushafSvg::focusOn(next.first());
        for (int page : next) {
            const std::optional<MushafPageRef> now = LibyanMushafSvg::acquireNow(mushafPageSvgAsset(page), kLight);
            QVERIFY2(now && now->picture(), qPrintable(QString("page %1 shown").arg(page)));
        }
        QCOMPARE(LibyanMushafSvg::stats().interfaceDecodes, before);
        // A page not named waits for an idle moment as before.
        const QFuture<void> other = LibyanMushafSvg::warm(mushafPageSvgAsset(10), kLight);
        settle();
        QCOMPARE(LibyanMushafSvg::stats().heldAtIdleGate, 1);
        QTRY_VERIFY_WITH_TIMEOUT(other.isFinished(), 2000);
    }

    // A turn names its page before its own handling keeps this thread busy: the compile must
    // not wait for the read's answer to come through here.
    void sendsTheTurnedToPageToTheWorkerBeforeItsReadAnswers()
    {
        addPages(1, 10);
        addStreams(7, 7);
        const QFuture<void> turned = LibyanMushafSvg::turnTo(mushafPageSvgAsset(7), kLight);
        // No event processed yet, and the worker has the request, the stream's read still with it.
        QCOMPARE(m_workers->sentPages(), (QList<std::optional<int>>{7}));
        QVERIFY(m_workers->sent.first().request.bytes.isEmpty());
        QVERIFY(m_workers->sent.first().request.prebuilt);
        m_workers->answer(0);
        QTRY_VERIFY_WITH_TIMEOUT(turned.isFinished(), 10000);
        const std::optional<MushafPageRef> shown = LibyanMushafSvg::acquireNow(mushafPageSvgAsset(7), kLight);
        QVERIFY(shown && shown->picture());
        // A page without its stream: once the stream fails in the worker, the art's read goes
        // to the worker too.
        const QFuture<void> bare = LibyanMushafSvg::turnTo(mushafPageSvgAsset(8), kLight);
        QCOMPARE(m_workers->sent.size(), 2);
        m_workers->answer(1);
        QCOMPARE(m_workers->sent.size(), 3);
        QVERIFY(!m_workers->sent.last().request.prebuilt);
        QVERIFY(m_workers->sent.last().request.bytes.isEmpty());
        m_workers->answer(2);
        QTRY_VERIFY_WITH_TIMEOUT(bare.isFinished(), 10000);
        QCOMPARE(m_reports.size(), 1);
        // Any other page still goes through the read first.
        const QFuture<void> other = LibyanMushafSvg::warm(mushafPageSvgAsset(3), kLight);
        QTRY_COMPARE_WITH_TIMEOUT(m_workers->sent.size(), 4, 5000);
        QVERIFY(!m_workers->sent.last().request.bytes.isEmpty());
        m_workers->answer(3);
        QTRY_VERIFY_WITH_TIMEOUT(other.isFinished(), 10000);
    }

    void precacheSwallowsFailuresAndSkipsRasterAssets()
    {
        QFuture<void> missing = precacheLibyanMushafPage(mushafPageSvgAsset(50), MushafPalettes::defaultLight());
        QTRY_VERIFY(missing.isFinished());
        QVERIFY(!missing.isCanceled());
        QFuture<void> raster = precacheLibyanMushafPage("assets/images/x/050.png", MushafPalettes::defaultLight());
        QVERIFY(raster.isFinished());
        QCOMPARE(m_bundle->loads, QStringList({mushafPageVecAsset(50), mushafPageSvgAsset(50)}));
    }

    void takesAPagesPrecompiledStreamUnlessAPatchReplacesItsArt()
    {
        addPages(1, 5);
        addStreams(1, 3);
        m_workers->answerAtOnce = true;
        auto acquired = [](int page) {
            QFuture<MushafPageRef> f = LibyanMushafSvg::acquire(mushafPageSvgAsset(page), kLight);
            QElapsedTimer waited;
            waited.start();
            while (!f.isFinished() && waited.elapsed() < 5000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            return f.isFinished() && !f.result().isNull();
        };
        // A later page is read from its stream alone, as the opening ones are.
        QVERIFY(acquired(3));
        QCOMPARE(m_bundle->loads, QStringList{mushafPageVecAsset(3)});
        QVERIFY(m_workers->sent.last().request.prebuilt);
        // A patch that replaces an opening page's art but not its stream: the application's
        // stream is of the old page, so the patched art is compiled.
        m_bundle->loads.clear();
        m_bundle->patched.insert(mushafPageSvgAsset(1));
        QVERIFY(acquired(1));
        QCOMPARE(m_bundle->loads, QStringList{mushafPageSvgAsset(1)});
        QVERIFY(!m_workers->sent.last().request.prebuilt);
        QVERIFY(m_reports.isEmpty());
        // A patch that brings both: its stream alone is read, and sent as prebuilt.
        m_bundle->loads.clear();
        m_bundle->patched.unite({mushafPageSvgAsset(2), mushafPageVecAsset(2)});
        QVERIFY(acquired(2));
        QCOMPARE(m_bundle->loads, QStringList{mushafPageVecAsset(2)});
        QVERIFY(m_workers->sent.last().request.prebuilt);
    }

    // The page turned to is read by the real worker while the read is still under way (as
    // the application's reads are, on a pool thread): it waits for the stream's bytes.
    void readsTheTurnedToPagesStreamInTheRealWorkerWhileItIsRead()
    {
        addPages(1, 10);
        addStreams(6, 6);
        m_bundle->answerAfterMs = 40;
        LibyanMushafSvg::setTransportFactory(nullptr);
        const QFuture<void> turned = LibyanMushafSvg::turnTo(mushafPageSvgAsset(6), kLight);
        QTRY_VERIFY_WITH_TIMEOUT(turned.isFinished(), 10000);
        QVERIFY2(m_reports.isEmpty(), qPrintable(m_reports.join(u'\n')));
        QCOMPARE(m_bundle->loads, QStringList{mushafPageVecAsset(6)});
        const std::optional<MushafPageRef> shown = LibyanMushafSvg::acquireNow(mushafPageSvgAsset(6), kLight);
        QVERIFY(shown && shown->picture());
    }

    void compilesInTheRealWorker()
    {
        addPages(1, 3);
        LibyanMushafSvg::setTransportFactory(nullptr);
        QFuture<MushafPageRef> f = LibyanMushafSvg::acquire(mushafPageSvgAsset(3), kLight);
        QTRY_VERIFY_WITH_TIMEOUT(f.isFinished(), 10000);
        MushafPageRef ref = f.result();
        QCOMPARE(ref.size(), QSizeF(100, 140));
        QCOMPARE(ref.picture()->drawnColours(), std::vector<QRgb>({0xFFFBF6E9u, 0xFF101010u}));
        QFuture<MushafPageRef> g = LibyanMushafSvg::acquire(mushafPageSvgAsset(1), kLight);
        QTRY_VERIFY_WITH_TIMEOUT(g.isFinished(), 10000);
        QVERIFY(!g.result().isNull());
        LibyanMushafSvg::resetForTests();
    }
};

QTEST_MAIN(TestLibyanMushafSvg)
#include "tst_libyan_mushaf_svg.moc"
