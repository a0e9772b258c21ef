#pragma once

#include <QtCore/QString>

namespace sq {

struct BookManifest;

// "ص" and the page's folio in the chosen digits, or "الغلاف" for a page printing none (and
// without a manifest).
QString bookPageLabel(const BookManifest* manifest, int page);

} // namespace sq
