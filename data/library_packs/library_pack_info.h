#pragma once

// What a tafsir or translation pack is: its kind (and the word that names the kind's folder
// and URL segment) and one entry of a catalogue or of an installed list. Pure values.

#include "core/platform/error.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace sq {

class JsonValue;

// A catalogue or installed entry that cannot be read: the message names the key.
SQ_DECLARE_ERROR(LibraryPackFormatError);

enum class LibraryPackKind { tafsir, translation };

// "tafsir", "translations": the kind's folder name and URL segment.
QString libraryPackSegment(LibraryPackKind kind);

struct LibraryPackInfo
{
    LibraryPackKind kind = LibraryPackKind::tafsir;
    QString id;
    QString title;
    std::optional<QString> author;
    std::optional<int> deathYear;
    std::optional<QString> madhhab;
    std::optional<QString> language;
    std::optional<QString> languageAr;
    bool vocalised = false;
    qint64 bytes = 0;
    int ayahs = 0;
    // A pack of the sample content service (generated text); kept through the installed list.
    bool sample = false;

    // An id names a folder and a URL segment, so only [A-Za-z0-9_-]{1,64} is one.
    static bool isValidId(const QString& id);

    // Throws LibraryPackFormatError.
    static LibraryPackInfo fromJson(LibraryPackKind kind, const JsonValue& json);
    // "id", "title", the optional keys that are present, "vocalised", "bytes", "ayahs" (and
    // "sample" when set), in that order.
    JsonValue toJson() const;

    friend bool operator==(const LibraryPackInfo&, const LibraryPackInfo&) = default;
};

// A catalogue or installed list: a JSON list of entry objects. None when the text is not such
// a list or any entry fails.
std::optional<QList<LibraryPackInfo>> parseLibraryPackList(LibraryPackKind kind, const QByteArray& utf8);
QByteArray libraryPackListJson(const QList<LibraryPackInfo>& packs);

} // namespace sq
