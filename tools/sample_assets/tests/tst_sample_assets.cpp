/*
 * Checks a built folder of sample mushaf assets by reading the files back and comparing them with
 * one another. initTestCase loads the layout record, the ayah regions and the scanned art of 602
 * pages into members, and the later tests read those members without changing them. The layout
 * record is the hub: its items name a path in the page art, a line and an ayah, so ink, lines,
 * polygons and ayah numbers can be matched through it. The database, the thumun table and the
 * print labels are opened by the tests that need them. QtTest calls initTestCase first, and a skip
 * or failure there stops the other tests from running.
 */
#include "read_back.h"
#include "core/ayah_numbering/ayah_numbering.h"
#include "tools/sample_assets/edition_pages.h"
#include "tools/sample_assets/output_folder.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QMap>
#include <QtCore/QSet>
#include <QtTest/QTest>

#include <sqlite3.h>

using namespace sq::sample_assets;
using testing::ScannedContour;
using testing::ScannedPage;
using testing::ScannedRole;

namespace {

// Page numbers run from 1 to this value, while the arrays and lists that hold pages are indexed
// from 0, so page n sits at n - 1.
constexpr int kPages = 602;
// Slack for comparisons in page fractions, where 1 is the full width or height; on a page 3904
// units wide it is about 0.004 units.
constexpr double kEpsilon = 1e-6;

// A file that cannot be opened gives the same empty result as an empty file, so callers must treat
// empty as failure.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Text that is not valid JSON, or whose root is not an object, gives an empty object and no error
// here. The count comparisons in the tests are what turn that into a failure.
QJsonObject readJsonGz(const QString& path)
{
    return QJsonDocument::fromJson(gunzip(readFile(path))).object();
}

// Axis-aligned rectangle with y growing downwards, so top is less than bottom. It carries no unit:
// both boxes passed through contains must be in page units or both in page fractions.
struct Box
{
    double left, top, right, bottom;
    // Edges that touch count as inside, and eps widens this box on all four sides.
    bool contains(const Box& b, double eps) const
    {
        return b.left >= left - eps && b.right <= right + eps && b.top >= top - eps && b.bottom <= bottom + eps;
    }
};

// Reduces a polygon of [x, y] points to its bounding box, which is the polygon itself when that is
// an upright rectangle and looser otherwise.
Box polygonBox(const QJsonArray& polygon)
{
    // Starts inside out so that the first point replaces all four sides. A polygon without points
    // keeps this state and contains no real ink.
    Box box{1e9, 1e9, -1e9, -1e9};
    for (const QJsonValue& point : polygon) {
        const double x = point.toArray()[0].toDouble();
        const double y = point.toArray()[1].toDouble();
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
    }
    return box;
}

// Surah names are text ink like the words: the ornament ink is darker than the paper in the
// dark palettes, so nothing that must be read may be drawn in it.
ScannedRole roleOfKind(const QString& kind)
{
    if (kind == QLatin1String("ayah_frame"))
        return ScannedRole::gold;
    if (kind == QLatin1String("hizb_sign"))
        return ScannedRole::mark;
    if (kind == QLatin1String("sajda_sign"))
        return ScannedRole::sajda;
    // Words, ayah numbers and surah names end up here, and so does a kind this function does not
    // know; such an item passes the role check only if it was drawn as text.
    return ScannedRole::text;
}

// Decides which contours take part in the page-wide numbering that textContours builds. The
// contour ranges and the fingerprint in the layout record count the same set, so changing the
// roles here shifts both.
bool isTextRole(ScannedRole role)
{
    return role == ScannedRole::text || role == ScannedRole::mark || role == ScannedRole::sajda;
}

// 32-bit FNV-1a over the number of contours and their rounded start points. The order of the
// contours matters; a change of shape that keeps the start points does not alter the result.
quint32 fingerprintOf(const QList<ScannedContour>& contours)
{
    quint32 hash = 0x811C9DC5u;
    auto feed = [&](qint32 v) {
        // Feeds the low byte first by shifting, so the result does not depend on the machine's
        // byte order: 258 goes in as 2, 1, 0, 0.
        for (int i = 0; i < 4; ++i) {
            hash ^= (quint32(v) >> (8 * i)) & 0xFF;
            hash *= 0x01000193u;
        }
    };
    feed(qint32(contours.size()));
    for (const ScannedContour& c : contours) {
        // Rounding to whole units hides tiny differences between written and scanned coordinates:
        // 120.4 and 119.8 both feed 120.
        feed(qint32(std::lround(c.startX)));
        feed(qint32(std::lround(c.startY)));
    }
    return hash;
}

} // namespace

