/*
 * Asks the manifest for the page's folio; a null manifest and a page without a folio share one
 * path, so callers need no check.
 */
#include "features/books/book_page_label.h"

#include "core/numerals/numerals.h"
#include "data/book_pack/book_manifest.h"

namespace sq {

QString bookPageLabel(const BookManifest* manifest, int page)
{
    const std::optional<int> folio = manifest ? manifest->folioOf(page) : std::nullopt;
    if (!folio)
        return QStringLiteral("الغلاف");
    return QStringLiteral("ص ") + formatNumerals(QString::number(*folio));
}

} // namespace sq
