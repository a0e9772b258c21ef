// The sample word asset against the sample pages: it parses and verifies with all 602 pages;
// every page's record joins the ink map built from that page's art and regions; each word's
// box is its ink box in the builder's layout record; the word at a box's centre is that word
// unless a smaller box covers the point; the ownership the words give keeps every word's ink
// as its ayah's and leaves the signs as built. Pages 1 and 50 are drawn beside the binary
// with every word filled from its outline.

#include "core/compression/compression.h"
#include "data/mushaf_geometry/libyan_mushaf_map.h"
#include "data/mushaf_ink/mushaf_ink_repository.h"
#include "data/mushaf_words/mushaf_word_index.h"
#include "packages/mushaf_share/ink_builder.h"

#include <QtConcurrent/QtConcurrentMap>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QThreadPool>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QTest>

#include <cmath>

using namespace sq;

namespace {

// Pages are numbered from 1, so page N is element N - 1 of the layout's page array.
constexpr int kPages = 602;
constexpr char kWordAsset[] = "assets/data/mushaf_libya_words.bin.br";

// A file that cannot be opened gives empty bytes, the same as an empty file, so a missing asset
// shows up in the checks that follow the read.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What one page's check hands back from its worker thread. QVERIFY returns without a value from
// the function it stands in, so checkPage gathers text and the test function asserts on the sum.
struct PageCheck
{
    QStringList problems;
    int words = 0;
};

} // namespace

class TestMushafWordsSample : public QObject
{
    Q_OBJECT

    QDir m_root;
    // The members below are filled once in initTestCase and only read afterwards, which lets the
    // page checks share them across threads without a lock.
    LibyanMushafMap m_geometry;
    QJsonArray m_layoutPages;
    std::shared_ptr<const MushafWordAsset> m_asset;

private slots:
    // A skip or a failed check in here keeps every other test of the class from running, so the
    // tests below rely on a verified geometry and a full layout.
    void initTestCase()
    {
        const QString dir = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
        if (dir.isEmpty() || !QFile::exists(dir + u'/' + QLatin1String(kWordAsset)))
            QSKIP("sample assets not built: scripts/test builds them and sets SQ_SAMPLE_ASSET_DIR");
        m_root = QDir(dir);
        m_geometry = parseLibyanMushafMap(readFile(m_root.filePath(u"assets/data/mushaf_libya_ayah_regions.json.gz"_qs)));
        QVERIFY(m_geometry.isVerified());
        const QByteArray layout = gunzip(readFile(m_root.filePath(u"layout/mushaf_libya_layout.json.gz"_qs)), 512ll << 20);
        // Bytes that are not JSON, or an object without "pages", become an empty array rather than
        // an error. The count on the next line is what stops such a run, and it also keeps the
        // lookup by page number in checkPage within range.
        m_layoutPages = QJsonDocument::fromJson(layout).object().value(u"pages"_qs).toArray();
        QCOMPARE(m_layoutPages.size(), kPages);
        m_asset = MushafWordAsset::parse(unbrotli(readFile(m_root.filePath(QLatin1String(kWordAsset))), 64ll << 20));
    }

    void verifiesWithEveryPage()
    {
        m_asset->verify();
        QCOMPARE(m_asset->format(), 2);
        QList<int> pages;
        for (int page = 1; page <= kPages; ++page)
            pages << page;
        // Comparing whole lists checks the order as well as the presence: a page missing, repeated
        // or out of place fails here.
        QCOMPARE(m_asset->pages(), pages);
        QVERIFY(m_asset->starredWords().isEmpty());
    }

    void everyPageJoinsItsInkMap()
    {
        QList<int> pages;
        for (int page = 1; page <= kPages; ++page)
            pages << page;
        // blockingMapped uses the global pool, so this bounds how many pages have their art and
        // ink map in memory at once.
        QThreadPool::globalInstance()->setMaxThreadCount(2);
        // The results come back in the order of the pages, whichever thread ends first, so the
        // first disagreement reported is the one of the lowest page.
        const QList<PageCheck> checks =
            QtConcurrent::blockingMapped(pages, [this](int page) { return checkPage(page); });
        QStringList all;
        int words = 0;
        for (const PageCheck& check : checks) {
            all += check.problems;
            words += check.words;
        }
        // A page with no words in either the layout or the asset reports no problem, so without a
        // floor on the total an empty sample would pass.
        QVERIFY(words > 70000);
        QVERIFY2(all.isEmpty(), qPrintable(QStringLiteral("%1 disagreements, first: %2")
                                               .arg(all.size())
                                               .arg(all.mid(0, 12).join(u"; "_qs))));
    }