class SampleAssetsTest : public QObject
{
    Q_OBJECT

    QDir m_root;
    QJsonObject m_layout;  // the layout record
    QJsonObject m_regions; // the ayah regions
    // Keyed "surah:ayah", for example "2:25", the same form as the "ayah" value of layout items,
    // so items can be looked up directly. Inserting a key twice replaces the first entry.
    QMap<QString, QJsonObject> m_regionByKey;
    QList<ScannedPage> m_pages; // page n at index n - 1

    // Turns a path relative to the asset folder into a full one; m_root must be set first.
    QString key(const char* assetKey) const { return m_root.filePath(QLatin1String(assetKey)); }

    // A missing "pages" value comes back as an empty array, over which a loop checks nothing;
    // hasAllPagesWithTheirPaperAndSizes compares the size with kPages for that reason.
    QJsonArray layoutPages() const { return m_layout.value(QLatin1String("pages")).toArray(); }

    // Scanned text-layer contours of a page, in document order.
    static QList<ScannedContour> textContours(const ScannedPage& page)
    {
        // A contour's position in this list is its page-wide number, the one the "contours" ranges
        // of the layout items refer to.
        QList<ScannedContour> contours;
        for (const testing::ScannedPath& path : page.paths) {
            if (isTextRole(path.role))
                contours += path.contours;
        }
        return contours;
    }

private slots:
    void initTestCase()
    {
        const QString dir = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
        // The database stands for the whole build: without it the run is skipped, but once it
        // exists any missing page is a failure.
        if (dir.isEmpty() || !QFile::exists(dir + QStringLiteral("/assets/data/quran.db")))
            QSKIP("sample assets not built: scripts/test builds them into build-test/assets and sets "
                  "SQ_SAMPLE_ASSET_DIR; build them with scripts/build-assets <build-dir> <asset-dir>");
        // Has to come before the reads below, because key() resolves against it.
        m_root = QDir(dir);
        m_layout = readJsonGz(key("layout/mushaf_libya_layout.json.gz"));
        m_regions = readJsonGz(key("assets/data/mushaf_libya_ayah_regions.json.gz"));
        for (const QJsonValue& value : m_regions.value(QLatin1String("ayahs")).toArray()) {
            const QJsonObject ayah = value.toObject();
            m_regionByKey.insert(QStringLiteral("%1:%2").arg(ayah.value(QLatin1String("surah")).toInt())
                                     .arg(ayah.value(QLatin1String("ayah")).toInt()),
                                 ayah);
        }
        for (int p = 1; p <= kPages; ++p) {
            // Page numbers are padded to three digits, so page 7 is read from 007.svgz.
            const QString path = m_root.filePath(
                QStringLiteral("assets/images/mushaf_libya/pages_svgz/%1.svgz").arg(p, 3, 10, QLatin1Char('0')));
            const QByteArray bytes = readFile(path);
            QVERIFY2(!bytes.isEmpty(), qPrintable(path + " is missing"));
            const std::optional<ScannedPage> page = testing::scanPage(gunzip(bytes));
            // On failure the macro returns from the function, so the optional is dereferenced
            // below only when it holds a page.
            QVERIFY2(page, qPrintable(path + " has no viewBox"));
            m_pages.append(*page);
        }
    }

    void hasAllPagesWithTheirPaperAndSizes()
    {
        QCOMPARE(m_pages.size(), kPages);
        // The loading loop stops at the last expected page, so a surplus page would go unnoticed
        // without this check.
        QVERIFY(!QFile::exists(key("assets/images/mushaf_libya/pages_svgz/603.svgz")));
        QCOMPARE(layoutPages().size(), kPages);
        const QJsonArray metrics = m_regions.value(QLatin1String("meta")).toObject().value(QLatin1String("page_metrics")).toArray();
        QCOMPARE(metrics.size(), kPages);
        for (int p = 1; p <= kPages; ++p) {
            const ScannedPage& page = m_pages[p - 1];
            // The first two pages use a larger sheet than the rest; a page's size depends on
            // nothing but its number.
            const bool opening = p <= 2;
            QCOMPARE(page.width, opening ? 4800.0 : 3904.0);
            QCOMPARE(page.height, opening ? 7020.0 : 5504.0);
            QCOMPARE(metrics[p - 1].toObject().value(QLatin1String("width")).toInt(), int(page.width));
            // The paper must be the first path because later paths are painted over earlier ones;
            // anywhere else it would hide ink.
            const testing::ScannedPath& paper = page.paths.first();
            QCOMPARE(paper.role, ScannedRole::background);
            QCOMPARE(paper.contours.size(), 1);
            const ScannedContour& c = paper.contours.first();
            // The paper may overhang the page but must not leave an edge bare.
            QVERIFY(c.left <= 0 && c.top <= 0 && c.right >= page.width && c.bottom >= page.height);
            if (p > 2)
                QCOMPARE(layoutPages()[p - 1].toObject().value(QLatin1String("lines")).toArray().size() <= 15, true);
        }
    }

