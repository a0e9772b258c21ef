/*
 * Remembers the place last reported by the screen and, once that has closed, turns the mushaf
 * reader to it. The calls run in one direction: notePlace any number of times, then screenClosed,
 * then a region lookup, a possible page turn and finish. The object deletes itself at the end, so
 * its creator must not delete it or use it after that.
 */
#include "features/library/tafsir_under_ayahs_opener.h"

#include "core/async/when_finished.h"
#include "core/registry/service_registry.h"
#include "features/quran/controller/quran_controller.h"

#include <QtCore/QPointer>

namespace sq {

// For an ayah that starts on page 50 and runs on to 51, a reader on 50 or 51 stays where it is,
// and one on 52 is sent to 50.
std::optional<int> tafsirUnderReturnPage(const LibyanAyahRegion& region, int currentPage)
{
    const int start = region.startPage();
    if (currentPage == start)
        return std::nullopt;
    for (const LibyanPageRegion& part : region.regions) {
        if (part.page == currentPage)
            return std::nullopt;
    }
    return start;
}

TafsirUnderAyahsOpener::TafsirUnderAyahsOpener(ControllerLookup controller, QObject* parent)
    : QObject(parent)
    , m_controller(std::move(controller))
{
    // The default is a lookup, not a controller: it runs when the screen closes, so it finds
    // whatever is registered by then.
    if (!m_controller)
        m_controller = [] { return ServiceRegistry::global().tryFind<QuranController>(); };
}

void TafsirUnderAyahsOpener::notePlace(int surah, int ayah)
{
    // After closing, the place is already being used for the page turn, so late reports are
    // dropped.
    if (!m_closed)
        m_place = TafsirUnderPlace{surah, ayah};
}

void TafsirUnderAyahsOpener::screenClosed()
{
    if (m_closed)
        return;
    m_closed = true;
    QuranController* controller = m_place ? m_controller() : nullptr;
    if (!controller) {
        finish();
        return;
    }
    // The region arrives later and the controller may be gone by then, hence the QPointer. A
    // lookup that fails or finds nothing turns no page but still reaches finish, so the opener
    // does not linger.
    whenFinished(this, controller->ayahRegion(m_place->surah, m_place->ayah),
                 [reader = QPointer<QuranController>(controller)](TafsirUnderAyahsOpener& self,
                                                                  QFuture<std::optional<LibyanAyahRegion>> found) {
                     std::optional<LibyanAyahRegion> region;
                     try {
                         if (found.resultCount())
                             region = found.result();
                     } catch (...) {
                     }
                     if (reader && region) {
                         if (const std::optional<int> page = tafsirUnderReturnPage(*region, reader->currentPage()))
                             reader->navigateToPage(*page);
                     }
                     self.finish();
                 });
}

void TafsirUnderAyahsOpener::finish()
{
    // Signalled before the deletion is scheduled, so directly connected listeners can still read
    // the last place.
    emit finished();
    deleteLater();
}

} // namespace sq
