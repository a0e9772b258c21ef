#pragma once

// The user's card options kept under "mushaf_card_options_v1" (one JSON text). Only the studio
// saves them, so until it has exported once there are none and the first picture share opens
// it. Loading never fails (anything unreadable is none); saving swallows its errors.

#include "packages/mushaf_share/card_options.h"

#include <QtCore/QFuture>

#include <optional>

namespace sq {

class PreferenceStore;

inline constexpr auto kCardOptionsKey = "mushaf_card_options_v1";

std::optional<MushafCardOptions> loadMushafCardOptionsFrom(const PreferenceStore& store);
void saveMushafCardOptionsTo(PreferenceStore& store, const MushafCardOptions& options);

// Over the process's preferences; UI thread.
QFuture<std::optional<MushafCardOptions>> loadMushafCardOptions();
QFuture<void> saveMushafCardOptions(MushafCardOptions options);

} // namespace sq
