// The page build over the 602 sample pages against the typesetter's layout record: every page
// builds, its text rows are the record's, each word unit holds its record word's contours with
// the record's ink box, the words of a printed line share a reflow line in page order, and the
// comb and baselines match the record's lines; the units come in reading order with one roundel
// per marker after its ayah's last word (where the ink map puts the roundel), one header per
// header line holding the surah's name and one basmala per basmala line. Two derived pages
// bring what the sample art lacks: a counter relabelled with the next word's entry, and a
// contour shared by two words. Surahs laid out at three zooms tile the scroll in sequence
// order, and a long surah's parts laid out alone are the same rows as inside the whole.

#include "data/mushaf_ink/mushaf_ink_repository.h"
#include "packages/mushaf_reflow/internal/reflow_analysis.h"
#include "packages/mushaf_reflow/reflow_layout.h"
#include "packages/mushaf_reflow/reflow_page.h"
#include "packages/mushaf_reflow/tests/reflow_sample_pages.h"
#include "packages/mushaf_share/ink_builder.h"

#include <QtConcurrent/QtConcurrentMap>
#include <QtCore/QThreadPool>
#include <QtTest/QTest>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace sq;
using sq::testing::LayoutItem;
using sq::testing::LayoutPage;
using sq::testing::ReflowSamplePages;

