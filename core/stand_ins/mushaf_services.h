#pragma once

// Stand-ins for the services the root view's binding registers lazily: the word repository
// (whose load answers no asset; the asset and its index are data/mushaf_words') and its
// updates, the export service and the library repository. Each is replaced by the work that
// builds it, registered under the same type.

#include "core/async/clock.h"
#include "data/mushaf_words/mushaf_word_asset.h"
#include "data/mushaf_words/mushaf_word_index.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <memory>

namespace sq {

class LibyanMushafGeometryRepository;
class MushafInkRepository;
class QuranRepository;

// The installed word assets in the application-support folder ("mushaf_words").
class MushafWordStore
{
public:
    static MushafWordStore appSupport();
    QString folder() const { return m_folder; }

private:
    QString m_folder;
};

// The ink repository's side of the word data: the revision, which grows by one each time a
// newer word asset replaces the loaded one, and the asset's load. The stand-in loads nothing.
class MushafWordRepository : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    explicit MushafWordRepository(MushafWordStore store);
    const MushafWordStore& store() const { return m_store; }

    int revision() const { return m_revision; }
    virtual ~MushafWordRepository() = default;
    // The word asset, shared by all callers; none when it cannot be read.
    virtual QFuture<std::shared_ptr<const MushafWordAsset>> load();
    // The asset once its load has finished; null before (and when there is none).
    virtual std::shared_ptr<const MushafWordAsset> loaded() const;
    // The page's words joined with the ink map; null when either is missing or they disagree.
    virtual QFuture<MushafWordIndexPtr> indexFor(int page, MushafInkMapPtr map);
    // A newer word asset has replaced the loaded one.
    void noteNewerAsset();

signals:
    void revisionChanged();

private:
    MushafWordStore m_store;
    int m_revision = 0;
};

// Checks the content service for a newer word build and installs it.
class MushafWordUpdates
{
public:
    MushafWordUpdates(MushafWordRepository& repository, MushafWordStore store, QUrl base, Clock& clock);
    QFuture<void> check();

private:
    MushafWordRepository& m_repository;
    MushafWordStore m_store;
    QUrl m_base;
    Clock& m_clock;
};

class MushafExportService
{
public:
    MushafExportService(LibyanMushafGeometryRepository& geometry, MushafInkRepository& ink, QuranRepository& quran);
};

class LibraryJsonDataSource
{
};

class LibraryRepository
{
public:
    explicit LibraryRepository(std::unique_ptr<LibraryJsonDataSource> source);

private:
    std::unique_ptr<LibraryJsonDataSource> m_source;
};

} // namespace sq
