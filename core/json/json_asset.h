#pragma once

// Loads a packaged JSON asset, plain or compressed (chosen by the path's ending: ".gz" gzip,
// ".br" Brotli, anything else as it is), and decodes it into the caller's result in a
// one-shot worker named "json asset". In test mode the work runs inline on the calling
// thread instead. The conversion runs where the decoding runs, so it must not touch the
// caller's objects; its result travels back in the future.
//
// A missing asset fails the future with AssetError, bad compressed data with
// CompressionError, malformed JSON (or a conversion that requires what is not there) with
// JsonFormatError; JsonAsset adds no handling of its own.

#include "core/assets/asset_bundle.h"
#include "core/async/run_in_worker.h"
#include "core/json/json_value.h"

#include <QtCore/QFuture>
#include <QtCore/QString>

#include <type_traits>
#include <utility>

namespace sq {

class JsonAsset
{
public:
    // The cap on the inflated bytes and on the JSON text.
    static constexpr qint64 kMaxDecodedBytes = 256 * 1024 * 1024;

    // True unless in test mode; read once.
    static bool offThread();

    template <class Convert>
    static auto load(const QString& path, Convert convert)
        -> QFuture<std::invoke_result_t<Convert, const JsonValue&>>
    {
        return runInWorker(
            QStringLiteral("json asset"),
            [path, convert = std::move(convert)] { return convert(decode(path, AssetBundle::read(path))); },
            placement());
    }

    template <class Convert>
    static auto decodeBytes(const QString& path, QByteArray bytes, Convert convert,
                            WorkerPlacement where = placement())
        -> QFuture<std::invoke_result_t<Convert, const JsonValue&>>
    {
        return runInWorker(
            QStringLiteral("json asset"),
            [path, bytes = std::move(bytes), convert = std::move(convert)] { return convert(decode(path, bytes)); },
            where);
    }

    // Decompresses by the path's ending, then parses; throws CompressionError or
    // JsonFormatError.
    static JsonValue decode(const QString& path, QByteArrayView bytes);
    // The JSON text of the asset's bytes: decompressed by the path's ending (within the cap),
    // or the bytes as they are. Throws CompressionError.
    static QByteArray inflate(const QString& path, QByteArrayView bytes);

    // The asset's bytes from the bundle.
    static QFuture<QByteArray> bytes(const QString& path);

private:
    static WorkerPlacement placement()
    {
        return offThread() ? WorkerPlacement::Background : WorkerPlacement::InlineInTestMode;
    }
};

} // namespace sq
