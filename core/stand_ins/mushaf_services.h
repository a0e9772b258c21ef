#pragma once

// Stand-ins for the services the root view's binding registers lazily: the word repository
// and its updates, the export service and the library repository. Each
// is replaced by the work that builds it, registered under the same type.

#include "core/async/clock.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <memory>

namespace sq {

class LibyanMushafGeometryRepository;
class MushafInkRepository;
class QuranRepository;
struct MushafPageInkMap;

// The installed word assets in the application-support folder ("mushaf_words").
class MushafWordStore
{
public:
    static MushafWordStore appSupport();
    QString folder() const { return m_folder; }

private:
    QString m_folder;
};

// One page's words. The stand-in has none.
struct MushafPageWords
{
};

// The word asset. The stand-in has no page's words.
class MushafWordAsset
{
public:
    virtual ~MushafWordAsset() = default;
    virtual std::shared_ptr<const MushafPageWords> page(int page) const;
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
    // The word asset, shared by all callers; none when it cannot be read.
    virtual QFuture<std::shared_ptr<const MushafWordAsset>> load();
    // A newer word asset has replaced the loaded one.
    void noteNewerAsset();

signals:
    void revisionChanged();

private:
    MushafWordStore m_store;
    int m_revision = 0;
};

// A copy of the ink map whose contours take their kind, line and owner from the words, or
// none when the words do not match the map. The stand-in has no words to match.
std::shared_ptr<const MushafPageInkMap> inkOwnedByWords(const MushafPageWords& words, const MushafPageInkMap& map);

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
