/*
 * Filters the tray's tool order into the cards it shows, then plans a jump to one of them. The
 * plan is computed against those same card lists, so its card numbers match the carousel as long
 * as the caller passes the same preferences, word card flag and extra. Nothing is stored here: the
 * caller applies the plan.
 */
#include "features/quran/tray/tray_tool_lists.h"

namespace sq {

QList<TrayTool> trayShownTools(const TrayToolPrefs& prefs, bool hasWordCard)
{
    QList<TrayTool> out;
    for (TrayTool tool : trayToolsOrdered(prefs)) {
        if (prefs.hidden.contains(tool))
            continue;
        if (tool == TrayTool::WordStudy && !hasWordCard)
            continue;
        out << tool;
    }
    return out;
}

QList<TrayTool> trayCardTools(const TrayToolPrefs& prefs, bool hasWordCard, std::optional<TrayTool> extra)
{
    if (prefs.mode == TrayMode::Full)
        return trayShownTools(prefs, hasWordCard);
    QList<TrayTool> out = trayEightTools(prefs);
    // The extra is checked against the word card but not against the hidden tools.
    if (extra && !out.contains(*extra) && !(*extra == TrayTool::WordStudy && !hasWordCard))
        out << *extra;
    return out;
}

TrayOpenPlan trayOpenToolPlan(TrayTool tool, const TrayToolPrefs& prefs, bool hasWordCard,
                              std::optional<TrayTool> extra)
{
    TrayOpenPlan plan;
    if (prefs.mode == TrayMode::Full) {
        const qsizetype at = trayShownTools(prefs, hasWordCard).indexOf(tool);
        if (at >= 0)
            plan.card = int(at) + 1;
        return plan;
    }
    const TrayTool head = tray_tools::compactOf(tool);
    const QList<TrayTool> group = tray_tools::mergeGroupOf(head);
    if (!group.isEmpty())
        plan.mergedTab = std::make_pair(head, int(group.indexOf(tool)));
    const qsizetype at = trayCardTools(prefs, hasWordCard, extra).indexOf(head);
    if (at >= 0) {
        plan.card = int(at) + 1;
        return plan;
    }
    plan.extraTool = head;
    // Looks again with the head as the extra, which is appended last: after eight tools it has
    // index 8, so card 9.
    const qsizetype added = trayCardTools(prefs, hasWordCard, head).indexOf(head);
    if (added >= 0) {
        plan.card = int(added) + 1;
        plan.afterFrame = true;
    }
    return plan;
}

} // namespace sq
