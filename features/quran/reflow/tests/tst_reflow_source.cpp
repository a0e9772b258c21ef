// The reflow source over a small world of synthetic pages: one build for two callers, the
// 64-page cache in use order, a page without words kept as nothing, the pages a surah is built
// from and its part pages, the part search, a word data revision change (also across a build
// under way), and a failed sequence tried again.

#include "features/quran/reflow/reflow_source.h"
#include "features/quran/reflow/tests/reflow_source_world.h"

#include <QtTest/QTest>

using namespace sq;
using namespace sq::testing;

namespace {

// The macro contains a bare return, which would not compile in a function returning T, so it sits
// in a lambda of its own. A future that failed throws from result().
template <class T>
T valueOf(QFuture<T> future)
{
    [&] { QTRY_VERIFY_WITH_TIMEOUT(future.isFinished(), 20000); }();
    return future.result();
}

// Both ends are included: the default gives words 1 to 3, and 4 to 6 continues the same ayah on
// another page.
QList<WorldWord> ayahWords(int surah, int ayah, int from = 1, int to = 3)
{
    QList<WorldWord> out;
    for (int w = from; w <= to; ++w)
        out.append({surah, ayah, w});
    return out;
}

// Al-Fatiha on page 1; surah 2 over pages 2 to 9 (8 pages); surah 3 over pages 10 to 22, its
// part page 18 holding only the rest of ayah 8; surah 4 over pages 23 to 31 (9 pages); surah 5
// over pages 32 to 70.
ReflowWorld makeWorld()
{
    ReflowWorld world;
    world.print(1, ayahWords(1, 1) + ayahWords(1, 2));
    // One ayah to a page: page 2 holds ayah 1 and page 9 holds ayah 8.
    for (int p = 2; p <= 9; ++p)
        world.print(p, ayahWords(2, p - 1));
    // Ayah 8 starts on page 17 and ends on page 18, so from page 19 on the ayah is the page less
    // 10 instead of less 9: page 19 holds ayah 9.
    for (int p = 10; p <= 22; ++p) {
        if (p == 18)
            world.print(p, ayahWords(3, 8, 4, 6));
        else
            world.print(p, ayahWords(3, p < 18 ? p - 9 : p - 10));
    }
    for (int p = 23; p <= 31; ++p)
        world.print(p, ayahWords(4, p - 22));
    // Carries the world past 64 pages, which the eviction test needs.
    for (int p = 32; p <= 70; ++p)
        world.print(p, ayahWords(5, p - 31));
    return world;
}

// Drops only neighbouring repeats, so the text also checks the order: items on pages 2, 2, 3, 2
// give "2 3 2".
QString pagesText(const QList<ReflowItem>& items)
{
    QList<int> pages;
    for (const ReflowItem& item : items)
        if (pages.isEmpty() || pages.last() != item.pageNumber())
            pages.append(item.pageNumber());
    QStringList out;
    for (int p : pages)
        out << QString::number(p);
    return out.join(u' ');
}

} // namespace

class TestReflowSource : public QObject
{
    Q_OBJECT

    ReflowWorld m_world = makeWorld();
    std::unique_ptr<HeldWords> m_words;
    std::unique_ptr<LibyanMushafGeometryRepository> m_geometry;
    std::shared_ptr<WorldBundle> m_bundle;
    // Declared last and so destroyed first, since it is given plain pointers to the words and the
    // geometry above.
    std::unique_ptr<ReflowSource> m_source;

private slots:
    // Runs before each row, so every row starts with an empty cache and with its load and read
    // counts at zero.
    void init()
    {
        m_words = std::make_unique<HeldWords>(m_world.asset());
        const QByteArray regions = m_world.regions();
        m_geometry = std::make_unique<LibyanMushafGeometryRepository>([regions] { return regions; });
        m_bundle = std::make_shared<WorldBundle>(m_world);
        MushafAssetSource::setBundle(m_bundle);
        m_source = std::make_unique<ReflowSource>(m_words.get(), m_geometry.get());
    }
    // The source goes first, while its words, geometry and bundle still stand; then the
    // process-wide bundle is put back for whatever runs next.
    void cleanup()
    {
        m_source.reset();
        MushafAssetSource::setBundle(applicationMushafAssetBundle());
    }

    void twoCallersShareOneBuild()
    {
        // Holding the words keeps the first build unfinished, so the second call has to join it
        // and cannot be answered from the cache.
        m_words->hold = true;
        QFuture<ReflowPageGeomPtr> first = m_source->page(3);
        QFuture<ReflowPageGeomPtr> second = m_source->page(3);
        QVERIFY(!first.isFinished() && !second.isFinished());
        m_words->release();
        const ReflowPageGeomPtr a = valueOf(first), b = valueOf(second);
        QVERIFY(a);
        QCOMPARE(a.get(), b.get());
        QCOMPARE(a->page, 3);
        QCOMPARE(m_words->loads, 1);
        QCOMPARE(m_bundle->reads.value(3), 1);
        // A cached page is answered at once.
        QFuture<ReflowPageGeomPtr> third = m_source->page(3);
        QVERIFY(third.isFinished());
        QCOMPARE(third.result().get(), a.get());
        QCOMPARE(m_source->peek(3).value().get(), a.get());
        QVERIFY(!m_source->peek(4));
    }

