/*
 * Exercises the language state behind AppLanguage's static functions, the two text tables, the way
 * an object finds its table, and the effects that run when the language changes. The language is
 * shared by the whole process, so tests that adopt another one go back to Arabic through
 * ArabicAfterwards. Qt Test calls the slots in declared order and runs a test with a `_data`
 * partner once per row. Tables are compared by address where the question is which one was given,
 * and by text where it is what they say.
 */
#include "packages/qirfa_l10n/app_l10n_context.h"
#include "packages/qirfa_l10n/app_language.h"
#include "packages/qirfa_l10n/app_localizations.h"
#include "packages/qirfa_l10n/language_effects.h"

#include <QtCore/QMetaProperty>
#include <QtCore/QPromise>
#include <QtCore/QRegularExpression>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <memory>
#include <stdexcept>

using namespace sq;

namespace {

// The tests take the address of this result, so the lookup has to give the same object on each
// call.
const AppLocalizations& arabic() { return lookupAppLocalizations(QLocale(QStringLiteral("ar"))); }
const AppLocalizations& english() { return lookupAppLocalizations(QLocale(QStringLiteral("en"))); }

QString textEntry(const AppLocalizations& table, const char* name)
{
    // Read by name through the meta-object, so a misspelt entry still compiles; it gives an
    // invalid QVariant, hence an empty text, and the comparison fails.
    return table.property(name).toString();
}

// Puts the interface back to Arabic, as every test expects to find it.
struct ArabicAfterwards
{
    // A destructor, because a failing QCOMPARE returns from the test at once and a last line would
    // be skipped.
    ~ArabicAfterwards() { AppLanguage::adopt(AppLanguage::arabic()); }
};

} // namespace

class TestQirfaL10n : public QObject
{
    Q_OBJECT

private slots:
    void normalizeReadsOnlyEnglishAsEnglish_data();
    void normalizeReadsOnlyEnglishAsEnglish();
    // Placed ahead of the tests that adopt a language: it checks the state the process starts
    // with.
    void startsAndLoadsInArabicRightToLeft();
    void adoptNotifiesOnlyWhenTheLanguageChanges();
    void resolveAlwaysGivesTheCurrentLocale();

    void lookupGivesTheTableOfTheLanguage_data();
    void lookupGivesTheTableOfTheLanguage();
    void lookupOfAnotherLanguageThrows_data();
    void lookupOfAnotherLanguageThrows();
    void bothTablesHoldEveryEntry();
    void entriesReadAsWritten_data();
    void entriesReadAsWritten();
    void builtEntriesPlaceTheirArguments();
    void notifDaysFollowsTheArabicPluralRules_data();
    void notifDaysFollowsTheArabicPluralRules();
    void notifDaysInEnglish_data();
    void notifDaysInEnglish();

    void contextOutsideTheLocalisedTreeGetsTheCurrentTable();
    void contextInsideAnEngineGetsItsRegisteredTable();
    void delegateLoadsOnlyItsTwoLanguages();
    void installedDelegateFollowsTheLanguage();

    void effectsRunInOrderOnAChange();
    void removedEffectLeavesTheOthersInOrder();
    void eachEffectIsAwaitedBeforeTheNext();
    void failingEffectDoesNotStopTheOthers();
    void languageEffectSwitchesLocaleThenReschedulesInOrder();
};

void TestQirfaL10n::normalizeReadsOnlyEnglishAsEnglish_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    QTest::newRow("EN") << "EN" << "en";
    QTest::newRow("EN-GB") << "EN-GB" << "en";
    QTest::newRow("en_US") << "en_US" << "en";
    // The word counts as well as the code, while the single letter "e" below is too little and
    // falls to Arabic.
    QTest::newRow("english") << "english" << "en";
    QTest::newRow("ar") << "ar" << "ar";
    QTest::newRow("fr") << "fr" << "ar";
    QTest::newRow("e") << "e" << "ar";
    QTest::newRow("empty") << "" << "ar";
}

void TestQirfaL10n::normalizeReadsOnlyEnglishAsEnglish()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    // Only the language is compared; the territory of the normalised locale is left open, so
    // "EN-GB" just has to come out as "en".
    QCOMPARE(QLocale::languageToCode(AppLanguage::normalize(code).language()), expected);
}

