#pragma once

// Sharing an ayah card from the reader: with the user's saved card options at once (the card
// in the shape its passage suggests, under the progress overlay "جارٍ تجهيز الصورة…"), or
// through the card studio when it is asked for or nothing has been saved yet. A card that
// cannot be made or shared ends in the toast "تعذّرت مشاركة الصورة" while the asking view is
// still shown; one that is shared says where it was saved. UI thread only.

#include "core/theme/mushaf_palette.h"
#include "packages/mushaf_share/card_options.h"
#include "packages/mushaf_share/card_subject.h"
#include "packages/mushaf_share/inks.h"

#include <QtCore/QFuture>
#include <QtCore/QRectF>
#include <QtCore/QString>

#include <optional>

class QQuickItem;

namespace sq {

inline constexpr auto kPreparingCardText = "جارٍ تجهيز الصورة…";
inline constexpr auto kCardShareFailedText = "تعذّرت مشاركة الصورة";
inline constexpr int kCardShareFailedIcon = 0xF071;
inline constexpr int kCardSavedIcon = 0xF058;

// A toast over the context's window.
void showCardToast(QQuickItem* context, const QString& message, int icon);

// `fileBase` names the file ("<surah name>-<ayah>"), `text` goes with it as the message.
QFuture<void> shareAyahCard(QQuickItem* context, std::optional<QRectF> anchor, bool openStudio, const QString& text,
                            const MushafPalette& palette, const QString& fileBase, MushafCardSubjectPtr subject);

// The card in these options (its shape replaced by the suggested one) rendered under the
// overlay and shared as one file.
QFuture<void> shareCardWithOptions(QQuickItem* context, std::optional<QRectF> anchor, MushafCardOptions options,
                                   const QString& text, MushafInks inks, const QString& fileBase,
                                   MushafCardSubjectPtr subject);

// The context is still on screen.
bool cardContextShown(const QQuickItem* context);

} // namespace sq
