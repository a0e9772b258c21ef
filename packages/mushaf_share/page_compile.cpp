#include "packages/mushaf_share/page_compile.h"

#include "packages/mushaf_share/inflate.h"
#include "packages/mushaf_share/inks.h"
#include "packages/vector_stream/vector_stream_compiler.h"

namespace sq {

QByteArray compileMushafPage(QByteArrayView compressedSvg, const QString& assetPath)
{
    Q_UNUSED(assetPath); // named in the caller's failure text, not needed to compile
    return compileSvgToVectorStream(substituteMushafSentinels(inflatePageBytes(compressedSvg)));
}

} // namespace sq
