/*
 * Keeps one process-wide callable in a function-local static, which set replaces and runIfSet
 * calls. The caller gets a future to wait on either way: the hook's own, or one already finished
 * when nothing is installed.
 */
#include "core/app_services/khatma_reminder_hook.h"

#include <QtCore/QPromise>

namespace sq {

namespace {

KhatmaReminderHook::Hook& hookSlot()
{
    static KhatmaReminderHook::Hook hook;
    return hook;
}

} // namespace

void KhatmaReminderHook::set(Hook hook)
{
    hookSlot() = std::move(hook);
}

bool KhatmaReminderHook::isSet()
{
    return bool(hookSlot());
}

const KhatmaReminderHook::Hook& KhatmaReminderHook::get()
{
    return hookSlot();
}

QFuture<void> KhatmaReminderHook::runIfSet()
{
    if (const Hook& hook = hookSlot())
        return hook();
    QPromise<void> done;
    done.start();
    done.finish();
    return done.future();
}

void KhatmaReminderHook::resetForTesting()
{
    hookSlot() = {};
}

} // namespace sq
