#pragma once

// For the tests of screens that credit reading plans: a plan store in memory and a plan
// service over a small mushaf of one ayah a page (602 ayahs of surah 2, a thumun every four
// pages), installed as the process-wide ones.

#include "features/khatma/khatma_plan_service.h"

#include <QtCore/QFuture>
#include <QtTest/QTest>

#include <memory>

namespace sq::testing {

template <class T>
T khatmaWait(QFuture<T> future)
{
    (void)QTest::qWaitFor([&] { return future.isFinished(); }, 20000);
    if constexpr (!std::is_void_v<T>)
        return future.result();
    else
        future.waitForFinished();
}

inline std::shared_ptr<const KhatmaMushaf> khatmaPageMushaf()
{
    static const std::shared_ptr<const KhatmaMushaf> mushaf = [] {
        QList<KhatmaAyah> ayahs;
        QList<int> weights;
        QList<int> pages;
        QList<KhatmaAyah> openings;
        for (int i = 0; i < kKhatmaMushafPages; ++i) {
            ayahs.append({2, i + 1});
            weights.append(10);
            pages.append(i + 1);
            if (i % 4 == 0)
                openings.append({2, i + 1});
        }
        return std::make_shared<const KhatmaMushaf>(KhatmaAyahIndex(ayahs, weights, pages, openings), pages,
                                                    QHash<int, QString>{{2, QStringLiteral("البقرة")}});
    }();
    return mushaf;
}

// A new store in memory and a service over the page mushaf, as the process-wide ones.
inline void installKhatmaPlansForTesting()
{
    KhatmaPlanService::installForTesting(nullptr);
    KhatmaRepository::installForTesting(std::make_unique<KhatmaRepository>(QStringLiteral(":memory:")));
    KhatmaPlanService::Ports ports;
    ports.repository = &KhatmaRepository::shared();
    ports.loadMushaf = [] { return QtFuture::makeReadyFuture(khatmaPageMushaf()); };
    KhatmaPlanService::installForTesting(std::make_unique<KhatmaPlanService>(std::move(ports)));
}

// A plan of one page a day over the whole page mushaf, read to `readThrough` (every ward before
// that page done); its id.
inline qint64 seedKhatmaPagePlan(int readThrough)
{
    QList<KhatmaAyah> starts;
    for (int i = 0; i < kKhatmaMushafPages; ++i)
        starts.append({2, i + 1});
    KhatmaCreation plan;
    plan.title = QStringLiteral("ختمة");
    plan.unit = KhatmaUnit::Page;
    plan.amount = 1;
    const KhatmaWards wards(starts, starts.last());
    const KhatmaModel made = khatmaWait(KhatmaRepository::shared().createScopedKhatma(wards, plan));
    khatmaWait(KhatmaPlanService::instance().setPosition(made, readThrough));
    return made.id;
}

// The plan's read-through once every change asked for so far has run; -1 when it cannot be read.
inline int khatmaReadThrough(qint64 id)
{
    khatmaWait(KhatmaPlanService::instance().idle());
    const std::optional<KhatmaModel> plan = khatmaWait(KhatmaRepository::shared().getKhatma(id));
    return plan ? plan->readThrough : -1;
}

} // namespace sq::testing
