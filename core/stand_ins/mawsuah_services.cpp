/*
 * Holds the fixed list of collection folders and a shared repository whose index is a null pointer
 * in a finished future; callers must test the pointer before reading sections.
 */
#include "core/stand_ins/mawsuah_services.h"

namespace sq {

const QList<MawsuahCollection>& MawsuahCollection::all()
{
    // The order matters to anyone indexing the list: the thematic collection is at 0, and
    // "nuzha_l1" to "nuzha_l4" are at 1 to 4.
    static const QList<MawsuahCollection> collections{
        {QStringLiteral("assets/data/library/mawsuah")},
        {QStringLiteral("assets/data/library/books/nuzha_l1")},
        {QStringLiteral("assets/data/library/books/nuzha_l2")},
        {QStringLiteral("assets/data/library/books/nuzha_l3")},
        {QStringLiteral("assets/data/library/books/nuzha_l4")},
    };
    return collections;
}

MawsuahRepository& MawsuahRepository::instance()
{
    static MawsuahRepository repository;
    return repository;
}

QFuture<std::shared_ptr<const MawsuahIndex>> MawsuahRepository::index()
{
    return QtFuture::makeReadyFuture(std::shared_ptr<const MawsuahIndex>());
}

} // namespace sq
