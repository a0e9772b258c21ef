#pragma once

// The stand-in for the library repository the root view's binding registers lazily; the work
// that builds it replaces it, registered under the same type.

#include <memory>
#include <optional>

namespace sq {

class LibraryJsonDataSource
{
};

// What the search reads of a library book: its type, status, titles and author.
enum class LibraryBookType { tafsirBook, placeholder };
enum class LibraryBookStatus { available, downloadable, comingSoon };

struct LibraryBook
{
    QString id;
    LibraryBookType type = LibraryBookType::tafsirBook;
    LibraryBookStatus status = LibraryBookStatus::available;
    QString titleAr;
    QString subtitleAr; // empty when absent
    std::optional<QString> authorAr;
};

struct LibraryIndex
{
    QList<LibraryBook> books;
};

// The library: its index has no book yet.
class LibraryRepository
{
public:
    explicit LibraryRepository(std::unique_ptr<LibraryJsonDataSource> source);

    // The shared library index; empty.
    QFuture<LibraryIndex> getIndex() const;

private:
    std::unique_ptr<LibraryJsonDataSource> m_source;
};

} // namespace sq
