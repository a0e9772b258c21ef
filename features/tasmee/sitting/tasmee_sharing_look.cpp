/*
 * Copies the chrome's colours into a look and hands it to the one engine object, first on
 * attaching and then at each chrome change. A process-wide flag limits this to one attachment;
 * without a recitation engine nothing is connected.
 */
#include "features/tasmee/sitting/tasmee_sharing_look.h"

#include "core/platform/platform_flags.h"
#include "core/theme/app_colors.h"

namespace sq {

namespace {

bool& attachedFlag()
{
    static bool attached = false;
    return attached;
}

} // namespace

TajweedEngine& TajweedEngine::instance()
{
    // Made on first use and not deleted, so static destruction at exit leaves it alone.
    static TajweedEngine* engine = new TajweedEngine;
    return *engine;
}

void TajweedEngine::setLook(const TajweedSharingLook& look)
{
    m_look = look;
}

TajweedSharingLook TasmeeSharingLook::lookOf(const MushafChrome& chrome)
{
    TajweedSharingLook look;
    look.accent = chrome.accent();
    look.surface = chrome.surface();
    look.textPrimary = chrome.textPrimary();
    look.textSecondary = chrome.textSecondary();
    look.dark = chrome.isDark();
    return look;
}

bool TasmeeSharingLook::attached()
{
    return attachedFlag();
}

void TasmeeSharingLook::attach()
{
    if (attachedFlag() || !kHasRecitationEngine)
        return;
    // The root view attaches on every build; without this flag a second pass would connect the
    // signal again.
    attachedFlag() = true;
    AppColors* colors = AppColors::instance();
    QObject::connect(colors, &AppColors::chromeChanged, &TajweedEngine::instance(),
                     [] { TajweedEngine::instance().setLook(lookOf(AppColors::current())); });
    TajweedEngine::instance().setLook(lookOf(AppColors::current()));
}

} // namespace sq
