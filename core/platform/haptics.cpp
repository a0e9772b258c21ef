/*
 * Hands each feedback kind to one shared, replaceable sink, and drops it while that sink is empty.
 */
#include "core/platform/haptics.h"

namespace sq {

namespace {

Haptics::Sink& sink()
{
    // Constructed on first use, so it exists whichever function is called first.
    static Haptics::Sink installed;
    return installed;
}

} // namespace

void Haptics::selectionClick()
{
    if (sink())
        sink()(HapticKind::SelectionClick);
}

void Haptics::lightImpact()
{
    if (sink())
        sink()(HapticKind::LightImpact);
}

void Haptics::mediumImpact()
{
    if (sink())
        sink()(HapticKind::MediumImpact);
}

void Haptics::setSink(Sink next)
{
    sink() = std::move(next);
}

} // namespace sq
