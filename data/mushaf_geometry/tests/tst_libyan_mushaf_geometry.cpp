/*
 * Checks the path from the gzipped geometry file to the answers the repository gives. Texts are
 * read both by the streaming reader and through a parsed tree, and the two must agree on the map
 * or on the exact fault message. Repository tests inject a loader that counts its calls, so they
 * can show that queries share one load and that a bad file yields empty answers. The last two
 * tests need the sample asset and skip without it; one also compares heap use when built with the
 * address sanitizer.
 */
#include "data/mushaf_geometry/libyan_ayah_hit_test.h"
#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"

#include "core/compression/compression.h"
#include "core/json/json_asset.h"
#include "core/json/json_value.h"
#include "data/mushaf/mushaf_asset_source.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtTest/QtTest>

#include <algorithm>
#include <atomic>

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with a macro, Clang through __has_feature. The feature test
// sits in an #if of its own because a compiler without __has_feature could not parse it on the
// same line.
#define SQ_COUNTS_ALLOCATIONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SQ_COUNTS_ALLOCATIONS 1
#endif
#endif
#ifdef SQ_COUNTS_ALLOCATIONS
#include <sanitizer/allocator_interface.h>
#endif

using namespace sq;

namespace {

// Waits by running the event loop for up to 20 seconds instead of blocking, so work that needs
// this thread can proceed. A timeout aborts the run, as there is no value of T to hand back.
template <class T>
T await(QFuture<T> future)
{
    // The parse runs in a worker; the continuations finish on that thread.
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 20000))
        qFatal("a geometry query did not finish");
    return future.result();
}

QByteArray gz(const QByteArray& json)
{
    return gzipCompress(json);
}

// A verified map:
//  2:6 listed before 2:5, both on page 4; 2:5 has two regions on page 4;
//  2:7 spans pages 4 and 5 (a marker-only sliver on 4, its page is 5);
//  3:1 on page 5 (surah 2 ends there and 3 begins), with a "hit" area only on page 6;
//  4:1 with no regions; 2:6 appears again later with page 4 and a new polygon.
const char* kGoodMap = R"({
  "meta": {"verified": true, "ayah_count": 6236,
           "page_metrics": [{"page": 4, "width": 100, "height": 140},
                            {"page": 5, "width": 10, "height": 14},
                            {"page": 4, "width": 3904, "height": 5504}]},
  "ayahs": [
    {"surah": 2, "ayah": 6, "page": 4, "regions": [
       {"page": 4, "segments": [{"polygon": [[0.1, 0.1], [0.9, 0.1], [0.9, 0.2], [0.1, 0.2]]}]}]},
    {"surah": 2, "ayah": 5, "page": 4, "printed_surah": 2, "printed_ayah": 5,
     "canonical_ayahs": [{"surah": 2, "ayah": 5}], "reconciliation_source": "x",
     "shared_print_region": false, "regions": [
       {"page": 4, "segments": [{"polygon": [[0.1, 0.3], [0.9, 0.3], [0.9, 0.4], [0.1, 0.4]]}]},
       {"page": 4, "segments": [{"polygon": [[0.1, 0.45], [0.2, 0.45], [0.2, 0.5], [0.1, 0.5]], "kind": "marker"}]}]},
    {"surah": 2, "ayah": 7, "page": 5, "regions": [
       {"page": 4, "segments": [{"polygon": [[0.1, 0.9], [0.5, 0.9], [0.5, 0.95]], "kind": "marker"}]},
       {"page": 5, "segments": [{"polygon": [[0, 0.2], [1, 0.2], [1, 0.3], [0, 0.3]], "kind": null},
                                {"polygon": [[0.4, 0.05], [0.5, 0.05]], "kind": "hit"}]}]},
    {"surah": 3, "ayah": 1, "page": 5, "regions": [
       {"page": 5, "segments": [{"polygon": [[0.1, 0.6], [0.9, 0.6], [0.9, 0.7]]},
                                {"polygon": [[0.1, 0.75], [0.9, 0.8]], "kind": "decoration"}]},
       {"page": 6, "segments": [{"polygon": [[0.1, 0.1], [0.9, 0.1], [0.9, 0.2]], "kind": "hit"}]}]},
    {"surah": 4, "ayah": 1, "page": 7, "regions": null},
    {"surah": 2, "ayah": 6, "page": 4, "regions": [
       {"page": 4, "segments": [{"polygon": [[0.1, 0.1], [0.9, 0.1], [0.9, 0.25], [0.1, 0.25]]}]}]}
  ]
})";

