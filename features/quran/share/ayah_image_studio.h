#pragma once

// The card studio in the kit's draggable sheet (opening at 0.92 of the window, dragged between
// 0.6 and 0.96): the user styles the card and shares it as an image ("مشاركة الصورة") or a
// one-page PDF ("ملف PDF"), one file through shareExportedFiles; a failed share toasts
// "تعذّرت مشاركة الصورة" and the studio stays open. The options are saved on every export.

#include "core/theme/mushaf_palette.h"
#include "packages/mushaf_share/card_options.h"
#include "packages/mushaf_share/card_subject.h"

#include <QtCore/QFuture>
#include <QtCore/QString>

#include <optional>

class QQuickItem;

namespace sq {

class MushafCardStudioState;

// Completes when the sheet closes.
QFuture<void> showAyahImageStudio(QQuickItem* context, std::optional<MushafCardOptions> saved, const QString& text,
                                  const MushafPalette& palette, const QString& fileBase, MushafCardSubjectPtr subject);

// The sheet over the context for a studio made elsewhere (tests, the test screen); completes
// when it closes, after closing the state.
QFuture<void> openCardStudioSheet(QQuickItem* context, MushafCardStudioState* state);

} // namespace sq
