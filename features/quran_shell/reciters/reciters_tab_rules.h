#pragma once

// The reciters tab's pure rules: the slot geometry of each layout for a content width and
// text scale, the lines under a voice's name, the lifted tile's shadow, and the texts of the
// collection header and the selected reciter's card. Numbers go through formatNumerals.

#include "features/quran_audio/arrangement/reciter_arrangement.h"
#include "features/quran_audio/arrangement/reciter_slot_geometry.h"
#include "packages/quran_audio/quran_audio_playback_state.h"
#include "packages/quran_audio/recitation.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace sq {

// Cells narrower than this get the smaller type and the shorter text block.
inline constexpr double kCompactCellWidth = 130;

// The grid of a layout over content width `width` (the tab body less its side insets) at text
// scale `textScale`.
ReciterSlotGeometry reciterGridGeometry(ReciterLayout layout, double width, double textScale);
bool isCompactReciterCell(double cellWidth);

// The line under a voice's name: "N من 114 سورة" for an incomplete voice; else its timing tag
// ("كلمة بكلمة", "آية بآية") and riwayah as the form asks (compact: the tag alone; short:
// the short riwayah and the tag), the riwayah alone without a tag.
QString reciterSubtitle(const Recitation& recitation, bool compact = false, bool shortForm = false);
// "قالون - ..." loses its first part ("" without one); any other riwayah is kept, trimmed.
QString shortRiwayah(const QString& riwayah);

struct LiftShadow
{
    double alpha = 0;
    double offsetY = 0;
    double blur = 0;
    bool operator==(const LiftShadow&) const = default;
};
// None for a tile in place or not lifted yet.
std::optional<LiftShadow> liftShadow(std::optional<double> lift);

// The voice the play queue is on: a paused, completed or failed queue still names it; an
// idle one, or one without a surah, names none.
std::optional<QString> playingReciterOf(const QuranQueueSnapshot& snapshot);

// "N قارئاً", with " · القائمة المحفوظة" while the saved catalogue is shown.
QString reciterCollectionSubtitle(int count, bool offline);
// "محملة V من T سورة", or "محملة V من T · قيد التنزيل P" while surahs download.
QString selectedReciterProgressLine(int valid, int total, int inProgress);

// The rules the tab's views call. QML: the singleton ReciterTabRules.
class ReciterTabRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // The lift shadow as SoftShadow layers (none for a lift below or at 0).
    Q_INVOKABLE static QVariantList liftShadowLayers(double lift);
    Q_INVOKABLE static void selectionClick();
};

} // namespace sq
