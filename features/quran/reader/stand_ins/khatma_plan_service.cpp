#include "features/quran/reader/stand_ins/khatma_plan_service.h"

#include <algorithm>

namespace sq {

QList<int> khatmaPagesTurnedPast(bool notAReadingTurn, int page, std::optional<int> previous,
                                 const std::function<QSet<int>(int page)>& pagesInView)
{
    if (!previous || notAReadingTurn || !pagesInView)
        return {};
    const QSet<int> before = pagesInView(*previous);
    if (before.isEmpty())
        return {};
    QList<int> sorted(before.begin(), before.end());
    std::sort(sorted.begin(), sorted.end());
    if (!pagesInView(page).contains(sorted.last() + 1))
        return {};
    return sorted;
}

KhatmaPlanService& KhatmaPlanService::instance()
{
    static KhatmaPlanService* service = new KhatmaPlanService;
    return *service;
}

QFuture<void> KhatmaPlanService::creditPages(const QList<int>& pages, bool dwell)
{
    if (!pages.isEmpty())
        m_credits.append({pages, dwell});
    return QtFuture::makeReadyFuture();
}

} // namespace sq
