/*
 * Checks the line that tells the reader's position by surah, page, juz and hizb. Free functions
 * turn the values into items, measure them and drop items from the end until the line fits;
 * ReaderPositionLine puts the same work behind setters and fits again after a change, unless it
 * isn't live. Surah and hizb have two forms, plain text before the printed labels load and a label
 * glyph after. Labels and digit style are process-wide, so cleanup() has to put them back between
 * cases.
 */
#include "print_label_fixture.h"

#include "core/numerals/numerals.h"
#include "core/print_labels/mushaf_print_labels.h"
#include "features/quran/chrome/reader_position_line.h"

#include <QtTest/QtTest>

#include <functional>

using namespace sq;
using namespace Qt::Literals::StringLiterals;
using LineKind = PositionLineItem::Kind;

namespace {

// Name, page 5, juz 1, hizb 2. The surah's own number isn't given: the items find 2 from the name.
const PositionLineValues kBaqarah{u"البقرة"_s, 5, 1, 2};

// The fixture's byte source has to be set before ensureLoaded() starts the load. The QTRY macro
// runs the event loop for up to 10 seconds while it finishes; the macro contains a bare return, so
// this function must be void.
void loadPositionLineLabels()
{
    MushafPrintLabels::setByteSourceForTesting(&testing::printLabelAssetBytes);
    const QFuture<void> load = MushafPrintLabels::ensureLoaded();
    QTRY_VERIFY_WITH_TIMEOUT(load.isFinished(), 10000);
}

QList<LineKind> positionLineKinds(const QList<PositionLineItem>& items)
{
    QList<LineKind> kinds;
    for (const PositionLineItem& item : items)
        kinds << item.kind;
    return kinds;
}

} // namespace

class TestReaderPositionLine : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test and each data row, failed ones too. Without it, eastern digits or
    // loaded labels would reach the next case, and tests that begin with plain texts would begin
    // with glyphs.
    void cleanup()
    {
        setNumeralsUseEastern(false);
        MushafPrintLabels::resetForTesting();
    }

    void itemsDropFromTheEndUntilTheLineFits_data();
    void itemsDropFromTheEndUntilTheLineFits();
    void theGlyphSizeStaysElevenOnceScaled_data();
    void theGlyphSizeStaysElevenOnceScaled();
    void plainTextsStandInUntilTheLabelsLoad();
    void missingValuesLeaveTheirItemsOut();
    void theModelFitsAgainWhenTheLabelsLoad();
    void aLineNotLiveFitsOnceLiveAgain_data();
    void aLineNotLiveFitsOnceLiveAgain();
};

void TestReaderPositionLine::itemsDropFromTheEndUntilTheLineFits_data()
{
    QTest::addColumn<bool>("labels");
    // The width: the natural width of the first `of` items, less `less`.
    QTest::addColumn<int>("of");
    QTest::addColumn<double>("less");
    QTest::addColumn<int>("shown");
    for (const bool labels : {false, true}) {
        const char* tag = labels ? "printed names" : "plain texts";
        // With `less` at 0 the width is exact, so the fit must accept equality. With `of` 3 and
        // `less` 1 the width is one short of three items, so two are shown.
        QTest::addRow("%s: all four fit", tag) << labels << 4 << 0.0 << 4;
        QTest::addRow("%s: the hizb goes first", tag) << labels << 4 << 1.0 << 3;
        QTest::addRow("%s: then the juz", tag) << labels << 3 << 1.0 << 2;
        QTest::addRow("%s: then the page", tag) << labels << 2 << 1.0 << 1;
        QTest::addRow("%s: the surah always stays", tag) << labels << 1 << 1.0 << 1;
    }
}

void TestReaderPositionLine::itemsDropFromTheEndUntilTheLineFits()
{
    QFETCH(bool, labels);
    QFETCH(int, of);
    QFETCH(double, less);
    QFETCH(int, shown);
    if (labels)
        loadPositionLineLabels();
    const QList<PositionLineItem> items = positionLineItems(kBaqarah);
    QCOMPARE(items.size(), 4);
    const PositionLineStyle style = PositionLineStyle::forTextScale(1.0);
    const double width = positionLineWidth(items, of, style) - less;
    QCOMPARE(fitPositionLine(items, style, width), shown);
    // Even a width of nothing keeps the surah.
    QCOMPARE(fitPositionLine(items, style, 0), 1);
    // Each item widens the line.
    for (int n = 1; n < 4; ++n)
        QVERIFY2(positionLineWidth(items, n + 1, style) > positionLineWidth(items, n, style), qPrintable(QString::number(n)));
}

