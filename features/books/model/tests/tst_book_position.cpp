// The stored reading place of an endowment book (its value in both directions, whatever a
// broken or older value holds) and the item found at the top of the text from the built boxes.
#include "features/books/model/book_position.h"
#include "features/books/model/book_top_item.h"

#include <QtTest/QTest>

#include <cmath>

using namespace sq;
using namespace Qt::Literals::StringLiterals;

Q_DECLARE_METATYPE(QList<sq::BookItemBox>)

class TestBookPosition : public QObject
{
    Q_OBJECT

private slots:
    void storedValues_data();
    void storedValues();
    void writtenValues_data();
    void writtenValues();
    void topItem_data();
    void topItem();
};

// Each row gives a stored value and the key and offset read from it. A bad offset costs only the
// offset: the key is kept and the place falls back to 0, the start of the item.
void TestBookPosition::storedValues_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("key");
    QTest::addColumn<double>("offset");
    QTest::newRow("a block and its offset") << u"b:12:3|240"_s << u"b:12:3"_s << 240.0;
    QTest::newRow("a page key alone") << u"p:37"_s << u"p:37"_s << 0.0;
    // A key may hold a bar itself, so only the last one parts it from the offset.
    QTest::newRow("the last bar splits") << u"a|b|7"_s << u"a|b"_s << 7.0;
    QTest::newRow("nothing after the bar") << u"c:1|"_s << u"c:1"_s << 0.0;
    QTest::newRow("not a number") << u"b:1:0|abc"_s << u"b:1:0"_s << 0.0;
    // These two words can pass for floating-point numbers, yet neither is a usable offset.
    QTest::newRow("nan") << u"b:1:0|nan"_s << u"b:1:0"_s << 0.0;
    QTest::newRow("inf") << u"b:1:0|inf"_s << u"b:1:0"_s << 0.0;
    QTest::newRow("negative") << u"b:1:0|-3"_s << u"b:1:0"_s << 0.0;
    // Fractions are kept when read, though value() writes whole pixels only.
    QTest::newRow("a fraction") << u"b:1:0|12.75"_s << u"b:1:0"_s << 12.75;
    QTest::newRow("empty") << QString() << QString() << 0.0;
}

void TestBookPosition::storedValues()
{
    QFETCH(QString, stored);
    QFETCH(QString, key);
    QFETCH(double, offset);
    const BookPosition position = BookPosition::parse(stored);
    QCOMPARE(position.key, key);
    QCOMPARE(position.offset, offset);
}

void TestBookPosition::writtenValues_data()
{
    QTest::addColumn<double>("offset");
    QTest::addColumn<QString>("value");
    QTest::newRow("whole") << 240.0 << u"b:12:3|240"_s;
    QTest::newRow("a half rounds up") << 12.5 << u"b:12:3|13"_s;
    QTest::newRow("below a half") << 12.49 << u"b:12:3|12"_s;
    QTest::newRow("zero") << 0.0 << u"b:12:3|0"_s;
}

void TestBookPosition::writtenValues()
{
    QFETCH(double, offset);
    QFETCH(QString, value);
    const BookPosition position{u"b:12:3"_s, offset};
    // The offset is rounded on writing, so 12.5 becomes 13 and is read back as 13.0.
    QCOMPARE(position.value(), value);
    // Read back: the same item at the whole pixel.
    QCOMPARE(BookPosition::parse(position.value()), (BookPosition{u"b:12:3"_s, std::round(offset)}));
    // Places are stored under this key, one for each book's asset path; a changed prefix would no
    // longer find them.
    QCOMPARE(BookPosition::preferenceKey(u"assets/data/library/awqaf/qalun_manhaj"),
             u"awqaf_book_position:assets/data/library/awqaf/qalun_manhaj"_s);
}

// A box is written as index, top, height and, if it differs from true, whether it is laid out.
void TestBookPosition::topItem_data()
{
    QTest::addColumn<QList<BookItemBox>>("boxes");
    QTest::addColumn<int>("index"); // -1: none
    QTest::addColumn<double>("offset");
    // Box 4 ends at -300 + 300.5 = 0.5, which is on the line and not below it, so box 5 is taken.
    QTest::newRow("half a pixel below the top") << QList<BookItemBox>{{4, -300, 300.5}, {5, 0.5, 80}} << 5 << -0.5;
    // Box 4 now ends at 0.6, below the line, and keeps its place.
    QTest::newRow("0.6 below: the one before")
        << QList<BookItemBox>{{4, -300, 300.6}, {5, 0.6, 80}} << 4 << 300.0;
    QTest::newRow("scrolled into a long block") << QList<BookItemBox>{{7, -1240, 2000}, {8, 760, 40}} << 7 << 1240.0;
    // Box 3 covers the line too and comes first; only its flag rules it out.
    QTest::newRow("a box not laid out is skipped")
        << QList<BookItemBox>{{3, -10, 100, false}, {4, -5, 100}} << 4 << 5.0;
    QTest::newRow("all below the top") << QList<BookItemBox>{{0, 20, 100}} << -1 << 0.0;
    // The box ends at -100, so nothing reaches the line.
    QTest::newRow("all above the top") << QList<BookItemBox>{{0, -200, 100}} << -1 << 0.0;
}

void TestBookPosition::topItem()
{
    QFETCH(QList<BookItemBox>, boxes);
    QFETCH(int, index);
    QFETCH(double, offset);
    const std::optional<BookTopItem> top = bookTopItem(boxes);
    QCOMPARE(top ? top->index : -1, index);
    // The offset in the rows without an item is a filler and is not compared.
    if (top)
        QCOMPARE(top->offset, offset);
}

QTEST_APPLESS_MAIN(TestBookPosition)
#include "tst_book_position.moc"
