/*
 * Turns plan values into the Arabic text the plan screens show: counts, amounts, plan names, pace,
 * descriptions of special divisions, titles and dates. Most counted phrases pass through
 * arabicCount(), which picks the noun form from the number, so a caller supplies forms that suit
 * the grammar of its own sentence. The pace functions share one rule for how many wards are due,
 * which keeps the behind flag and the pace phrase in agreement. Apart from loadAllThumuns(), which
 * waits on a repository, the functions work directly from their arguments.
 */
#include "features/khatma/khatma_labels.h"

#include "core/async/on_ui_thread.h"
#include "core/numerals/numerals.h"
#include "core/registry/service_registry.h"
#include "data/quran/thumun_repository.h"
#include "features/khatma/khatma_mushaf.h"
#include "packages/khatma_plan/khatma_progress.h"

#include <QtCore/QHash>

#include <algorithm>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

QString digits(int n)
{
    return formatNumerals(QString::number(n));
}

// The dual here is the form that follows a preposition, since these words come after "ب" in the
// pace phrase; khatmaWardsLabel() uses the standalone dual instead.
const ArabicCountForms& paceWardForms()
{
    static const ArabicCountForms forms{u"أوراد"_s, u"ورد"_s, u"ورد"_s, u"وردين"_s, u"وردًا"_s};
    return forms;
}

} // namespace

// One and two are complete phrases without a digit. Other numbers follow their last two digits: 3
// to 10 take the plural, 11 to 99 take manyAcc, and 0 to 2 take the singular. So 5 and 103 use the
// plural, 15 uses manyAcc, and 100 and 102 use the singular.
QString arabicCount(int n, const ArabicCountForms& forms)
{
    if (n == 1)
        return forms.one;
    if (n == 2)
        return forms.two;
    // Adding 100 before the second remainder keeps r within 0 to 99 for negative numbers too: -5
    // gives 95.
    const int r = ((n % 100) + 100) % 100;
    if (r >= 3 && r <= 10)
        return digits(n) + u' ' + forms.plural;
    // An empty manyAcc means the singular also serves for 11 to 99, as with the ayah and page
    // forms below.
    if (r >= 11)
        return digits(n) + u' ' + (forms.manyAcc.isEmpty() ? forms.singular : forms.manyAcc);
    return digits(n) + u' ' + forms.singular;
}

QString khatmaDaysLabel(int n)
{
    return arabicCount(n, {u"أيام"_s, u"يوم"_s, u"يوم واحد"_s, u"يومان"_s, u"يومًا"_s});
}

QString khatmaWardsLabel(int n)
{
    return arabicCount(n, {u"أوراد"_s, u"ورد"_s, u"ورد واحد"_s, u"وردان"_s, u"وردًا"_s});
}

QString khatmaAmountLabel(KhatmaUnit unit, int n)
{
    switch (unit) {
    case KhatmaUnit::Ayah:
        return arabicCount(n, {u"آيات"_s, u"آية"_s, u"آية واحدة"_s, u"آيتان"_s, {}});
    case KhatmaUnit::Page:
        return arabicCount(n, {u"صفحات"_s, u"صفحة"_s, u"صفحة واحدة"_s, u"صفحتان"_s, {}});
    // The amount is ignored for this unit; the phrase is the same for any n.
    case KhatmaUnit::HalfThumn:
        return u"نصف ثمن"_s;
    case KhatmaUnit::Thumn:
        return arabicCount(n, {u"أثمان"_s, u"ثمن"_s, u"ثمن"_s, u"ثمنان"_s, u"ثمنًا"_s});
    case KhatmaUnit::Rub:
        return arabicCount(n, {u"أرباع"_s, u"ربع"_s, u"ربع"_s, u"ربعان"_s, u"ربعًا"_s});
    case KhatmaUnit::Hizb:
        return arabicCount(n, {u"أحزاب"_s, u"حزب"_s, u"حزب"_s, u"حزبان"_s, u"حزبًا"_s});
    case KhatmaUnit::Juz:
        return arabicCount(n, {u"أجزاء"_s, u"جزء"_s, u"جزء"_s, u"جزءان"_s, u"جزءًا"_s});
    case KhatmaUnit::Days:
        return khatmaDaysLabel(n);
    }
    // Each case above returns, so this is reached only by a unit the switch does not list.
    return {};
}

