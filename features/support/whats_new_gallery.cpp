/*
 * Opens one notice sheet, picked by name, over a given item so it can be looked at by itself. The
 * name is tried in stages: the sheets built from the sample service's data first, then the empty
 * archive, and last the packaged catalogue, which loads asynchronously. Sample texts go through
 * the packages' own parsers before they reach a sheet. No state is kept between calls.
 */
#include "features/support/whats_new_gallery.h"

#include "core/theme/gallery_palette.h"
#include "features/support/app_notice_sheets.h"
#include "features/support/app_whats_new.h"
#include "packages/whats_new/broadcast_notice.h"
#include "packages/whats_new/feedback_prompt.h"
#include "packages/whats_new/feedback_sheet_state.h"
#include "packages/whats_new/update_notice.h"
#include "tools/sample_server/sample_notice_routes.h"
#include "packages/whats_new/whats_new_catalogue.h"
#include "packages/whats_new/whats_new_sheet_state.h"

#include <QtCore/QPointer>
#include <QtQuick/QQuickItem>

namespace sq {

WhatsNewGallery::WhatsNewGallery(QObject* parent)
    : QObject(parent)
{
}

// Just the exact value "1" publishes the dark palette; an unset variable or a value such as "true"
// passes false.
void WhatsNewGallery::prepare()
{
    publishGalleryPalette(qEnvironmentVariable("SQ_GALLERY_DARK") == QLatin1String("1"));
}

// Each name except "whats_new" has a comparison of its own in showSampleNotice or show. A name
// added here without one would open the newest release.
QStringList WhatsNewGallery::notices()
{
    return {QStringLiteral("whats_new"), QStringLiteral("archive"), QStringLiteral("archive_empty"),
            QStringLiteral("update"), QStringLiteral("update_required"), QStringLiteral("broadcast"),
            QStringLiteral("broadcast_button"), QStringLiteral("feedback"), QStringLiteral("feedback_thanks")};
}

namespace {

// The sample service's announcement and broadcast, in their sheets; a press only closes.
bool showSampleNotice(QQuickItem* view, const QString& notice)
{
    // Both actions share one callback that returns a finished future holding true, so a press
    // sends no request.
    NoticeSheetActions closing;
    closing.primary = [] { return QtFuture::makeReadyFuture(true); };
    closing.secondary = closing.primary;
    const NoticeScreen screen = AppNoticeSheets::screenOf(view);
    if (notice == QLatin1String("update") || notice == QLatin1String("update_required")) {
        const bool required = notice == QLatin1String("update_required");
        const std::optional<UpdateAnnouncement> announcement = UpdateAnnouncement::parse(
            JsonValue(sample::SampleNoticeRoutes::sampleAnnouncement(QStringLiteral("0.1.0"), 1, required)).toJson());
        // A false result makes show() go on to the catalogue, so a sample the parser rejects ends
        // in the release sheet.
        if (!announcement)
            return false;
        AppNoticeSheets::present(view, updateAnnouncementMap(*announcement), UpdateNotice::sheetSize(screen, *announcement),
                                 !required, closing);
        return true;
    }
    if (notice == QLatin1String("broadcast") || notice == QLatin1String("broadcast_button")) {
        JsonObject sample = sample::SampleNoticeRoutes::sampleBroadcast();
        // Null under both keys gives the plain variant. The button's presence after parsing also
        // feeds the sheet size below.
        if (notice == QLatin1String("broadcast")) {
            sample.insert(QStringLiteral("button"), nullptr);
            sample.insert(QStringLiteral("icon"), nullptr);
        }
        // The parser takes the text of a whole reply, so the single sample is wrapped in a
        // "broadcasts" array.
        const QList<BroadcastMessage> messages =
            parseBroadcasts(JsonValue(JsonObject{{QStringLiteral("broadcasts"), JsonArray{sample}}}).toJson());
        if (messages.isEmpty())
            return false;
        const BroadcastMessage& message = messages.first();
        AppNoticeSheets::present(view, broadcastMessageMap(message),
                                 BroadcastNotice::sheetSize(screen, message, message.button.has_value()), true, closing);
        return true;
    }
    if (notice == QLatin1String("feedback") || notice == QLatin1String("feedback_thanks")) {
        auto* state = new FeedbackSheetState;
        // The press comes before the sheet is presented, so the sheet opens on the answered state.
        if (notice == QLatin1String("feedback_thanks"))
            state->press(QStringLiteral("liked"));
        AppNoticeSheets::presentFeedback(view, FeedbackPrompt::sheetSize(screen), state);
        return true;
    }
    return false;
}

} // namespace

void WhatsNewGallery::show(QQuickItem* view, const QString& notice)
{
    // With no argument and no variable the name is empty, matches no branch, and the newest
    // release opens.
    const QString chosen = notice.isEmpty() ? qEnvironmentVariable("SQ_GALLERY_NOTICE") : notice;
    if (showSampleNotice(view, chosen))
        return;
    if (chosen == QLatin1String("archive_empty")) {
        AppWhatsNew::present(view, {}, {}, AppWhatsNew::kSheetSize);
        return;
    }
    // The catalogue arrives later, when the item may already be destroyed; the guard is then null
    // and nothing is shown. Passing `this` as context also drops the step if the gallery itself is
    // gone.
    QPointer<QQuickItem> guard(view);
    WhatsNewCatalogue::load().then(this, [guard, chosen](const WhatsNewCatalogue& catalogue) {
        if (!guard)
            return;
        // An empty catalogue takes the archive path too, which keeps first() below from running on
        // an empty list.
        if (chosen == QLatin1String("archive") || catalogue.releases.isEmpty()) {
            AppWhatsNew::present(guard, {}, whatsNewReleaseList(catalogue.releases), AppWhatsNew::kSheetSize);
            return;
        }
        // The first entry is taken as the newest, so the catalogue must be ordered newest first.
        const WhatsNewRelease& newest = catalogue.releases.first();
        AppWhatsNew::present(guard, whatsNewReleaseMap(newest), whatsNewReleaseList(catalogue.before(newest)),
                             AppWhatsNew::kSheetSize);
    });
}

} // namespace sq
