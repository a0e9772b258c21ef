/*
 * Turns the library's enum values into their text names, spelled exactly like the enumerators.
 */
#include "data/tafsir/library_book.h"

namespace sq {

QString libraryBookTypeName(LibraryBookType type)
{
    // The switch has no default, so a compiler that warns about unhandled enumerators can point
    // out a new one. A value outside the enum falls through to the null string; the other two
    // functions work the same way.
    switch (type) {
    case LibraryBookType::tafsirBook: return QStringLiteral("tafsirBook");
    case LibraryBookType::placeholder: return QStringLiteral("placeholder");
    }
    return {};
}

QString libraryBookStatusName(LibraryBookStatus status)
{
    switch (status) {
    case LibraryBookStatus::available: return QStringLiteral("available");
    case LibraryBookStatus::comingSoon: return QStringLiteral("comingSoon");
    case LibraryBookStatus::downloadable: return QStringLiteral("downloadable");
    }
    return {};
}

QString librarySourceKindName(LibrarySourceKind kind)
{
    switch (kind) {
    case LibrarySourceKind::asset: return QStringLiteral("asset");
    case LibrarySourceKind::placeholder: return QStringLiteral("placeholder");
    case LibrarySourceKind::download: return QStringLiteral("download");
    }
    return {};
}

} // namespace sq
