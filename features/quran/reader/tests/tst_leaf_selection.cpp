// The leaf's selection over the sample pages: presses at zoom 1 and 2, held drags that paint
// word spans and turn into ayah ranges, the anchor, selection by key within four frames, the
// selected ayah's tokens, the pager's drift, late answers and the toasts of a press on paper.

#include "core/platform/haptics.h"
#include "data/mushaf_geometry/libyan_ayah_hit_test.h"
#include "features/quran/controller/ayah_range.h"
#include "features/quran/reader/leaf_page_cards.h"
#include "features/quran/reader/leaf_selection.h"
#include "features/quran/reader/tests/sample_pages.h"

#include <QtCore/QPromise>
#include <QtTest/QTest>

#include <deque>

using namespace sq;
using namespace sq::testing;

namespace {

// One leaf over a sample page: the ports answer from the page's regions and words; hit tests
// and verses may be held back.
struct Leaf
{
    // Read through the page port at each call, not handed over once at construction.
    int page = 0;
    QList<LibyanAyahRegion> regions;
    MushafWordIndexPtr words;
    // The image leaves margins of 10 on the left and right, 20 above and 40 below within the 620 ×
    // 960 leaf. So (2, 2) is on the leaf but off the image, while (12, 22) is just inside its
    // corner.
    QRectF image{10, 20, 600, 900};
    QSizeF size{620, 960};
    QMatrix4x4 zoom;
    AyahRangeSelection picks;
    QStringList toasts;
    QList<bool> selectionReports;
    // Callbacks queued by the afterFrame port. Nothing runs them until a test calls runFrame,
    // which gives the tests control over what happens before and after a frame.
    std::deque<std::function<void()>> frames;
    // Counted down by runFrame; the laidOut port answers true once it reaches zero, so the default
    // is a leaf laid out from the start.
    int framesUntilLaidOut = 0;
    // Set this before the press: the hitTest port looks at it when it is called, and answers
    // already given as ready futures are not affected.
    bool holdHits = false;
    QList<std::shared_ptr<QPromise<std::optional<LibyanAyahRegion>>>> heldHits;
    std::optional<LibyanAyahRegion> highlighted;
    // The cards a press opened: (surah, page) and the medallions' thumuns; the frame's
    // medallion area in scene coordinates.
    QList<std::pair<int, int>> surahCards;
    QList<int> divisionCards;
    std::optional<QRectF> medallionArea;
    // Declared last, so it is destroyed first, while the members its ports refer to still exist. A
    // test may also reset it early to stand for a leaf that has gone.
    std::unique_ptr<LeafSelection> selection;

