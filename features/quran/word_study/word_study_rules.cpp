/*
 * Holds two calculations without state: one reduces a word to a skeleton for comparing spellings,
 * the other widens a selection's audio span.
 */
#include "features/quran/word_study/word_study_rules.h"

#include <cmath>

namespace sq {

namespace {

bool isSkeletonMark(char16_t c)
{
    return (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670
        || (c >= 0x06D6 && c <= 0x06ED) || c == 0x0640 || (c >= 0x08F0 && c <= 0x08FF);
}

// These letters are dropped outright, so spellings that differ only in them give equal skeletons.
bool isAlifLike(char16_t c)
{
    switch (c) {
    case 0x0627: case 0x0671: case 0x0623: case 0x0625: case 0x0622:
    case 0x0621: case 0x0624: case 0x0626: case 0x0649:
        return true;
    default:
        return false;
    }
}

// A third of the word's length, rounded to the nearest microsecond.
std::chrono::microseconds thirdOf(const ClipWord& word)
{
    const double third = double((word.end - word.start).count()) / 3.0;
    return std::chrono::microseconds(std::llround(third));
}

} // namespace

QString wordSkeleton(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        char16_t c = ch.unicode();
        if (isSkeletonMark(c) || isAlifLike(c))
            continue;
        if (c == 0x0629)
            c = 0x0647;
        else if (c == 0x06CC)
            c = 0x064A;
        out.append(QChar(c));
    }
    return out;
}

// For a selection of 1000 to 1500 ms, a previous word of 400 to 1000 and a next of 1500 to 1800,
// the start is max(820, 800) = 820 and the end is min(1800, 1600) = 1600.
std::pair<std::chrono::microseconds, std::chrono::microseconds>
wordClipSpan(std::chrono::microseconds start, std::chrono::microseconds end,
             std::optional<ClipWord> previous, std::optional<ClipWord> next)
{
    using std::chrono::microseconds;
    using namespace std::chrono_literals;
    microseconds s = start - microseconds(180ms);
    if (previous)
        s = std::max(s, previous->end - thirdOf(*previous));
    // A previous word that overlaps the selection can push the bound past its start; this pulls it
    // back.
    if (s > start)
        s = start;
    if (s < 0us)
        s = 0us;
    microseconds e = end + microseconds(300ms);
    if (next)
        e = std::min(e, next->start + thirdOf(*next));
    if (e < end)
        e = end;
    return {s, e};
}

} // namespace sq
