#pragma once

// The one search rule over saved pages, shared by the reader's saved-pages sheet and the saved
// pages screen: a page matches when "page surah juz" holds the query.

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace sq {

// What a page's header says, as far as the reader has computed it.
struct SavedPageHeader
{
    QString surahName; // possibly empty
    int juz = 0;       // 0 when unknown
};

using PeekSavedPageHeader = std::function<std::optional<SavedPageHeader>(int page)>;

// The pages whose candidate text ("page surah juz", Western digits; the header parts empty
// for a page without one) holds the trimmed query with its digits made Western, or the
// trimmed query as typed; every page for a blank query. Order kept.
QList<int> filterSavedPages(const QList<int>& pages, const QString& query, const PeekSavedPageHeader& peek);

} // namespace sq
