// The page SVG reader and the SVG compiler: whatever they accept holds its own promises (a
// document has paths, every image within its cap and placed among the paths), and every stream
// the compiler writes decodes.

#include "fuzz/targets/fuzz_support.h"

#include "core/compression/compression.h"
#include "packages/mushaf_share/page_compile.h"
#include "packages/mushaf_share/svg_document.h"
#include "packages/vector_stream/vector_picture.h"
#include "packages/vector_stream/vector_stream_compiler.h"

using namespace sq;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sq::fuzz::quietLogs();
    const QByteArrayView input = sq::fuzz::bytesOf(data, size);
    try {
        if (const auto document = readMushafSvg(QString::fromUtf8(input))) {
            SQ_FUZZ_CHECK(!document->paths.isEmpty());
            for (const MushafSvgImage& image : document->images) {
                SQ_FUZZ_CHECK(image.bytes.size() <= kMushafSvgImageMaxBytes);
                SQ_FUZZ_CHECK(image.beforePath >= 0 && image.beforePath <= document->paths.size());
            }
            for (const MushafSvgPath& path : document->paths)
                (void)document->isPaper(path);
        }
    } catch (const sq::Error&) {
    }
    std::optional<QByteArray> stream;
    try {
        stream = compileSvgToVectorStream(input);
    } catch (const sq::Error&) {
    }
    if (stream)
        SQ_FUZZ_CHECK(decodeVectorPicture(*stream) != nullptr);
    stream.reset();
    try {
        stream = compileMushafPage(gzipCompress(input, 1), QStringLiteral("fuzz.svg.gz"));
    } catch (const sq::Error&) {
    }
    if (stream)
        SQ_FUZZ_CHECK(decodeVectorPicture(*stream) != nullptr);
    return 0;
}
