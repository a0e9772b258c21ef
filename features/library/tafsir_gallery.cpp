#include "features/library/tafsir_gallery.h"

#include "core/theme/gallery_palette.h"

namespace sq {

using namespace Qt::Literals::StringLiterals;

TafsirGallery::TafsirGallery(QObject* parent)
    : QObject(parent)
    , m_opening(openingFor(qEnvironmentVariable("SQ_GALLERY_TAFSIR")))
{
}

TafsirGallery::Opening TafsirGallery::openingFor(const QString& kind)
{
    if (kind == u"single"_s)
        return {u"tafsir_sample_1"_s, 1, 2};
    if (kind == u"spanning"_s)
        return {u"tafsir_sample_3"_s, 2, 13};
    return {u"tafsir_sample_1"_s, 0, 0};
}

void TafsirGallery::prepare()
{
    publishGalleryPalette(qEnvironmentVariable("SQ_GALLERY_PALETTE").contains(QLatin1String("dark")));
}

} // namespace sq
