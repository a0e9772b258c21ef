#pragma once

// A library book as the views read it: a map with the index's own key names ("id", "type",
// "status", "title_ar", "sort_order"...), and back.

#include "data/tafsir/library_book.h"

#include <QtCore/QList>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>

#include <optional>

namespace sq {

QVariantMap libraryBookValue(const LibraryBook& book);
QVariantList libraryBookValues(const QList<LibraryBook>& books);
// None when the map names no id.
std::optional<LibraryBook> libraryBookFromValue(const QVariantMap& value);

} // namespace sq
