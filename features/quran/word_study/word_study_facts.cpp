/*
 * Collects what the study data knows about a selection of words into one WordFacts. readWordFacts
 * answers an empty selection at once and hands the rest to the coroutine readFacts, which starts
 * reads early, awaits them in turn and fills the result field by field. Ayah words, nuzha entries
 * and root facts pass through WordStudyMemos, which keeps one shared load per key, so repeated
 * requests reuse it. WordStudySources::registered takes the ports from the service registry; the
 * port pointers are dereferenced during a read, so they must be set beforehand.
 */
#include "features/quran/word_study/word_study_facts.h"

#include "core/async/co_future.h"
#include "core/async/shared_result.h"
#include "core/platform/debug_log.h"
#include "core/registry/service_registry.h"
#include "data/quran/quran_repository.h"

namespace sq {

// The surah is not compared, so the list must hold words of a single surah. Both callers pass the
// corpus words loaded for the selected word's own surah and ayah.
std::optional<CorpusWord> hafsCounterpart(const QList<SelectedWord>& words, const QList<CorpusWord>& corpus)
{
    if (words.size() != 1 || words.first().hafsAyah <= 0)
        return std::nullopt;
    const SelectedWord& word = words.first();
    for (const CorpusWord& entry : corpus) {
        if (entry.ayah == word.hafsAyah && entry.word == word.hafsWord)
            return entry;
    }
    return std::nullopt;
}

// From ayah 3 word 5 to ayah 4 word 2, this joins words 5 to the end of ayah 3 with words 1 and 2
// of ayah 4.
QString tanzilPlaceText(const TanzilPlace& place, const std::function<QStringList(int ayah)>& wordsOfAyah)
{
    QStringList out;
    for (int ayah = place.fromAyah; ayah <= place.toAyah; ++ayah) {
        const QStringList words = wordsOfAyah(ayah);
        // One ayah without words discards the whole text, so a passage with a hole in it is not
        // returned.
        if (words.isEmpty())
            return {};
        // Word numbers count from 1. Raising a first word of 0 to 1 and clipping the last to the
        // ayah's length keeps words[w - 1] inside the list.
        const int from = ayah == place.fromAyah ? std::max(place.fromWord, 1) : 1;
        const int to = ayah == place.toAyah && place.toWord > 0 ? std::min(place.toWord, int(words.size())) : int(words.size());
        for (int w = from; w <= to; ++w)
            out << words[w - 1];
    }
    return out.join(u' ');
}

QString meaningWordsText(const PlacedMeaning& meaning, const QStringList& ayahWords)
{
    // With firstWord 3 and wordCount 2, the last word is 3 + 2 - 1 = 4, so the ayah needs at least
    // four words. A span that runs past the end gives no text instead of a shortened one.
    if (meaning.firstWord < 1 || meaning.firstWord + meaning.wordCount - 1 > ayahWords.size())
        return {};
    return ayahWords.mid(meaning.firstWord - 1, meaning.wordCount).join(u' ');
}

WordStudySources WordStudySources::registered()
{
    ServiceRegistry& r = ServiceRegistry::global();
    r.lazyPut<QuranCorpusRepository>([] { return std::make_unique<QuranCorpusRepository>(); });
    // The process's pack, for a host whose binding registered none.
    if (!r.isRegistered<WordInfoPack>())
        r.putUnowned<WordInfoPack>(DownloadableWordInfoPack::instance());
    r.lazyPut<NuzhaRepository>([] { return std::make_unique<PackagedNuzhaRepository>(); });
    r.lazyPut<StudyContentRepository>([] { return std::make_unique<PackagedStudyContentRepository>(); });
    WordStudySources sources;
    // The sources hold plain pointers into what the registry provides and own none of it, so the
    // registered objects must outlive every read made with them.
    sources.corpus = &r.find<QuranCorpusRepository>();
    sources.nuzha = &r.find<NuzhaRepository>();
    sources.content = &r.find<StudyContentRepository>();
    if (!r.isRegistered<RasmRepository>())
        r.putUnowned(RasmRepository::instance());
    sources.rasm = &r.find<RasmRepository>();
    if (!r.isRegistered<RasmBookInk>())
        r.putUnowned(RasmBookInk::instance());
    sources.rasmInk = &r.find<RasmBookInk>();
    sources.pack = &r.find<WordInfoPack>();
    // Verse text is optional: without a registered QuranRepository the function stays empty, and
    // readFacts tests for that before calling it. The repository is looked up again at each call
    // instead of being captured.
    if (r.isRegistered<QuranRepository>()) {
        sources.verseText = [](int surah, int ayah) {
            return ServiceRegistry::global().find<QuranRepository>().getVerse(surah, ayah).then(
                [](std::optional<VerseModel> verse) -> std::optional<QString> {
                    if (!verse)
                        return std::nullopt;
                    return verse->textAr;
                });
        };
    }
    return sources;
}

namespace {

// One load per key; a failed load is dropped at the next request, which loads again.
template <class T>
class StudyMemoMap
{
public:
    // Nothing here locks the map, so requests must come from one thread. An entry stays for the
    // map's lifetime unless a failed load is replaced.
    QFuture<T> get(const QString& key, const std::function<QFuture<T>()>& load)
    {
        // value gives a null pointer for an unknown key. A load that is still running is neither
        // absent nor failed, so requests arriving meanwhile share its future.
        std::shared_ptr<SharedResult<T>> entry = m_entries.value(key);
        if (!entry || entry->hasFailed()) {
            entry = SharedResult<T>::follow(detail::startLoad<T>(load));
            m_entries.insert(key, entry);
        }
        return entry->future();
    }

private:
    QHash<QString, std::shared_ptr<SharedResult<T>>> m_entries;
};

// The separator keeps keys distinct: surah 1 ayah 12 gives 1:12 and surah 11 ayah 2 gives 11:2.
// The same form keys the memo maps and the verse texts in readFacts.
QString ayahKeyOf(int surah, int ayah)
{
    return QString::number(surah) + u':' + QString::number(ayah);
}

// The three queries are issued before the first co_await, so none waits for another to be started.
// If one fails the whole load fails, and the memo map then asks for all three again at the next
// request. The root is taken by value because the coroutine can outlive the caller's string.
CoFuture<RootFacts> loadRootFacts(QuranCorpusRepository* corpus, QString root)
{
    QFuture<std::optional<CorpusRoot>> row = corpus->root(root);
    QFuture<QList<CorpusRootForm>> forms = corpus->rootForms(root);
    QFuture<QList<CorpusPlace>> places = corpus->rootPlaces(root);
    RootFacts facts;
    facts.row = co_await std::move(row);
    facts.forms = co_await std::move(forms);
    facts.places = co_await std::move(places);
    co_return facts;
}

// The future is already finished when it is returned, so awaiting it rethrows the error without
// suspending for long.
template <class T>
QFuture<T> failedStudyFuture(std::exception_ptr error)
{
    QPromise<T> promise;
    promise.start();
    promise.setException(error);
    promise.finish();
    return promise.future();
}

// A call that throws instead of answering gives a failed future.
template <class T, class Call>
QFuture<T> startStudyRead(Call&& call)
{
    // Reads are started well before they are awaited. Keeping a synchronous throw inside the
    // future makes it surface at that read's own co_await, which lets the catch around the rasm
    // await handle both kinds of failure.
    try {
        return call();
    } catch (...) {
        return failedStudyFuture<T>(std::current_exception());
    }
}

// The words and sources are taken by value, since the caller may be gone when the coroutine
// resumes; memos and clock are pointers and must outlive it. Failures of the rasm read, the
// warm-up, the verse texts and the reading lookup leave their part empty. A failure of another
// awaited read fails the returned future.
CoFuture<WordFacts> readFacts(QList<SelectedWord> words, WordStudySources sources, WordStudyMemos* memos,
                              Clock* clock)
{
    // first and last need a non-empty list, which readWordFacts ensures.
    const SelectedWord first = words.first();
    const SelectedWord last = words.last();
    const int S = first.key.surah;
    const int A = first.key.ayah;
    const int W1 = first.key.word;
    const int W2 = last.key.word;
    const bool single = words.size() == 1;
    // Only ayah numbers are compared, so a selection has to stay within one surah. W1 to W2 is a
    // range only inside one ayah, hence a spanning selection gets neither gharib nor tanzil.
    const bool spans = A != last.key.ayah;

    // Everything that waits for nothing starts first.
    QFuture<QList<CorpusWord>> corpus = memos->corpusWords(*sources.corpus, S, A);
    QFuture<QList<NuzhaEntry>> nuzha = memos->nuzha(*sources.nuzha, S, A);
    QFuture<QList<PlacedMeaning>> gharib = spans
        ? readyStudyFuture(QList<PlacedMeaning>{})
        : startStudyRead<QList<PlacedMeaning>>([&] { return sources.content->gharibFor(S, A, W1, W2); });
    QFuture<WordReadingsIndex> readings = startStudyRead<WordReadingsIndex>([&] { return sources.content->readings(); });
    QFuture<TanzilIndex> tanzilat = startStudyRead<TanzilIndex>([&] { return sources.content->tanzilat(); });

    WordFacts facts;
    // The word-info and rasm reads start only after this wait; the reads above are already under
    // way.
    facts.packInstalled = co_await sources.pack->isInstalled();

    // Word info is read for a single word only. The ready empty future lets the await at the end
    // stay the same in both cases.
    QFuture<std::optional<WordInfo>> info = single
        ? startStudyRead<std::optional<WordInfo>>([&] { return sources.pack->word(S, A, W1); })
        : readyStudyFuture(std::optional<WordInfo>{});
    QFuture<QList<RasmEntry>> rasm = single
        ? startStudyRead<QList<RasmEntry>>([&] { return sources.rasm->forWord(S, A, W1); })
        : readyStudyFuture(QList<RasmEntry>{});

    facts.corpusWords = co_await std::move(corpus);

    const std::optional<CorpusWord> counterpart = hafsCounterpart(words, facts.corpusWords);
    // The root is known only from the corpus words, so this load cannot start with the others.
    if (counterpart && counterpart->root && !counterpart->root->isEmpty())
        facts.root = co_await memos->root(*sources.corpus, *counterpart->root);

    const WordReadingsIndex readingsIndex = co_await std::move(readings);
    const TanzilIndex tanzilIndex = co_await std::move(tanzilat);
    try {
        facts.rasm = co_await std::move(rasm);
    } catch (...) {
        // A damaged row of the asset: this word has no rasm section.
        debugLog(u"word study: ", QStringLiteral("rasm entries: %1").arg(exceptionText(std::current_exception())));
        facts.rasm.clear();
    }

    // Entries can share one rule object. contains compares the pointers, so each rule object is
    // warmed once.
    QList<std::shared_ptr<const RasmRule>> rules;
    for (const RasmEntry& entry : facts.rasm) {
        if (entry.rule && !rules.contains(entry.rule))
            rules.append(entry.rule);
    }
    if (!rules.isEmpty()) {
        // A slow warm-up only delays the facts so long; it goes on by itself.
        try {
            co_await withTimeLimit(sources.rasmInk->warm(rules), *clock, kRasmWarmUpLimitMs, nullptr);
        } catch (...) {
            debugLog(u"word study: ", QStringLiteral("rasm book warm-up failed (%1)").arg(exceptionText(std::current_exception())));
        }
    }

    // The rasm section is what shows this text, so it is fetched only when there are rasm entries.
    // Without it rasmBlocks builds an empty typed line.
    if (!facts.rasm.isEmpty() && sources.verseText) {
        try {
            facts.ayahText = co_await sources.verseText(S, A);
        } catch (...) {
            facts.ayahText = std::nullopt;
        }
    }

    facts.gharib = co_await std::move(gharib);
    facts.nuzha = co_await std::move(nuzha);
    if (single) {
        // A lookup that throws leaves the reading unset, and the column then has no reading
        // section.
        try {
            facts.reading = readingsIndex.reading(S, A, W1);
        } catch (...) {
            debugLog(u"word study: ", QStringLiteral("word readings: %1").arg(exceptionText(std::current_exception())));
        }
    }
    if (!spans) {
        for (const TanzilMark& mark : tanzilIndex.marksOfAyah(S, A)) {
            // Both ends count: for words 2 to 4 a mark on word 4 is kept and one on word 5 is not.
            // The place texts start empty and are filled below.
            if (mark.word >= W1 && mark.word <= W2)
                facts.tanzil.append({mark.group, mark.place, {}});
        }
    }

    // The words the meanings and the places name, from the ayahs' texts.
    if (sources.verseText && (!facts.gharib.isEmpty() || !facts.tanzil.isEmpty())) {
        QHash<QString, QStringList> texts;
        // Ayahs are gathered without duplicates first, so one that several places name is fetched
        // once.
        QList<std::pair<int, int>> wanted;
        if (!facts.gharib.isEmpty())
            wanted.append({S, A});
        for (const TanzilHit& hit : facts.tanzil) {
            for (const TanzilPlace& place : hit.group.places) {
                for (int a = place.fromAyah; a <= place.toAyah; ++a) {
                    if (!wanted.contains(std::pair{place.surah, a}))
                        wanted.append({place.surah, a});
                }
            }
        }
        for (const auto& [surah, ayah] : wanted) {
            std::optional<QString> text;
            try {
                // A failed fetch is treated like a missing verse: the ayah gets an empty word
                // list, and the texts built from it come out empty.
                text = co_await sources.verseText(surah, ayah);
            } catch (...) {
            }
            texts.insert(ayahKeyOf(surah, ayah), text ? RasmData::ayahWords(*text) : QStringList());
        }
        // One string is added per meaning, even an empty one, so gharibWords keeps the same
        // indexes as gharib.
        for (const PlacedMeaning& meaning : facts.gharib)
            facts.gharibWords << meaningWordsText(meaning, texts.value(ayahKeyOf(S, A)));
        for (TanzilHit& hit : facts.tanzil) {
            for (const TanzilPlace& place : hit.group.places) {
                hit.placeTexts << tanzilPlaceText(place, [&](int ayah) { return texts.value(ayahKeyOf(place.surah, ayah)); });
            }
        }
    }
    facts.info = co_await std::move(info);
    co_return facts;
}

} // namespace

// Defined here so that the header needs no memo map type. The maps are held through a shared
// pointer, so copies of a WordStudyMemos share them.
struct WordStudyMemos::Maps
{
    StudyMemoMap<QList<CorpusWord>> corpus;
    StudyMemoMap<QList<NuzhaEntry>> nuzha;
    StudyMemoMap<RootFacts> roots;
};

WordStudyMemos::WordStudyMemos()
    : m_maps(std::make_shared<Maps>())
{
}

WordStudyMemos& WordStudyMemos::shared()
{
    static WordStudyMemos memos;
    return memos;
}

// The key names the ayah and not the repository, so one WordStudyMemos must serve a single corpus;
// a second one would be answered with the first one's words. The same holds for nuzha and root.
QFuture<QList<CorpusWord>> WordStudyMemos::corpusWords(QuranCorpusRepository& corpus, int surah, int ayah)
{
    return m_maps->corpus.get(ayahKeyOf(surah, ayah), [&corpus, surah, ayah] { return corpus.words(surah, ayah); });
}

QFuture<QList<NuzhaEntry>> WordStudyMemos::nuzha(NuzhaRepository& nuzha, int surah, int ayah)
{
    return m_maps->nuzha.get(ayahKeyOf(surah, ayah), [&nuzha, surah, ayah] { return nuzha.forAyah(surah, ayah); });
}

QFuture<RootFacts> WordStudyMemos::root(QuranCorpusRepository& corpus, const QString& root)
{
    return m_maps->roots.get(root, [&corpus, root] { return loadRootFacts(&corpus, root).future(); });
}

QFuture<WordFacts> readWordFacts(QList<SelectedWord> words, WordStudySources sources, WordStudyMemos& memos,
                                 Clock& clock)
{
    if (words.isEmpty())
        return readyStudyFuture(WordFacts{});
    return readFacts(std::move(words), std::move(sources), &memos, &clock).future();
}

} // namespace sq
