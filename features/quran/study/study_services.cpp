/*
 * Wires the study features into the service registry and into the hooks other modules expose. Most
 * services are registered as factories that run on first request, while the rasm and sayings
 * objects are process-wide instances the registry refers to without owning. The hooks tell the
 * book ink how to load a printed ayah, and send the card reader and the browse places to the study
 * screens' navigation.
 */
#include "features/quran/study/study_services.h"

#include "core/platform/test_mode.h"
#include "core/registry/service_registry.h"
#include "data/rasm/rasm_repository.h"
#include "data/rasm_ink/rasm_book_ink.h"
#include "features/quran/printed/printed_ayah_source.h"
#include "data/study/asset_ayah_repositories.h"
#include "data/study/ayah_note_repositories.h"
#include "data/study/irab_repositories.h"
#include "data/study/qiraat_repository.h"
#include "data/study/quran_corpus_repository.h"
#include "data/study/quran_translation_repository.h"
#include "data/study/study_content_repository.h"
#include "data/study/vererivoru_extras_repository.h"
#include "data/study_packs/sayings_pack.h"
#include "features/quran/study/study_cards.h"
#include "features/quran/study/study_rasm_card.h"
#include "features/quran/study/study_tafsir_card.h"
#include "features/quran/study/study_tray_content.h"
#include "features/quran/tray/tray_tool_rows.h"
#include "features/quran/reader_settings/study_screens.h"
#include "features/study/card_reader/ayah_card_reader.h"
#include "features/study/feature_browse/browse_place_openers.h"

#include <QtCore/QTimer>

#include <utility>

namespace sq {

void registerStudyServices(ServiceRegistry& registry)
{
    registry.lazyPut<QuranTranslationRepository>([] { return std::make_unique<QuranTranslationRepository>(); });
    // The factory holds the registry by reference and runs later, so the registry must outlive it.
    // The same goes for the qiraat repository and the tray content below.
    registry.lazyPut<VererivoruExtrasRepository>(
        [&registry] { return std::make_unique<VererivoruExtrasRepository>(vererivoruHandle(), &registry); });
    registry.lazyPut<WaqafatRepository>([] { return std::make_unique<WaqafatRepository>(); });
    registry.lazyPut<BalaghaRepository>([] { return std::make_unique<BalaghaRepository>(); });
    registry.lazyPut<AyahTopicsRepository>([] { return std::make_unique<AyahTopicsRepository>(); });
    registry.lazyPut<WordMeaningsRepository>([] { return std::make_unique<WordMeaningsRepository>(); });
    registry.lazyPut<IrabRepository>([] { return std::make_unique<IrabRepository>(); });
    registry.lazyPut<IrabClassicRepository>([] { return std::make_unique<IrabClassicRepository>(); });
    registry.lazyPut<StudyContentRepository>([] { return std::make_unique<PackagedStudyContentRepository>(); });
    registry.lazyPut<NuzhaRepository>([] { return std::make_unique<PackagedNuzhaRepository>(); });
    registry.lazyPut<AsbabAlNuzoolRepository>([] { return std::make_unique<AsbabAlNuzoolRepository>(); });
    registry.lazyPut<MutashabihatRepository>([] { return std::make_unique<MutashabihatRepository>(); });
    registry.lazyPut<QuranCorpusRepository>([] { return std::make_unique<QuranCorpusRepository>(); });
    registry.lazyPut<QiraatRepository>([&registry] { return std::make_unique<QiraatRepository>(&registry); });
    // The check keeps an instance a host has already put in place; without it this call would put
    // the process's own over it. The three other shared instances follow the same pattern.
    if (!registry.isRegistered<RasmRepository>())
        registry.putUnowned(RasmRepository::instance());
    if (!registry.isRegistered<RasmBookInk>())
        registry.putUnowned(RasmBookInk::instance());
    // The loader is set on the process's instance, whichever object the registry holds under that
    // type. The empty continuation drops the words, so the ink learns just that the load has
    // ended.
    RasmBookInk::instance().setPrintedAyahLoader([](int surah, int ayah) {
        return PrintedAyahSource::load(surah, ayah, false).then([](const PrintedAyahWordsPtr&) {});
    });
    // The tray's tool rows are handed the name here as a plain value, so this call must come
    // before the rows need it.
    setTrayRasmBookName(rasmBookName());
    // The sayings pack and its repository are one per process; nothing is read before a tray asks.
    if (!registry.isRegistered<SayingsPack>())
        registry.putUnowned(SayingsPack::instance());
    if (!registry.isRegistered<SayingsRepository>())
        registry.putUnowned(SayingsRepository::instance());
    // In test mode SQ_GALLERY_SAYINGS=download starts the pack's download once the program
    // runs (a paced sample server lets a screenshot catch it mid-way).
    static bool galleryDownload = isTestMode() && qEnvironmentVariable("SQ_GALLERY_SAYINGS") == u"download";
    // The static flag is computed once per process, and the exchange reads and clears it in one
    // step: a second registration, for another registry, finds false and starts no second
    // download. The zero timer holds the start back until the event loop runs.
    if (std::exchange(galleryDownload, false))
        QTimer::singleShot(0, [] { SayingsPack::instance().download(); });
    // The content gets the registry itself, not a set of repositories, so registering it builds
    // none of them.
    registry.lazyPut<TrayStudyContent>([&registry] { return std::make_unique<StudyTrayContent>(registry); });
    registry.lazyPut<TrayStudyCards>([] { return std::make_unique<StudyTrayCards>(); });
    registry.lazyPut<TrayTafsirDoors>([] { return std::make_unique<StudyTafsirDoors>(); });
    openCardReaderThroughStudyScreens();
    // The opener looks the screens up at each call and hands back the result of the push.
    registerBrowsePlaceOpeners([](const QVariantMap& properties, QObject* context) {
        return StudyScreens::instance()->push(QStringLiteral("FeatureBrowseScreen"), properties, context);
    });
}

void openCardReaderThroughStudyScreens()
{
    // The lambda captures nothing, so installing it again from another entry point changes nothing
    // in how screens open.
    AyahCardReader::setPusher([](const QString& screen, const QVariantMap& properties, QObject* context) {
        return StudyScreens::instance()->push(screen, properties, context);
    });
}

} // namespace sq