    // The ports capture this, so a Leaf has to stay where it was built; a moved one would leave
    // them pointing at the old object. Without words the index is a null pointer, and localOfWord,
    // pointsBack and word must not be called.
    Leaf(SamplePages& sample, int onPage, bool withWords = true)
        : page(onPage)
        , regions(sample.regions(onPage))
        , words(withWords ? sample.index(onPage) : nullptr)
    {
        LeafSelection::Ports ports;
        ports.page = [this] { return page; };
        // The spelled-out return type keeps the reference. Without it the lambda would return a
        // copy, and the caller's reference would not be to this list, which a test may clear after
        // construction.
        ports.regions = [this]() -> const QList<LibyanAyahRegion>& { return regions; };
        ports.imageRect = [this] { return image; };
        ports.size = [this] { return size; };
        ports.zoom = [this] { return zoom; };
        ports.hitTest = [this](int p, QPointF point) {
            const LibyanAyahRegion* hit = hitTestLibyanAyahs(regions, point, p);
            // The region is copied out of the list, and a null hit becomes an empty optional, so a
            // held answer stays valid even if the regions change later.
            const std::optional<LibyanAyahRegion> answer = hit ? std::optional(*hit) : std::nullopt;
            if (!holdHits)
                return QtFuture::makeReadyFuture(answer);
            auto promise = std::make_shared<QPromise<std::optional<LibyanAyahRegion>>>();
            // The answer is worked out at the time of the press and stored, but the future does
            // not count as finished until releaseHits calls finish. What waits on it therefore
            // runs late, with the old result.
            promise->start();
            promise->addResult(answer);
            heldHits.append(promise);
            return promise->future();
        };
        // Every ayah gets the same short text, so these tests do not depend on the wording of a
        // verse.
        ports.verse = [](int surah, int ayah) {
            return QtFuture::makeReadyFuture(std::optional(VerseModel{surah, ayah, QStringLiteral("نص"), std::nullopt}));
        };
        ports.highlight = [this](const LibyanAyahRegion& r) { highlighted = r; };
        ports.clearHighlight = [this] { highlighted.reset(); };
        ports.range = [this] { return &picks; };
        ports.wordIndex = [this] { return QtFuture::makeReadyFuture(words); };
        ports.toast = [this](const ToastRequest& t) { toasts.append(t.message); };
        ports.selectionChanged = [this](bool active) { selectionReports.append(active); };
        ports.afterFrame = [this](std::function<void()> fn) { frames.push_back(std::move(fn)); };
        ports.laidOut = [this] { return framesUntilLaidOut <= 0; };
        // Answers nothing until a test sets medallionArea. The fixed thumn 9 is what the division
        // card list is later compared with.
        ports.medallionAt = [this](QPointF scene) -> std::optional<SdqMedallion> {
            if (!medallionArea || !medallionArea->contains(scene))
                return std::nullopt;
            SdqMedallion m;
            m.thumn = 9;
            return m;
        };
        // A medallion without a thumn would be recorded as 0, which a comparison with 9 would
        // catch.
        ports.openDivisionCard = [this](const SdqMedallion& m) { divisionCards << m.thumn.value_or(0); };
        // Just the height of the point is passed on, so a press anywhere across the band between
        // two surahs counts the same.
        ports.surahHeaderAt = [this](int p, QPointF n) {
            return QtFuture::makeReadyFuture(LeafPageCards::surahHeaderIn(regions, p, n.y()));
        };
        ports.openSurahCard = [this](int surah, int p) { surahCards.append({surah, p}); };
        selection = std::make_unique<LeafSelection>(ports);
    }

    // Plays one frame. The countdown comes before the callbacks, so with a count of 1 the
    // callbacks of this very frame already see the leaf as laid out.
    void runFrame()
    {
        --framesUntilLaidOut;
        // The queue is taken out before it is run. A callback that asks for another frame then
        // lands in the emptied queue and waits for the next runFrame, instead of growing the deque
        // while it is being walked.
        auto due = std::move(frames);
        // A moved-from deque is valid but its content is unspecified; clearing makes it surely
        // empty.
        frames.clear();
        for (auto& fn : due)
            fn();
    }
    void releaseHits()
    {
        // Each promise is finished before the list drops it, since a QPromise destroyed unfinished
        // cancels its future and the late answer would not arrive as a result.
        for (auto& promise : heldHits)
            promise->finish();
        heldHits.clear();
    }

    // The leaf point over the centre of a word (at the current zoom).
    QPointF localOfWord(int word) const
    {
        // Word bounds are fractions of the page image. A box centred on (0.5, 0.5) gives the scene
        // point (10 + 300, 20 + 450) = (310, 470).
        const MushafInkRect b = words->boundsOf(word);
        const QPointF scene(image.x() + (b.left + b.right) / 2 * image.width(),
                            image.y() + (b.top + b.bottom) / 2 * image.height());
        return zoom.map(scene);
    }
    // A word that the page finds under its own centre, in the ayah under that point.
    bool pointsBack(int word) const
    {
        // Neighbouring boxes may overlap, so the centre of a word can resolve to another word or
        // to another ayah's region. Tests press just those words for which the word index and the
        // ayah hit test agree.
        const MushafInkRect b = words->boundsOf(word);
        const QPointF n((b.left + b.right) / 2, (b.top + b.bottom) / 2);
        const LibyanAyahRegion* hit = hitTestLibyanAyahs(regions, n, page);
        const MushafWordKey& key = (*words)[word].key;
        return words->wordAt(n) == word && hit && hit->surah == key.surah && hit->ayah == key.ayah;
    }
    // The word index of (surah, ayah, position), when it points back at itself.
    std::optional<int> word(int surah, int ayah, int position) const
    {
        // Empty both for a word the page does not have and for one that fails pointsBack. Callers
        // that dereference the result directly rely on the ayah chosen in initTestCase.
        const auto index = words->indexOf(MushafWordKey{surah, ayah, position});
        return index && pointsBack(*index) ? index : std::nullopt;
    }
    // Presses and waits for the answer. It must not be used while holdHits is set, because the
    // future could not finish before the wait runs out.
    void open(QPointF local)
    {
        QFuture<void> done = selection->openAt(local + QPointF(100, 50), local);
        // A failure here returns from this helper, not from the calling test, which goes on to its
        // own checks.
        QVERIFY(QTest::qWaitFor([&] { return done.isFinished(); }));
        // Lets calls already queued on the event loop run before the caller looks at the state.
        QCoreApplication::processEvents();
    }
};

// Both ends are included: 3 to 5 gives 3, 4, 5. If from is greater than to, the list is empty.
QList<int> spanOf(int from, int to)
{
    QList<int> out;
    for (int i = from; i <= to; ++i)
        out << i;
    return out;
}

} // namespace

