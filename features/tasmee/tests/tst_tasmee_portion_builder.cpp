// The portions over a small geometry: a page's own ayahs (one running over from the page
// before left out, none when all of them did), a surah (the last one to the end), an ayah
// and everything after it, chosen thumuns in id order with their titles in both digit sets,
// a hizb as its thumuns' slices, an unverified geometry and a failing one.

#include "core/numerals/numerals.h"
#include "features/tasmee/tasmee_portion_builder.h"

#include <QtCore/QPromise>
#include <QtTest/QTest>

#include <stdexcept>

using namespace sq;

namespace {

// A wide piece of text on `page` (it counts for the ayah's start page).
LibyanPageRegion tasmeeText(int page)
{
    return {page, {LibyanRegionSegment({QPointF(0.1, 0.9), QPointF(0.5, 0.9), QPointF(0.5, 0.95)})}};
}

LibyanAyahRegion tasmeeAyah(int surah, int ayah, int page, std::optional<int> startsOn = std::nullopt)
{
    LibyanAyahRegion region;
    region.surah = surah;
    region.ayah = ayah;
    region.page = page;
    if (startsOn)
        region.regions << tasmeeText(*startsOn);
    region.regions << tasmeeText(page);
    return region;
}

// Surah 1 (7 ayahs) on page 1; surah 2 (5 ayahs) on pages 2 and 3, its ayah 3 starting at
// the foot of page 2; surah 3 (2 ayahs) wholly on page 4; page 5 holds only the rest of
// 3:2, which the file puts there.
struct TasmeeGeometry
{
    QList<LibyanAyahRegion> ordered;
    bool fails = false;
    int orderedAsked = 0;

    TasmeeGeometry()
    {
        for (int a = 1; a <= 7; ++a)
            ordered << tasmeeAyah(1, a, 1);
        ordered << tasmeeAyah(2, 1, 2) << tasmeeAyah(2, 2, 2) << tasmeeAyah(2, 3, 3, 2) << tasmeeAyah(2, 4, 3)
                << tasmeeAyah(2, 5, 3);
        ordered << tasmeeAyah(3, 1, 4) << tasmeeAyah(3, 2, 5, 4);
    }
    TasmeePortionBuilder::Sources sources()
    {
        TasmeePortionBuilder::Sources s;
        s.ayahsInOrder = [this] {
            ++orderedAsked;
            if (fails) {
                QPromise<QList<LibyanAyahRegion>> p;
                p.start();
                p.setException(std::make_exception_ptr(std::runtime_error("geometry")));
                p.finish();
                return p.future();
            }
            return QtFuture::makeReadyFuture(ordered);
        };
        s.ayahsOnPage = [this](int page) {
            QList<LibyanAyahRegion> on;
            // In file order, not reading order: reversed.
            for (auto it = ordered.crbegin(); it != ordered.crend(); ++it) {
                if (it->page == page || std::any_of(it->regions.cbegin(), it->regions.cend(),
                                                    [page](const LibyanPageRegion& r) { return r.page == page; }))
                    on << *it;
            }
            return QtFuture::makeReadyFuture(on);
        };
        return s;
    }
};

ThumunModel tasmeeThumun(int id, int hizb, std::optional<ThumunAyahRef> opening, QString surah = QStringLiteral("البقرة"))
{
    ThumunModel t;
    t.id = id;
    t.hizb = hizb;
    t.surah = std::move(surah);
    t.openingAyah = opening;
    return t;
}

// Six thumuns: 1 at 1:1, 2 at 2:1, 3 at 2:4, 4 at 2:5 (hizb 1); 5 without an opening and 6
// at 3:1, the last (hizb 2).
QList<ThumunModel> tasmeeThumuns()
{
    return {tasmeeThumun(1, 1, ThumunAyahRef{1, 1}, QStringLiteral("الفاتحة")), tasmeeThumun(2, 1, ThumunAyahRef{2, 1}),
            tasmeeThumun(3, 1, ThumunAyahRef{2, 4}), tasmeeThumun(4, 1, ThumunAyahRef{2, 5}),
            tasmeeThumun(5, 2, std::nullopt, QStringLiteral("آل عمران")),
            tasmeeThumun(6, 2, ThumunAyahRef{3, 1}, QStringLiteral("آل عمران"))};
}

std::optional<TasmeePortion> tasmeeResult(QFuture<std::optional<TasmeePortion>> f)
{
    if (!QTest::qWaitFor([&f] { return f.isFinished(); }, 2000))
        return std::nullopt;
    return f.result();
}

using Keys = QList<QPair<int, int>>;
Keys tasmeeKeys(const std::optional<TasmeePortion>& portion)
{
    Keys keys;
    if (portion) {
        for (const TasmeeQueueEntry& e : portion->entries)
            keys << qMakePair(e.surah, e.ayah());
    }
    return keys;
}

} // namespace

