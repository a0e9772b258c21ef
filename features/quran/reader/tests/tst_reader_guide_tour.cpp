/*
 * Fixes the list of steps that readerGuideTour builds from its settings: auto-scroll, continuous
 * reading, mouse or touch wording, the search pull and the tray mode. Each test builds tours for
 * chosen settings, picks a step by its target or its title, and compares its text, its gesture and
 * the keys attached to it. The tours are plain values, so no window or guide service takes part.
 * Titles and bodies are compared in Arabic as the user reads them, so a change of wording has to
 * be made here too.
 */
#include "features/quran/reader/reader_guide_tour.h"

#include <QtTest/QTest>

using namespace sq;

namespace {

// A copy: the tours the tests build are temporaries.
std::optional<GuideStep> find(const GuideTour& t, const QString& target)
{
    // The first match wins. The opening card has an empty target, so an empty name would find that
    // card; cards without a target are told apart by title instead.
    for (const GuideStep& s : t.steps)
        if (s.target == target)
            return s;
    return std::nullopt;
}

// Gives a position, which find() does not, so a test can look at the step that follows. The result
// is -1 when no step has the title.
int indexOfTitle(const GuideTour& t, const QString& title)
{
    for (int i = 0; i < t.steps.size(); ++i)
        if (t.steps[i].title == title)
            return i;
    return -1;
}

} // namespace

class TestReaderGuideTour : public QObject
{
    Q_OBJECT

private slots:
    void lengthsFollowTheWordingAndAutoScroll_data()
    {
        QTest::addColumn<bool>("desktop");
        QTest::addColumn<bool>("autoScroll");
        QTest::addColumn<int>("count");
        // Auto-scroll adds one step to either wording (23 to 24, 25 to 26). Touch has two more
        // than mouse, although the keyboard card and the reader.zoom step exist for the mouse
        // only. A step added to one wording changes only that wording's rows.
        QTest::newRow("mouse") << true << false << 23;
        QTest::newRow("mouse with auto-scroll") << true << true << 24;
        QTest::newRow("touch") << false << false << 25;
        QTest::newRow("touch with auto-scroll") << false << true << 26;
    }
    void lengthsFollowTheWordingAndAutoScroll()
    {
        QFETCH(bool, desktop);
        QFETCH(bool, autoScroll);
        QFETCH(int, count);
        // The arguments are auto-scroll, continuous reading, desktop and search pull, in this
        // order, with an optional tray mode after them; the bare booleans in the tests below
        // follow it.
        const GuideTour t = readerGuideTour(autoScroll, false, desktop, false);
        QCOMPARE(t.id, QStringLiteral("reader"));
        QCOMPARE(t.version, 1);
        QCOMPARE(t.steps.size(), count);
        QCOMPARE(t.steps.first().title, QStringLiteral("جولة في المصحف"));
        QCOMPARE(t.steps.last().title, QStringLiteral("هذا كل شيء"));
        // The opening, closing and keyboard cards have no target.
        for (const GuideStep& s : t.steps) {
            const bool centred = s.title == QStringLiteral("جولة في المصحف") || s.title == QStringLiteral("هذا كل شيء") ||
                                 s.title == QStringLiteral("من لوحة المفاتيح");
            // Compared both ways: these titles must have no target and the other steps must have
            // one. A new card without a target fails here until its title is added above.
            QCOMPARE(s.target.isEmpty(), centred);
        }
        QCOMPARE(indexOfTitle(t, QStringLiteral("من لوحة المفاتيح")) >= 0, desktop);
        QCOMPARE(find(t, QStringLiteral("shell.tabs")) .has_value(), !desktop);
        QCOMPARE(find(t, QStringLiteral("reader.zoom")) .has_value(), desktop);
    }

    // The gesture alone does not decide the state key: continuous touch reading has a gesture,
    // DragUp, but no key, while paged touch reading has both and the mouse neither.
    void pageTurningHintsAndWatchesOnlyForTouchInPagedReading()
    {
        const auto mouse = find(readerGuideTour(false, false, true, false), "reader.page");
        QCOMPARE(mouse->gesture, GuideGesture::None);
        QVERIFY(mouse->stateKey.isEmpty());
        QCOMPARE(mouse->spread, -24.0);
        QCOMPARE(mouse->before, QStringLiteral("reader.bars.hide"));
        QCOMPARE(mouse->title, QStringLiteral("اقلب الصفحات"));
        const auto touch = find(readerGuideTour(false, false, false, false), "reader.page");
        QCOMPARE(touch->gesture, GuideGesture::SwipeForward);
        QCOMPARE(touch->stateKey, QStringLiteral("reader.state"));
        const auto continuous = find(readerGuideTour(false, true, false, false), "reader.page");
        QCOMPARE(continuous->gesture, GuideGesture::DragUp);
        QVERIFY(continuous->stateKey.isEmpty());
        QCOMPARE(continuous->title, QStringLiteral("مرّر الصفحات"));
    }

    void withoutAutoScrollTheAyahStepFollowsTheZoomStep()
    {
        const GuideTour t = readerGuideTour(false, false, true, false);
        const int zoom = indexOfTitle(t, QStringLiteral("كبّر الصفحة"));
        // If the zoom title were not found, zoom would be -1 and this would look at step 0, the
        // opening card, whose empty target fails the comparison instead of passing by chance.
        QCOMPARE(t.steps[zoom + 1].target, QStringLiteral("reader.ayah"));
        QCOMPARE(t.steps[zoom].after, QStringLiteral("reader.zoom.reset"));
    }