// A plan without a unit is named by its plan type. For Days the amount is the length of the whole
// plan, while for other units it is the daily portion. The snap is looked at only for Days.
QString khatmaPlanLabel(const KhatmaModel& plan)
{
    if (!plan.unit)
        return khatmaPlanTypeLabel(khatmaPlanTypeFromKey(plan.planType));
    if (*plan.unit != KhatmaUnit::Days)
        return khatmaAmountLabel(*plan.unit, plan.amount) + u" يوميًا"_s;
    // Must come before the general Sahaba test, which would also match seven days.
    if (plan.snap == KhatmaSnap::Sahaba && plan.amount == 7)
        return u"ختمة الصحابة في "_s + khatmaDaysLabel(7);
    if (plan.snap == KhatmaSnap::Sahaba)
        return u"تحزيب الصحابة في "_s + khatmaDaysLabel(plan.amount);
    if (plan.snap == KhatmaSnap::Surah)
        return u"سور كاملة في "_s + khatmaDaysLabel(plan.amount);
    return u"في "_s + khatmaDaysLabel(plan.amount);
}

namespace {

// Today's ward is not yet due, so only the days before today count, capped at the plan's wards:
// day 10 of a 30-ward plan expects 9, and day 10 of a 7-ward plan expects 7.
int expectedWards(const KhatmaPace& pace)
{
    return std::min(pace.dayNumber - 1, pace.totalWards);
}

} // namespace

bool khatmaIsBehind(const KhatmaModel& plan, QDate today)
{
    const KhatmaPace pace = plan.pace(today);
    return pace.doneWards < expectedWards(pace);
}

// Lateness is tested first, with the same comparison as khatmaIsBehind(). On day 10 of 30 wards
// with 7 done, 9 are expected, so the phrase says two behind. A plan neither behind nor at least
// one ward ahead gets no phrase.
std::optional<QString> khatmaPaceLabel(const KhatmaModel& plan, QDate today)
{
    const KhatmaPace pace = plan.pace(today);
    const int expected = expectedWards(pace);
    if (pace.doneWards < expected)
        return u"متأخر ب"_s + arabicCount(expected - pace.doneWards, paceWardForms());
    if (const int ahead = pace.ahead(); ahead >= 1)
        return u"متقدم ب"_s + arabicCount(ahead, paceWardForms());
    return std::nullopt;
}

