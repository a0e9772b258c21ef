#pragma once

// A plan's progress: the done wards as a bit set stored as text, crediting turned pages in
// strict reading order, and the day arithmetic of a plan (its day number, adding days, the
// streak of completed days). Dates are the local calendar's.

#include "packages/khatma_plan/khatma_wards.h"

#include <QtCore/QByteArray>
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace sq {

// Which of n wards are done: ward i is bit i mod 8 of byte i ÷ 8, least significant first.
class KhatmaDoneSet
{
public:
    explicit KhatmaDoneSet(int wardCount = 0);

    // From base64url text ("=" padded): an unreadable text gives an empty set; bytes past the
    // n wards are dropped and bits at or above n cleared.
    static KhatmaDoneSet decode(const QString& text, int wardCount);
    QString encode() const;

    int size() const { return m_count; }
    bool operator[](int ward) const;
    void set(int ward, bool done = true);
    std::optional<int> firstUndone() const;
    int count() const;
    bool isComplete() const { return count() == m_count; }
    friend bool operator==(const KhatmaDoneSet&, const KhatmaDoneSet&) = default;

private:
    int m_count = 0;
    QByteArray m_bytes;
};

struct KhatmaCredit
{
    int readThrough = 0;
    QList<int> newlyDone;
    int creditedPages = 0;
    friend bool operator==(const KhatmaCredit&, const KhatmaCredit&) = default;
};

struct KhatmaPace
{
    int totalWards = 0;
    int doneWards = 0;
    // 1 on the start date.
    int dayNumber = 1;

    // The wards done beyond those due by today; 0 when not ahead.
    int ahead() const;
};

// The next page the reader is expected to read: past the read-through, not before the first
// undone ward's first page; none when every ward is done.
std::optional<int> khatmaExpectedPage(const QList<KhatmaWardPages>& spans, const KhatmaDoneSet& done, int readThrough);
// Credits the pages that are read in order from the expected page on (others are skipped),
// marking every ward they finish.
KhatmaCredit creditKhatmaPages(KhatmaDoneSet& done, const QList<int>& pages, int readThrough,
                               const QList<KhatmaWardPages>& spans);
// Whether staying on the page may credit it: the expected page, the current ward's last, and
// not shared with the next ward (that one is left for turning).
bool khatmaDwellMayCredit(const KhatmaDoneSet& done, int page, int readThrough, const QList<KhatmaWardPages>& spans);
// Marks ward i by hand; the new read-through (short of a page the next ward shares).
int markKhatmaWard(KhatmaDoneSet& done, int ward, int readThrough, const QList<KhatmaWardPages>& spans);
// The page to open ward i at: where the reader left off inside it, else its first page; none
// for a ward not in the spans.
std::optional<int> khatmaWardResumePage(const QList<KhatmaWardPages>& spans, int ward, int readThrough);

// "yyyy-MM-dd".
QString khatmaDateText(QDate date);
// The date of "y-M-d" (three decimal numbers, normalised by the calendar: day 30 of February is
// in March); none for another text.
std::optional<QDate> khatmaDateFromText(const QString& text);
// Today's day number of a plan that starts on `start` ("yyyy-MM-dd"): 1 on the start date, 0
// the day before. Both are taken as midnights of one scale, so clock changes do not count. A
// malformed start fails with KhatmaPlanError.
int khatmaDayNumber(const QString& start, QDate today);
int khatmaDayNumber(const QString& start, const QDateTime& now);
// The calendar date n days on (n may be negative).
QDate khatmaAddDays(QDate date, int n);
// Consecutive completed days back from today, or from yesterday when today is not completed
// yet.
int khatmaStreak(const QSet<QString>& completedDates, QDate today);

// The pages read past when the reader settles on `settled` after `previous`: none without a
// previous page or when the move was not a reading turn (a jump, or a flip in the overview);
// else the previous view's pages, sorted, but only when the new view holds the page right
// after the last of them (exactly one view forward).
QList<int> khatmaPagesTurnedPast(bool notAReadingTurn, int settled, std::optional<int> previous,
                                 const std::function<QSet<int>(int page)>& pagesInView);

} // namespace sq