// Drives LeafSelection through a fresh Leaf in each test that needs one, so selections do not leak
// between tests. What they share is the loaded sample, the ayah picked once in initTestCase, and
// the click counter fed by the haptics sink. Functions ending in _data supply the rows that QtTest
// runs the test of the same name with.
class TestLeafSelection : public QObject
{
    Q_OBJECT

    SamplePages m_sample;
    // Runs on through all the tests without being reset, so a test compares it with a value noted
    // beforehand.
    int m_clicks = 0;
    // An ayah with at least seven words that point back, on a page of one surah's text.
    int m_page = 0;
    int m_surah = 0;
    int m_ayah = 0;

private slots:
    // QtTest runs this first. If it skips or fails, the test functions are not run, so they can
    // count on the sample and on the chosen ayah.
    void initTestCase()
    {
        if (!m_sample.load())
            QSKIP("sample assets not built: scripts/test builds them and sets SQ_SAMPLE_ASSET_DIR");
        // The sink is global and captures this object, so cleanupTestCase has to replace it before
        // the object goes. Other kinds of haptic are ignored.
        Haptics::setSink([this](HapticKind kind) {
            if (kind == HapticKind::SelectionClick)
                ++m_clicks;
        });
        // The dense pages of the second surah: the first ayah with words 3 to 7 and a next ayah.
        for (int page = 40; page <= 45 && !m_page; ++page) {
            Leaf leaf(m_sample, page);
            QVERIFY(leaf.words);
            for (int i = 0; i + 1 < leaf.regions.size() && !m_page; ++i) {
                const LibyanAyahRegion& r = leaf.regions.at(i);
                // Words 3 to 7 each have to point back at themselves, as the drag tests start at 3
                // and move to 5, 6 or 7.
                bool all = true;
                for (int p = 3; p <= 7; ++p)
                    all = all && leaf.word(r.surah, r.ayah, p);
                // The next ayah is looked up in the same surah. At a surah's end the lookup finds
                // no such word, so an ayah followed by another surah is passed over.
                if (all && leaf.word(r.surah, r.ayah + 1, 1)) {
                    m_page = page;
                    m_surah = r.surah;
                    m_ayah = r.ayah;
                }
            }
        }
        QVERIFY(m_page);
    }
    void cleanupTestCase() { Haptics::setSink({}); }

