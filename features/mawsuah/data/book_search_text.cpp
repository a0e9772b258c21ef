/*
 * Folds text for searching and leads matches back to the source. The constructor drops marks and
 * invisible characters, merges letter and digit variants and collapses white space, noting the
 * source index of every unit it keeps. ranges() searches that folded text and converts hits
 * through those indexes, so its query must have gone through foldBookQuery() first.
 */
#include "features/mawsuah/data/book_search_text.h"

namespace sq {

namespace {

// Outside the UTF-16 range, so no kept code unit (U+0000 included) is taken for one of them.
constexpr int kDropped = -1;
constexpr int kWhite = -2;
constexpr char16_t kSpace = 0x20;

// What one code unit folds to: kDropped, kWhite, else the folded unit.
int foldUnit(char16_t c)
{
    if ((c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670
        || (c >= 0x06D6 && c <= 0x06ED))
        return kDropped;
    if (c == 0x0640 || c == 0x061C || (c >= 0x200B && c <= 0x200F) || c == 0x2060 || c == 0xFEFF
        || (c >= 0xF5D0 && c <= 0xF5D3))
        return kDropped;
    switch (c) {
    case 0x0009: case 0x000A: case 0x000D: case 0x0020: case 0x00A0: case 0x202F:
        return kWhite;
    case 0x0622: case 0x0623: case 0x0625: case 0x0671:
        return 0x0627;
    case 0x0624:
        return 0x0648;
    case 0x0626: case 0x0649: case 0x06CC: case 0x06D2: case 0x06D3:
        return 0x064A;
    case 0x0629:
        return 0x0647;
    case 0x06A2:
        return 0x0641;
    case 0x06A7:
        return 0x0642;
    case 0x06A9:
        return 0x0643;
    case 0x06BA:
        return 0x0646;
    default:
        break;
    }
    if (c >= 0x0660 && c <= 0x0669)
        return char16_t(u'0' + (c - 0x0660));
    if (c >= 0x06F0 && c <= 0x06F9)
        return char16_t(u'0' + (c - 0x06F0));
    if (c >= u'A' && c <= u'Z')
        return char16_t(c - u'A' + u'a');
    return c;
}

} // namespace

BookSearchText::BookSearchText(QStringView source)
{
    m_text.reserve(source.size());
    m_positions.reserve(source.size());
    for (qsizetype i = 0; i < source.size(); ++i) {
        const int folded = foldUnit(source[i].unicode());
        if (folded == kDropped)
            continue;
        // A run of white space keeps one space, at the index of its first unit. Dropped marks
        // inside the run don't break it.
        if (folded == kWhite && (m_text.isEmpty() || m_text.back() == QChar(kSpace)))
            continue;
        m_text.append(QChar(folded == kWhite ? kSpace : char16_t(folded)));
        m_positions.append(qint32(i));
    }
}

QList<std::pair<qint32, qint32>> BookSearchText::ranges(QStringView foldedQuery, qint32 sourceLength) const
{
    QList<std::pair<qint32, qint32>> found;
    if (foldedQuery.isEmpty())
        return found;
    const qsizetype length = foldedQuery.size();
    qsizetype from = 0;
    while (true) {
        const qsizetype at = QStringView(m_text).indexOf(foldedQuery, from);
        if (at < 0)
            break;
        const qsizetype after = at + length;
        // The range ends where the next kept unit begins, so marks after the last matched letter
        // are included: a letter at 0, its mark at 1 and a letter at 2 give {0, 2} for the first
        // letter.
        found.append({m_positions[at], after < m_text.size() ? m_positions[after] : sourceLength});
        // Matches never overlap: "aa" is found once in "aaa".
        from = after;
    }
    return found;
}

QString foldBookQuery(QStringView text)
{
    QString folded = BookSearchText(text).text();
    // The fold leaves no space at the start; at most one at the end.
    if (folded.endsWith(QChar(kSpace)))
        folded.chop(1);
    return folded;
}

} // namespace sq
