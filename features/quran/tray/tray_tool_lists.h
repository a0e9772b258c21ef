#pragma once

// Which tools the tray shows and how one is opened: the shown tools (the order without the
// hidden ones, word study only with a word card), the carousel's card tools (every shown
// tool in the full tray; the eight and at most one extra in the compact one), and the plan
// for opening a tool (the card to jump to, the extra tool to record, the merged tab to
// select). Card 0 is the first card; card i + 1 shows cardTools[i].

#include "features/quran/tray_tools/tray_tool.h"

#include <QtCore/QList>

#include <optional>
#include <utility>

namespace sq {

QList<TrayTool> trayShownTools(const TrayToolPrefs& prefs, bool hasWordCard);
QList<TrayTool> trayCardTools(const TrayToolPrefs& prefs, bool hasWordCard, std::optional<TrayTool> extra);

struct TrayOpenPlan
{
    // The card to show (none: nowhere to go).
    std::optional<int> card;
    // The card is added first: jump after the next frame.
    bool afterFrame = false;
    // The compact carousel's extra tool becomes this.
    std::optional<TrayTool> extraTool;
    // The merged card of `first` shows its member `second`.
    std::optional<std::pair<TrayTool, int>> mergedTab;
};

TrayOpenPlan trayOpenToolPlan(TrayTool tool, const TrayToolPrefs& prefs, bool hasWordCard,
                              std::optional<TrayTool> extra);

} // namespace sq