// The glyph size is 11 over the text scale, with that scale held between 1 and 1.1: at 1.1 it is
// 10, and 10 x 1.1 is 11 again. The pill's scale is capped at 1.1 but follows smaller text down to
// 0.8.
void TestReaderPositionLine::theGlyphSizeStaysElevenOnceScaled_data()
{
    QTest::addColumn<double>("textScale");
    QTest::addColumn<double>("glyphSize");
    QTest::addColumn<double>("pillScale");
    QTest::newRow("smaller text") << 0.8 << 11.0 << 0.8;
    QTest::newRow("no scale") << 1.0 << 11.0 << 1.0;
    QTest::newRow("within the pill's cap") << 1.1 << 10.0 << 1.1;
    QTest::newRow("a system scale of 2") << 2.0 << 10.0 << 1.1;
}

void TestReaderPositionLine::theGlyphSizeStaysElevenOnceScaled()
{
    QFETCH(double, textScale);
    QFETCH(double, glyphSize);
    QFETCH(double, pillScale);
    QCOMPARE(positionLineGlyphSize(textScale), glyphSize);
    const PositionLineStyle style = PositionLineStyle::forTextScale(textScale);
    QCOMPARE(style.glyphSize, glyphSize);
    QCOMPARE(style.textScale, pillScale);
    // Text runs scale with the pill's capped scale.
    const QList<PositionLineItem> page{{LineKind::Page, 5, u"صفحة 5"_s, 0}};
    QCOMPARE(positionLineWidth(page, 1, style), style.metrics.horizontalAdvance(u"صفحة 5"_s) * pillScale);
}

void TestReaderPositionLine::plainTextsStandInUntilTheLabelsLoad()
{
    const QList<PositionLineItem> before = positionLineItems(kBaqarah);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(positionLineKinds(before), (QList<LineKind>{LineKind::SurahText, LineKind::Page, LineKind::Juz, LineKind::HizbText}));
    QVERIFY(before[0].text.startsWith(u"سورة "_s));
    QVERIFY(before[3].text.startsWith(u"الحزب "_s));
    QCOMPARE(positionLineGlyphCount(before, 4), 0);
    QCOMPARE(positionLineText(before, 2), u"سورة البقرة · صفحة 5"_s);

    loadPositionLineLabels();
    // Built again after the load, because an item's kind is chosen when positionLineItems() runs.
    const QList<PositionLineItem> after = positionLineItems(kBaqarah);
    QCOMPARE(positionLineKinds(after), (QList<LineKind>{LineKind::SurahName, LineKind::Page, LineKind::Juz, LineKind::HizbName}));
    QCOMPARE(after[0].number, 2);
    QCOMPARE(after[0].glyphWidth, MushafPrintLabels::surah(2)->bounds().width());
    // The hizb reserves 1.25 times its label's width, the surah just the label's width.
    QCOMPARE(after[3].glyphWidth, 1.25 * MushafPrintLabels::hizb(2)->bounds().width());
    QCOMPARE(positionLineGlyphCount(after, 4), 2);
    // Three items leave out the hizb, so only the surah's glyph is counted.
    QCOMPARE(positionLineGlyphCount(after, 3), 1);

    // A printed name reserves its label's width at the glyph scale.
    const PositionLineStyle style = PositionLineStyle::forTextScale(1.0);
    // Label widths scale by 11 / 188: a label 188 wide would take 11.
    QCOMPARE(positionLineWidth(after, 1, style), after[0].glyphWidth * 11.0 / 188.0);

    // The spans name the printed labels at the glyph size.
    const QVariantList spans = positionLineSpans(after, 4, 11, Qt::red);
    // Four items and three separators make seven spans, items at even places and separators at odd
    // ones, which puts the juz at 4 and the hizb at 6.
    QCOMPARE(spans.size(), 7);
    QCOMPARE(spans[0].toMap().value(u"surah"_s).toInt(), 2);
    QCOMPARE(spans[1].toMap().value(u"text"_s).toString(), u" · "_s);
    QCOMPARE(spans[4].toMap().value(u"juz"_s).toInt(), 1);
    QCOMPARE(spans[6].toMap().value(u"hizb"_s).toInt(), 2);
    QCOMPARE(spans[6].toMap().value(u"size"_s).toDouble(), 11.0);
}

void TestReaderPositionLine::missingValuesLeaveTheirItemsOut()
{
    setNumeralsUseEastern(true);
    // An empty name and a zero juz or hizb count as missing. The digit setting comes first because
    // the page's text is written when the items are built.
    const QList<PositionLineItem> items = positionLineItems({QString(), 12, 0, 0});
    QCOMPARE(positionLineKinds(items), QList<LineKind>{LineKind::Page});
    QCOMPARE(items[0].text, u"صفحة ١٢"_s);
    // An unknown name stays as its text.
    QCOMPARE(positionLineKinds(positionLineItems({u"ليست سورة"_s, 12, 0, 0})), (QList<LineKind>{LineKind::SurahText, LineKind::Page}));
}