namespace {

constexpr double kPitch = 353;

// What one page reports. Any entry in `problems` fails the test, while `moved` and `bare` hold
// allowed exceptions that are only counted against a limit. Each check returns its own value, so
// the pages checked in parallel share no list.
struct PageCheck
{
    QStringList problems;
    // Contours the counter rule moved to the word whose letter encloses them (a mark of one
    // line in a loop of the line above), and lines too short for a writing band.
    QStringList moved;
    QStringList bare;
};

// Whether `row` lies inside a letter of the word (bounds within, start point inside).
bool insideLetterOf(const reflow::PageAnalysis& a, int row, int word)
{
    const MushafSubpath& s = a.text[row].sub;
    for (int g : a.primary[word] + a.secondary[word]) {
        const MushafSubpath& gs = a.text[g].sub;
        // A contour lies within its own bounds, so it must be ruled out as its own letter. The
        // bounds are compared first because they are cheap, but they are not enough: a mark can
        // sit in an empty corner of a letter's box, which only the outline test tells apart.
        if (g != row && gs.left <= s.left && gs.right >= s.right && gs.top <= s.top && gs.bottom >= s.bottom
            && a.textContains(g, s.startX, s.startY))
            return true;
    }
    return false;
}

// The units in reading order against the record's words, markers, header and basmala lines.
template <class Problem>
void checkUnits(const ReflowSamplePages& samples, int page, const ReflowPageRequest& request, const reflow::PageAnalysis& a,
                const ReflowPageGeom& geom, const LayoutPage& layout, Problem problem)
{
    QList<MushafWordKey> words;
    for (const LayoutItem& item : layout.items)
        if (item.kind == u"word")
            words.append({item.surah, item.ayah, item.word});
    // The record's items are not taken to be in reading order, so they are sorted by surah, ayah
    // and word. The units' own list is left as it comes, since its order is part of what is
    // tested.
    std::sort(words.begin(), words.end(), [](const MushafWordKey& x, const MushafWordKey& y) {
        return std::tie(x.surah, x.ayah, x.word) < std::tie(y.surah, y.ayah, y.word);
    });
    QList<MushafWordKey> listed;
    for (const ReflowUnitGeom& unit : geom.units)
        if (unit.kind == ReflowUnitKind::word)
            listed.append({unit.surah, unit.ayah, unit.word});
    // Comparing whole lists catches a missing, extra, repeated or misplaced word alike. The
    // message gives only the two counts, so equal numbers in it mean that the order or the keys
    // differ.
    if (listed != words)
        problem(QStringLiteral("%1 word units do not list the %2 record words in reading order").arg(listed.size()).arg(words.size()));

    // Roundels: one per marker, right after the last word of its ayah, on the ink map's bounds.
    const MushafInkRuns runs = MushafInkRepository::inkRunsFor(page, samples.regions().ayahsOnPage(page));
    const std::optional<MushafInkPayload> payload = buildInkPayload({page, request.svg, runs.regions, runs.ayahKeys});
    // Without a payload the map stays null, and each marker with a single roundel unit then
    // reports that the ink map has none. The lookup below tests the map before using it.
    const MushafInkMapPtr map = payload ? payload->toMap() : nullptr;
    // The markers are a flat list with six numbers each, of which the first two are surah and
    // ayah. The condition m + 5 < size stops before an incomplete group at the end.
    for (qsizetype m = 0; m + 5 < request.markers.size(); m += 6) {
        const int surah = int(request.markers[m]), ayah = int(request.markers[m + 1]);
        const QString name = QStringLiteral("roundel %1:%2").arg(surah).arg(ayah);
        // -1 stands for not found. If no word of the ayah is on this page, lastWord stays at -1,
        // and the check below then wants the roundel at unit 0, before everything else on the
        // page.
        int at = -1, count = 0, lastWord = -1;
        for (int u = 0; u < geom.units.size(); ++u) {
            const ReflowUnitGeom& unit = geom.units[u];
            if (unit.kind == ReflowUnitKind::roundel && unit.surah == surah && unit.ayah == ayah) {
                at = u;
                ++count;
            }
            if (unit.kind == ReflowUnitKind::word && unit.surah == surah && unit.ayah == ayah)
                lastWord = u;
        }
        // Leaving here for any count but one guarantees that `at` is a real index for what
        // follows. With none it would still be -1, and with two it would name only the later one.
        if (count != 1) {
            problem(name + QStringLiteral(": %1 units").arg(count));
            continue;
        }
        if (at != lastWord + 1)
            problem(name + QStringLiteral(" at %1, its ayah's last word at %2").arg(at).arg(lastWord));
        const std::optional<MushafInkRect> ink = map ? map->roundelBounds(map->indexOfAyah(surah, ayah)) : std::nullopt;
        const ReflowUnitGeom& r = geom.units[at];
        // The ink map gives its bounds as fractions of the page, so they are multiplied by the
        // page's width and height before the comparison. Each side may differ by up to 3 page
        // units.
        if (!ink) {
            problem(name + QStringLiteral(" has no roundel in the ink map"));
        } else if (std::abs(r.left - ink->left * a.width) > 3 || std::abs(r.right - ink->right * a.width) > 3
                   || std::abs(r.top - ink->top * a.height) > 3 || std::abs(r.bottom - ink->bottom * a.height) > 3) {
            problem(name + QStringLiteral(" bounds %1 %2 %3 %4, the ink map's %5 %6 %7 %8")
                               .arg(r.left).arg(r.top).arg(r.right).arg(r.bottom)
                               .arg(ink->left * a.width).arg(ink->top * a.height).arg(ink->right * a.width).arg(ink->bottom * a.height));
        }
    }

    // Headers and basmala: one unit per record line of that kind, holding its items' contours.
    auto unitsOf = [&](ReflowUnitKind kind) {
        QList<const ReflowUnitGeom*> out;
        for (const ReflowUnitGeom& unit : geom.units)
            if (unit.kind == kind)
                out.append(&unit);
        return out;
    };
    // Pairs each unit kind with the record's names for its line and its item. They differ for a
    // header, whose line is "header" but whose item is "surah_name".
    for (const auto& [kind, lineKind, itemKind] :
         {std::tuple{ReflowUnitKind::header, u"header"_qs, u"surah_name"_qs}, std::tuple{ReflowUnitKind::basmala, u"basmala"_qs, u"basmala"_qs}}) {
        const QList<const ReflowUnitGeom*> units = unitsOf(kind);
        int lines = 0;
        for (int l = 0; l < layout.lines.size(); ++l) {
            if (layout.lines[l].kind != lineKind)
                continue;
            ++lines;
            QList<qint32> contours;
            for (const LayoutItem& item : layout.items)
                if (item.kind == itemKind && item.line == l)
                    for (int c = item.firstContour; c < item.endContour; ++c)
                        contours.append(c);
            bool held = false;
            for (const ReflowUnitGeom* unit : units) {
                // A record line without contours starts out as not held; otherwise the empty loop
                // below would accept it for any unit. The unit may hold more than the listed
                // contours, since only their presence is asked for.
                bool all = !contours.isEmpty();
                for (qint32 c : contours)
                    all = all && unit->contours.contains(c);
                held = held || all;
            }
            if (!held)
                problem(QStringLiteral("%1 line %2: no unit holds its %3 contours").arg(lineKind).arg(l).arg(contours.size()));
        }
        // Also catches two record lines merged into one unit. That unit would hold the contours of
        // both and so pass the check above twice.
        if (units.size() != lines)
            problem(QStringLiteral("%1 %2 units for %3 record lines").arg(units.size()).arg(lineKind).arg(lines));
    }
}

// Runs on a pool thread and gathers what it finds as text instead of using the QVERIFY macros,
// which return from the function without a value. One run can thus report disagreements from many
// pages, each with its page number.
PageCheck checkPage(const ReflowSamplePages& samples, int page)
{
    PageCheck check;
    QStringList& problems = check.problems;
    auto problem = [&](const QString& what) { problems.append(QStringLiteral("page %1: %2").arg(page).arg(what)); };
    const ReflowPageRequest request = samples.request(page);
    std::optional<reflow::PageAnalysis> analysis;
    try {
        analysis = reflow::analyseReflowPage(request);
    } catch (const std::exception& e) {
        // An exception becomes an entry like any other disagreement, so one broken page does not
        // end the run over the rest.
        problem(QStringLiteral("throws %1").arg(QString::fromUtf8(e.what())));
        return check;
    }
    if (!analysis) {
        problem(QStringLiteral("does not build"));
        return check;
    }
    const reflow::PageAnalysis& a = *analysis;
    const ReflowPageGeomPtr geom = reflow::packReflowPage(a);
    const LayoutPage layout = samples.layout(page);
    // The record's contour numbers are used below as text row numbers. If the totals differ here,
    // the word mismatches that follow on the same page are probably only the consequence.
    if (a.textRows() != layout.textContours)
        problem(QStringLiteral("%1 text rows, the record has %2").arg(a.textRows()).arg(layout.textContours));
    // Allows 21.18 units either way, so about 331.8 to 374.2. Written as a negated <=, the test
    // also reports a pitch that is NaN, for which every comparison is false.
    if (!(std::abs(a.comb.pitch - kPitch) <= 0.06 * kPitch))
        problem(QStringLiteral("comb pitch %1").arg(a.comb.pitch));

    // The pointers go into geom->units, so they hold only as long as `geom` lives and its list is
    // not changed.
    QHash<MushafWordKey, const ReflowUnitGeom*> units;
    for (const ReflowUnitGeom& unit : geom->units)
        if (unit.kind == ReflowUnitKind::word)
            units.insert({unit.surah, unit.ayah, unit.word}, &unit);

    QHash<int, int> reflowLineOfRecordLine;
    QHash<int, double> recordBaselineOfReflowLine;
    for (const LayoutItem& item : layout.items) {
        if (item.kind != u"word")
            continue;
        const QString name = QStringLiteral("word %1:%2:%3 (line %4)").arg(item.surah).arg(item.ayah).arg(item.word).arg(item.line);
        const ReflowUnitGeom* unit = units.value({item.surah, item.ayah, item.word});
        if (!unit) {
            problem(name + QStringLiteral(" has no unit"));
            continue;
        }
        QList<qint32> expected;
        for (int c = item.firstContour; c < item.endContour; ++c)
            expected.append(c);
        // A sorted copy, as the comparison is about which contours the word holds, not about their
        // order in the unit.
        QList<qint32> got = unit->contours;
        std::sort(got.begin(), got.end());
        if (got != expected) {
            // Only a small contour inside one of this word's letters may have come in, and only
            // into a letter of another word may one have gone.
            bool explained = true;
            for (int row : got)
                if (!expected.contains(row)) {
                    explained = explained && insideLetterOf(a, row, unit->wordIndex);
                    // Noted only on the side that receives the contour, so one that changes words
                    // is counted once against the limit in the test, not twice.
                    check.moved.append(QStringLiteral("page %1 row %2 to %3").arg(page).arg(row).arg(name));
                }
            for (int row : expected)
                if (!got.contains(row)) {
                    bool elsewhere = false;
                    // A missing contour is accepted only if another word has it in its primary
                    // list and it lies inside one of that word's letters. A contour that no word
                    // holds therefore stays unexplained.
                    for (int w = 0; w < a.wordCount; ++w)
                        elsewhere = elsewhere || (w != unit->wordIndex && a.primary[w].contains(row) && insideLetterOf(a, row, w));
                    explained = explained && elsewhere;
                }
            if (!explained)
                problem(name + QStringLiteral(" holds %1 contours, the record [%2, %3)")
                                   .arg(got.size()).arg(item.firstContour).arg(item.endContour));
        }
        if (item.hasBox
            && (std::abs(unit->left - item.left) > 1 || std::abs(unit->top - item.top) > 1
                || std::abs(unit->right - item.right) > 1 || std::abs(unit->bottom - item.bottom) > 1))
            problem(name + QStringLiteral(" box %1 %2 %3 %4, the record %5 %6 %7 %8")
                               .arg(unit->left).arg(unit->top).arg(unit->right).arg(unit->bottom)
                               .arg(item.left).arg(item.top).arg(item.right).arg(item.bottom));
        // The first word met on a record line settles which reflow line that is, and the later
        // ones must agree. The record's baseline is stored under the reflow line at the same
        // moment, ready for the comparison below.
        const auto known = reflowLineOfRecordLine.constFind(item.line);
        if (known == reflowLineOfRecordLine.cend()) {
            reflowLineOfRecordLine.insert(item.line, unit->line);
            recordBaselineOfReflowLine.insert(unit->line, item.baseline);
        } else if (known.value() != unit->line) {
            problem(name + QStringLiteral(" on reflow line %1, its line's other words on %2").arg(unit->line).arg(known.value()));
        }
    }
    // A QHash gives its keys in no particular order, so they are sorted before neighbours are
    // compared. The reflow lines must then rise strictly: two record lines merged into one would
    // give equal numbers and be reported.
    QList<int> recordLines = reflowLineOfRecordLine.keys();
    std::sort(recordLines.begin(), recordLines.end());
    for (int i = 1; i < recordLines.size(); ++i)
        if (reflowLineOfRecordLine[recordLines[i]] <= reflowLineOfRecordLine[recordLines[i - 1]])
            problem(QStringLiteral("line %1 is not below line %2").arg(recordLines[i]).arg(recordLines[i - 1]));
    for (auto it = recordBaselineOfReflowLine.cbegin(); it != recordBaselineOfReflowLine.cend(); ++it) {
        // A word may carry a line number that does not exist, such as -1 for no line, and that
        // must not be used as an index into the baselines.
        if (!a.validLine(it.key())) {
            problem(QStringLiteral("reflow line %1 does not exist").arg(it.key()));
            continue;
        }
        const double baseline = a.baselines[it.key()];
        // The nearest place on the comb, worked out as origin plus a whole number of pitches. The
        // comparison after it is exact, so this expression has to give the same bits as the
        // analysis; with a different order of operations a line that kept its comb place would no
        // longer be recognised.
        const double snapped = std::round((a.linePositions[it.key()] - a.comb.origin) / a.comb.pitch) * a.comb.pitch + a.comb.origin;
        if (baseline == snapped) {
            // No scanline of the line's ink is half a pitch long: the line keeps its comb place.
            check.bare.append(QStringLiteral("page %1 line %2").arg(page).arg(it.key()));
            continue;
        }
        // A tenth of the pitch is about 35 units. As above, the negated form also reports NaN.
        if (!(std::abs(baseline - it.value()) <= 0.1 * a.comb.pitch))
            problem(QStringLiteral("reflow line %1 baseline %2, the record %3").arg(it.key()).arg(baseline).arg(it.value()));
    }
    checkUnits(samples, page, request, a, *geom, layout, problem);
    return check;
}

// Searches by the word's index on the page, counted from zero, and gives a pointer into `geom`, or
// nullptr if the word has no unit.
const ReflowUnitGeom* unitOfWord(const ReflowPageGeom& geom, int index)
{
    for (const ReflowUnitGeom& unit : geom.units)
        if (unit.kind == ReflowUnitKind::word && unit.wordIndex == index)
            return &unit;
    return nullptr;
}

// The leftmost edge among the rows, leaving out `except`, the contour about to be shared. With no
// other row it is infinity, which keeps both the comparison and the std::min at the call
// meaningful.
double leftOf(const reflow::PageAnalysis& a, const QList<qint32>& rows, int except)
{
    double least = std::numeric_limits<double>::infinity();
    for (int row : rows)
        if (row != except)
            least = std::min(least, a.text[row].sub.left);
    return least;
}

// With no rows this is minus infinity, so a neighbour without contours counts as lying left of
// everything.
double rightOf(const reflow::PageAnalysis& a, const QList<qint32>& rows)
{
    double most = -std::numeric_limits<double>::infinity();
    for (int row : rows)
        most = std::max(most, a.text[row].sub.right);
    return most;
}

} // namespace

