#pragma once

// Where the universal search's candidates come from: the seven sources (one file each under
// sources/), each a pure builder of candidates and a loader that reaches its services when it
// runs, and the reader's pages for the page hit. The service takes them as one value, so tests
// hand in loaders of their own.

#include "features/mawsuah/data/mawsuah_index.h"
#include "core/study_marks/study_tools.h"
#include "data/library/library_repository.h"
#include "data/quran/quran_models.h"
#include "data/quran/thumun_model.h"
#include "data/quran_notes/ayah_mark.h"
#include "features/quran/controller/quran_controller.h"
#include "packages/quran_audio/recitation.h"
#include "packages/quran_search/search_ranking.h"

#include <QtCore/QFuture>
#include <QtCore/QList>

#include <functional>
#include <optional>

namespace sq {

class ServiceRegistry;

using CandidateList = QList<SearchCandidate>;
using CandidateLoad = std::function<QFuture<CandidateList>()>;

// The reader controller's pages: none without a registered controller.
struct SearchPages
{
    std::function<std::optional<int>()> pageCount;
    std::function<QFuture<PageDescription>(int page)> describePage;
};

struct UniversalSearchSources
{
    CandidateLoad ayat;
    CandidateLoad places;
    CandidateLoad topics;
    CandidateLoad books;
    CandidateLoad reciters;
    CandidateLoad marks;
    SearchPages pages;

    // Every loader over the services of that registry (looked up when each runs).
    static UniversalSearchSources fromRegistry(ServiceRegistry& registry);
};

// The surah's Arabic name for 1..the surahs loaded, else the empty text.
QString searchSurahName(const QList<SurahModel>& surahs, int surah);
// The verse text without its printed ayah number (a trailing run of spaces and Arabic-Indic
// digits).
QString withoutPrintedAyahNumber(const QString& text);

// One candidate per verse in mushaf order: the surah's name, the verse as its body.
CandidateList ayatCandidates(const QList<VerseModel>& verses, const QList<SurahModel>& surahs);
// Surahs, then the juz, naqza and hizb openings, then every thumun of the table.
struct PlaceTables
{
    QList<ThumunModel> juz;
    QList<ThumunModel> naqza;
    QList<ThumunModel> hizb;
    QList<ThumunModel> thumuns;
};
CandidateList placeCandidates(const QList<SurahModel>& surahs, const PlaceTables& tables);
// The user's marks as they come (most recently changed first).
CandidateList markCandidates(const QList<AyahMark>& marks, const QList<SurahModel>& surahs);
CandidateList topicCandidates(const MawsuahIndex& index);
// The available tafsir books of the library index.
CandidateList bookCandidates(const LibraryIndex& index);
CandidateList reciterCandidates(const QList<Recitation>& recitations);
// The study-tool catalogue in its order; searched by title and subtitle, shown with the subtitle
// screens show (studyToolShownSubtitle).
CandidateList toolCandidates();
// A tool's subtitle as screens show it: the catalogue's, but the encyclopedia's publisher goes
// through the study data's source rule (over the generated sample no real body is named).
QString studyToolShownSubtitle(const StudyTool& tool);

QFuture<CandidateList> loadAyatCandidates(ServiceRegistry& registry);
QFuture<CandidateList> loadPlaceCandidates(ServiceRegistry& registry);
// No marks: nothing, and the surahs are not read.
QFuture<CandidateList> loadMarkCandidates(ServiceRegistry& registry);
QFuture<CandidateList> loadTopicCandidates();
QFuture<CandidateList> loadBookCandidates(ServiceRegistry& registry);
// Nothing without a registered audio source provider.
QFuture<CandidateList> loadReciterCandidates(ServiceRegistry& registry);

} // namespace sq
