#pragma once

namespace sq {

class ServiceRegistry;

// The root view's initial binding: makes sure every shared service is registered or can be
// created on its first lookup, its inputs taken from the registry. After a normal start-up
// the settings, the audio services and the reminder hook are there already and stay as they
// are; the fallbacks serve a root view built without start-up (tests, tools).
class GlobalBinding
{
public:
    explicit GlobalBinding(ServiceRegistry& registry);

    // In order: the settings (created at once when missing); lazily the Quran text, thumun,
    // page geometry, word, ink, export and library repositories; lazily each audio service
    // that is missing; lazily QuranController; at once the prayer-times controller and the
    // shared notification service when missing; the reading-plan reminder hook when unset;
    // the root navigator as the way the shell and onboarding open their routes.
    // Never fails itself: a failing factory fails the lookup that runs it.
    void dependencies();

private:
    ServiceRegistry& m_registry;
};

} // namespace sq