// Keeps the order of the entries, so comparing the result checks the order of a list as well as
// its contents.
QStringList keysOf(const QList<LibyanAyahRegion>& entries)
{
    QStringList keys;
    for (const LibyanAyahRegion& e : entries)
        keys.append(e.key());
    return keys;
}

// A map read one way or the other, or the message of the fault that refused the text.
struct Reading
{
    // Left as a default, unverified map when the text was refused.
    LibyanMushafMap map;
    // Empty when the text was accepted; the tests rely on a refusal having a message.
    QString fault;
};

// Catches just JsonFormatError, which also carries syntax errors here, since fromJsonText turns
// them into that type. Any other exception escapes and fails the test.
Reading readText(const QByteArray& json)
{
    try {
        return {LibyanMushafMap::fromJsonText(json), QString()};
    } catch (const JsonFormatError& error) {
        return {LibyanMushafMap(), error.message()};
    }
}

// The reference reading: a full parse followed by fromJson, with syntax faults and shape faults
// both arriving as messages to compare.
Reading readTree(const QByteArray& json)
{
    try {
        return {LibyanMushafMap::fromJson(JsonValue::parseOrThrow(json)), QString()};
    } catch (const JsonFormatError& error) {
        return {LibyanMushafMap(), error.message()};
    }
}

// The lists are compared in order and the page metrics as a hash, so two maps with the same
// entries in another order count as different.
bool sameMap(const LibyanMushafMap& a, const LibyanMushafMap& b)
{
    return a.isVerified() == b.isVerified() && a.declaredAyahCount() == b.declaredAyahCount()
        && a.pageMetrics() == b.pageMetrics() && a.ayahs() == b.ayahs();
}

#ifdef SQ_COUNTS_ALLOCATIONS
// The most heap the calling thread held at once while counting, from where it started.
thread_local bool t_counting = false;
// Can drop below zero, when the work frees blocks that were allocated before counting began.
thread_local qint64 t_held = 0;
thread_local qint64 t_peak = 0;

// Called for allocations on any thread; the thread-local flag leaves out those of other threads.
// It must not allocate, or it would be entered again from within itself.
void countMalloc(const volatile void*, size_t size)
{
    if (!t_counting)
        return;
    t_held += qint64(size);
    t_peak = std::max(t_peak, t_held);
}

// The hook is given no size, so it asks the allocator for it. Freeing null is legal and has to be
// passed over.
void countFree(const volatile void* block)
{
    if (t_counting && block)
        t_held -= qint64(__sanitizer_get_allocated_size(const_cast<const void*>(block)));
}

template <class Work>
qint64 peakHeapOf(Work work)
{
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(countMalloc, countFree) != 0;
    Q_UNUSED(installed);
    t_held = 0;
    t_peak = 0;
    // Counting is on just around the work, so allocations of the test itself stay out of the
    // figures.
    t_counting = true;
    work();
    t_counting = false;
    return t_peak;
}
#endif

// Where the sample asset builder left its assets (the folder holding "assets/"), or empty.
QString sampleAssetRoot()
{
    const QString dir = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
    if (dir.isEmpty())
        return {};
    // A folder that is set but lacks the geometry asset counts as no folder, so the tests skip
    // instead of failing.
    if (QFile::exists(dir + "/" + LibyanMushafGeometryRepository::kAssetKey))
        return dir;
    return {};
}

