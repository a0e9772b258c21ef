/*
 * Turns an asset's raw bytes into a JsonValue: decode() hands plain bytes straight to the parser
 * and sends compressed ones through inflate() first, while bytes() just passes on the bundle's
 * future.
 */
#include "core/json/json_asset.h"

#include "core/compression/compression.h"
#include "core/platform/test_mode.h"

namespace sq {

bool JsonAsset::offThread()
{
    static const bool offThread = !isTestMode();
    return offThread;
}

JsonValue JsonAsset::decode(const QString& path, QByteArrayView bytes)
{
    JsonLimits limits;
    limits.maxBytes = kMaxDecodedBytes;
    // Plain bytes are parsed in place, which spares the copy that inflate() would make.
    if (!path.endsWith(u".gz") && !path.endsWith(u".br"))
        return JsonValue::parseOrThrow(bytes, limits);
    return JsonValue::parseOrThrow(inflate(path, bytes), limits);
}

QByteArray JsonAsset::inflate(const QString& path, QByteArrayView bytes)
{
    if (path.endsWith(u".gz"))
        return gunzip(bytes, kMaxDecodedBytes);
    if (path.endsWith(u".br"))
        return unbrotli(bytes, kMaxDecodedBytes);
    return bytes.toByteArray();
}

QFuture<QByteArray> JsonAsset::bytes(const QString& path)
{
    return AssetBundle::load(path, placement());
}

} // namespace sq
