/*
 * Looks up plain titles and words in the verse texts and gives back the verse's own spelling. Both
 * sides are folded and compared as folds, while the answer is cut from the unfolded words at the
 * same positions. Thumun titles and tab words share extractVocalizedPhrase for this; the tab words
 * first try for a single matching word in each verse. When the search fails, callers fall back to
 * the verse's opening words or to the plain word.
 */
#include "features/quran/controller/index_titles.h"

#include "data/quran/quran_repository.h"

#include "core/async/run_in_worker.h"

#include <QtCore/QRegularExpression>

#include <algorithm>

namespace sq {

namespace {

bool isTashkeel(char16_t c)
{
    return (c >= 0x064B && c <= 0x065F) || c == 0x0670 || (c >= 0x0610 && c <= 0x061A)
        || (c >= 0x06D6 && c <= 0x06ED) || (c >= 0x08F0 && c <= 0x08FF);
}

QString fold(const QString& text)
{
    return QuranRepository::normalizeThumnTextForMatch(text);
}

QStringList wordsOf(const QString& text)
{
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    return text.split(whiteSpace, Qt::SkipEmptyParts);
}

// The fold deletes white space and works character by character, so a phrase folds to the
// concatenation of its words' folds: each word is folded once.
struct FoldedWords
{
    // words[i] and folded[i] belong together. A word that folds to nothing keeps its empty entry,
    // or the positions found in one list would not fit the other.
    QStringList words;
    QStringList folded;

    explicit FoldedWords(const QString& text)
        : words(wordsOf(text))
    {
        folded.reserve(words.size());
        for (const QString& w : words)
            folded.append(fold(w));
    }
};

// Grows a phrase word by word from every start word; the first whose fold `accepts` is the
// answer. A phrase stops growing once its fold is longer than the needle plus the slack.
template <class Accept>
std::optional<QString> findPhrase(const FoldedWords& verse, qsizetype needleLength, qsizetype slack, Accept accepts)
{
    for (qsizetype i = 0; i < verse.words.size(); ++i) {
        QString phraseFold;
        for (qsizetype j = i; j < verse.words.size(); ++j) {
            phraseFold += verse.folded[j];
            // Tested before the length check, so a phrase that has just passed the limit is still
            // offered once. The earliest start word wins, and for it the shortest accepted phrase.
            if (accepts(phraseFold))
                return verse.words.mid(i, j - i + 1).join(u' ');
            if (phraseFold.size() > needleLength + slack)
                break;
        }
    }
    return std::nullopt;
}

QString vocalizedLexeme(const QStringList& verseTexts, const QString& word)
{
    const QString needle = fold(word);
    if (needle.isEmpty())
        return word;
    for (const QString& text : verseTexts) {
        const FoldedWords verse(text);
        // Both attempts are made on one verse before the next is read, so a phrase in an early
        // verse wins over an exact word in a later one.
        for (qsizetype i = 0; i < verse.words.size(); ++i) {
            const QString& f = verse.folded[i];
            // Only the word itself: accepting folds that begin the needle or start with it
            // named the surah tab after "evil" (سوء) and the thumun tab after "then" (ثم).
            if (f == needle && arabicHasTashkeel(verse.words[i]))
                return verse.words[i];
        }
        if (const auto phrase = extractVocalizedPhrase(word, text); phrase && arabicHasTashkeel(*phrase))
            return *phrase;
    }
    return word;
}

} // namespace

bool arabicHasTashkeel(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return isTashkeel(c.unicode()); });
}

QString stripArabicTashkeel(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (!isTashkeel(c.unicode()))
            out.append(c);
    }
    return out.trimmed();
}

QString displayThumnTitle(const QString& thumnName, const std::optional<QString>& verseText)
{
    const QString name = thumnName.trimmed();
    if (arabicHasTashkeel(name))
        return name;
    // The phrase is not checked for marks here: a verse without them still supplies its own
    // spelling of the title.
    if (const auto phrase = extractVocalizedPhrase(name, verseText); phrase && !phrase->isEmpty())
        return *phrase;
    if (verseText && arabicHasTashkeel(*verseText))
        return openingWordsFromAyah(name, *verseText);
    return name;
}