    // The paths of a page read back give the roles, contour ranges, ink bounds and ink
    // fingerprint that the layout record says were written.
    void pageArtReadsBackAsRecorded()
    {
        // Items are followed through their path index into the scanned page, so that the record is
        // checked against the ink and not against itself.
        for (const QJsonValue& value : layoutPages()) {
            const QJsonObject record = value.toObject();
            const int number = record.value(QLatin1String("page")).toInt();
            const ScannedPage& page = m_pages[number - 1];
            const QList<ScannedContour> text = textContours(page);
            const QString where = QStringLiteral("page %1").arg(number);
            QVERIFY2(record.value(QLatin1String("textContours")).toInt() == text.size(), qPrintable(where));
            // Read as a 64-bit integer because a fingerprint above 2147483647 does not fit an int,
            // and toInt would return its default of 0.
            QVERIFY2(quint32(record.value(QLatin1String("inkFingerprint")).toInteger()) == fingerprintOf(text),
                     qPrintable(where));
            int frames = 0;
            for (const QJsonValue& itemValue : record.value(QLatin1String("items")).toArray()) {
                const QJsonObject item = itemValue.toObject();
                const QString kind = item.value(QLatin1String("kind")).toString();
                const int pathIndex = item.value(QLatin1String("path")).toInt();
                // Index 0 is the paper, so an item pointing there is as wrong as one pointing past
                // the end.
                QVERIFY2(pathIndex > 0 && pathIndex < page.paths.size(), qPrintable(where));
                const testing::ScannedPath& path = page.paths[pathIndex];
                QVERIFY2(path.role == roleOfKind(kind), qPrintable(where + " " + kind));
                frames += kind == QLatin1String("ayah_frame");
                // Inside out at first, as in polygonBox, so that the path's first contour sets all
                // four sides.
                Box ink{1e9, 1e9, -1e9, -1e9};
                for (const ScannedContour& c : path.contours)
                    ink = {std::min(ink.left, c.left), std::min(ink.top, c.top), std::max(ink.right, c.right),
                           std::max(ink.bottom, c.bottom)};
                const QJsonArray box = item.value(QLatin1String("box")).toArray();
                const QString boxes = QStringLiteral(" %1 %2 %3 %4 / %5 %6 %7 %8")
                                          .arg(box[0].toDouble()).arg(box[1].toDouble()).arg(box[2].toDouble())
                                          .arg(box[3].toDouble()).arg(ink.left).arg(ink.top).arg(ink.right).arg(ink.bottom);
                // The tolerance leaves room for values kept to one decimal, which are off by at
                // most 0.05: ink at 12.34 against a recorded 12.3 differs by 0.04.
                QVERIFY2(qAbs(box[0].toDouble() - ink.left) <= 0.06 && qAbs(box[1].toDouble() - ink.top) <= 0.06 &&
                             qAbs(box[2].toDouble() - ink.right) <= 0.06 && qAbs(box[3].toDouble() - ink.bottom) <= 0.06,
                         qPrintable(where + " " + kind + boxes));
                if (isTextRole(path.role)) {
                    // The range is half open: [10, 13] means contours 10, 11 and 12, and 13 - 10
                    // must equal the number of contours in the path.
                    const QJsonArray range = item.value(QLatin1String("contours")).toArray();
                    const int first = range[0].toInt();
                    const int end = range[1].toInt();
                    QVERIFY2(end - first == path.contours.size(), qPrintable(where));
                    // Both values come from the same scan, so they can be compared exactly. A
                    // match shows that the range starts at this path's own first contour and does
                    // not merely have the right length.
                    QVERIFY2(text[first].startX == path.contours.first().startX, qPrintable(where));
                }
            }
            // Gold may also be used for paths that are not ayah frames, so the count is a lower
            // bound; a page without any frame fails.
            int goldPaths = 0;
            for (const testing::ScannedPath& path : page.paths)
                goldPaths += path.role == ScannedRole::gold;
            QVERIFY2(goldPaths >= frames && frames > 0, qPrintable(where));
        }
    }

