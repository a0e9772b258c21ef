// The plans screen's, the cards' and the new-plan form's states over a plan store on a
// temporary file (a clock at noon of 10 March 2024) and small mushafs.
#include "core/numerals/numerals.h"
#include "data/khatma/khatma_repository.h"
#include "features/khatma/active_khatma_card_state.h"
#include "features/khatma/create_khatma_form_state.h"
#include "features/khatma/khatma_plan_service.h"
#include "features/khatma/khatma_screen_state.h"
#include "features/khatma/testing/khatma_testing.h"
#include "features/khatma/tests/khatma_screen_fixtures.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::Literals::StringLiterals;
using testing::khatmaWait;

// Named: the grouped test program compiles the plan service's test beside this one.
namespace khatma_screens {

// The tests' fixed today, from which start dates are counted: a plan begun 2 days ago starts on
// 2024-03-08, and one put off to tomorrow on 2024-03-11.
const QDate kScreenToday(2024, 3, 10);

// The shared store (on a temporary file, or at `path`) and a service over `mushaf`.
struct ScreenPlans
{
    // Removes the folder when destroyed. Members go only after the destructor body has run, so the
    // store is uninstalled before its file disappears.
    QTemporaryDir dir;
    ManualClock clock{QDateTime(kScreenToday, QTime(12, 0)).toMSecsSinceEpoch()};
    std::shared_ptr<const KhatmaMushaf> mushaf;

    // `failing`: a store whose file cannot be made (its folder would be a plain file).
    explicit ScreenPlans(std::shared_ptr<const KhatmaMushaf> model = testing::khatmaSmallMushaf(602), bool failing = false)
        : mushaf(std::move(model))
    {
        QString path = dir.filePath(u"khatma.db"_s);
        // A path that runs through a plain file can't be opened, whatever the user's rights, so
        // the failure doesn't depend on folder permissions.
        if (failing) {
            QFile blocker(dir.filePath(u"blocker"_s));
            if (!blocker.open(QIODevice::WriteOnly))
                qWarning("no blocker file");
            path = dir.filePath(u"blocker/khatma.db"_s);
        }
        // The service goes before the repository is replaced, because the ports of an earlier one
        // point at the repository it was given.
        KhatmaPlanService::installForTesting(nullptr);
        KhatmaRepository::installForTesting(std::make_unique<KhatmaRepository>(path, clock, DatabaseExecution::Inline));
        KhatmaPlanService::Ports ports;
        ports.repository = &KhatmaRepository::shared();
        ports.loadMushaf = [m = mushaf] { return QtFuture::makeReadyFuture(m); };
        KhatmaPlanService::installForTesting(std::make_unique<KhatmaPlanService>(std::move(ports)));
    }
    ~ScreenPlans()
    {
        KhatmaPlanService::installForTesting(nullptr);
        KhatmaRepository::installForTesting(nullptr);
    }
    KhatmaRepository& store() { return KhatmaRepository::shared(); }
    KhatmaPlanService& service() { return KhatmaPlanService::instance(); }

    // `amount` ayahs a ward over first … last, started `daysAgo` days ago, `done` wards done.
    KhatmaModel make(const QString& title, int first, int last, int amount, int daysAgo = 0, int done = 0)
    {
        // planWards gives the position where each ward starts; the store wants ayahs. For 0 to 99
        // at 10 a ward that is 0, 10, … 90: ten starts, with the ayah at 99 closing the last ward.
        QList<KhatmaAyah> starts;
        for (int position : planWards(mushaf->index(), first, last, amount, KhatmaUnit::Ayah))
            starts.append(mushaf->index()[position]);
        KhatmaCreation creation;
        creation.title = title;
        creation.unit = KhatmaUnit::Ayah;
        creation.amount = amount;
        // The page before the scope's first one: nothing is read yet. A scope from position 0
        // starts on page 1, so this is 0.
        creation.readThrough = mushaf->startPage(first) - 1;
        creation.startDate = khatmaDateText(kScreenToday.addDays(-daysAgo));
        KhatmaModel plan = khatmaWait(store().createScopedKhatma(KhatmaWards(starts, mushaf->index()[last]), creation));
        if (done > 0)
            khatmaWait(service().setPosition(plan, done));
        return read(plan.id);
    }
    KhatmaModel read(qint64 id) { return *khatmaWait(store().getKhatma(id)); }

