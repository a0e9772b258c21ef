/*
 * Lays out a pack as magic, a four-byte little-endian index length, the index text and the data.
 * mushafPackBytes derives the index from the members, while mushafPackWithIndex takes any text, so
 * a test can write an index that does not fit its data.
 */
#include "packages/mushaf_pack/testing/mushaf_pack_writer.h"

#include <QtCore/QtEndian>

namespace sq::testing {

QByteArray mushafPackWithIndex(const QByteArray& index, const QByteArray& data, const QByteArray& magic)
{
    QByteArray out = magic;
    char length[4];
    qToLittleEndian<quint32>(quint32(index.size()), length);
    out.append(length, 4);
    out += index;
    out += data;
    return out;
}

QByteArray mushafPackBytes(const MushafPackSpec& spec)
{
    QList<QPair<QString, QByteArray>> members;
    if (spec.manifest)
        members.append({QStringLiteral("manifest.json"), JsonValue(*spec.manifest).toJson()});
    members += spec.members;
    JsonObject index;
    QByteArray data;
    for (const auto& [name, bytes] : members) {
        // The offset is the data size before this member is appended: lengths 2 and 5 give
        // [0,2,""] and [2,5,""].
        index.insert(name, JsonArray{JsonValue(qint64(data.size())), JsonValue(qint64(bytes.size())),
                                     JsonValue("")});
        data += bytes;
    }
    return mushafPackWithIndex(JsonValue(std::move(index)).toJson(), data, spec.magic);
}

} // namespace sq::testing
