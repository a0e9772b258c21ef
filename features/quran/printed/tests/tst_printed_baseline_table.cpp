// The printed baselines table: both versions' records, the pages of each ayah, pages whose
// art differs, and every way a replaceable file can be cut short or lie about its lengths.

#include "features/quran/printed/fuzz/printed_baselines_fuzz.h"
#include "features/quran/printed/printed_baseline_table.h"
#include "features/quran/printed/tests/printed_fixtures.h"

#include <QtTest/QTest>

#include <cmath>

using namespace sq;
using namespace sq::testing;

// Builds small baselines tables in memory, decodes them and checks what the queries give back, or
// which PrintedBaselinesFormatError message comes out. Bytes come from the encoder, or from
// rawVersion2 where a length or count must be false, and go through decodeRaw, which gzips them
// first, or straight into decodeInflated. Failures have two moments: the tag, the run counts and
// the size of a page's data are checked at decode, while the words' own bytes are read when the
// page is asked for. The tests share no table, so their order does not matter.
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

constexpr double kStep = 1.0 / 8191;

PrintedBaselineTablePtr decodeRaw(const QByteArray& inflated)
{
    return PrintedBaselineTable::decode(gzipCompress(inflated));
}

// An empty result means that nothing was thrown. Exceptions of another type are not caught, so
// they fail the test that called this instead of passing for a format error.
QString formatErrorOf(const std::function<void()>& run)
{
    try {
        run();
    } catch (const PrintedBaselinesFormatError& error) {
        return error.message();
    }
    return {};
}

} // namespace

class TestPrintedBaselineTable : public QObject
{
    Q_OBJECT

private slots:
    void versionOneGivesBaselinesWithoutWidthOrGap()
    {
        const QByteArray bytes = encodePrintedBaselines(
            1, {printedPage(3, {printedWord(2, 1, 1, 0.3, 0.10, 0.01), printedWord(2, 1, 2, 0.2, 0.25),
                                printedWord(2, 2, 1, 0.1, 0.05)})});
        const PrintedBaselineTablePtr table = decodeRaw(bytes);
        QCOMPARE(table->version(), 1);
        const auto places = table->placesFor(3, 40, 0xC0FFEE);
        QVERIFY(places);
        QVERIFY(places->canvas.isEmpty());
        QCOMPARE(places->words.size(), 3);
        const QList<std::pair<MushafWordKey, double>> expected = {
            {{2, 1, 1}, 0.10}, {{2, 1, 2}, 0.25}, {{2, 2, 1}, 0.05}};
        for (const auto& [key, base] : expected) {
            const PrintedWordPlacement p = places->words.value(key);
            // A version 1 baseline is rounded to 1/32767, so it may be off by half a step: 0.10 is
            // 3276.7 steps, is stored as 3277 and comes back 0.3 of a step too high.
            QVERIFY2(p.base && std::abs(*p.base - base) <= 0.5 / 32767, qPrintable(key.toString()));
            QCOMPARE(p.width, 0.0);
            QVERIFY(!p.gapBefore);
        }
        QCOMPARE(table->basesFor(3, 40, 0xC0FFEE)->size(), 3);
    }

