#pragma once

// What the study data says about a selection of printed words (`WordFacts`), and how it is
// read: the independent requests start before any is awaited, the ayah's corpus words and
// nuzha entries and each root's facts are memoised process-wide (a failed read is forgotten,
// so the next one tries again), and the rasm book's warm-up is awaited at most 700 ms.

#include "core/async/clock.h"
#include "core/async/memo.h"
#include "data/mushaf_words/mushaf_word_asset.h"
#include "features/quran/word_study/study_content.h"

#include <QtCore/QFuture>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

// One selected word: its place in the edition and its Hafs counterpart's numbers.
struct SelectedWord
{
    MushafWordKey key;
    int hafsAyah = 0; // 0: no Hafs counterpart
    int hafsWord = 0;
};

struct RootFacts
{
    std::optional<CorpusRoot> row;
    QList<CorpusRootForm> forms;
    QList<CorpusPlace> places;
};

struct TanzilHit
{
    TanzilGroup group;
    TanzilPlace place;
    QStringList placeTexts; // the words of each of the group's places; empty when unknown
};

struct WordFacts
{
    std::optional<QString> ayahText;
    QList<CorpusWord> corpusWords;
    QList<RasmEntry> rasm;
    QList<PlacedMeaning> gharib;
    QStringList gharibWords; // the words each meaning covers, from the ayah's text
    QList<NuzhaEntry> nuzha;
    std::optional<WordReading> reading;
    QList<TanzilHit> tanzil;
    std::optional<WordInfo> info;
    std::optional<RootFacts> root;
    bool packInstalled = false; // what the read learned from the pack
};

// The words of a place: from its first word in its first ayah to its last word in its last
// ayah (a last word of 0: the end of the ayah), from the ayahs' words; empty when a text is.
QString tanzilPlaceText(const TanzilPlace& place, const std::function<QStringList(int ayah)>& wordsOfAyah);
// The words firstWord .. firstWord + wordCount - 1 of an ayah's words.
QString meaningWordsText(const PlacedMeaning& meaning, const QStringList& ayahWords);

// The Hafs counterpart of the selection: for one word with a Hafs ayah above 0, the first
// corpus word with its Hafs ayah and word numbers; none otherwise.
std::optional<CorpusWord> hafsCounterpart(const QList<SelectedWord>& words, const QList<CorpusWord>& corpus);

// The ports one read goes through. `verseText` is empty when no Quran text is registered.
struct WordStudySources
{
    QuranCorpusRepository* corpus = nullptr;
    NuzhaRepository* nuzha = nullptr;
    StudyContentRepository* content = nullptr;
    RasmRepository* rasm = nullptr;
    RasmBookInk* rasmInk = nullptr;
    WordInfoPack* pack = nullptr;
    std::function<QFuture<std::optional<QString>>(int surah, int ayah)> verseText;

    // The registered ports (the study data's where nothing is registered, the stand-ins for
    // this room's own).
    static WordStudySources registered();
};

// The memo maps of the reads: corpus words and nuzha entries by ayah, root facts by root.
class WordStudyMemos
{
public:
    WordStudyMemos();
    // The process-wide maps every card shares.
    static WordStudyMemos& shared();

    QFuture<QList<CorpusWord>> corpusWords(QuranCorpusRepository& corpus, int surah, int ayah);
    QFuture<QList<NuzhaEntry>> nuzha(NuzhaRepository& nuzha, int surah, int ayah);
    QFuture<RootFacts> root(QuranCorpusRepository& corpus, const QString& root);

private:
    struct Maps;
    std::shared_ptr<Maps> m_maps;
};

inline constexpr qint64 kRasmWarmUpLimitMs = 700;

// Reads the facts of the selection (in reading order, at least one word).
QFuture<WordFacts> readWordFacts(QList<SelectedWord> words, WordStudySources sources, WordStudyMemos& memos,
                                 Clock& clock);

} // namespace sq
