#pragma once

// The names of the user's own stores for an account sync engine this program does not have:
// one adapter a store, in a fixed order. An adapter carries no state and no operation; it
// only says which store it stands for (and, for the marks, the shared store it stands over).

#include <QtCore/QString>

#include <memory>
#include <vector>

namespace sq {

class QuranNotesRepository;

class SyncAdapter
{
public:
    virtual ~SyncAdapter() = default;
    // The store's name in the list ("marks", "ayah_bookmarks", …).
    virtual QString storeName() const = 0;
};

namespace sync_detail {

// The stores held as a list in the preference store.
class PrefsListAdapter : public SyncAdapter
{
};

} // namespace sync_detail

// The ayah marks and their notes, over the shared marks store.
class MarksSyncAdapter final : public SyncAdapter
{
public:
    QString storeName() const override;
    QuranNotesRepository& repository() const;
};

class AyahBookmarksSyncAdapter final : public sync_detail::PrefsListAdapter
{
public:
    QString storeName() const override;
};

class PageBookmarksSyncAdapter final : public sync_detail::PrefsListAdapter
{
public:
    QString storeName() const override;
};

class LastReadSyncAdapter final : public SyncAdapter
{
public:
    QString storeName() const override;
};

// The reading plans (the shared plan store).
class KhatmaSyncAdapter final : public SyncAdapter
{
public:
    QString storeName() const override;
};

class KhatmaDaySyncAdapter final : public SyncAdapter
{
public:
    QString storeName() const override;
};

// The user's arrangement of the reciters.
class ReciterArrangementSyncAdapter final : public SyncAdapter
{
public:
    QString storeName() const override;
};

class WordMissedSyncAdapter final : public SyncAdapter
{
public:
    QString storeName() const override;
};

// The exam records (the registered exam store).
class ExamSyncAdapter final : public SyncAdapter
{
public:
    QString storeName() const override;
};

class ExamWeakSyncAdapter final : public SyncAdapter
{
public:
    QString storeName() const override;
};

using SyncAdapterList = std::vector<std::unique_ptr<SyncAdapter>>;

// A new list of the ten adapters: marks, ayah bookmarks, page bookmarks, last read, plans,
// plan days, reciter arrangement, missed words, exams, exam weak points. The shared marks
// store is made first if it is not there, the shared plan store just before the plans.
SyncAdapterList quranSyncAdapters();

} // namespace sq
