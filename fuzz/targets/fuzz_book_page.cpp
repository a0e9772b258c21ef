// A printed book's page file: refused with the page's own errors, or compiled into a drawing
// stream that decodes, with images inside the numbers it was given.

#include "fuzz/targets/fuzz_support.h"

#include "core/compression/compression.h"
#include "data/book_pack/book_page_art.h"
#include "packages/vector_stream/vector_stream_error.h"

using namespace sq;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sq::fuzz::quietLogs();
    try {
        const BookPageArt art = compileBookPage(sq::fuzz::bytesOf(data, size));
        SQ_FUZZ_CHECK(art.size.width() > 0 && art.size.height() > 0 && !art.picture.isEmpty());
    } catch (const CompressionError&) {
    } catch (const BookPageError&) {
    } catch (const VectorStreamError&) {
    }
    return 0;
}