    void wordWithoutBaselineStillMovesTheSum()
    {
        // Deltas 50, 20 (bit 0 set: no baseline) and 5: the third word sits at 75 steps.
        const QByteArray data("\x02\x64\x00" "\x03\x28\x00" "\x04\x0a\x00", 9);
        // A record is width, delta, gap. The first byte holds the width doubled plus the
        // no-baseline bit: 0x02 is one step with a baseline, 0x03 one step without, 0x04 two steps
        // with one. The delta is doubled too, so 0x64, which is 100, stands for 50. The last byte
        // 0 means no gap.
        const PrintedBaselineTablePtr table = PrintedBaselineTable::decodeInflated(rawVersion2(data, 3));
        const auto places = table->placesFor(7, 2, 1);
        QVERIFY(places);
        QCOMPARE(places->canvas, QSizeF(100, 200));
        QCOMPARE(*places->words.value({1, 1, 1}).base, 50 / 8191.0);
        QVERIFY(!places->words.value({1, 1, 2}).base);
        QCOMPARE(places->words.value({1, 1, 2}).width, 1 / 8191.0);
        QCOMPARE(*places->words.value({1, 1, 3}).base, 75 / 8191.0);
        QCOMPARE(places->words.value({1, 1, 3}).width, 2 / 8191.0);
        const auto bases = table->basesFor(7, 2, 1);
        QCOMPARE(bases->size(), 2);
        QVERIFY(!bases->contains({1, 1, 2}));
        // The encoder writes a word without baseline the same way.
        const QByteArray encoded = encodePrintedBaselines(
            2, {printedPage(5, {printedWord(1, 1, 1, 0.2, 0.30), printedWord(1, 1, 2, 0.1, std::nullopt),
                                printedWord(1, 1, 3, 0.1, 0.31)})});
        const auto decoded = decodeRaw(encoded)->placesFor(5, 40, 0xC0FFEE);
        QVERIFY(!decoded->words.value({1, 1, 2}).base);
        QCOMPARE(*decoded->words.value({1, 1, 3}).base, std::lround(0.31 * 8191) / 8191.0);
    }

    // Code 0 is taken by the missing gap, so a real gap is zigzag coded and then raised by one. A
    // gap of 0 becomes 1, one step becomes 2 and then 3, and an overlap of two steps, -2, becomes
    // 3 and then 4.
    void gapsRoundTrip_data()
    {
        QTest::addColumn<std::optional<double>>("gap");
        QTest::addColumn<quint8>("coded");
        QTest::newRow("none is 0") << std::optional<double>() << quint8(0);
        QTest::newRow("zero is 1") << std::optional<double>(0.0) << quint8(1);
        QTest::newRow("one step") << std::optional<double>(kStep) << quint8(3);
        QTest::newRow("overlap") << std::optional<double>(-2 * kStep) << quint8(4);
    }

    void gapsRoundTrip()
    {
        QFETCH(std::optional<double>, gap);
        QFETCH(quint8, coded);
        const QByteArray bytes = encodePrintedBaselines(2, {printedPage(9, {printedWord(3, 4, 2, 0.1, 0.5, gap)})});
        QCOMPARE(quint8(bytes.back()), coded);
        const PrintedWordPlacement p = decodeRaw(bytes)->placesFor(9, 40, 0xC0FFEE)->words.value({3, 4, 2});
        QCOMPARE(p.gapBefore.has_value(), gap.has_value());
        if (gap)
            QCOMPARE(*p.gapBefore, *gap);
    }

    void ayahPagesAreAscendingAndUnique()
    {
        // 2:5 on pages 12, 10 and twice on 11 (two runs), the entries out of order.
        const QByteArray bytes = encodePrintedBaselines(
            2, {printedPage(12, {printedWord(2, 5, 9, 0.1, 0.1)}),
                printedPage(10, {printedWord(2, 4, 1, 0.1, 0.1), printedWord(2, 5, 1, 0.1, 0.2)}),
                printedPage(11, {printedWord(2, 5, 2, 0.1, 0.1), printedWord(2, 5, 3, 0.1, 0.1),
                                 printedWord(2, 6, 1, 0.1, 0.1), printedWord(2, 5, 5, 0.1, 0.1)})});
        const PrintedBaselineTablePtr table = decodeRaw(bytes);
        QCOMPARE(table->pagesOf(2, 5), QList<int>({10, 11, 12}));
        QCOMPARE(table->pagesOf(2, 4), QList<int>({10}));
        QCOMPARE(table->pagesOf(2, 7), QList<int>());
        QCOMPARE(table->pages(), QList<int>({10, 11, 12}));
        // Page 11 has three runs: 2:5 words 2 and 3, 2:6 word 1, then 2:5 word 5. All four words
        // must come back, and the last one must take its number from its own run and not follow on
        // from word 3.
        QCOMPARE(table->placesFor(11, 40, 0xC0FFEE)->words.size(), 4);
        QVERIFY(table->placesFor(11, 40, 0xC0FFEE)->words.contains({2, 5, 5}));
    }

