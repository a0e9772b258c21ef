// The reciters tab: the slot geometry of its layouts, the lines under a voice's name, the
// lifted tile's shadow, the playing mark, pull to refresh, and its state over a scripted
// download controller and an arrangement over a memory store.

#include "core/async/clock.h"
#include "core/platform/haptics.h"
#include "core/prefs/preference_store.h"
#include "features/quran_audio/arrangement/reciter_arrangement.h"
#include "features/quran_audio/testing/listening_doubles.h"
#include "features/quran_audio/testing/reciter_doubles.h"
#include "features/quran_shell/reciters/pull_to_refresh.h"
#include "features/quran_shell/reciters/quran_reciters_screen_state.h"
#include "features/quran_shell/reciters/reciters_tab_rules.h"

#include <QtCore/QPromise>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <cmath>

using namespace sq;
using namespace Qt::StringLiterals;

// The test tables carry the layout through Qt's metatype system. The macro specialises a global
// template, so it stands outside the anonymous namespace below.
Q_DECLARE_METATYPE(sq::ReciterLayout)

namespace {

// The id doubles as the reciter id and ends the Arabic name. The result has ayah timings and no
// list of available surahs; a test that wants an untimed or incomplete voice changes its copy.
Recitation voice(const QString& id, const QString& riwayah = u"رواية قالون عن نافع"_s)
{
    Recitation r;
    r.id = id;
    r.reciterId = id;
    r.arabicName = u"القارئ "_s + id;
    r.riwayah = riwayah;
    r.audioType = QuranAudioType::surahWithAyahTimestamps;
    r.timingReadId = 7;
    r.server = u"https://audio.example/"_s + id + u'/';
    return r;
}

QList<Recitation> voices(const QStringList& ids)
{
    QList<Recitation> list;
    for (const QString& id : ids)
        list << voice(id);
    return list;
}

// The tab over scripted ports: the voices [A..E] with B selected, an arrangement over a
// memory store that answers at once, no engine.
struct TabRig
{
    // Members are destroyed from the bottom up: the tab goes first, then the ports it was given,
    // and the store outlives the arrangement whose callback hands it out.
    ManualClock clock{2'000'000};
    MemoryPreferenceStore prefs;
    ReciterArrangement arrangement{clock, [this] { return QtFuture::makeReadyFuture<PreferenceStore*>(&prefs); }};
    testing::ScriptedReciterDownloads downloads;
    testing::ScriptedListeningEngine engine;
    std::unique_ptr<QuranRecitersScreenState> tab;

    TabRig()
    {
        downloads.voices = voices({u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s});
        downloads.selected = u"B"_s;
        tab = std::make_unique<QuranRecitersScreenState>(downloads, engine, arrangement);
        tab->setQuranSurahCount([] { return 114; });
    }
    // Spins the event loop until the arrangement has no pending operation, for up to two seconds.
    // Tests call it before reading the store, since a write may land after the call that caused it
    // has returned.
    void settle() { QTRY_COMPARE_WITH_TIMEOUT(arrangement.pendingOperations(), 0, 2000); }
    QStringList cellIds() const
    {
        QStringList ids;
        for (const QVariant& cell : tab->cells())
            ids << cell.toMap().value(u"id"_s).toString();
        return ids;
    }
};

} // namespace

