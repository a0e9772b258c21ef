/*
 * Cuts a stretch of ayahs into wards and returns their ascending start positions. planWards checks
 * its arguments and then takes one of two roads: fixed units walk from cut to cut or page to page,
 * while Days spreads the total weight over a wanted number of wards. For Days, the surah-based
 * plans may decline by returning nothing, and byDays then falls to the next looser plan, ending
 * with plain weight. Snapping to divisions comes last and touches only that plain weight result.
 * No state is kept between calls.
 */
#include "packages/khatma_plan/khatma_planner.h"

#include "packages/khatma_plan/khatma_plan_error.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace sq {

namespace {

// Bounds the work of surahPlan, whose nested loops grow with the ward count times the square of
// the number of candidate cuts. Above it the plan declines and the caller tries another.
constexpr int kSurahPlanLimit = 60;
// The companions' seven parts begin at these surahs.
constexpr std::array<int, 7> kSahabaSurahs{1, 5, 10, 17, 26, 37, 50};

// Both ends are inclusive positions, while weightOf takes an end one past the last, hence the last
// + 1 in the calls below. The index is held by reference, so a Range must not outlive it.
struct Range
{
    const KhatmaAyahIndex& index;
    int first;
    int last;
};

// The starts of the divisions of `size` thumuns (counted from the mushaf's first thumun) that
// fall after first and not after last.
QList<int> divisionCuts(const Range& r, int size)
{
    QList<int> cuts;
    const QList<int>& starts = r.index.thumnStarts();
    // Steps from the mushaf's first thumun, not the range's, so a range that begins in the middle
    // of a juz is still cut at true juz starts.
    for (qsizetype i = 0; i < starts.size(); i += size) {
        const int t = starts.at(i);
        // A division starting exactly at first is left out, because callers put first at the head
        // of their own lists.
        if (t > r.first && t <= r.last)
            cuts.append(t);
    }
    return cuts;
}

// Keeps first and then each amount-th cut: with amount 2 and five cuts, the second and the fourth.
// A partial division before the first cut counts as a whole one.
QList<int> every(const Range& r, const QList<int>& cuts, int amount)
{
    QList<int> starts{r.first};
    for (qsizetype i = amount - 1; i < cuts.size(); i += amount) {
        if (cuts.at(i) > starts.last())
            starts.append(cuts.at(i));
    }
    return starts;
}

QList<int> byPages(const Range& r, int amount)
{
    QList<int> starts{r.first};
    const QList<int>& pages = r.index.pages();
    int page = pages.at(r.first);
    for (int k = r.first + 1; k <= r.last; ++k) {
        // The count restarts from the page the new ward really begins on. With amount 2 and a ward
        // from page 5, the next starts at the first ayah on page 7 or later; if that is page 8,
        // the one after waits for page 10.
        if (pages.at(k) >= page + amount) {
            starts.append(k);
            page = pages.at(k);
        }
    }
    return starts;
}

// Returns the thumun starts inside the range together with one middle cut for each thumun that can
// be halved between ayahs. A thumun clipped by the range is halved by the weight of the part that
// remains.
QList<int> halfThumnCuts(const Range& r)
{
    QList<int> bounds{r.first};
    bounds.append(divisionCuts(r, 1));
    bounds.append(r.last + 1);
    const QList<int>& w = r.index.weights();
    QList<int> cuts;
    for (qsizetype s = 0; s + 1 < bounds.size(); ++s) {
        const int a = bounds.at(s);
        const int b = bounds.at(s + 1);
        if (s > 0)
            cuts.append(a);
        if (b - a < 2)
            continue;
        const qint64 total = r.index.weightOf(a, b);
        qint64 d = 0;
        // Stops before the last ayah so that a cut always leaves something after it. When the half
        // falls inside that last ayah, as with weights 1 and 9, the thumun gets no middle cut.
        for (int k = a; k < b - 1; ++k) {
            const qint64 e = d + w.at(k);
            if (2 * e >= total) {
                // Compares twice the distance from the half to either side of ayah k, which avoids
                // fractions; a tie cuts after it. Weights 3, 4, 5 total 12: at the second ayah d
                // is 3 and e is 7, so 6 against 2 puts the cut after it, giving 7 and 5. The k ==
                // a case prevents an empty first half.
                cuts.append(total - 2 * d >= 2 * e - total || k == a ? k + 1 : k);
                break;
            }
            d = e;
        }
    }
    return cuts;
}

// The optimal cut of first … last into `count` wards at surah boundaries (and, when allowed,
// at the thumuns inside a surah heavy enough for one and a half wards, at a price).
std::optional<QList<int>> surahPlan(const Range& r, int count, bool innerCuts)
{
    if (count <= 1)
        return QList<int>{r.first};
    if (count > kSurahPlanLimit)
        return std::nullopt;
    const KhatmaAyahIndex& index = r.index;
    const double mean = double(index.weightOf(r.first, r.last + 1)) / count;

    QList<int> candidates;
    QList<bool> inner;
    const QList<int>& thumns = index.thumnStarts();
    for (int runStart = r.first; runStart <= r.last;) {
        int runEnd = runStart;
        while (runEnd + 1 <= r.last && index[runEnd + 1].surah == index[runStart].surah)
            ++runEnd;
        if (runStart > r.first) {
            candidates.append(runStart);
            inner.append(false);
        }
        // Heavy is judged against the mean ward of this plan, so the same surah may be open to
        // inner cuts in a long plan and closed to them in a short one.
        if (innerCuts && double(index.weightOf(runStart, runEnd + 1)) >= 1.5 * mean) {
            // upper_bound skips a thumun that starts exactly at runStart, which would otherwise
            // enter the candidates twice and allow an empty ward.
            auto it = std::upper_bound(thumns.cbegin(), thumns.cend(), runStart);
            for (; it != thumns.cend() && *it <= runEnd; ++it) {
                candidates.append(*it);
                inner.append(true);
            }
        }
        runStart = runEnd + 1;
    }
    // Fewer candidates than count - 1 cannot give every ward a start of its own.
    if (candidates.size() < count - 1)
        return std::nullopt;

    std::vector<int> bounds{r.first};
    std::vector<bool> isInner{false};
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        bounds.push_back(candidates.at(i));
        isInner.push_back(inner.at(i));
    }
    bounds.push_back(r.last + 1);
    isInner.push_back(false);
    const int m = int(bounds.size()) - 1;
    const double infinity = std::numeric_limits<double>::infinity();
    // A cut inside a surah costs as much as a ward that is half a mean off: with a mean of 100 the
    // price is 2500, the square of 50. It is therefore taken only when it evens out the wards by
    // more than that.
    const double innerPrice = 0.25 * mean * mean;

