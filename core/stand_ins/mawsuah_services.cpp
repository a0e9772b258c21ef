#include "core/stand_ins/mawsuah_services.h"

namespace sq {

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
