#pragma once

// The word study card's pure rules: the consonant skeleton that compares Arabic words
// written in different orthographies, and the audio clip around a selection of words.

#include <QtCore/QString>

#include <chrono>
#include <optional>
#include <utility>

namespace sq {

// Marks and tatweel removed, the alif, hamza and alif maqsura forms made one alif, taa
// marbuta made haa and Farsi yaa Arabic yaa, then every alif removed.
QString wordSkeleton(const QString& text);

struct ClipWord
{
    std::chrono::microseconds start{0};
    std::chrono::microseconds end{0};
};

// The clip (start, end) of the words from `start` to `end`: at most 180 ms back and into the
// last third of the previous word, at most 300 ms on and into the first third of the next,
// never cutting into the selection, never before 0.
std::pair<std::chrono::microseconds, std::chrono::microseconds>
wordClipSpan(std::chrono::microseconds start, std::chrono::microseconds end,
             std::optional<ClipWord> previous = std::nullopt, std::optional<ClipWord> next = std::nullopt);

} // namespace sq