// A slot ending in _data fills a table, and the slot it is named after then runs once for each
// row.
class TestRecitersTab : public QObject
{
    Q_OBJECT

private slots:
    // The rows sit on both sides of the widths 500 and 760, where the column count steps up, and
    // of a cell width of 130, where the tile turns compact. For example, 499 in two columns gives
    // cells of (499 - 14) / 2 = 242.5 and a height of 310.5.
    void gridGeometryOfEachLayout_data()
    {
        QTest::addColumn<ReciterLayout>("layout");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("gap");
        QTest::addColumn<double>("cellHeight");
        const auto two = ReciterLayout::twoColumns;
        const auto three = ReciterLayout::threeColumns;
        // Grid cells: (W − (n − 1)·k) / n wide, that plus 56·s + 12 high (46·s + 11 under 130).
        QTest::newRow("two at 499") << two << 499.0 << 1.0 << 2 << 14.0 << (499 - 14) / 2.0 + 68;
        QTest::newRow("two at 500") << two << 500.0 << 1.0 << 3 << 14.0 << (500 - 28) / 3.0 + 68;
        QTest::newRow("two at 760") << two << 760.0 << 1.0 << 4 << 14.0 << (760 - 42) / 4.0 + 68;
        QTest::newRow("three at 499") << three << 499.0 << 1.0 << 3 << 10.0 << (499 - 20) / 3.0 + 68;
        // (500 - 56) / 5 = 88.8 is under 130, so the compact block of 46 + 11 = 57 is added and
        // the tile is 145.8 high.
        QTest::newRow("three at 500") << three << 500.0 << 1.0 << 5 << 14.0 << (500 - 56) / 5.0 + 57;
        QTest::newRow("three at 760") << three << 760.0 << 1.0 << 6 << 14.0 << (760 - 70) / 6.0 + 57;
        // The width is worked back from the cell: 2 · 129.9 + 14 = 273.8. With the next row's 274
        // the cell is exactly 130 and gets the full block of 68.
        QTest::newRow("cell of 129.9") << two << 273.8 << 1.0 << 2 << 14.0 << 129.9 + 57;
        QTest::newRow("cell of 130") << two << 274.0 << 1.0 << 2 << 14.0 << 130.0 + 68;
        // The scale acts on the text block alone: 56 · 1.5 + 12 = 96, while the cell stays 130
        // wide.
        QTest::newRow("cell of 130 at 1.5") << two << 274.0 << 1.5 << 2 << 14.0 << 130.0 + 96;
        // Row layouts have one column and no cross gap. Their height doesn't grow in proportion to
        // the scale: at 1.5 a list row goes from 80 to 90, a names row from 64 to 86.
        QTest::newRow("list at 1") << ReciterLayout::list << 400.0 << 1.0 << 1 << 0.0 << 80.0;
        QTest::newRow("list at 1.5") << ReciterLayout::list << 400.0 << 1.5 << 1 << 0.0 << 90.0;
        QTest::newRow("names at 1") << ReciterLayout::names << 400.0 << 1.0 << 1 << 0.0 << 64.0;
        QTest::newRow("names at 1.5") << ReciterLayout::names << 400.0 << 1.5 << 1 << 0.0 << 86.0;
    }
    void gridGeometryOfEachLayout()
    {
        QFETCH(ReciterLayout, layout);
        QFETCH(double, width);
        QFETCH(double, scale);
        QFETCH(int, columns);
        QFETCH(double, gap);
        QFETCH(double, cellHeight);
        const ReciterSlotGeometry g = reciterGridGeometry(layout, width, scale);
        QCOMPARE(g.columns, columns);
        QCOMPARE(g.crossSpacing, gap);
        QVERIFY2(std::abs(g.cellHeight - cellHeight) < 1e-9, qPrintable(QString::number(g.cellHeight)));
        QCOMPARE(g.width, width);
        // Cells and gaps use up the whole width: for 499 in two columns, 242.5 + 1 · (242.5 + 14)
        // = 499. With one column the second term is zero and the cell is as wide as the grid.
        QCOMPARE(g.cellWidth + (columns - 1) * (g.cellWidth + gap), width);
        const bool rows = layout == ReciterLayout::list || layout == ReciterLayout::names;
        // Lines of tiles stand 4 further apart than columns do, so 18 for a gap of 14; list and
        // names rows have fixed distances.
        QCOMPARE(g.mainSpacing, rows ? (layout == ReciterLayout::list ? 10.0 : 8.0) : gap + 4);
        // The same inputs give an equal geometry with an equal hash.
        QCOMPARE(reciterGridGeometry(layout, width, scale), g);
        QCOMPARE(qHash(reciterGridGeometry(layout, width, scale)), qHash(g));
    }

    void compactCellsBelow130()
    {
        QVERIFY(isCompactReciterCell(129.9));
        QVERIFY(!isCompactReciterCell(130));
    }

