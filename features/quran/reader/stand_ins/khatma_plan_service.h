#pragma once

// The reading plans as the reader's settled pages use them, until the reading-plan work builds
// its plan service: which pages a page turn reads past, and the service that credits them.
// khatmaPagesTurnedPast is the plan room's own rule; the stand-in service only records the
// credits it is given (no plan store exists yet).

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QSet>

#include <functional>
#include <optional>

namespace sq {

// The pages read past when the reader settles on `page` after `previous`: none without a
// previous page or when the move was not a reading turn (a jump, or a flip in the overview);
// else the previous view's pages, sorted, but only when the new view holds the page right
// after the last of them (exactly one view forward).
QList<int> khatmaPagesTurnedPast(bool notAReadingTurn, int page, std::optional<int> previous,
                                 const std::function<QSet<int>(int page)>& pagesInView);

class KhatmaPlanService
{
public:
    struct Credit
    {
        QList<int> pages;
        bool dwell = false;
        bool operator==(const Credit&) const = default;
    };

    static KhatmaPlanService& instance();

    // Credits the pages to the active reading plans; the dwell mark for pages read by staying
    // on them. Nothing for an empty list. Never fails.
    QFuture<void> creditPages(const QList<int>& pages, bool dwell = false);

    // What was credited, oldest first (the stand-in's record).
    const QList<Credit>& credits() const { return m_credits; }
    void resetForTesting() { m_credits.clear(); }

private:
    KhatmaPlanService() = default;
    QList<Credit> m_credits;
};

} // namespace sq
