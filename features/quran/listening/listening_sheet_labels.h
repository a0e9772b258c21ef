#pragma once

// The set-up sheet's choice labels and gap steps for its views (the rules are
// listening_setup_rules.h). In QML: the singleton ListeningSheetLabels.

#include "core/platform/haptics.h"
#include "features/quran/listening/listening_setup_rules.h"
#include "features/quran_audio/player/listening_labels.h"
#include "packages/quran_audio/quran_repeat_gap.h"

#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

namespace sq {

class ListeningSheetLabels : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The selection haptic of a choice.
    Q_INVOKABLE static void selectionClick() { Haptics::selectionClick(); }
    Q_INVOKABLE static QString count(int count) { return repeatCountLabel(count); }
    Q_INVOKABLE static QString factor(double factor) { return talqeenFactorLabel(factor); }
    Q_INVOKABLE static QString speed(double speed) { return speedLabel(speed); }
    // A gap in words: the seconds, or "مثل " + the unit.
    Q_INVOKABLE static QString gap(int code, const QString& unit)
    {
        return repeatGapLabel(QuranRepeatGap::fromCode(code), unit);
    }
    // The gap one step shorter (-1) or longer (+1); null while that button is inactive.
    Q_INVOKABLE static QVariant steppedGap(int code, int direction)
    {
        const std::optional<int> next = stepRepeatGapCode(code, direction);
        return next ? QVariant(*next) : QVariant();
    }
};

} // namespace sq
