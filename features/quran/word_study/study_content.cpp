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

class AbsentWordInfoPack final : public WordInfoPack
{
public:
    WordInfoPackState state() const override { return {}; }
    QFuture<bool> download() override { return readyStudyFuture(false); }
    QFuture<bool> isInstalled() override { return readyStudyFuture(false); }
    QFuture<std::optional<WordInfo>> word(int, int, int) override
    {
        return readyStudyFuture(std::optional<WordInfo>{});
    }
};

} // namespace

void ensureStudyContentStandIns()
{
    ServiceRegistry& r = ServiceRegistry::global();
    r.lazyPut<RasmBookInk>([] { return std::make_unique<IdleRasmBookInk>(); });
    r.lazyPut<WordInfoPack>([] { return std::make_unique<AbsentWordInfoPack>(); });
}

} // namespace sq
