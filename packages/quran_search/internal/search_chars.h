#pragma once

// The character sets of the search engine, as 16-bit code units.

#include <QtCore/QString>

namespace sq::search_chars {

constexpr bool in(char16_t u, char16_t low, char16_t high)
{
    return u >= low && u <= high;
}

// Code units that attach to the base before them in the printed text. U+06E5 and U+06E6
// (small waw and yeh) are bases of their own.
constexpr bool isMark(char16_t u)
{
    return in(u, 0x0610, 0x061A) || in(u, 0x064B, 0x065F) || u == 0x0670 || in(u, 0x06D6, 0x06DC) ||
           in(u, 0x06DF, 0x06E4) || u == 0x06E7 || u == 0x06E8 || in(u, 0x06EA, 0x06ED) ||
           in(u, 0x0898, 0x089F) || in(u, 0x08CA, 0x08E1) || in(u, 0x08E3, 0x08FF) || in(u, 0x0300, 0x036F) ||
           in(u, 0xFE20, 0xFE2F);
}

// Signs dropped without a unit: end of ayah, rub el hizb, sajdah, direction marks, joiners,
// the byte-order mark.
constexpr bool isIgnorable(char16_t u)
{
    switch (u) {
    case 0x06DD: case 0x06DE: case 0x06E9: case 0x200E: case 0x200F: case 0x061C: case 0x2060:
    case 0xFEFF: case 0x200C: case 0x200D:
        return true;
    default:
        return false;
    }
}

constexpr bool isVowelMark(char16_t u)
{
    return in(u, 0x064B, 0x0650) || u == 0x0656 || u == 0x0657 || u == 0x065E;
}

// Arabic-Indic and extended Arabic-Indic digits.
constexpr bool isArabicDigit(char16_t u)
{
    return in(u, 0x0660, 0x0669) || in(u, 0x06F0, 0x06F9);
}

constexpr char16_t westernDigitOf(char16_t u)
{
    return in(u, 0x0660, 0x0669) ? char16_t(u'0' + (u - 0x0660))
           : in(u, 0x06F0, 0x06F9) ? char16_t(u'0' + (u - 0x06F0))
                                   : u;
}

// What a query and a printed word lose before they are compared or keyed: vowel and Quranic
// marks, tatweel, joiners and direction marks.
constexpr bool isQueryMark(char16_t u)
{
    return in(u, 0x0610, 0x061A) || u == 0x061C || u == 0x0640 || in(u, 0x064B, 0x065F) || u == 0x0670 ||
           in(u, 0x06D6, 0x06ED) || in(u, 0x200C, 0x200F) || u == 0x2060 || u == 0xFEFF;
}

// Dagger alif, small waw, small yeh, small high noon, hamza above: canonical units a query may
// step over.
constexpr bool isSkippable(char16_t u)
{
    return u == 0x0670 || u == 0x06E5 || u == 0x06E6 || u == 0x06E8 || u == 0x0654;
}

constexpr bool isSpace(char16_t u)
{
    return in(u, 0x0009, 0x000D) || u == 0x0020 || u == 0x0085 || u == 0x00A0 || u == 0x1680 ||
           in(u, 0x2000, 0x200A) || u == 0x2028 || u == 0x2029 || u == 0x202F || u == 0x205F || u == 0x3000;
}

inline bool isOneWesternDigit(const QString& text)
{
    return text.size() == 1 && in(text[0].unicode(), u'0', u'9');
}

} // namespace sq::search_chars
