/*
 * Turns the list of ayahs into lookup tables: a hash from address to position, running sums of the
 * weights, and the ascending positions where thumuns begin. The constructor builds them once and
 * the queries only read them, giving ranges as pairs whose last position is included. Parsing
 * addresses and counting letters are independent of the tables.
 */
#include "packages/khatma_plan/khatma_ayah_index.h"

#include "packages/khatma_plan/khatma_plan_error.h"

#include <limits>

namespace sq {

namespace {

// A plain decimal integer with an optional sign, nothing around it.
std::optional<int> decimal(QStringView text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Empty text and a lone sign are no number.
    if (i == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // The value was within int before this step, so ten times it fits in 64 bits and the check
        // below catches the excess before anything wraps.
        value = value * 10 + (c - u'0');
        if (value > std::numeric_limits<int>::max())
            return std::nullopt;
    }
    return int(negative ? -value : value);
}

} // namespace

QString KhatmaAyah::text() const
{
    return QString::number(surah) + u':' + QString::number(ayah);
}

std::optional<KhatmaAyah> KhatmaAyah::parse(QStringView text)
{
    const qsizetype colon = text.indexOf(u':');
    // Refuses both a missing colon (-1) and an empty surah part (0).
    if (colon < 1)
        return std::nullopt;
    const std::optional<int> surah = decimal(text.left(colon));
    // A second colon lands in this part and decimal refuses it, so "2:3:4" gives none.
    const std::optional<int> ayah = decimal(text.mid(colon + 1));
    if (!surah || !ayah || *surah < 1 || *surah > 114 || *ayah < 1)
        return std::nullopt;
    return KhatmaAyah{*surah, *ayah};
}

KhatmaAyahIndex::KhatmaAyahIndex(QList<KhatmaAyah> ayahs, QList<int> weights, QList<int> pages,
                                 const QList<KhatmaAyah>& thumnOpenings)
    : m_ayahs(std::move(ayahs))
    , m_weights(std::move(weights))
    , m_pages(std::move(pages))
{
    if (m_weights.size() != m_ayahs.size())
        throw KhatmaPlanError(QStringLiteral("one weight per ayah"));
    if (m_pages.size() != m_ayahs.size())
        throw KhatmaPlanError(QStringLiteral("one page per ayah"));
    m_positions.reserve(m_ayahs.size());
    m_prefix.reserve(m_ayahs.size() + 1);
    m_prefix.append(0);
    for (int i = 0; i < size(); ++i) {
        m_positions.insert(m_ayahs.at(i), i);
        // Weights 3, 5, 2 give the sums 0, 3, 8, 10; positions 1 and 2 then weigh 10 - 3 = 7.
        m_prefix.append(m_prefix.last() + m_weights.at(i));
    }
    for (const KhatmaAyah& opening : thumnOpenings) {
        const auto it = m_positions.constFind(opening);
        if (it == m_positions.cend())
            continue;
        // divisionRange ends a division one before the next start, so a repeated start would give
        // an empty range.
        if (m_thumnStarts.isEmpty() || *it > m_thumnStarts.last())
            m_thumnStarts.append(*it);
    }
}

std::optional<int> KhatmaAyahIndex::indexOf(const KhatmaAyah& ayah) const
{
    const auto it = m_positions.constFind(ayah);
    if (it == m_positions.cend())
        return std::nullopt;
    return *it;
}

std::optional<std::pair<int, int>> KhatmaAyahIndex::surahRange(int surah) const
{
    const std::optional<int> first = indexOf({surah, 1});
    if (!first)
        return std::nullopt;
    int last = *first;
    while (last + 1 < size() && m_ayahs.at(last + 1).surah == surah)
        ++last;
    return std::pair{*first, last};
}

int KhatmaAyahIndex::ayahCount(int surah) const
{
    const auto range = surahRange(surah);
    return range ? range->second - range->first + 1 : 0;
}

std::optional<std::pair<int, int>> KhatmaAyahIndex::divisionRange(int divisionSize, int n) const
{
    if (n < 1 || divisionSize < 1)
        return std::nullopt;
    // Computed in 64 bits so that a huge n reaches the bounds check without overflowing.
    const qint64 at = qint64(n - 1) * divisionSize;
    if (at >= m_thumnStarts.size())
        return std::nullopt;
    const qint64 next = qint64(n) * divisionSize;
    // With size 8 and n = 2, the division runs from start 8 to just before start 16; without a
    // start 16 it runs to the last ayah.
    const int last = next < m_thumnStarts.size() ? m_thumnStarts.at(next) - 1 : size() - 1;
    return std::pair{m_thumnStarts.at(at), last};
}

int KhatmaAyahIndex::divisionCount(int divisionSize) const
{
    if (divisionSize < 1)
        return 0;
    // Rounds up, since a short last division counts: 17 starts in eights give 3.
    return int((m_thumnStarts.size() + divisionSize - 1) / divisionSize);
}

int KhatmaAyahIndex::letterWeight(QStringView text)
{
    int letters = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Vowel marks from U+064B on are not counted, but the tatweel U+0640 lies inside the range
        // and is.
        if ((u >= 0x0621 && u <= 0x064A) || u == 0x0671 || u == 0x06CC || u == 0x06D2)
            ++letters;
    }
    return letters > 0 ? letters : 1;
}

} // namespace sq