std::optional<QString> extractVocalizedPhrase(const QString& title, const std::optional<QString>& verseText)
{
    if (!verseText || verseText->trimmed().isEmpty())
        return std::nullopt;
    QString needle = fold(title);
    if (needle.size() <= 1)
        return std::nullopt;

    const FoldedWords verse(*verseText);
    // The lambda sees needle by reference; this search is over before needle is cut below.
    if (auto whole = findPhrase(verse, needle.size(), 6, [&](const QString& f) { return f == needle; }))
        return whole;

    // Cutting lets a title match that departs from the verse after its first 12 folded characters.
    // A needle of 20 is cut to 12, and with the slack of 8 a phrase stops growing once its fold is
    // longer than 20.
    if (needle.size() > 11)
        needle.truncate(12);
    // Needles of two or three characters get the whole match only, as so short a beginning would
    // fit many unrelated words. The phrase returned here ends at a word boundary, so it can run
    // past the needle.
    if (needle.size() > 3)
        return findPhrase(verse, needle.size(), 8, [&](const QString& f) { return f.startsWith(needle); });
    return std::nullopt;
}

QString openingWordsFromAyah(const QString& title, const QString& verseText)
{
    const QStringList words = wordsOf(verseText);
    if (words.isEmpty())
        return verseText.trimmed();
    const qsizetype titleWords = wordsOf(title).size();
    // A title of 3 words takes 4 from the verse and one of 12 takes 10; mid() gives fewer when the
    // verse is shorter.
    const qsizetype count = titleWords <= 1 ? 4 : std::min<qsizetype>(titleWords + 1, 10);
    return words.mid(0, count).join(u' ');
}

QFuture<QString> findVocalizedLexemeInMushaf(const QStringList& verseTexts, const QString& word)
{
    // The search runs on the calling thread before the future is made, so a long list holds up the
    // caller.
    return QtFuture::makeReadyFuture(vocalizedLexeme(verseTexts, word));
}

QString fahrasTabCaption(const QString& found, const QString& word)
{
    const QString trimmed = found.trimmed();
    return trimmed.isEmpty() ? word : trimmed;
}

QString plainTabWord(const QString& text, const QString& defaultWord)
{
    const QString plain = stripArabicTashkeel(text);
    return plain.isEmpty() ? defaultWord : plain;
}

FahrasTabLabels FahrasTabLabels::forUiTabs() const
{
    const FahrasTabLabels plain;
    FahrasTabLabels out;
    out.surah = plainTabWord(surah, plain.surah);
    out.naqza = plainTabWord(naqza, plain.naqza);
    out.juz = plainTabWord(juz, plain.juz);
    out.hizb = plainTabWord(hizb, plain.hizb);
    out.thumn = plainTabWord(thumn, plain.thumn);
    return out;
}

FahrasTabLabels fahrasTabLabelsFrom(const QStringList& verseTexts)
{
    // The default labels serve both as the words to look for and as the captions when nothing is
    // found. Each caption starts again at the first verse and folds the texts anew.
    const FahrasTabLabels plain;
    const auto caption = [&](const QString& word) { return fahrasTabCaption(vocalizedLexeme(verseTexts, word), word); };
    FahrasTabLabels labels;
    labels.surah = caption(plain.surah);
    labels.juz = caption(plain.juz);
    labels.hizb = caption(plain.hizb);
    labels.thumn = caption(plain.thumn);
    labels.naqza = caption(plain.naqza);
    return labels;
}

QFuture<FahrasTabLabels> resolveFahrasTabLabels(const QStringList& verseTexts)
{
    // The list is captured by value, so the worker does not depend on the caller's list staying
    // alive.
    return runInWorker(QStringLiteral("fahras tab labels"), [verseTexts] { return fahrasTabLabelsFrom(verseTexts); },
                       WorkerPlacement::InlineInTestMode);
}

} // namespace sq