void TestQirfaL10n::startsAndLoadsInArabicRightToLeft()
{
    QSignalSpy spy(AppLanguage::notifier(), &AppLanguageNotifier::localeChanged);
    QCOMPARE(AppLanguage::languageCode(), QStringLiteral("ar"));
    QFuture<void> loaded = AppLanguage::load();
    QVERIFY(loaded.isFinished());
    // Loading settles on the language already in force, so nobody is told of a change.
    QCOMPARE(spy.count(), 0);
    QVERIFY(AppLanguage::isArabic());
    QCOMPARE(AppLanguage::uiDirection(), Qt::RightToLeft);
    QCOMPARE(AppLanguage::supportedLocales().size(), 2);
    QCOMPARE(QLocale::languageToCode(AppLanguage::supportedLocales().first().language()), QStringLiteral("ar"));
}

void TestQirfaL10n::adoptNotifiesOnlyWhenTheLanguageChanges()
{
    ArabicAfterwards restore;
    QSignalSpy spy(AppLanguage::notifier(), &AppLanguageNotifier::localeChanged);
    // Another territory of the same language is no change: the count stays 0 here, goes to 1 with
    // en_GB, stays 1 with en_US and reaches 2 with French, which turns English back into Arabic.
    AppLanguage::adopt(QLocale(QLocale::Arabic, QLocale::Egypt));
    QCOMPARE(spy.count(), 0);
    AppLanguage::adopt(QLocale(QStringLiteral("en_GB")));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(AppLanguage::notifier()->languageCode(), QStringLiteral("en"));
    QCOMPARE(AppLanguage::uiDirection(), Qt::LeftToRight);
    AppLanguage::adopt(QLocale(QStringLiteral("en_US")));
    QCOMPARE(spy.count(), 1);
    // Any language but English reads as Arabic.
    AppLanguage::adopt(QLocale(QStringLiteral("fr")));
    QCOMPARE(spy.count(), 2);
    QVERIFY(AppLanguage::isArabic());
}

void TestQirfaL10n::resolveAlwaysGivesTheCurrentLocale()
{
    // English is the first preference and is supported, yet Arabic comes back: the current
    // language decides, not the list of preferences.
    const QLocale resolved = AppLanguage::resolve({QLocale(QStringLiteral("en_US")), QLocale(QStringLiteral("fr"))},
                                                  AppLanguage::supportedLocales());
    QCOMPARE(resolved.language(), QLocale::Arabic);
}

void TestQirfaL10n::lookupGivesTheTableOfTheLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("localeName");
    QTest::newRow("ar") << "ar" << "ar";
    QTest::newRow("ar_LY") << "ar_LY" << "ar";
    QTest::newRow("en") << "en" << "en";
    QTest::newRow("en_GB") << "en_GB" << "en";
}

void TestQirfaL10n::lookupGivesTheTableOfTheLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, localeName);
    const AppLocalizations& table = lookupAppLocalizations(QLocale(locale));
    QCOMPARE(table.localeName(), localeName);
    // Compares addresses: "ar_LY" has to lead to the very object that "ar" gives, not to an equal
    // copy.
    QCOMPARE(&table, &lookupAppLocalizations(QLocale(localeName)));
}

void TestQirfaL10n::lookupOfAnotherLanguageThrows_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("fr") << "fr_FR";
    QTest::newRow("deprecated iw") << "iw";
    // QLocale falls back to the C locale for a name it can't read, so this row also stands for
    // malformed names.
    QTest::newRow("C") << "C";
}

void TestQirfaL10n::lookupOfAnotherLanguageThrows()
{
    QFETCH(QString, locale);
    try {
        // Unlike AppLanguage::normalize, which reads French as Arabic, the lookup has no fallback;
        // a caller has to normalise the locale first.
        lookupAppLocalizations(QLocale(locale));
        QFAIL("no error");
    } catch (const std::invalid_argument& error) {
        const QString message = QString::fromUtf8(error.what());
        QVERIFY2(message.contains(QStringLiteral("unsupported locale")), qPrintable(message));
        // Looks for QLocale's own name of the locale and not the row's text, since QLocale may
        // spell a code in another way than it was given.
        QVERIFY2(message.contains(QLocale(locale).name()), qPrintable(message));
    }
}

