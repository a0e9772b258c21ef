/*
 * Unpacks one page asset through inflateDetected(), under the caller's output cap.
 */
#include "packages/mushaf_share/inflate.h"

#include "core/compression/compression.h"

namespace sq {

QByteArray inflatePageBytes(QByteArrayView bytes, qint64 maxOutput)
{
    return inflateDetected(bytes, maxOutput);
}

} // namespace sq
