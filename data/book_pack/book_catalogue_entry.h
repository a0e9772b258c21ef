#pragma once

// The printed book's catalogue entry, as the content service serves it at
// "/books/reviv_alghamr.catalogue.json" and as it is packaged beside the app: the pack's size,
// digest and download addresses. Any key of the wrong type, a missing required key or another
// book's id makes the whole entry unusable.

#include <QtCore/QByteArrayView>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace sq {

struct BookCatalogueEntry
{
    QString id;
    QString title;
    qint64 bytes = 0;     // 0 when the entry gives none
    QString sha256;       // lower-case hexadecimal
    QStringList urls;     // tried in this order
    bool sample = false;  // a generated sample pack, not a real book

    // None unless the text is a JSON object of the key table whose id is `expectedId`.
    static std::optional<BookCatalogueEntry> parse(QByteArrayView json, const QString& expectedId);
};

} // namespace sq
