#pragma once

// The services the printed words stand on, as one port: the ayah geometry, the page ink maps
// and their worker pool, and the word repository. The default port asks the service registry
// (a service counts only while it is registered); tests install their own.

#include "data/mushaf_words/mushaf_word_repository.h"
#include "data/mushaf_geometry/libyan_mushaf_map.h"
#include "data/mushaf_words/mushaf_word_index.h"
#include "packages/mushaf_share/ink_map.h"

#include <QtCore/QFuture>
#include <QtCore/QList>

#include <optional>

namespace sq {

class PrintedServices
{
public:
    virtual ~PrintedServices() = default;

    // The installed port, else the registry's.
    static PrintedServices& current();
    // Null puts the registry's port back.
    static void installForTesting(PrintedServices* services);

    // Null while the word repository is not registered.
    virtual MushafWordRepository* words() = 0;
    virtual bool hasGeometry() = 0;
    virtual bool hasInk() = 0;
    // Workers in the ink pool; only asked while hasInk().
    virtual int inkPoolSize() = 0;

    virtual QFuture<std::optional<LibyanAyahRegion>> ayahRegion(int surah, int ayah) = 0;
    virtual QFuture<QList<LibyanAyahRegion>> ayahsOnPage(int page) = 0;
    virtual QFuture<MushafInkMapPtr> inkMap(int page, const QList<LibyanAyahRegion>& regions, bool urgent) = 0;
    // Moves the page's waiting ink build to the urgent queue.
    virtual void promoteInk(int page) = 0;
    // Starts the ink workers; finishes when they are ready.
    virtual QFuture<void> warmInk() = 0;
};

} // namespace sq