class TestReflowSamplePages : public QObject
{
    Q_OBJECT

    std::optional<ReflowSamplePages> m_samples;

private slots:
    // Opens the samples once, before the tests. A skip in initTestCase skips all tests of the
    // class, which is why they dereference m_samples without asking.
    void initTestCase()
    {
        m_samples = ReflowSamplePages::open();
        if (!m_samples)
            QSKIP("sample assets not built: scripts/test builds them and sets SQ_SAMPLE_ASSET_DIR");
    }

    void everyPageAgreesWithTheLayoutRecord()
    {
        QList<int> pages;
        for (int page = 1; page <= ReflowSamplePages::kPages; ++page)
            pages << page;
        // Sets the limit on the global pool, so it holds for the rest of the process and not just
        // for this test.
        QThreadPool::globalInstance()->setMaxThreadCount(2);
        const ReflowSamplePages& samples = *m_samples;
        // Blocks until all pages are done, so the lambda may refer to the local `samples`. The
        // results come in the order of `pages`, whichever thread ends first, which keeps the list
        // of first disagreements the same from run to run.
        const QList<PageCheck> checks =
            QtConcurrent::blockingMapped(pages, [&samples](int page) { return checkPage(samples, page); });
        QStringList all, moved, bare;
        for (const PageCheck& check : checks) {
            all += check.problems;
            moved += check.moved;
            bare += check.bare;
        }
        // The sample art has a few marks in a loop of the line above (page 61, page 170) and a
        // line of two words (the end of Al-Kawthar on page 601); more means the rules changed.
        QVERIFY2(moved.size() <= 6, qPrintable(moved.join(u"; "_qs)));
        QVERIFY2(bare.size() <= 2, qPrintable(bare.join(u"; "_qs)));
        // This check comes last, and a failed QVERIFY2 leaves the test at once, so too many moved
        // or bare entries hide the list of disagreements. At most twelve of them are printed.
        QVERIFY2(all.isEmpty(), qPrintable(QStringLiteral("%1 disagreements, first: %2").arg(all.size()).arg(all.mid(0, 12).join(u"; "_qs))));
    }

