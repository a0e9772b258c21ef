#include "read_back.h"
#include "tools/sample_assets/build_stamp.h"
#include "tools/sample_assets/edition_pages.h"
#include "tools/sample_assets/line_breaker.h"
#include "tools/sample_assets/output_folder.h"
#include "tools/sample_assets/page_document.h"
#include "tools/sample_assets/path_data.h"
#include "tools/sample_assets/qalun_text.h"
#include "tools/sample_assets/word_spreading.h"

#include <QtCore/QFile>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

using namespace sq::sample_assets;

Q_DECLARE_METATYPE(sq::sample_assets::LineBreaks)
Q_DECLARE_METATYPE(QList<sq::sample_assets::SurahLines>)


namespace {

// One text line from 100 to 1000 under a header line, right to left: a word flush with the
// line's right edge; a hizb sign and its word; a word with its sajda sign and roundel; a last
// word short of the left edge. Each item is one glyph whose ink is its box.
PageLayout spreadingPage()
{
    PageLayout page;
    page.lines.append({LineKind::Header, 0, 1, 100, 100, 100, 1000});
    page.lines.append({LineKind::Text, 1, 1, 400, 420, 100, 1000});
    auto add = [&](ItemKind kind, int line, double left, double right) {
        PrintedItem item;
        item.kind = kind;
        item.line = line;
        item.glyphs.append(GlyphPlacement{0, IntPoint{int(left), 420}});
        item.ink.add(left, 360);
        item.ink.add(right, 440);
        page.items.append(item);
    };
    add(ItemKind::SurahName, 0, 400, 700);    // 0: no group
    add(ItemKind::Word, 1, 900, 990);         // 1: group 0, flush
    add(ItemKind::HizbSign, 1, 800, 830);     // 2: group 1, 70 from the word on its right
    add(ItemKind::Word, 1, 700, 790);         // 3
    add(ItemKind::Word, 1, 600, 690);         // 4: group 2, 10 from the word on its right
    add(ItemKind::SajdaSign, 1, 560, 590);    // 5
    add(ItemKind::AyahFrame, 1, 480, 550);    // 6
    add(ItemKind::AyahNumber, 1, 500, 530);   // 7
    add(ItemKind::Word, 1, 300, 400);         // 8: group 3, 200 from the line's left edge
    return page;
}

} // namespace

