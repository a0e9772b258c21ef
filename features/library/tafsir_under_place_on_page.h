#pragma once

// The place the reader's menu opens the tafsir under the ayahs at for a printed page: the
// remembered place when it lies on the page, the remembered place (or none) for a page with
// no ayahs, else the page's first ayah in mushaf order. None without a reader controller.

#include "features/library/tafsir_under_ayahs_memory.h"

#include <QtCore/QFuture>

#include <optional>

namespace sq {

class QuranController;

// The registered controller's page.
QFuture<std::optional<TafsirUnderPlace>> tafsirUnderPlaceOnPage(int page);
// A given controller (null: none) and the store of the remembered place.
QFuture<std::optional<TafsirUnderPlace>> tafsirUnderPlaceOnPage(QuranController* controller, int page,
                                                                 const TafsirUnderAyahsMemory::StoreLookup& store = {});

} // namespace sq
