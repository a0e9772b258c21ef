#include "features/quran/study/study_services.h"

#include "core/registry/service_registry.h"
#include "data/study/quran_translation_repository.h"
#include "features/quran/study/study_tray_content.h"

namespace sq {

void registerStudyServices(ServiceRegistry& registry)
{
    registry.lazyPut<QuranTranslationRepository>([] { return std::make_unique<QuranTranslationRepository>(); });
    registry.lazyPut<TrayStudyContent>([&registry] { return std::make_unique<StudyTrayContent>(registry); });
}

} // namespace sq