    // previous[k] is the least cost of cutting everything before bounds[k] into i - 1 wards, and
    // from[i][j] remembers where ward i began in the best cut ending at bound j.
    std::vector<double> previous(bounds.size(), infinity);
    previous[0] = 0;
    std::vector<std::vector<int>> from(size_t(count) + 1, std::vector<int>(bounds.size(), -1));
    for (int i = 1; i <= count; ++i) {
        std::vector<double> current(bounds.size(), infinity);
        // The last ward must end at the range's end, and earlier ones must leave at least one
        // bound for each ward still to come.
        const int lowest = i == count ? m : i;
        const int highest = m - (count - i);
        for (int j = lowest; j <= highest; ++j) {
            const double price = isInner[size_t(j)] ? innerPrice : 0.0;
            for (int k = i - 1; k <= j - 1; ++k) {
                if (previous[size_t(k)] == infinity)
                    continue;
                const double w = double(index.weightOf(bounds[size_t(k)], bounds[size_t(j)]));
                const double cost = previous[size_t(k)] + (w - mean) * (w - mean) + price;
                // The strict comparison keeps the smaller k on equal cost, so ties resolve the
                // same way on each run.
                if (cost < current[size_t(j)]) {
                    current[size_t(j)] = cost;
                    from[size_t(i)][size_t(j)] = k;
                }
            }
        }
        previous = std::move(current);
    }
    if (previous[size_t(m)] == infinity)
        return std::nullopt;
    // Walks back from the end of the range, filling the starts from the last ward to the first.
    QList<int> starts(count);
    int at = m;
    for (int i = count; i >= 1; --i) {
        at = from[size_t(i)][size_t(at)];
        starts[i - 1] = bounds[size_t(at)];
    }
    return starts;
}