    void surahsLayOutInSequenceAtEveryZoom_data()
    {
        QTest::addColumn<int>("surah");
        QTest::newRow("Al-Fatiha") << 1;
        QTest::newRow("Al-Baqarah") << 2;
        QTest::newRow("Al-Ikhlas") << 112;
        QTest::newRow("Al-Falaq") << 113;
        QTest::newRow("An-Nas") << 114;
    }
    void surahsLayOutInSequenceAtEveryZoom()
    {
        QFETCH(int, surah);
        const auto [pageNumbers, parts] = m_samples->pagesOfSurah(surah);
        QList<ReflowPageGeomPtr> pages;
        for (int p : pageNumbers)
            pages.append(buildReflowPage(m_samples->request(p)));
        const QList<ReflowItem> items = reflowSequence(surah, pages, parts);
        QVERIFY(!items.isEmpty());
        // A surah's sequence has to open with its header.
        QCOMPARE(items.first().geom().kind, ReflowUnitKind::header);
        for (double zoom : {1.0, 1.6, 3.0}) {
            const ReflowLayoutParams params = ReflowLayoutParams::forZoom(zoom);
            const QList<ReflowRow> rows = layoutReflow(items, params);
            // Index of the item that must be placed next. Each placed item has to be exactly that
            // one, and at the end the index must equal the number of items, which together rule
            // out a dropped, repeated or reordered item.
            int next = 0;
            // The scroll position of the current row's top, built up from the heights of the rows
            // before it. Baselines are relative to their row and are compared only after this is
            // added.
            double start = 0;
            // NaN means that there is no text row directly above to measure from. A row of another
            // kind sets it back to NaN, so the pitch rule applies only between neighbouring text
            // rows.
            double previousBaseline = std::numeric_limits<double>::quiet_NaN();
            for (int r = 0; r < rows.size(); ++r) {
                const ReflowRow& row = rows[r];
                QVERIFY2(std::isfinite(row.height) && row.height >= 1, qPrintable(QStringLiteral("zoom %1 row %2").arg(zoom).arg(r)));
                for (const ReflowPlaced& placed : row.placed) {
                    // Has to come before the comparisons: a layout that places an item too many
                    // would otherwise index past the list.
                    QVERIFY(next < items.size());
                    QCOMPARE(placed.item.page, items[next].page);
                    QCOMPARE(placed.item.unit, items[next].unit);
                    ++next;
                }
                for (const ReflowBox& b : row.boxes())
                    QVERIFY2(b.left >= -1e-6 && b.right <= params.width + 1e-6,
                             qPrintable(QStringLiteral("zoom %1 row %2: %3..%4").arg(zoom).arg(r).arg(b.left).arg(b.right)));
                if (row.kind == ReflowRowKind::text) {
                    const double baseline = start + row.baseline;
                    // The first row of a part is exempt, because a part is laid out without regard
                    // to the row before it. The other text rows must lie at least one pitch below
                    // the last, less a rounding margin of 1e-6.
                    if (!std::isnan(previousBaseline) && !row.placed.first().item.partStart)
                        QVERIFY(baseline - previousBaseline >= params.pitch - 1e-6);
                    previousBaseline = baseline;
                } else {
                    previousBaseline = std::numeric_limits<double>::quiet_NaN();
                }
                start += row.height;
            }
            QCOMPARE(next, items.size());
            if (parts.isEmpty())
                continue;
            // Each part alone: the same rows as inside the whole surah.
            QList<qsizetype> starts{0};
            for (qsizetype i = 0; i < items.size(); ++i)
                if (items[i].partStart)
                    starts.append(i);
            // Item 0 opens the first part without being flagged, and `parts` names only the later
            // openings, hence the one extra. Were item 0 flagged too, it would be listed twice and
            // this count would fail.
            QCOMPARE(starts.size(), qsizetype(parts.size()) + 1);
            qsizetype rowAt = 0;
            for (qsizetype p = 0; p < starts.size(); ++p) {
                const qsizetype end = p + 1 < starts.size() ? starts[p + 1] : items.size();
                const QList<ReflowRow> alone = layoutReflow(items.mid(starts[p], end - starts[p]), params);
                // QCOMPARE allows doubles a small relative difference, so the positions go through
                // a plain == instead. Anything carried over from one part into the next would show
                // here, even in the last digit.
                auto same = [](double x, double y) { return x == y; }; // to the last bit
                for (const ReflowRow& row : alone) {
                    const ReflowRow& whole = rows[rowAt];
                    // The increment sits inside the message, so this line must run exactly once
                    // per row, and only after `whole` has been taken from the old index. rowAt
                    // runs on across the parts and is not reset.
                    const QString where = QStringLiteral("zoom %1 row %2").arg(zoom).arg(rowAt++);
                    QCOMPARE(row.kind, whole.kind);
                    QVERIFY2(same(row.height, whole.height) && same(row.baseline, whole.baseline) && same(row.top, whole.top),
                             qPrintable(where));
                    QCOMPARE(row.placed.size(), whole.placed.size());
                    for (int i = 0; i < row.placed.size(); ++i)
                        QVERIFY2(same(row.placed[i].x, whole.placed[i].x) && same(row.placed[i].y, whole.placed[i].y)
                                     && same(row.placed[i].scale, whole.placed[i].scale),
                                 qPrintable(where));
                }
            }
            // The parts together must use up the rows of the whole surah, so rows left over at its
            // end are noticed too.
            QCOMPARE(rowAt, rows.size());
        }
    }

