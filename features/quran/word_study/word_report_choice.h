#pragma once

// The answer the word report sheet closes with: what was wrong with the page's colouring of a
// word (the report queue's own choice) and where. The sheet itself sends nothing.

#include "packages/app_support/word_reports.h"

#include <optional>

namespace sq {

struct WordReportAnswer
{
    WordReportChoice choice = WordReportChoice::missing;
    std::optional<int> contour; // a contour of the page's ink map
    bool operator==(const WordReportAnswer&) const = default;
};

} // namespace sq
