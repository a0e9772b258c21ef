/*
 * Holds the edition's surah start pages, plans how many lines each surah takes so that the headers
 * land on those pages, and compares a finished layout with them. The planner works forward surah
 * by surah, keeping the cheapest way to reach each possible header slot, then walks back from the
 * last slot to collect the line counts. The check reads the header bands of the typeset pages and
 * throws at the first surah that differs.
 */
#include "tools/sample_assets/edition_pages.h"

#include "tools/sample_assets/surah_names.h"

#include <QtCore/QMap>

#include <cmath>
#include <stdexcept>

namespace sq::sample_assets {
namespace {

// A blank line at the foot of a page costs about as much as setting a short surah 4% smaller.
constexpr double kBlankLineCost = 0.002;

} // namespace

const QList<int>& editionSurahStartPages()
{
    // The same pages as in editionSurahPages with repeats dropped: 588 stands once here but twice
    // there, for surahs 86 and 87. A change to one table needs the matching change in the other.
    static const QList<int> pages = {
        1, 2, 50, 77, 106, 128, 151, 177, 187, 208,
        221, 235, 249, 255, 262, 267, 282, 293, 305, 312,
        322, 332, 342, 350, 359, 367, 377, 385, 396, 404,
        411, 415, 418, 428, 434, 440, 446, 452, 457, 466,
        476, 482, 488, 495, 497, 501, 505, 509, 513, 515,
        517, 520, 523, 525, 528, 531, 534, 539, 542, 546,
        548, 550, 551, 553, 555, 557, 559, 561, 563, 565,
        567, 569, 571, 572, 574, 575, 577, 579, 580, 582,
        583, 584, 585, 586, 587, 588, 589, 590, 591, 592,
        593, 594, 595, 596, 597, 598, 599, 600, 601, 602,
    };
    return pages;
}

const QList<int>& editionSurahPages()
{
    // Where several surahs share a page, the earlier ones are short enough to end on it.
    static const QList<int> pages = {
        1, 2, 50, 77, 106, 128, 151, 177, 187, 208, // 1..10
        221, 235, 249, 255, 262, 267, 282, 293, 305, 312, // 11..20
        322, 332, 342, 350, 359, 367, 377, 385, 396, 404, // 21..30
        411, 415, 418, 428, 434, 440, 446, 452, 457, 466, // 31..40
        476, 482, 488, 495, 497, 501, 505, 509, 513, 515, // 41..50
        517, 520, 523, 525, 528, 531, 534, 539, 542, 546, // 51..60
        548, 550, 551, 553, 555, 557, 559, 561, 563, 565, // 61..70
        567, 569, 571, 572, 574, 575, 577, 579, 580, 582, // 71..80
        583, 584, 585, 586, 587, 588, 588, 589, 590, 591, // 81..90
        592, 593, 593, 594, 594, 595, 596, 596, 597, 597, // 91..100
        598, 598, 599, 599, 599, 600, 600, 600, 601, 601, // 101..110
        601, 602, 602, 602, // 111..114
    };
    return pages;
}

QList<int> planSurahLines(const QList<SurahLines>& surahs, int slotsPerPage, int pageCount, int mostBlankLines)
{
    // Slots count from the first slot of page 3; the first stretch starts there.
    auto pageOf = [&](int slot) { return slot / slotsPerPage + 3; };
    // One past the last slot: 602 pages of 15 slots give 9000.
    const int total = (pageCount - 2) * slotsPerPage;
    struct State
    {
        double cost = 0;
        int from = -1; // the header slot of the stretch before
        int lines = 0; // the lines of the stretch before
    };
    // states[k] maps each slot where the header of stretch k can stand to the cheapest plan of the
    // stretches before it.
    QList<QMap<int, State>> states(surahs.size() + 1);
    states[0].insert(0, {});
    for (int k = 0; k < surahs.size(); ++k) {
        const SurahLines& s = surahs[k];
        const bool last = k + 1 == surahs.size();
        for (auto it = states[k].cbegin(); it != states[k].cend(); ++it) {
            const int header = it.key();
            for (int n = s.fewest; n <= s.most; ++n) {
                const int end = header + s.headerSlots + n;
                int next = end;
                // A natural length of 10 lines set in 12 costs 0.04; the max avoids dividing by
                // zero.
                double cost = it->cost + std::pow(double(n - s.natural) / std::max(1, s.natural), 2);
                if (last) {
                    // More lines only end later, so no larger n can fit either.
                    if (end > total)
                        break;
                    // Every end that fits is stored under one key, from which the walk back
                    // starts.
                    next = total;
                } else {
                    const SurahLines& after = surahs[k + 1];
                    const int pageStart = (after.page - 3) * slotsPerPage;
                    // The next surah opens on a later page, so a small gap may be left blank. With
                    // 15 slots, page 5 starts at slot 30: text ending at 28 costs 0.004 more and
                    // moves the header to 30, while text ending at 33 keeps it at 33. On a shared
                    // page the next header follows directly.
                    if (after.page != pageOf(header)) {
                        if (end < pageStart - mostBlankLines)
                            continue;
                        cost += kBlankLineCost * std::max(0, pageStart - end);
                        next = std::max(end, pageStart);
                    }
                    // The header slots and one line must fit below: with 15 slots and 2 header
                    // slots, 12 is the last start allowed on a page.
                    if (pageOf(next) != after.page || next % slotsPerPage > slotsPerPage - after.headerSlots - 1)
                        continue;
                }
                auto found = states[k + 1].find(next);
                // On equal cost the plan found first stays.
                if (found == states[k + 1].end() || cost < found->cost)
                    states[k + 1].insert(next, {cost, header, n});
            }
        }
        // No plan reaches the next surah's page, so that surah is named; for the last stretch it
        // is the surah itself.
        if (states[k + 1].isEmpty()) {
            const int surah = last ? s.surah : surahs[k + 1].surah;
            throw std::runtime_error("surah " + std::to_string(surah) + " (" + surahTitle(surah).toStdString() +
                                     ") cannot start on page " + std::to_string(last ? s.page : surahs[k + 1].page) +
                                     " of the edition: the text before it does not fit the pages at any allowed size");
        }
    }
    QList<int> lines(surahs.size());
    int at = total;
    for (int k = int(surahs.size()); k > 0; --k) {
        // The state at this slot describes stretch k - 1: its line count, and the header slot at
        // which to look one step further back.
        const State& state = states[k].value(at);
        lines[k - 1] = state.lines;
        at = state.from;
    }
    return lines;
}

QList<int> typesetSurahPages(const MushafLayout& layout)
{
    QList<int> pages(114, 0);
    for (const PageLayout& page : layout.pages) {
        for (const LineBox& line : page.lines) {
            // Only the first header found for a surah counts, so the pages must be in order.
            if (line.kind == LineKind::Header && line.surah >= 1 && line.surah <= 114 && pages[line.surah - 1] == 0)
                pages[line.surah - 1] = page.number;
        }
    }
    return pages;
}

void checkSurahStartPages(const MushafLayout& layout)
{
    const QList<int> typeset = typesetSurahPages(layout);
    const QList<int>& edition = editionSurahPages();
    for (int s = 1; s <= 114; ++s) {
        if (typeset[s - 1] == edition[s - 1])
            continue;
        // Page 0 means that the layout has no header for this surah.
        const std::string where = typeset[s - 1] ? "on page " + std::to_string(typeset[s - 1]) : "nowhere";
        throw std::runtime_error("surah " + std::to_string(s) + " (" + surahTitle(s).toStdString() + ") starts " +
                                 where + " of the sample, not on page " + std::to_string(edition[s - 1]) +
                                 " as in the edition");
    }
}

} // namespace sq::sample_assets