    // Each surah's header band is on the page where the edition starts the surah.
    void everySurahStartsOnItsEditionPage()
    {
        // Maps each surah to the page of the first header found for it, with pages taken in record
        // order.
        QMap<int, int> startPage;
        for (const QJsonValue& value : layoutPages()) {
            const QJsonObject record = value.toObject();
            for (const QJsonValue& line : record.value(QLatin1String("lines")).toArray()) {
                const QJsonObject box = line.toObject();
                const int surah = box.value(QLatin1String("surah")).toInt();
                // A second header for the same surah must not replace the page where it starts.
                if (box.value(QLatin1String("kind")).toString() == QLatin1String("header") && !startPage.contains(surah))
                    startPage.insert(surah, record.value(QLatin1String("page")).toInt());
            }
        }
        QCOMPARE(startPage.size(), 114);
        for (int surah = 1; surah <= 114; ++surah)
            QVERIFY2(startPage.value(surah) == editionSurahPages()[surah - 1],
                     qPrintable(QStringLiteral("surah %1 starts on page %2, the edition on %3")
                                    .arg(surah).arg(startPage.value(surah)).arg(editionSurahPages()[surah - 1])));
        // Surahs that start on the same page give repeated values here; turning the list into a
        // set drops the repeats before it is compared with the edition's start pages.
        const QList<int> pages = startPage.values();
        QCOMPARE(QSet<int>(pages.begin(), pages.end()),
                 QSet<int>(editionSurahStartPages().begin(), editionSurahStartPages().end()));
    }

    // Pages 3..601 fill their 15 lines from the top; only a page on which a surah ends before
    // the next surah's page may keep a few blank lines at its foot.
    void pagesUseTheirLinesUnlessASurahEndsOnThem()
    {
        const QJsonArray pages = layoutPages();
        int shortPages = 0;
        // Stops one page before the last, so that pages[p] below exists.
        for (int p = 3; p <= kPages - 1; ++p) {
            const QJsonArray lines = pages[p - 1].toObject().value(QLatin1String("lines")).toArray();
            // Slots must equal the array index, which rules out a gap in the middle; blank lines
            // can then only be at the foot.
            for (int i = 0; i < lines.size(); ++i)
                QVERIFY2(lines[i].toObject().value(QLatin1String("slot")).toInt() == i, qPrintable(QString::number(p)));
            if (lines.size() == 15)
                continue;
            ++shortPages;
            const QString where = QStringLiteral("page %1 has %2 lines").arg(p).arg(lines.size());
            QVERIFY2(lines.size() >= 12, qPrintable(where));
            // The array starts at 0, so index p is page p + 1: for page 100 this looks at page
            // 101, whose first line must be a surah header.
            const QJsonObject next = pages[p].toObject().value(QLatin1String("lines")).toArray().first().toObject();
            QVERIFY2(next.value(QLatin1String("kind")).toString() == QLatin1String("header"), qPrintable(where));
        }
        // The number of short pages is reported and not tested.
        qInfo("%d of the pages 3..601 end with blank lines", shortPages);
    }

