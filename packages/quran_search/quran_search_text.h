#pragma once

// The canonical search form of a printed ayah: vowel marks and signs gone, letter variants
// folded, and each feature of the edition's orthography (dagger alifs, hamza seats, the waw
// written for a long a, small letters...) turned into a fixed unit the tolerant query meets.
// Every unit keeps the offsets of the printed code units it came from, so a match in the
// canonical text maps back to a range of the printed text. Pure and thread-safe.

#include "core/platform/error.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>
#include <utility>

namespace sq {

// The room's own error kind: a search value used outside what it was built for.
SQ_DECLARE_ERROR(QuranSearchError);

// The private-use units of the canonical text.
inline constexpr char16_t kWawForAlifUnit = 0xE001;    // waw carrying a dagger alif, no vowel
inline constexpr char16_t kMedialMaqsuraUnit = 0xE002; // alif maqsura with dagger alif inside a word
inline constexpr char16_t kAlifSeatHamzaUnit = 0xE003; // a free hamza in a fatha context
inline constexpr char16_t kFinalAlifUnit = 0xE004;     // a bare word-final alif after a hamza unit

class QuranSearchText
{
public:
    // `ends` may be absent: nothing here builds such a value, but `textRange` refuses one.
    QuranSearchText(QString source, QString text, QList<qint32> starts, std::optional<QList<qint32>> ends);

    // The canonical form of a printed text; a trailing ayah number (whitespace and digits of
    // any of the three digit sets) stays in `source` and adds no unit.
    static QuranSearchText of(const QString& text);
    static QString canonicalOf(const QString& text);

    const QString& source() const { return m_source; }
    const QString& text() const { return m_text; }
    // UTF-16 offsets into `source`, one entry per unit of `text`.
    const QList<qint32>& starts() const { return m_starts; }
    const std::optional<QList<qint32>>& ends() const { return m_ends; }

    // The printed range [start, end) of the units [start, end): the end widened over the marks,
    // tatweels and small letters that follow the last unit's cluster. Requires start < end <=
    // the unit count and ends present; anything else throws QuranSearchError.
    std::pair<qsizetype, qsizetype> textRange(qsizetype start, qsizetype end) const;

private:
    QString m_source;
    QString m_text;
    QList<qint32> m_starts;
    std::optional<QList<qint32>> m_ends;
};

// The character sets the search shares with the query compiler and the near-form index.
bool isQuranSearchSpace(char16_t unit);
// Where a printed ayah's trailing number starts (the text's length when it has none).
qsizetype quranTrailingAyahNumberStart(const QString& text);

} // namespace sq