void TestQirfaL10n::bothTablesHoldEveryEntry()
{
    static const QRegularExpression arabicLetter(QStringLiteral("[\\x{0621}-\\x{064A}]"));
    const QMetaObject& meta = AppLocalizations::staticMetaObject;
    int entries = 0;
    // Starting at propertyOffset leaves out what QObject itself declares, such as objectName,
    // which is no text of the table.
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const char* name = meta.property(i).name();
        // The locale name is a code, "ar" in the Arabic table, and would fail the check for an
        // Arabic letter.
        if (qstrcmp(name, "localeName") == 0)
            continue;
        ++entries;
        const QString ar = textEntry(arabic(), name);
        const QString en = textEntry(english(), name);
        QVERIFY2(ar.contains(arabicLetter), name);
        // The search for Arabic letters also catches an Arabic text left in the English table,
        // which a check for emptiness would let through.
        QVERIFY2(!en.isEmpty() && !en.contains(arabicLetter), name);
    }
    // Equals the fields of AppTexts: 44 for onboarding, 5 for navigation and 6 for reminders. A
    // new plain text has to raise this number too.
    QCOMPARE(entries, 55);
}

void TestQirfaL10n::entriesReadAsWritten_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("ar");
    QTest::newRow("mushaf tab") << QByteArray("navMushaf") << "Mushaf" << "المصحف";
    QTest::newRow("study tab") << QByteArray("navStudy") << "Study" << "أدوات الدراسة";
    QTest::newRow("settings title") << QByteArray("navSettings") << "Settings" << "الإعدادات";
    QTest::newRow("skip") << QByteArray("onboardingSkip") << "Skip" << "تخطّي";
    // This pair shares its English but not its Arabic, so both rows are needed to notice the two
    // entries being swapped.
    QTest::newRow("nearest city") << QByteArray("onboardingFindingNearestCity")
                                  << "Looking for the nearest city…" << "نبحث عن أقرب مدينة لك...";
    QTest::newRow("nearest city, status line") << QByteArray("onboardingFindingNearestCityStatus")
                                               << "Looking for the nearest city…" << "نبحث عن أقرب مدينة...";
    // This pair differs only in the final full stop, which the status line goes without in both
    // languages.
    QTest::newRow("location off") << QByteArray("onboardingLocationServicesOff")
                                  << "Location Services are off on this device." << "خدمة الموقع متوقفة على الجهاز.";
    QTest::newRow("location off, status line") << QByteArray("onboardingLocationServicesOffStatus")
                                               << "Location Services are off on this device"
                                               << "خدمة الموقع متوقفة على الجهاز";
    QTest::newRow("manual city") << QByteArray("onboardingCityManual") << "You'll choose the city yourself"
                                 << "ستختار المدينة يدوياً";
}

void TestQirfaL10n::entriesReadAsWritten()
{
    QFETCH(QByteArray, entry);
    QFETCH(QString, en);
    QFETCH(QString, ar);
    QCOMPARE(textEntry(english(), entry.constData()), en);
    QCOMPARE(textEntry(arabic(), entry.constData()), ar);
}

void TestQirfaL10n::builtEntriesPlaceTheirArguments()
{
    // Arguments are placed as they come: Eastern digits stay Eastern here, and the Western "10"
    // further down stays Western in an Arabic sentence. Choosing the digits is up to the caller.
    QCOMPARE(arabic().onboardingStepOf("٢", "٤"), QStringLiteral("الخطوة ٢ من ٤"));
    QCOMPARE(english().onboardingStepOf("2", "4"), QStringLiteral("Step 2 of 4"));
    QCOMPARE(arabic().onboardingCitySet("طرابلس"), QStringLiteral("تم ضبط المدينة: طرابلس"));
    QCOMPARE(english().onboardingCitySet("Tripoli"), QStringLiteral("City set: Tripoli"));
    QCOMPARE(arabic().reminderAyahTitle("الكهف", "10"), QStringLiteral("سورة الكهف، الآية 10"));
    QCOMPARE(english().reminderAyahTitle("Al-Kahf", "10"), QStringLiteral("Surah Al-Kahf, ayah 10"));
    // Built in two steps: notifDays turns 3 into "3 days" in the table's language, and that phrase
    // then becomes the first argument of the sentence, with the page second.
    QCOMPARE(arabic().reminderInactivityBody(arabic().notifDays(3, "3"), "45"),
             QStringLiteral("مضى 3 أيام على آخر قراءة لك، ووقفت عند الصفحة 45. صفحة واحدة تكفي لتعود."));
    QCOMPARE(english().reminderInactivityBody(english().notifDays(3, "3"), "45"),
             QStringLiteral("3 days since you last read; you stopped at page 45. One page is enough to come back."));
    QCOMPARE(arabic().reminderKhatmaToday("ختمة رمضان", "الجزء 5"), QStringLiteral("قراءة اليوم من «ختمة رمضان»: الجزء 5."));
    QCOMPARE(english().reminderKhatmaToday("Ramadan", "juz 5"), QStringLiteral("Today's reading from \"Ramadan\": juz 5."));
    QCOMPARE(arabic().reminderKhatmaUnfinished("ختمة"), QStringLiteral("لم تُكمل قراءة اليوم من «ختمة» بعد."));
    QCOMPARE(english().reminderKhatmaUnfinished("Plan"), QStringLiteral("You have not finished today's reading from \"Plan\" yet."));
}