    // Pause marks and high diacritics never reach into the letters of the line above: every
    // item's ink stays below the baseline of the line above it (below the band of a surah
    // header, whose half height is 0.4 of the pitch), and a page's first line on the page.
    void noInkReachesIntoTheLineAbove()
    {
        const double pitch = m_layout.value(QLatin1String("pitch")).toDouble();
        int checked = 0;
        for (const QJsonValue& value : layoutPages()) {
            const QJsonObject record = value.toObject();
            const QJsonArray lines = record.value(QLatin1String("lines")).toArray();
            // Lines are looked up by slot and not by array index, because the two differ as soon
            // as a blank slot comes before a line.
            QMap<int, QJsonObject> bySlot;
            for (const QJsonValue& line : lines)
                bySlot.insert(line.toObject().value(QLatin1String("slot")).toInt(), line.toObject());
            for (const QJsonValue& itemValue : record.value(QLatin1String("items")).toArray()) {
                const QJsonObject item = itemValue.toObject();
                // An item without a line number reads as -1 and is passed over, since it has no
                // line above to compare with.
                const int line = item.value(QLatin1String("line")).toInt(-1);
                const QJsonArray ink = item.value(QLatin1String("box")).toArray();
                if (line < 0 || ink.isEmpty())
                    continue;
                // The item's "line" is an index into the lines array, while the slot is the place
                // on the page, and neighbours are found by slot.
                const int slot = lines[line].toObject().value(QLatin1String("slot")).toInt();
                // Stays 0, the top edge of the page, for a line in slot 0.
                double limit = 0;
                if (bySlot.contains(slot - 1)) {
                    const QJsonObject above = bySlot.value(slot - 1);
                    // With a pitch of 300 and a header centred at 600 the limit is 600 + 0.4 * 300
                    // = 720; below an ordinary line it is that line's baseline.
                    limit = above.value(QLatin1String("kind")).toString() == QLatin1String("header")
                                ? above.value(QLatin1String("centre")).toDouble() + 0.4 * pitch
                                : above.value(QLatin1String("baseline")).toDouble();
                } else if (slot > 0) {
                    continue; // a blank line above
                }
                ++checked;
                // y grows downwards, so ink that reaches too high has a top smaller than the
                // limit; 0.1 units are allowed.
                QVERIFY2(ink[1].toDouble() >= limit - 0.1,
                         qPrintable(QStringLiteral("page %1 line %2: %3 %4 reaches %5, the line above ends at %6")
                                        .arg(record.value(QLatin1String("page")).toInt()).arg(line)
                                        .arg(item.value(QLatin1String("kind")).toString(),
                                             item.value(QLatin1String("ayah")).toString())
                                        .arg(ink[1].toDouble()).arg(limit)));
            }
        }
        // Guards against passing by default: if items lost their line numbers or boxes, the loop
        // would skip them all and report nothing.
        QVERIFY(checked > 50000);
    }

    // Collects the pages on which items of an ayah are printed and compares them with the pages
    // its regions name.
    void everyAyahIsOnExactlyThePagesItsRegionsName()
    {
        // Because the map merges equal keys, an ayah listed twice in place of another lowers this
        // count.
        QCOMPARE(m_regionByKey.size(), 6214);
        QCOMPARE(m_regions.value(QLatin1String("meta")).toObject().value(QLatin1String("verified")).toBool(), true);
        QMap<QString, QSet<int>> printedOn;
        for (const QJsonValue& value : layoutPages()) {
            const QJsonObject record = value.toObject();
            for (const QJsonValue& item : record.value(QLatin1String("items")).toArray()) {
                const QString ayah = item.toObject().value(QLatin1String("ayah")).toString();
                // Items that belong to no ayah have no region to be compared with.
                if (!ayah.isEmpty())
                    printedOn[ayah].insert(record.value(QLatin1String("page")).toInt());
            }
        }
        QCOMPARE(printedOn.size(), 6214);
        for (auto it = m_regionByKey.cbegin(); it != m_regionByKey.cend(); ++it) {
            QSet<int> named;
            // One past the last page, so any named page lowers it. An ayah without regions keeps
            // 603 and cannot match its recorded page.
            int first = kPages + 1;
            for (const QJsonValue& region : it->value(QLatin1String("regions")).toArray()) {
                named.insert(region.toObject().value(QLatin1String("page")).toInt());
                first = std::min(first, region.toObject().value(QLatin1String("page")).toInt());
            }
            // Comparing whole sets catches both directions: a region on a page without the ayah's
            // ink, and ink on a page without a region.
            QVERIFY2(named == printedOn.value(it.key()), qPrintable(it.key()));
            QVERIFY2(it->value(QLatin1String("page")).toInt() == first, qPrintable(it.key()));
        }
    }

