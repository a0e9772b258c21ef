#include "features/quran/word_study/study_content.h"

#include "core/arabic_text/study_text_cleaner.h"
#include "core/registry/service_registry.h"

namespace sq {

size_t qHash(const WordReadingKey& key, size_t seed) noexcept
{
    return qHashMulti(seed, key.surah, key.ayah, key.word);
}

namespace {

class IdleRasmBookInk final : public RasmBookInk
{
public:
    QFuture<void> warm(const QList<std::shared_ptr<const RasmRule>>&) override
    {
        QPromise<void> promise;
        promise.start();
        promise.finish();
        return promise.future();
    }
};

} // namespace

void ensureStudyContentStandIns()
{
    ServiceRegistry& r = ServiceRegistry::global();
    r.lazyPut<RasmBookInk>([] { return std::make_unique<IdleRasmBookInk>(); });
}

} // namespace sq
