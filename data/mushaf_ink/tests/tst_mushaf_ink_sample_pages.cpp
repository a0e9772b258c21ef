// The ink maps of all 602 sample pages against what the sample builder says it typeset (its
// layout record): the contour count and ink fingerprint the word layer matches on, and every
// word's contour that the map puts on the word's line as ayah ink owned by the word's ayah.
// The sample builder settles its dense text until the ink builder places its ink on its own
// line (it reads each page back through the ink builder): marks move towards their letters,
// and words that still reach the ink of the next line move apart sideways from it within their
// line (a mark whose word cannot move moves over its word); the words still off are set a
// little shorter (or the other line's word nearest them is) until their ink lands. Every word
// contour must land: one off fails the test, named by page and contour.

#include "core/compression/compression.h"
#include "data/mushaf_geometry/libyan_mushaf_map.h"
#include "data/mushaf_ink/mushaf_ink_repository.h"
#include "packages/mushaf_share/ink_builder.h"

#include <QtConcurrent/QtConcurrentMap>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QThreadPool>
#include <QtTest/QTest>

#include <cmath>

using namespace sq;

namespace {

constexpr int kPages = 602;

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The word layer's fingerprint: FNV-1a over the contour count and each rounded start point.
quint32 fingerprintOf(const MushafPageInkMap& map)
{
    quint32 hash = 0x811C9DC5u;
    auto feed = [&](qint32 v) {
        for (int i = 0; i < 4; ++i) {
            hash ^= (quint32(v) >> (8 * i)) & 0xFF;
            hash *= 0x01000193u;
        }
    };
    feed(qint32(map.contours.size()));
    for (const MushafInkContour& c : map.contours) {
        feed(qint32(std::lround(c.startX)));
        feed(qint32(std::lround(c.startY)));
    }
    return hash;
}

} // namespace

class TestMushafInkSamplePages : public QObject
{
    Q_OBJECT

    QDir m_root;
    LibyanMushafMap m_geometry;
    QJsonArray m_layoutPages;

private slots:
    void initTestCase()
    {
        const QString dir = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
        if (dir.isEmpty() || !QFile::exists(dir + QStringLiteral("/layout/mushaf_libya_layout.json.gz")))
            QSKIP("sample assets not built: scripts/test builds them and sets SQ_SAMPLE_ASSET_DIR");
        m_root = QDir(dir);
        m_geometry = parseLibyanMushafMap(readFile(m_root.filePath(u"assets/data/mushaf_libya_ayah_regions.json.gz"_qs)));
        QVERIFY(m_geometry.isVerified());
        const QByteArray layout =
            gunzip(readFile(m_root.filePath(u"layout/mushaf_libya_layout.json.gz"_qs)), 512ll << 20);
        m_layoutPages = QJsonDocument::fromJson(layout).object().value(u"pages"_qs).toArray();
        QCOMPARE(m_layoutPages.size(), kPages);
    }

    void everyPageAgreesWithItsLayoutRecord()
    {
        QList<int> pages;
        for (int page = 1; page <= kPages; ++page)
            pages << page;
        // Each page's disagreements, two pages at a time (the builder shares nothing).
        QThreadPool::globalInstance()->setMaxThreadCount(2);
        // Every page's contour count and fingerprint must agree; every word contour on its
        // word's line must be ayah ink of the word's ayah.
        const QList<PageCheck> checks = QtConcurrent::blockingMapped(pages, [this](int page) {
            return checkPage(page);
        });
        QStringList all;
        int wordContours = 0;
        for (const PageCheck& check : checks) {
            all += check.problems;
            wordContours += check.wordContours;
        }
        QVERIFY(wordContours > 0);
        QVERIFY2(all.isEmpty(), qPrintable(QStringLiteral("%1 disagreements, first: %2")
                                               .arg(all.size())
                                               .arg(all.mid(0, 12).join(u"; "_qs))));
    }

private:
    struct PageCheck
    {
        QStringList problems;
        int wordContours = 0;
    };

    PageCheck checkPage(int page) const
    {
        const MushafInkRuns runs = MushafInkRepository::inkRunsFor(page, m_geometry.ayahsOnPage(page));
        const QByteArray bytes = readFile(m_root.filePath(MushafInkRepository::assetFor(page)));
        const QString where = QStringLiteral("page %1").arg(page);
        std::optional<MushafInkPayload> payload;
        try {
            payload = buildInkPayload({page, bytes, runs.regions, runs.ayahKeys});
        } catch (const std::exception& e) {
            return {{where + QStringLiteral(": ") + QString::fromUtf8(e.what())}, {}};
        }
        if (!payload)
            return {{where + QStringLiteral(": no map")}, {}};
        const MushafInkMapPtr map = payload->toMap();
        const QJsonObject record = m_layoutPages[page - 1].toObject();
        PageCheck check;
        QStringList& problems = check.problems;
        if (record.value(u"textContours"_qs).toInt() != map->contours.size())
            problems << where + QStringLiteral(": %1 contours, the record has %2")
                                    .arg(map->contours.size())
                                    .arg(record.value(u"textContours"_qs).toInt());
        if (quint32(record.value(u"inkFingerprint"_qs).toInteger()) != fingerprintOf(*map))
            problems << where + QStringLiteral(": the ink fingerprint differs");
        if (!problems.isEmpty())
            return check;

        const double width = record.value(u"width"_qs).toDouble();
        const double height = record.value(u"height"_qs).toDouble();
        const QJsonArray lines = record.value(u"lines"_qs).toArray();
        const QJsonArray items = record.value(u"items"_qs).toArray();
        // The ink boxes of each recorded line, page-normalised.
        QHash<int, QList<MushafInkRect>> inkOfLine;
        for (const QJsonValue& value : items) {
            const QJsonObject item = value.toObject();
            const QJsonArray box = item.value(u"box"_qs).toArray();
            if (box.size() == 4 && item.value(u"line"_qs).toInt() >= 0)
                inkOfLine[item.value(u"line"_qs).toInt()]
                    << MushafInkRect{box[0].toDouble() / width, box[1].toDouble() / height, box[2].toDouble() / width,
                                     box[3].toDouble() / height};
        }
        auto mapLineOf = [&](int recordLine) {
            return map->lineOfCentreNearest(lines[recordLine].toObject().value(u"centre"_qs).toDouble() / height);
        };
        for (const QJsonValue& value : items) {
            const QJsonObject item = value.toObject();
            if (item.value(u"kind"_qs).toString() != u"word"_qs)
                continue;
            const QString ayah = item.value(u"ayah"_qs).toString();
            const int recordLine = item.value(u"line"_qs).toInt();
            const int line = mapLineOf(recordLine);
            const QJsonArray range = item.value(u"contours"_qs).toArray();
            for (int i = range[0].toInt(); i < range[1].toInt(); ++i) {
                const MushafInkContour& c = map->contours[i];
                const QString owner = c.ayah >= 0 ? map->ayahKeys[c.ayah] : QStringLiteral("none");
                ++check.wordContours;
                if (c.kind == MushafInkKind::ayah && c.line == line && owner == ayah)
                    continue;
                problems << where + QStringLiteral(" contour %1 (word %2 of %3): kind %4, line %5 not %6, ayah %7")
                                   .arg(i)
                                   .arg(item.value(u"word"_qs).toInt())
                                   .arg(ayah)
                                   .arg(int(c.kind))
                                   .arg(c.line)
                                   .arg(line)
                                   .arg(owner);
            }
        }
        return check;
    }
};

QTEST_GUILESS_MAIN(TestMushafInkSamplePages)
#include "tst_mushaf_ink_sample_pages.moc"