    // nextNumber sets the suggested name: 3 gives the third khatma, 7 the seventh. The form comes
    // back even if its mushaf has not loaded within 5 seconds; the warning then explains the
    // checks that fail after it.
    std::unique_ptr<CreateKhatmaFormState> form(int nextNumber = 3)
    {
        auto state = std::make_unique<CreateKhatmaFormState>(CreateKhatmaFormState::Ports{}, nextNumber);
        state->start();
        if (!QTest::qWaitFor([&] { return state->loaded(); }, 5000))
            qWarning("the form's mushaf did not load");
        return state;
    }
};

ActiveKhatmaCardState* cardOf(const KhatmaScreenState& screen, qint64 id)
{
    for (QObject* card : screen.activeCards())
        if (auto* c = qobject_cast<ActiveKhatmaCardState*>(card); c && c->planId() == id)
            return c;
    return nullptr;
}

// reload() may return before the lists are there, so a test calls this after it. A failed load
// ends the wait as well: true means finished, not successful.
bool loadedScreen(const KhatmaScreenState& screen)
{
    return QTest::qWaitFor([&] { return !screen.loading(); }, 5000);
}

} // namespace khatma_screens

using namespace khatma_screens;

class TestKhatmaScreens : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() before each test function and data row. The digit setting is shared by
    // the whole program, so it is set back here: the expected texts have Western digits.
    void init() { setNumeralsUseEastern(false); }

    void noPlansIsTheEmptyState()
    {
        ScreenPlans p;
        KhatmaScreenState screen;
        screen.reload();
        QVERIFY(loadedScreen(screen));
        QVERIFY(screen.empty());
        QVERIFY(!screen.failed());
        QCOMPARE(screen.nextNumber(), 1);
    }

    void activeNewestFirstThenFinished()
    {
        ScreenPlans p;
        const KhatmaModel a = p.make(u"أ"_s, 0, 99, 10);
        p.clock.advance(1000);
        const KhatmaModel b = p.make(u"ب"_s, 0, 99, 10);
        const KhatmaModel c = p.make(u"ج"_s, 0, 99, 10);
        // Written straight into the row, so c is finished without reading its wards. The stored
        // 2024-03-02 has to show day first, as 02-03-2024.
        khatmaWait(p.store().updateKhatma(c.id, {{u"is_active"_s, qint64(0)}, {u"completed_date"_s, u"2024-03-02"_s}}));
        KhatmaScreenState screen;
        screen.reload();
        QVERIFY(loadedScreen(screen));
        QTRY_COMPARE(screen.activePlans().size(), 2);
        QCOMPARE(screen.activePlans().at(0).id, b.id);
        QCOMPARE(screen.activePlans().at(1).id, a.id);
        QCOMPARE(screen.completedCount(), 1);
        QCOMPARE(screen.completedPlans().at(0).toMap().value(u"completedText"_s), u"أُتمّت 02-03-2024"_s);
        // Finished plans have had their number too: two active and one finished make the next one
        // the fourth.
        QCOMPARE(screen.nextNumber(), 4);
        QVERIFY(!screen.completedExpanded());
    }

    // The plan is made after the first load and reload() is not called again: the screen has to
    // notice the store's change by itself.
    void aRevisionReloadsTheList()
    {
        ScreenPlans p;
        KhatmaScreenState screen;
        screen.reload();
        QVERIFY(loadedScreen(screen));
        p.make(u"أ"_s, 0, 99, 10);
        QTRY_COMPARE(screen.activePlans().size(), 1);
        QVERIFY(!screen.empty());
    }

    void aFailedFirstLoadSaysSo()
    {
        ScreenPlans p(testing::khatmaSmallMushaf(602), true);
        KhatmaScreenState screen;
        screen.reload();
        QVERIFY(loadedScreen(screen));
        QVERIFY(screen.failed());
        QVERIFY(!screen.empty());
        screen.reload();
        QTRY_VERIFY(screen.failed());
    }

    // One changed column a row, with the answer expected from needsReload. A new title or
    // continuous flag can be taken from the row itself; done wards, read-through, start date,
    // cycle and id change what the card has to work out.
    void aCardReloadsOnlyWhenItsProgressMoves_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("reloads");
        QTest::newRow("title") << u"title"_s << QVariant(u"اسم آخر"_s) << false;
        QTest::newRow("continuous") << u"is_continuous"_s << QVariant(1) << false;
        // The added x makes the text differ from a fresh set's encoding; the test needs only a
        // changed value, not a readable one.
        QTest::newRow("done wards") << u"done_wards"_s << QVariant(KhatmaDoneSet(10).encode() + u"x"_s) << true;
        QTest::newRow("read-through") << u"read_through"_s << QVariant(7) << true;
        QTest::newRow("start date") << u"start_date"_s << QVariant(u"2024-03-01"_s) << true;
        QTest::newRow("cycle") << u"cycle"_s << QVariant(1) << true;
        QTest::newRow("id") << u"id"_s << QVariant(2) << true;
    }

    void aCardReloadsOnlyWhenItsProgressMoves()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(bool, reloads);
        const KhatmaModel shown = testing::khatmaPlanRow(10, 1, u"2024-03-08"_s);
        QVariantMap row = shown.toMap();
        row.insert(column, value);
        QCOMPARE(ActiveKhatmaCardState::needsReload(shown, KhatmaModel::fromMap(row)), reloads);
        QVERIFY(!ActiveKhatmaCardState::needsReload(shown, shown));
    }

    // Follows one card through two writes. Renaming changes the title and leaves loadsStarted() at
    // 1; marking ward 0 raises it to 2.
    void cardsKeptAcrossLoadsReloadByTheRule()
    {
        ScreenPlans p;
        const KhatmaModel plan = p.make(u"أ"_s, 0, 99, 10);
        KhatmaScreenState screen;
        screen.reload();
        QVERIFY(loadedScreen(screen));
        ActiveKhatmaCardState* card = cardOf(screen, plan.id);
        QVERIFY(card);
        QTRY_VERIFY(card->loaded());
        QCOMPARE(card->loadsStarted(), 1);
        khatmaWait(p.service().rename(plan, u"اسم جديد"_s));
        QTRY_COMPARE(card->title(), u"اسم جديد"_s);
        // The pointer must be the same one: a card built anew would also have started a single
        // load, and the count below would prove nothing.
        QCOMPARE(cardOf(screen, plan.id), card);
        QCOMPARE(card->loadsStarted(), 1);
        khatmaWait(p.service().markWard(p.read(plan.id), 0));
        QTRY_COMPARE(card->loadsStarted(), 2);
        QTRY_VERIFY(card->doneToday());
    }

    void cardTexts()
    {
        ScreenPlans p;
        // Day 3 with nothing done: two wards late.
        const KhatmaModel late = p.make(u"متأخرة"_s, 0, 99, 10, 2, 0);
        // Only mushaf_id changes, so the plan stays active but belongs to another edition, and its
        // bottom line says so instead of naming a ward.
        const KhatmaModel other = p.make(u"أخرى"_s, 0, 99, 10);
        khatmaWait(p.store().updateKhatma(other.id, {{u"mushaf_id"_s, u"another-edition"_s}}));
        const KhatmaModel read = p.make(u"مقروءة"_s, 0, 19, 10, 1, 2);
        // Puts the plan back among the active ones with its two wards (positions 0 to 19, 10 each)
        // still done; a finished plan would have no card.
        khatmaWait(p.store().updateKhatma(read.id, {{u"is_active"_s, qint64(1)}, {u"completed_date"_s, QVariant()}}));
        // Records 10, 9 and 8 March, which make the streak of 3. No ward is marked, so the card
        // shows today as done while its percentage stays at 0.
        for (int back = 0; back < 3; ++back)
            khatmaWait(p.store().recordDay(late.id, khatmaDateText(kScreenToday.addDays(-back)), 1, 3));
        KhatmaScreenState screen;
        screen.reload();
        QVERIFY(loadedScreen(screen));
        ActiveKhatmaCardState* lateCard = cardOf(screen, late.id);
        ActiveKhatmaCardState* otherCard = cardOf(screen, other.id);
        ActiveKhatmaCardState* readCard = cardOf(screen, read.id);
        QVERIFY(lateCard && otherCard && readCard);
        QTRY_VERIFY(lateCard->loaded() && otherCard->loaded() && readCard->loaded());
        QCOMPARE(lateCard->wardLine(), u"الورد 1 من 10 · متأخر بوردين"_s);
        QVERIFY(lateCard->behind());
        QCOMPARE(lateCard->percentText(), u"0%"_s);
        // The ward to read is the first one not done: ten ayahs from the start, on pages 1 to 10
        // because this mushaf has one ayah a page.
        QCOMPARE(lateCard->bottomLine(), u"ورد اليوم: البقرة 1 إلى 10 · ص 1 إلى 10"_s);
        QCOMPARE(lateCard->streak(), 3);
        QCOMPARE(lateCard->streakText(), u"3 يوم"_s);
        QVERIFY(lateCard->doneToday());
        QVERIFY(lateCard->description().endsWith(u" · 10 آيات يوميًا"_s));
        QCOMPARE(otherCard->bottomLine(), u"تُقرأ في مصحف آخر"_s);
        QCOMPARE(readCard->bottomLine(), u"أُتمّت الأوراد كلها"_s);
        QCOMPARE(readCard->percentText(), u"100%"_s);
        QCOMPARE(readCard->streak(), 0);
    }

    void aNewFormStartsOnAJuzADay()
    {
        ScreenPlans p;
        const auto form = p.form(3);
        QCOMPARE(form->howMuch(), int(CreateKhatmaFormState::Amount));
        QCOMPARE(form->unit(), KhatmaUnit::Juz);
        QCOMPARE(form->amount(), 1);
        QVERIFY(!form->startTomorrow());
        QVERIFY(!form->continuous());
        QCOMPARE(form->name(), u"الختمة الثالثة"_s);
        QVERIFY(form->quranScope());
        QVERIFY(form->planValid());
        QCOMPARE(form->scopeFacts(), u"602 آية · 602 صفحة"_s);
        QCOMPARE(p.form(7)->name(), u"الختمة 7"_s);
    }

    // The amount is carried from unit to unit and cut to what the new one allows: 15 juz become 3
    // hizbs, then 1 half thumun, which can go neither up nor down.
    void unitsClampTheAmount()
    {
        ScreenPlans p;
        const auto form = p.form();
        form->setAmount(15);
        QCOMPARE(form->amount(), 15);
        QVERIFY(!form->canAmountUp());
        // Units are chosen by number: 5 is the hizb, 2 the half thumun and 0 the ayah.
        form->setUnit(5);
        QCOMPARE(form->unit(), KhatmaUnit::Hizb);
        QCOMPARE(form->amount(), 3);
        QCOMPARE(form->amountText(), u"3 أحزاب"_s);
        form->setUnit(2);
        QCOMPARE(form->unit(), KhatmaUnit::HalfThumn);
        QCOMPARE(form->amount(), 1);
        QVERIFY(!form->canAmountDown() && !form->canAmountUp());
        QCOMPARE(form->amountUpLabel(), u"نصف ثمن أكثر"_s);
        form->setUnit(0);
        form->stepAmount(-1);
        QCOMPARE(form->amount(), 1);
        QCOMPARE(form->amountDownLabel(), u"آية أقل"_s);
    }

    // Days run from 1 to 1000, and a step is offered only if its result stays inside. From 11, ten
    // fewer gives 1, still allowed; from 995 one more fits but ten more would be 1005.
    void theDaysStepperStopsAtItsBounds_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("down");
        QTest::addColumn<bool>("downTen");
        QTest::addColumn<bool>("up");
        QTest::addColumn<bool>("upTen");
        QTest::newRow("1") << 1 << false << false << true << true;
        QTest::newRow("11") << 11 << true << true << true << true;
        QTest::newRow("995") << 995 << true << true << true << false;
        QTest::newRow("1000") << 1000 << true << true << false << false;
    }

    void theDaysStepperStopsAtItsBounds()
    {
        QFETCH(int, days);
        QFETCH(bool, down);
        QFETCH(bool, downTen);
        QFETCH(bool, up);
        QFETCH(bool, upTen);
        ScreenPlans p;
        const auto form = p.form();
        form->setHowMuch(CreateKhatmaFormState::Days);
        form->setDays(days);
        QCOMPARE(form->canDaysDown(), down);
        QCOMPARE(form->canDaysDownTen(), downTen);
        QCOMPARE(form->canDaysUp(), up);
        QCOMPARE(form->canDaysUpTen(), upTen);
        // A step that doesn't fit is dropped, not cut short: 995 stays 995 and doesn't become
        // 1000.
        form->stepDays(10);
        QCOMPARE(form->days(), upTen ? days + 10 : days);
    }

    // Special plans are for the whole Quran only. Another scope moves the form to Amount, and
    // choosing Special is then ignored; coming back to the Quran doesn't bring Special back by
    // itself.
    void aScopeOtherThanTheQuranLeavesTheSpecialPlans()
    {
        ScreenPlans p;
        const auto form = p.form();
        form->setHowMuch(CreateKhatmaFormState::Special);
        QCOMPARE(form->howMuch(), int(CreateKhatmaFormState::Special));
        QCOMPARE(form->specialPlans().size(), 8);
        form->applyScope(u"surah"_s, 0, 39);
        QCOMPARE(form->howMuch(), int(CreateKhatmaFormState::Amount));
        QVERIFY(!form->quranScope());
        form->setHowMuch(CreateKhatmaFormState::Special);
        QCOMPARE(form->howMuch(), int(CreateKhatmaFormState::Amount));
        form->applyScope(u"quran"_s, 0, 601);
        QVERIFY(form->quranScope());
        QCOMPARE(form->howMuch(), int(CreateKhatmaFormState::Amount));
    }

    void namesAreSuggestedUntilTheUserTypes()
    {
        ScreenPlans p;
        const auto form = p.form(2);
        form->applyScope(u"ayahs"_s, 0, 39);
        const QString described = u"ختمة "_s + p.mushaf->describe({2, 1}, {2, 40});
        QCOMPARE(form->name(), described);
        QCOMPARE(form->scopeDescription(), p.mushaf->describe({2, 1}, {2, 40}));
        form->applyScope(u"quran"_s, 0, 601);
        QCOMPARE(form->name(), u"الختمة الثانية"_s);
        form->setName(u"ختمتي"_s);
        form->applyScope(u"ayahs"_s, 0, 39);
        QCOMPARE(form->name(), u"ختمتي"_s);
    }

    void theSnapRowFollowsTheDailyThumuns()
    {
        ScreenPlans p;
        const auto form = p.form();
        form->setHowMuch(CreateKhatmaFormState::Days);
        // 151 thumuns in 30 days: 5 a day, quarters.
        QVERIFY(form->snapRowVisible());
        QCOMPARE(form->snapRowTitle(), u"اجعل الأوراد تنتهي عند الأرباع"_s);
        QCOMPARE(form->plan()->snap, KhatmaSnap::Rub);
        form->toggleSnap();
        QCOMPARE(form->plan()->snap, KhatmaSnap::None);
        // Switched on again, so that the None below comes from the 400 days and not from the
        // switch: 151 thumuns over 400 days is less than one a day.
        form->toggleSnap();
        // Under a thumun a day: no row, no snap.
        form->setDays(400);
        QVERIFY(!form->snapRowVisible());
        QCOMPARE(form->plan()->snap, KhatmaSnap::None);
    }

    // One ayah a ward turns 1001 ayahs into 1001 wards, one over the limit. The plan is still
    // worked out and previewed as too long, but can't be saved until the scope ends at position
    // 999, which gives exactly 1000.
    void aThousandWardsAndNoMore()
    {
        ScreenPlans p(testing::khatmaSmallMushaf(1001, 2));
        const auto form = p.form();
        form->setUnit(0);
        QCOMPARE(form->plan()->wardCount(), 1001);
        QVERIFY(!form->planValid());
        QVERIFY(!form->canSave());
        QVERIFY(form->preview().value(u"tooLong"_s).toBool());
        form->applyScope(u"ayahs"_s, 0, 999);
        QCOMPARE(form->plan()->wardCount(), 1000);
        QVERIFY(form->canSave());
        QSignalSpy created(form.get(), &CreateKhatmaFormState::created);
        form->create();
        QTRY_COMPARE(created.size(), 1);
        QCOMPARE(KhatmaModel::fromMap(created.at(0).at(0).toMap()).wardCount(), 1000);
    }

    void savingStoresThePlanAndCloses()
    {
        ScreenPlans p;
        const auto form = p.form(3);
        form->setName(u"   "_s);
        form->setStartTomorrow(true);
        form->setContinuous(true);
        // A second form left at its defaults starts today, so its finish text is the one the later
        // start must differ from.
        const QString finishToday = p.form()->preview().value(u"finishText"_s).toString();
        QVERIFY(form->preview().value(u"finishText"_s).toString() != finishToday);
        QSignalSpy created(form.get(), &CreateKhatmaFormState::created);
        QSignalSpy closed(form.get(), &CreateKhatmaFormState::closeRequested);
        const int revision = p.store().revision();
        form->create();
        // create() returns before the result is known, which is why saving() can be seen true and
        // the signals are waited for.
        QVERIFY(form->saving());
        QTRY_COMPARE(closed.size(), 1);
        QCOMPARE(created.size(), 1);
        const KhatmaModel made = KhatmaModel::fromMap(created.at(0).at(0).toMap());
        const KhatmaModel stored = p.read(made.id);
        QCOMPARE(stored.title, u"الختمة الثالثة"_s);
        QCOMPARE(stored.startDate, u"2024-03-11"_s);
        QVERIFY(stored.isContinuous);
        QCOMPARE(stored.unit, std::optional(KhatmaUnit::Juz));
        QCOMPARE(stored.amount, 1);
        QCOMPARE(stored.reminderMode, KhatmaReminderMode::None);
        QCOMPARE(stored.reminderOffsetMinutes, -5);
        QCOMPARE(stored.wardCount(), form->plan()->wardCount());
        QVERIFY(p.store().revision() > revision);
    }

    void aFailedSaveSaysSoAndLetsTheUserTryAgain()
    {
        // The form still loads, as its mushaf comes from the service's port and not from the
        // store; the save then meets the broken file.
        ScreenPlans p(testing::khatmaSmallMushaf(602), true);
        const auto form = p.form();
        QSignalSpy failed(form.get(), &CreateKhatmaFormState::saveFailed);
        QSignalSpy closed(form.get(), &CreateKhatmaFormState::closeRequested);
        form->create();
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(failed.at(0).at(0).toString(), u"تعذّر حفظ الختمة، أعد المحاولة."_s);
        QVERIFY(!form->saving());
        QVERIFY(form->canSave());
        QCOMPARE(closed.size(), 0);
    }

    // Special starts on 7 days with its own snap; 15 days snaps to surahs instead. In the list the
    // two are at positions 0 and 5, and the selected mark follows setSpecialDays.
    void specialPlansAreCutOnceByTheirDays()
    {
        ScreenPlans p;
        const auto form = p.form();
        form->setHowMuch(CreateKhatmaFormState::Special);
        QCOMPARE(form->plan()->wardCount(), 7);
        QCOMPARE(form->plan()->snap, KhatmaSnap::Sahaba);
        form->setSpecialDays(15);
        QCOMPARE(form->plan()->snap, KhatmaSnap::Surah);
        const QVariantList plans = form->specialPlans();
        QCOMPARE(plans.at(0).toMap().value(u"title"_s), u"7 أيام: ختمة الصحابة"_s);
        QCOMPARE(plans.at(5).toMap().value(u"selected"_s), true);
        QCOMPARE(plans.at(5).toMap().value(u"title"_s), u"15 يومًا: ختمة خاصة"_s);
    }
};

QTEST_GUILESS_MAIN(TestKhatmaScreens)
#include "tst_khatma_screens.moc"
