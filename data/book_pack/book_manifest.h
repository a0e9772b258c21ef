#pragma once

// The manifest of an installed printed book ("manifest.json" of the pack): what the book is,
// its page proportions, its text file and one entry per page with the page's folio (the number
// printed on it, when any), its art file and that file's digest.

#include "core/platform/error.h"

#include <QtCore/QByteArrayView>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>

#include <optional>

namespace sq {

// A manifest that is no book pack of the version we read: "not a book pack", "book pack
// format N", "a book without pages". A key of the wrong type is a JsonFormatError instead.
SQ_DECLARE_ERROR(BookManifestError);

struct BookPageInfo
{
    int page = 0;              // 1 is the cover; every page of the book counts
    std::optional<int> folio;  // the printed number; none on unnumbered pages
    QString file;              // path in the pack, "/" separated
    QString sha256;            // lower-case hexadecimal
};

struct BookManifest
{
    static constexpr double kDefaultPageWidth = 481.89;
    static constexpr double kDefaultPageHeight = 680.315;

    QString id;
    QString title;
    QString author;
    bool sample = false; // a generated sample pack (no author, our own card texts)
    double pageWidth = kDefaultPageWidth;
    double pageHeight = kDefaultPageHeight;
    QString textFile;
    QString textSha256;
    QList<BookPageInfo> pages; // by page, ascending

    // Throws BookManifestError or JsonFormatError.
    static BookManifest parse(QByteArrayView json);

    const BookPageInfo* info(int page) const;
    std::optional<int> folioOf(int page) const;
    std::optional<int> pageOfFolio(int folio) const;
    int firstPage() const { return pages.isEmpty() ? 1 : pages.first().page; }
    int lastPage() const { return pages.isEmpty() ? 1 : pages.last().page; }
    // The smallest and largest folio printed anywhere; none without folios.
    std::optional<int> firstFolio() const;
    std::optional<int> lastFolio() const;
    // Path to expected digest: every page file in page order, then the text file when the
    // manifest gives its digest (a text file without one is neither required nor checked).
    QList<QPair<QString, QString>> files() const;
};

} // namespace sq