void TestQirfaL10n::notifDaysFollowsTheArabicPluralRules_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0") << 0 << "0" << "0 يوم";
    // For 1 and 2 the Arabic word carries the number itself, so the text passed in does not appear
    // in the result.
    QTest::newRow("1") << 1 << "1" << "يوم واحد";
    QTest::newRow("2") << 2 << "2" << "يومان";
    QTest::newRow("3") << 3 << "3" << "3 أيام";
    QTest::newRow("10") << 10 << "10" << "10 أيام";
    QTest::newRow("11") << 11 << "11" << "11 يومًا";
    QTest::newRow("99") << 99 << "99" << "99 يومًا";
    // From here on the last two digits decide: 100, 101 and 102 leave 0, 1 and 2 and take the same
    // word as 0, 103 leaves 3 and reads like 3, and 111 leaves 11 and reads like 11. The special
    // words for 1 and 2 do not return at 101 and 102.
    QTest::newRow("100") << 100 << "100" << "100 يوم";
    QTest::newRow("101") << 101 << "101" << "101 يوم";
    QTest::newRow("102") << 102 << "102" << "102 يوم";
    QTest::newRow("103") << 103 << "103" << "103 أيام";
    QTest::newRow("111") << 111 << "111" << "111 يومًا";
    // The count picks the word and the text is what is shown, so the two may use different digits.
    QTest::newRow("eastern digits") << 14 << "١٤" << "١٤ يومًا";
}

void TestQirfaL10n::notifDaysFollowsTheArabicPluralRules()
{
    QFETCH(int, count);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(arabic().notifDays(count, text), expected);
}

void TestQirfaL10n::notifDaysInEnglish_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0") << 0 << "0 days";
    QTest::newRow("1") << 1 << "1 day";
    QTest::newRow("2") << 2 << "2 days";
    // Ends in 1 but is plural: English takes the singular for exactly 1, not by the last digit.
    QTest::newRow("21") << 21 << "21 days";
}

void TestQirfaL10n::notifDaysInEnglish()
{
    QFETCH(int, count);
    QFETCH(QString, expected);
    QCOMPARE(english().notifDays(count, QString::number(count)), expected);
}

void TestQirfaL10n::contextOutsideTheLocalisedTreeGetsTheCurrentTable()
{
    QObject plain;
    QCOMPARE(&AppL10nContext::l10n(&plain), &arabic());
    // Null is an accepted argument and gets the same fallback as an object that belongs to no
    // engine.
    QCOMPARE(&AppL10nContext::l10n(nullptr), &arabic());
    QCOMPARE(AppL10nContext::languageCode(&plain), QStringLiteral("ar"));
    QCOMPARE(AppL10nContext::uiDirection(&plain), Qt::RightToLeft);
}