// Gives each of the seven parts count / 7 wards, balanced within that part alone. The first part
// holds surahs 1 to 4 and so has three inner boundaries: 28 days (four wards a part) fit it, but
// 35 days need a fourth cut and the whole plan is declined.
std::optional<QList<int>> bySahaba(const Range& r, int count)
{
    const KhatmaAyahIndex& index = r.index;
    if (r.first != 0 || r.last != index.size() - 1 || count % 7 != 0)
        return std::nullopt;
    std::array<int, 7> partStarts{};
    for (size_t i = 0; i < kSahabaSurahs.size(); ++i) {
        const auto range = index.surahRange(kSahabaSurahs[i]);
        if (!range)
            return std::nullopt;
        partStarts[i] = range->first;
    }
    if (partStarts[0] != r.first)
        return std::nullopt;
    QList<int> starts;
    for (size_t i = 0; i < partStarts.size(); ++i) {
        const int partLast = i + 1 < partStarts.size() ? partStarts[i + 1] - 1 : r.last;
        if (partLast < partStarts[i])
            return std::nullopt;
        const std::optional<QList<int>> part = surahPlan({index, partStarts[i], partLast}, count / 7, false);
        if (!part)
            return std::nullopt;
        starts.append(*part);
    }
    return starts;
}

// The inner weight cuts moved onto division starts, when that can be done in order.
QList<int> snapped(const Range& r, const QList<int>& starts, int divisionSize)
{
    const QList<int> candidates = divisionCuts(r, divisionSize);
    const qsizetype inner = starts.size() - 1;
    if (candidates.size() < inner)
        return starts;
    // With exactly as many divisions as cuts there is only one way to use them all, so no
    // distances are measured.
    if (candidates.size() == inner) {
        QList<int> result{r.first};
        result.append(candidates);
        return result;
    }
    const KhatmaAyahIndex& index = r.index;
    QList<qint64> weights;
    weights.reserve(candidates.size());
    for (const int c : candidates)
        weights.append(index.weightOf(r.first, c));
    QList<int> result{r.first};
    for (qsizetype s = 1; s < starts.size(); ++s) {
        const qint64 target = index.weightOf(r.first, starts.at(s));
        // The nearest by weight; on equal distance the earlier.
        qsizetype at = std::lower_bound(weights.cbegin(), weights.cend(), target) - weights.cbegin();
        // lower_bound found the first division at or past the target. With divisions at 90 and 110
        // and a target of 100 it points at 110, and the equal distance steps back to 90.
        if (at == weights.size() || (at > 0 && target - weights.at(at - 1) <= weights.at(at) - target))
            --at;
        // Two cuts wanting the same division would make an empty ward, so the whole snap is given
        // up and the weight cuts stand.
        if (candidates.at(at) <= result.last())
            return starts;
        result.append(candidates.at(at));
    }
    return result;
}

QList<int> byDays(const Range& r, int count, KhatmaSnap snap)
{
    // A ward holds at least one ayah, so no more wards are planned than there are ayahs.
    count = std::min(count, r.last - r.first + 1);
    if (snap == KhatmaSnap::Sahaba) {
        if (std::optional<QList<int>> plan = bySahaba(r, count))
            return *plan;
    }
    // A declined Sahaba plan also lands here, so it still gets surah boundaries before falling to
    // plain weight.
    if (snap == KhatmaSnap::Sahaba || snap == KhatmaSnap::Surah) {
        if (std::optional<QList<int>> plan = surahPlan(r, count, true))
            return *plan;
    }
    // Exact in 64-bit integers: count × d against W × j, and the earlier-or-later half of an
    // ayah as 2·W·j against count·(c + d), so a target in an ayah's very middle leaves the ayah
    // in the earlier ward.
    const KhatmaAyahIndex& index = r.index;
    const qint64 total = index.weightOf(r.first, r.last + 1);
    const qint64 n = count;
    QList<int> starts{r.first};
    qint64 j = 1;
    qint64 c = 0;
    for (int k = r.first; k <= r.last && j < n; ++k) {
        const qint64 d = c + index.weights().at(k);
        // One heavy ayah can hold the targets of several wards, so j may advance more than once at
        // the same k.
        while (j < n && n * d >= total * j) {
            int candidate = 2 * total * j >= n * (c + d) ? k + 1 : k;
            if (candidate <= starts.last())
                candidate = starts.last() + 1;
            if (candidate > r.last)
                break;
            starts.append(candidate);
            ++j;
        }
        c = d;
    }
    // Targets left over become wards of one ayah until the last position is used. The list can end
    // shorter than count: weights 1, 1, 10 over three days give starts 0 and 2.
    while (j < n && starts.last() != r.last) {
        starts.append(starts.last() + 1);
        ++j;
    }
    const std::optional<int> size = khatmaSnapThumuns(snap);
    if (size && starts.size() >= 2)
        return snapped(r, starts, *size);
    return starts;
}

} // namespace

