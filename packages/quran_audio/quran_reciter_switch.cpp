/*
 * Spells out a voice switch's result as text, taking the outcome's name from Qt's enum metadata,
 * so renaming an enumerator changes the text too.
 */
#include "packages/quran_audio/quran_reciter_switch.h"

#include <QtCore/QMetaEnum>

namespace sq {

QString outcomeName(QuranReciterSwitchOutcome outcome)
{
    return QString::fromLatin1(
        QMetaEnum::fromType<QuranReciterSwitchOutcome>().valueToKey(static_cast<int>(outcome)));
}

QString QuranReciterSwitch::toString() const
{
    QString out = QStringLiteral("QuranReciterSwitch(") + outcomeName(outcome);
    if (message)
        out += QStringLiteral(": ") + *message;
    return out + u')';
}

} // namespace sq