class SampleAssetPartsTest : public QObject
{
    Q_OBJECT

private slots:
    void splitsSharedAyahNearItsMiddle_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<int>("cut");
        QTest::newRow("two words") << QStringList{"ab", "cd"} << 1;
        QTest::newRow("even halves") << QStringList{"a", "b", "c", "d"} << 2;
        QTest::newRow("long last word") << QStringList{"a", "b", "c", "dddddddd"} << 3;
        QTest::newRow("long first word") << QStringList{"aaaaaaaa", "b", "c"} << 1;
        QTest::newRow("tie takes the earlier") << QStringList{"aa", "b", "aa"} << 1;
        QTest::newRow("one word") << QStringList{"a"} << 1;
    }

    void splitsSharedAyahNearItsMiddle()
    {
        QFETCH(QStringList, words);
        QFETCH(int, cut);
        QCOMPARE(splitNearMiddle(words), cut);
    }

    void sourceWordsDropSignsAndUseStandardOpenTanween()
    {
        const QString text = QString::fromUtf8("۞إِنَّ ٱللَّهَ\u2009عَظِيمٞ يَسۡجُدُونَ۩ هُدٗى ظُلُمَٰتٖ");
        const QStringList words = sourceWords(text);
        QCOMPARE(words.size(), 6);
        QCOMPARE(words[0], QString::fromUtf8("إِنَّ"));
        QCOMPARE(words[2], QString::fromUtf8("عَظِيم") + QChar(0x08F1));
        QCOMPARE(words[3], QString::fromUtf8("يَسۡجُدُونَ"));
        QVERIFY(words[4].contains(QChar(0x08F0)));
        QVERIFY(words[5].contains(QChar(0x08F2)));
    }

    void databaseTextCarriesSignsAndNumber()
    {
        QalunAyah ayah;
        ayah.surah = 7;
        ayah.ayah = 206;
        ayah.words = {{QStringLiteral("a"), 206, 1}, {QStringLiteral("b"), 206, 2}};
        ayah.sajda = true;
        ayah.opensThumun = true;
        QCOMPARE(ayah.databaseText(), QString::fromUtf8("۞ a b۩ ٢٠٦"));
    }

    // What the writer puts in path data, an independent reader gets back: the same contours,
    // start points and exact bounds.
    void writtenOutlineReadsBackWithItsBounds()
    {
        QPainterPath path;
        path.moveTo(10, 10);
        path.quadTo(40, -20, 70, 10);
        path.cubicTo(90, 30, 60, 80, 30, 60);
        path.closeSubpath();
        path.addEllipse(QPointF(200, 50), 30, 20);
        const Outline outline = outlineOf(path, 2.0);
        QCOMPARE(outline.contours.size(), 2);
        QVERIFY(outline.contours[0].segments.contains('q'));
        QVERIFY(outline.contours[0].segments.contains('c'));

        QByteArray data;
        InkBox bounds;
        QList<IntPoint> starts;
        appendOutline(data, outline, {1000, -500}, &bounds, &starts);
        const QList<testing::ScannedContour> scanned = testing::splitContours(data);
        QCOMPARE(scanned.size(), 2);
        InkBox read;
        for (int i = 0; i < scanned.size(); ++i) {
            const InkBox expected = outline.contours[i].bounds.translated(1000, -500);
            QVERIFY(qAbs(scanned[i].left - expected.left) < 1e-6);
            QVERIFY(qAbs(scanned[i].top - expected.top) < 1e-6);
            QVERIFY(qAbs(scanned[i].right - expected.right) < 1e-6);
            QVERIFY(qAbs(scanned[i].bottom - expected.bottom) < 1e-6);
            QCOMPARE(scanned[i].startX, double(starts[i].x));
            QCOMPARE(scanned[i].startY, double(starts[i].y));
            read.add(scanned[i].left, scanned[i].top);
            read.add(scanned[i].right, scanned[i].bottom);
        }
        // The quadratic's top lies above its end points: the bounds follow the curve.
        QVERIFY(bounds.top < -500 + 20);
        QCOMPARE(read.top, bounds.top);
    }

    void sameShapeWritesSameSegmentsAnywhere()
    {
        QPainterPath path;
        path.moveTo(0.3, 0.3);
        path.quadTo(10.2, 20.7, 30.1, 0.4);
        path.closeSubpath();
        const Outline outline = outlineOf(path, 3.0);
        QByteArray a, b;
        appendOutline(a, outline, {0, 0}, nullptr, nullptr);
        appendOutline(b, outline, {517, 902}, nullptr, nullptr);
        QCOMPARE(a.mid(a.indexOf('q')), b.mid(b.indexOf('q')));
    }

    void gzipIsDeterministicAndRoundTrips()
    {
        QByteArray data;
        for (int i = 0; i < 5000; ++i)
            data += QByteArray::number(i * 7919 % 1000) + ' ';
        const QByteArray once = gzip(data);
        QCOMPARE(gzip(data), once);
        QCOMPARE(once.mid(4, 4), QByteArray(4, '\0')); // no modification time
        QCOMPARE(gunzip(once), data);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, gunzip(once.left(once.size() / 2)));
    }

    // A second run skips its work only while the tool and every input keep their bytes and
    // every file the first run wrote is still there.
    void outputsStayFreshUntilAnInputOrOutputChanges()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        auto put = [&](const QString& name, const QByteArray& bytes) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        put(QStringLiteral("tool"), "binary");
        put(QStringLiteral("input.json"), "[1]");
        const QString out = dir.filePath(QStringLiteral("out"));
        const QStringList inputs{dir.filePath(QStringLiteral("input.json"))};
        const QByteArray digest = inputDigest(dir.filePath(QStringLiteral("tool")), inputs);
        QVERIFY(!outputsAreFresh(out, digest));
        OutputFolder(out).write(QStringLiteral("assets/data/a.json"), "{}");
        writeStamp(out, digest, {QStringLiteral("assets/data/a.json")});
        QVERIFY(outputsAreFresh(out, digest));
        QCOMPARE(inputDigest(dir.filePath(QStringLiteral("tool")), inputs), digest);

        put(QStringLiteral("input.json"), "[2]");
        QVERIFY(!outputsAreFresh(out, inputDigest(dir.filePath(QStringLiteral("tool")), inputs)));
        put(QStringLiteral("input.json"), "[1]");
        QVERIFY(QFile::remove(dir.filePath(QStringLiteral("out/assets/data/a.json"))));
        QVERIFY(!outputsAreFresh(out, digest));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 inputDigest(dir.filePath(QStringLiteral("tool")), {dir.filePath(QStringLiteral("gone"))}));
    }

    // Exactly the lines asked for, every line within the width, the slack spread evenly; no
    // breaking when the units cannot make that many lines.
    void balancedBreaksTakeExactlyTheLinesAsked_data()
    {
        QTest::addColumn<QList<double>>("widths");
        QTest::addColumn<double>("lineWidth");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("possible");
        QTest::addColumn<LineBreaks>("expected");
        const QList<double> six{10, 10, 10, 10, 10, 10};
        QTest::newRow("as greedy") << six << 32.0 << 2 << true << LineBreaks{{0, 3}, {3, 6}};
        QTest::newRow("one more than greedy") << six << 32.0 << 3 << true << LineBreaks{{0, 3}, {3, 5}, {5, 6}};
        // The last line is free: its slack costs nothing, the others share theirs evenly.
        QTest::newRow("short last line kept")
            << QList<double>{10, 10, 10, 10, 10, 10, 10} << 32.0 << 3 << true << LineBreaks{{0, 3}, {3, 6}, {6, 7}};
        QTest::newRow("slack spread over the lines")
            << QList<double>{10, 10, 10, 10, 10, 10, 10} << 32.0 << 4 << true
            << LineBreaks{{0, 2}, {2, 4}, {4, 6}, {6, 7}};
        QTest::newRow("fewer than greedy") << six << 32.0 << 1 << false << LineBreaks{};
        QTest::newRow("more lines than units") << six << 32.0 << 7 << false << LineBreaks{};
        QTest::newRow("one line a unit") << six << 32.0 << 6 << true
                                         << LineBreaks{{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}};
        QTest::newRow("a unit wider than the line") << QList<double>{10, 50, 10} << 32.0 << 3 << true
                                                    << LineBreaks{{0, 1}, {1, 2}, {2, 3}};
    }

    void balancedBreaksTakeExactlyTheLinesAsked()
    {
        QFETCH(QList<double>, widths);
        QFETCH(double, lineWidth);
        QFETCH(int, count);
        QFETCH(bool, possible);
        QFETCH(LineBreaks, expected);
        const std::optional<LineBreaks> lines = balancedBreaks(widths, 1.0, lineWidth, count);
        QCOMPARE(bool(lines), possible);
        if (possible)
            QCOMPARE(*lines, expected);
        QVERIFY(greedyBreaks(widths, 1.0, lineWidth).size() <= count || !possible);
    }

    // Each surah's lines bring the next header onto its page, the changes kept on the longer
    // surahs; a plan that cannot reach a page names the surah that misses it. Slots count from
    // page 3; the first stretch has no header, the others a header and a basmala.
    void planBringsEachHeaderOntoItsPage_data()
    {
        QTest::addColumn<int>("perPage");
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<QList<SurahLines>>("surahs");
        QTest::addColumn<QList<int>>("lines");
        QTest::addColumn<QString>("failure");
        // Surah 3 at its natural 4 lines would leave surah 4's header no room on page 6.
        QTest::newRow("the long stretch absorbs the change")
            << 5 << 6 << QList<SurahLines>{{2, 3, 0, 8, 12, 12}, {3, 5, 2, 3, 4, 4}, {4, 6, 2, 1, 1, 1}}
            << QList<int>{11, 4, 1} << QString();
        // A blank line at the foot of page 4 costs less than a line more for surah 2.
        QTest::newRow("a blank line before the next page")
            << 5 << 6 << QList<SurahLines>{{2, 3, 0, 8, 9, 12}, {3, 5, 2, 2, 3, 3}, {4, 6, 2, 1, 2, 3}}
            << QList<int>{9, 3, 2} << QString();
        QTest::newRow("two surahs share page 4")
            << 8 << 5
            << QList<SurahLines>{{2, 3, 0, 8, 8, 8}, {3, 4, 2, 1, 1, 1}, {4, 4, 2, 2, 2, 2}, {5, 5, 2, 4, 6, 8}}
            << QList<int>{8, 1, 2, 6} << QString();
        QTest::newRow("too long for its pages")
            << 5 << 6 << QList<SurahLines>{{2, 3, 0, 13, 14, 16}, {3, 5, 2, 2, 3, 3}, {4, 6, 2, 1, 1, 1}}
            << QList<int>{} << QStringLiteral("surah 3 ");
    }

    void planBringsEachHeaderOntoItsPage()
    {
        QFETCH(int, perPage);
        QFETCH(int, pageCount);
        QFETCH(QList<SurahLines>, surahs);
        QFETCH(QList<int>, lines);
        QFETCH(QString, failure);
        QString error;
        QList<int> planned;
        try {
            planned = planSurahLines(surahs, perPage, pageCount, 1);
        } catch (const std::runtime_error& e) {
            error = QString::fromStdString(e.what());
        }
        if (failure.isEmpty()) {
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QCOMPARE(planned, lines);
        } else {
            QVERIFY2(error.startsWith(failure), qPrintable(error));
        }
    }

    // Every surah has a page, ascending; the pages used are exactly the edition's start pages.
    void editionPagesCoverTheStartPages()
    {
        const QList<int>& pages = editionSurahPages();
        QCOMPARE(pages.size(), 114);
        QCOMPARE(editionSurahStartPages().size(), 100);
        QCOMPARE(pages.first(), 1);
        QCOMPARE(pages.last(), 602);
        QCOMPARE(pages[2], 50);
        QCOMPARE(pages[4], 106);
        for (int i = 1; i < pages.size(); ++i)
            QVERIFY(pages[i] >= pages[i - 1]);
        const QSet<int> used(pages.begin(), pages.end());
        const QSet<int> starts(editionSurahStartPages().begin(), editionSurahStartPages().end());
        QCOMPARE(used, starts);
    }

    // A word moves with its hizb sign, sajda sign and roundel; headers are not words.
    void wordGroupsKeepTheirSignsAndRoundel()
    {
        PageLayout page = spreadingPage();
        const WordSpreading spreading(page);
        QCOMPARE(spreading.groupCount(), 4);
        const QList<int> groups{-1, 0, 1, 1, 2, 2, 2, 2, 3};
        for (int i = 0; i < groups.size(); ++i)
            QCOMPARE(spreading.groupOf(i), groups[i]);
        QCOMPARE(spreading.groupOf(9), -1);
        WordSpreading moving(page);
        QCOMPARE(moving.shift(page, 2, -8), -8);
        for (int i = 4; i <= 7; ++i) {
            QCOMPARE(page.items[i].glyphs[0].origin.x, int(spreadingPage().items[i].ink.left) - 8);
            QCOMPARE(page.items[i].ink.left, spreadingPage().items[i].ink.left - 8);
        }
        QCOMPARE(page.items[3].ink.left, 700.0);
    }

    // Each move (one after the other on the same page) and how far it goes: a flush end never
    // moves, a word keeps the least gap to its neighbour (or the smaller gap it had) and stays
    // within its farthest move and inside the line.
    void wordsMoveSidewaysWithinTheirRoom_data()
    {
        const int gap = WordSpreading::kLeastInkGap;
        const int farthest = WordSpreading::kFarthestShift;
        QTest::addColumn<QList<int>>("groups");
        QTest::addColumn<QList<int>>("wanted");
        QTest::addColumn<QList<int>>("moved");
        QTest::newRow("flush end") << QList<int>{0, 0} << QList<int>{8, -8} << QList<int>{0, 0};
        QTest::newRow("up to the least gap") << QList<int>{1, 1} << QList<int>{30, 30}
                                             << QList<int>{std::min(30, 70 - gap), std::max(0, 70 - gap - 30)};
        QTest::newRow("a closer gap kept") << QList<int>{1, 2} << QList<int>{-50, 50} << QList<int>{0, 0};
        QTest::newRow("farthest move") << QList<int>{3, 3, 3} << QList<int>{-farthest, -1, farthest + 1}
                                       << QList<int>{-farthest, 0, farthest + 1};
        QTest::newRow("followed by its neighbour") << QList<int>{2, 1} << QList<int>{-40, -40} << QList<int>{-40, -40};
    }

    void wordsMoveSidewaysWithinTheirRoom()
    {
        QFETCH(QList<int>, groups);
        QFETCH(QList<int>, wanted);
        QFETCH(QList<int>, moved);
        PageLayout page = spreadingPage();
        WordSpreading spreading(page);
        for (int i = 0; i < groups.size(); ++i)
            QCOMPARE(spreading.shift(page, groups[i], wanted[i]), moved[i]);
    }

    // Each layer is written in the fill form that the page reader takes for its role.
    void layerFillsReadAsTheirRoles_data()
    {
        QTest::addColumn<Layer>("layer");
        QTest::addColumn<sq::MushafLayerRole>("role");
        QTest::newRow("paper") << Layer::Background << sq::MushafLayerRole::background;
        QTest::newRow("gold") << Layer::Gold << sq::MushafLayerRole::gold;
        QTest::newRow("green") << Layer::Green << sq::MushafLayerRole::green;
        QTest::newRow("ornament") << Layer::Ornament << sq::MushafLayerRole::ornament;
        QTest::newRow("text") << Layer::Text << sq::MushafLayerRole::text;
        QTest::newRow("mark") << Layer::Mark << sq::MushafLayerRole::mark;
        QTest::newRow("sajda") << Layer::Sajda << sq::MushafLayerRole::sajda;
    }

    void layerFillsReadAsTheirRoles()
    {
        QFETCH(Layer, layer);
        QFETCH(sq::MushafLayerRole, role);
        const QString fill = QString::fromLatin1(fillOf(layer));
        QCOMPARE(sq::roleOfFill(QStringView(fill)), role);
        const QByteArray svg = "<svg viewBox=\"0 0 100 200\"><g fill=\"" + fillOf(layer) +
                               "\" fill-rule=\"nonzero\"><path d=\"M0 0l5 5Z\"/></g></svg>";
        const std::optional<testing::ScannedPage> page = testing::scanPage(svg);
        QVERIFY(page);
        QCOMPARE(page->paths.first().role, role);
        QVERIFY(!page->paths.first().evenOdd);
    }
};

QTEST_APPLESS_MAIN(SampleAssetPartsTest)
#include "tst_sample_asset_parts.moc"
