#pragma once

#include "core/guide/guide_step.h"

namespace sq {

enum class ReaderTrayMode { Compact, Full };

// The reader's guided tour ("reader", version 1): its steps in the touch wording or, on a
// desktop, the mouse wording; the auto-scroll step only when auto-scroll is available; the
// cards step worded for the tray's mode; the search step's touch text names the pull-down
// when it opens the search.
GuideTour readerGuideTour(bool autoScrollAvailable, bool continuousScroll, bool desktop, bool searchPull,
                          ReaderTrayMode trayMode = ReaderTrayMode::Compact);

} // namespace sq
