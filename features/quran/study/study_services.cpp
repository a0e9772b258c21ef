#include "features/quran/study/study_services.h"

#include "core/registry/service_registry.h"
#include "data/study/ayah_note_repositories.h"
#include "data/study/irab_repositories.h"
#include "data/study/quran_translation_repository.h"
#include "data/study/vererivoru_extras_repository.h"
#include "features/quran/study/study_tray_content.h"

namespace sq {

void registerStudyServices(ServiceRegistry& registry)
{
    registry.lazyPut<QuranTranslationRepository>([] { return std::make_unique<QuranTranslationRepository>(); });
    registry.lazyPut<VererivoruExtrasRepository>([] { return std::make_unique<VererivoruExtrasRepository>(); });
    registry.lazyPut<WaqafatRepository>([] { return std::make_unique<WaqafatRepository>(); });
    registry.lazyPut<BalaghaRepository>([] { return std::make_unique<BalaghaRepository>(); });
    registry.lazyPut<AyahTopicsRepository>([] { return std::make_unique<AyahTopicsRepository>(); });
    registry.lazyPut<WordMeaningsRepository>([] { return std::make_unique<WordMeaningsRepository>(); });
    registry.lazyPut<IrabRepository>([] { return std::make_unique<IrabRepository>(); });
    registry.lazyPut<IrabClassicRepository>([] { return std::make_unique<IrabClassicRepository>(); });
    registry.lazyPut<TrayStudyContent>([&registry] { return std::make_unique<StudyTrayContent>(registry); });
}

} // namespace sq
