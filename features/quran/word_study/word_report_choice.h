#pragma once

// What a word report says was wrong with the page's colouring of a word, and the answer the
// word report sheet closes with. The word report queue of the support work takes the choice
// over when it lands; the sheet itself sends nothing.

#include <optional>

namespace sq {

// In this order; the sheet's cards and its answers use the positions 0, 1 and 2.
enum class WordReportChoice {
    missing = 0,   // part of the word was left uncoloured
    extra = 1,     // part of a neighbour was coloured with it
    wrongWord = 2, // another word was coloured altogether
};

struct WordReportAnswer
{
    WordReportChoice choice = WordReportChoice::missing;
    std::optional<int> contour; // a contour of the page's ink map
    bool operator==(const WordReportAnswer&) const = default;
};

} // namespace sq
