#pragma once

// A stand-in for the card studio, shaped as the real one will be and replaced by it:
// showAyahImageStudio shares the card at once in the default card options (the night photo,
// veil 0.45, text 0.92) and saves nothing.

#include "core/theme/mushaf_palette.h"
#include "packages/mushaf_share/card_options.h"
#include "packages/mushaf_share/card_subject.h"

#include <QtCore/QFuture>
#include <QtCore/QString>

#include <optional>

class QQuickItem;

namespace sq {

QFuture<void> showAyahImageStudio(QQuickItem* context, std::optional<MushafCardOptions> saved, const QString& text,
                                  const MushafPalette& palette, const QString& fileBase, MushafCardSubjectPtr subject);

} // namespace sq