    void pageOfOtherArtGivesNothing_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<qint64>("contours");
        QTest::addColumn<quint32>("fingerprint");
        QTest::newRow("fingerprint") << 4 << qint64(40) << quint32(0xC0FFEF);
        QTest::newRow("contours") << 4 << qint64(41) << quint32(0xC0FFEE);
        QTest::newRow("absent page") << 5 << qint64(40) << quint32(0xC0FFEE);
    }

    void pageOfOtherArtGivesNothing()
    {
        QFETCH(int, page);
        QFETCH(qint64, contours);
        QFETCH(quint32, fingerprint);
        const PrintedBaselineTablePtr table =
            decodeRaw(encodePrintedBaselines(2, {printedPage(4, {printedWord(1, 2, 1, 0.1, 0.1)})}));
        // The page does answer to its own contour count and fingerprint, so the empty results
        // below come from the one value that each row changes.
        QVERIFY(table->placesFor(4, 40, 0xC0FFEE));
        QVERIFY(!table->placesFor(page, contours, fingerprint));
        QVERIFY(!table->basesFor(page, contours, fingerprint));
    }

    void refusesWhatIsNotATable_data()
    {
        QTest::addColumn<QByteArray>("inflated");
        QTest::newRow("magic") << QByteArray("PBX2\0\0", 6);
        QTest::newRow("version 3") << QByteArray("PBL3\0\0", 6);
        QTest::newRow("version 0") << QByteArray("PBL0\0\0", 6);
        QTest::newRow("too short") << QByteArray("PBL");
        QTest::newRow("empty") << QByteArray();
    }

    void refusesWhatIsNotATable()
    {
        QFETCH(QByteArray, inflated);
        QCOMPARE(formatErrorOf([&] { decodeRaw(inflated); }), QStringLiteral("not a printed baselines table"));
    }

    void refusesWhatIsNotGzip()
    {
        // The bytes carry a good tag and version but are not compressed, so decode must refuse
        // them at the gzip step and not read them as a table.
        const QString error = formatErrorOf([] { PrintedBaselineTable::decode(QByteArray("PBL2\0\0", 6)); });
        QVERIFY2(error.startsWith(QStringLiteral("printed baselines table: ")), qPrintable(error));
    }

    void cutAtEveryByteFailsWithTheFormatError()
    {
        const QByteArray whole = encodePrintedBaselines(
            2, {printedPage(20, {printedWord(2, 1, 1, 0.3, 0.1, 0.0), printedWord(2, 1, 2, 0.2, std::nullopt)}),
                printedPage(21, {printedWord(2, 2, 1, 0.25, 0.4)})});
        const QByteArray gzipped = gzipCompress(whole);
        QVERIFY(PrintedBaselineTable::decode(gzipped));
        for (qsizetype n = 0; n < whole.size(); ++n) {
            QVERIFY2(!formatErrorOf([&] { PrintedBaselineTable::decodeInflated(whole.left(n)); }).isEmpty(),
                     qPrintable(QString::number(n)));
            fuzzPrintedBaselines(reinterpret_cast<const std::uint8_t*>(whole.constData()), std::size_t(n));
        }
        // A gzip stream ends in a checksum and a length, so a cut in the last bytes must fail as
        // well, although the table's data is complete by then.
        for (qsizetype n = 0; n < gzipped.size(); ++n)
            QVERIFY2(!formatErrorOf([&] { PrintedBaselineTable::decode(gzipped.left(n)); }).isEmpty(),
                     qPrintable(QString::number(n)));
    }

    void lyingLengthsFail_data()
    {
        QTest::addColumn<QByteArray>("inflated");
        QTest::addColumn<bool>("atDecode");
        QTest::addColumn<QString>("message");
        const QByteArray good("\x02\x00\x00", 3);
        QTest::newRow("L past the end") << rawVersion2(good, 1, 4) << true << "word data runs past the end";
        QTest::newRow("run count past the end") << rawVersion2(good, 1, {}, 400) << true << "runs run past the end";
        QTest::newRow("overlong varint")
            << rawVersion2(QByteArray("\x80\x80\x80\x80\x80\x01\x00\x00", 8)) << false
            << "word width is longer than 5 bytes";
        // Five bytes carry 7 bits each, so the fifth starts at bit 28 and may hold at most 0x0f.
        // With 0x1f it sets bit 32, one too many for 32 bits.
        QTest::newRow("varint past 32 bits")
            << rawVersion2(QByteArray("\xff\xff\xff\xff\x1f\x00\x00", 7)) << false << "word width does not fit 32 bits";
        // The page claims 4 bytes of data. The first record takes 3 and the second word's width
        // the fourth, so its delta is refused although more bytes follow in the table.
        QTest::newRow("records past L") << rawVersion2(good + good, 2, 4) + QByteArray("\0\0", 2) << false
                                        << "baseline delta runs past the end";
        QTest::newRow("more words than records") << rawVersion2(good, 2) << false << "word width runs past the end";
    }

    void lyingLengthsFail()
    {
        QFETCH(QByteArray, inflated);
        QFETCH(bool, atDecode);
        QFETCH(QString, message);
        const QString expected = QStringLiteral("printed baselines table: ") + message;
        if (atDecode) {
            QCOMPARE(formatErrorOf([&] { PrintedBaselineTable::decodeInflated(inflated); }), expected);
            return;
        }
        // Decoding must succeed here, since these rows are wrong inside the records. An exception
        // at this line would leave the test instead of being compared.
        const PrintedBaselineTablePtr table = PrintedBaselineTable::decodeInflated(inflated);
        // Page 7 with 2 contours and fingerprint 1 is what rawVersion2 writes; with other values
        // placesFor would give nothing and the records would not be tried.
        QCOMPARE(formatErrorOf([&] { table->placesFor(7, 2, 1); }), expected);
        fuzzPrintedBaselines(reinterpret_cast<const std::uint8_t*>(inflated.constData()), std::size_t(inflated.size()));
    }

    // 65535 runs of 65535 words over three bytes of records: the claim (four billion words)
    // is not reserved; the records run out and the page has no placements (the box fallback).
    void runCountsBeyondTheRecordsAskForNoMemory()
    {
        // rawVersion2 claims 65535 runs but writes one, so the loop adds the other 65534, each 7
        // bytes long: one byte and three 16-bit numbers.
        QByteArray inflated = rawVersion2(QByteArray("\x02\x00\x00", 3), 65535, {}, 65535);
        for (int r = 1; r < 65535; ++r) {
            inflated.append(char(1));
            putLittle<quint16>(inflated, 1);
            putLittle<quint16>(inflated, 1);
            putLittle<quint16>(inflated, 65535);
        }
        // The records follow the runs.
        inflated.remove(inflated.size() - 7 * 65534 - 3, 3);
        // The helper's 3 record bytes ended up between its own run and the added ones, 7 * 65534 +
        // 3 = 458741 bytes before the end. They are cut out there and put back here, since
        // otherwise they would be read as part of a run.
        inflated.append(QByteArray("\x02\x00\x00", 3));
        const PrintedBaselineTablePtr table = PrintedBaselineTable::decodeInflated(inflated);
        QCOMPARE(formatErrorOf([&] { table->placesFor(7, 2, 1); }),
                 QStringLiteral("printed baselines table: word width runs past the end"));
        QVERIFY(gzipCompress(inflated).size() < 8 * 1024);
    }

    void inflatedSizeIsCapped()
    {
        // The empty table comes first so that the tag is good, and its own bytes then push the
        // total past kMaxInflated.
        QByteArray huge = encodePrintedBaselines(2, {});
        huge.append(QByteArray(PrintedBaselineTable::kMaxInflated, '\0'));
        const QString error = formatErrorOf([&] { decodeRaw(huge); });
        QVERIFY2(error.startsWith(QStringLiteral("printed baselines table: ")), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestPrintedBaselineTable)
#include "tst_printed_baseline_table.moc"
