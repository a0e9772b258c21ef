#pragma once

// What the packs screen shows of a pack: its detail line (language for translations, author,
// death year, "مشكول", size) and size text, and which catalogue entries are still to download.
// Pure functions; digits as the numerals setting says.

#include "data/library_packs/library_pack_info.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace sq {

// From 1,048,576 bytes up "3.3 م.ب" (one decimal), below it the kibibytes rounded up and
// " ك.ب"; empty for no bytes.
QString libraryPackSizeText(qint64 bytes);
// The parts that apply joined by " · ".
QString libraryPackDetailLine(const LibraryPackInfo& pack);
// The catalogue's entries whose id is not installed, in catalogue order.
QList<LibraryPackInfo> libraryPacksToDownload(const QList<LibraryPackInfo>& catalogue,
                                              const QList<LibraryPackInfo>& installed);

} // namespace sq
