#pragma once

// One book of the tafsir library as every reader of it sees it. It lives with the tafsir
// content because a book's content carries its book; the library room builds these records
// from its index and from the installed packs.

#include <QtCore/QString>

#include <optional>

namespace sq {

enum class LibraryBookType { tafsirBook, placeholder };
enum class LibraryBookStatus { available, comingSoon, downloadable };
enum class LibrarySourceKind { asset, placeholder, download };

// "tafsirBook", "available", "download"... (the names of the values).
QString libraryBookTypeName(LibraryBookType type);
QString libraryBookStatusName(LibraryBookStatus status);
QString librarySourceKindName(LibrarySourceKind kind);

struct LibraryBook
{
    QString id;
    LibraryBookType type = LibraryBookType::placeholder;
    QString titleAr;
    QString subtitleAr; // empty when the index gives none
    std::optional<QString> authorAr;
    std::optional<QString> coverAsset;
    LibraryBookStatus status = LibraryBookStatus::comingSoon;
    LibrarySourceKind sourceKind = LibrarySourceKind::placeholder;
    // A built-in book's asset path (its file, or its per-surah folder); a downloaded pack's
    // absolute installed folder.
    std::optional<QString> asset;
    int sortOrder = 0;
    std::optional<QString> displayUnitAr;

    friend bool operator==(const LibraryBook&, const LibraryBook&) = default;
};

} // namespace sq
