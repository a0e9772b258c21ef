#include "features/study/feature_browse/browse_place_openers.h"

#include "core/study_marks/study_place_opening.h"
#include "core/study_marks/study_places.h"

namespace sq {

using namespace Qt::StringLiterals;

QVariantMap browseScreenPropertiesOf(const StudyPlace& place)
{
    const std::optional<BrowseFeature> feature = browseFeatureByName(place.tool);
    const std::optional<int> surah = studyPlaceInt(place, u"surah");
    if (!feature || !surah)
        return {};
    const std::optional<int> ayah = studyPlaceInt(place, u"ayah");
    return {{u"feature"_s, place.tool},
            {u"title"_s, browseFeatureTitle(*feature)},
            {u"surah"_s, *surah},
            {u"ayah"_s, ayah ? QVariant(*ayah) : QVariant()}};
}

void registerBrowsePlaceOpeners(BrowseScreenPusher push)
{
    for (const BrowseFeature feature : browseFeatures()) {
        registerStudyPlaceOpener(browseFeatureName(feature), [push](const StudyPlace& place) {
            const QVariantMap properties = browseScreenPropertiesOf(place);
            return !properties.isEmpty() && push && push(properties);
        });
    }
}

} // namespace sq
