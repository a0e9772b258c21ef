#pragma once

// The ayahs of the mushaf in reading order, with what the planner needs of each: its letter
// weight, the page it begins on, and where the thumuns begin.

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <compare>
#include <optional>
#include <utility>

namespace sq {

// One ayah address, written "surah:ayah" (2:255) in stored ward starts and scope bounds.
struct KhatmaAyah
{
    int surah = 1;
    int ayah = 1;

    QString text() const;
    // "s:a" with s in 1..114 and a ≥ 1, both plain decimal integers; none otherwise.
    static std::optional<KhatmaAyah> parse(QStringView text);

    friend auto operator<=>(const KhatmaAyah&, const KhatmaAyah&) = default;
    friend bool operator==(const KhatmaAyah&, const KhatmaAyah&) = default;
};

inline size_t qHash(const KhatmaAyah& ayah, size_t seed = 0)
{
    return ::qHash(ayah.surah * 1000 + ayah.ayah, seed);
}

// Positions are 0-based in reading order. Built once per loaded mushaf, immutable.
class KhatmaAyahIndex
{
public:
    // One weight and one start page per ayah (else KhatmaPlanError "one weight per ayah" or
    // "one page per ayah"); the thumun openings in thumun order, an unknown one, or one not
    // after the last kept, skipped.
    KhatmaAyahIndex(QList<KhatmaAyah> ayahs, QList<int> weights, QList<int> pages,
                    const QList<KhatmaAyah>& thumnOpenings);

    int size() const { return int(m_ayahs.size()); }
    const KhatmaAyah& operator[](int position) const { return m_ayahs.at(position); }
    const QList<KhatmaAyah>& ayahs() const { return m_ayahs; }
    const QList<int>& weights() const { return m_weights; }
    const QList<int>& pages() const { return m_pages; }
    // Strictly ascending positions at which a thumun begins.
    const QList<int>& thumnStarts() const { return m_thumnStarts; }
    // The weight of positions first … last - 1 (64-bit: the whole mushaf passes 2^31 in the
    // planner's products).
    qint64 weightBefore(int position) const { return m_prefix.at(position); }
    qint64 weightOf(int first, int end) const { return m_prefix.at(end) - m_prefix.at(first); }

    std::optional<int> indexOf(const KhatmaAyah& ayah) const;
    // The positions of the surah's ayahs, from its ayah 1 while the surah goes on; none when
    // ayah 1 is not in the mushaf.
    std::optional<std::pair<int, int>> surahRange(int surah) const;
    int ayahCount(int surah) const;
    // The n-th division (from 1) of `size` thumuns, to the ayah before the next one's start (or
    // the mushaf's end); none for n < 1 or past the thumuns.
    std::optional<std::pair<int, int>> divisionRange(int size, int n) const;
    int divisionCount(int size) const;

    // The Arabic letters of the text (U+0621 … U+064A, U+0671, U+06CC, U+06D2); never below 1.
    static int letterWeight(QStringView text);

private:
    QList<KhatmaAyah> m_ayahs;
    QList<int> m_weights;
    QList<int> m_pages;
    QList<int> m_thumnStarts;
    QList<qint64> m_prefix;
    QHash<KhatmaAyah, int> m_positions;
};

} // namespace sq
