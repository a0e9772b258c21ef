#pragma once

// A mushaf pack: one file carrying named members (asset files under the asset key they stand
// for, and "manifest.json"). Layout: a 9-byte magic ("RIDUZODU1" or "RIDUZODU2", read alike),
// the index length N (unsigned 32-bit, little-endian), N bytes of index (a JSON object of
// member name -> [offset, length, text, ...]) and the data region, from which offsets count.

#include "core/json/json_value.h"
#include "core/platform/error.h"

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>
#include <optional>

namespace sq {

// "not a mushaf pack" (bad magic, bounds, index or manifest), "no such entry: <name>", and
// reads of a closed pack.
SQ_DECLARE_ERROR(MushafPackError);

inline constexpr qint64 kMushafPackHeaderSize = 13;
// The largest index a pack may declare; a larger N is not a pack.
inline constexpr qint64 kMushafPackMaxIndexBytes = 16ll << 20;
inline constexpr QLatin1StringView kMushafPackManifestName{"manifest.json"};

// Where one member lies, relative to the data region.
struct MushafPackEntry
{
    qint64 offset = 0;
    qint64 length = 0;
    friend bool operator==(const MushafPackEntry&, const MushafPackEntry&) = default;
};

// A pack's index checked against its file size: every member lies within the file, every
// name is an asset key or "manifest.json".
struct MushafPackIndex
{
    QList<QPair<QString, MushafPackEntry>> entries; // in the index's order
    qint64 dataStart = 0;
};

// The index length N of a pack's first 13 bytes, or a MushafPackError.
qint64 mushafPackIndexLength(QByteArrayView header, qint64 fileSize);
// Reads the index of a pack whose first 13 + N bytes are `head` and whose file has
// `fileSize` bytes. Throws MushafPackError on anything that is not a valid pack.
MushafPackIndex parseMushafPackIndex(QByteArrayView head, qint64 fileSize);

class MushafPackFile
{
public:
    struct Private;
    explicit MushafPackFile(std::shared_ptr<Private> d);
    ~MushafPackFile();
    MushafPackFile(const MushafPackFile&) = delete;
    MushafPackFile& operator=(const MushafPackFile&) = delete;

    // Opens the pack off the interface thread and reads its manifest; fails with
    // MushafPackError for anything that is not a whole, valid pack (the file is closed).
    static QFuture<std::shared_ptr<MushafPackFile>> open(const QString& path);

    // The member's bytes. Reads of one pack run one at a time, in the order asked, off the
    // interface thread; a failed read does not hold up the next. An unnamed member fails at
    // once with "no such entry: <name>"; a read after close fails.
    QFuture<QByteArray> read(const QString& name);
    // "manifest.json" decoded; it must be a JSON object.
    QFuture<JsonValue> readJson();
    bool contains(const QString& name) const;
    // Closes the file after the reads queued before it; reads asked afterwards fail.
    QFuture<void> close();

    const QList<QPair<QString, MushafPackEntry>>& entries() const;
    qint64 dataStart() const;
    const JsonValue& manifest() const;
    // The manifest's "oid" text, when it has one.
    std::optional<QString> oid() const;

private:
    std::shared_ptr<Private> d;
};

} // namespace sq