    // Only the join and the saving are checked by code; the fills themselves are left to the eye
    // in the PNG files.
    void drawsPagesWithTheirWords()
    {
        for (int page : {1, 50}) {
            const MushafWordIndexPtr index = indexOf(page);
            QVERIFY(index);
            const MushafPageInkMap& map = *index->inkMap();
            // A quarter of the canvas in each direction, cut down to whole pixels: 1003 units give
            // 250.
            const QSize size(int(map.canvas.width() / 4), int(map.canvas.height() / 4));
            QImage image(size, QImage::Format_RGB32);
            image.fill(QColor(0xFBF6E9));
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            const QRectF target(0, 0, size.width(), size.height());
            // All the ink goes down dark first and the words are painted over it, so a contour
            // that no word owns stays dark in the picture.
            painter.fillPath(map.pathWhere(target, [](const MushafInkContour&) { return true; }), QColor(0x101010));
            // Neighbours in the index alternate, words 0 and 2 in the first colour and word 1 in
            // the second, which makes a contour given to the wrong neighbour visible.
            const QColor colours[] = {QColor(0xC0392B), QColor(0x2471A3)};
            for (int i = 0; i < index->size(); ++i)
                painter.fillPath(index->pathForWords({i}, target), colours[i % 2]);
            painter.end();
            // The number is padded to three digits: page 1 is saved as mushaf_words_page_001.png.
            const QString path = QDir(QCoreApplication::applicationDirPath())
                                     .filePath(QStringLiteral("mushaf_words_page_%1.png").arg(page, 3, 10, QLatin1Char('0')));
            QVERIFY(image.save(path));
        }
    }

private:
    // Rebuilds the ink map from the page's art instead of reading a finished one, with the regions
    // and ayah keys taken from the geometry. It is null when no payload can be built.
    MushafInkMapPtr builtMap(int page) const
    {
        const MushafInkRuns runs = MushafInkRepository::inkRunsFor(page, m_geometry.ayahsOnPage(page));
        const QByteArray bytes = readFile(m_root.filePath(MushafInkRepository::assetFor(page)));
        const std::optional<MushafInkPayload> payload = buildInkPayload({page, bytes, runs.regions, runs.ayahKeys});
        return payload ? payload->toMap() : nullptr;
    }

    MushafWordIndexPtr indexOf(int page) const { return MushafWordIndex::join(m_asset->page(page), builtMap(page)); }

