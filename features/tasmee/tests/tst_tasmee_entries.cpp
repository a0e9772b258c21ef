// What recitation practice leaves to the rest of the program while no sitting runs here: an
// ayah's word list, the exam's hiding rule, its store, the sitting hooks and the sharing look.

#include "core/folders/app_folders.h"
#include "core/kit/app_toast.h"
#include "core/prefs/preference_store.h"
#include "core/registry/service_registry.h"
#include "core/settings/settings_controller.h"
#include "core/theme/app_colors.h"
#include "core/theme/mushaf_palettes.h"
#include "features/tasmee/exam/exam_entry.h"
#include "features/tasmee/exam/exam_printed_ayah.h"
#include "features/tasmee/exam/exam_store.h"
#include "features/tasmee/marks/tasmee_display_options.h"
#include "features/tasmee/marks/tasmee_marked_ayah_plan.h"
#include "features/tasmee/marks/tasmee_marked_ayah_state.h"
#include "features/tasmee/marks/tasmee_words.h"
#include "features/tasmee/sitting/tasmee_controller.h"
#include "features/tasmee/sitting/tasmee_sharing_look.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QDir>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

// Stands in for a running sitting and counts page loads, the one effect of wrapping a page that
// the test can see.
class CountingController : public TasmeeController
{
public:
    void toggleAyah(int, int) override {}
    void endRangeDrag() override {}
    void loadPage(QQuickItem*) override { ++loads; }
    int loads = 0;
};

// The first dark built-in palette, with the default light one as the fallback when none is dark.
const MushafPalette& darkPalette()
{
    for (const MushafPalette& p : MushafPalettes::builtIn()) {
        if (p.isDark())
            return p;
    }
    return MushafPalettes::defaultLight();
}

} // namespace

class TstTasmeeEntries : public QObject
{
    Q_OBJECT

    // Outlives the settings controller, which the registry holds until the case's cleanup.
    MemoryPreferenceStore m_store;

private slots:
    // Qt Test runs this after each test function and each data row, so the cases that expect no
    // repository, controller or settings start with an empty registry.
    void cleanup() { ServiceRegistry::global().clear(); }

