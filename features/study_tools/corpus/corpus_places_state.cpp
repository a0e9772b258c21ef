/*
 * Answers the small questions a places list and a name title ask while they are shown. Surah names
 * are requested in the constructor, while ayah texts are requested on first use and kept per list,
 * with an empty string standing in until verseArrived. Opening an ayah moves the reader first and
 * shows the mushaf only after that succeeded. The name title resolves its place in two steps,
 * through a process-wide cache of first places and then the word map.
 */
#include "features/study_tools/corpus/corpus_places_state.h"

#include "core/async/when_finished.h"
#include "core/numerals/numerals.h"
#include "data/study/quran_corpus_repository.h"
#include "features/study_tools/corpus/corpus_answer.h"

namespace sq {

using namespace Qt::Literals::StringLiterals;

CorpusPlacesState::CorpusPlacesState(QObject* parent)
    : QObject(parent)
    , m_ports(CorpusPorts::current())
{
    // Two separate cases end here: the port itself may be unset, or it may be set and return no
    // future. In both, headers keep showing surah numbers.
    if (!m_ports.surahs)
        return;
    const std::optional<QFuture<QList<SurahModel>>> surahs = m_ports.surahs();
    if (!surahs)
        return;
    whenFinished(this, *surahs, [](CorpusPlacesState& self, const QFuture<QList<SurahModel>>& done) {
        for (const SurahModel& surah : corpusAnswer(done))
            self.m_surahNames.insert(surah.num, surah.nameAr);
        // header is a plain call, so QML cannot notice that m_surahNames changed; bindings that
        // also read revision are evaluated again.
        ++self.m_revision;
        emit self.revisionChanged();
    });
}

QString CorpusPlacesState::header(int surah, int ayah) const
{
    // Before the names arrive, surah 2 and ayah 5 give "2 5", which then goes through
    // formatNumerals.
    const QString name = m_surahNames.value(surah, QString::number(surah));
    return formatNumerals(name + u' ' + QString::number(ayah));
}

QString CorpusPlacesState::verseText(int surah, int ayah)
{
    const QString key = QString::number(surah) + u':' + QString::number(ayah);
    const auto known = m_verses.constFind(key);
    // An entry without a value means the text is still awaited, and it reads as empty just like a
    // text that was not found.
    if (known != m_verses.constEnd())
        return known->value_or(QString());
    // Marks the ayah as asked before the request goes out, so a card rebuilt while waiting finds
    // the key and does not ask again.
    m_verses.insert(key, std::nullopt);
    const std::optional<QFuture<std::optional<VerseModel>>> verse = m_ports.verse ? m_ports.verse(surah, ayah) : std::nullopt;
    if (!verse) {
        // Settles the ayah as empty, so it is not asked again in this list and does not count as a
        // request.
        m_verses.insert(key, QString());
        return QString();
    }
    ++m_verseRequests;
    emit verseRequestsChanged();
    whenFinished(this, *verse, [key, surah, ayah](CorpusPlacesState& self, const QFuture<std::optional<VerseModel>>& done) {
        const std::optional<VerseModel> row = corpusAnswer(done);
        // A missing row is stored as an empty string, which also ends the waiting state.
        self.m_verses.insert(key, row ? row->textAr : QString());
        emit self.verseArrived(surah, ayah);
    });
    return QString();
}

void CorpusPlacesState::open(int surah, int ayah)
{
    const std::optional<QFuture<bool>> moved = m_ports.navigate ? m_ports.navigate(surah, ayah) : std::nullopt;
    if (!moved)
        return;
    whenFinished(this, *moved, [](CorpusPlacesState& self, const QFuture<bool>& done) {
        // The mushaf is raised only once the move has finished with true; otherwise the user stays
        // on the list.
        if (corpusAnswer(done) && self.m_ports.showMushaf)
            self.m_ports.showMushaf();
    });
}

namespace {

int& firstRequests()
{
    static int n = 0;
    return n;
}

// Kept for the life of the process, by name id.
QFuture<std::optional<CorpusPlace>> firstPlace(QuranCorpusRepository& corpus, int id)
{
    // Holds futures rather than results, so a second caller arriving before the answer shares the
    // request already running. A failed request is turned into an empty place and stays cached
    // like any other answer.
    static QHash<int, QFuture<std::optional<CorpusPlace>>> first;
    const auto known = first.constFind(id);
    if (known != first.constEnd())
        return *known;
    ++firstRequests();
    QFuture<std::optional<CorpusPlace>> asked =
        corpus.namePlaces(id)
            .then([](const QList<CorpusPlace>& places) {
                return places.isEmpty() ? std::optional<CorpusPlace>() : std::optional(places.first());
            })
            .onFailed([] { return std::optional<CorpusPlace>(); });
    first.insert(id, asked);
    return asked;
}

} // namespace

CorpusNameWordState::CorpusNameWordState(QObject* parent)
    : QObject(parent)
    , m_ports(CorpusPorts::current())
{
}

int CorpusNameWordState::firstPlaceRequests()
{
    return firstRequests();
}

void CorpusNameWordState::setNameId(int id)
{
    if (id == m_id)
        return;
    m_id = id;
    resolve();
}

void CorpusNameWordState::setName(const QString& name)
{
    if (name == m_name)
        return;
    m_name = name;
    resolve();
}

void CorpusNameWordState::resolve()
{
    // The old place is cleared and announced first, so printed() is false and the title is typed
    // while the new one is being resolved.
    m_surah = m_ayah = m_word = 0;
    emit placeChanged();
    // The id and the name are set separately, so the first of the two setters usually stops here
    // and the second goes on. Names with an inner blank have no single printed word; outer blanks
    // are trimmed and do not count.
    if (m_id < 0 || m_name.isEmpty() || m_name.trimmed().contains(u' ') || !m_ports.corpus)
        return;
    const int id = m_id;
    whenFinished(this, firstPlace(*m_ports.corpus, id), [id](CorpusNameWordState& self, const QFuture<std::optional<CorpusPlace>>& done) {
        // The id may have changed while the place was loading; the answer then belongs to another
        // name.
        if (self.m_id != id)
            return;
        const std::optional<CorpusPlace> place = corpusAnswer(done);
        if (!place || !self.m_ports.wordMap)
            return;
        const std::optional<std::pair<int, int>> mapped = self.m_ports.wordMap(place->surah, place->ayah, place->word);
        if (!mapped)
            return;
        // The surah is taken from the corpus place, but ayah and word come from the mapping. A
        // place 2:6 word 3 mapped to (5, 3) is stored as surah 2, ayah 5, word 3. The positive
        // word is what makes printed() true.
        self.m_surah = place->surah;
        self.m_ayah = mapped->first;
        self.m_word = mapped->second;
        emit self.placeChanged();
    });
}

} // namespace sq
