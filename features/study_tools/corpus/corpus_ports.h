#pragma once

// What the corpus screens read and call: the corpus repository, the study marks' visit, the
// map of Hafs words onto this mushaf, the Quran text (surah names and ayah texts) and the
// opening of an ayah in the mushaf reader. By default the registered services; a test puts
// its own for every screen made after it.

#include "data/quran/quran_models.h"
#include "features/study_tools/corpus/corpus_rules.h"

#include <QtCore/QFuture>

#include <functional>
#include <optional>

namespace sq {

class QuranCorpusRepository;
struct StudyPlace;

struct CorpusPorts
{
    QuranCorpusRepository* corpus = nullptr;
    std::function<void(const StudyPlace&)> visit;
    CorpusWordMap wordMap;
    // None without a Quran text.
    std::function<std::optional<QFuture<QList<SurahModel>>>()> surahs;
    std::function<std::optional<QFuture<std::optional<VerseModel>>>(int surah, int ayah)> verse;
    // Moves the reader to the ayah; none without a reader, else whether it could.
    std::function<std::optional<QFuture<bool>>(int surah, int ayah)> navigate;
    std::function<void()> showMushaf;

    // The registered services (the corpus repository registered when none is).
    static CorpusPorts registered();
    // The test's ports when set, else the registered ones.
    static CorpusPorts current();
    static void setForTesting(std::optional<CorpusPorts> ports);
};

} // namespace sq