    void splitAyah_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("two words and the number") << u"الحمد لله ٢"_s << QStringList{u"الحمد"_s, u"لله"_s};
        // The digit goes without leaving a gap, and the space after it still parts the two words.
        QTest::newRow("digits joined to a word") << u"العالمين٢ رب"_s << QStringList{u"العالمين"_s, u"رب"_s};
        // The sign holds position 0, so the first real word is at position 1.
        QTest::newRow("the hizb sign a position") << u"۞ إنما الصدقات ٦٠"_s
                                                  << QStringList{u"۞"_s, u"إنما"_s, u"الصدقات"_s};
        QTest::newRow("extended digits") << u"قل هو ۱۲۳"_s << QStringList{u"قل"_s, u"هو"_s};
        // The no-break space between the last two words splits them only because the pattern uses
        // Unicode properties.
        QTest::newRow("runs of white space, no-break too")
            << u"  قل\n\tهو\u00A0الله  "_s << QStringList{u"قل"_s, u"هو"_s, u"الله"_s};
        QTest::newRow("a number alone") << u"١٢"_s << QStringList{};
        QTest::newRow("empty") << QString() << QStringList{};
    }
    void splitAyah()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        QCOMPARE(tasmeeSplitAyah(text), words);
    }

    // The registry is empty here, so the answer is a future that has already finished, with no
    // event loop needed.
    void ayahWordsWithoutARepositoryAreEmpty()
    {
        QFuture<QStringList> words = tasmeeAyahWords(1, 1);
        QVERIFY(words.isFinished());
        QCOMPARE(words.result(), QStringList{});
    }

    // Positions count from 0 over all pieces of the ayah; printed numbers count from 1 and skip
    // the sign, which gets number 0. Each row gives both and the colours expected from them.
    void markedAyahPlan_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QList<int>>("flagged");
        QTest::addColumn<QList<int>>("missed");
        QTest::addColumn<QList<int>>("numbers");
        QTest::addColumn<bool>("hasPlaces");
        // What each printed number from 1 is drawn in: f the flag colour, m the missed one, . the ink.
        QTest::addColumn<QString>("inks");
        const QStringList four{u"قل"_s, u"هو"_s, u"الله"_s, u"أحد"_s};
        // Positions 0 and 2 are printed numbers 1 and 3. Position 2 is both flagged and missed,
        // and the missed colour wins, giving "f.m.".
        QTest::newRow("a word flagged, one missed") << four << QList<int>{0, 2} << QList<int>{2}
                                                    << QList<int>{1, 2, 3, 4} << true << u"f.m."_s;
        // The sign pushes the words on by one position: position 2 is printed number 2, so the
        // second ink is the flag colour.
        QTest::newRow("the sign takes a position, no number")
            << QStringList{u"\u06DE"_s, u"إنما"_s, u"الصدقات"_s} << QList<int>{2} << QList<int>{}
            << QList<int>{0, 1, 2} << true << u".f"_s;
        // The flag lies inside the ayah, so hasPlaces is true, yet number 0 is not printed and no
        // word changes colour.
        QTest::newRow("the sign flagged is drawn nowhere")
            << QStringList{u"\u06DE"_s, u"إنما"_s} << QList<int>{0} << QList<int>{0} << QList<int>{0, 1} << true
            << u"."_s;
        // Four words have positions 0 to 3, so a flag at 4 marks nothing and hasPlaces is false.
        QTest::newRow("a flag at the word count alone") << four << QList<int>{4} << QList<int>{}
                                                        << QList<int>{1, 2, 3, 4} << false << u"...."_s;
        // Only position 1 lies inside; it colours printed number 2, and -1 and 9 are ignored.
        QTest::newRow("negative and past the end beside one inside")
            << four << QList<int>{-1, 9, 1} << QList<int>{9} << QList<int>{1, 2, 3, 4} << true << u".f.."_s;
        QTest::newRow("no words") << QStringList{} << QList<int>{0} << QList<int>{} << QList<int>{} << false << QString();
    }
    void markedAyahPlan()
    {
        QFETCH(QStringList, words);
        QFETCH(QList<int>, flagged);
        QFETCH(QList<int>, missed);
        QFETCH(QList<int>, numbers);
        QFETCH(bool, hasPlaces);
        QFETCH(QString, inks);
        const QColor flag(Qt::red);
        const QColor gone(Qt::blue);
        const TasmeeMarkedAyahPlan plan = tasmeeMarkedAyahPlan(
            words, QSet<int>(flagged.cbegin(), flagged.cend()), QSet<int>(missed.cbegin(), missed.cend()), flag, gone);
        QCOMPARE(plan.printedNumbers, numbers);
        // One ink letter stands for each printed word, so the string's length is also the expected
        // word count.
        QCOMPARE(plan.expectedWordCount, int(inks.size()));
        QCOMPARE(plan.hasPlaces, hasPlaces);
        QString drawn;
        for (int number = 1; number <= plan.expectedWordCount; ++number) {
            const std::optional<QColor> c = plan.colourOf(number);
            // Needs the two test colours to differ; a colour other than the missed one is written
            // as "f".
            drawn += !c ? u'.' : (*c == gone ? u'm' : u'f');
            // The two maps must undo each other: printed number to position, and back to the same
            // number.
            QCOMPARE(plan.printedNumbers.value(plan.positionOfNumber.value(number)), number);
        }
        QCOMPARE(drawn, inks);
        // Number 0 belongs to the sign and must have no colour, even when the sign is flagged.
        QVERIFY(!plan.colourOf(0));
    }

    void markColoursFollowTheChrome()
    {
        const MushafChrome light = MushafChrome::from(MushafPalettes::defaultLight());
        const MushafChrome dark = MushafChrome::from(darkPalette());
        QCOMPARE(tasmeeAlertColour(light), light.tint(QColor(u"#D5342B"_s)));
        QCOMPARE(tasmeeMissedColour(light), light.tint(QColor(u"#7B3F9E"_s)));
        // The dark chrome starts from another base colour, so a missed word is not merely the
        // light one tinted again.
        QCOMPARE(tasmeeMissedColour(dark), dark.tint(QColor(u"#C9A0E6"_s)));

        // The state's missed colour and its words' colours move with a palette switch.
        AppColors::publish(light);
        TasmeeMarkedAyahState state;
        state.setWords({u"قل"_s, u"هو"_s});
        state.setFlaggedWords({0, 1});
        state.setMissedWords({1});
        // Takes a printed number, not a position: word 0 is number 1 and only flagged, while word
        // 1 is number 2 and also missed.
        QCOMPARE(state.colourOf(1).value<QColor>(), tasmeeAlertColour(light));
        QCOMPARE(state.colourOf(2).value<QColor>(), tasmeeMissedColour(light));
        QVERIFY(!state.colourOf(3).isValid());
        // Created after the words and flags are set, so the one signal counted below comes from
        // the palette switch.
        QSignalSpy planned(&state, &TasmeeMarkedAyahState::planChanged);
        AppColors::publish(dark);
        QCOMPARE(planned.count(), 1);
        QCOMPARE(state.missedColour(), tasmeeMissedColour(dark));
        QCOMPARE(state.colourOf(2).value<QColor>(), tasmeeMissedColour(dark));
        QCOMPARE(state.spokenLabel(), u"قل هو"_s);
        // The published chrome is shared by the whole process, so the light one is put back.
        AppColors::publish(light);
    }

    // With three words revealed by count, word 3 shows whatever the set holds. Word 4 is hidden
    // only when a set is given and lacks it; without a set it shows.
    void examHiding_data()
    {
        QTest::addColumn<int>("word");
        QTest::addColumn<bool>("withSet");
        QTest::addColumn<QList<int>>("revealed");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("within the count, a set without it") << 3 << true << QList<int>{} << false;
        QTest::newRow("within the count, no set") << 1 << false << QList<int>{} << false;
        QTest::newRow("beyond, the set lacks it") << 4 << true << QList<int>{5} << true;
        QTest::newRow("beyond, the set holds it") << 4 << true << QList<int>{4} << false;
        QTest::newRow("beyond, no set") << 4 << false << QList<int>{} << false;
    }
    void examHiding()
    {
        QFETCH(int, word);
        QFETCH(bool, withSet);
        QFETCH(QList<int>, revealed);
        QFETCH(bool, hidden);
        std::optional<QSet<int>> set;
        if (withSet)
            set = QSet<int>(revealed.begin(), revealed.end());
        const ExamPrintedAyah exam(3, set);
        QCOMPARE(exam.hidden(word), hidden);

        // The same through the properties QML sets.
        ExamPrintedAyah fromQml;
        fromQml.setProperty("revealedCount", 3);
        QVariantList list;
        for (int w : revealed)
            list.append(w);
        // An invalid QVariant stands for no set at all, which differs from an empty list: a set
        // that holds no words.
        fromQml.setProperty("revealedWords", withSet ? QVariant(list) : QVariant());
        QCOMPARE(fromQml.hidden(word), hidden);
    }

    void examStoreIsOneAndMakesNoFolder()
    {
        testing::TempAppFolders folders;
        ExamStore& first = ExamStore::instance();
        QCOMPARE(&ExamStore::instance(), &first);
        // The instance must be the one in the registry, so both ways of reaching the store share
        // its state.
        QCOMPARE(ServiceRegistry::global().tryFind<ExamStore>(), &first);
        QVERIFY(first.folder().isFinished());
        QCOMPARE(first.folder().result(), AppFolders::documents() + u"/exam"_s);
        // Asking for the folder's path must not create the folder.
        QVERIFY(!QDir(first.folder().result()).exists());
        QCOMPARE(first.changes(), 0);
        QVERIFY(first.writeChain().isFinished());
    }

    void entriesWithoutAContextDoNothing()
    {
        openExam(nullptr);
        QFuture<std::optional<TasmeeVoiceHit>> hit = showTasmeeVoiceSearch(nullptr);
        // Checked before result(), which would block on an unfinished future.
        QVERIFY(hit.isFinished());
        QVERIFY(!hit.result());
        // A null context must stop the notice before a toast is requested.
        QCOMPARE(AppToast::instance()->current(), nullptr);
    }

    void wrapPageLoadsOnlyWithAController()
    {
        QQuickItem page;
        QCOMPARE(tasmeeController(), nullptr);
        QCOMPARE(tasmeeWrapPage(&page, nullptr), &page);
        CountingController controller;
        QCOMPARE(tasmeeWrapPage(&page, &controller), &page);
        QCOMPARE(controller.loads, 1);
        // The first load came from the wrapping itself; this signal must bring the second through
        // the connection.
        emit controller.changed();
        QCOMPARE(controller.loads, 2);
    }

    void displayOptionsWithoutSettingsShowNothing()
    {
        TasmeeDisplayOptionsState options;
        QVERIFY(!options.shown());
        // Without settings there is no value to turn over, so concealing must still read false.
        options.flip();
        QVERIFY(!options.concealing());
    }

    void displayOptionsFlipTheStoredValue()
    {
        MemoryPreferenceStore& store = m_store;
        auto* settings = &ServiceRegistry::global().put(std::make_unique<SettingsController>(
            [&store] {
                // The promise is finished before its future is handed out, so the settings
                // controller gets the store without waiting on a real one.
                QPromise<PreferenceStore*> promise;
                promise.start();
                promise.addResult(&store);
                promise.finish();
                return promise.future();
            },
            &ServiceRegistry::global()));
        // QTRY_VERIFY runs the event loop until the controller is ready; the options are created
        // only after that.
        QTRY_VERIFY(settings->isReady());
        TasmeeDisplayOptionsState options;
        QVERIFY(options.shown());
        QCOMPARE(options.title(), u"إخفاء النص"_s);
        QVERIFY(!options.concealing());
        QCOMPARE(options.glyph(), 0xF06E);
        QCOMPARE(options.subtitle(), u"تبقى الصفحة كما هي، ويتابعك ويُعلّم الكلمات"_s);

        QSignalSpy changed(&options, &TasmeeDisplayOptionsState::changed);
        options.flip();
        // A value not yet stored reads as false here, so the wait ends only once true has been
        // written.
        QTRY_VERIFY(store.getBool(u"tasmee_conceal"_s).value_or(false));
        QCOMPARE(changed.count(), 1);
        QVERIFY(options.concealing());
        QCOMPARE(options.glyph(), 0xF070);
        QCOMPARE(options.subtitle(), u"تظهر كل كلمة حين تقولها"_s);
        // The value shown already: nothing written, nothing told.
        options.setConcealing(true);
        QCOMPARE(changed.count(), 1);
        options.setConcealing(false);
        // The default is turned round: a missing value reads as true, so only a stored false ends
        // the wait.
        QTRY_VERIFY(!store.getBool(u"tasmee_conceal"_s).value_or(true));
        QCOMPARE(options.glyph(), 0xF06E);
    }

    void sharingLook()
    {
        // No recognition engine here: attaching publishes nothing, and a chrome change neither.
        TasmeeSharingLook::attach();
        QVERIFY(!TasmeeSharingLook::attached());
        AppColors::publish(MushafChrome::from(darkPalette()));
        // Had attaching connected anything, the dark chrome published above would have left a look
        // in the engine.
        QVERIFY(!TajweedEngine::instance().look());
        QCOMPARE(TajweedEngine::instance().state().status, TajweedModelStatus::unknown);

        const MushafChrome light = MushafChrome::from(MushafPalettes::defaultLight());
        const MushafChrome dark = MushafChrome::from(darkPalette());
        const TajweedSharingLook look = TasmeeSharingLook::lookOf(light);
        QCOMPARE(look.accent, QColor(light.accent()));
        QVERIFY(!look.dark);
        QCOMPARE(look.textSize, 19.0);
        TajweedSharingLook resized = look;
        // Size is left out of the comparison, so 30 against 19 still counts as the same look.
        resized.textSize = 30;
        QVERIFY(resized == look);
        QVERIFY(!(TasmeeSharingLook::lookOf(dark) == look));
        TajweedSharingLook tinted = look;
        // A single differing colour is enough to make two looks unequal.
        tinted.textSecondary = Qt::red;
        QVERIFY(!(tinted == look));
    }
};

// Supplies main() with the application object whose event loop the QTRY checks need. The moc
// include after it defines the meta-object of the test class, which is declared in this source and
// not in a header.
QTEST_MAIN(TstTasmeeEntries)
#include "tst_tasmee_entries.moc"