void TestReaderPositionLine::theModelFitsAgainWhenTheLabelsLoad()
{
    ReaderPositionLine line;
    line.setTextScale(1.0);
    line.setSurahName(kBaqarah.surahName);
    line.setPage(kBaqarah.page);
    line.setJuz(kBaqarah.juz);
    line.setHizb(kBaqarah.hizb);
    line.setAvailableWidth(10000);
    QCOMPARE(line.shownItems(), 4);
    QVERIFY(!line.hasNames());
    QVERIFY(line.text().startsWith(u"سورة البقرة · صفحة 5 · "_s));

    // The spy starts after the setters, so it counts only what the load causes. No setter is
    // called from here to the checks: the line has to notice the load itself.
    QSignalSpy refits(&line, &ReaderPositionLine::lineChanged);
    loadPositionLineLabels();
    QVERIFY(refits.count() >= 1);
    QVERIFY(line.hasNames());
    QVERIFY(line.namesLine());
    QCOMPARE(line.spans().first().toMap().value(u"surah"_s).toInt(), 2);

    line.setAvailableWidth(0);
    QCOMPARE(line.shownItems(), 1);
    // With only the surah left, namesLine() turns false.
    QVERIFY(!line.namesLine());
}

using LineChange = std::function<void(ReaderPositionLine&)>;
// Lets a data row hold a function, so that the same change can be applied to two lines.
Q_DECLARE_METATYPE(LineChange)

void TestReaderPositionLine::aLineNotLiveFitsOnceLiveAgain_data()
{
    QTest::addColumn<LineChange>("change");
    QTest::newRow("page turned") << LineChange([](ReaderPositionLine& l) { l.setPage(6); });
    QTest::newRow("surah and hizb") << LineChange([](ReaderPositionLine& l) {
        l.setSurahName(u"آل عمران"_s);
        l.setHizb(5);
    });
    QTest::newRow("narrowed to one item") << LineChange([](ReaderPositionLine& l) { l.setAvailableWidth(1); });
    // This row and the next ignore the line and change process-wide state, which the line has to
    // notice without a setter call.
    QTest::newRow("numerals switched") << LineChange([](ReaderPositionLine&) { setNumeralsUseEastern(true); });
    QTest::newRow("labels loaded") << LineChange([](ReaderPositionLine&) { loadPositionLineLabels(); });
}

// Hidden with the bars the line lays out nothing; shown again it reads as a line that was
// shown all along.
void TestReaderPositionLine::aLineNotLiveFitsOnceLiveAgain()
{
    QFETCH(LineChange, change);
    const auto make = [](ReaderPositionLine& line) {
        line.setTextScale(1.0);
        line.setSurahName(kBaqarah.surahName);
        line.setPage(kBaqarah.page);
        line.setJuz(kBaqarah.juz);
        line.setHizb(kBaqarah.hizb);
        line.setAvailableWidth(10000);
    };
    ReaderPositionLine hidden;
    make(hidden);
    const QString before = hidden.text();
    QSignalSpy refits(&hidden, &ReaderPositionLine::lineChanged);
    hidden.setLive(false);
    // While not live the line must send no signal and keep its old text; it only becomes stale.
    change(hidden);
    QCOMPARE(refits.count(), 0);
    QCOMPARE(hidden.text(), before);
    QVERIFY(hidden.stale());

    ReaderPositionLine shown;
    make(shown);
    change(shown);
    // One signal is expected even where the row called two setters, since the waiting changes are
    // fitted together. The result must equal that of a line which was live throughout.
    hidden.setLive(true);
    QCOMPARE(refits.count(), 1);
    QVERIFY(!hidden.stale());
    QCOMPARE(hidden.text(), shown.text());
    QCOMPARE(hidden.shownItems(), shown.shownItems());
    QCOMPARE(hidden.spans(), shown.spans());
    QCOMPARE(hidden.hasNames(), shown.hasNames());
    // Nothing changed while hidden: shown again, nothing is fitted.
    hidden.setLive(false);
    hidden.setLive(true);
    QCOMPARE(refits.count(), 1);
}

// Measuring text needs fonts, and Qt needs a QGuiApplication for those, so a guiless main wouldn't
// do.
QTEST_MAIN(TestReaderPositionLine)
#include "tst_reader_position_line.moc"
