/*
 * Answers the account-sync call with a future that is already finished, so waiting on it costs
 * nothing.
 */
#include "core/stand_ins/app_support.h"


namespace sq {

QFuture<void> startAccountSync()
{
    return QtFuture::makeReadyFuture();
}

} // namespace sq
