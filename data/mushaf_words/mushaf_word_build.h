#pragma once

// A build of the word asset as the content service lists it and as the store records it:
// version, format, artwork, file name, SHA-256 and size. The same JSON object in the
// service's manifest and in the store's "installed.json", both of them outside data, so every
// field is checked before it is believed and a file name can never leave the store's folder.

#include "core/json/json_value.h"

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QString>

#include <optional>

namespace sq {

// No word asset inflates past this: the sample's decoded file is a few MiB, so anything this
// large is a bomb or a foreign file and is read as unreadable.
inline constexpr qint64 kMushafWordInflateCap = 64ll * 1024 * 1024;
// No word asset file, packaged, installed or downloaded, is larger than this (compressed).
inline constexpr qint64 kMushafWordMaxFileBytes = 16ll * 1024 * 1024;

struct MushafWordBuild
{
    qint64 version = 0;
    int format = 0;
    quint32 artwork = 0;
    QString file;
    QString sha256; // lower-case hex of the file as downloaded
    qint64 size = 0; // bytes of the file as downloaded; 0: unknown

    // None for anything that is not an object or breaks a check: "version" and "format"
    // integers, "artwork" a hexadecimal text of at most 32 bits, "file" a safe file name,
    // "sha256" 64 lower-case hex digits. A missing or non-integer "size" reads as 0.
    static std::optional<MushafWordBuild> fromJson(const JsonValue& value);
    // All six keys; the artwork as eight lower-case hex digits.
    JsonObject toJson() const;

    bool operator==(const MushafWordBuild&) const = default;
};

// An installed build and where its file lies.
struct MushafWordCopy
{
    MushafWordBuild build;
    QString path;
};

// ASCII letters, digits, "_", "." and "-", ending in ".bin.br", and not a Windows device name
// (CON, PRN, AUX, NUL, COM0-9, LPT0-9 in any case, before the first dot).
bool isSafeMushafWordFileName(const QString& name);

// Lower-case hex SHA-256.
QString mushafWordSha256(QByteArrayView bytes);

} // namespace sq
