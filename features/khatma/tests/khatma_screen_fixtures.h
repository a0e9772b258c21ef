#pragma once

// Small plans and mushafs for the tests of the plans' phrases, the screens' states and their
// views: plans built as their rows read, and mushafs of n ayahs at k a page.

#include "data/khatma/khatma_model.h"
#include "features/khatma/khatma_mushaf.h"

#include <QtCore/QVariantMap>

#include <memory>

namespace sq::testing {

// A mushaf of `ayahs` ayahs of surah 2 (then 3 past 286, so surah names show), `perPage` to
// a page, a thumun every `thumnEvery` ayahs.
inline std::shared_ptr<const KhatmaMushaf> khatmaSmallMushaf(int ayahs, int perPage = 1, int thumnEvery = 4)
{
    QList<KhatmaAyah> list;
    QList<int> weights;
    QList<int> pages;
    QList<KhatmaAyah> openings;
    for (int i = 0; i < ayahs; ++i) {
        const KhatmaAyah ayah = i < 286 ? KhatmaAyah{2, i + 1} : KhatmaAyah{3, i - 285};
        list.append(ayah);
        weights.append(10);
        pages.append(i / perPage + 1);
        if (i % thumnEvery == 0)
            openings.append(ayah);
    }
    return std::make_shared<const KhatmaMushaf>(KhatmaAyahIndex(list, weights, pages, openings), pages,
                                                QHash<int, QString>{{2, QStringLiteral("البقرة")}, {3, QStringLiteral("آل عمران")}});
}

// A scoped plan of `wards` wards of one ayah of surah 2 each, `done` of them done, starting
// `start` ("yyyy-MM-dd").
inline KhatmaModel khatmaPlanRow(int wards, int done, const QString& start, QVariantMap extra = {})
{
    QList<KhatmaAyah> starts;
    for (int i = 0; i < wards; ++i)
        starts.append({2, i + 1});
    const KhatmaWards cut(starts, {2, wards});
    KhatmaDoneSet set(wards);
    for (int i = 0; i < done; ++i)
        set.set(i);
    QVariantMap row{{QStringLiteral("id"), 1},
                    {QStringLiteral("title"), QStringLiteral("ختمة")},
                    {QStringLiteral("plan_type"), QStringLiteral("custom")},
                    {QStringLiteral("daily_pages"), 1},
                    {QStringLiteral("duration_days"), wards},
                    {QStringLiteral("start_date"), start},
                    {QStringLiteral("current_page"), 1},
                    {QStringLiteral("is_active"), 1},
                    {QStringLiteral("created_at"), QStringLiteral("2024-01-01T10:00:00.000")},
                    {QStringLiteral("schema"), 2},
                    {QStringLiteral("unit"), QStringLiteral("ayah")},
                    {QStringLiteral("amount"), 1},
                    {QStringLiteral("scope_from"), QStringLiteral("2:1")},
                    {QStringLiteral("scope_to"), cut.end().text()},
                    {QStringLiteral("ward_starts"), cut.encodeStarts()},
                    {QStringLiteral("done_wards"), set.encode()}};
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        row.insert(it.key(), it.value());
    return KhatmaModel::fromMap(row);
}

} // namespace sq::testing
