/*
 * Reads and changes the stored list of saved pages without keeping a copy: each question goes back
 * to the preference store. toggle(), mark() and remove() only describe an edit of a page list and
 * leave reading, sorting, comparing, writing and signalling to change(). A missing store surfaces
 * as a failed future.
 */
#include "data/bookmarks/page_bookmark_store.h"

#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"

#include <QtCore/QCoreApplication>

#include <algorithm>

namespace sq {

namespace {

std::unique_ptr<PageBookmarkStore>& sharedSlot()
{
    static std::unique_ptr<PageBookmarkStore> slot;
    return slot;
}

QString key()
{
    return QString::fromLatin1(PageBookmarkStore::kKey);
}

PreferenceStore& requireStore(PreferenceStore* store)
{
    if (!store)
        throw PageBookmarkError(QStringLiteral("saved pages: no preference store"));
    return *store;
}

} // namespace

PageBookmarkStore::PageBookmarkStore(QObject* parent)
    : PageBookmarkStore(&Preferences::ready, parent)
{
}

PageBookmarkStore::PageBookmarkStore(StoreLookup store, QObject* parent)
    : QObject(parent)
    , m_store(std::move(store))
{
}

PageBookmarkStore& PageBookmarkStore::shared()
{
    auto& slot = sharedSlot();
    if (!slot)
        slot = std::make_unique<PageBookmarkStore>();
    return *slot;
}

void PageBookmarkStore::installSharedForTesting(std::unique_ptr<PageBookmarkStore> store)
{
    sharedSlot() = std::move(store);
}

QList<int> PageBookmarkStore::pagesFromTexts(const QStringList& texts)
{
    QList<int> pages;
    pages.reserve(texts.size());
    for (const QString& text : texts) {
        bool ok = false;
        // " 12 " gives 12, while "x", "2.5" or a number too large for an int leaves ok false and
        // the entry is dropped.
        const int page = text.trimmed().toInt(&ok, 10);
        if (ok)
            pages << page;
    }
    std::sort(pages.begin(), pages.end());
    return pages;
}

QStringList PageBookmarkStore::textsFromPages(QList<int> pages)
{
    std::sort(pages.begin(), pages.end());
    QStringList texts;
    texts.reserve(pages.size());
    for (int page : pages)
        texts << QString::number(page);
    return texts;
}

// The template can be defined here, outside the header, because it is private and used only in
// this file, for bool and void.
template <class R>
QFuture<R> PageBookmarkStore::change(std::function<R(QList<int>&)> change)
{
    // The whole read-modify-write runs in one continuation on this thread, so no other
    // change can come between its read and its write.
    return m_store().then(this, [this, change = std::move(change)](PreferenceStore* found) -> R {
        PreferenceStore& store = requireStore(found);
        const QList<int> before = pagesFromTexts(store.getStringList(key()).value_or(QStringList()));
        // The copy is what the comparison in finish() rests on. Both lists hold parsed pages, so
        // with "9", "x", "2" stored, mark(9) finds [2, 9] on both sides and writes nothing; "x"
        // goes only with the next real change.
        QList<int> after = before;
        auto finish = [&] {
            // The sort must come before the comparison and the write, as edits append at the end:
            // adding 5 to [2, 9] gives [2, 9, 5], stored as 2, 5, 9.
            std::sort(after.begin(), after.end());
            if (after == before)
                return;
            store.setStringList(key(), textsFromPages(after));
            ++m_revision;
            emit revisionChanged();
        };
        // A void result cannot be held in a variable, and the other branch must hold its result
        // while finish() writes.
        if constexpr (std::is_void_v<R>) {
            change(after);
            finish();
        } else {
            R result = change(after);
            finish();
            return result;
        }
    });
}

QFuture<QList<int>> PageBookmarkStore::pages()
{
    return m_store().then(this, [](PreferenceStore* found) {
        return pagesFromTexts(requireStore(found).getStringList(key()).value_or(QStringList()));
    });
}

QFuture<bool> PageBookmarkStore::contains(int page)
{
    // When pages() fails, this continuation is skipped and the failure passes on to the returned
    // future.
    return pages().then(this, [page](const QList<int>& pages) { return pages.contains(page); });
}

QFuture<bool> PageBookmarkStore::toggle(int page)
{
    return change<bool>([page](QList<int>& pages) {
        // Removes duplicates too: with [4, 4] stored, toggling 4 leaves none and answers false, so
        // the answer matches the list.
        if (pages.removeAll(page) > 0)
            return false;
        pages << page;
        return true;
    });
}

QFuture<void> PageBookmarkStore::mark(int page)
{
    return change<void>([page](QList<int>& pages) {
        if (!pages.contains(page))
            pages << page;
    });
}

QFuture<void> PageBookmarkStore::remove(int page)
{
    return change<void>([page](QList<int>& pages) { pages.removeAll(page); });
}

} // namespace sq