    // Polygons lie inside the page; every contour of an ayah's words and signs lies inside one
    // of its text polygons on that page, and its roundel inside its marker.
    void polygonsLieInThePageAndCoverTheirInk()
    {
        for (const QJsonValue& value : layoutPages()) {
            const QJsonObject record = value.toObject();
            const int number = record.value(QLatin1String("page")).toInt();
            const ScannedPage& page = m_pages[number - 1];
            for (const QJsonValue& itemValue : record.value(QLatin1String("items")).toArray()) {
                const QJsonObject item = itemValue.toObject();
                const QString ayah = item.value(QLatin1String("ayah")).toString();
                if (ayah.isEmpty())
                    continue;
                const QString kind = item.value(QLatin1String("kind")).toString();
                // Frame and number together form the roundel, which is held against the marker
                // polygons; everything else is held against the text polygons.
                const bool marker = kind == QLatin1String("ayah_frame") || kind == QLatin1String("ayah_number");
                QList<Box> boxes;
                for (const QJsonValue& region : m_regionByKey.value(ayah).value(QLatin1String("regions")).toArray()) {
                    if (region.toObject().value(QLatin1String("page")).toInt() != number)
                        continue;
                    for (const QJsonValue& segment : region.toObject().value(QLatin1String("segments")).toArray()) {
                        const Box box = polygonBox(segment.toObject().value(QLatin1String("polygon")).toArray());
                        // Polygons are stored as fractions of the page, so the limits are 0 and 1
                        // whatever the page size, and no slack is given.
                        QVERIFY(box.left >= 0 && box.top >= 0 && box.right <= 1 && box.bottom <= 1);
                        // The mere presence of "kind" sets a marker segment apart from a text
                        // segment; its value is not looked at.
                        if (segment.toObject().contains(QLatin1String("kind")) == marker)
                            boxes.append(box);
                    }
                }
                for (const ScannedContour& c : page.paths[item.value(QLatin1String("path")).toInt()].contours) {
                    // Scales ink from page units to the polygons' fractions: on a page 3904 wide,
                    // x = 1952 becomes 0.5.
                    const Box ink{c.left / page.width, c.top / page.height, c.right / page.width, c.bottom / page.height};
                    bool covered = false;
                    // One box must hold the contour whole; ink that straddles two boxes counts as
                    // uncovered even if together they span it.
                    for (const Box& box : boxes)
                        covered = covered || box.contains(ink, kEpsilon);
                    QVERIFY2(covered, qPrintable(QStringLiteral("%1 on page %2: %3 not covered").arg(ayah).arg(number).arg(kind)));
                }
            }
        }
    }

    // The words of each Qalun ayah come from exactly the Hafs ayahs that the conversion tables
    // give it, so every surah has the right number of ayahs in every asset.
    void ayahCountsAndHafsOriginsFollowTheTables()
    {
        // Collects, per Qalun ayah, the Hafs ayah numbers its words were taken from, using the
        // first entry of the word's "hafs" array.
        QMap<QString, QSet<int>> hafsOf;
        for (const QJsonValue& value : layoutPages()) {
            for (const QJsonValue& itemValue : value.toObject().value(QLatin1String("items")).toArray()) {
                const QJsonObject item = itemValue.toObject();
                if (item.value(QLatin1String("kind")).toString() == QLatin1String("word"))
                    hafsOf[item.value(QLatin1String("ayah")).toString()].insert(
                        item.value(QLatin1String("hafs")).toArray()[0].toInt());
            }
        }
        QMap<int, int> perSurah;
        for (auto it = hafsOf.cbegin(); it != hafsOf.cend(); ++it) {
            const QStringList parts = it.key().split(QLatin1Char(':'));
            const int surah = parts[0].toInt();
            const int ayah = parts[1].toInt();
            // The map is ordered by text, where "2:10" comes before "2:9", so the highest ayah
            // needs a maximum and cannot be taken from the last key.
            perSurah[surah] = std::max(perSurah[surah], ayah);
            const QList<int> expected = sq::tafsirAyahNumbersForQalun(surah, ayah);
            // Sets are compared because several words share one origin; a missing origin fails
            // just as an extra one does.
            QVERIFY2(*it == QSet<int>(expected.begin(), expected.end()), qPrintable(it.key()));
        }
        sqlite3* db = nullptr;
        // Opening read-only keeps SQLite from creating an empty database when the file is missing.
        QCOMPARE(sqlite3_open_v2(key("assets/data/quran.db").toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr),
                 SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        // Returns, per surah, the stored count, the number of verse rows and the highest ayah
        // number.
        sqlite3_prepare_v2(db,
                           "SELECT s.num, s.ayah_count, (SELECT COUNT(*) FROM verses v WHERE v.surah_num = s.num), "
                           "(SELECT MAX(ayah_num) FROM verses v WHERE v.surah_num = s.num) FROM surahs s ORDER BY s.num",
                           -1, &statement, nullptr);
        int surahs = 0;
        int total = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const int surah = sqlite3_column_int(statement, 0);
            const int count = sqlite3_column_int(statement, 1);
            ++surahs;
            total += count;
            // Row count and highest number must both equal the stored count: ayahs 1, 2, 4 give 3
            // rows but a maximum of 4, so a gap fails.
            QCOMPARE(sqlite3_column_int(statement, 2), count);
            QCOMPARE(sqlite3_column_int(statement, 3), count);
            QVERIFY2(perSurah.value(surah) == count, qPrintable(QString::number(surah)));
        }
        // The statement has to be finalized first, since sqlite3_close refuses to close a
        // connection that still has one.
        sqlite3_finalize(statement);
        sqlite3_close(db);
        // If the query could not be prepared, the loop above never runs and this comparison with 0
        // reports it.
        QCOMPARE(surahs, 114);
        QCOMPARE(total, 6214);
    }

