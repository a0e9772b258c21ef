// A picture a support message carries, as the chat decodes it for a bubble: nothing, or a
// premultiplied image no side of which passes the limit.

#include "fuzz/targets/fuzz_support.h"

#include "packages/app_support/support_picture.h"

using namespace sq;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sq::fuzz::quietLogs();
    sq::fuzz::FuzzInput input(data, size);
    const int height = int(input.whole(1, 480));
    const QImage image = decodeSupportPicture(input.rest(), height);
    if (image.isNull())
        return 0;
    SQ_FUZZ_CHECK(image.width() <= kSupportPictureMaxSide && image.height() <= kSupportPictureMaxSide);
    SQ_FUZZ_CHECK(image.format() == QImage::Format_ARGB32_Premultiplied);
    return 0;
}
