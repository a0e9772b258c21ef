// A reply of the sync service's support endpoints, read by each of their readers: a format
// failure or a refusal of the protocol's own kinds, or a result whose ids could be parts of
// paths and whose token could go into a header.

#include "fuzz/targets/fuzz_support.h"

#include "packages/app_support/support_replies.h"

using namespace sq;

namespace {

template <class Read>
void tryReading(Read read)
{
    try {
        read();
    } catch (const SupportFormatError&) {
    } catch (const SupportApiException&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sq::fuzz::quietLogs();
    sq::fuzz::FuzzInput input(data, size);
    const int status = int(input.whole(100, 599));
    const qint64 end = input.whole(0, 1 << 30);
    const QByteArray body = input.rest();
    const JsonObject reply = support_replies::bodyObject(body);
    tryReading([&] {
        const SupportThreadOpened opened = support_replies::readOpened(reply);
        SQ_FUZZ_CHECK(isSupportServiceId(opened.threadId) && isSupportToken(opened.token));
    });
    tryReading([&] {
        const SupportFetchResult fetched = support_replies::readFetched(reply);
        for (const SupportMessage& m : fetched.messages) {
            for (const SupportAttachment& a : m.attachments)
                SQ_FUZZ_CHECK(isSupportServiceId(a.id));
            SQ_FUZZ_CHECK(SupportMessage::fromJson(JsonValue(m.toJson())) == m);
        }
    });
    tryReading([&] { (void)support_replies::readPosted(reply); });
    tryReading([&] { SQ_FUZZ_CHECK(isSupportServiceId(support_replies::readReservation(reply).id)); });
    tryReading([&] { (void)support_replies::readUploadStatus(reply); });
    tryReading([&] {
        const SupportPieceResult piece = support_replies::readPiece(status, body, end);
        SQ_FUZZ_CHECK(status < 300 || status == 409);
        (void)piece;
    });
    return 0;
}