    // Compares column names, types and order literally, then checks counts that tie the verse
    // texts to the juz and thumun divisions.
    void quranDatabaseHasItsSchemaAndTexts()
    {
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open_v2(key("assets/data/quran.db").toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr),
                 SQLITE_OK);
        auto columns = [&](const char* table) {
            QStringList names;
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(db, (QByteArray("PRAGMA table_info(") + table + ")").constData(), -1, &s, nullptr);
            while (sqlite3_step(s) == SQLITE_ROW)
                names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1))) + QLatin1Char(' ') +
                             QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)));
            sqlite3_finalize(s);
            return names.join(QLatin1String(", "));
        };
        QCOMPARE(columns("verses"), QStringLiteral("surah_num INTEGER, ayah_num INTEGER, text_ar TEXT, "
                                                   "kfgqpc_page INTEGER, line_start INTEGER, line_end INTEGER"));
        QCOMPARE(columns("surahs"), QStringLiteral("num INTEGER, name_ar TEXT, name_en TEXT, ayah_count INTEGER, "
                                                   "revelation_type TEXT"));
        QCOMPARE(columns("juzs"), QStringLiteral("num INTEGER, surah_num INTEGER, ayah_num INTEGER"));
        // Gives the first column of the first row, or -1 when the query fails or has no row; no
        // expected count is negative, so an SQL error cannot pass as a result.
        auto scalar = [&](const char* sql) {
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
            const int value = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
            sqlite3_finalize(s);
            return value;
        };
        QCOMPARE(scalar("SELECT COUNT(*) FROM verses WHERE text_ar LIKE '%۩%'"), 12);
        QCOMPARE(scalar("SELECT COUNT(*) FROM verses WHERE kfgqpc_page BETWEEN 1 AND 604"), 6214);
        QCOMPARE(scalar("SELECT COUNT(*) FROM juzs"), 30);
        QCOMPARE(scalar("SELECT COUNT(*) FROM surahs WHERE revelation_type NOT IN ('M', 'D')"), 0);
        // Counts verses that begin with the sign and a space; the number equals the entries of the
        // thumun table tested below.
        QCOMPARE(scalar("SELECT COUNT(*) FROM verses WHERE text_ar LIKE '۞ %'"), 480);
        // A juz whose start names no existing verse drops out of the join and makes the count fall
        // short of 30.
        QCOMPARE(scalar("SELECT COUNT(*) FROM verses v JOIN juzs j ON j.surah_num = v.surah_num AND "
                        "j.ayah_num = v.ayah_num"),
                 30);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT text_ar, ayah_num FROM verses", -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW) {
            // fromUtf8 makes a copy, which is needed because SQLite's text pointer is valid only
            // until the next step.
            const QString text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
            QString number = QString::number(sqlite3_column_int(s, 1));
            // Shifts ASCII digits to the Arabic-Indic ones that start at U+0660: '7' becomes
            // U+0667, so ayah 25 must end in ٢٥.
            for (QChar& c : number)
                c = QChar(0x0660 + c.unicode() - '0');
            QVERIFY2(text.endsWith(QLatin1Char(' ') + number), qPrintable(text));
        }
        sqlite3_finalize(s);
        sqlite3_close(db);
    }

    // Checks that the numbering of the 480 entries follows from their position and that their
    // opening ayahs move strictly forward.
    void thumunTableOpensEachEighthAtAnAyah()
    {
        // This asset is plain JSON, so it is read without the gunzip step of readJsonGz.
        const QJsonArray thumuns =
            QJsonDocument::fromJson(readFile(key("assets/data/quran_thumun.json"))).object().value(QLatin1String("thumuns")).toArray();
        QCOMPARE(thumuns.size(), 480);
        // Sorts before any real ayah, so the first entry needs no special case.
        std::pair<int, int> previous{0, 0};
        for (int i = 0; i < thumuns.size(); ++i) {
            const QJsonObject t = thumuns[i].toObject();
            QCOMPARE(t.value(QLatin1String("id")).toInt(), i + 1);
            // Hizb, quarter and juz are counted through the whole book and do not restart. Index
            // 17 is id 18 in hizb 17 / 8 + 1 = 3, quarter 17 / 2 + 1 = 9 and juz 17 / 16 + 1 = 2;
            // the last, 479, gives 60, 240 and 30.
            QCOMPARE(t.value(QLatin1String("hizb")).toInt(), i / 8 + 1);
            QCOMPARE(t.value(QLatin1String("quarter")).toInt(), i / 2 + 1);
            QCOMPARE(t.value(QLatin1String("juz")).toInt(), i / 16 + 1);
            QVERIFY(!t.value(QLatin1String("name")).toString().isEmpty());
            const QJsonObject opening = t.value(QLatin1String("openingAyah")).toObject();
            const std::pair<int, int> at{opening.value(QLatin1String("surah")).toInt(),
                                         opening.value(QLatin1String("ayah")).toInt()};
            // Pairs compare by surah first and then by ayah, so two entries opening at the same
            // ayah fail as well.
            QVERIFY(at > previous);
            QCOMPARE(t.value(QLatin1String("surahNumber")).toInt(), at.first);
            QVERIFY(m_regionByKey.contains(QStringLiteral("%1:%2").arg(at.first).arg(at.second)));
            previous = at;
        }
    }

    // Checks the sizes of the label tables, the hizb given for each page, and the outlines of
    // surah names and catchwords.
    void printLabelsCoverNamesDigitsAndPages()
    {
        const QJsonObject labels = readJsonGz(key("assets/mushaf_print/sdq_print_labels.json.gz"));
        QCOMPARE(labels.value(QLatin1String("surahs")).toObject().size(), 114);
        QCOMPARE(labels.value(QLatin1String("hizbs")).toObject().size(), 60);
        QCOMPARE(labels.value(QLatin1String("digits")).toObject().size(), 10);
        const QJsonArray pageHizb = labels.value(QLatin1String("pageHizb")).toArray();
        QCOMPARE(pageHizb.size(), kPages);
        QCOMPARE(pageHizb.first().toInt(), 1);
        QCOMPARE(pageHizb.last().toInt(), 60);
        // With the first page in hizb 1 and the last in hizb 60, this keeps the values between
        // from stepping back; equal neighbours are normal.
        for (int i = 1; i < pageHizb.size(); ++i)
            QVERIFY(pageHizb[i].toInt() >= pageHizb[i - 1].toInt());
        const QJsonObject catchwords =
            readJsonGz(key("assets/mushaf_print/sdq_catchwords.json.gz")).value(QLatin1String("catchwords")).toObject();
        // There is one catchword fewer than there are pages.
        QCOMPARE(catchwords.size(), kPages - 1);
        // Both tables hold labels of the same form: "b" with four entries and "d" with path data.
        for (const QJsonObject& table : {labels.value(QLatin1String("surahs")).toObject(), catchwords}) {
            for (const QJsonValue& value : table) {
                const QJsonObject label = value.toObject();
                QCOMPARE(label.value(QLatin1String("b")).toArray().size(), 4);
                const QString d = label.value(QLatin1String("d")).toString();
                QVERIFY(d.startsWith(QLatin1Char('M')));
                // Limits path data to the absolute commands M, L, C and Z with plain decimals;
                // relative commands, commas and exponents such as 1e-5 are rejected.
                for (QChar c : d)
                    QVERIFY2(QStringLiteral("MLCZ0123456789.- ").contains(c), qPrintable(d.left(40)));
            }
        }
        // Despite the loop variable's name, the list also holds a licence text that has to be
        // present beside the fonts.
        for (const char* font : {"assets/fonts/AmiriQuran.ttf", "assets/fonts/NotoNaskhArabic-Regular.ttf",
                                 "assets/fonts/NotoSansArabic-Regular.ttf", "assets/licenses/quran-json.LICENSE.txt"})
            QVERIFY2(QFile::exists(key(font)), font);
    }
};

// Runs on a QCoreApplication, so no display is needed. The include after it brings in the moc code
// for the Q_OBJECT class, which is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(SampleAssetsTest)
#include "tst_sample_assets.moc"