    void theSixtyFifthPageEvictsTheLeastRecentlyUsed()
    {
        for (int p = 1; p <= 64; ++p)
            QVERIFY(valueOf(m_source->page(p)));
        // Moves page 1 to the recent end, which leaves page 2 as the oldest when page 65 needs
        // room.
        QVERIFY(m_source->page(1).isFinished()); // read: now the most recent
        QVERIFY(valueOf(m_source->page(65)));
        const QList<int> cached = m_source->cachedPages();
        QCOMPARE(cached.size(), ReflowSource::kKeepPages);
        QVERIFY(!cached.contains(2));
        QVERIFY(cached.contains(1));
        QCOMPARE(cached.last(), 65);
        // The list runs from the oldest use to the newest: 3 to 64, then 1, then 65.
        QCOMPARE(cached.first(), 3);
        valueOf(m_source->page(2));
        // The second read proves that page 2 had really been dropped.
        QCOMPARE(m_bundle->reads.value(2), 2);
    }

    void aPageWithoutWordsIsKeptAsNothing()
    {
        QVERIFY(!valueOf(m_source->page(500)));
        // Counted after the first answer, so that the comparison shows the repeat loads nothing.
        const int loads = m_words->loads;
        QFuture<ReflowPageGeomPtr> again = m_source->page(500);
        QVERIFY(again.isFinished());
        QVERIFY(!again.result());
        QCOMPARE(m_words->loads, loads);
        // The outer optional says that the page is cached, the null pointer inside that it has no
        // words; an uncached page gives an empty optional.
        QVERIFY(m_source->peek(500).has_value());
        QVERIFY(!*m_source->peek(500));
    }

