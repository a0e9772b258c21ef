#include "read_back.h"
#include "tools/sample_assets/build_stamp.h"
#include "tools/sample_assets/output_folder.h"
#include "tools/sample_assets/page_document.h"
#include "tools/sample_assets/path_data.h"
#include "tools/sample_assets/qalun_text.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

using namespace sq::sample_assets;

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
