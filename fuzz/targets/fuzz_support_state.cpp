// The support state file as the disk holds it (it may be torn, tampered with or old): refused
// whole as a format failure, or read into a state whose outbox entries all name safe folders and
// whose thread id and token could go into a request; written back, it reads the same.

#include "fuzz/targets/fuzz_support.h"

#include "packages/app_support/support_store.h"

using namespace sq;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sq::fuzz::quietLogs();
    SupportState state;
    try {
        state = decodeSupportState(sq::fuzz::bytesOf(data, size));
    } catch (const JsonFormatError&) {
        return 0;
    } catch (const SupportFormatError&) {
        return 0;
    }
    for (const OutboxMessage& m : state.pending)
        SQ_FUZZ_CHECK(isSupportClientId(m.clientId));
    SQ_FUZZ_CHECK(!state.threadId || isSupportServiceId(*state.threadId));
    SQ_FUZZ_CHECK(!state.token || isSupportToken(*state.token));
    for (const SupportMessage& m : state.messages) {
        for (const SupportAttachment& a : m.attachments)
            SQ_FUZZ_CHECK(isSupportServiceId(a.id));
    }
    const SupportState again = decodeSupportState(encodeSupportState(state));
    SQ_FUZZ_CHECK(again == state);
    return 0;
}
