/*
 * Decides word by word what a printed ayah hides, from a count of leading words shown and an
 * optional set of further ones. Both setters emit changed only when the value differs, and the
 * QVariant form used by QML goes through the typed setter.
 */
#include "features/tasmee/exam/exam_printed_ayah.h"

#include <algorithm>

namespace sq {

ExamPrintedAyah::ExamPrintedAyah(QObject* parent)
    : QObject(parent)
{
}

ExamPrintedAyah::ExamPrintedAyah(int revealedCount, std::optional<QSet<int>> revealedWords, QObject* parent)
    : QObject(parent)
    , m_revealedCount(revealedCount)
    , m_revealedWords(std::move(revealedWords))
{
}

void ExamPrintedAyah::setRevealedCount(int count)
{
    if (count == m_revealedCount)
        return;
    m_revealedCount = count;
    emit changed();
}

void ExamPrintedAyah::setRevealedWords(std::optional<QSet<int>> words)
{
    if (words == m_revealedWords)
        return;
    m_revealedWords = std::move(words);
    emit changed();
}

QVariant ExamPrintedAyah::revealedWordsValue() const
{
    if (!m_revealedWords)
        return {};
    // A QSet has no fixed order, so the numbers are sorted to give QML a steady list.
    QList<int> sorted(m_revealedWords->begin(), m_revealedWords->end());
    std::sort(sorted.begin(), sorted.end());
    QVariantList list;
    for (int word : sorted)
        list.append(word);
    return list;
}

void ExamPrintedAyah::setRevealedWordsValue(const QVariant& value)
{
    // Null removes the set, so everything shows; an empty list makes an empty set, which hides
    // each word past the count.
    if (value.isNull() || !value.isValid()) {
        setRevealedWords(std::nullopt);
        return;
    }
    QSet<int> words;
    for (const QVariant& word : value.toList())
        words.insert(word.toInt());
    setRevealedWords(std::move(words));
}

bool ExamPrintedAyah::hidden(int word) const
{
    // With count 3 and set {5}, words 1 to 3 and 5 show while 4 and 6 are hidden.
    if (word <= m_revealedCount || !m_revealedWords)
        return false;
    return !m_revealedWords->contains(word);
}

} // namespace sq
