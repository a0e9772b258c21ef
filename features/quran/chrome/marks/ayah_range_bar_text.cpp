/*
 * Builds the range bar's label and a text for each selection stage, both as plain functions of
 * their arguments.
 */
#include "features/quran/chrome/marks/ayah_range_bar_text.h"

namespace sq {

QString ayahRangeLabel(int fromAyah, int toAyah)
{
    if (fromAyah == toAyah)
        return QStringLiteral("آية واحدة");
    // Both ends count: 5 to 7 gives 7 - 5 + 1 = 3.
    return QString::number(toAyah - fromAyah + 1) + QStringLiteral(" آيات · ") + QString::number(fromAyah)
        + QChar(0x2013) + QString::number(toAyah);
}

QString ayahRangeStageText(AyahRangeStage stage)
{
    switch (stage) {
    case AyahRangeStage::Idle:
        return QStringLiteral("AyahRangeStage.idle");
    case AyahRangeStage::Arming:
        return QStringLiteral("AyahRangeStage.arming");
    case AyahRangeStage::Picked:
        return QStringLiteral("AyahRangeStage.picked");
    }
    // Reached when an int cast to the enum, as stageText does, matches no case.
    return QStringLiteral("AyahRangeStage.idle");
}

} // namespace sq