    // A voice that lists only part of the surahs shows that count in all three forms; otherwise
    // the line joins the riwayah with a tag for its timing. An availability of 0 stands for a
    // voice that lists nothing, which isn't treated as incomplete.
    void subtitles_data()
    {
        QTest::addColumn<QString>("riwayah");
        QTest::addColumn<int>("available");
        QTest::addColumn<QString>("slug");
        QTest::addColumn<bool>("timed");
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("shortForm");
        QTest::addColumn<QString>("compact");
        const QString qalun = u"رواية قالون عن نافع"_s;
        QTest::newRow("incomplete: its surahs, whatever the tag")
            << qalun << 100 << u"slug"_s << true << u"100 من 114 سورة"_s << u"100 من 114 سورة"_s << u"100 من 114 سورة"_s;
        QTest::newRow("word timings win over ayah timings")
            << qalun << 0 << u"dore_x"_s << true << qalun + u" · كلمة بكلمة"_s << qalun + u" · كلمة بكلمة"_s
            << u"كلمة بكلمة"_s;
        QTest::newRow("ayah timings") << qalun << 0 << QString() << true << qalun + u" · آية بآية"_s
                                      << qalun + u" · آية بآية"_s << u"آية بآية"_s;
        // No timing means no tag, so the compact form falls back on the riwayah.
        QTest::newRow("surah only: the riwayah alone") << qalun << 0 << QString() << false << qalun << qalun << qalun;
        // The short form drops a riwayah that is just this one name and keeps the tag. When a dash
        // and a route follow the name, as in the next row, the route stays.
        QTest::newRow("qalun without a dash shortens to the tag")
            << u"قالون"_s << 0 << QString() << true << u"قالون · آية بآية"_s << u"آية بآية"_s << u"آية بآية"_s;
        QTest::newRow("qalun with a route keeps the route")
            << u"قالون - طريق أبي نشيط"_s << 0 << QString() << true << u"قالون - طريق أبي نشيط · آية بآية"_s
            << u"طريق أبي نشيط · آية بآية"_s << u"آية بآية"_s;
        // The outer spaces matter: the full form keeps them, which puts two spaces before the
        // separator dot, while the short form trims them.
        QTest::newRow("another riwayah is kept whole")
            << u"  ورش عن نافع - الأزرق "_s << 0 << QString() << true << u"  ورش عن نافع - الأزرق  · آية بآية"_s
            << u"ورش عن نافع - الأزرق · آية بآية"_s << u"آية بآية"_s;
    }
    void subtitles()
    {
        QFETCH(QString, riwayah);
        QFETCH(int, available);
        QFETCH(QString, slug);
        QFETCH(bool, timed);
        QFETCH(QString, full);
        QFETCH(QString, shortForm);
        QFETCH(QString, compact);
        Recitation r = voice(u"v"_s, riwayah);
        for (int s = 1; s <= available; ++s)
            r.availableSurahs << s;
        if (!slug.isEmpty())
            r.wordTimingSlug = slug;
        // voice() hands out a timed recitation, so both the audio type and the timing read have to
        // change to make it surah only.
        if (!timed) {
            r.audioType = QuranAudioType::surahOnly;
            r.timingReadId.reset();
        }
        QCOMPARE(reciterSubtitle(r), full);
        QCOMPARE(reciterSubtitle(r, false, true), shortForm);
        QCOMPARE(reciterSubtitle(r, true, true), compact);
    }

    // The lift is optional, and an invalid QVariant stands for none. The shadow grows in
    // proportion: half of alpha 0.28, offset 12 and blur 24 gives 0.14, 6 and 12. A lift of 0
    // gives no shadow at all, not one of zero size.
    void liftShadows_data()
    {
        QTest::addColumn<QVariant>("lift");
        QTest::addColumn<bool>("shadow");
        QTest::addColumn<double>("alpha");
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("blur");
        QTest::newRow("in place") << QVariant() << false << 0.0 << 0.0 << 0.0;
        QTest::newRow("not lifted yet") << QVariant(0.0) << false << 0.0 << 0.0 << 0.0;
        QTest::newRow("half") << QVariant(0.5) << true << 0.14 << 6.0 << 12.0;
        QTest::newRow("lifted") << QVariant(1.0) << true << 0.28 << 12.0 << 24.0;
    }
    void liftShadows()
    {
        QFETCH(QVariant, lift);
        QFETCH(bool, shadow);
        QFETCH(double, alpha);
        QFETCH(double, offset);
        QFETCH(double, blur);
        const std::optional<LiftShadow> s = liftShadow(lift.isValid() ? std::optional<double>(lift.toDouble()) : std::nullopt);
        QCOMPARE(s.has_value(), shadow);
        if (s)
            QCOMPARE(*s, (LiftShadow{alpha, offset, blur}));
    }