    void pressSelectsTheSameAyahAndWordAtAnyZoom_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QPointF>("shift");
        QTest::newRow("zoom 1") << 1.0 << QPointF();
        QTest::newRow("zoom 2") << 2.0 << QPointF(-300, -400);
        QTest::newRow("zoom 2 panned") << 2.0 << QPointF(-500, -900);
    }
    void pressSelectsTheSameAyahAndWordAtAnyZoom()
    {
        QFETCH(double, scale);
        QFETCH(QPointF, shift);
        Leaf leaf(m_sample, m_page);
        // QMatrix4x4 applies the later call to a point first, so the point is scaled and then
        // shifted. With scale 2 and shift (-300, -400), (310, 470) becomes (620, 940) and then
        // (320, 540). In the other order the shift would be doubled too.
        leaf.zoom.translate(shift.x(), shift.y());
        leaf.zoom.scale(scale);
        const int word = *leaf.word(m_surah, m_ayah, 4);
        leaf.open(leaf.localOfWord(word));
        QVERIFY(leaf.selection->active());
        QVERIFY(leaf.selection->trayOpen());
        QCOMPARE(leaf.selection->surah(), m_surah);
        QCOMPARE(leaf.selection->ayah(), m_ayah);
        // selectedWords holds indices into the page's words, while selectedWordPosition counts
        // within the ayah; hence the index here and 4 on the next line.
        QCOMPARE(leaf.selection->selectedWords(), QList<int>{word});
        QCOMPARE(leaf.selection->selectedWordPosition(), std::optional<int>(4));
        QCOMPARE(leaf.highlighted->ayah, m_ayah);
        // Exactly one report: a press must not announce the same selection twice.
        QCOMPARE(leaf.selectionReports, QList<bool>{true});
        QVERIFY(leaf.selection->anchorRect());
    }

    void holdDragPaintsWordSpans_data()
    {
        QTest::addColumn<QList<int>>("moves"); // word positions in the ayah
        QTest::addColumn<QList<int>>("lasts"); // the span's last position after each move
        QTest::addColumn<int>("clicks");
        // A click is expected for each change of the span, not for each move. From 3, moving to 7
        // and back to 5 changes it twice; staying on 3 changes nothing; moving to 6 twice changes
        // it once.
        QTest::newRow("3 to 7 to 5") << QList<int>{7, 5} << QList<int>{7, 5} << 2;
        QTest::newRow("staying on 3") << QList<int>{3, 3} << QList<int>{3, 3} << 0;
        QTest::newRow("3 to 6 twice") << QList<int>{6, 6} << QList<int>{6, 6} << 1;
    }
    void holdDragPaintsWordSpans()
    {
        QFETCH(QList<int>, moves);
        QFETCH(QList<int>, lasts);
        QFETCH(int, clicks);
        Leaf leaf(m_sample, m_page);
        const int start = *leaf.word(m_surah, m_ayah, 3);
        // The hold starts before the press is answered. That is what keeps the tray closed below;
        // the same press without a hold opens it.
        leaf.selection->startHold(leaf.localOfWord(start));
        leaf.open(leaf.localOfWord(start));
        QVERIFY(leaf.selection->active());
        QVERIFY(!leaf.selection->trayOpen()); // a hold keeps the tray closed until release
        QVERIFY(leaf.selection->wordInkShown());
        // Noted after the press, so a click made by the press itself would not be counted with the
        // moves.
        const int before = m_clicks;
        for (int i = 0; i < moves.size(); ++i) {
            leaf.selection->moveHold(leaf.localOfWord(*leaf.word(m_surah, m_ayah, moves[i])));
            // The span runs from the word where the hold began to the word under the finger, and
            // shrinks again when the finger comes back. Comparing with spanOf relies on the words
            // of an ayah having consecutive indices.
            QCOMPARE(leaf.selection->selectedWords(), spanOf(start, *leaf.word(m_surah, m_ayah, lasts[i])));
        }
        QCOMPARE(m_clicks - before, clicks);
        leaf.selection->endHold();
        QVERIFY(leaf.selection->trayOpen());
        QVERIFY(!leaf.selection->holding());
    }

    void holdIntoTheNextAyahBecomesARange_data()
    {
        QTest::addColumn<bool>("withWords");
        QTest::newRow("words") << true;
        // With no word index the drag has to find its way by the ayah regions.
        QTest::newRow("ayahs alone") << false;
    }
    void holdIntoTheNextAyahBecomesARange()
    {
        QFETCH(bool, withWords);
        // A second leaf that does have words supplies the points. Both share the page and the
        // image rectangle, so the points hold for the leaf without words as well.
        Leaf words(m_sample, m_page);
        const QPointF from = words.localOfWord(*words.word(m_surah, m_ayah, 3));
        const QPointF into = words.localOfWord(*words.word(m_surah, m_ayah + 1, 1));
        Leaf leaf(m_sample, m_page, withWords);
        leaf.selection->startHold(from);
        leaf.open(from);
        QVERIFY(leaf.selection->active());
        leaf.selection->moveHold(into);
        QVERIFY(!leaf.selection->active()); // the leaf's own selection goes
        QVERIFY(leaf.selection->rangeDrag());
        QVERIFY(leaf.picks.range());
        QCOMPARE(*leaf.picks.range(), (AyahRange{m_surah, m_ayah, m_ayah + 1}));
        // The handover to the range is reported as the end of the leaf's selection.
        QCOMPARE(leaf.selectionReports.last(), false);
        if (withWords)
            QVERIFY(leaf.selection->wordInkShown()); // the dragged words stay painted
        // Back into the first ayah: the range follows the finger.
        leaf.selection->moveHold(from);
        // Back on the starting ayah the range shrinks to that one ayah, but it stays a range and
        // does not turn back into a word selection.
        QCOMPARE(*leaf.picks.range(), (AyahRange{m_surah, m_ayah, m_ayah}));
        // Releasing after a range drag leaves the tray closed, unlike releasing after a word drag,
        // and the picked range is kept.
        leaf.selection->endHold();
        QVERIFY(!leaf.selection->trayOpen());
        QVERIFY(leaf.picks.range());
    }

    void holdNeverCrossesSurahs()
    {
        const int page = m_sample.twoSurahPage();
        QVERIFY(page);
        Leaf leaf(m_sample, page);
        QVERIFY(leaf.words);
        // The loop overwrites r with each region of the first surah, so it ends on that surah's
        // last region on the page.
        const LibyanAyahRegion last = [&] {
            LibyanAyahRegion r = leaf.regions.first();
            for (const auto& region : leaf.regions)
                if (region.surah == leaf.regions.first().surah)
                    r = region;
            return r;
        }();
        const LibyanAyahRegion next = leaf.regions.last();
        QVERIFY(next.surah != last.surah);
        QList<int> lastWords = leaf.words->wordsOfAyah(last.surah, last.ayah);
        QList<int> nextWords = leaf.words->wordsOfAyah(next.surah, next.ayah);
        // Words whose centre resolves elsewhere are dropped; pressing one of them could land in a
        // different ayah and test something else.
        lastWords.removeIf([&](int w) { return !leaf.pointsBack(w); });
        nextWords.removeIf([&](int w) { return !leaf.pointsBack(w); });
        QVERIFY(!lastWords.isEmpty() && !nextWords.isEmpty());
        leaf.selection->startHold(leaf.localOfWord(lastWords.first()));
        leaf.open(leaf.localOfWord(lastWords.first()));
        const QList<int> before = leaf.selection->selectedWords();
        leaf.selection->moveHold(leaf.localOfWord(nextWords.first()));
        QVERIFY(leaf.selection->active());
        // A move into another surah is ignored: the word selection stays as it was and no range
        // begins.
        QCOMPARE(leaf.selection->selectedWords(), before);
        QVERIFY(!leaf.picks.isActive());
    }

    void holdOnTheMarginDoesNothing()
    {
        Leaf leaf(m_sample, m_page);
        // (2, 2) lies outside the image, which begins at (10, 20). A hold that begins there takes
        // hold of nothing, so the later move onto a real word must not start a selection.
        leaf.selection->startHold(QPointF(2, 2));
        leaf.selection->moveHold(leaf.localOfWord(*leaf.word(m_surah, m_ayah, 3)));
        QVERIFY(!leaf.selection->active());
        QVERIFY(!leaf.picks.isActive());
    }

    void tapSwitchesTheWordOrDismisses()
    {
        Leaf leaf(m_sample, m_page);
        const int third = *leaf.word(m_surah, m_ayah, 3);
        const int fifth = *leaf.word(m_surah, m_ayah, 5);
        leaf.open(leaf.localOfWord(third));
        const int before = m_clicks;
        leaf.selection->tapWordWhileOpen(leaf.localOfWord(fifth));
        QCOMPARE(leaf.selection->selectedWords(), QList<int>{fifth});
        // Tapping the word that is already selected keeps it and gives no second click, so the two
        // taps together count 1.
        leaf.selection->tapWordWhileOpen(leaf.localOfWord(fifth));
        QCOMPARE(m_clicks - before, 1);
        QVERIFY(leaf.selection->active());
        // A word of another ayah closes the selection; it does not move it to that ayah.
        leaf.selection->tapWordWhileOpen(leaf.localOfWord(*leaf.word(m_surah, m_ayah + 1, 1)));
        QVERIFY(!leaf.selection->active());
        QVERIFY(!leaf.highlighted);
        QCOMPARE(leaf.selectionReports, (QList<bool>{true, false}));
    }

    void anchorOfTheSelection_data()
    {
        QTest::addColumn<QList<QRectF>>("lines");
        QTest::addColumn<QPointF>("press");
        QTest::addColumn<QRectF>("anchor");
        const QSizeF size(600, 900);
        // Without lines the anchor is a 52 × 52 square centred on the press: 100 - 26 = 74 on both
        // axes.
        QTest::newRow("no lines: the square") << QList<QRectF>{} << QPointF(100, 100) << QRectF(74, 74, 52, 52);
        // 100..300 × 400..420 grown by 10: 90..310 × 390..430, stretched to 64 high about 410.
        QTest::newRow("one line") << QList<QRectF>{QRectF(100, 400, 200, 20)} << QPointF(150, 410)
                                  << QRectF(90, 378, 220, 64);
        // The press at y 480 is 60 below the first line's bottom edge and 20 above the second
        // line's top, so the second is used. Grown it spans 490..530, and stretched to 64 about
        // 510 it starts at 478.
        QTest::newRow("the nearer of two lines")
            << QList<QRectF>{QRectF(100, 400, 200, 20), QRectF(100, 500, 200, 20)} << QPointF(150, 480)
            << QRectF(90, 478, 220, 64);
        // The cut comes after the stretch: 0..20 grows to -10..30, stretches to -22..42 about 10,
        // and loses the part above 0, leaving 42 of height.
        QTest::newRow("cut at the top") << QList<QRectF>{QRectF(100, 0, 200, 20)} << QPointF(150, 5)
                                        << QRectF(90, 0, 220, 42);
        // The grown line, -210..-170, is wholly above the leaf, so it falls back on the square
        // about the press: 150 - 26 = 124 and 30 - 26 = 4.
        QTest::newRow("outside the leaf: the square") << QList<QRectF>{QRectF(100, -200, 200, 20)}
                                                      << QPointF(150, 30) << QRectF(124, 4, 52, 52);
        Q_UNUSED(size);
    }
    void anchorOfTheSelection()
    {
        QFETCH(QList<QRectF>, lines);
        QFETCH(QPointF, press);
        QFETCH(QRectF, anchor);
        // A static call that takes all it needs as arguments, so no Leaf or sample page is
        // involved.
        const QRectF got = LeafSelection::anchorFor(lines, press, press, QSizeF(600, 900), LeafBodyTransform(), 0);
        QCOMPARE(got, anchor);
    }

    void selectByKeyWithinFourFrames_data()
    {
        QTest::addColumn<int>("framesUntilLaidOut");
        QTest::addColumn<bool>("selected");
        QTest::newRow("laid out") << 0 << true;
        QTest::newRow("after two frames") << 2 << true;
        // A count of 3 reaches zero in the third runFrame, before its callbacks, and is still in
        // time. A count of 4 reaches zero in the fourth, which is too late.
        QTest::newRow("after three frames") << 3 << true;
        QTest::newRow("after four frames: given up") << 4 << false;
    }
    void selectByKeyWithinFourFrames()
    {
        QFETCH(int, framesUntilLaidOut);
        QFETCH(bool, selected);
        Leaf leaf(m_sample, m_page);
        leaf.framesUntilLaidOut = framesUntilLaidOut;
        leaf.selection->selectAyahByKey(*leaf.selection->regionFor(m_surah, m_ayah));
        // Six frames are more than any row needs. In the last row the leaf is laid out by the
        // fourth, so the later ones show that giving up is final.
        for (int i = 0; i < 6; ++i)
            leaf.runFrame();
        QTest::qWait(0);
        QCoreApplication::processEvents();
        QCOMPARE(leaf.selection->active(), selected);
        if (selected) {
            QVERIFY(leaf.selection->trayOpen());
            // No word was pressed, so none is selected, yet the ayah still has lines to paint.
            QVERIFY(leaf.selection->selectedWords().isEmpty());
            QVERIFY(!leaf.selection->selectionLines().isEmpty());
        }
    }

    void tokensOfAnAyah_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("tokens");
        QTest::newRow("number dropped") << u"الله لا إله ١٢٣"_qs << QStringList{u"الله"_qs, u"لا"_qs, u"إله"_qs};
        // The double space must not leave an empty token between two words.
        QTest::newRow("hizb sign dropped") << u"۞ إن الله  يأمر ٥٨"_qs << QStringList{u"إن"_qs, u"الله"_qs, u"يأمر"_qs};
        QTest::newRow("western digits") << u"قل هو 1"_qs << QStringList{u"قل"_qs, u"هو"_qs};
        // A token is dropped when it is made of digits alone; a digit attached to letters stays
        // with its word.
        QTest::newRow("digits inside stay") << u"الم٣ ذلك"_qs << QStringList{u"الم٣"_qs, u"ذلك"_qs};
        QTest::newRow("blank") << u"   "_qs << QStringList{};
        // Splitting has to cover Unicode spaces, not just the plain one, or the three words would
        // come out as one token.
        QTest::newRow("no-break and thin spaces")
            << u"قل\u00A0هو\u2009الله ١"_qs << QStringList{u"قل"_qs, u"هو"_qs, u"الله"_qs};
    }
    void tokensOfAnAyah()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, tokens);
        QCOMPARE(LeafSelection::tokensOf(text), tokens);
    }

    void pagerDriftDismissesAfterTheFrame_data()
    {
        QTest::addColumn<QList<double>>("pages");
        QTest::addColumn<double>("drift");
        QTest::addColumn<bool>("dismissed");
        // Drift is the latest position less the first one reported: 4.5 - 4 = 0.5, and negative
        // when the pager moves the other way.
        QTest::newRow("half a page") << QList<double>{4, 4.5} << 0.5 << false;
        QTest::newRow("the other way") << QList<double>{4, 3.5} << -0.5 << false;
        // So close to the next page counts as having left: the selection goes and the drift
        // returns to zero.
        QTest::newRow("nearly a page") << QList<double>{4, 4.996} << 0.0 << true;
        // A remainder of 0.001 is treated as back in place, so the expected drift is exactly 0 and
        // the selection survives.
        QTest::newRow("sprung back") << QList<double>{4, 4.7, 4.001} << 0.0 << false;
        // The decision is made in the frame, from where the pager is by then. Passing 4.996 on the
        // way does not dismiss when the last report is 4.3.
        QTest::newRow("away and back before the frame") << QList<double>{4, 4.996, 4.3} << 0.3 << false;
    }
    void pagerDriftDismissesAfterTheFrame()
    {
        QFETCH(QList<double>, pages);
        QFETCH(double, drift);
        QFETCH(bool, dismissed);
        Leaf leaf(m_sample, m_page);
        leaf.open(leaf.localOfWord(*leaf.word(m_surah, m_ayah, 3)));
        for (double page : pages)
            leaf.selection->notePagerPage(page, false);
        leaf.runFrame();
        // Differences such as 4.3 - 4 are not exact in binary, hence the tolerance.
        QVERIFY(qAbs(leaf.selection->pagerDrift() - drift) < 1e-9);
        QCOMPARE(!leaf.selection->active(), dismissed);
    }

    void lateAnswersChangeNothing_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("dismissed") << u"dismiss"_qs;
        QTest::newRow("another page") << u"page"_qs;
        QTest::newRow("hold became a range") << u"range"_qs;
        QTest::newRow("leaf gone") << u"gone"_qs;
    }
    void lateAnswersChangeNothing()
    {
        QFETCH(QString, meanwhile);
        Leaf leaf(m_sample, m_page);
        leaf.holdHits = true;
        const QPointF at = leaf.localOfWord(*leaf.word(m_surah, m_ayah, 3));
        // The hold is needed by the range row, where moveHold turns it into a range before the
        // press has been answered.
        leaf.selection->startHold(at);
        // Called directly instead of through open(), which would wait for an answer that is held
        // back until releaseHits.
        QFuture<void> done = leaf.selection->openAt(at, at);
        if (meanwhile == u"dismiss")
            leaf.selection->dismiss();
        else if (meanwhile == u"page")
            leaf.selection->resetForPage();
        else if (meanwhile == u"range")
            leaf.selection->moveHold(leaf.localOfWord(*leaf.word(m_surah, m_ayah + 1, 1)));
        else
            leaf.selection.reset();
        // The answer arrives here, after the change. In the last row the selection is already
        // destroyed, so whatever waited for the answer must not touch it.
        leaf.releaseHits();
        QTest::qWait(0);
        QCoreApplication::processEvents();
        if (leaf.selection)
            QVERIFY(!leaf.selection->active());
        QVERIFY(!leaf.highlighted);
        // A report of false is allowed, as dismissing may send one; what must not appear is a
        // selection announced by the late answer.
        QVERIFY(!leaf.selectionReports.contains(true));
        Q_UNUSED(done);
    }

    void pressOnPaperToasts_data()
    {
        QTest::addColumn<bool>("regions");
        QTest::addColumn<QString>("toast");
        QTest::newRow("blank paper") << true << LeafSelection::blankPaperToast();
        QTest::newRow("no regions") << false << LeafSelection::noRegionsToast();
    }
    void pressOnPaperToasts()
    {
        QFETCH(bool, regions);
        QFETCH(QString, toast);
        Leaf leaf(m_sample, m_page);
        if (!regions)
            leaf.regions.clear();
        leaf.open(QPointF(12, 22)); // inside the image, in its corner's margin
        QCOMPARE(leaf.toasts, QStringList{toast});
        QVERIFY(!leaf.selection->active());
        // The second press must add no toast, so the count below stays at the 1 from the first
        // press.
        leaf.open(QPointF(2, 2)); // outside the image: nothing at all
        QCOMPARE(leaf.toasts.size(), 1);
    }

    // A press between the end of one surah and the next one's first line opens the next
    // surah's card; a press on a frame medallion opens its division card; neither selects.
    void pressOnAHeaderOrAMedallionOpensItsCard()
    {
        const int page = m_sample.twoSurahPage();
        QVERIFY(page);
        // No word index is given, so the cards must open without one.
        Leaf leaf(m_sample, page, false);
        const int next = leaf.regions.last().surah;
        const auto [bottom, top] = m_sample.surahGap(page);
        // The gap's edges are page fractions, so their middle is scaled to the image. Edges of 0.4
        // and 0.5, for example, would give 20 + 0.45 × 900 = 425.
        const QPointF band(leaf.image.x() + 0.5 * leaf.image.width(), leaf.image.y() + (top + bottom) / 2 * leaf.image.height());
        leaf.open(band);
        QCOMPARE(leaf.surahCards, (QList<std::pair<int, int>>{{next, page}}));
        QVERIFY(leaf.toasts.isEmpty());
        QVERIFY(!leaf.selection->active());

        const int clicks = m_clicks;
        // The area is centred on the point that has just opened the surah card, so both targets
        // match. The medallion has to win: the surah card count stays at 1.
        leaf.medallionArea = QRectF(band - QPointF(20, 20), QSizeF(40, 40));
        leaf.open(band);
        QCOMPARE(leaf.divisionCards, QList<int>{9});
        QCOMPARE(leaf.surahCards.size(), 1);
        QCOMPARE(m_clicks, clicks + 1);
        QVERIFY(!leaf.selection->active());
    }

    void rangeTapCompletesTheArmedRange_data()
    {
        QTest::addColumn<bool>("otherSurah");
        QTest::newRow("same surah") << false;
        QTest::newRow("another surah") << true;
    }
    void rangeTapCompletesTheArmedRange()
    {
        QFETCH(bool, otherSurah);
        const int page = m_sample.twoSurahPage();
        Leaf leaf(m_sample, page);
        const LibyanAyahRegion first = leaf.regions.first();
        const auto same = std::find_if(leaf.regions.cbegin() + 1, leaf.regions.cend(), [&](const auto& r) {
            return r.surah == first.surah && r.ayah != first.ayah;
        });
        QVERIFY(same != leaf.regions.cend());
        // The page's last region belongs to another surah than its first, which the next line
        // confirms for both rows.
        const LibyanAyahRegion target = otherSurah ? leaf.regions.last() : *same;
        QCOMPARE(target.surah != first.surah, otherSurah);
        // Arms the range with its first ayah, so that the tap below supplies the other end.
        leaf.picks.begin(first);
        QList<int> targetWords = leaf.words->wordsOfAyah(target.surah, target.ayah);
        targetWords.removeIf([&](int w) { return !leaf.pointsBack(w); });
        QFuture<bool> taken = leaf.selection->handleRangeTap(leaf.localOfWord(targetWords.first()));
        QVERIFY(QTest::qWaitFor([&] { return taken.isFinished(); }));
        // The tap is taken in both rows. One in another surah is still used up, but it brings a
        // toast and leaves the range armed for another try.
        QVERIFY(taken.result());
        QCOMPARE(leaf.picks.isArming(), otherSurah);
        QCOMPARE(leaf.toasts.contains(LeafSelection::crossSurahRangeToast()), otherSurah);
        if (!otherSurah)
            QVERIFY(!leaf.selection->handleRangeTap(QPointF(100, 100)).result()); // no longer arming
    }
};

QTEST_MAIN(TestLeafSelection)
#include "tst_leaf_selection.moc"