void TestQirfaL10n::contextInsideAnEngineGetsItsRegisteredTable()
{
    QQmlEngine localised;
    QQmlEngine other;
    // Registered on one engine only, while the current language stays Arabic; the second engine
    // shows that the table does not leak to the others.
    AppL10nContext::registerTable(&localised, english());

    QQmlComponent component(&localised);
    component.setData("import QtQml\nQtObject {}", QUrl());
    // The caller owns what create() returns. Declared after the engines, the views are destroyed
    // before them.
    std::unique_ptr<QObject> view(component.create());
    QVERIFY(view);
    QQmlComponent otherComponent(&other);
    otherComponent.setData("import QtQml\nQtObject {}", QUrl());
    std::unique_ptr<QObject> otherView(otherComponent.create());
    QVERIFY(otherView);

    // A view created by the engine and the engine itself both lead to the registered table, which
    // goes before the current language.
    QCOMPARE(&AppL10nContext::l10n(view.get()), &english());
    QCOMPARE(&AppL10nContext::l10n(&localised), &english());
    QCOMPARE(AppL10nContext::uiDirection(view.get()), Qt::LeftToRight);
    QCOMPARE(&AppL10nContext::l10n(otherView.get()), &arabic());
}

void TestQirfaL10n::delegateLoadsOnlyItsTwoLanguages()
{
    const AppLocalizationsDelegate delegate;
    QVERIFY(delegate.isSupported(QLocale(QStringLiteral("ar_LY"))));
    QVERIFY(delegate.isSupported(QLocale(QStringLiteral("en"))));
    QVERIFY(!delegate.isSupported(QLocale(QStringLiteral("fr"))));
    QVERIFY(!delegate.shouldReload());
    QFuture<const AppLocalizations*> loaded = delegate.load(QLocale(QStringLiteral("en")));
    // Checked before result(), which would otherwise block until the load is done.
    QVERIFY(loaded.isFinished());
    QCOMPARE(loaded.result(), &english());
}

void TestQirfaL10n::installedDelegateFollowsTheLanguage()
{
    ArabicAfterwards restore;
    QQmlEngine engine;
    // The delegate is a temporary, gone at the end of this statement, so following the later
    // change of language must not depend on it staying alive.
    AppLocalizationsDelegate().installOn(&engine);
    QCOMPARE(AppL10nContext::languageCode(&engine), QStringLiteral("ar"));
    AppLanguage::adopt(AppLanguage::english());
    QCOMPARE(AppL10nContext::languageCode(&engine), QStringLiteral("en"));
}

void TestQirfaL10n::effectsRunInOrderOnAChange()
{
    ArabicAfterwards restore;
    QStringList ran;
    const auto removeFirst = AppLanguage::onChanged([&ran](const QLocale& locale) {
        ran << QStringLiteral("first ") + QLocale::languageToCode(locale.language());
        return QtFuture::makeReadyFuture();
    });
    const auto removeSecond = AppLanguage::onChanged([&ran](const QLocale& locale) {
        ran << QStringLiteral("second ") + QLocale::languageToCode(locale.language());
        return QtFuture::makeReadyFuture();
    });
    // Arabic is already in force, so adopting it runs no effect.
    AppLanguage::adopt(AppLanguage::arabic());
    QVERIFY(ran.isEmpty());
    // Both effects return finished futures, so the whole run is over by the time adopt() returns.
    QVERIFY(AppLanguage::adopt(AppLanguage::english()).isFinished());
    QCOMPARE(ran, (QStringList{"first en", "second en"}));
    // The effects hold a reference to `ran`; they are removed here so that the return to Arabic at
    // the end of the scope does not call them after the list is gone.
    removeFirst();
    removeSecond();
}

void TestQirfaL10n::removedEffectLeavesTheOthersInOrder()
{
    ArabicAfterwards restore;
    QStringList ran;
    const auto add = [&ran](const QString& name) {
        return AppLanguage::onChanged([&ran, name](const QLocale&) {
            ran << name;
            return QtFuture::makeReadyFuture();
        });
    };
    const auto removeA = add("a");
    const auto removeB = add("b");
    const auto removeC = add("c");
    // Takes out the middle one, to show that its neighbours keep their places and that each handle
    // removes its own effect.
    removeB();
    AppLanguage::adopt(AppLanguage::english());
    QCOMPARE(ran, (QStringList{"a", "c"}));
    removeA();
    removeC();
}

