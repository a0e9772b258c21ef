/*
 * Checks the conversions between the two ayah numberings, Hafs and Qalun, in both directions. Each
 * table-driven slot reads rows from its _data partner and compares whole lists, so the order of
 * the numbers counts as well as their values. The last two slots take no rows: they walk all 114
 * surahs and hold the two directions against each other and against the known totals. The ayah
 * counts for those walks come from the helpers below, which derive them from the conversions
 * themselves.
 */
#include "core/ayah_numbering/ayah_numbering.h"

#include <QtTest/QTest>

#include <algorithm>

namespace {

int hafsCount(int surah)
{
    return sq::hafsAyahCount(surah);
}

// Takes the largest number rather than the last element, so the counts do not depend on list
// order. The list must not be empty: max_element would return end(), which cannot be dereferenced.
int lastOf(const QList<int>& numbers)
{
    return *std::max_element(numbers.begin(), numbers.end());
}

// The Qalun ayah count of a surah as the tables give it: the highest Qalun ayah that any of
// its Hafs ayahs converts to.
int qalunCount(int surah)
{
    int count = 0;
    // Taking the maximum over whole lists matters where the last Hafs ayah splits: 1:7 gives {6,
    // 7}, so surah 1 counts 7, not 6.
    for (int ayah = 1; ayah <= hafsCount(surah); ++ayah)
        count = std::max(count, lastOf(sq::qalunAyahNumbersForTafsir(surah, ayah)));
    return count;
}

} // namespace

class AyahNumberingTest : public QObject
{
    Q_OBJECT

private slots:
    void convertsHafsToQalun_data()
    {
        QTest::addColumn<int>("surah");
        QTest::addColumn<int>("ayah");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("1:1") << 1 << 1 << QList<int>{1};
        QTest::newRow("1:7 splits") << 1 << 7 << QList<int>{6, 7};
        QTest::newRow("2:219 splits") << 2 << 219 << QList<int>{217, 218};
        QTest::newRow("2:286") << 2 << 286 << QList<int>{285};
        QTest::newRow("6:73 splits") << 6 << 73 << QList<int>{73, 74};
        // A number past the ranges comes back unchanged instead of being rejected; the conversion
        // does not check it against the surah's length.
        QTest::newRow("beyond the last range") << 2 << 300 << QList<int>{300};
        QTest::newRow("identity surah") << 10 << 50 << QList<int>{50};
        // Neighbouring ayahs can have different offsets: 85 - 2 and 86 - 3 both land on 83, and 86
        // then adds the extra 84.
        QTest::newRow("single-ayah range") << 18 << 85 << QList<int>{83};
        QTest::newRow("extra after offset") << 18 << 86 << QList<int>{83, 84};
        QTest::newRow("last range of 107") << 107 << 7 << QList<int>{6};
        // Surahs 106 and 107 show that the directions are not mirror images: 106:5 stays 5 here
        // but becomes 4 from Qalun, while 107:7 becomes 6 here and stays 7 from Qalun.
        QTest::newRow("106 identity this way") << 106 << 5 << QList<int>{5};
    }

    void convertsHafsToQalun()
    {
        QFETCH(int, surah);
        QFETCH(int, ayah);
        QFETCH(QList<int>, expected);
        QCOMPARE(sq::qalunAyahNumbersForTafsir(surah, ayah), expected);
    }

    void convertsQalunToHafs_data()
    {
        QTest::addColumn<int>("surah");
        QTest::addColumn<int>("ayah");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("1:1 joins the basmala") << 1 << 1 << QList<int>{1, 2};
        // The reverse of the rows for 18:85 and 18:86 above: both list 83, so 83 must list them
        // both, in ascending order.
        QTest::newRow("18:83 covers three") << 18 << 83 << QList<int>{84, 85, 86};
        QTest::newRow("22:19 covers three") << 22 << 19 << QList<int>{19, 20, 21};
        QTest::newRow("10:50 identity") << 10 << 50 << QList<int>{50};
        QTest::newRow("6:67") << 6 << 67 << QList<int>{66, 67};
        QTest::newRow("39:12") << 39 << 12 << QList<int>{11, 12};
        QTest::newRow("beyond the last range") << 2 << 300 << QList<int>{300};
        QTest::newRow("106:5") << 106 << 5 << QList<int>{4};
        QTest::newRow("107 identity this way") << 107 << 7 << QList<int>{7};
    }

    void convertsQalunToHafs()
    {
        QFETCH(int, surah);
        QFETCH(int, ayah);
        QFETCH(QList<int>, expected);
        QCOMPARE(sq::tafsirAyahNumbersForQalun(surah, ayah), expected);
    }

    // Qalun 1:1 covers Hafs 1 and 2, but for words the 1 is left out and {2} remains. The 18:83
    // row guards against dropping the first number of a joined ayah in other surahs.
    void wordNumbersDropTheFatihaBasmala_data()
    {
        QTest::addColumn<int>("surah");
        QTest::addColumn<int>("ayah");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("1:1") << 1 << 1 << QList<int>{2};
        QTest::newRow("1:3 single number") << 1 << 3 << QList<int>{4};
        QTest::newRow("1:7") << 1 << 7 << QList<int>{7};
        QTest::newRow("other surahs keep all") << 18 << 83 << QList<int>{84, 85, 86};
    }

