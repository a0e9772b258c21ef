#pragma once

#include "features/quran/controller/ayah_range.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

namespace sq {

// "آية واحدة", else "n آيات · a–b" with plain ASCII digits (never through the numerals
// setting): the range bar's label.
QString ayahRangeLabel(int fromAyah, int toAyah);
// "AyahRangeStage." and the stage's name.
QString ayahRangeStageText(AyahRangeStage stage);

// The range bar's texts for QML.
class AyahRangeBarText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QString label(int fromAyah, int toAyah) { return ayahRangeLabel(fromAyah, toAyah); }
    Q_INVOKABLE static QString stageText(int stage) { return ayahRangeStageText(AyahRangeStage(stage)); }
};

} // namespace sq
