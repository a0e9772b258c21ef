/*
 * Checks the settings screens through their state objects, with no QML loaded. A tap or a slider
 * move goes from the state object to a SettingsController, which changes its value at once and
 * writes it to an in-memory store later; so tests compare controller values directly but poll the
 * store with the QTRY macros. Preferences, NewBadges, StudyTextScale, the haptic sink and the
 * message handler are process-wide. This makes the order of the test slots matter, and the small
 * helper structs put the sink and the handler back when they go out of scope.
 */
#include "core/badges/app_new_features.h"
#include "core/badges/new_badges.h"
#include "core/numerals/hijri_date.h"
#include "core/platform/haptics.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"
#include "core/settings/platform_brightness.h"
#include "core/settings/settings_controller.h"
#include "core/settings/study_text_scale.h"
#include "features/settings/app_help_topics.h"
#include "features/settings/hijri_date_screen_state.h"
#include "features/settings/quran_settings_state.h"
#include "features/settings/settings_row_texts.h"
#include "features/settings/stepped_slider.h"
#include "features/settings/study_text_size_screen_state.h"

#include <QtCore/QDateTime>
#include <QtCore/QPromise>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <memory>
#include <stdexcept>

using namespace sq;
using namespace Qt::Literals::StringLiterals;
using Key = SettingsController::Key;

namespace {

// The future is already finished when returned, and it keeps its result after the promise is gone.
// It carries a bare pointer, so the store must outlive the controller that uses it.
QFuture<PreferenceStore*> ready(PreferenceStore* store)
{
    QPromise<PreferenceStore*> p;
    p.start();
    p.addResult(store);
    p.finish();
    return p.future();
}

// The error is stored in the future, so the open fails when the result is read and not when this
// function is called.
QFuture<PreferenceStore*> failingOpen()
{
    QPromise<PreferenceStore*> p;
    p.start();
    p.setException(std::make_exception_ptr(std::runtime_error("disk gone")));
    p.finish();
    return p.future();
}

// A loaded controller over its own store and registry.
struct Loaded
{
    // The values are what the store holds before the controller loads. The controller is declared
    // last because it uses the store and the registry, so it is also destroyed first. A failed
    // QTRY_VERIFY here marks the test as failed but returns only from this constructor; the test
    // body may still go on.
    explicit Loaded(PreferenceStore::Values values = {})
        : store(std::move(values))
        , controller([this] { return ready(&store); }, &registry)
    {
        controller.onInit();
        QTRY_VERIFY(controller.isReady());
    }
    MemoryPreferenceStore store;
    ServiceRegistry registry;
    SettingsController controller;
};

// Counts the selection clicks while it lives.
struct Clicks
{
    // There is one sink for the process, and it captures `this`. Keep one Clicks alive at a time,
    // since a second would replace the first and clear the sink for both. Each haptic counts,
    // whatever its kind.
    Clicks() { Haptics::setSink([this](HapticKind) { ++count; }); }
    ~Clicks() { Haptics::setSink({}); }
    int count = 0;
};

// Collects the debug lines while it lives.
QStringList* g_lines = nullptr;
// A message handler is a plain function pointer and cannot capture, so the target list is reached
// through g_lines.
void collect(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (g_lines)
        g_lines->append(message);
}
struct LogLines
{
    // The pointer is set before the handler goes in and cleared after it comes out, so collect()
    // has a live list throughout. Lines are kept here and not passed on to the previous handler,
    // so QTest does not see them meanwhile.
    LogLines() { g_lines = &lines; previous = qInstallMessageHandler(collect); }
    ~LogLines() { qInstallMessageHandler(previous); g_lines = nullptr; }
    QStringList lines;
    QtMessageHandler previous = nullptr;
};

} // namespace

class TestSettingsScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Must run before anything uses Preferences, so that the tests touch memory and not the
        // user's stored settings. textSizeScreenStepsTheSharedScale() reads its result back from
        // here.
        Preferences::installForTesting(std::make_unique<MemoryPreferenceStore>());
    }

    // First: the switch table below opens every feature.
    void newFeatureRowTapMarksItOpened()
    {
        NewBadges::instance()->requestLoad();
        ensureNewFeaturesRegistered();
        QTRY_VERIFY(NewBadges::instance()->isNew(u"reader.fullPageFrame"_s));
        Loaded loaded;
        QuranSettingsState state(&loaded.controller);
        SettingsSwitchRow* frame = state.row(u"reader_full_page_frame"_s);
        QCOMPARE(frame->newFeatureId(), u"reader.fullPageFrame"_s);
        // One tap has two effects: it marks the feature as opened and it flips the switch.
        frame->tap();
        QVERIFY(!NewBadges::instance()->isNew(u"reader.fullPageFrame"_s));
        QCOMPARE(loaded.controller.readerFullPageFrame(), true);
    }

    void switchRowWritesItsSetterAndKey_data()
    {
        QTest::addColumn<QString>("row");
        // One data row for each switch in the table, so a switch added there is covered without a
        // change here. The id serves as row name, lookup key and stored preference key.
        for (const SettingsSwitchSpec& spec : settingsSwitchRows())
            QTest::newRow(qPrintable(spec.id)) << spec.id;
    }
    void switchRowWritesItsSetterAndKey()
    {
        QFETCH(QString, row);
        // A dark theme so that the OLED row is enabled too.
        Loaded loaded({{u"theme_mode"_s, u"dark"_s}});
        QuranSettingsState state(&loaded.controller);
        SettingsSwitchRow* r = state.row(row);
        QVERIFY(r);
        const SettingsSwitchSpec* spec = settingsSwitchRow(row);
        QCOMPARE(SettingsController::preferenceKey(spec->key), row);
        // Defaults differ between switches, so the test works relative to the starting value and
        // does not assume on or off.
        const bool before = r->checked();
        QCOMPARE(before, loaded.controller.value(spec->key).toBool());

        QSignalSpy changed(r, &SettingsSwitchRow::changed);
        r->tap();
        QCOMPARE(r->checked(), !before);
        QCOMPARE(loaded.controller.value(spec->key).toBool(), !before);
        // The store is written after the controller has changed, hence the polling. getBool()
        // gives an optional, so a key that was not written fails the comparison as well as a wrong
        // value.
        QTRY_COMPARE(loaded.store.getBool(row), std::optional<bool>(!before));
        QVERIFY(changed.count() >= 1);

        // Going back must store the starting value itself; a key that was merely removed would not
        // match the optional holding `before`.
        r->setChecked(before);
        QTRY_COMPARE(loaded.store.getBool(row), std::optional<bool>(before));
        QCOMPARE(r->checked(), before);
    }

    void sectionsHoldTheirRowsInOrder()
    {
        Loaded loaded;
        QuranSettingsState state(&loaded.controller);
        // The lists are typed as QObject* and the cast is unchecked, so it holds only while they
        // contain nothing but SettingsSwitchRow.
        auto ids = [](const QList<QObject*>& rows) {
            QStringList list;
            for (QObject* r : rows)
                list << static_cast<SettingsSwitchRow*>(r)->rowId();
            return list;
        };
        QCOMPARE(ids(state.appearanceRows()), QStringList{u"dark_oled"_s});
        QCOMPARE(ids(state.readerRows()),
                 (QStringList{u"reader_auto_hide_controls"_s, u"reader_full_page_frame"_s, u"reader_gold_page_edge"_s,
                              u"reader_page_fold"_s, u"reader_return_card"_s, u"reader_page_chrome"_s,
                              u"reader_division_cue"_s, u"reader_sajda_cue"_s, u"reader_prayer_pill"_s,
                              u"reader_keep_awake"_s}));
        QCOMPARE(ids(state.numeralsRows()), QStringList{u"use_eastern_numerals"_s});
        QCOMPARE(state.row(u"reader_division_cue"_s)->islamicon(), u"rubElHizb"_s);
        QCOMPARE(state.row(u"reader_sajda_cue"_s)->islamicon(), u"placeOfSajdah"_s);
    }

    void oledRowFollowsTheDarkness_data()
    {
        QTest::addColumn<bool>("appDark");
        QTest::addColumn<bool>("paletteDark");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("subtitle");
        // Either kind of darkness enables the row. When both are dark, the text for the app theme
        // wins over the one for the page palette.
        QTest::newRow("dark theme") << true << true << true << u"خلفية سوداء للقوائم والإعدادات على OLED."_s;
        QTest::newRow("dark palette only") << false << true << true << u"فعّله من إعدادات القارئ لصفحة المصحف."_s;
        QTest::newRow("light both") << false << false << false << u"يُفعَّل مع النمط أو لون الصفحة الداكن."_s;
    }
    void oledRowFollowsTheDarkness()
    {
        QFETCH(bool, appDark);
        QFETCH(bool, paletteDark);
        QFETCH(bool, enabled);
        QFETCH(QString, subtitle);
        QCOMPARE(SettingsRowTexts::oledEnabled(appDark, paletteDark), enabled);
        QCOMPARE(SettingsRowTexts::oledSubtitle(appDark, paletteDark), subtitle);
    }

    void oledRowIsInertWithLightThemeAndPalette()
    {
        // Only the theme is set; the test relies on the default page palette being light.
        Loaded loaded({{u"theme_mode"_s, u"light"_s}});
        QuranSettingsState state(&loaded.controller);
        SettingsSwitchRow* oled = state.row(u"dark_oled"_s);
        QVERIFY(!oled->enabled());
        QCOMPARE(oled->subtitle(), u"يُفعَّل مع النمط أو لون الصفحة الداكن."_s);
        // Both ways of changing the switch must be ignored while it is disabled. The store check
        // below also rules out a write of false, which the controller's value alone would not
        // reveal.
        oled->tap();
        oled->setChecked(true);
        QCOMPARE(loaded.controller.darkOled(), false);
        QVERIFY(!loaded.store.contains(u"dark_oled"_s));

        // A dark theme enables it at once.
        loaded.controller.setThemeMode(u"dark"_s);
        // Checked without polling: the row has to follow the theme within the setThemeMode() call.
        QVERIFY(oled->enabled());
        QCOMPARE(oled->subtitle(), u"خلفية سوداء للقوائم والإعدادات على OLED."_s);
        oled->tap();
        QCOMPARE(loaded.controller.darkOled(), true);
    }

    void foldSubtitleFollowsTheGoldEdge()
    {
        Loaded loaded;
        QuranSettingsState state(&loaded.controller);
        SettingsSwitchRow* fold = state.row(u"reader_page_fold"_s);
        // The starting point is the gold edge switched on, its default. The fold's subtitle
        // depends on that other switch, so tapping the edge row must change the fold's text and
        // notify exactly once, though the fold's own value stays the same.
        QVERIFY(loaded.controller.readerGoldPageEdge());
        QCOMPARE(fold->subtitle(), u"خط خفيف عند كعب الصفحة."_s);
        QSignalSpy changed(fold, &SettingsSwitchRow::changed);
        state.row(u"reader_gold_page_edge"_s)->tap();
        QCOMPARE(fold->subtitle(), u"خط خفيف على طرف الصفحة وعند كعبها."_s);
        QCOMPARE(changed.count(), 1);
    }

    void switchSubtitlesFollowTheirValue_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("on");
        QTest::addColumn<QString>("off");
        QTest::newRow("keep awake") << u"reader_keep_awake"_s << u"لا تنطفئ الشاشة ما دام المصحف أمامك."_s
                                    << u"تنطفئ الشاشة حسب إعدادات الجهاز."_s;
        QTest::newRow("eastern numerals") << u"use_eastern_numerals"_s << u"تظهر الأرقام بصيغة ١٢٣."_s
                                          << u"تظهر الأرقام بصيغة 123."_s;
    }
    void switchSubtitlesFollowTheirValue()
    {
        QFETCH(QString, row);
        QFETCH(QString, on);
        QFETCH(QString, off);
        Loaded loaded;
        QuranSettingsState state(&loaded.controller);
        SettingsSwitchRow* r = state.row(row);
        // Setting both values in turn makes the test independent of which one is the default.
        r->setChecked(true);
        QCOMPARE(r->subtitle(), on);
        r->setChecked(false);
        QCOMPARE(r->subtitle(), off);
    }

    void failedWritesAreLogged()
    {
        ServiceRegistry registry;
        SettingsController controller(&failingOpen, &registry);
        {
            // Has to be announced before onInit(), which starts the failing load. QTest also fails
            // the test if the warning does not appear. The controller must still become ready,
            // with its defaults, so that the screens work without a store.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^settings: load failed"));
            controller.onInit();
            QTRY_VERIFY(controller.isReady());
        }
        QuranSettingsState state(&controller);
        // Installed only now because it takes messages away from QTest, which had to see the load
        // warning.
        LogLines log;
        state.row(u"reader_page_fold"_s)->tap();
        // The row shows the value although it was not stored.
        QCOMPARE(state.row(u"reader_page_fold"_s)->checked(), false);
        QTRY_VERIFY(log.lines.filter(QRegularExpression("^settings: reader_page_fold not stored: .+")).size() == 1);

        HijriDateScreenState hijri(&controller);
        // 1.2 rounds to step 1. The value is kept in the controller although the write fails, as
        // with the switch above, and the logged line names the key.
        hijri.slider()->move(1.2);
        QCOMPARE(hijri.correction(), 1);
        QTRY_VERIFY(log.lines.filter(QRegularExpression("^settings: hijri_correction not stored: .+")).size() == 1);
    }

    void sliderWritesOnlyWhenTheStepChanges_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QList<double>>("moves");
        QTest::addColumn<QList<int>>("writes");
        QTest::newRow("within a step") << -2 << 2 << 0 << QList<double>{0.1, 0.4, -0.3, -0.49} << QList<int>{};
        // Traced with rounding to the nearest step from -2: -1.8 stays at -2, -1.4 gives -1 and is
        // written, -1.0 and -1.3 stay there, -1.6 gives -2 and is written, and -2.0 changes
        // nothing.
        QTest::newRow("-2 to -1 and back") << -2 << 2 << -2 << QList<double>{-1.8, -1.4, -1.0, -1.3, -1.6, -2.0}
                                           << QList<int>{-1, -2};
        QTest::newRow("three stops") << 0 << 8 << 2 << QList<double>{2.3, 2.6, 3.4, 3.6, 4.7, 5.0} << QList<int>{3, 4, 5};
        // From 1: 1.7 gives 2 and is written, 2.6 and 3.9 are held at the upper end 2 and write
        // nothing, and -7.0 is held at the lower end -2 and written.
        QTest::newRow("clamped") << -2 << 2 << 1 << QList<double>{1.7, 2.6, 3.9, -7.0} << QList<int>{2, -2};
    }
    void sliderWritesOnlyWhenTheStepChanges()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, stored);
        QFETCH(QList<double>, moves);
        QFETCH(QList<int>, writes);
        Clicks clicks;
        QList<int> written;
        // The two callbacks act as the setting behind the slider, so the writer must update what
        // the reader returns. QFETCH makes `stored` a local copy, so assigning to it leaves the
        // data table alone.
        SteppedSlider slider(from, to, [&] { return stored; }, [&](int step) {
            written << step;
            stored = step;
        });
        for (double v : moves) {
            slider.move(v);
            QVERIFY(slider.dragging());
            // While dragging, the value is the raw position held within the range, not the rounded
            // step, so the thumb can follow the finger.
            QCOMPARE(slider.value(), std::clamp(v, double(from), double(to)));
        }
        QCOMPARE(written, writes);
        QCOMPARE(clicks.count, writes.size());
        slider.release();
        QVERIFY(!slider.dragging());
        // On release the value falls back to the stored step: in "within a step" it goes from
        // -0.49 to 0.
        QCOMPARE(slider.value(), double(stored));
    }

    void hijriScreenFollowsTheCorrection()
    {
        Loaded loaded;
        HijriDateScreenState hijri(&loaded.controller);
        // Both state objects share one controller. The correction is written through the first,
        // and the settings row of the second has to follow.
        QuranSettingsState settings(&loaded.controller);
        QCOMPARE(hijri.correctionLabel(), u"دون تعديل"_s);
        QCOMPARE(hijri.slider()->value(), 0.0);
        QSignalSpy rowChanged(&settings, &QuranSettingsState::hijriChanged);
        Clicks clicks;
        // 0.7 rounds to 1, which is one changed step and so one click.
        hijri.slider()->move(0.7);
        QCOMPARE(clicks.count, 1);
        QCOMPARE(loaded.controller.hijriCorrection(), 1);
        QCOMPARE(hijri.correctionLabel(), u"يوم واحد بعد التقويم"_s);
        QCOMPARE(hijri.dateLabel(), HijriDate::label(QDateTime::currentDateTime(), 1, false));
        QCOMPARE(settings.hijriSubtitle(), u"معدَّل: يوم واحد بعد التقويم."_s);
        QVERIFY(rowChanged.count() >= 1);
        QTRY_COMPARE(loaded.store.getInt(u"hijri_correction"_s), std::optional<qint64>(1));
        hijri.slider()->move(-2.2);
        QCOMPARE(settings.hijriSubtitle(), u"معدَّل: يومان قبل التقويم."_s);
        hijri.slider()->release();
        QCOMPARE(hijri.slider()->value(), -2.0);
        // No release follows: the subtitle follows the step during the drag already.
        hijri.slider()->move(0);
        QCOMPARE(settings.hijriSubtitle(), u"بحسب التقويم. عدّله إن خالف رؤية الهلال في بلدك."_s);
    }

    void percentagesGoThroughTheNumerals_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("eastern");
        QTest::addColumn<QString>("percent");
        QTest::newRow("1.0") << 1.0 << false << u"100"_s;
        QTest::newRow("1.08 eastern") << 1.08 << true << u"١٠٨"_s;
        QTest::newRow("0.86") << 0.86 << false << u"86"_s;
        QTest::newRow("1.5 eastern") << 1.5 << true << u"١٥٠"_s;
    }
    void percentagesGoThroughTheNumerals()
    {
        QFETCH(double, scale);
        QFETCH(bool, eastern);
        QFETCH(QString, percent);
        QCOMPARE(SettingsRowTexts::scalePercent(scale, eastern), percent);
        // The subtitle is the same percentage followed by fixed text, so the choice of numerals
        // must reach both: 1.08 with eastern numerals reads ١٠٨ in each.
        QCOMPARE(SettingsRowTexts::studyTextSizeSubtitle(scale, eastern),
                 percent + u"٪ · للتفسير والإعراب وسائر أدوات الدراسة."_s);
    }

    void textSizeScreenStepsTheSharedScale()
    {
        StudyTextScale* scale = StudyTextScale::instance();
        // The scale is one object for the whole process, so the test sets its starting point here
        // and puts it back at the end.
        scale->set(1.0);
        StudyTextSizeScreenState screen;
        QCOMPARE(screen.percentText(), u"100٪"_s);
        QVERIFY(screen.isOriginal());
        // Created after set(1.0), so only the changes made by the drag are counted.
        QSignalSpy published(scale, &StudyTextScale::currentChanged);
        Clicks clicks;
        // Three stops, three writes, three clicks; moving within a stop writes nothing.
        for (double v : {2.2, 2.6, 3.2, 3.7, 4.4, 4.6})
            screen.slider()->move(v);
        // The moves are positions among the stops, not scales, and 1.0 sits at stop 2. So 2.2
        // stays there, 2.6 reaches 3, 3.2 stays, 3.7 reaches 4, 4.4 stays and 4.6 reaches 5, whose
        // scale is 1.25.
        screen.slider()->release();
        QCOMPARE(published.count(), 3);
        QCOMPARE(clicks.count, 3);
        QCOMPARE(scale->current(), 1.25);
        QCOMPARE(Preferences::instance().getDouble(QString::fromLatin1(StudyTextScale::kScaleKey)), std::optional<double>(1.25));
        QVERIFY(!screen.isOriginal());

        screen.reset();
        QCOMPARE(scale->current(), 1.0);
        // At the ends one button is disabled and does nothing.
        scale->set(0.86);
        QVERIFY(!screen.canShrink());
        QVERIFY(screen.canGrow());
        // Earlier steps have clicked already, so the count is compared with its value just before
        // the call. Shrinking at the smallest stop must neither click nor change the scale.
        const int before = clicks.count;
        screen.shrink();
        QCOMPARE(clicks.count, before);
        QCOMPARE(scale->current(), 0.86);
        scale->set(1.5);
        QVERIFY(screen.canShrink());
        QVERIFY(!screen.canGrow());
        // Moves one stop down in the list of scales, from 1.50 to 1.42.
        screen.shrink();
        QCOMPARE(scale->current(), 1.42);
        scale->set(1.0);
    }

    void helpShowsElevenTopicsOnTheDesktop_data()
    {
        QTest::addColumn<bool>("desktop");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("desktopBodies");
        // The numbers in desktopBodies are positions in the full list of 13 topics, not in the
        // shorter list shown on the desktop. Inserting or moving a topic shifts them.
        QTest::newRow("desktop") << true << 11 << QList<int>{0, 1, 3, 4, 6, 7, 12};
        QTest::newRow("phone") << false << 13 << QList<int>{};
    }
    void helpShowsElevenTopicsOnTheDesktop()
    {
        QFETCH(bool, desktop);
        QFETCH(int, count);
        QFETCH(QList<int>, desktopBodies);
        const QList<HelpTopic> shown = shownHelpTopics(desktop);
        QCOMPARE(shown.size(), count);
        QStringList titles;
        for (const HelpTopic& t : shown)
            titles << t.title;
        QCOMPARE(titles.contains(u"الودجات"_s), !desktop);
        QCOMPARE(titles.contains(u"الحساب والمزامنة"_s), !desktop);
        const QList<HelpTopic>& all = helpTopics();
        QCOMPARE(all.size(), 13);
        QList<int> withDesktopBody;
        for (int i = 0; i < all.size(); ++i) {
            // For the phone bodyFor() must return the plain body for each topic, which is why that
            // row expects an empty list.
            if (all[i].bodyFor(desktop) != all[i].body)
                withDesktopBody << i;
        }
        QCOMPARE(withDesktopBody, desktopBodies);
        // Bodies begin with the sentence the topic is known by.
        QVERIFY(all[0].bodyFor(true).startsWith(u"انتقل بين الصفحات بالسهمين"_s));
        QVERIFY(all[0].body.startsWith(u"اسحب الصفحة جانبًا"_s));
    }

    void largeTitleIsEnglishOnlyForEnglish()
    {
        QCOMPARE(SettingsRowTexts::largeTitle(true), u"Settings"_s);
        QCOMPARE(SettingsRowTexts::largeTitle(false), u"الإعدادات"_s);
    }
};

QTEST_MAIN(TestSettingsScreens)
#include "tst_settings_screens.moc"