// Describes a division by the surahs it splits. A ward starting at ayah 1 splits nothing; any
// other start means its surah continues from the ward before. With no split surahs the result is a
// fixed sentence, otherwise the exceptions are listed with their days.
QString khatmaSpecialDescription(const KhatmaMushaf& mushaf, const QList<int>& starts, KhatmaSnap snap)
{
    const KhatmaAyahIndex& index = mushaf.index();
    // Surahs begun inside by a ward, in the order first met, with the days each is read over.
    QList<int> order;
    QHash<int, int> days;
    for (int position : starts) {
        if (position < 0 || position >= index.size())
            continue;
        const KhatmaAyah& ayah = index[position];
        if (ayah.ayah == 1)
            continue;
        if (!days.contains(ayah.surah)) {
            order.append(ayah.surah);
            days.insert(ayah.surah, 1);
        }
        // The count begins at 1 for the day the surah was started, and each start inside it adds a
        // day: two inner starts mean three days.
        days[ayah.surah] += 1;
    }
    const int wards = int(starts.size());
    // The companions' wording needs whole surahs, a ward count divisible by seven, and a ward
    // starting at each of the seven listed surahs. One missing start clears the flag and leaves
    // the general sentence.
    if (snap == KhatmaSnap::Sahaba && order.isEmpty() && wards > 0 && wards % 7 == 0) {
        bool companions = true;
        for (int surah : {1, 5, 10, 17, 26, 37, 50}) {
            const std::optional<int> at = index.indexOf({surah, 1});
            companions = companions && at && starts.contains(*at);
        }
        // Days per traditional portion: 14 wards give 2. Only 1, 2 and 3 have their own sentence;
        // 28 wards give 4 and fall through.
        const int k = wards / 7;
        // The seven-day plan's sentence names no narrator or collection: that wording is the
        // maker's to give.
        if (companions && k == 1)
            return u"كما كان الصحابة يحزّبون القرآن: الفاتحة والبقرة وآل عمران والنساء، ثم خمس سور، ثم سبع، ثم تسع، ثم إحدى عشرة، ثم ثلاث عشرة، ثم المفصّل من ق إلى الناس."_s;
        if (companions && k == 2)
            return u"في كل يومين ما كان الصحابة يقرؤونه في يوم، سورًا كاملة."_s;
        if (companions && k == 3)
            return u"في كل ثلاثة أيام ما كان الصحابة يقرؤونه في يوم، سورًا كاملة."_s;
    }
    if (order.isEmpty())
        return u"سور كاملة كل يوم."_s;
    QStringList items;
    for (int surah : order) {
        const int n = days.value(surah);
        // A listed surah has at least two days. Two is spelled out here because the dual changes
        // after "في", and khatmaDaysLabel() returns the standalone form.
        items.append(u"سورة "_s + mushaf.surah(surah) + u" في "_s + (n == 2 ? u"يومين"_s : khatmaDaysLabel(n)));
    }
    return u"سور كاملة كل يوم، إلا "_s + items.join(u"، و"_s) + u'.';
}

// The numbers 1 to 5 are written as ordinal words, with n - 1 as the array index; others, zero and
// negatives included, are shown in digits.
QString khatmaAutoTitle(int n)
{
    static const QString ordinals[] = {u"الأولى"_s, u"الثانية"_s, u"الثالثة"_s, u"الرابعة"_s, u"الخامسة"_s};
    if (n >= 1 && n <= 5)
        return u"الختمة "_s + ordinals[n - 1];
    return u"الختمة "_s + digits(n);
}

std::optional<QDate> khatmaParseDate(const QString& text)
{
    return khatmaDateFromText(text);
}

// Day, month, year with the first two padded to two places: 5 March 2024 becomes 05-03-2024 before
// formatNumerals() is applied.
QString khatmaShortDate(QDate date)
{
    return formatNumerals(QStringLiteral("%1-%2-%3")
                              .arg(date.day(), 2, 10, QLatin1Char('0'))
                              .arg(date.month(), 2, 10, QLatin1Char('0'))
                              .arg(date.year()));
}

QString khatmaArabicDate(QDate date)
{
    // Sunday first; Qt numbers Monday 1 … Sunday 7.
    static const QString names[] = {u"الأحد"_s,    u"الاثنين"_s, u"الثلاثاء"_s, u"الأربعاء"_s,
                                    u"الخميس"_s,   u"الجمعة"_s,  u"السبت"_s};
    // The remainder moves Sunday's 7 to index 0 and leaves Monday to Saturday at 1 to 6, matching
    // the array's order.
    return names[date.dayOfWeek() % 7] + u' ' + khatmaShortDate(date);
}

// Without a registered repository the result is an already finished empty list, so callers need no
// separate check. Otherwise the list is read once init() has finished; the continuation holds a
// plain pointer, so the repository must outlive the wait.
QFuture<QList<ThumunModel>> loadAllThumuns()
{
    ThumunRepository* thumuns = ServiceRegistry::global().tryFind<ThumunRepository>();
    if (!thumuns)
        return QtFuture::makeReadyFuture(QList<ThumunModel>());
    return onUiThread(thumuns->init()).then(QtFuture::Launch::Sync, [thumuns] { return thumuns->all(); });
}

} // namespace sq
