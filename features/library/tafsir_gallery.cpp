/*
 * Turns environment variables into what the test screens open. The constructor reads both openings
 * once, while prepare() needs no object and sets up the palette and, for one case, the index
 * loader.
 */
#include "features/library/tafsir_gallery.h"

#include "core/async/ready_future.h"
#include "core/theme/gallery_palette.h"
#include "features/library/tafsir_under_ayahs_screen_state.h"

namespace sq {

using namespace Qt::Literals::StringLiterals;

TafsirGallery::TafsirGallery(QObject* parent)
    : QObject(parent)
    , m_opening(openingFor(qEnvironmentVariable("SQ_GALLERY_TAFSIR")))
    , m_under(underOpeningFor(qEnvironmentVariable("SQ_GALLERY_TAFSIR_UNDER")))
{
}

TafsirGallery::Opening TafsirGallery::openingFor(const QString& kind)
{
    if (kind == u"single"_s)
        return {u"tafsir_sample_1"_s, 1, 2};
    if (kind == u"spanning"_s)
        return {u"tafsir_sample_3"_s, 2, 13};
    // An unset variable or an unknown value ends here; surah 0 and ayah 0 name no place.
    return {u"tafsir_sample_1"_s, 0, 0};
}

TafsirGallery::Opening TafsirGallery::underOpeningFor(const QString& kind)
{
    if (kind == u"shared"_s)
        return {u"tafsir_muyassar"_s, 2, 17};
    if (kind == u"nobook"_s)
        return {{}, 1, 1};
    return {u"tafsir_sample_1"_s, 2, 1};
}

void TafsirGallery::prepare()
{
    // Looks for "dark" anywhere in the value, in lower case; an unset variable gives false.
    publishGalleryPalette(qEnvironmentVariable("SQ_GALLERY_PALETTE").contains(QLatin1String("dark")));
    // Both variables have to match, so the default index replaces the usual loader for that one
    // opening only.
    if (qEnvironmentVariable("SQ_GALLERY") == u"tafsir_under"_s && qEnvironmentVariable("SQ_GALLERY_TAFSIR_UNDER") == u"nobook"_s)
        TafsirUnderAyahsScreenState::setIndexLoaderForTesting([] { return readyFuture(LibraryIndex()); });
}

} // namespace sq