    // Walks the layout record and the joined index side by side. A page that cannot be built or
    // joined returns one problem and no words; later mismatches are collected, so one run shows
    // them all.
    PageCheck checkPage(int page) const
    {
        const QString where = QStringLiteral("page %1").arg(page);
        PageCheck check;
        QStringList& problems = check.problems;
        MushafInkMapPtr map;
        MushafPageWordsPtr words;
        // An exception leaving this function would end the whole mapped run. Turned into text, it
        // costs this page alone.
        try {
            map = builtMap(page);
            words = m_asset->page(page);
        } catch (const std::exception& e) {
            return {{where + QStringLiteral(": ") + QString::fromUtf8(e.what())}};
        }
        const MushafWordIndexPtr index = MushafWordIndex::join(words, map);
        if (!index)
            return {{where + QStringLiteral(": the record does not join the ink map")}};

        const QJsonObject record = m_layoutPages[page - 1].toObject();
        const double width = record.value(u"width"_qs).toDouble();
        const double height = record.value(u"height"_qs).toDouble();
        // Kept as a list because the items are walked twice, for the words here and for the signs
        // at the end.
        QList<QJsonObject> items;
        for (const QJsonValue& value : record.value(u"items"_qs).toArray())
            items << value.toObject();
        // Counts word items only; signs and other kinds do not advance it, so it lines up with the
        // index's own numbering.
        int k = 0;
        for (const QJsonObject& item : items) {
            if (item.value(u"kind"_qs).toString() != u"word"_qs)
                continue;
            const QString at = where + QStringLiteral(" word %1").arg(k);
            // The asset has fewer words than the layout. The loop leaves with k equal to the
            // index's size, so the count check after it stays silent and this is the one report.
            if (k >= index->size()) {
                problems << at + QStringLiteral(": missing from the asset");
                break;
            }
            const MushafWord& word = (*index)[k];
            // The word's number is added to its ayah: "2:5" and 3 give "2:5:3", the form the
            // word's key prints.
            const QString key = item.value(u"ayah"_qs).toString() + u':' + QString::number(item.value(u"word"_qs).toInt());
            if (word.key.toString() != key)
                problems << at + QStringLiteral(": %1, the layout has %2").arg(word.key.toString(), key);
            const QJsonArray hafs = item.value(u"hafs"_qs).toArray();
            if (word.hafsAyah != hafs[0].toInt() || word.hafsWord != hafs[1].toInt())
                problems << at + QStringLiteral(": its Hafs place differs");

            // Its box, in page units, within the layout record's rounding to a tenth.
            const MushafInkRect b = index->boundsOf(k);
            const QJsonArray box = item.value(u"box"_qs).toArray();
            // The index holds fractions of the page and the layout holds page units: a left edge
            // of 0.1 on a width of 1000 is 100. The order left, top, right, bottom must match the
            // layout's box.
            const double edges[] = {b.left * width, b.top * height, b.right * width, b.bottom * height};
            for (int e = 0; e < 4; ++e)
                if (std::abs(edges[e] - box[e].toDouble()) > 0.05 + 1e-6)
                    problems << at + QStringLiteral(": box edge %1 at %2, the layout has %3")
                                         .arg(e)
                                         .arg(edges[e])
                                         .arg(box[e].toDouble());

            // The word at its box's centre: itself, unless a smaller box covers the point.
            const QPointF centre(b.centreX(), b.centreY());
            const std::optional<int> found = index->wordAt(centre);
            if (!found) {
                problems << at + QStringLiteral(": nothing at its centre");
            } else if (*found != k) {
                const MushafInkRect other = index->boundsOf(*found);
                // Left and top edges belong to a box, right and bottom edges do not, so a point on
                // the line between two touching boxes is in one of them.
                const bool covers = other.left <= centre.x() && centre.x() < other.right && other.top <= centre.y() &&
                                    centre.y() < other.bottom;
                // The smaller box must win, and between equal areas the lower index. Word 7 found
                // at the centre of word 4 with the same area is therefore a problem, while word 2
                // would not be.
                if (!covers || other.area() > b.area() || (other.area() == b.area() && *found > k))
                    problems << at + QStringLiteral(": word %1 at its centre").arg(*found);
            }
            ++k;
            ++check.words;
        }
        // Catches the opposite case, an asset with more words than the layout: 5 against 3 leaves
        // k at 3.
        if (k != index->size())
            problems << where + QStringLiteral(": %1 words, the layout has %2").arg(index->size()).arg(k);

        // Ownership from the words: every word contour is its ayah's ink; the signs as built.
        const MushafInkMapPtr owned = inkOwnedByWords(*words, *map);
        if (!owned)
            return {{where + QStringLiteral(": no ownership from the words")}};
        for (int w = 0; w < index->size(); ++w) {
            const MushafWord& word = (*index)[w];
            // Contours name their ayah by its index on the page, so the word's key is translated
            // first. A negative index means the page lacks that ayah; it is tested below, or a
            // contour also holding a negative index would seem to match.
            const int ayah = map->indexOfAyah(word.key.surah, word.key.ayah);
            for (int c : word.primary) {
                const MushafInkContour& contour = owned->contours[c];
                if (contour.kind != MushafInkKind::ayah || contour.ayah != ayah || ayah < 0)
                    problems << where + QStringLiteral(" contour %1 of word %2: kind %3, ayah %4 not %5")
                                            .arg(c)
                                            .arg(word.key.toString())
                                            .arg(int(contour.kind))
                                            .arg(contour.ayah)
                                            .arg(ayah);
            }
        }
        for (const QJsonObject& item : items) {
            const QString kind = item.value(u"kind"_qs).toString();
            if (kind != u"hizb_sign"_qs && kind != u"sajda_sign"_qs)
                continue;
            const QJsonArray range = item.value(u"contours"_qs).toArray();
            // The range is half open: [12, 15] covers contours 12, 13 and 14.
            for (int c = range[0].toInt(); c < range[1].toInt(); ++c) {
                const MushafInkContour& a = owned->contours[c];
                const MushafInkContour& built = map->contours[c];
                if (a.kind != built.kind || a.line != built.line || a.ayah != built.ayah)
                    problems << where + QStringLiteral(" sign contour %1 changed").arg(c);
            }
        }
        return check;
    }
};

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included after it.
QTEST_MAIN(TestMushafWordsSample)
#include "tst_mushaf_words_sample.moc"
