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
    if (path.endsWith(u".gz"))
        return JsonValue::parseOrThrow(gunzip(bytes, kMaxDecodedBytes), limits);
    if (path.endsWith(u".br"))
        return JsonValue::parseOrThrow(unbrotli(bytes, kMaxDecodedBytes), limits);
    return JsonValue::parseOrThrow(bytes, limits);
}

QFuture<QByteArray> JsonAsset::bytes(const QString& path)
{
    return AssetBundle::load(path, placement());
}

} // namespace sq
