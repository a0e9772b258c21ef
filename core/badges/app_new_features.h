#pragma once

#include "core/badges/new_badges.h"

namespace sq {

// The features this version announces, each ending on 1 February 2027, 00:00 local time.
const QList<NewFeature>& appNewFeatures();

// Registers appNewFeatures() with the shared badge store; repeated calls change nothing.
void ensureNewFeaturesRegistered();

// What a place that opens a feature calls: registers the announced features, then marks the
// feature opened in the shared store. Never fails.
void markNewFeatureOpened(const QString& id);

} // namespace sq
