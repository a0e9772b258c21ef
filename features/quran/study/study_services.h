#pragma once

namespace sq {

class ServiceRegistry;

// Registers the study repositories and the tray's study port (StudyTrayContent as
// TrayStudyContent) lazily by type, each only where nothing is registered yet.
void registerStudyServices(ServiceRegistry& registry);

} // namespace sq
