/*
 * Maps word positions, counted from 0 with signs included, onto printed word numbers, counted from
 * 1 without them, and attaches the mark colours to the numbers. The colour helpers tint fixed base
 * colours for the given chrome.
 */
#include "features/tasmee/marks/tasmee_marked_ayah_plan.h"

#include "core/theme/mushaf_chrome.h"

namespace sq {

namespace {

bool isUnprintedSign(const QString& word) { return word == u"\u06DE"; }

} // namespace

std::optional<QColor> TasmeeMarkedAyahPlan::colourOf(int number) const
{
    const auto it = numberColours.constFind(number);
    if (it == numberColours.cend())
        return std::nullopt;
    return *it;
}

// For the words A, ۞, B the printed numbers are 1, 0, 2 and the expected count is 2, so a flag at
// position 2 colours number 2. A flag on the sign colours nothing, yet still counts for hasPlaces.
TasmeeMarkedAyahPlan tasmeeMarkedAyahPlan(const QStringList& words, const QSet<int>& flagged,
                                          const QSet<int>& missed, const QColor& flagColour,
                                          const QColor& missedColour)
{
    TasmeeMarkedAyahPlan plan;
    plan.printedNumbers.reserve(words.size());
    for (qsizetype position = 0; position < words.size(); ++position) {
        if (isUnprintedSign(words[position])) {
            plan.printedNumbers.append(0);
            continue;
        }
        const int number = ++plan.expectedWordCount;
        plan.printedNumbers.append(number);
        plan.positionOfNumber.insert(number, int(position));
        // Tested first, so a word in both sets takes the missed colour.
        if (missed.contains(int(position)))
            plan.numberColours.insert(number, missedColour);
        else if (flagged.contains(int(position)))
            plan.numberColours.insert(number, flagColour);
    }
    for (int position : flagged) {
        if (position >= 0 && position < words.size()) {
            plan.hasPlaces = true;
            break;
        }
    }
    return plan;
}

QColor tasmeeAlertColour(const MushafChrome& chrome)
{
    return chrome.tint(QColor(0xD5, 0x34, 0x2B));
}

QColor tasmeeMissedColour(const MushafChrome& chrome)
{
    return chrome.tint(chrome.isDark() ? QColor(0xC9, 0xA0, 0xE6) : QColor(0x7B, 0x3F, 0x9E));
}

} // namespace sq
