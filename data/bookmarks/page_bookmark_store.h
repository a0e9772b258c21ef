#pragma once

// The door of the saved-pages room: PageBookmarkStore, the one owner of the user's saved
// mushaf pages.

#include "core/platform/error.h"

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QStringList>

#include <functional>
#include <memory>

namespace sq {

class PreferenceStore;

SQ_DECLARE_ERROR(PageBookmarkError);

// The saved pages, stored under "libyan_mushaf_bookmarked_pages" as decimal texts. Read,
// the list holds integers only (other entries are dropped), ascending, duplicates kept;
// every write stores the whole list as decimal texts in ascending numeric order. Each change
// is one read-modify-write done at once on the ready store, so changes asked together (or
// before the store is open) all apply, in the order asked, and none loses another's. The
// revision moves after every change that altered the list. UI thread only.
class PageBookmarkStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    static constexpr auto kKey = "libyan_mushaf_bookmarked_pages";

    // The preference store the list lives in.
    using StoreLookup = std::function<QFuture<PreferenceStore*>()>;

    // Over the process-wide preferences.
    explicit PageBookmarkStore(QObject* parent = nullptr);
    explicit PageBookmarkStore(StoreLookup store, QObject* parent = nullptr);

    // The process-wide store, created on first use.
    static PageBookmarkStore& shared();
    // Replaces the process-wide store (null: a new one over the preferences on next use).
    static void installSharedForTesting(std::unique_ptr<PageBookmarkStore> store);

    // The integers among the texts, ascending, duplicates kept.
    static QList<int> pagesFromTexts(const QStringList& texts);
    // The pages as decimal texts, ascending.
    static QStringList textsFromPages(QList<int> pages);

    int revision() const { return m_revision; }

    // The saved pages. Every future fails with PageBookmarkError when no store can be had.
    QFuture<QList<int>> pages();
    QFuture<bool> contains(int page);
    // Removes the page when saved, else adds it; true when it is saved afterwards.
    QFuture<bool> toggle(int page);
    // Adds the page unless it is saved already (then nothing is written).
    QFuture<void> mark(int page);
    // Drops every entry equal to the page.
    QFuture<void> remove(int page);

signals:
    void revisionChanged();

private:
    // Runs change(pages) on the ready store; writes and moves the revision when it altered
    // the list. Gives what change returned.
    template <class R>
    QFuture<R> change(std::function<R(QList<int>&)> change);

    StoreLookup m_store;
    int m_revision = 0;
};

} // namespace sq
