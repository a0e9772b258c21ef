// The places of the mushaf: surahs, then the openings of every juz, naqza and hizb, then every
// thumun of the division table.
#include "features/search/search_sources.h"

#include "core/async/co_future.h"
#include "core/async/on_ui_thread.h"
#include "core/registry/service_registry.h"
#include "data/quran/quran_repository.h"
#include "data/quran/thumun_repository.h"
#include "features/search/search_targets.h"

namespace sq {
namespace {

using namespace Qt::StringLiterals;

// The surah number counts from 1, so it is checked against the list before use: with 114 surahs,
// 114 reads index 113. A missing number, 0 or 115 falls back to the row's own surah text.
QString placeSubtitle(const ThumunModel& thumun, const QList<SurahModel>& surahs)
{
    if (thumun.surahNumber && *thumun.surahNumber >= 1 && *thumun.surahNumber <= surahs.size())
        return u"سورة "_s + surahs[*thumun.surahNumber - 1].nameAr;
    return thumun.surah;
}

SearchCandidate place(SearchTargetPtr target, const QStringList& terms, const QString& title, const QString& subtitle)
{
    return SearchCandidate(SearchHitKind::place, std::move(target), terms, title, subtitle);
}

CoFuture<CandidateList> loadPlaces(ServiceRegistry& registry)
{
    const QList<SurahModel> surahs = co_await onUiThread(registry.find<QuranRepository>().getAllSurahs());
    PlaceTables tables;
    // An unregistered repository leaves the four tables empty, and only the surahs become
    // candidates.
    if (ThumunRepository* thumuns = registry.tryFind<ThumunRepository>()) {
        try {
            co_await onUiThread(thumuns->init());
        } catch (...) {
            // Without the table there are no thumun rows; the surahs still count.
        }
        // Read after the try block on both paths, so a failed init() continues with whatever the
        // repository then holds.
        tables = {thumuns->firstThumnPerJuz(), thumuns->firstThumnPerNaqza(), thumuns->firstThumnPerHizb(),
                  thumuns->all()};
    }
    co_return placeCandidates(surahs, tables);
}

} // namespace

CandidateList placeCandidates(const QList<SurahModel>& surahs, const PlaceTables& tables)
{
    CandidateList out;
    for (const SurahModel& surah : surahs) {
        const QString revelation = surah.isMakki() ? u"مكية"_s : u"مدنية"_s;
        // The terms let a surah be searched by either name, with the word for surah before it, by
        // its number or by its place of revelation. The subtitle joins revelation and length, as
        // in "مكية · 7 آية".
        out.append(SearchCandidate(SearchHitKind::surah, std::make_shared<SurahTarget>(surah.num),
                                   {surah.nameAr, surah.nameEn, u"سورة "_s + surah.nameAr, QString::number(surah.num),
                                    surah.revelationType == u"M"_s ? u"مكية"_s : u"مدنية"_s},
                                   surah.nameAr, revelation + u" · "_s + QString::number(surah.ayahCount) + u" آية"_s));
    }
    // Only the juz has its bare number among the terms: juz 5 has "الجزء 5", "جزء 5" and "5", so a
    // plain 5 matches terms of surah 5 and juz 5 but none of a naqza or hizb.
    for (const ThumunModel& t : tables.juz) {
        const QString n = QString::number(t.juz);
        out.append(place(std::make_shared<JuzTarget>(t.juz), {u"الجزء "_s + n, u"جزء "_s + n, n}, u"الجزء "_s + n,
                         placeSubtitle(t, surahs)));
    }
    // These rows are the first thumun of each naqza, so the thumun itself serves as the target;
    // only the title and terms speak of the naqza. The hizb loop below works the same way.
    for (const ThumunModel& t : tables.naqza) {
        const QString n = QString::number(t.naqza);
        out.append(place(std::make_shared<ThumunTarget>(t), {u"النقزة "_s + n, u"نقزة "_s + n}, u"النقزة "_s + n,
                         placeSubtitle(t, surahs)));
    }
    for (const ThumunModel& t : tables.hizb) {
        const QString n = QString::number(t.hizb);
        out.append(place(std::make_shared<ThumunTarget>(t), {u"الحزب "_s + n, u"حزب "_s + n}, u"الحزب "_s + n,
                         placeSubtitle(t, surahs)));
    }
    // Nothing is removed for having appeared above: a thumun that opens a hizb gets a second
    // candidate here, under its own name.
    for (const ThumunModel& t : tables.thumuns)
        out.append(place(std::make_shared<ThumunTarget>(t), {t.name, t.surah}, t.name,
                         placeSubtitle(t, surahs) + u" · الحزب "_s + QString::number(t.hizb)));
    return out;
}

QFuture<CandidateList> loadPlaceCandidates(ServiceRegistry& registry)
{
    return loadPlaces(registry).future();
}

} // namespace sq
