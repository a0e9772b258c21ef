#pragma once

// Stand-in for the tafsir room's place of the tafsir under the ayahs: no place is remembered
// yet, so the place on a page is the page's first ayah. The screen itself is a placeholder
// that the reader's view pushes. The tafsir room replaces this file.

#include <QtCore/QFuture>

#include <optional>
#include <utility>

namespace sq {

class QuranController;

// (surah, ayah): the page's first ayah in mushaf order; none without a controller or on a
// page without ayahs (a failed read counts as none).
QFuture<std::optional<std::pair<int, int>>> tafsirUnderPlaceOnPage(QuranController* controller, int page);

} // namespace sq
