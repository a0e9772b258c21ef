#include "core/stand_ins/mushaf_services.h"

#include "core/folders/app_folders.h"

#include <QtCore/QDir>

namespace sq {

MushafWordStore MushafWordStore::appSupport()
{
    MushafWordStore store;
    store.m_folder = QDir(AppFolders::appSupport()).filePath(QStringLiteral("mushaf_words"));
    return store;
}

MushafWordRepository::MushafWordRepository(MushafWordStore store)
    : m_store(std::move(store))
{
}

QFuture<std::shared_ptr<const MushafWordAsset>> MushafWordRepository::load()
{
    return QtFuture::makeReadyFuture(std::shared_ptr<const MushafWordAsset>());
}

std::shared_ptr<const MushafWordAsset> MushafWordRepository::loaded() const
{
    return nullptr;
}

QFuture<MushafWordIndexPtr> MushafWordRepository::indexFor(int page, MushafInkMapPtr map)
{
    return load().then([page, map](const std::shared_ptr<const MushafWordAsset>& asset) {
        return asset && map ? MushafWordIndex::join(asset->page(page), map) : MushafWordIndexPtr();
    });
}

void MushafWordRepository::noteNewerAsset()
{
    ++m_revision;
    emit revisionChanged();
}

MushafWordUpdates::MushafWordUpdates(MushafWordRepository& repository, MushafWordStore store, QUrl base, Clock& clock)
    : m_repository(repository)
    , m_store(std::move(store))
    , m_base(std::move(base))
    , m_clock(clock)
{
}

QFuture<void> MushafWordUpdates::check()
{
    return QtFuture::makeReadyFuture();
}

MushafExportService::MushafExportService(LibyanMushafGeometryRepository&, MushafInkRepository&, QuranRepository&) {}

LibraryRepository::LibraryRepository(std::unique_ptr<LibraryJsonDataSource> source)
    : m_source(std::move(source))
{
}

} // namespace sq
