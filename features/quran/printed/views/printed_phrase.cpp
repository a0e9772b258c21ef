/*
 * Splits texts into comparable words, searches one word list for another, and carries a word
 * address between two ayah numberings. Phrase positions count the words left after phraseWords has
 * cleaned the text.
 */
#include "features/quran/printed/views/printed_phrase.h"

#include "core/ayah_numbering/ayah_numbering.h"

#include <QtCore/QRegularExpression>

namespace sq::printed {

QStringList phraseWords(const QString& text)
{
    QString cleaned;
    cleaned.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // Digits vanish without leaving a space: a number standing alone disappears, and one
        // attached to a word leaves just the word.
        if ((u >= 0x0660 && u <= 0x0669) || (u >= 0x06F0 && u <= 0x06F9))
            continue;
        cleaned.append(c);
    }
    // Any white space (a no-break or thin space too), not ASCII alone.
    static const QRegularExpression space(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    QStringList words = cleaned.split(space, Qt::SkipEmptyParts);
    // Only an ornament standing as its own word is dropped; one joined to a word stays part of it.
    words.removeIf([](const QString& w) { return w == u"۞" || w == u"﴿" || w == u"﴾"; });
    return words;
}

QList<int> phrasePositions(const QString& text, const QString& phrase,
                           const std::function<QString(const QString&)>& normalize)
{
    const QStringList textWords = phraseWords(text);
    const QStringList phraseList = phraseWords(phrase);
    if (phraseList.isEmpty() || phraseList.size() > textWords.size())
        return {};
    // Each word is normalised once, before the search. One that becomes empty keeps its place, so
    // positions stay true to the text.
    QStringList wanted;
    for (const QString& w : phraseList)
        wanted.append(normalize(w));
    QStringList have;
    for (const QString& w : textWords)
        have.append(normalize(w));
    for (qsizetype i = 0; i + wanted.size() <= have.size(); ++i) {
        bool all = true;
        for (qsizetype j = 0; j < wanted.size() && all; ++j)
            all = have[i + j] == wanted[j];
        if (all) {
            QList<int> positions;
            // A two-word phrase matching at index 2 gives positions 3 and 4.
            for (qsizetype j = 0; j < wanted.size(); ++j)
                positions.append(int(i + j + 1));
            return positions;
        }
    }
    return {};
}

std::optional<std::pair<int, int>> mushafWordForHafs(int surah, int hafsAyah, int word)
{
    const QList<int> ours = qalunAyahNumbersForTafsir(surah, hafsAyah);
    if (ours.size() != 1)
        return std::nullopt;
    // Mapping back catches an edition ayah that covers several Hafs ayahs, where the word number
    // could not be carried over unchanged.
    const QList<int> back = tafsirAyahNumbersForQalun(surah, ours.first());
    if (back.size() != 1 || back.first() != hafsAyah)
        return std::nullopt;
    return std::pair{ours.first(), word};
}

} // namespace sq::printed
