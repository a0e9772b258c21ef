#pragma once

// Stand-ins for the services the root view's binding registers lazily: the word repository
// and its updates, the ink repository, the export service and the library repository. Each
// is replaced by the work that builds it, registered under the same type.

#include "core/async/clock.h"

#include <QtCore/QFuture>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <memory>

namespace sq {

class LibyanMushafGeometryRepository;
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

class MushafWordRepository
{
public:
    explicit MushafWordRepository(MushafWordStore store);
    const MushafWordStore& store() const { return m_store; }

private:
    MushafWordStore m_store;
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

class MushafInkRepository
{
public:
    explicit MushafInkRepository(MushafWordRepository& words);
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
