#include "features/quran/index/index_gallery.h"

#include "features/quran/controller/quran_controller.h"

#include "core/platform/test_mode.h"
#include "core/registry/service_registry.h"
#include "core/theme/gallery_palette.h"

namespace sq {

IndexGallery::IndexGallery(QObject* parent)
    : QObject(parent)
{
}

QString IndexGallery::environment(const QString& name)
{
    return isTestMode() ? qEnvironmentVariable(name.toLatin1().constData()) : QString();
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
    controller->bootstrapped().then(this, [this, controller, done](QFuture<void>) {
        bool ok = false;
        const int page = environment(QStringLiteral("SQ_GALLERY_PAGE")).toInt(&ok);
        if (!ok) {
            done();
            return;
        }
        controller->navigateToPage(page).then(this, [done](QFuture<void>) { done(); });
    });
}

} // namespace sq
