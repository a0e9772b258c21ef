/*
 * Gives each adapter its fixed name and builds the list that owns them. Names and positions are
 * compared literally in the test, so a change to either has to be made there too.
 */
#include "features/support/sync/sync_adapters.h"

#include "data/khatma/khatma_repository.h"
#include "data/quran_notes/quran_notes_repository.h"

namespace sq {

using namespace Qt::Literals::StringLiterals;

QString MarksSyncAdapter::storeName() const
{
    return u"marks"_s;
}

QuranNotesRepository& MarksSyncAdapter::repository() const
{
    // Looked up on each call, not kept, so the adapter stays without state and copies of it in two
    // lists lead to the same store.
    return QuranNotesRepository::shared();
}

QString AyahBookmarksSyncAdapter::storeName() const
{
    return u"ayah_bookmarks"_s;
}

QString PageBookmarksSyncAdapter::storeName() const
{
    return u"page_bookmarks"_s;
}

QString LastReadSyncAdapter::storeName() const
{
    return u"last_read"_s;
}

QString KhatmaSyncAdapter::storeName() const
{
    return u"khatma"_s;
}

QString KhatmaDaySyncAdapter::storeName() const
{
    return u"khatma_days"_s;
}

QString ReciterArrangementSyncAdapter::storeName() const
{
    return u"reciter_arrangement"_s;
}

QString WordMissedSyncAdapter::storeName() const
{
    return u"words_missed"_s;
}

QString ExamSyncAdapter::storeName() const
{
    return u"exams"_s;
}

QString ExamWeakSyncAdapter::storeName() const
{
    return u"exam_weak_points"_s;
}

SyncAdapterList quranSyncAdapters()
{
    // Called for its effect alone: constructing a MarksSyncAdapter does not touch the store.
    QuranNotesRepository::shared();
    SyncAdapterList list;
    list.push_back(std::make_unique<MarksSyncAdapter>());
    list.push_back(std::make_unique<AyahBookmarksSyncAdapter>());
    list.push_back(std::make_unique<PageBookmarksSyncAdapter>());
    list.push_back(std::make_unique<LastReadSyncAdapter>());
    // Likewise only makes the store; KhatmaSyncAdapter has no accessor that would do so later.
    KhatmaRepository::shared();
    list.push_back(std::make_unique<KhatmaSyncAdapter>());
    list.push_back(std::make_unique<KhatmaDaySyncAdapter>());
    list.push_back(std::make_unique<ReciterArrangementSyncAdapter>());
    list.push_back(std::make_unique<WordMissedSyncAdapter>());
    list.push_back(std::make_unique<ExamSyncAdapter>());
    list.push_back(std::make_unique<ExamWeakSyncAdapter>());
    return list;
}

} // namespace sq
