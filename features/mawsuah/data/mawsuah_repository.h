#pragma once

// The one way into a collection: one repository per folder for the life of the process, over
// its data source. No call fails: a failure of the reader is null or an empty list. A failed
// index load marks the collection failed for good, after which nothing is read again; a
// failed article or ayah lookup does not. UI thread.

#include "features/mawsuah/data/mawsuah_data_source.h"

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>
#include <optional>

namespace sq {

class MawsuahRepository
{
public:
    static constexpr char kEncyclopediaDir[] = "assets/data/library/mawsuah";

    // The encyclopedia's repository.
    static MawsuahRepository& instance();
    // instance() for the encyclopedia's folder, else the folder's own repository, made on
    // first use and kept: the same object for every call with the same path.
    static MawsuahRepository& forDir(const QString& dir);

    const QString& dir() const { return m_source.dir(); }
    bool failed() const { return m_failed; }

    QFuture<std::shared_ptr<const MawsuahIndex>> index();
    QFuture<std::shared_ptr<const MawsuahArticle>> article(int topicId);
    // The hits of an ayah of the edition's own (Qalun) numbering: the hits of each Hafs ayah
    // it covers, main one first, each hit once where it first occurs; empty on any failure.
    QFuture<QList<MawsuahAyahHit>> topicsForQaloonAyah(int surah, int ayah);
    // The Qalun ayah a citation (Hafs numbering) points to, or none.
    static std::optional<int> qaloonAyahForCitation(int surah, int hafsAyah);

    MawsuahRepository(const MawsuahRepository&) = delete;
    MawsuahRepository& operator=(const MawsuahRepository&) = delete;

private:
    explicit MawsuahRepository(QString dir);

    MawsuahDataSource m_source;
    bool m_failed = false;
};

} // namespace sq
