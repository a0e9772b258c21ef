#pragma once

// The openers of the browse features' study places: each of the ten features reopens its
// place's surah and ayah in the browse screen. A place without its surah opens nothing.

#include <QtCore/QVariantMap>

#include <functional>

class QObject;

namespace sq {

struct StudyPlace;

// Pushes "FeatureBrowseScreen" with these properties over the context's window; false when
// refused.
using BrowseScreenPusher = std::function<bool(const QVariantMap& properties, QObject* context)>;

// The screen's properties for a place of a browse feature: {feature, title, surah, ayah}; {}
// for another tool or a place without a surah.
QVariantMap browseScreenPropertiesOf(const StudyPlace& place);
void registerBrowsePlaceOpeners(BrowseScreenPusher push);

} // namespace sq
