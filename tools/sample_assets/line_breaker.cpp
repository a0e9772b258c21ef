/*
 * Splits a row of unit widths into lines, either by filling each line in turn or by choosing the
 * cheapest breaks for a fixed number of lines. The fixed-count way fills greedily from both ends
 * to learn how far each break can move, then builds a cost table line by line and walks it back to
 * read off the breaks. No state is kept between calls.
 */
#include "tools/sample_assets/line_breaker.h"

#include <limits>

namespace sq::sample_assets {

// Three units have two gaps: widths 3, 4 and 5 at gap 1 give 12 + 2 = 14. The range must hold at
// least one unit, as an empty one would count minus one gap.
double naturalWidth(const QList<double>& widths, double gap, int first, int end)
{
    double width = 0;
    for (int i = first; i < end; ++i)
        width += widths[i];
    return width + (end - first - 1) * gap;
}

LineBreaks greedyBreaks(const QList<double>& widths, double gap, double lineWidth)
{
    LineBreaks lines;
    int first = 0;
    double used = 0;
    for (int i = 0; i < widths.size(); ++i) {
        const double w = widths[i];
        // The test on `first` lets a unit wider than the line open a line of its own; without it
        // an empty line would be recorded before that unit.
        if (i > first && used + gap + w > lineWidth) {
            lines.append({first, i});
            first = i;
            used = w;
        } else {
            used += (i > first ? gap : 0) + w;
        }
    }
    if (first < widths.size())
        lines.append({first, int(widths.size())});
    return lines;
}

namespace {

// The end of the units that `lines` greedy lines can hold, from `first` forward, after each
// line: reach[j] is the end after j lines.
QList<int> forwardReach(const QList<double>& widths, double gap, double lineWidth, int lines)
{
    QList<int> reach{0};
    int at = 0;
    const int n = int(widths.size());
    for (int j = 0; j < lines; ++j) {
        double used = 0;
        int i = at;
        while (i < n && (i == at || used + gap + widths[i] <= lineWidth)) {
            used += (i > at ? gap : 0) + widths[i];
            ++i;
        }
        at = i;
        reach.append(at);
    }
    return reach;
}

// The same from the last unit backward: back[j] is the first unit that j lines can end with.
QList<int> backwardReach(const QList<double>& widths, double gap, double lineWidth, int lines)
{
    QList<int> back{int(widths.size())};
    int at = int(widths.size());
    for (int j = 0; j < lines; ++j) {
        double used = 0;
        int i = at;
        while (i > 0 && (i == at || used + gap + widths[i - 1] <= lineWidth)) {
            used += (i < at ? gap : 0) + widths[i - 1];
            --i;
        }
        at = i;
        back.append(at);
    }
    return back;
}

} // namespace

std::optional<LineBreaks> balancedBreaks(const QList<double>& widths, double gap, double lineWidth, int count,
                                         double loneLastCost)
{
    const int n = int(widths.size());
    if (count < 1 || count > n)
        return std::nullopt;
    const QList<int> reach = forwardReach(widths, gap, lineWidth, count);
    if (reach[count] < n)
        return std::nullopt;
    const QList<int> back = backwardReach(widths, gap, lineWidth, count);
    QList<double> prefix{0};
    for (double w : widths)
        prefix.append(prefix.last() + w);
    // After j lines the break b lies in [low[j], high[j]]: the greedy reach bounds it from
    // above, what the remaining lines can still hold from below.
    QList<int> low(count + 1);
    QList<int> high(count + 1);
    for (int j = 0; j <= count; ++j) {
        // Each line still to come needs a unit, which caps b at n - (count - j); each line already
        // set holds one, so b is at least j.
        high[j] = std::min(reach[j], n - (count - j));
        low[j] = std::max(back[count - j], j);
    }
    constexpr double kNone = std::numeric_limits<double>::infinity();
    QList<QList<double>> cost(count + 1);
    QList<QList<int>> from(count + 1);
    cost[0] = {0.0};
    from[0] = {-1};
    for (int j = 1; j <= count; ++j) {
        const bool last = j == count;
        cost[j].fill(kNone, high[j] - low[j] + 1);
        from[j].fill(-1, high[j] - low[j] + 1);
        for (int b = low[j]; b <= high[j]; ++b) {
            double& best = cost[j][b - low[j]];
            // Moving a down only lengthens line j, so the first overfull line of several units
            // ends the search.
            for (int a = b - 1; a >= low[j - 1]; --a) {
                const double natural = prefix[b] - prefix[a] + (b - a - 1) * gap;
                if (natural > lineWidth && b - a > 1)
                    break;
                // The row before has no entry past high[j - 1], so this must come before the
                // lookup.
                if (a > high[j - 1])
                    continue;
                const double before = cost[j - 1][a - low[j - 1]];
                if (before == kNone)
                    continue;
                const double slack = last ? 0.0 : std::max(0.0, lineWidth - natural) / lineWidth;
                // Four units of 4 at gap 1 in a width of 14, two lines: 3 + 1 costs 0 plus
                // `loneLastCost`, 2 + 2 costs (5/14)² = 0.13. A lone cost of 0.2 therefore picks 2
                // + 2, and 0 picks 3 + 1.
                const double total = before + slack * slack + (last && b - a == 1 ? loneLastCost : 0.0);
                if (total < best) {
                    best = total;
                    from[j][b - low[j]] = a;
                }
            }
        }
    }
    if (low[count] != n || cost[count][0] == kNone)
        return std::nullopt;
    LineBreaks lines(count);
    int b = n;
    // Each entry of `from` names where its line starts, which is where the line before ends, so
    // the lines are filled in from the last to the first.
    for (int j = count; j >= 1; --j) {
        const int a = from[j][b - low[j]];
        lines[j - 1] = {a, b};
        b = a;
    }
    return lines;
}

} // namespace sq::sample_assets
