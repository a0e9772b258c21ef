/*
 * Keeps reading-plan credits in memory on one shared instance, appending each non-empty page list
 * in call order and returning a finished future.
 */
#include "features/quran/reader/stand_ins/khatma_plan_service.h"

namespace sq {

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
