/*
 * Passes the card straight to shareCardWithOptions and returns its future. The saved options are
 * ignored (their parameter is unnamed), and the palette is reduced to the inks the card needs.
 */
#include "features/quran/share/stand_ins/ayah_image_studio.h"

#include "features/quran/share/ayah_card_share.h"

namespace sq {

QFuture<void> showAyahImageStudio(QQuickItem* context, std::optional<MushafCardOptions>, const QString& text,
                                  const MushafPalette& palette, const QString& fileBase, MushafCardSubjectPtr subject)
{
    return shareCardWithOptions(context, std::nullopt, MushafCardOptions(), text, MushafInks::of(palette), fileBase,
                                std::move(subject));
}

} // namespace sq
