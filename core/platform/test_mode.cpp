/*
 * Checks only the variable's presence, and keeps the first answer.
 */
#include "core/platform/test_mode.h"

#include <QtCore/qglobal.h>

namespace sq {

bool isTestMode()
{
    static const bool testMode = qEnvironmentVariableIsSet("SQ_TEST_MODE");
    return testMode;
}

} // namespace sq
