/*
 * Reads the gallery's settings from environment variables at each call and replaces values it
 * cannot use, so the screen gets a known or default feature name and a surah from 0 to 114.
 */
#include "features/study/feature_browse/browse_gallery.h"

#include "core/study_marks/study_places.h"
#include "core/theme/gallery_palette.h"
#include "features/study/feature_browse/browse_rules.h"

namespace sq {

using namespace Qt::StringLiterals;

void BrowseGallery::prepare()
{
    // Any value containing lower-case dark selects it.
    publishGalleryPalette(qEnvironmentVariable("SQ_GALLERY_PALETTE").contains(u"dark"_s));
}

QString BrowseGallery::feature() const
{
    // An unknown name shows the translation rather than an empty screen.
    const QString named = qEnvironmentVariable("SQ_GALLERY_FEATURE");
    return browseFeatureByName(named) ? named : u"translation"_s;
}

QString BrowseGallery::title() const
{
    // Uses feature(), so the title follows the same fallback.
    const std::optional<BrowseFeature> shown = browseFeatureByName(feature());
    return shown ? browseFeatureMeta(*shown).label : QString();
}

int BrowseGallery::surah() const
{
    // An unset or non-numeric variable reads as 0, and 115 becomes 0 too.
    const int surah = qEnvironmentVariableIntValue("SQ_GALLERY_SURAH");
    return surah >= 1 && surah <= 114 ? surah : 0;
}

int BrowseGallery::ayah() const
{
    return std::max(0, qEnvironmentVariableIntValue("SQ_GALLERY_AYAH"));
}

bool BrowseGallery::reading() const
{
    return qEnvironmentVariable("SQ_GALLERY_MODE") == u"read"_s;
}

} // namespace sq
