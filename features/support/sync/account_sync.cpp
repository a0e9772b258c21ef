/*
 * Runs on the caller's thread; the marks call finds the store quranSyncAdapters() has already
 * made, while the other two are first asked for here.
 */
#include "features/support/sync/account_sync.h"

#include "data/quran_notes/quran_notes_repository.h"
#include "features/quran_audio/arrangement/reciter_arrangement.h"
#include "features/support/sync/sync_adapters.h"
#include "features/tasmee/exam/exam_store.h"

namespace sq {

QFuture<void> startAccountSync()
{
    quranSyncAdapters();
    QuranNotesRepository::shared();
    ReciterArrangement::instance();
    ExamStore::instance();
    return QtFuture::makeReadyFuture();
}

} // namespace sq
