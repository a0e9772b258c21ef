/*
 * Prepares the index's test screen: services, palette and the reader's place. The settings come
 * from environment variables that are read only in test mode, so elsewhere they count as empty.
 * prepare ends by setting ready on each of its direct paths, with or without a controller or a
 * page.
 */
#include "features/quran/index/index_gallery.h"

#include "features/quran/controller/quran_controller.h"

#include "core/platform/test_mode.h"
#include "core/registry/service_registry.h"
#include "core/theme/gallery_palette.h"
#include "data/mushaf_ink/mushaf_ink_repository.h"
#include "data/mushaf_words/mushaf_word_repository.h"
#include "data/mushaf_words/mushaf_word_store.h"
#include "features/quran/printed/printed_ayah_source.h"

#include <QtCore/QTimer>

namespace sq {

IndexGallery::IndexGallery(QObject* parent)
    : QObject(parent)
{
}

QString IndexGallery::environment(const QString& name)
{
    return isTestMode() ? qEnvironmentVariable(name.toLatin1().constData()) : QString();
}

void IndexGallery::ensureServices()
{
    ServiceRegistry& r = ServiceRegistry::global();
    if (isTestMode() && !r.isRegistered<MushafWordRepository>())
        r.put<MushafWordRepository>(std::make_unique<MushafWordRepository>(MushafWordStore::appSupport()));
    // Built at its first lookup, when the factory asks for the word repository; that one must be
    // registered by then.
    if (!r.isRegistered<MushafInkRepository>())
        r.lazyPut<MushafInkRepository>([&r] { return std::make_unique<MushafInkRepository>(r.find<MushafWordRepository>()); });
    PrintedAyahSource::warmUp();
}

void IndexGallery::applyTheme()
{
    publishTheme(environment(QStringLiteral("SQ_GALLERY_DARK")) == QLatin1String("1"));
}

void IndexGallery::publishTheme(bool dark)
{
    publishGalleryPalette(dark);
}

void IndexGallery::prepare()
{
    auto* controller = ServiceRegistry::global().tryFind<QuranController>();
    const auto done = [this] {
        m_ready = true;
        emit readyChanged();
    };
    if (!controller) {
        done();
        return;
    }
    // The continuation takes the future itself, so it also runs after a start that ended with an
    // exception.
    controller->bootstrapped().then(this, [this, controller, done](QFuture<void>) {
        bool ok = false;
        const int page = environment(QStringLiteral("SQ_GALLERY_PAGE")).toInt(&ok);
        // An empty or non-numeric value leaves the reader where it is.
        if (!ok) {
            done();
            return;
        }
        controller->navigateToPage(page).then(this, [this, controller, done](QFuture<void>) {
            // The page's thumun arrives a little after the page.
            if (controller->currentThumnId() != 0) {
                done();
                return;
            }
            // Context for both the signal and the timer. Whichever comes first deletes it, which
            // removes the other; the timer bounds the wait at three seconds.
            auto* once = new QObject(this);
            connect(controller, &QuranController::currentThumnIdChanged, once, [once, done] {
                once->deleteLater();
                done();
            });
            QTimer::singleShot(3000, once, [once, done] {
                once->deleteLater();
                done();
            });
        });
    });
}

} // namespace sq
