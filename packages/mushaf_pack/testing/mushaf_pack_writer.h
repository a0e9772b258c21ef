#pragma once

// Builds mushaf pack files for tests: members in the given order, each at the next offset of
// the data region, with "manifest.json" written first when a manifest is given.

#include "core/json/json_value.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>

#include <optional>

namespace sq::testing {

struct MushafPackSpec
{
    QByteArray magic = "RIDUZODU1";
    // The manifest object; none leaves "manifest.json" out.
    std::optional<JsonObject> manifest = JsonObject{};
    QList<QPair<QString, QByteArray>> members;
};

// The pack's bytes.
QByteArray mushafPackBytes(const MushafPackSpec& spec);
// The bytes of a pack whose index is the given text, followed by `data`.
QByteArray mushafPackWithIndex(const QByteArray& index, const QByteArray& data = {},
                               const QByteArray& magic = "RIDUZODU1");

} // namespace sq::testing
