#pragma once

// The process-wide store of the quiz's questions placed on their printed pages, and what a
// round is drawn from: the reader's next reading-plan portion, the open page and that page's
// juz. The placement is made once per word asset object (a word-layer update brings another
// object and so another placement); callers arriving while it runs share it.

#include "data/mushaf_words/mushaf_word_index.h"
#include "data/mushaf_words/mushaf_word_repository.h"
#include "data/quran/thumun_model.h"
#include "features/study_tools/vocab/vocab_item.h"
#include "features/study_tools/vocab/vocab_round.h"
#include "features/study_tools/vocab/vocab_ward_source.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

// What the library reads; every empty port is the registered service's (none registered:
// nothing, as the comments say).
struct VocabLibraryPorts
{
    // The word asset; null when the word repository is not registered or has none.
    std::function<QFuture<MushafWordRepository::AssetPtr>()> wordAsset;
    std::function<QFuture<QList<QuizQuestion>>()> quiz;
    // The page's display surah name and juz; none without the reader controller.
    std::function<QFuture<std::optional<std::pair<QString, int>>>(int page)> pageHeader;
    // The first thumun of every juz, by juz; none without the thumun store.
    std::function<QFuture<std::optional<QList<ThumunModel>>>()> juzOpenings;
    // Surah number → Arabic name; empty without the Quran text.
    std::function<QFuture<QHash<int, QString>>()> surahNames;
    // The page's word index over its ink map (urgent); null when any layer is missing.
    std::function<QFuture<MushafWordIndexPtr>(int page)> pageWords;
    VocabPlanPorts plans;
};

class VocabLibrary
{
public:
    explicit VocabLibrary(VocabLibraryPorts ports = {});
    ~VocabLibrary();

    // Created on first use over the registered services.
    static VocabLibrary& instance();

    QFuture<QList<VocabItem>> all();
    // Exactly three: ward, page, juz.
    QFuture<QList<VocabSource>> sources(int page);
    QFuture<QHash<int, QString>> surahNames();
    // The word index of each distinct page whose layers could be had, one page after another.
    QFuture<QMap<int, MushafWordIndexPtr>> printedPages(const QList<int>& pages);

    // The juz's items: from the opening of juz j's first thumun to (not including) that of
    // juz j + 1; to the end for the last juz. `openings` by juz, as the thumun store gives.
    static VocabSource juzSource(const QList<VocabItem>& all, int juz, const std::optional<QList<ThumunModel>>& openings);
    static VocabSource pageSource(const QList<VocabItem>& all, int page, const QString& surahName);

    // How many placements ran (the benchmark and the tests count them).
    int placements() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace sq
