/*
 * Keeps a plan's progress as a bit set of done wards plus one read-through page, and derives the
 * rest from the two. Page turns first pass through khatmaPagesTurnedPast and can then be credited
 * by creditKhatmaPages, which changes the set in place and returns the new read-through for the
 * caller to keep. Crediting, dwelling and resuming all rest on the rule that neighbouring wards
 * may share a page. The day functions work on calendar dates, not on elapsed hours.
 */
#include "packages/khatma_plan/khatma_progress.h"

#include "packages/khatma_plan/khatma_plan_error.h"

#include <QtCore/QStringList>

#include <algorithm>
#include <bit>

namespace sq {

// Rounds up to whole bytes, so 9 wards take 2. m_bytes reads m_count, which works because m_count
// is declared first.
KhatmaDoneSet::KhatmaDoneSet(int wardCount)
    : m_count(std::max(0, wardCount))
    , m_bytes((m_count + 7) / 8, '\0')
{
}

KhatmaDoneSet KhatmaDoneSet::decode(const QString& text, int wardCount)
{
    KhatmaDoneSet set(wardCount);
    if (text.isEmpty())
        return set;
    const auto decoded = QByteArray::fromBase64Encoding(
        text.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return set;
    const QByteArray& bytes = *decoded;
    // A text shorter than the plan leaves the remaining wards undone.
    for (qsizetype i = 0; i < set.m_bytes.size() && i < bytes.size(); ++i)
        set.m_bytes[i] = bytes.at(i);
    // Clears the unused high bits, since count and the comparison look at whole bytes. For 10
    // wards spare is 2 and the mask keeps the lowest two bits of the second byte.
    if (const int spare = set.m_count % 8; spare != 0 && !set.m_bytes.isEmpty())
        set.m_bytes.back() = char(uchar(set.m_bytes.back()) & ((1u << spare) - 1));
    return set;
}

QString KhatmaDoneSet::encode() const
{
    return QString::fromLatin1(m_bytes.toBase64(QByteArray::Base64UrlEncoding));
}

bool KhatmaDoneSet::operator[](int ward) const
{
    if (ward < 0 || ward >= m_count)
        return false;
    return (uchar(m_bytes.at(ward / 8)) >> (ward % 8)) & 1u;
}

void KhatmaDoneSet::set(int ward, bool done)
{
    if (ward < 0 || ward >= m_count)
        return;
    const uchar bit = uchar(1u << (ward % 8));
    uchar byte = uchar(m_bytes.at(ward / 8));
    byte = done ? uchar(byte | bit) : uchar(byte & ~bit);
    m_bytes[ward / 8] = char(byte);
}

std::optional<int> KhatmaDoneSet::firstUndone() const
{
    for (int i = 0; i < m_count; ++i) {
        if (!(*this)[i])
            return i;
    }
    return std::nullopt;
}

int KhatmaDoneSet::count() const
{
    int n = 0;
    for (const char byte : m_bytes)
        n += std::popcount(uchar(byte));
    return n;
}

int KhatmaPace::ahead() const
{
    // Before the start nothing is due, and after the end no more than the whole plan. On day 5 of
    // 30 with 7 wards done the result is 2.
    const int due = std::clamp(dayNumber, 0, std::max(0, totalWards));
    return std::max(0, doneWards - due);
}

std::optional<int> khatmaExpectedPage(const QList<KhatmaWardPages>& spans, const KhatmaDoneSet& done, int readThrough)
{
    const std::optional<int> current = done.firstUndone();
    if (!current || *current >= spans.size())
        return std::nullopt;
    // With page 10 read and a ward from page 9 the answer is 11; if the ward starts at 15, the
    // pages between are not waited for.
    return std::max(readThrough + 1, spans.at(*current).first);
}

KhatmaCredit creditKhatmaPages(KhatmaDoneSet& done, const QList<int>& pages, int readThrough,
                               const QList<KhatmaWardPages>& spans)
{
    QList<int> ordered = pages;
    std::sort(ordered.begin(), ordered.end());
    ordered.erase(std::unique(ordered.begin(), ordered.end()), ordered.end());
    KhatmaCredit credit{readThrough, {}, 0};
    for (const int page : ordered) {
        // Asked afresh for each page, because the credit just given may have moved the first
        // undone ward.
        const std::optional<int> expected = khatmaExpectedPage(spans, done, credit.readThrough);
        if (!expected)
            break;
        if (page != *expected)
            continue;
        // One page can finish several short wards: with spans 1-3, 3-3 and 3-5, page 3 completes
        // the first two and stops at the third. The dereference holds because an expected page
        // implies an undone ward.
        for (int ward = *done.firstUndone(); ward < spans.size(); ++ward) {
            if (done[ward])
                continue;
            if (spans.at(ward).last > page)
                break;
            done.set(ward);
            credit.newlyDone.append(ward);
        }
        ++credit.creditedPages;
        credit.readThrough = page;
    }
    return credit;
}

bool khatmaDwellMayCredit(const KhatmaDoneSet& done, int page, int readThrough, const QList<KhatmaWardPages>& spans)
{
    const std::optional<int> current = done.firstUndone();
    if (!current || *current >= spans.size())
        return false;
    if (khatmaExpectedPage(spans, done, readThrough) != page || spans.at(*current).last != page)
        return false;
    return *current + 1 >= spans.size() || spans.at(*current + 1).first > page;
}

int markKhatmaWard(KhatmaDoneSet& done, int ward, int readThrough, const QList<KhatmaWardPages>& spans)
{
    done.set(ward);
    if (ward < 0 || ward >= spans.size())
        return readThrough;
    const int last = spans.at(ward).last;
    // Stopping a page short keeps the shared page expected for the next ward. With spans 1-3 and
    // 3-6, marking the first gives 2, so page 3 comes next. The max never moves the read-through
    // back.
    if (ward + 1 < spans.size() && spans.at(ward + 1).first <= last)
        return std::max(readThrough, last - 1);
    return std::max(readThrough, last);
}

std::optional<int> khatmaWardResumePage(const QList<KhatmaWardPages>& spans, int ward, int readThrough)
{
    if (ward < 0 || ward >= spans.size())
        return std::nullopt;
    const int first = spans.at(ward).first;
    const int last = spans.at(ward).last;
    const int next = readThrough + 1;
    // A ward not yet reached and one already read to its end both open at the start. For pages 10
    // to 14, a read-through of 8 gives 10, 12 gives 13, and 14 gives 10 again.
    if (first >= next || last < next)
        return first;
    // The previous ward ended on this ward's first page and was read to there: open here.
    if (ward > 0 && first == spans.at(ward - 1).last && readThrough == first)
        return first;
    return next;
}

QString khatmaDateText(QDate date)
{
    return date.toString(u"yyyy-MM-dd");
}

std::optional<QDate> khatmaDateFromText(const QString& text)
{
    const QStringList parts = text.split(u'-');
    if (parts.size() != 3)
        return std::nullopt;
    int numbers[3] = {};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        numbers[i] = parts.at(i).toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    // The calendar's own normalisation: 30 February is 1 or 2 March.
    const QDate date = QDate(numbers[0], 1, 1).addMonths(numbers[1] - 1).addDays(numbers[2] - 1);
    return date.isValid() ? std::optional(date) : std::nullopt;
}

int khatmaDayNumber(const QString& start, QDate today)
{
    const std::optional<QDate> begin = khatmaDateFromText(start);
    if (!begin)
        throw KhatmaPlanError(QStringLiteral("not a date: %1").arg(start));
    return int(begin->daysTo(today)) + 1;
}

int khatmaDayNumber(const QString& start, const QDateTime& now)
{
    return khatmaDayNumber(start, now.toLocalTime().date());
}

QDate khatmaAddDays(QDate date, int n)
{
    return date.addDays(n);
}

int khatmaStreak(const QSet<QString>& completedDates, QDate today)
{
    QDate day = today;
    // An unfinished today does not break the streak; it is merely not counted. The set must hold
    // the zero-padded form khatmaDateText writes, or days will not be found.
    if (!completedDates.contains(khatmaDateText(day)))
        day = day.addDays(-1);
    int streak = 0;
    while (completedDates.contains(khatmaDateText(day))) {
        ++streak;
        day = day.addDays(-1);
    }
    return streak;
}

QList<int> khatmaPagesTurnedPast(bool notAReadingTurn, int settled, std::optional<int> previous,
                                 const std::function<QSet<int>(int page)>& pagesInView)
{
    if (!previous || notAReadingTurn || !pagesInView)
        return {};
    const QSet<int> before = pagesInView(*previous);
    if (before.isEmpty())
        return {};
    QList<int> sorted(before.begin(), before.end());
    std::sort(sorted.begin(), sorted.end());
    // Going from pages 4 and 5 to 6 and 7 returns 4 and 5, while landing on 8 and 9, or going
    // back, returns nothing because page 6 is not in view.
    if (!pagesInView(settled).contains(sorted.last() + 1))
        return {};
    return sorted;
}

} // namespace sq
