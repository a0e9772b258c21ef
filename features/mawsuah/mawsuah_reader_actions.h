#pragma once

// What the article screen and the endowment book reader do alike: the contents of a footnote's
// and a citation's sheet, the text size in percent, and the way to a cited ayah (the reader
// controller finds it, then the screens above the mushaf close; a miss is a toast).

#include "core/settings/reader_display_settings.h"
#include "features/mawsuah/data/mawsuah_article.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <functional>
#include <optional>

namespace sq {

struct MawsuahAyahWay
{
    // The reader controller's answer whether it found the ayah; none without a controller.
    std::function<std::optional<QFuture<bool>>(int surah, int ayah)> navigate;
    // Back to the mushaf under the screens above it.
    std::function<void()> showMushaf;

    // The registered reader controller and the shell's navigation.
    static MawsuahAyahWay registered();
};

// {heading "الحاشية n", runs}; empty when the article (or null) has no such note.
QVariantMap mawsuahFootnoteSheet(const MawsuahArticle* article, int number);
// {label, surah, ayah (the edition's, 0 when none), found} of a tapped citation
// ({surah, ayah, label}, Hafs numbering).
QVariantMap mawsuahCitationSheet(const QVariantMap& tapped);
// "١٠٠٪": a text scale in percent, in the app's digits.
QString studyScaleText(double scale);
// A study reader's display settings: `next` taken when it differs, and stored through `save`
// when one is given; true when they changed.
bool takeStudySettings(ReaderDisplaySettings& current, const ReaderDisplaySettings& next,
                       const std::function<void(const ReaderDisplaySettings&)>& save = {});
// The shared study text scale taken when another reader moved it (nothing stored); true when
// the settings changed.
bool followStudyTextScale(ReaderDisplaySettings& current);
// Asks for the ayah; once found, `way.showMushaf`, else `missed` with the toast's text. Nothing
// without a controller, or once `context` is gone.
void goToCitedAyah(QObject* context, const MawsuahAyahWay& way, int surah, int ayah,
                   std::function<void(const QString&)> missed);

} // namespace sq