QString khatmaUnitKey(KhatmaUnit unit)
{
    switch (unit) {
    case KhatmaUnit::Ayah: return QStringLiteral("ayah");
    case KhatmaUnit::Page: return QStringLiteral("page");
    case KhatmaUnit::HalfThumn: return QStringLiteral("half_thumn");
    case KhatmaUnit::Thumn: return QStringLiteral("thumn");
    case KhatmaUnit::Rub: return QStringLiteral("rub");
    case KhatmaUnit::Hizb: return QStringLiteral("hizb");
    case KhatmaUnit::Juz: return QStringLiteral("juz");
    case KhatmaUnit::Days: break;
    }
    // Days is answered outside the switch, so a unit added without a case would share its key; it
    // must also join the list in khatmaUnitFromKey to be read back.
    return QStringLiteral("days");
}

std::optional<KhatmaUnit> khatmaUnitFromKey(const QString& key)
{
    for (const KhatmaUnit unit : {KhatmaUnit::Ayah, KhatmaUnit::Page, KhatmaUnit::HalfThumn, KhatmaUnit::Thumn,
                                  KhatmaUnit::Rub, KhatmaUnit::Hizb, KhatmaUnit::Juz, KhatmaUnit::Days}) {
        if (khatmaUnitKey(unit) == key)
            return unit;
    }
    return std::nullopt;
}

std::optional<int> khatmaUnitThumuns(KhatmaUnit unit)
{
    switch (unit) {
    case KhatmaUnit::Thumn: return 1;
    case KhatmaUnit::Rub: return 2;
    case KhatmaUnit::Hizb: return 8;
    case KhatmaUnit::Juz: return 16;
    default: return std::nullopt;
    }
}

QString khatmaSnapKey(KhatmaSnap snap)
{
    switch (snap) {
    case KhatmaSnap::None: return QStringLiteral("none");
    case KhatmaSnap::Thumn: return QStringLiteral("thumn");
    case KhatmaSnap::Rub: return QStringLiteral("rub");
    case KhatmaSnap::Hizb: return QStringLiteral("hizb");
    case KhatmaSnap::Juz: return QStringLiteral("juz");
    case KhatmaSnap::Surah: return QStringLiteral("surah");
    case KhatmaSnap::Sahaba: break;
    }
    return QStringLiteral("sahaba");
}

KhatmaSnap khatmaSnapFromKey(const QString& key)
{
    for (const KhatmaSnap snap : {KhatmaSnap::Thumn, KhatmaSnap::Rub, KhatmaSnap::Hizb, KhatmaSnap::Juz,
                                  KhatmaSnap::Surah, KhatmaSnap::Sahaba}) {
        if (khatmaSnapKey(snap) == key)
            return snap;
    }
    return KhatmaSnap::None;
}

std::optional<int> khatmaSnapThumuns(KhatmaSnap snap)
{
    switch (snap) {
    case KhatmaSnap::Thumn: return 1;
    case KhatmaSnap::Rub: return 2;
    case KhatmaSnap::Hizb: return 8;
    case KhatmaSnap::Juz: return 16;
    default: return std::nullopt;
    }
}

QList<int> planWards(const KhatmaAyahIndex& index, int first, int last, int amount, KhatmaUnit unit, KhatmaSnap snap)
{
    if (first < 0 || last >= index.size() || last < first)
        throw KhatmaPlanError(QStringLiteral("the range is not in the mushaf: %1..%2").arg(first).arg(last));
    if (amount <= 0)
        throw KhatmaPlanError(QStringLiteral("amount must be at least 1"));
    const Range r{index, first, last};
    switch (unit) {
    case KhatmaUnit::Ayah: {
        QList<int> starts;
        // Counts in 64 bits so that adding a very large amount to s cannot overflow before the
        // loop test.
        for (qint64 s = first; s <= last; s += amount)
            starts.append(int(s));
        return starts;
    }
    case KhatmaUnit::Page: return byPages(r, amount);
    case KhatmaUnit::HalfThumn: return every(r, halfThumnCuts(r), amount);
    case KhatmaUnit::Thumn:
    case KhatmaUnit::Rub:
    case KhatmaUnit::Hizb:
    case KhatmaUnit::Juz: return every(r, divisionCuts(r, *khatmaUnitThumuns(unit)), amount);
    case KhatmaUnit::Days: break;
    }
    // Only this road looks at snap; the other units ignore it.
    return byDays(r, amount, snap);
}

} // namespace sq
