#pragma once

// The one Arabic fold that makes Quran text and a user's query comparable, and the matcher
// that reports a match in positions of the unfolded text. Pure and thread-safe.

#include <QtCore/QString>

#include <optional>

namespace sq {

// A match in the unnormalised text: UTF-16 offsets, `end` exclusive.
struct ArabicSearchMatch
{
    qsizetype start = 0;
    qsizetype end = 0;

    friend bool operator==(const ArabicSearchMatch&, const ArabicSearchMatch&) = default;
};

// The search form of a text: marks, tatweel and direction marks deleted, whitespace trimmed
// and collapsed, then the letter fold. Every alif and standalone hamza is dropped, so the
// result is alif-blind and hamza-blind.
QString normalizeArabicForQuranSearch(const QString& text);

// The letter fold alone, for texts that carry no marks: Arabic-Indic digits to Western,
// no-break space to space, alif forms dropped, ya/waw/ta marbuta variants folded, hamza
// dropped, lower case.
QString foldArabicSearchLetters(const QString& text);

// The first match of the normalised query in `text`, or none when there is none or the
// normalised query has fewer than two characters (code points). A match encloses the marks
// between its letters, never those after its last letter, and never splits a surrogate pair.
std::optional<ArabicSearchMatch> findArabicSearchMatch(const QString& text, const QString& query);

} // namespace sq
