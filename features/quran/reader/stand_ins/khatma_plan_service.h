#pragma once

// The reading plans' service as the reader's settled pages use it, until the plan service is
// built: it only records the credits it is given (no plan store exists yet). Which pages a turn
// reads past is the plan engine's rule (packages/khatma_plan).

#include <QtCore/QFuture>
#include <QtCore/QList>

namespace sq {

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