    void autoScrollBodies_data()
    {
        QTest::addColumn<bool>("continuous");
        QTest::addColumn<bool>("desktop");
        QTest::addColumn<QString>("names");
        // The expected fragments say where the control is: the lower bar for touch, the side bar
        // for the mouse. In paged reading the text speaks of making the pages continuous.
        QTest::newRow("continuous touch") << true << false << QStringLiteral("وفي الشريط السفلي زرّه وسرعته.");
        QTest::newRow("continuous mouse") << true << true << QStringLiteral("في الشريط الجانبي");
        QTest::newRow("paged") << false << true << QStringLiteral("لتصير الصفحات متصلة");
    }
    void autoScrollBodies()
    {
        QFETCH(bool, continuous);
        QFETCH(bool, desktop);
        QFETCH(QString, names);
        // Auto-scroll is on in every row because the step looked up next belongs to it. The tour
        // is kept in a local since s refers into its steps.
        const GuideTour t = readerGuideTour(true, continuous, desktop, false);
        const GuideStep& s = t.steps[indexOfTitle(t, QStringLiteral("نقرتان للتمرير التلقائي"))];
        QVERIFY2(s.body.contains(names), qPrintable(s.body));
        QCOMPARE(s.gesture, GuideGesture::DoubleTap);
        QCOMPARE(s.after, QStringLiteral("reader.autoScroll.stop"));
    }

    // Compact is tried with the mouse wording and Full with the touch wording, so the two steps
    // differ in two settings at once. The compact body opens by naming eight tools, the full one
    // by telling the user to touch a line.
    void cardsFollowTheTrayMode()
    {
        const auto compact = find(readerGuideTour(false, false, true, false, ReaderTrayMode::Compact), "tray.cards");
        QVERIFY(compact->body.startsWith(QStringLiteral("في «دراسة الآية» ثماني أدوات")));
        QCOMPARE(compact->gesture, GuideGesture::Click);
        const auto full = find(readerGuideTour(false, false, false, false, ReaderTrayMode::Full), "tray.cards");
        QVERIFY(full->body.startsWith(QStringLiteral("المس سطرًا")));
        QCOMPARE(full->gesture, GuideGesture::SwipeSideways);
        QCOMPARE(full->before, QStringLiteral("reader.openSampleTray"));
        QCOMPARE(full->stateKey, QStringLiteral("tray.card"));
    }

    void searchPullAddsASentenceToTheTouchWordingOnly()
    {
        // Begins with a space and "or", since it continues a finished body; endsWith() therefore
        // checks its place as well as its presence.
        const QString pull = QStringLiteral(" أو اسحب من أعلى الصفحة إلى الأسفل لتفتح البحث.");
        QVERIFY(find(readerGuideTour(false, false, false, true), "reader.search")->body.endsWith(pull));
        QVERIFY(!find(readerGuideTour(false, false, false, false), "reader.search")->body.contains(pull));
        // The pull is switched on here, but the mouse wording must ignore it and name the keyboard
        // shortcut instead.
        const QString mouse = find(readerGuideTour(false, false, true, true), "reader.search")->body;
        QVERIFY(!mouse.contains(pull));
        QVERIFY(mouse.contains(QStringLiteral("Ctrl F")));
    }

    void verbsJoinTheChipTexts()
    {
        // Whole bodies are compared, so the spaces and punctuation where a verb is joined in are
        // covered: "click it" for the mouse, "touch" for a finger, and "with a touch" at the end
        // of the index text.
        QCOMPARE(find(readerGuideTour(false, false, true, false), "reader.surahChip")->body,
                 QStringLiteral("انقره لتفتح الفهرس على السور، وتنتقل إلى أي سورة."));
        QCOMPARE(find(readerGuideTour(false, false, false, false), "reader.pagePlate")->body,
                 QStringLiteral("المس رقم الصفحة لتفتح الفهرس على الأثمان، أو الحزب لتفتحه على الأحزاب."));
        QCOMPARE(find(readerGuideTour(false, false, false, false), "reader.index")->body,
                 QStringLiteral("السور والأجزاء والأحزاب والأثمان، والانتقال إلى أيّها بلمسة."));
    }

    void onlyTheSeveralAyahsStepEndsItsHintElsewhere()
    {
        // Touch with auto-scroll gives the longest list in the count table, so the loop passes
        // over as many steps as it can.
        const GuideTour t = readerGuideTour(true, false, false, true);
        for (const GuideStep& s : t.steps) {
            if (s.target == QStringLiteral("reader.ayahs")) {
                QCOMPARE(s.hintAt, QPointF(0.86, -0.72));
                // The end is the start with both signs reversed; the other steps share one common
                // end point.
                QCOMPARE(s.hintTo, QPointF(-0.86, 0.72));
                QCOMPARE(s.after, QStringLiteral("reader.clearPassage"));
            } else {
                QCOMPARE(s.hintTo, QPointF(-0.8, 0.8));
            }
        }
        QCOMPARE(find(t, "tray.highlighter")->isLive(), false);
        QCOMPARE(find(t, "reader.surahHeader")->isLive(), false);
        QCOMPARE(find(t, "reader.surahHeader")->spread, 2.0);
        QCOMPARE(find(t, "reader.ayah")->isLive(), true);
    }
};

QTEST_MAIN(TestReaderGuideTour)
#include "tst_reader_guide_tour.moc"