    void wordNumbersDropTheFatihaBasmala()
    {
        QFETCH(int, surah);
        QFETCH(int, ayah);
        QFETCH(QList<int>, expected);
        QCOMPARE(sq::wordAyahNumbersForQalun(surah, ayah), expected);
    }

    // The rows sit on both sides of each override's edge: 52 and 59 around 53 to 58 in surah 40,
    // and 1 before 2 in surah 65. No override is an empty optional, which differs from an override
    // holding an empty list.
    void printedPageOverridesOnlyItsAyahs_data()
    {
        QTest::addColumn<int>("surah");
        QTest::addColumn<int>("ayah");
        QTest::addColumn<bool>("overridden");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("40:52") << 40 << 52 << false << QList<int>{};
        QTest::newRow("40:53") << 40 << 53 << true << QList<int>{53};
        QTest::newRow("40:58") << 40 << 58 << true << QList<int>{58};
        QTest::newRow("40:59") << 40 << 59 << false << QList<int>{};
        QTest::newRow("65:1") << 65 << 1 << false << QList<int>{};
        QTest::newRow("65:2") << 65 << 2 << true << QList<int>{2, 3};
        QTest::newRow("65:3") << 65 << 3 << true << QList<int>{4};
    }

    void printedPageOverridesOnlyItsAyahs()
    {
        QFETCH(int, surah);
        QFETCH(int, ayah);
        QFETCH(bool, overridden);
        QFETCH(QList<int>, expected);
        const std::optional<QList<int>> numbers = sq::libyanMushafTafsirAyahNumbers(surah, ayah);
        // QCOMPARE leaves the slot on a mismatch, so the dereference below is reached only when
        // the optional holds a list.
        QCOMPARE(numbers.has_value(), overridden);
        if (overridden)
            QCOMPARE(*numbers, expected);
    }

    // Derives each surah's Qalun count from the Hafs-to-Qalun direction, then walks that many
    // ayahs the other way. The highest Hafs number reached must equal the surah's Hafs count, so a
    // last ayah lost or overshot in either direction shows up.
    void tablesCountQalunAyahsAndAgreeBothWays()
    {
        int total = 0;
        for (int surah = 1; surah <= 114; ++surah) {
            const int qalun = qalunCount(surah);
            total += qalun;
            int hafsBack = 0;
            for (int ayah = 1; ayah <= qalun; ++ayah)
                hafsBack = std::max(hafsBack, lastOf(sq::tafsirAyahNumbersForQalun(surah, ayah)));
            QVERIFY2(hafsBack == hafsCount(surah), qPrintable(QString::number(surah)));
        }
        // The totals catch an error that both directions share, which the comparison per surah
        // would let through.
        QCOMPARE(total, 6214);
        int hafsTotal = 0;
        for (int surah = 1; surah <= 114; ++surah)
            hafsTotal += hafsCount(surah);
        QCOMPARE(hafsTotal, 6236);
        for (int outside : {-1, 0, 115})
            QCOMPARE(sq::hafsAyahCount(outside), 0);
    }

    // Every Qalun ayah leads to Hafs ayahs that lead back to it, and every Qalun ayah of a
    // surah is reached from some Hafs ayah.
    void qalunToHafsToQalunContainsTheStart()
    {
        for (int surah = 1; surah <= 114; ++surah) {
            const int qalun = qalunCount(surah);
            // One slot more than the count lets ayah numbers serve as indexes; slot 0 stays
            // unused. No q can exceed the list, because qalunCount() is the maximum over these
            // same conversions.
            QList<bool> reached(qalun + 1, false);
            for (int ayah = 1; ayah <= hafsCount(surah); ++ayah) {
                for (int q : sq::qalunAyahNumbersForTafsir(surah, ayah))
                    reached[q] = true;
            }
            for (int ayah = 1; ayah <= qalun; ++ayah) {
                const QString where = QStringLiteral("%1:%2").arg(surah).arg(ayah);
                QVERIFY2(reached[ayah], qPrintable(where + " is reached from no Hafs ayah"));
                const QList<int> hafs = sq::tafsirAyahNumbersForQalun(surah, ayah);
                for (int h : hafs) {
                    QVERIFY2(h >= 1 && h <= hafsCount(surah), qPrintable(where));
                    // Tests membership, not equality, because a split ayah leads back to several
                    // numbers: Hafs 1:7 gives {6, 7}, which is a correct return for Qalun 6 and
                    // for Qalun 7.
                    QVERIFY2(sq::qalunAyahNumbersForTafsir(surah, h).contains(ayah),
                             qPrintable(where + " does not come back from Hafs " + QString::number(h)));
                }
            }
        }
    }
};

// The conversions are plain function calls, so no application object or event loop is needed.
QTEST_APPLESS_MAIN(AyahNumberingTest)
#include "tst_ayah_numbering.moc"