// The geometry asset the sample asset builder left, or empty.
QByteArray sampleAssetBytes()
{
    const QString root = sampleAssetRoot();
    QFile file(root + "/" + LibyanMushafGeometryRepository::kAssetKey);
    // The root is tested first: with an empty one the path would begin at "/", and that file must
    // not be opened.
    if (root.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

// Each repository test builds its own repository, so a load cached in one cannot answer for
// another.
class TestLibyanMushafGeometry : public QObject
{
    Q_OBJECT

private slots:
    void readsAWellFormedFile()
    {
        const LibyanMushafMap map = parseLibyanMushafMap(gz(kGoodMap));
        QVERIFY(map.isVerified());
        // The declared count is kept as given, although the file has just five distinct keys.
        QCOMPARE(map.declaredAyahCount(), 6236);
        // Six entries are listed, but 2:6 occurs twice and takes one place.
        QCOMPARE(map.ayahs().size(), 5);
        // Page 4 is listed twice in the metrics, first as 100 x 140; the later record replaces the
        // earlier.
        QCOMPARE(map.pageMetrics().value(4), (LibyanPageMetrics{4, 3904, 5504}));
        const LibyanAyahRegion* a = map.find(2, 7);
        QVERIFY(a);
        QCOMPARE(a->regions.size(), 2);
        QCOMPARE(a->regions.at(1).segments.at(1).kind(), std::optional<QString>(QStringLiteral("hit")));
        // A null kind reads the same as one left out.
        QCOMPARE(a->regions.at(1).segments.at(0).kind(), std::nullopt);
        // The region on page 4 holds just a marker, so the start stays on the entry's own page.
        QCOMPARE(a->startPage(), 5);
        // 0.25 comes from the second 2:6; the first one ended at 0.2.
        QCOMPARE(map.find(2, 6)->regions.first().segments.first().bounds().bottom(), 0.25);
        QVERIFY(map.find(4, 1)->regions.isEmpty());
    }

    void declaredCountDefaultsToTheDistinctKeys()
    {
        const LibyanMushafMap map = parseLibyanMushafMap(
            gz(R"({"meta": {"verified": true}, "ayahs": [{"surah": 1, "ayah": 1, "page": 1},
                  {"surah": 1, "ayah": 1, "page": 1}, {"surah": 1, "ayah": 2, "page": 1}]})"));
        // Without ayah_count, the three entries count as two, because 1:1 is repeated.
        QCOMPARE(map.declaredAyahCount(), 2);
    }

    // One value of the wrong shape anywhere fails the whole file.
    void refusesAnyValueOfTheWrongShape_data()
    {
        QTest::addColumn<QByteArray>("json");
        // The meta part is always sound here, so a refusal can come from the ayah alone.
        const auto wrap = [](const char* ayah) {
            return QByteArray(R"({"meta": {"verified": true}, "ayahs": [)") + ayah + "]}";
        };
        QTest::newRow("top level is an array") << QByteArray("[]");
        QTest::newRow("meta is a list") << QByteArray(R"({"meta": []})");
        QTest::newRow("verified is a string") << QByteArray(R"({"meta": {"verified": "true"}})");
        // 3.0 is whole in value but written as a double, and the reader goes by the way a number
        // is written.
        QTest::newRow("ayah_count is 3.0") << QByteArray(R"({"meta": {"verified": true, "ayah_count": 3.0}})");
        QTest::newRow("page metrics width 3.0")
            << QByteArray(R"({"meta": {"page_metrics": [{"page": 1, "width": 3.0, "height": 4}]}})");
        QTest::newRow("page metrics without height")
            << QByteArray(R"({"meta": {"page_metrics": [{"page": 1, "width": 3}]}})");
        QTest::newRow("ayahs is an object") << QByteArray(R"({"ayahs": {}})");
        QTest::newRow("surah is a text") << wrap(R"({"surah": "2", "ayah": 1, "page": 2})");
        QTest::newRow("ayah is 3.0") << wrap(R"({"surah": 2, "ayah": 3.0, "page": 2})");
        QTest::newRow("page missing") << wrap(R"({"surah": 2, "ayah": 1})");
        QTest::newRow("page null") << wrap(R"({"surah": 2, "ayah": 1, "page": null})");
        // 9999999999 fits in 64 bits but is past the int maximum of 2147483647, so it must be
        // refused rather than cut down.
        QTest::newRow("page past the int range") << wrap(R"({"surah": 2, "ayah": 1, "page": 9999999999})");
        // The printed numbers, canonical ayahs, source and shared flag are checked but not kept in
        // the map. These rows are what shows that the check still takes place.
        QTest::newRow("printed_ayah is a text") << wrap(R"({"surah": 2, "ayah": 1, "page": 2, "printed_ayah": "1"})");
        QTest::newRow("canonical ayah without ayah")
            << wrap(R"({"surah": 2, "ayah": 1, "page": 2, "canonical_ayahs": [{"surah": 2}]})");
        QTest::newRow("reconciliation_source a number")
            << wrap(R"({"surah": 2, "ayah": 1, "page": 2, "reconciliation_source": 1})");
        QTest::newRow("shared_print_region a text")
            << wrap(R"({"surah": 2, "ayah": 1, "page": 2, "shared_print_region": "no"})");
        QTest::newRow("regions an object") << wrap(R"({"surah": 2, "ayah": 1, "page": 2, "regions": {}})");
        QTest::newRow("region without page") << wrap(R"({"surah": 2, "ayah": 1, "page": 2, "regions": [{"segments": []}]})");
        QTest::newRow("segment a list")
            << wrap(R"({"surah": 2, "ayah": 1, "page": 2, "regions": [{"page": 2, "segments": [[]]}]})");
        QTest::newRow("kind a number")
            << wrap(R"({"surah": 2, "ayah": 1, "page": 2, "regions": [{"page": 2, "segments": [{"kind": 1}]}]})");
        // The second read meets the end of the array instead of a number, which has to count as a
        // fault and not as a coordinate of 0.
        QTest::newRow("a point with one number")
            << wrap(R"({"surah": 2, "ayah": 1, "page": 2, "regions": [{"page": 2, "segments": [{"polygon": [[0.5]]}]}]})");
        QTest::newRow("a point that is a number")
            << wrap(R"({"surah": 2, "ayah": 1, "page": 2, "regions": [{"page": 2, "segments": [{"polygon": [0.5, 0.5]}]}]})");
        QTest::newRow("a point with a text")
            << wrap(R"({"surah": 2, "ayah": 1, "page": 2, "regions": [{"page": 2, "segments": [{"polygon": [["0.5", 1]]}]}]})");
        QTest::newRow("bad JSON") << QByteArray(R"({"meta": )");
    }
    void refusesAnyValueOfTheWrongShape()
    {
        QFETCH(QByteArray, json);
        // The text is properly compressed, so the refusal comes from the JSON reading and not from
        // the gzip step.
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, parseLibyanMushafMap(gz(json)));
    }

    // The map is read from the text as it streams past: members in any order, a later member
    // of the same name in place of an earlier one, faults held until their object ends and
    // raised in the tree reading's order, and a syntax error anywhere before any of them. Each
    // row's text is read both ways, to the same map or the same message.
    void readsTheTextByTheTreeReadingsRules_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("fault"); // empty: accepted
        const auto ayahs = [](const char* list) { return QByteArray(R"({"meta": {"verified": true}, "ayahs": [)") + list + "]}"; };

        // Required members arrive after the arrays here, so a missing one can be judged just when
        // its object ends.
        QTest::newRow("keys in another order, required ones after the arrays")
            << QByteArray(R"({"ayahs": [{"regions": [{"segments": [{"kind": "marker", "polygon": [[0.1, 0.2], [0.3, 0.4]]}],
                 "page": 3}], "page": 3, "ayah": 1, "surah": 2}], "meta": {"ayah_count": 1, "verified": true}})")
            << QString();
        // The later value clears the earlier one's fault: "no" gives way to true and {} to null,
        // and surah 3 replaces 2.
        QTest::newRow("a repeated key keeps the last value")
            << QByteArray(R"({"meta": {"verified": "no", "verified": true}, "ayahs": [{"surah": 2, "surah": 3,
                 "ayah": 1, "page": 2, "regions": {}, "regions": null}]})")
            << QString();
        // The replacement works the other way too: 2.5 discards the good page 2 read before it.
        QTest::newRow("a repeated key's fault replaces a good value")
            << ayahs(R"({"surah": 2, "ayah": 1, "page": 2, "page": 2.5})") << R"(ayahs[0]: "page": expected an integer, got a double)";
        QTest::newRow("a repeated list replaces a faulty one")
            << QByteArray(R"({"ayahs": [{"surah": "x"}], "ayahs": []})") << QString();
        // Names the reader knows also appear inside unknown members, such as "regions" under
        // "note" and "kind" under "style". They must be read past with their parent and not taken
        // for members of the object around it.
        QTest::newRow("nested unknown members skipped")
            << QByteArray(R"({"extra": {"ayahs": [{"surah": "bad"}], "deep": [[[{"a": [1, {"b": null}]}]]]},
                 "ayahs": [{"surah": 2, "ayah": 1, "page": 2, "note": {"regions": 5}, "regions": [{"page": 2,
                 "x": [1, [2]], "segments": [{"polygon": [[0, 0, [9, 9], {"k": 1}]], "style": {"kind": 1}}]}]}]})")
            << QString();
        // Names are compared after their escapes are decoded. If surah were not recognised, the
        // fault would be a missing surah instead of the wrong type of page.
        QTest::newRow("escaped names") << ayahs(R"({"sur\u0061h": 2, "ayah": 1, "pag\u0065": "2"})")
                                       << R"(ayahs[0]: "page": expected an integer, got a string)";
        // The faulty regions come first in the text, but page is asked for before regions, so page
        // is the one named.
        QTest::newRow("an object's faults in the tree reading's order")
            << ayahs(R"({"regions": 5, "page": "x", "ayah": 1, "surah": 2})") << R"(ayahs[0]: "page": expected an integer, got a string)";
        QTest::newRow("a missing member before a later one's fault")
            << ayahs(R"({"ayah": 1, "page": 2, "regions": 5})") << R"(ayahs[0]: "surah": expected an integer, missing)";
        // The ayahs are read first, yet meta is asked for first at the end. Its ayah_count carries
        // no "meta." prefix; that is added for page_metrics alone.
        QTest::newRow("meta's fault before an earlier ayah's")
            << QByteArray(R"({"ayahs": [{"surah": "x"}], "meta": {"ayah_count": 1.5}})") << R"("ayah_count": expected an integer, got a double)";
        // "verified" is wrong as well and comes earlier in the text, but the page metrics are
        // taken before it. Index 1 is the second record, which has no width.
        QTest::newRow("page metrics named under meta, before verified")
            << QByteArray(R"({"meta": {"verified": 1, "page_metrics": [{"page": 1, "width": 2, "height": 3}, {"page": 2}]}})")
            << R"(meta.page_metrics[1]: "width": expected an integer, missing)";
        // Each list puts its own name and index in front as the fault passes outwards, the index
        // being the number of elements read so far. The third ayah is faulty too, but the second
        // one has already settled the message.
        QTest::newRow("the first faulty element, named down to the point")
            << ayahs(R"({"surah": 2, "ayah": 1, "page": 2}, {"surah": 2, "ayah": 2, "page": 2, "regions": [{"page": 2,
                 "segments": [{"polygon": [[0, 0], [1]]}]}]}, {"surah": "x"})")
            << "ayahs[1]: regions[0]: segments[0]: polygon[1]: a point needs two numbers";
        QTest::newRow("a point given as an object")
            << ayahs(R"({"surah": 2, "ayah": 1, "page": 2, "regions": [{"page": 2, "segments": [{"polygon": [{"x": 1}]}]}]})")
            << "ayahs[0]: regions[0]: segments[0]: polygon[0]: a point: expected an array, got an object";
        QTest::newRow("a required integer past the int range")
            << ayahs(R"({"surah": 2, "ayah": 1, "page": 9999999999})") << R"(ayahs[0]: "page": integer out of range)";
        // 3000000000 is a valid integer token past the int range. The optional reading has no
        // range message, so it reports the type it got, which is also an integer.
        QTest::newRow("an optional integer past the int range")
            << QByteArray(R"({"meta": {"ayah_count": 3000000000}})") << R"("ayah_count": expected an integer, got an integer)";
        // The digits exceed the 64-bit range of about 9.2e18, so the value arrives as a double and
        // the message says so.
        QTest::newRow("a whole number past 64 bits")
            << ayahs(R"({"surah": 99999999999999999999, "ayah": 1, "page": 2})") << R"(ayahs[0]: "surah": expected an integer, got a double)";
        // The first ayah already has a fault of shape, but the text ends after 60 characters. The
        // rest is read before that fault is raised, so the end of input at column 61 is reported.
        QTest::newRow("truncated after a fault")
            << QByteArray(R"({"ayahs": [{"surah": "x", "ayah": 1, "page": 2}, {"surah": 2)")
            << "unexpected end of input at line 1, column 61";
        // An array at the top is a fault in itself, but the rest is still read through, and the
        // stray bracket is the seventh character.
        QTest::newRow("a syntax error after a top level of another type") << QByteArray("[1, 2,]")
                                                                         << "unexpected character at line 1, column 7";
        // The map ends at column 13; one more token is asked for after it, which is how the x at
        // column 15 comes to light.
        QTest::newRow("trailing data after a good map") << QByteArray(R"({"ayahs": []} x)")
                                                        << "trailing data after the value at line 1, column 15";
    }

    void readsTheTextByTheTreeReadingsRules()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, fault);
        const Reading text = readText(json);
        const Reading tree = readTree(json);
        QCOMPARE(text.fault, fault);
        QCOMPARE(tree.fault, fault);
        // For a refused text both maps are defaults and compare equal, so this line carries weight
        // for the accepted rows.
        QVERIFY(sameMap(text.map, tree.map));
        // Guards against both readings agreeing on an empty map by mistake: an accepted row must
        // produce ayahs unless its text has an empty list.
        if (fault.isEmpty())
            QVERIFY(!text.map.ayahs().isEmpty() || json.contains(R"("ayahs": [])"));
    }

    void acceptsNullsAndExtraPointValues()
    {
        // The first point has two values beyond its coordinates, one of them a string, and the
        // second segment is an empty object; both are allowed.
        const LibyanMushafMap map = parseLibyanMushafMap(gz(R"({"meta": null, "extra": [1, 2], "ayahs": [
            {"surah": 2, "ayah": 1, "page": 2, "printed_surah": null, "canonical_ayahs": null, "regions": [
              {"page": 2, "segments": [{"polygon": [[1, 0, 7, "x"], [0.5, 1]], "kind": null}, {}]}]}]})"));
        // A null meta is accepted but leaves the map unverified, the same as a file without one.
        QVERIFY(!map.isVerified());
        const LibyanRegionSegment& s = map.find(2, 1)->regions.first().segments.first();
        QCOMPARE(s.polygon(), (QList<QPointF>{{1, 0}, {0.5, 1}}));
        QVERIFY(map.find(2, 1)->regions.first().segments.at(1).polygon().isEmpty());
    }

    void refusesBrokenStreams_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = gz(kGoodMap);
        // Cut in the middle of the compressed data, so the stream starts well and then breaks off.
        QTest::newRow("truncated gzip") << good.left(good.size() / 2);
        QTest::newRow("not gzip") << QByteArray(kGoodMap);
        QTest::newRow("empty") << QByteArray();
    }
    void refusesBrokenStreams()
    {
        QFETCH(QByteArray, bytes);
        bool threw = false;
        try {
            parseLibyanMushafMap(bytes);
        } catch (const std::exception&) {
            threw = true;
        }
        QVERIFY(threw);
    }

    // A fault or a file not marked verified: nothing is served, for the whole run.
    void servesNothingFromAnUnverifiedOrBrokenFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray unverified(kGoodMap);
        // replace() does nothing when the pattern is absent, so this text must match kGoodMap to
        // the letter, spaces included; otherwise the row would test a good file.
        unverified.replace("\"verified\": true, ", "");
        QTest::newRow("verified missing") << gz(unverified);
        QByteArray textSurah(kGoodMap);
        // The pattern occurs once in kGoodMap, in the entry 3:1, so one wrong value among good
        // entries must be enough to withhold the rest.
        textSurah.replace("\"surah\": 3,", "\"surah\": \"3\",");
        QTest::newRow("a surah given as text") << gz(textSurah);
        QTest::newRow("truncated gzip") << gz(kGoodMap).left(60);
    }
    void servesNothingFromAnUnverifiedOrBrokenFile()
    {
        QFETCH(QByteArray, bytes);
        // Shared and atomic because the loader runs on a worker thread while the test reads the
        // count.
        auto reads = std::make_shared<std::atomic<int>>(0);
        LibyanMushafGeometryRepository repo([bytes, reads] {
            ++*reads;
            return bytes;
        });
        QCOMPARE(await(repo.getAyah(2, 6)), std::nullopt);
        QCOMPARE(await(repo.getPageMetrics(4)), std::nullopt);
        QVERIFY(await(repo.listAyahsOnPage(4)).isEmpty());
        QVERIFY(await(repo.listAyahsInOrder()).isEmpty());
        QVERIFY(await(repo.listAyahsInSurah(2)).isEmpty());
        QCOMPARE(await(repo.pageRangeForSurah(2)), std::nullopt);
        QCOMPARE(await(repo.getDisplaySurahForPage(5)), std::nullopt);
        QCOMPARE(await(repo.surahInkExtentOnPage(2, 4)), std::nullopt);
        QCOMPARE(await(repo.inkBottomBeforeSurahOnPage(3, 5)), std::nullopt);
        QCOMPARE(await(repo.hitTest({0.5, 0.15}, 4)), std::nullopt);
        // Ten queries led to one read: a failed or unverified load is remembered and not tried
        // again.
        QCOMPARE(reads->load(), 1);
    }

    void aMissingAssetServesNothing()
    {
        // The loader's exception must stay inside the repository: callers get empty answers, and
        // map() gives an unverified map instead of throwing.
        LibyanMushafGeometryRepository repo([]() -> QByteArray { throw std::runtime_error("asset not found"); });
        QCOMPARE(await(repo.getAyah(2, 6)), std::nullopt);
        QVERIFY(!await(repo.map())->isVerified());
    }

    // A page patch replaces the mushaf asset source's bundle: the regions come through it.
    void readsTheRegionsThroughTheMushafAssetSource()
    {
        // Answers whatever key it is asked for with the good map and records the key, so the test
        // can check which asset was requested.
        struct PatchBundle final : MushafAssetBundle
        {
            QStringList asked;
            QFuture<QByteArray> load(const QString& key) override
            {
                asked << key;
                return QtFuture::makeReadyFuture(gz(kGoodMap));
            }
            void evict(const QString&) override {}
        };
        auto patch = std::make_shared<PatchBundle>();
        // Set before the repository is used, since this one has no loader of its own and reads
        // through the source.
        MushafAssetSource::setBundle(patch);
        LibyanMushafGeometryRepository repo;
        const QStringList keys = keysOf(await(repo.listAyahsOnPage(4)));
        // Put back before the comparisons: a failing QCOMPARE returns from the test at once and
        // would leave the patch in place for the tests after it.
        MushafAssetSource::setBundle(nullptr);
        QCOMPARE(keys, (QStringList{"2:6", "2:5", "2:7"}));
        QCOMPARE(patch->asked, QStringList{QString::fromLatin1(LibyanMushafGeometryRepository::kAssetKey)});
    }

    void answersFromAVerifiedMap()
    {
        auto reads = std::make_shared<std::atomic<int>>(0);
        LibyanMushafGeometryRepository repo([reads] {
            ++*reads;
            return gz(kGoodMap);
        });
        // Concurrent first calls share one load.
        QFuture<std::optional<LibyanAyahRegion>> first = repo.getAyah(2, 7);
        // These queries start before the first is awaited, so they can overlap its load; the read
        // count of 1 below shows that they shared it.
        QFuture<QList<LibyanAyahRegion>> onPage4 = repo.listAyahsOnPage(4);
        QFuture<std::optional<int>> display = repo.getDisplaySurahForPage(5);
        QCOMPARE(await(first)->startPage(), 5);
        // File order, once each, the later 2:6 in the first one's place; 2:7's marker sliver.
        QCOMPARE(keysOf(await(onPage4)), (QStringList{"2:6", "2:5", "2:7"}));
        // Surah 2 ends on page 5 and surah 3 begins there, and the one that begins is the one
        // displayed.
        QCOMPARE(await(display), std::optional<int>(3));
        QCOMPARE(reads->load(), 1);

        QCOMPARE(keysOf(await(repo.listAyahsOnPage(5))), (QStringList{"2:7", "3:1"}));
        QVERIFY(await(repo.listAyahsOnPage(99)).isEmpty());
        QCOMPARE(await(repo.getDisplaySurahForPage(4)), std::optional<int>(2));
        QCOMPARE(await(repo.getPageMetrics(5)), std::optional<LibyanPageMetrics>({5, 10, 14}));
        // Page 6 does carry a region of 3:1, but it has no metrics record, and none is made up for
        // it.
        QCOMPARE(await(repo.getPageMetrics(6)), std::nullopt);
        QCOMPARE(await(repo.getAyah(9, 9)), std::nullopt);

        const QList<LibyanAyahRegion> ordered = await(repo.listAyahsInOrder());
        // Sorted by surah and ayah, unlike the page lists, which follow the file and put 2:6
        // before 2:5.
        QCOMPARE(keysOf(ordered), (QStringList{"2:5", "2:6", "2:7", "3:1", "4:1"}));
        QCOMPARE(keysOf(await(repo.listAyahsInSurah(2))), (QStringList{"2:5", "2:6", "2:7"}));

        QCOMPARE(await(repo.pageRangeForSurah(2)), std::optional<LibyanPageRange>({4, 5}));
        // The touch area on page 6 extends the range of surah 3, although that same page gives it
        // no ink extent below.
        QCOMPARE(await(repo.pageRangeForSurah(3)), std::optional<LibyanPageRange>({5, 6}));
        QCOMPARE(await(repo.pageRangeForSurah(4)), std::nullopt); // entries, no regions
        QCOMPARE(await(repo.pageRangeForSurah(5)), std::nullopt);

        // Text and markers count; "hit" areas and other kinds do not.
        QCOMPARE(await(repo.surahInkExtentOnPage(2, 4)), std::optional<LibyanInkExtent>({0.1, 0.95}));
        // The "hit" segment of 2:7 lies at 0.05; if it counted, the top would be 0.05 instead of
        // 0.2.
        QCOMPARE(await(repo.surahInkExtentOnPage(2, 5)), std::optional<LibyanInkExtent>({0.2, 0.3}));
        // The "decoration" piece reaches down to 0.8, so a bottom of 0.7 shows that it was left
        // out.
        QCOMPARE(await(repo.surahInkExtentOnPage(3, 5)), std::optional<LibyanInkExtent>({0.6, 0.7}));
        QCOMPARE(await(repo.surahInkExtentOnPage(3, 6)), std::nullopt);
        // 0.3 is the lower edge of 2:7, the ink of the preceding surah on this page. Surah 2
        // itself has nothing before it there, hence the empty answer on the next line.
        QCOMPARE(await(repo.inkBottomBeforeSurahOnPage(3, 5)), std::optional<double>(0.3));
        QCOMPARE(await(repo.inkBottomBeforeSurahOnPage(2, 5)), std::nullopt);

        // This point lies inside the later polygon of 2:6, which ends at 0.25. The replaced one
        // ended at 0.2, and 0.02 is beyond the tolerance of 0.008.
        QCOMPARE(await(repo.hitTest({0.5, 0.22}, 4))->key(), QStringLiteral("2:6"));
        QCOMPARE(await(repo.hitTest({0.15, 0.47}, 4))->key(), QStringLiteral("2:5"));
        // A touch area answers a hit even on a page where the surah has no ink.
        QCOMPARE(await(repo.hitTest({0.5, 0.15}, 6))->key(), QStringLiteral("3:1"));
        QCOMPARE(await(repo.hitTest({0.5, 0.15}, 99)), std::nullopt);
        QCOMPARE(reads->load(), 1);
    }

    // The asset read from its text is the map its parsed tree gives, and the reading holds a
    // small part of the heap the tree did: the text and the map, not a block per point.
    void readsTheSampleAssetWithoutItsTree()
    {
        const QByteArray bytes = sampleAssetBytes();
        if (bytes.isEmpty())
            QSKIP("SQ_SAMPLE_ASSET_DIR does not hold the geometry asset");
        const QString name = QString::fromLatin1(LibyanMushafGeometryRepository::kAssetKey);
        const LibyanMushafMap streamed = parseLibyanMushafMap(bytes);
        QVERIFY(streamed.isVerified());
        // The tree serves as the reference, so a mismatch means the two readings have drifted
        // apart on real data.
        QVERIFY(sameMap(streamed, LibyanMushafMap::fromJson(JsonAsset::decode(name, bytes))));
#ifdef SQ_COUNTS_ALLOCATIONS
        const qint64 textPeak = peakHeapOf([&] { parseLibyanMushafMap(bytes); });
        const qint64 treePeak = peakHeapOf([&] { LibyanMushafMap::fromJson(JsonAsset::decode(name, bytes)); });
        // The inflated size is there for the printed report and takes no part in the check.
        const qint64 text = JsonAsset::inflate(name, bytes).size();
        qInfo("peak heap of the reading: %.1f MB from the text, %.1f MB through the tree (text %.1f MB)",
              textPeak / 1e6, treePeak / 1e6, text / 1e6);
        QVERIFY2(textPeak * 4 < treePeak, "the text reading should hold under a quarter of the tree's heap");
#endif
    }

    // Against the real asset: a hit test at the centre of every ayah's end marker names that
    // ayah, and every region's page lies in the print.
    void everyAyahIsFoundOnTheSampleAsset()
    {
        const QByteArray bytes = sampleAssetBytes();
        if (bytes.isEmpty())
            QSKIP("SQ_SAMPLE_ASSET_DIR does not hold the geometry asset");
        LibyanMushafGeometryRepository repo([bytes] { return bytes; });
        const QList<LibyanAyahRegion> all = await(repo.listAyahsInOrder());
        QVERIFY(await(repo.map())->isVerified());
        // A fixed total for the sample asset; it also stops the loop below from passing over an
        // empty list.
        QCOMPARE(all.size(), 6214);

        int checked = 0;
        // Misses are gathered instead of failing at the first, so one run shows how far a problem
        // reaches; the message lists up to twenty.
        QStringList misses;
        for (const LibyanAyahRegion& entry : all) {
            bool sawMarker = false;
            for (const LibyanPageRegion& region : entry.regions) {
                QVERIFY(region.page >= 1 && region.page <= 602);
                // All ayahs with a region on the page compete, including neighbours whose text may
                // surround the marker.
                const QList<LibyanAyahRegion> onPage = await(repo.listAyahsOnPage(region.page));
                for (const LibyanRegionSegment& segment : region.segments) {
                    if (segment.role() != LibyanRegionSegment::Role::Marker)
                        continue;
                    sawMarker = true;
                    // Calls the hit test directly on the page's list, with the centre of the
                    // marker's bounding box as the tapped point.
                    const LibyanAyahRegion* hit = hitTestLibyanAyahs(onPage, segment.bounds().center(), region.page);
                    ++checked;
                    if (!hit || hit->key() != entry.key())
                        misses.append(entry.key() + " -> " + (hit ? hit->key() : QStringLiteral("none")));
                }
            }
            // An entry without a marker would otherwise go through untested, so it is recorded as
            // a miss.
            if (!sawMarker)
                misses.append(entry.key() + ": no marker");
        }
        QVERIFY2(misses.isEmpty(), qPrintable(misses.mid(0, 20).join(", ")));
        // Every entry should bring at least one marker, and an ayah may have several, so the count
        // can exceed the number of entries.
        QVERIFY(checked >= all.size());
    }
};

// Runs without a GUI application; the .moc include after it is needed because the Q_OBJECT class
// is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestLibyanMushafGeometry)
#include "tst_libyan_mushaf_geometry.moc"
