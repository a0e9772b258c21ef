/*
 * Turns the leaf's word selection into the values its card and strip show, and carries out the
 * actions taken on them. LeafSelection::changed runs republish, which builds new input objects
 * from cardValues and stripValues and emits published; these objects hold a snapshot and pass taps
 * back to LeafWordCard. Listening leads from the selected words to a time span, then to the
 * reader's voice, then to the engine. A colouring report leads from the sheet's answer through the
 * word asset and app version to the queue. Both are chains of futures whose failures are logged or
 * shown, not handed to the caller.
 */
#include "features/quran/reader/leaf_word_card.h"

#include "core/async/when_finished.h"
#include "core/ayah_numbering/ayah_numbering.h"
#include "core/numerals/numerals.h"
#include "core/platform/debug_log.h"
#include "core/platform/error.h"
#include "core/platform/platform_flags.h"
#include "features/quran/reader/leaf_selection.h"
#include "features/quran/printed/views/printed_word_item.h"
#include "features/quran/reader/leaf_word_audio.h"
#include "packages/app_support/support_identity.h"
#include "packages/quran_audio/quran_audio_error.h"

#include <QtCore/QPromise>

namespace sq {

namespace {

// The future's value: none when it was cancelled; its failure rethrown.
template <class T>
std::optional<T> valueOf(QFuture<T> future)
{
    // Rethrows a stored failure before the count is looked at. A failed future can also be without
    // a result, so otherwise its failure would pass for a cancellation.
    future.waitForFinished();
    if (future.resultCount() == 0)
        return std::nullopt;
    return future.result();
}

// Glyphs of the icon font.
constexpr int kInfoIcon = 0xF05A;
constexpr int kWifiIcon = 0xF1EB;
constexpr int kCheckIcon = 0xF00C;

void logLine(const QString& message)
{
    debugLog(QStringLiteral("[MushafReader] "), message);
}

QString numberText(int n)
{
    return QString::number(n);
}

template <class T>
QFuture<T> readyValue(T value)
{
    return QtFuture::makeReadyFuture(std::move(value));
}

} // namespace

// --- inputs ---------------------------------------------------------------------------------

LeafWordInputs::LeafWordInputs(LeafWordCard* card, QObject* parent)
    : QObject(parent)
    , m_card(card)
{
}

// A null index becomes an invalid QVariant, so a view can test for its absence instead of getting
// a variant that wraps a null pointer.
QVariant LeafWordInputs::indexValue(const MushafWordIndexPtr& index)
{
    return index ? QVariant::fromValue(index) : QVariant();
}

LeafWordCardInputs::LeafWordCardInputs(Values values, LeafWordCard* card, QObject* parent)
    : LeafWordInputs(card, parent)
    , m_values(std::move(values))
{
}

// The neighbour was worked out when this object was built, so the step goes where the card showed
// it would. At the ayah's first word there is none and the call does nothing.
void LeafWordCardInputs::previousWord()
{
    if (card() && m_values.previous)
        card()->selectWord(*m_values.previous);
}

void LeafWordCardInputs::nextWord()
{
    if (card() && m_values.next)
        card()->selectWord(*m_values.next);
}

// wordAudio is what hasWordAudio answered at publish time. playSelectedWord asks for the voice and
// the engine again, as either may have gone since.
void LeafWordCardInputs::listenWord()
{
    if (card() && m_values.wordAudio)
        card()->playSelectedWord(1);
}

void LeafWordCardInputs::reciteFromHere()
{
    if (card() && m_values.wordAudio)
        card()->playFromSelectedWord();
}

// Asks for three plays, for which playSelectedWord sets a gap of two seconds; the single play of
// listenWord gets none.
void LeafWordCardInputs::talqin()
{
    if (card() && m_values.wordAudio)
        card()->playSelectedWord(3);
}

void LeafWordCardInputs::openAyah(int surah, int ayah)
{
    if (card())
        card()->openAyah(surah, ayah);
}

void LeafWordCardInputs::report()
{
    // reportWord is a position in m_values.index, so the two are handed over together; the
    // selection may hold another index by now.
    if (card() && m_values.reportWord)
        card()->reportWordColouring(m_values.index, *m_values.reportWord);
}

LeafWordStripInputs::LeafWordStripInputs(Values values, LeafWordCard* card, QObject* parent)
    : LeafWordInputs(card, parent)
    , m_values(std::move(values))
{
}

// The number is a position in the word index, as in the strip's own word list, not the word's
// place in its ayah.
void LeafWordStripInputs::tapWord(int word)
{
    if (card())
        card()->selectWord(word);
}

void LeafWordStripInputs::play()
{
    if (card() && m_values.play)
        card()->playSelectedWord(1);
}

// --- the card ---------------------------------------------------------------------------------

LeafWordCard::LeafWordCard(LeafSelection* selection, Ports ports, QObject* parent)
    : QObject(parent)
    , m_selection(selection)
    , m_ports(std::move(ports))
{
    // A null selection is accepted: there is nothing to connect, and cardValues and stripValues
    // then give none.
    if (selection)
        connect(selection, &LeafSelection::changed, this, &LeafWordCard::republish);
}

// Asked anew at each use, so a change in what the port returns, or in the installed audio, counts
// from the next call on.
LeafWordAudio& LeafWordCard::audio() const
{
    return m_ports.audio ? m_ports.audio() : RegistryWordAudio::shared();
}

void LeafWordCard::republish()
{
    std::optional<LeafWordCardInputs::Values> card;
    std::optional<LeafWordStripInputs::Values> strip;
    try {
        card = cardValues();
        strip = stripValues();
    } catch (...) {
        // A failing source lookup leaves the selection without its word views.
        logLine(QStringLiteral("word card: %1").arg(exceptionText(std::current_exception())));
        // cardValues may have succeeded before stripValues threw; both are cleared so that no half
        // of a failed pass is shown.
        card.reset();
        strip.reset();
    }
    // The old objects outlive the published signal, so views can let go of them while they switch.
    // deleteLater also matters because a step such as nextWord runs inside one of these objects
    // and may lead back here; deleting at once would destroy it in the middle of its own call.
    const QPointer<LeafWordCardInputs> oldCard = m_card;
    const QPointer<LeafWordStripInputs> oldStrip = m_strip;
    m_card = card ? new LeafWordCardInputs(std::move(*card), this, this) : nullptr;
    m_strip = strip ? new LeafWordStripInputs(std::move(*strip), this, this) : nullptr;
    // Set before published is emitted, so a listener that reads it sees the state of the new
    // strip.
    m_playableWord = m_strip && m_strip->hasPlay();
    emit published();
    if (oldCard)
        oldCard->deleteLater();
    if (oldStrip)
        oldStrip->deleteLater();
}

// Needs a chosen voice, an engine, the timings repository, a slug for the voice and timings for
// this surah. A QuranAudioException from the slug lookup simply means no; an exception of another
// type passes through to republish, which then drops both views.
bool LeafWordCard::hasWordAudio(int surah) const
{
    LeafWordAudio& a = audio();
    const std::optional<QString> id = a.readerReciterId();
    if (!id || !a.hasPlayer() || !a.hasWordTimings())
        return false;
    std::optional<QString> slug;
    try {
        slug = a.wordTimingSlug(*id);
    } catch (const QuranAudioException&) {
        return false;
    }
    return slug && a.hasWordTimingFor(*slug, surah);
}

// Gives none unless the selection has an index, at least one word and a verse. The first selected
// word decides the ayah, and both neighbours are looked for among that ayah's words only.
std::optional<LeafWordCardInputs::Values> LeafWordCard::cardValues() const
{
    if (!m_selection)
        return std::nullopt;
    const MushafWordIndexPtr& index = m_selection->wordIndex();
    const QList<int>& selected = m_selection->selectedWords();
    if (!index || selected.isEmpty() || !m_selection->selectedVerse())
        return std::nullopt;
    const MushafWordKey first = (*index)[selected.first()].key;
    const QList<int> ayahWords = index->wordsOfAyah(first.surah, first.ayah);
    // indexOf gives -1 for a word outside this ayah, which leaves that neighbour unset. With ayah
    // words 10, 11, 12, 13 and the selection 11, 12, i is 1 and j is 2, so previous is 10 and next
    // is 13. With only 10 selected, i is 0 and there is no previous.
    const qsizetype i = ayahWords.indexOf(selected.first());
    const qsizetype j = ayahWords.indexOf(selected.last());

    LeafWordCardInputs::Values v;
    v.index = index;
    v.words = selected;
    v.wordNumber = first.word;
    v.ayahWordCount = int(m_selection->selectedTokens().size());
    if (i >= 1)
        v.previous = ayahWords.at(i - 1);
    if (j >= 0 && j + 1 < ayahWords.size())
        v.next = ayahWords.at(j + 1);
    v.wordAudio = hasWordAudio(first.surah);
    // A report is about a single word, so a selection of several offers none.
    if (selected.size() == 1)
        v.reportWord = selected.first();
    return v;
}

// Starts from the selected ayah, not from the selected words, so there can be a strip with no word
// picked. It then carries the whole ayah's text and has no play button.
std::optional<LeafWordStripInputs::Values> LeafWordCard::stripValues() const
{
    if (!m_selection)
        return std::nullopt;
    const MushafWordIndexPtr& index = m_selection->wordIndex();
    const std::optional<LibyanAyahRegion>& ayah = m_selection->selectedAyah();
    if (!index || !ayah || !m_selection->selectedVerse())
        return std::nullopt;
    const QList<int> ayahWords = index->wordsOfAyah(ayah->surah, ayah->ayah);
    if (ayahWords.isEmpty())
        return std::nullopt;
    const QStringList tokens = m_selection->selectedTokens();

    LeafWordStripInputs::Values v;
    v.index = index;
    v.words = ayahWords;
    // Selected words of another ayah are left out, because the strip lists one ayah and the word
    // numbers used below count within it.
    for (int w : m_selection->selectedWords()) {
        const MushafWordKey& key = (*index)[w].key;
        if (key.surah == ayah->surah && key.ayah == ayah->ayah)
            v.selected.append(w);
    }
    if (v.selected.isEmpty()) {
        v.text = tokens.join(u' ');
    } else {
        QStringList picked;
        for (int w : v.selected) {
            // Word numbers count from 1 and tokens from 0, so word 3 takes tokens.at(2). A number
            // beyond the tokens is skipped, and the text then has fewer pieces than v.selected has
            // words.
            const int p = (*index)[w].key.word;
            if (p >= 1 && p - 1 < tokens.size())
                picked.append(tokens.at(p - 1));
        }
        v.text = picked.join(u' ');
    }
    v.tokenCount = int(tokens.size());
    // The test for picked words comes first, which spares the service lookups of hasWordAudio when
    // there is nothing to play.
    v.play = !v.selected.isEmpty() && hasWordAudio(ayah->surah);
    v.heading = ayahHeading(m_ports.surahName ? m_ports.surahName(ayah->surah) : QString(), ayah->surah, ayah->ayah,
                            m_ports.juz ? m_ports.juz() : 0);
    return v;
}

// --- texts ------------------------------------------------------------------------------------

QString LeafWordCard::ayahHeading(const QString& surahName, int surah, int ayah, int juz)
{
    const QString name = surahName.isEmpty() ? numberText(surah) : surahName;
    QStringList parts{name + u' ' + numberText(ayah)};
    const QList<int> hafs = wordAyahNumbersForQalun(surah, ayah);
    // The other numbering is added only when it differs: ayah 5 with the single number 5 adds
    // nothing, while 5 and 6 add both, joined by the Arabic "and".
    if (!hafs.isEmpty() && !(hafs.size() == 1 && hafs.first() == ayah)) {
        QStringList numbers;
        for (int n : hafs)
            numbers.append(numberText(n));
        parts.append(QStringLiteral("في حفص ") + numbers.join(QStringLiteral(" و")));
    }
    if (juz > 0)
        parts.append(QStringLiteral("الجزء ") + numberText(juz));
    // Applied to the joined text, so the ayah, the numbers of the other numbering and the juz all
    // go through the same digit formatting.
    return formatNumerals(parts.join(QStringLiteral(" · ")));
}

QString LeafWordCard::ayahLabel(const QString& surahName, const LibyanAyahRegion& region)
{
    const QString name = surahName.isEmpty() ? numberText(region.surah) : surahName;
    return QStringLiteral("سورة ") + name + QStringLiteral(" · آية ") + numberText(region.ayah);
}

std::optional<QString> LeafWordCard::fixedAyahText(int surah, int ayah)
{
    // This print's own text of Ghafir 53..58, whatever the text database holds.
    if (surah != 40)
        return std::nullopt;
    switch (ayah) {
    case 53:
        return QStringLiteral("۞ وَلَقَدْ ءَاتَيْنَا مُوسَى اَ۬لْهُدَىٰ وَأَوْرَثْنَا بَنِے إِسْرَآءِيلَ اَ۬لْكِتَٰبَۖ ٥٣");
    case 54:
        return QStringLiteral("هُدىٗ وَذِكْرَىٰ لِأُوْلِے اِ۬لْأَلْبَٰبِۖ ٥٤");
    case 55:
        return QStringLiteral("فَاصْبِرْ إِنَّ وَعْدَ اَ۬للَّهِ حَقّٞۖ وَاسْتَغْفِرْ لِذَنۢبِكَ وَسَبِّحْ بِحَمْدِ رَبِّكَ بِالْعَشِيِّ وَالْإِبْكَٰرِۖ ٥٥");
    case 56:
        return QStringLiteral("إِنَّ اَ۬لذِينَ يُجَٰدِلُونَ فِے ءَايَٰتِ اِ۬للَّهِ بِغَيْرِ سُلْطَٰنٍ أَتَيٰهُمْ إِن فِے صُدُورِهِمْ إِلَّا كِبْرٞ مَّا هُم بِبَٰلِغِيهِۖ فَاسْتَعِذْ بِاللَّهِۖ إِنَّهُۥ هُوَ اَ۬لسَّمِيعُ اُ۬لْبَصِيرُۖ ٥٦");
    case 57:
        return QStringLiteral("لَخَلْقُ اُ۬لسَّمَٰوَٰتِ وَالْأَرْضِ أَكْبَرُ مِنْ خَلْقِ اِ۬لنَّاسِۖ وَلَٰكِنَّ أَكْثَرَ اَ۬لنَّاسِ لَا يَعْلَمُونَۖ ٥٧");
    case 58:
        return QStringLiteral("وَمَا يَسْتَوِے اِ۬لْأَعْمَىٰ وَالْبَصِيرُ وَالذِينَ ءَامَنُواْ وَعَمِلُواْ اُ۬لصَّٰلِحَٰتِ وَلَا اَ۬لْمُسِےٓءُۖ قَلِيلاٗ مَّا يَتَذَكَّرُونَۖ ٥٨");
    default:
        return std::nullopt;
    }
}

// The fixed text wins even when a verse is given. With neither of them, the ayah's label stands in
// for its text, so the result still says which ayah is meant.
QString LeafWordCard::ayahText(const QString& surahName, const LibyanAyahRegion& region,
                               const std::optional<VerseModel>& verse)
{
    if (const std::optional<QString> fixed = fixedAyahText(region.surah, region.ayah))
        return *fixed;
    return verse ? verse->textAr : ayahLabel(surahName, region);
}

// An empty surah name leaves that part out, whereas ayahHeading falls back on the surah's number.
QString LeafWordCard::reportLabel(const QString& surahName, const MushafWordKey& key)
{
    QStringList parts;
    if (!surahName.isEmpty())
        parts.append(QStringLiteral("سورة ") + surahName);
    parts.append(QStringLiteral("الآية ") + numberText(key.ayah));
    parts.append(QStringLiteral("الكلمة ") + numberText(key.word));
    return formatNumerals(parts.join(QStringLiteral(" · ")));
}

QString LeafWordCard::reportPlatform()
{
    return supportPlatformName();
}

QString LeafWordCard::reportChoiceName(WordReportChoice choice)
{
    return wordReportChoiceWire(choice);
}

// --- word audio -------------------------------------------------------------------------------

void LeafWordCard::toast(const ToastRequest& request)
{
    if (m_ports.toast)
        m_ports.toast(request);
}

// Logs in any case, but shows a toast only while the card is mounted. The error is rethrown here
// to sort it by type: a QuranAudioException shows its own message, any other error the general
// text with the wifi icon.
void LeafWordCard::playFailed(std::exception_ptr error)
{
    logLine(QStringLiteral("word audio: %1").arg(exceptionText(error)));
    if (!mounted())
        return;
    try {
        std::rethrow_exception(error);
    } catch (const QuranAudioException& e) {
        toast(ToastRequest{e.message(), kInfoIcon});
    } catch (...) {
        toast(ToastRequest{playFailedToast(), kWifiIcon});
    }
}

// Finds the time span of the selected words from two reads, the surah's alignment and the word
// asset. The future carries none when there is no index, word or voice, and equally when a read
// fails or brings nothing, so spanToPlay can treat these cases alike.
QFuture<std::optional<LeafWordSpan>> LeafWordCard::selectedWordSpan()
{
    using Span = std::optional<LeafWordSpan>;
    if (!m_selection)
        return readyValue(Span());
    const MushafWordIndexPtr index = m_selection->wordIndex();
    const QList<int> selected = m_selection->selectedWords();
    const std::optional<QString> id = audio().readerReciterId();
    if (!index || selected.isEmpty() || !id)
        return readyValue(Span());
    // The keys are taken now and travel by value, so a selection that moves during the reads does
    // not change which words the span covers.
    const MushafWordKey first = (*index)[selected.first()].key;
    const MushafWordKey last = (*index)[selected.last()].key;

    // Both reads start before either is awaited.
    const QFuture<std::optional<DoreSurahAlignment>> alignment = audio().alignment(*id, first.surah);
    const QFuture<std::shared_ptr<const MushafWordAsset>> asset =
        m_ports.wordAsset ? m_ports.wordAsset() : readyValue(std::shared_ptr<const MushafWordAsset>());
    auto promise = std::make_shared<QPromise<Span>>();
    promise->start();
    whenFinished(this, alignment, [asset, promise, first, last](LeafWordCard& self, QFuture<std::optional<DoreSurahAlignment>> a) {
        std::optional<DoreSurahAlignment> words;
        try {
            // valueOf puts a second optional around the read's own: the outer is empty for a
            // cancelled read, the inner for one that found nothing. value_or folds both into none.
            words = valueOf(a).value_or(std::nullopt);
        } catch (...) {
            logLine(QStringLiteral("word timings: %1").arg(exceptionText(std::current_exception())));
        }
        // The asset is awaited even when there are no timings, which keeps one single place where
        // the promise gets its result.
        whenFinished(&self, asset, [words = std::move(words), promise, first, last](LeafWordCard&, QFuture<std::shared_ptr<const MushafWordAsset>> loaded) {
            std::shared_ptr<const MushafWordAsset> wordAsset;
            try {
                wordAsset = valueOf(loaded).value_or(nullptr);
            } catch (...) {
                logLine(QStringLiteral("word asset: %1").arg(exceptionText(std::current_exception())));
            }
            Span span;
            if (words && wordAsset)
                span = leafWordSpan(*words, first, last, spokenWordIndexOf(wordAsset));
            promise->addResult(span);
            promise->finish();
        });
    });
    return promise->future();
}

// Adds the card's own rules to selectedWordSpan. Once the card is no longer mounted, a span that
// was found is dropped so that nothing starts to play; a mounted card without a span says so in a
// toast.
QFuture<std::optional<LeafWordSpan>> LeafWordCard::spanToPlay()
{
    using Span = std::optional<LeafWordSpan>;
    auto promise = std::make_shared<QPromise<Span>>();
    promise->start();
    whenFinished(this, selectedWordSpan(), [promise](LeafWordCard& self, QFuture<Span> found) {
        // result() needs a result to be there. A cancelled future has none and counts as no span.
        Span span = found.resultCount() > 0 ? found.result() : Span();
        if (!self.mounted()) {
            span.reset();
        } else if (!span) {
            self.toast(ToastRequest{noWordTimingToast(), kInfoIcon});
        }
        promise->addResult(span);
        promise->finish();
    });
    return promise->future();
}

// Sets the voice first and gives the command only after that has succeeded, so the words are not
// asked for in the previous voice. A failure in either step goes to playFailed, and done is then
// finished normally: the caller's future tells that the attempt is over, not whether it worked.
void LeafWordCard::playInVoice(const QString& id, std::function<QFuture<void>()> command,
                               std::shared_ptr<QPromise<void>> done)
{
    whenFinished(this, audio().setReciter(id), [command = std::move(command), done](LeafWordCard& self, QFuture<void> chosen) {
        try {
            chosen.waitForFinished();
        } catch (...) {
            self.playFailed(std::current_exception());
            done->finish();
            return;
        }
        whenFinished(&self, command(), [done](LeafWordCard& self, QFuture<void> played) {
            try {
                played.waitForFinished();
            } catch (...) {
                self.playFailed(std::current_exception());
            }
            done->finish();
        });
    });
}

// Returns a finished future at once without a voice or an engine. Otherwise the future ends with
// the engine's command, or earlier when there is no span or the voice can't be set.
QFuture<void> LeafWordCard::playSelectedWord(int times)
{
    const std::optional<QString> id = audio().readerReciterId();
    if (!audio().hasPlayer() || !id)
        return QtFuture::makeReadyFuture();
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    whenFinished(this, spanToPlay(), [done, id = *id, times](LeafWordCard& self, QFuture<std::optional<LeafWordSpan>> found) {
        const std::optional<LeafWordSpan> span = found.resultCount() > 0 ? found.result() : std::nullopt;
        if (!span) {
            done->finish();
            return;
        }
        // A single play needs no gap: times 1 gives 0 seconds, times 3 gives 2 seconds.
        const QuranRepeatGap gap = QuranRepeatGap::seconds(times < 2 ? 0 : 2);
        self.playInVoice(id, [&self, span = *span, gap, times] {
            return self.audio().playWord(span.surah, span.ayah, span.start, span.end, gap, times);
        }, done);
    });
    return done->future();
}

QFuture<void> LeafWordCard::playFromSelectedWord()
{
    const std::optional<QString> id = audio().readerReciterId();
    if (!audio().hasPlayer() || !id)
        return QtFuture::makeReadyFuture();
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    whenFinished(this, spanToPlay(), [done, id = *id](LeafWordCard& self, QFuture<std::optional<LeafWordSpan>> found) {
        const std::optional<LeafWordSpan> span = found.resultCount() > 0 ? found.result() : std::nullopt;
        if (!span) {
            done->finish();
            return;
        }
        // Called only when a span was found, and before the voice is set; a word without timing
        // leaves this port uncalled.
        if (self.m_ports.followNewRecitation)
            self.m_ports.followNewRecitation();
        self.playInVoice(id, [&self, span = *span] {
            LeafWordAudio& a = self.audio();
            // The repeat settings are read when the command runs, after the voice is set, so a
            // change saved in the meantime counts. Passing span.start as startAt makes the
            // recitation begin at the selected word instead of the start of the ayah.
            return a.playFromAyah(span.surah, span.ayah, a.savedEachAyahRepeat(), a.savedAyahRepeatGap(), span.start);
        }, done);
    });
    return done->future();
}

// --- the word report --------------------------------------------------------------------------

QFuture<void> LeafWordCard::reportWordColouring(MushafWordIndexPtr index, int word)
{
    // The lookup below needs a position inside the index. A null index, a position out of range or
    // the lack of a sheet to ask with ends the call with a finished future.
    if (!index || word < 0 || word >= index->size() || !m_ports.reportSheet)
        return QtFuture::makeReadyFuture();
    // Taken before the sheet is shown, so the report stays with this word even if the selection
    // moves while the reader decides.
    const MushafWordKey key = (*index)[word].key;
    const QString name = m_ports.surahName ? m_ports.surahName(key.surah) : QString();
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    whenFinished(this, m_ports.reportSheet(reportLabel(name, key), index, word),
                 [promise, key](LeafWordCard& self, QFuture<std::optional<WordReportAnswer>> answered) {
        std::optional<WordReportAnswer> answer;
        try {
            answer = valueOf(answered).value_or(std::nullopt);
        } catch (...) {
            logLine(QStringLiteral("word report sheet: %1").arg(exceptionText(std::current_exception())));
        }
        // Covers a sheet closed without a choice as well as a cancelled or failed one; no report
        // is made for any of them.
        if (!answer) {
            promise->finish();
            return;
        }
        const QFuture<std::shared_ptr<const MushafWordAsset>> asset =
            self.m_ports.wordAsset ? self.m_ports.wordAsset() : readyValue(std::shared_ptr<const MushafWordAsset>());
        // Started next to the asset read instead of after it, so the two can overlap.
        const QFuture<AppVersionInfo> version =
            self.m_ports.appVersion ? self.m_ports.appVersion() : readyValue(AppVersionInfo());
        whenFinished(&self, asset, [promise, key, answer = *answer, version](LeafWordCard& self, QFuture<std::shared_ptr<const MushafWordAsset>> loaded) {
            std::shared_ptr<const MushafWordAsset> wordAsset;
            // A failed read is left to the null check below, which logs it as a missing asset.
            try {
                wordAsset = valueOf(loaded).value_or(nullptr);
            } catch (...) {
            }
            if (!wordAsset) {
                // Nothing to say which word data the report is about: nothing is queued, and
                // nobody is thanked for it.
                logLine(QStringLiteral("word report of %1 not made: no word asset").arg(key.toString()));
                promise->finish();
                return;
            }
            whenFinished(&self, version, [promise, key, answer, dataVersion = wordAsset->version()](LeafWordCard& self, QFuture<AppVersionInfo> read) {
                // A version read that failed or was cancelled has no result and should not cost
                // the reader the report. The empty info becomes "unknown" below, while version 2.1
                // with build 45 gives 2.1+45.
                const AppVersionInfo info = read.resultCount() > 0 ? read.result() : AppVersionInfo();
                WordReport report;
                report.id = self.m_ports.randomId ? self.m_ports.randomId() : WordReports::randomId(24);
                report.page = self.m_ports.page ? self.m_ports.page() : 0;
                report.surah = key.surah;
                report.ayah = key.ayah;
                report.word = key.word;
                report.choice = answer.choice;
                report.contour = answer.contour;
                report.dataVersion = dataVersion;
                report.appVersion = info.appVersion.isEmpty() ? QStringLiteral("unknown")
                                                              : info.appVersion + u'+' + info.buildNumber;
                report.platform = reportPlatform();
                report.at = self.m_ports.now ? self.m_ports.now() : QDateTime::currentDateTime();
                const QFuture<void> queued = self.m_ports.submitReport ? self.m_ports.submitReport(report)
                                                                       : WordReports::instance().submit(report);
                whenFinished(&self, queued, [promise, id = report.id](LeafWordCard& self, QFuture<void> done) {
                    try {
                        done.waitForFinished();
                    } catch (...) {
                        logLine(QStringLiteral("word report %1 not queued: %2").arg(id, exceptionText(std::current_exception())));
                        promise->finish();
                        return;
                    }
                    // Reached only when queueing has succeeded, so a failed report is not thanked
                    // for. The promise finishes whether or not the card is still there to show the
                    // toast.
                    if (self.mounted())
                        self.toast(ToastRequest{reportThanksToast(), kCheckIcon, kReportThanksMs});
                    promise->finish();
                });
            });
        });
    });
    return promise->future();
}

// --- steps ------------------------------------------------------------------------------------

void LeafWordCard::selectWord(int word)
{
    // A tap may arrive after the selection has ended; an inactive selection is left as it is.
    if (m_selection && m_selection->active())
        m_selection->selectWords({word});
}

void LeafWordCard::openAyah(int surah, int ayah)
{
    // The selection is dismissed before the port is called, so navigation starts with it already
    // gone.
    if (m_selection)
        m_selection->dismiss();
    if (m_ports.navigateToAyah)
        m_ports.navigateToAyah(surah, ayah);
}

// Passes the question to the view by signal and returns the future that answerReportSheet
// completes. One question can be open at a time.
QFuture<std::optional<WordReportAnswer>> LeafWordCard::askViewForReport(const QString& label, MushafWordIndexPtr index,
                                                                        int word)
{
    // A question still open is answered with none, so the report waiting for it ends instead of
    // waiting for an answer that would now go to the new sheet.
    if (m_sheet) {
        m_sheet->addResult(std::nullopt);
        m_sheet->finish();
    }
    m_sheet = std::make_shared<QPromise<std::optional<WordReportAnswer>>>();
    m_sheet->start();
    // Taken before the signal goes out: a listener that answers at once empties m_sheet, and
    // asking it for the future afterwards would go through a null pointer.
    const QFuture<std::optional<WordReportAnswer>> answer = m_sheet->future();
    emit reportSheetWanted(label, QVariant::fromValue(index), word);
    return answer;
}

void LeafWordCard::answerReportSheet(const QVariant& answer)
{
    if (!m_sheet)
        return;
    // Emptied before the result is handed out, so code that runs on the answer can open a new
    // sheet, and a second answer to this one finds nothing to complete.
    const auto sheet = std::exchange(m_sheet, nullptr);
    sheet->addResult(reportAnswerOf(answer));
    sheet->finish();
}

// Reads the view's map. The choice must convert to a number from 0 to that of wrongWord, so a
// missing key or a larger number is no answer at all. The contour is optional: missing, null or
// negative, it is dropped and the choice still stands, so choice 0 with contour -1 gives choice 0
// without a contour.
std::optional<WordReportAnswer> LeafWordCard::reportAnswerOf(const QVariant& answer)
{
    const QVariantMap map = answer.toMap();
    bool ok = false;
    const int choice = map.value(QStringLiteral("choice")).toInt(&ok);
    if (!ok || choice < 0 || choice > int(WordReportChoice::wrongWord))
        return std::nullopt;
    WordReportAnswer out{WordReportChoice(choice), std::nullopt};
    const QVariant contour = map.value(QStringLiteral("contour"));
    bool contourOk = false;
    const int c = contour.toInt(&contourOk);
    if (contour.isValid() && !contour.isNull() && contourOk && c >= 0)
        out.contour = c;
    return out;
}

} // namespace sq