    void aRelabelledCounterReturnsToItsLetter()
    {
        for (int page = 3; page <= 40; ++page) {
            ReflowPageRequest request = m_samples->request(page);
            const reflow::PageAnalysis a = *reflow::analyseReflowPage(request);
            for (int w = 0; w + 1 < a.wordCount; ++w) {
                for (int i : a.primary[w]) {
                    const MushafSubpath& s = a.text[i].sub;
                    // Over half a pitch in either direction a contour is never moved, so such a
                    // one could not show the rule at work.
                    if (s.right - s.left > 176.5 || s.bottom - s.top > 176.5)
                        continue;
                    // The smallest contour of the page holding it must be a letter of the same word.
                    int holder = -1;
                    double area = 0;
                    // Searches all rows of the page and not just this word's, since the rule picks
                    // the smallest enclosing contour whoever owns it. Unowned and excluded
                    // contours are passed over as holders.
                    for (int g = 0; g < a.textRows(); ++g) {
                        const MushafSubpath& gs = a.text[g].sub;
                        if (g == i || request.owners[g] == 0 || request.owners[g] == 0xFFFF)
                            continue;
                        if (!(gs.left <= s.left && gs.right >= s.right && gs.top <= s.top && gs.bottom >= s.bottom))
                            continue;
                        const double ga = (gs.right - gs.left) * (gs.bottom - gs.top);
                        // The outline test costs the most, so it comes last and is reached only by
                        // contours smaller than the best so far.
                        if ((holder < 0 || ga < area) && a.textContains(g, s.startX, s.startY)) {
                            holder = g;
                            area = ga;
                        }
                    }
                    // The holder must be in the word's primary list, so that the relabelled
                    // counter has a letter of word w to return to.
                    if (holder < 0 || !a.primary[w].contains(holder))
                        continue;
                    // Owner entries count from one. For w = 4 the contour's own entry is 5, and 6
                    // names word 5.
                    request.owners[i] = quint16(w + 2); // the next word's entry
                    const ReflowPageGeomPtr geom = buildReflowPage(request);
                    QVERIFY(geom);
                    QVERIFY2(unitOfWord(*geom, w)->contours.contains(i), qPrintable(QStringLiteral("page %1 row %2").arg(page).arg(i)));
                    QVERIFY(!unitOfWord(*geom, w + 1)->contours.contains(i));
                    return;
                }
            }
        }
        // A search that matches nothing must not pass in silence, so running out of pages is a
        // failure.
        QFAIL("no sample word with a counter inside one of its letters");
    }

