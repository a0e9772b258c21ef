/*
 * Combines test mode with the environment once; later changes to the variable go unnoticed by this
 * process.
 */
#include "core/platform/platform_flags.h"

#include "core/platform/test_mode.h"

#include <QtCore/QByteArray>
#include <QtCore/qglobal.h>

namespace sq {

bool testAsPhone()
{
    static const bool asPhone = testAsPhoneRule(isTestMode(), qgetenv("SWEEP_PHONE"));
    return asPhone;
}

bool kIsDesktop()
{
    return !testAsPhone();
}

} // namespace sq
