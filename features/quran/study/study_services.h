#pragma once

namespace sq {

class ServiceRegistry;

// Registers the study repositories, the tray's study port (StudyTrayContent as
// TrayStudyContent) and its cards (StudyTrayCards as TrayStudyCards) lazily by type, each
// only where nothing is registered yet; and hands the card reader's door its way to the study
// screens (StudyScreens, over the shell's navigation).
void registerStudyServices(ServiceRegistry& registry);
// The card reader's door pushes its screen through the study screens' table, over the shell;
// also done by the cards' door when it is first made, for hosts that register nothing.
void openCardReaderThroughStudyScreens();

} // namespace sq
