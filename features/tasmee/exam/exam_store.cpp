/*
 * Looks the store up in the global registry, where a registration already present is left alone,
 * and otherwise registers a factory whose folder future is already finished.
 */
#include "features/tasmee/exam/exam_store.h"

#include "core/async/ready_future.h"
#include "core/folders/app_folders.h"
#include "core/registry/service_registry.h"

namespace sq {

ExamStore::ExamStore(QFuture<QString> folder)
    : m_folder(std::move(folder))
    , m_writeChain(QtFuture::makeReadyFuture())
{
}

ExamStore& ExamStore::instance()
{
    ServiceRegistry& registry = ServiceRegistry::global();
    if (!registry.isRegistered<ExamStore>()) {
        registry.lazyPut<ExamStore>([] {
            // Plain new, since std::make_unique could not reach the private constructor.
            return std::unique_ptr<ExamStore>(new ExamStore(readyFuture(AppFolders::documents() + QStringLiteral("/exam"))));
        });
    }
    return registry.find<ExamStore>();
}

} // namespace sq