class TestTasmeePortionBuilder : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { setNumeralsUseEastern(false); }

    void aPageHoldsTheAyahsThatBeginOnIt()
    {
        TasmeeGeometry geometry;
        TasmeePortionBuilder builder(geometry.sources());
        // Page 3: 2:3 began on page 2, so only 2:4 and 2:5, in reading order.
        const auto three = tasmeeResult(builder.page(3));
        QCOMPARE(tasmeeKeys(three), (Keys{{2, 4}, {2, 5}}));
        QCOMPARE(three->title, QStringLiteral("صفحة 3"));
        QCOMPARE(three->subtitle, QStringLiteral("2 آية"));
        QCOMPARE(three->entries.first().page, 3);
        // Page 2 takes 2:3, whose entry names the page it starts on.
        const auto two = tasmeeResult(builder.page(2));
        QCOMPARE(tasmeeKeys(two), (Keys{{2, 1}, {2, 2}, {2, 3}}));
        QCOMPARE(two->entries.last().page, 2);
        // Page 5 holds only the rest of an ayah that began on page 4.
        QVERIFY(!tasmeeResult(builder.page(5)));
        QVERIFY(!tasmeeResult(builder.page(9)));
        // The ordered list is read once for the builder's life.
        QCOMPARE(geometry.orderedAsked, 1);
    }

    void aSurahAndAnAyahOnwards()
    {
        TasmeeGeometry geometry;
        TasmeePortionBuilder builder(geometry.sources());
        const auto baqara = tasmeeResult(builder.surah(2, QStringLiteral("البقرة")));
        QCOMPARE(tasmeeKeys(baqara), (Keys{{2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}}));
        QCOMPARE(baqara->title, QStringLiteral("سورة البقرة"));
        QCOMPARE(baqara->subtitle, QStringLiteral("5 آية · صفحة 2"));
        // The last surah runs to the end of the list.
        QCOMPARE(tasmeeKeys(tasmeeResult(builder.surah(3, QStringLiteral("آل عمران")))), (Keys{{3, 1}, {3, 2}}));
        QVERIFY(!tasmeeResult(builder.surah(4, QStringLiteral("النساء"))));

        const auto names = [](int surah) { return surah == 2 ? QStringLiteral("البقرة") : QStringLiteral("؟"); };
        const auto onwards = tasmeeResult(builder.fromAyah(2, 4, names));
        QCOMPARE(tasmeeKeys(onwards), (Keys{{2, 4}, {2, 5}, {3, 1}, {3, 2}}));
        QCOMPARE(onwards->title, QStringLiteral("البقرة 4 وما بعدها"));
        QCOMPARE(onwards->subtitle, QStringLiteral("4 آية"));
        // The last ayah of the mushaf: one entry.
        QCOMPARE(tasmeeKeys(tasmeeResult(builder.fromAyah(3, 2, names))), (Keys{{3, 2}}));
        QVERIFY(!tasmeeResult(builder.fromAyah(2, 9, names)));
    }

    void thumunsRunToTheNextOpening_data()
    {
        QTest::addColumn<QList<int>>("chosen");
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("one") << QList<int>{2} << Keys{{2, 1}, {2, 2}, {2, 3}} << QStringLiteral("الثمن 2")
                             << QStringLiteral("البقرة · 3 آية");
        // 6 is the last thumun: it runs to the end of the mushaf.
        QTest::newRow("the last") << QList<int>{6} << Keys{{3, 1}, {3, 2}} << QStringLiteral("الثمن 6")
                                  << QStringLiteral("آل عمران · 2 آية");
        // The next thumun has no opening: this one runs to the end too.
        QTest::newRow("next without an opening") << QList<int>{4} << Keys{{2, 5}, {3, 1}, {3, 2}}
                                                 << QStringLiteral("الثمن 4") << QStringLiteral("البقرة · 3 آية");
        // Not adjacent, given out of order: 3's ayah (up to 4's opening), then 6's.
        QTest::newRow("3 and 6") << QList<int>{6, 3} << Keys{{2, 4}, {3, 1}, {3, 2}} << QStringLiteral("الأثمان 3–6")
                                 << QStringLiteral("البقرة · 3 آية");
        QTest::newRow("without an opening") << QList<int>{5} << Keys{} << QString() << QString();
    }
    void thumunsRunToTheNextOpening()
    {
        QFETCH(QList<int>, chosen);
        QFETCH(Keys, keys);
        TasmeeGeometry geometry;
        TasmeePortionBuilder builder(geometry.sources());
        const QList<ThumunModel> all = tasmeeThumuns();
        QList<ThumunModel> picked;
        for (int id : chosen)
            picked << all.at(id - 1);
        const auto portion = tasmeeResult(builder.thumuns(picked, all));
        QCOMPARE(tasmeeKeys(portion), keys);
        if (portion) {
            QTEST(portion->title, "title");
            QTEST(portion->subtitle, "subtitle");
        }
    }

    void aHizbIsItsThumunsUnderItsOwnTitle()
    {
        TasmeeGeometry geometry;
        TasmeePortionBuilder builder(geometry.sources());
        const auto first = tasmeeResult(builder.hizb(1, tasmeeThumuns()));
        QCOMPARE(tasmeeKeys(first), (Keys{{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {2, 1}, {2, 2}, {2, 3},
                                         {2, 4}, {2, 5}, {3, 1}, {3, 2}}));
        QCOMPARE(first->title, QStringLiteral("الحزب 1"));
        QCOMPARE(first->subtitle, QStringLiteral("الفاتحة · 14 آية"));
        // Hizb 2: thumun 5 adds nothing, 6 the rest.
        // Eastern digits by the setting, the title's included.
        setNumeralsUseEastern(true);
        const auto second = tasmeeResult(builder.hizb(2, tasmeeThumuns()));
        QCOMPARE(tasmeeKeys(second), (Keys{{3, 1}, {3, 2}}));
        QCOMPARE(second->title, QStringLiteral("الحزب ٢"));
        QCOMPARE(tasmeeResult(builder.thumuns({tasmeeThumuns().at(2), tasmeeThumuns().at(5)}, tasmeeThumuns()))->title,
                 QStringLiteral("الأثمان ٣–٦"));
        QVERIFY(!tasmeeResult(builder.hizb(7, tasmeeThumuns())));
    }

    void anUnverifiedGeometryCutsNothingAndAFailingOneFails()
    {
        TasmeeGeometry geometry;
        geometry.ordered.clear();
        TasmeePortionBuilder empty(geometry.sources());
        QVERIFY(!tasmeeResult(empty.surah(2, QStringLiteral("البقرة"))));
        QVERIFY(!tasmeeResult(empty.fromAyah(2, 1, {})));
        QVERIFY(!tasmeeResult(empty.thumuns(tasmeeThumuns(), tasmeeThumuns())));
        QVERIFY(!tasmeeResult(TasmeePortionBuilder(nullptr).surah(1, QString())));

        TasmeeGeometry broken;
        broken.fails = true;
        TasmeePortionBuilder failing(broken.sources());
        QFuture<std::optional<TasmeePortion>> f = failing.surah(2, QStringLiteral("البقرة"));
        QTRY_VERIFY(f.isFinished());
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, f.waitForFinished());
    }
};

QTEST_MAIN(TestTasmeePortionBuilder)
#include "tst_tasmee_portion_builder.moc"