void TestQirfaL10n::eachEffectIsAwaitedBeforeTheNext()
{
    ArabicAfterwards restore;
    QStringList ran;
    // Shared between the effect, which starts it, and the test, which decides when it finishes; a
    // QPromise can't be copied into the effect.
    auto slow = std::make_shared<QPromise<void>>();
    const auto removeSlow = AppLanguage::onChanged([&ran, slow](const QLocale&) {
        ran << "slow started";
        slow->start();
        return slow->future();
    });
    const auto removeNext = AppLanguage::onChanged([&ran](const QLocale&) {
        ran << "next";
        return QtFuture::makeReadyFuture();
    });
    QFuture<void> run = AppLanguage::adopt(AppLanguage::english());
    // The second effect is registered and has not run, which shows that it waits for the first
    // one's future and not just for its call to return.
    QCOMPARE(ran, QStringList{"slow started"});
    QVERIFY(!run.isFinished());
    slow->finish();
    // Keeps the event loop turning while it waits, as a continuation bound to a context object may
    // arrive through it.
    QTRY_VERIFY(run.isFinished());
    QCOMPARE(ran, (QStringList{"slow started", "next"}));
    removeSlow();
    removeNext();
}

void TestQirfaL10n::failingEffectDoesNotStopTheOthers()
{
    ArabicAfterwards restore;
    QStringList ran;
    // The two ways to fail: this one throws before there is a future, the next returns a future
    // that holds the exception.
    const auto removeThrowing = AppLanguage::onChanged([](const QLocale&) -> QFuture<void> {
        throw std::runtime_error("scheduler down");
    });
    const auto removeFailed = AppLanguage::onChanged([](const QLocale&) {
        QPromise<void> promise;
        promise.start();
        promise.setException(std::make_exception_ptr(std::runtime_error("failed later")));
        promise.finish();
        // The promise ends with the lambda, but its future keeps the shared state and the
        // exception in it.
        return promise.future();
    });
    const auto removeLast = AppLanguage::onChanged([&ran](const QLocale&) {
        ran << "last";
        return QtFuture::makeReadyFuture();
    });
    // Has to come before adopt(). Qt Test also fails the test when an announced message never
    // arrives, so these lines check that both failures are logged.
    QTest::ignoreMessage(QtDebugMsg, "app language: an effect failed: scheduler down");
    QTest::ignoreMessage(QtDebugMsg, "app language: an effect failed: failed later");
    AppLanguage::adopt(AppLanguage::english());
    QCOMPARE(ran, QStringList{"last"});
    removeThrowing();
    removeFailed();
    removeLast();
}

void TestQirfaL10n::languageEffectSwitchesLocaleThenReschedulesInOrder()
{
    // The effect is called directly and not through adopt(), so AppLanguage stays Arabic and
    // ArabicAfterwards is not needed; the default QLocale does change and is put back at the end.
    const QLocale before = QLocale();
    QStringList ran;
    auto quranDone = std::make_shared<QPromise<void>>();
    const AppLanguage::Effect effect = makeLanguageEffect(
        [&ran, quranDone] {
            // Records the default locale at the moment of the call: "quran en" shows that the
            // switch came before the first rescheduling.
            ran << QStringLiteral("quran ") + QLocale::languageToCode(QLocale().language());
            quranDone->start();
            return quranDone->future();
        },
        [&ran] {
            ran << "khatma";
            return QtFuture::makeReadyFuture();
        });

    QFuture<void> done = effect(AppLanguage::english());
    QCOMPARE(QLocale().language(), QLocale::English);
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    QCOMPARE(ran, QStringList{"quran en"});
    // The khatma operation has not been called yet, and the effect's future stays open until both
    // are done.
    QVERIFY(!done.isFinished());
    quranDone->finish();
    QTRY_VERIFY(done.isFinished());
    QCOMPARE(ran, (QStringList{"quran en", "khatma"}));

    // With both operations empty nothing is awaited, so the future is finished on return; the
    // locale is still switched, which also brings the layout direction back to right-to-left.
    QVERIFY(makeLanguageEffect({}, {})(AppLanguage::arabic()).isFinished());
    QCOMPARE(QLocale().language(), QLocale::Arabic);
    QCOMPARE(QLocale().territory(), QLocale::Libya);
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    QLocale::setDefault(before);
}

// The layout direction checks need the QGuiApplication this macro creates in a test built with Qt
// Gui; under a plain QCoreApplication the effect would leave the direction alone.
QTEST_MAIN(TestQirfaL10n)
#include "tst_qirfa_l10n.moc"
