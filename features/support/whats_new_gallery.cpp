#include "features/support/whats_new_gallery.h"

#include "core/theme/gallery_palette.h"
#include "features/support/app_whats_new.h"
#include "packages/whats_new/whats_new_catalogue.h"
#include "packages/whats_new/whats_new_sheet_state.h"

#include <QtCore/QPointer>
#include <QtQuick/QQuickItem>

namespace sq {

WhatsNewGallery::WhatsNewGallery(QObject* parent)
    : QObject(parent)
{
}

void WhatsNewGallery::prepare()
{
    publishGalleryPalette(qEnvironmentVariable("SQ_GALLERY_DARK") == QLatin1String("1"));
}

QStringList WhatsNewGallery::notices()
{
    return {QStringLiteral("whats_new"), QStringLiteral("archive"), QStringLiteral("archive_empty")};
}

void WhatsNewGallery::show(QQuickItem* view, const QString& notice)
{
    const QString chosen = notice.isEmpty() ? qEnvironmentVariable("SQ_GALLERY_NOTICE") : notice;
    if (chosen == QLatin1String("archive_empty")) {
        AppWhatsNew::present(view, {}, {}, AppWhatsNew::kSheetSize);
        return;
    }
    QPointer<QQuickItem> guard(view);
    WhatsNewCatalogue::load().then(this, [guard, chosen](const WhatsNewCatalogue& catalogue) {
        if (!guard)
            return;
        if (chosen == QLatin1String("archive") || catalogue.releases.isEmpty()) {
            AppWhatsNew::present(guard, {}, whatsNewReleaseList(catalogue.releases), AppWhatsNew::kSheetSize);
            return;
        }
        const WhatsNewRelease& newest = catalogue.releases.first();
        AppWhatsNew::present(guard, whatsNewReleaseMap(newest), whatsNewReleaseList(catalogue.before(newest)),
                             AppWhatsNew::kSheetSize);
    });
}

} // namespace sq
