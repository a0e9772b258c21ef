#pragma once

#include "data/quran/quran_models.h"
#include "data/quran/thumun_model.h"

#include "core/database/database.h"
#include "core/platform/error.h"

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QMap>

#include <memory>
#include <optional>

namespace sq {

class PreferenceStore;

// A row of the Quran text database whose values have other types than its schema's.
SQ_DECLARE_ERROR(QuranRowError);

// The read-only store of the Quran text: every verse with its vocalised text, the surahs and
// the juz starts, from the packaged "quran.db" (copied once per version into the database
// folder and opened read-only). Single lookups give none and lists an empty list when the
// database cannot be read, except getAllVerses, whose failure propagates; the next query
// tries to open again. Also resolves the opening verse of each thumun and keeps the last
// page read. Queries may be made from any thread; the last-page operations from the UI
// thread only.
class QuranRepository
{
public:
    static constexpr auto kAssetKey = "assets/data/quran.db";
    static constexpr auto kLastPageKey = "quran_last_page";

    // prefs: where the last page is kept; null means the process-wide store. execution: where
    // the queries run (tests that need the database's own thread ask for Worker).
    explicit QuranRepository(PreferenceStore* prefs = nullptr, DatabaseExecution execution = DatabaseExecution::Auto);
    ~QuranRepository();
    QuranRepository(const QuranRepository&) = delete;
    QuranRepository& operator=(const QuranRepository&) = delete;

    QFuture<std::optional<VerseModel>> getVerse(int surah, int ayah) const;
    // In ayah order; non-empty lists are kept for the life of the repository.
    QFuture<QList<VerseModel>> getVersesBySurah(int surah) const;
    QFuture<std::optional<SurahModel>> getSurah(int number) const;
    QFuture<QList<SurahModel>> getAllSurahs() const;
    // Surah, ayah and text of every verse in mushaf order (no reference page); the same list
    // from the first success on.
    QFuture<QList<VerseModel>> getAllVerses() const;
    QFuture<QList<JuzStartRow>> getAllJuzStarts() const;
    // Surah number to the juz in which its first ayah lies; empty without juz rows.
    QFuture<QMap<int, int>> getSurahStartJuzMapFromTable() const;
    QFuture<std::optional<VerseModel>> getFirstVerseOfSurahOnKfgqpcPage(int surah, int page) const;
    // The first verse of the surah whose text contains the fragment (SQL LIKE, bound).
    QFuture<std::optional<VerseModel>> findVerseInSurahByTextFragment(int surah, const QString& fragment) const;

    // The fold under which thumun names and verse texts are compared: no marks, no tatweel
    // nor direction marks, one alif, one yeh, no hamza, no white space, lower case.
    static QString normalizeThumnTextForMatch(const QString& text);

    // The verse a thumun opens with: its reference when it has one, else found by its name.
    // The same pending or finished answer for the same thumun; an answer of none is kept, a
    // failure is forgotten.
    QFuture<std::optional<VerseModel>> resolveThumnOpeningVerse(const ThumunModel& thumn) const;
    // Fills the answers of every thumun with a reference in one query. Never fails.
    QFuture<void> primeThumnOpenings(const QList<ThumunModel>& thumuns) const;

    // "quran_last_page".
    QFuture<void> saveLastPage(int page);
    QFuture<std::optional<int>> getSavedPage() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace sq
