// The sync service's replies to the update and broadcast notices, as a damaged or hostile
// service could send them: whatever the bytes, an announcement has an id, a broadcast has an
// id and a title, a button leads to an https address or to a route (never both), and the
// message picked is live and one of those read.

#include "fuzz/targets/fuzz_support.h"

#include "packages/whats_new/broadcast_notice.h"
#include "packages/whats_new/notice_announcements.h"

using namespace sq;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sq::fuzz::quietLogs();
    const QByteArrayView bytes = sq::fuzz::bytesOf(data, size);
    if (const std::optional<UpdateAnnouncement> update = UpdateAnnouncement::parse(bytes)) {
        SQ_FUZZ_CHECK(!update->id.isEmpty());
        SQ_FUZZ_CHECK(update->version == update->version.trimmed());
        SQ_FUZZ_CHECK(!update->storeUrl || !update->storeUrl->isEmpty());
        // Newer is a question with one answer whatever is installed.
        (void)update->isNewerThan(QStringLiteral("0.1.0"), 1);
    }
    const QList<BroadcastMessage> messages = parseBroadcasts(bytes);
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(1800000000000LL);
    for (const BroadcastMessage& message : messages) {
        SQ_FUZZ_CHECK(!message.id.isEmpty() && !message.title.isEmpty());
        SQ_FUZZ_CHECK(message.title == message.title.trimmed());
        if (message.button) {
            SQ_FUZZ_CHECK(!message.button->label.isEmpty());
            SQ_FUZZ_CHECK(message.button->url.has_value() != message.button->route.has_value());
            SQ_FUZZ_CHECK(!message.button->url || message.button->url->scheme() == QLatin1String("https"));
        }
        const double height = BroadcastNotice::sheetSize(NoticeScreen{400, 900, 1.3, 24}, message, bool(message.button));
        SQ_FUZZ_CHECK(height >= 0.4 && height <= 0.9);
    }
    const std::optional<BroadcastMessage> picked =
        pickBroadcast(messages.isEmpty() ? std::nullopt : std::optional<QString>(messages.first().id), messages, now,
                      [](const QString& id) { return id.size() % 2 == 0; });
    if (picked) {
        SQ_FUZZ_CHECK(!picked->expired(now));
        SQ_FUZZ_CHECK(messages.contains(*picked));
    }
    return 0;
}
