/*
 * Registers one opener per browse feature, each turning a place into screen properties and handing
 * them to the given pusher. An empty property map is the sign that a place cannot be opened.
 */
#include "features/study/feature_browse/browse_place_openers.h"

#include "core/study_marks/study_places.h"
#include "features/study/shared/study_place_opening.h"

namespace sq {

using namespace Qt::StringLiterals;

QVariantMap browseScreenPropertiesOf(const StudyPlace& place)
{
    const std::optional<BrowseFeature> feature = browseFeatureByName(place.tool);
    const std::optional<int> surah = place.args.value(u"surah").toInt();
    if (!feature || !surah)
        return {};
    // If this is empty the place still opens, with an invalid QVariant as its ayah.
    const std::optional<int> ayah = place.args.value(u"ayah").toInt();
    return {{u"feature"_s, place.tool},
            {u"title"_s, browseFeatureTitle(*feature)},
            {u"surah"_s, *surah},
            {u"ayah"_s, ayah ? QVariant(*ayah) : QVariant()}};
}

void registerBrowsePlaceOpeners(BrowseScreenPusher push)
{
    for (const BrowseFeature feature : browseFeatures()) {
        setStudyPlaceOpener(browseFeatureName(feature), [push](const StudyPlace& place, QObject* context) {
            const QVariantMap properties = browseScreenPropertiesOf(place);
            // The tests run in order, so push is called only when there are properties and it
            // holds a function; otherwise the answer is false.
            return QtFuture::makeReadyFuture(!properties.isEmpty() && push && push(properties, context));
        });
    }
}

} // namespace sq
