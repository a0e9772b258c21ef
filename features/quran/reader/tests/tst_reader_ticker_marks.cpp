#include "features/quran/reader/reader_ticker_marks.h"

#include <QtCore/QPromise>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <memory>

using namespace sq;

namespace {

ThumunModel hizbFirstThumun(int id, int hizb, int juz)
{
    ThumunModel t;
    t.id = id;
    t.hizb = hizb;
    t.juz = juz;
    return t;
}

// Four hizbs over two juz: hizbs 1 and 3 open a juz. Openings are answered from a table (a
// thumun without one has no location), or held when asked.
struct MarksFixture
{
    bool mounted = true;
    QList<ThumunModel> hizbs{hizbFirstThumun(1, 1, 1), hizbFirstThumun(9, 2, 1), hizbFirstThumun(17, 3, 2), hizbFirstThumun(25, 4, 2)};
    QList<ThumunModel> juz{hizbFirstThumun(1, 1, 1), hizbFirstThumun(17, 3, 2)};
    QHash<int, int> pages{{1, 1}, {9, 11}, {17, 22}, {25, 32}};
    QList<int> asked;
    bool hold = false;
    std::vector<std::pair<int, std::shared_ptr<QPromise<std::optional<ThumnOpeningLocation>>>>> held;
    std::unique_ptr<ReaderTickerMarks> marks;

    MarksFixture()
    {
        ReaderTickerMarks::Ports p;
        p.mounted = [this] { return mounted; };
        p.firstThumnPerHizb = [this] { return hizbs; };
        p.firstThumnPerJuz = [this] { return juz; };
        p.openingLocation = [this](const ThumunModel& t) {
            asked << t.id;
            auto promise = std::make_shared<QPromise<std::optional<ThumnOpeningLocation>>>();
            promise->start();
            if (hold) {
                held.emplace_back(t.id, promise);
                return promise->future();
            }
            answer(t.id, *promise);
            return promise->future();
        };
        marks = std::make_unique<ReaderTickerMarks>(std::move(p));
    }
    void answer(int id, QPromise<std::optional<ThumnOpeningLocation>>& promise)
    {
        if (pages.contains(id))
            promise.addResult(std::optional(ThumnOpeningLocation{1, 1, pages.value(id)}));
        else
            promise.addResult(std::optional<ThumnOpeningLocation>());
        promise.finish();
    }
    void releaseOne()
    {
        auto [id, promise] = held.front();
        held.erase(held.begin());
        answer(id, *promise);
    }
    static bool finished(const QFuture<void>& f) { return QTest::qWaitFor([&f] { return f.isFinished(); }, 2000); }
    PageTickerMarks published() const { return marks->marks().value_or(PageTickerMarks{}); }
};

} // namespace

class TestReaderTickerMarks : public QObject
{
    Q_OBJECT

private slots:
    // The ticker asks twice: the openings are asked once, in hizb order; a juz's first
    // thumun marks a juz page, every other a hizb page; a thumun without a location is left out.
    void theMarksAreLoadedOnce();
    void aThumunWithoutALocationIsLeftOut();
    // An empty table publishes nothing and forgets the edition: the next request loads.
    void anEmptyTableIsTriedAgain();
    // The screen gone, or another edition asked for, while loading: nothing is published.
    void aLoadOverTakenPublishesNothing_data();
    void aLoadOverTakenPublishesNothing();
};

void TestReaderTickerMarks::theMarksAreLoadedOnce()
{
    MarksFixture f;
    QSignalSpy changed(f.marks.get(), &ReaderTickerMarks::marksChanged);
    QVERIFY(f.marks->marksValue().isNull());
    f.marks->ensureTickerMarks();
    f.marks->ensureTickerMarks();
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(f.asked, (QList<int>{1, 9, 17, 25}));
    QCOMPARE(f.marks->loads(), 1);
    QCOMPARE(f.published().juzPages, (QSet<int>{1, 22}));
    QCOMPARE(f.published().hizbPages, (QSet<int>{11, 32}));
    QCOMPARE(f.marks->loadedEdition(), ReaderTickerMarks::edition());
    // The map the ticker reads.
    QCOMPARE(PageTickerMarks::fromVariant(f.marks->marksValue()), f.published());
    f.marks->ensureTickerMarks();
    QCoreApplication::processEvents();
    QCOMPARE(f.asked.size(), 4);
    QCOMPARE(changed.count(), 1);
}

void TestReaderTickerMarks::aThumunWithoutALocationIsLeftOut()
{
    MarksFixture f;
    f.pages.remove(9);
    f.marks->ensureTickerMarks();
    QTRY_VERIFY(f.marks->marks().has_value());
    QCOMPARE(f.published().hizbPages, QSet<int>{32});
    QCOMPARE(f.published().juzPages, (QSet<int>{1, 22}));
}

void TestReaderTickerMarks::anEmptyTableIsTriedAgain()
{
    MarksFixture f;
    const QList<ThumunModel> table = f.hizbs;
    f.hizbs.clear();
    f.marks->ensureTickerMarks();
    QVERIFY(f.marks->loadedEdition().isEmpty());
    QVERIFY(!f.marks->marks());
    QVERIFY(f.asked.isEmpty());
    // The table has loaded since: the next request loads it.
    f.hizbs = table;
    f.marks->ensureTickerMarks();
    QTRY_VERIFY(f.marks->marks().has_value());
    QCOMPARE(f.marks->loads(), 2);
    QCOMPARE(f.asked.size(), 4);
}

void TestReaderTickerMarks::aLoadOverTakenPublishesNothing_data()
{
    QTest::addColumn<bool>("unmount");
    QTest::newRow("the screen gone") << true;
    QTest::newRow("another edition") << false;
}

void TestReaderTickerMarks::aLoadOverTakenPublishesNothing()
{
    QFETCH(bool, unmount);
    MarksFixture f;
    f.hold = true;
    f.marks->ensureTickerMarks();
    QCOMPARE(f.asked, QList<int>{1});
    f.releaseOne();
    QTRY_COMPARE(f.asked.size(), 2);
    if (unmount)
        f.mounted = false;
    else
        f.marks->setEditionForTesting(QStringLiteral("another"));
    f.releaseOne();
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    QCOMPARE(f.asked.size(), 2);
    QVERIFY(!f.marks->marks());
}

QTEST_MAIN(TestReaderTickerMarks)
#include "tst_reader_ticker_marks.moc"