    // The mark needs a surah and a status other than idle, so a pause, the end of the queue or an
    // error leaves it in place. The last row shows that a missing surah alone is enough to clear
    // it.
    void playingMark_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("hasSurah");
        QTest::addColumn<bool>("marked");
        using S = QuranPlaybackStatus;
        QTest::newRow("playing") << int(S::playing) << true << true;
        QTest::newRow("paused keeps it") << int(S::paused) << true << true;
        QTest::newRow("completed keeps it") << int(S::completed) << true << true;
        QTest::newRow("failed keeps it") << int(S::error) << true << true;
        QTest::newRow("idle clears it") << int(S::idle) << true << false;
        QTest::newRow("no surah") << int(S::loading) << false << false;
    }
    void playingMark()
    {
        QFETCH(int, status);
        QFETCH(bool, hasSurah);
        QFETCH(bool, marked);
        QuranQueueSnapshot snapshot;
        snapshot.status = QuranPlaybackStatus(status);
        snapshot.voiceId = u"khalij"_s;
        if (hasSurah)
            snapshot.surahNumber = 18;
        QCOMPARE(playingReciterOf(snapshot), marked ? std::optional<QString>(u"khalij"_s) : std::nullopt);
    }

    // The bound is inclusive: 80 arms the pull, 79 doesn't. A refresh already running blocks even
    // a pull of 140.
    void pullArmsAfter80AndRefreshesOnRelease_data()
    {
        QTest::addColumn<double>("pulled");
        QTest::addColumn<bool>("refreshing");
        QTest::addColumn<bool>("asked");
        QTest::newRow("79") << 79.0 << false << false;
        QTest::newRow("80") << 80.0 << false << true;
        QTest::newRow("140") << 140.0 << false << true;
        QTest::newRow("while one runs") << 140.0 << true << false;
    }
    void pullArmsAfter80AndRefreshesOnRelease()
    {
        QFETCH(double, pulled);
        QFETCH(bool, refreshing);
        QFETCH(bool, asked);
        PullToRefresh pull;
        pull.setRefreshing(refreshing);
        QSignalSpy requests(&pull, &PullToRefresh::refreshRequested);
        pull.setDragging(true);
        pull.setOvershoot(pulled);
        QCOMPARE(pull.armed(), asked);
        pull.setDragging(false);
        QCOMPARE(requests.count(), asked ? 1 : 0);
        // A bounce past the top without a finger on the list asks nothing.
        pull.setOvershoot(120);
        pull.setOvershoot(0);
        QCOMPARE(requests.count(), asked ? 1 : 0);
    }

    // --- the state

    void tilesFollowTheControllersOrderAndMarks()
    {
        // The order, the selection and the names come from the scripted controller. The last
        // argument of setCatalog makes the subtitle say that the list is the saved one, and the
        // count stays.
        TabRig rig;
        QCOMPARE(rig.cellIds(), (QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s}));
        QVERIFY(rig.tab->cells().at(1).toMap().value(u"selected"_s).toBool());
        QVERIFY(!rig.tab->cells().at(0).toMap().value(u"selected"_s).toBool());
        QCOMPARE(rig.tab->collectionSubtitle(), u"5 قارئاً"_s);
        rig.downloads.setCatalog(false, std::nullopt, true);
        QCOMPARE(rig.tab->collectionSubtitle(), u"5 قارئاً · القائمة المحفوظة"_s);
        QCOMPARE(rig.tab->selectedName(), u"القارئ B"_s);
        QCOMPARE(rig.tab->selectedLine(), u"محملة 0 من 114 سورة"_s);
    }

    void reorderStoresTheMovedOrder()
    {
        TabRig rig;
        // The target index counts with the tile already taken out: A leaves index 0 and lands at
        // index 3, between D and E.
        rig.tab->reorder(0, 3);
        rig.settle();
        QCOMPARE(*rig.arrangement.order(), (QStringList{u"B"_s, u"C"_s, u"D"_s, u"A"_s, u"E"_s}));
        QCOMPARE(rig.prefs.getStringList(u"reciters_order"_s),
                 (QStringList{u"B"_s, u"C"_s, u"D"_s, u"A"_s, u"E"_s}));
        QVERIFY(rig.tab->resetOffered());
    }

    void undoAfterAResetRestoresTheOldOrder()
    {
        TabRig rig;
        QSignalSpy toasts(rig.tab.get(), &QuranRecitersScreenState::toastRequested);
        // Nothing is arranged yet, so there is nothing to undo and no toast.
        rig.tab->resetOrder();
        QCOMPARE(toasts.count(), 0);
        const QStringList saved{u"D"_s, u"A"_s, u"B"_s, u"C"_s, u"E"_s};
        rig.arrangement.setOrder(saved);
        // There is no settling after setOrder, so the reset has to work on the order just set even
        // if its write is still pending.
        rig.tab->resetOrder();
        rig.settle();
        QVERIFY(!rig.arrangement.hasOrder());
        QVERIFY(!rig.tab->resetOffered());
        QCOMPARE(toasts.count(), 1);
        QCOMPARE(toasts.at(0).at(0).toString(), u"عاد الترتيب الافتراضي"_s);
        QCOMPARE(toasts.at(0).at(2).toInt(), 5000);
        QCOMPARE(toasts.at(0).at(3).toString(), u"تراجع"_s);
        // The arrangement reports no order by now, so the five ids come from what was kept at the
        // reset; they go back to the store as well.
        rig.tab->undoReset();
        rig.settle();
        QCOMPARE(*rig.arrangement.order(), saved);
        QCOMPARE(rig.prefs.getStringList(u"reciters_order"_s), saved);
    }

    void choosingTheActiveLayoutStoresNothing()
    {
        TabRig rig;
        QSignalSpy writes(&rig.prefs, &PreferenceStore::changed);
        // With an empty store two columns is the active layout, so choosing it is no change.
        rig.tab->chooseLayout(int(ReciterLayout::twoColumns));
        rig.settle();
        QCOMPARE(writes.count(), 0);
        // 600 lies between the bounds 500 and 760, where the three-column layout shows 5 columns.
        rig.tab->setContentWidth(600);
        rig.tab->chooseLayout(int(ReciterLayout::threeColumns));
        rig.settle();
        QCOMPARE(rig.prefs.getString(u"reciters_layout"_s), u"three"_s);
        QCOMPARE(rig.tab->geometry().columns, 5);
    }

    void refreshRunsTheCatalogueThenEveryState_data()
    {
        QTest::addColumn<bool>("catalogueFails");
        QTest::addColumn<QStringList>("commands");
        QTest::newRow("catalogue refreshed") << false << QStringList{u"refreshCatalog"_s, u"refreshAll"_s};
        QTest::newRow("catalogue failed") << true << QStringList{u"refreshCatalog"_s};
    }
    void refreshRunsTheCatalogueThenEveryState()
    {
        QFETCH(bool, catalogueFails);
        QFETCH(QStringList, commands);
        TabRig rig;
        // The promise stays open until the test finishes it, which holds the catalogue refresh in
        // flight while the state is checked.
        auto answer = std::make_shared<QPromise<void>>();
        answer->start();
        rig.downloads.catalogRefresh = [answer] { return answer->future(); };
        rig.tab->refresh();
        QVERIFY(rig.tab->refreshing());
        QCOMPARE(rig.downloads.commands, QStringList{u"refreshCatalog"_s});
        // The exception has to be stored before finish(), after which the promise takes nothing
        // more. A failed catalogue still ends the refreshing state, but refreshAll isn't sent.
        if (catalogueFails)
            answer->setException(std::make_exception_ptr(QException()));
        answer->finish();
        QTRY_VERIFY(!rig.tab->refreshing());
        QCOMPARE(rig.downloads.commands, commands);
    }

    // With no voices, the tab counts as loading while a refresh runs or as long as no error is
    // known. In the second row the error is known, yet its text is held back until the refresh is
    // over.
    void catalogueStateWhenNothingIsOffered_data()
    {
        QTest::addColumn<bool>("refreshing");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("loading");
        QTest::newRow("no error known") << false << QString() << true;
        QTest::newRow("refreshing after an error") << true << u"تعذر"_s << true;
        QTest::newRow("failed") << false << u"تعذر"_s << false;
    }
    void catalogueStateWhenNothingIsOffered()
    {
        QFETCH(bool, refreshing);
        QFETCH(QString, error);
        QFETCH(bool, loading);
        TabRig rig;
        rig.downloads.setVoices({});
        rig.downloads.setCatalog(refreshing, error.isEmpty() ? std::nullopt : std::optional<QString>(error), false);
        QCOMPARE(rig.tab->count(), 0);
        QCOMPARE(rig.tab->catalogueLoading(), loading);
        QCOMPARE(rig.tab->catalogueMessage(), loading ? QString() : error);
    }

    void arrangingSwitchesOnlyOnAChange()
    {
        // The tab starts out not arranging, so the first call and the repeated one change nothing.
        TabRig rig;
        QSignalSpy changes(rig.tab.get(), &QuranRecitersScreenState::arrangingChanged);
        rig.tab->setArranging(false);
        rig.tab->setArranging(true);
        rig.tab->setArranging(true);
        QCOMPARE(changes.count(), 1);
    }
};

// Supplies main() with an application object, whose event loop the waiting checks need. The class
// is declared in a .cpp file, so its moc output is included below; without it the meta-object
// would be missing at link time.
QTEST_MAIN(TestRecitersTab)
#include "tst_reciters_tab.moc"