    void aSharedContourIsCutBetweenItsWords()
    {
        for (int page = 3; page <= 40; ++page) {
            ReflowPageRequest request = m_samples->request(page);
            const reflow::PageAnalysis a = *reflow::analyseReflowPage(request);
            for (int w = 0; w + 1 < a.wordCount; ++w) {
                // Both words must be on one line, and the first needs a second contour, so that it
                // still has ink of its own once one is shared.
                if (a.wordLine[size_t(w)] != a.wordLine[size_t(w + 1)] || a.primary[w].size() < 2)
                    continue;
                // The word's leftmost contour, shared with the word to its left.
                int shared = -1;
                for (int row : a.primary[w])
                    if (shared < 0 || a.text[row].sub.left < a.text[shared].sub.left)
                        shared = row;
                const MushafSubpath& s = a.text[shared].sub;
                const double otherLeft = leftOf(a, a.primary[w] + a.secondary[w], shared);
                const QList<qint32> neighbour = a.primary[w + 1] + a.secondary[w + 1];
                // The shared contour must be strictly the leftmost of its word, the neighbour must
                // lie wholly to its left, and it must be at least 40 wide. Only then are the first
                // word's left edge and the second word's right edge both set by the cut.
                if (!(otherLeft > s.left) || !(rightOf(a, neighbour) < s.left) || s.right - s.left < 40)
                    continue;
                // Halfway between the contour's left edge and the nearer of its right edge and the
                // next contour. With 1000, 1200 and 1100 this gives 1050, which stays left of the
                // word's other ink, so that ink cannot decide the word's left bound.
                const double x = (s.left + std::min(s.right, otherLeft)) / 2;
                // The polygon goes 50 units past the contour above, below and to the right, so
                // only its left side, at x, really divides it.
                const QList<double> polygon{x, s.top - 50, s.right + 50, s.top - 50, s.right + 50, s.bottom + 50, x, s.bottom + 50};
                // Excluding the contour takes it from word w, which leaves the cut as the only way
                // to it. The cut names its words counted from zero, unlike the owner entries.
                request.owners[shared] = 0xFFFF;
                request.cuts.append({shared, w, w + 1, polygon});
                const ReflowPageGeomPtr geom = buildReflowPage(request);
                QVERIFY(geom);
                const ReflowUnitGeom* first = unitOfWord(*geom, w);
                const ReflowUnitGeom* second = unitOfWord(*geom, w + 1);
                QCOMPARE(first->cuts.size(), 1);
                QCOMPARE(second->cuts.size(), 1);
                QVERIFY(first->cuts[0].first && !second->cuts[0].first);
                QCOMPARE(first->cuts[0].contour, shared);
                QCOMPARE(second->cuts[0].contour, shared);
                QCOMPARE(first->cuts[0].polygon, polygon);
                // What lies inside the shared contour is listed alike in both halves, and the loop
                // below makes sure that neither word holds it a second time as a contour of its
                // own.
                QCOMPARE(first->cuts[0].nested, second->cuts[0].nested);
                QVERIFY(!first->contours.contains(shared) && !second->contours.contains(shared));
                for (int row : first->cuts[0].nested)
                    QVERIFY(!first->contours.contains(row) && !second->contours.contains(row));
                QCOMPARE(first->left, x);
                QCOMPARE(second->right, x);
                return;
            }
        }
        QFAIL("no sample word to share a contour with its neighbour");
    }
};

QTEST_GUILESS_MAIN(TestReflowSamplePages)
#include "tst_reflow_sample_pages.moc"
