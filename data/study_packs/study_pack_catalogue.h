#pragma once

// The catalogue of a downloadable study pack ("catalog.json" on the content service, a copy
// kept beside the pack): the published version, the compressed database's file name, its size
// and digest, and whether it is the generated sample. Read strictly from bytes that come from
// the network: anything but a JSON object is no catalogue; a member of another type than its
// own is either unusable (the file, the digest) or flagged (the size).

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

namespace sq {

struct StudyPackCatalogue
{
    enum class Size { Absent, Given, Invalid };

    std::optional<qint64> version; // a number, truncated
    // The file under the pack's folder on the service: a name of the file rule only, else none.
    std::optional<QString> file;
    Size size = Size::Absent; // "bytes": absent or null, an integer, or any other value
    qint64 bytes = 0;         // when Given
    // "sha256": the lower-case hexadecimal digest of the compressed file. A member that is no
    // 64-digit hexadecimal text is kept as given, so that it matches no file.
    std::optional<QString> sha256;
    bool sample = false;

    bool operator==(const StudyPackCatalogue&) const = default;
};

// A JSON object as a catalogue; none for anything else (not JSON, not an object, too deep).
std::optional<StudyPackCatalogue> parseStudyPackCatalogue(const QByteArray& bytes);

// The file rule: ASCII letters, digits, "_", "." and "-", ending ".br". The name only becomes
// a path segment of the service's URL, never a local file name.
bool isStudyPackFileName(const QString& name);

} // namespace sq
