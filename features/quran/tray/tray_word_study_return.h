#pragma once

// Where the word study card is opened from and where its back goes: the tray remembers the
// carousel page the reader came from (kept across ayah walks of the same tray) and returns to
// it. Pure.

#include "features/quran/tray_tools/tray_tool.h"

#include <QtCore/QList>

#include <optional>

namespace sq {

struct TrayWordStudyOpening
{
    // The page to remember (none: the remembered page stays).
    std::optional<int> remember;
    // Open the word study as a tool (a compact carousel without it makes it its extra card).
    bool asTool = false;
    // The page to jump to.
    std::optional<int> jumpTo;
};

// Opening from `currentPage` (0 the first card, i + 1 the card of cardTools[i]).
TrayWordStudyOpening trayOpenWordStudy(int currentPage, bool compact, const QList<TrayTool>& cardTools);

// The page the back goes to: the remembered one, the first card when it names the word study
// card itself or no longer exists (the card tools changed since: `pageCount` pages now).
int trayWordStudyBackPage(int remembered, const QList<TrayTool>& cardTools, int pageCount);

} // namespace sq