    void surahsAreBuiltFromTheirPages_data()
    {
        QTest::addColumn<int>("surah");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QList<int>>("parts");
        QTest::newRow("Al-Fatiha from its own page") << 1 << 1 << 1 << QList<int>{};
        // Page 6 would be the start plus 4, yet a surah of 8 pages gets no part pages; the 9 pages
        // of surah 4 do.
        QTest::newRow("8 pages, from the page before, no parts") << 2 << 1 << 9 << QList<int>{};
        // The words start on page 10, so building starts at page 9, and the part pages are 10 + 4,
        // 10 + 8 and 10 + 12.
        QTest::newRow("13 pages") << 3 << 9 << 22 << QList<int>{14, 18, 22};
        QTest::newRow("9 pages: f + 4 and f + 8") << 4 << 22 << 31 << QList<int>{27, 31};
    }
    void surahsAreBuiltFromTheirPages()
    {
        QFETCH(int, surah);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QList<int>, parts);
        const std::optional<ReflowSurahPages> pages = valueOf(m_source->pagesOf(surah));
        QVERIFY(pages);
        QCOMPARE(pages->first, first);
        QCOMPARE(pages->last, last);
        QCOMPARE(pages->parts, parts);
        const QList<ReflowItem> items = valueOf(m_source->surah(surah));
        QVERIFY(!items.isEmpty());
        // The page before the start holds another surah's words, which must not come through.
        for (const ReflowItem& item : items)
            QCOMPARE(item.geom().surah, surah);
        QCOMPARE(m_bundle->reads.value(first), 1); // the page before was read too
        QVERIFY(!valueOf(m_source->pagesOf(200)));
    }

    void aPartIsFoundAroundThePage_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("ayah");
        QTest::addColumn<QString>("pages");
        // Within the first four pages: from the surah's start to the first part page.
        QTest::newRow("near the start") << 11 << 2 << u"10 11 12 13"_qs;
        // The nearest part page (18) holds no ayah's first word: from the part page before it.
        QTest::newRow("past a part page without an ayah-initial word") << 19 << 10 << u"14 15 16 17 18 19 20 21"_qs;
        // Page 18 cannot end a part either, so this one runs on to page 21, just before part page
        // 22.
        QTest::newRow("on a part page") << 15 << 6 << u"14 15 16 17 18 19 20 21"_qs;
    }
    void aPartIsFoundAroundThePage()
    {
        QFETCH(int, page);
        QFETCH(int, ayah);
        QFETCH(QString, pages);
        // Must come before surah(3) is asked for, since a known surah is returned whole.
        const ReflowPart part = valueOf(m_source->part(3, page, {ayah, 1}));
        QVERIFY(!part.whole);
        QCOMPARE(pagesText(part.items), pages);
        // Once the whole surah is known it is the answer.
        valueOf(m_source->surah(3));
        const ReflowPart whole = valueOf(m_source->part(3, page, {ayah, 1}));
        QVERIFY(whole.whole);
        QCOMPARE(pagesText(whole.items), u"10 11 12 13 14 15 16 17 18 19 20 21 22"_qs);
    }

    void aShortSurahIsAPartOfItsOwn()
    {
        // With no part pages to cut at, the answer is the whole surah, though surah(2) was never
        // called.
        const ReflowPart part = valueOf(m_source->part(2, 5, {4, 1}));
        QVERIFY(part.whole);
        QCOMPARE(pagesText(part.items), u"2 3 4 5 6 7 8 9"_qs);
        // An unknown surah gives a part without items, not a failed future.
        QVERIFY(valueOf(m_source->part(200, 5, {1, 1})).items.isEmpty());
    }

    void aRevisionChangeRebuildsEverything()
    {
        const ReflowPageGeomPtr before = valueOf(m_source->page(3));
        // Fills the surah as well as the page, so that the change has both to drop.
        QVERIFY(!valueOf(m_source->surah(2)).isEmpty());
        m_words->noteNewerAsset();
        // Checked without waiting: the cache must be empty as soon as the change is noted.
        QVERIFY(m_source->cachedPages().isEmpty());
        QVERIFY(!m_source->peek(3));
        const ReflowPageGeomPtr after = valueOf(m_source->page(3));
        // The old page is still held here, so its address cannot be reused and different pointers
        // mean a new build.
        QVERIFY(after && after != before);
        QCOMPARE(m_bundle->reads.value(3), 2);
        QVERIFY(!valueOf(m_source->surah(2)).isEmpty());
        QCOMPARE(m_bundle->reads.value(5), 2);
    }

    void aBuildUnderOlderWordsIsNotKept()
    {
        // Keeps the first build under way while the revision changes.
        m_words->hold = true;
        QFuture<ReflowPageGeomPtr> held = m_source->page(4);
        m_words->noteNewerAsset();
        // A caller after the change does not share the old build.
        QFuture<ReflowPageGeomPtr> fresh = m_source->page(4);
        m_words->release();
        // The older build still answers its own caller; only the newer one may stay in the cache,
        // as the last check shows.
        QVERIFY(valueOf(held));
        QVERIFY(valueOf(fresh));
        QCOMPARE(m_bundle->reads.value(4), 2);
        QCOMPARE(m_source->peek(4).value().get(), fresh.result().get());
    }

    void aFailedSequenceIsTriedAgain()
    {
        // Page 25 lies within surah 4 (23 to 31), so one bad page has to fail the whole sequence.
        m_bundle->spoiled.insert(25);
        QFuture<QList<ReflowItem>> failing = m_source->surah(4);
        // Waits here and not through valueOf, so that the exception is raised inside the try
        // below.
        QTRY_VERIFY(failing.isFinished());
        bool failed = false;
        try {
            failing.waitForFinished();
            failing.result();
        } catch (...) {
            failed = true;
        }
        QVERIFY(failed);
        m_bundle->spoiled.clear();
        // The same source is asked again, so a kept failure would show up here.
        const QList<ReflowItem> items = valueOf(m_source->surah(4));
        QCOMPARE(pagesText(items), u"23 24 25 26 27 28 29 30 31"_qs);
    }

    void markersComeFromThePagesMarkerSegments()
    {
        const QString marker = QStringLiteral("marker");
        LibyanAyahRegion seventh{2, 7, 5, {}};
        seventh.regions = {
            {4, {LibyanRegionSegment({{0.1, 0.1}, {0.2, 0.2}}, marker)}},
            {5, {LibyanRegionSegment({{0.1, 0.3}, {0.9, 0.4}}), LibyanRegionSegment({{0.5, 0.45}, {0.4, 0.5}, {0.45, 0.42}}, marker),
                 LibyanRegionSegment({}, marker)}},
        };
        LibyanAyahRegion eighth{2, 8, 5, {{5, {LibyanRegionSegment({{0.7, 0.6}, {0.75, 0.65}}, marker)}}}};
        // On page 5, ayah 7 has a plain segment, a marker and an empty marker; only the second
        // counts. Its points span x 0.4 to 0.5 and y 0.42 to 0.5, and that box follows the surah
        // and ayah as left, top, right, bottom. The marker on page 4 is left out.
        QCOMPARE(reflowMarkers(5, {seventh, eighth}),
                 (QList<double>{2, 7, 0.4, 0.42, 0.5, 0.5, 2, 8, 0.7, 0.6, 0.75, 0.65}));
        QCOMPARE(reflowMarkers(6, {seventh, eighth}), QList<double>{});
    }
};

QTEST_MAIN(TestReflowSource)
#include "tst_reflow_source.moc"
