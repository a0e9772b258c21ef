/*
 * Routes a menu id to one of the reader's ports, or to a signal where the view can do the work
 * instead. Two ids are handled here and return early; the others are run between stopping and
 * restarting the bars' auto-hide. The tafsir command is asynchronous: it asks for a place, then
 * opens in a callback and completes the future it returned.
 */
#include "features/quran/reader/reader_menu_commands.h"

#include "core/async/when_finished.h"
#include "core/platform/debug_log.h"
#include "core/platform/error.h"

#include <QtCore/QPromise>

#include <algorithm>
#include <memory>

namespace sq {

ReaderMenuCommands::ReaderMenuCommands(Ports ports, QObject* parent)
    : QObject(parent)
    , m_ports(std::move(ports))
{
}

void ReaderMenuCommands::runMenuAction(const QString& id)
{
    if (!isMounted())
        return;
    if (id == u"overview") {
        if (m_ports.setOverview)
            m_ports.setOverview(true);
        return;
    }
    if (id == u"tafsir_under_ayahs") {
        openTafsirUnderAyahs();
        return;
    }
    // The bars stay while the command runs; their 30 s start again after it.
    if (m_ports.cancelAutoHide)
        m_ports.cancelAutoHide();
    if (m_ports.runMenuActions)
        m_ports.runMenuActions(id);
    else
        emit menuActionRequested(id);
    // Asked again because the command may have closed the screen, and the timer must not start for
    // a screen that is gone.
    if (isMounted() && m_ports.startAutoHide)
        m_ports.startAutoHide();
}

void ReaderMenuCommands::reciteHere()
{
    if (isMounted() && m_ports.reciteHere)
        m_ports.reciteHere();
}

QFuture<void> ReaderMenuCommands::openTafsirUnderAyahs()
{
    if (!isMounted())
        return QtFuture::makeReadyFuture();
    if (m_ports.pauseAutoScroll)
        m_ports.pauseAutoScroll();
    const int page = m_ports.currentPage ? m_ports.currentPage() : 1;
    using Place = std::optional<std::pair<int, int>>;
    QFuture<Place> asked;
    try {
        asked = m_ports.tafsirPlaceOnPage ? m_ports.tafsirPlaceOnPage(page) : QtFuture::makeReadyFuture(Place());
    } catch (...) {
        // A port that throws at once is turned into a failed future, so both kinds of failure
        // reach the same callback.
        asked = QtFuture::makeExceptionalFuture<Place>(std::current_exception());
    }
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    whenFinished(this, asked, [done](ReaderMenuCommands& self, QFuture<Place> answered) {
        Place place;
        try {
            // A future that ended without a result has none to read, so it counts as no place.
            place = answered.resultCount() ? answered.result() : std::nullopt;
        } catch (...) {
            debugLog(QStringLiteral("[MushafReader] "),
                     QStringLiteral("tafsir place: %1").arg(exceptionText(std::current_exception())));
        }
        // The screen may have gone while the place was looked up; then nothing opens.
        if (self.isMounted()) {
            // Each number is raised to at least 1 by itself: (0, 5) opens at 1, 5.
            const int surah = place ? std::max(place->first, 1) : 1;
            const int ayah = place ? std::max(place->second, 1) : 1;
            if (self.m_ports.openTafsirUnderAyahs)
                self.m_ports.openTafsirUnderAyahs(surah, ayah);
            else
                emit self.tafsirUnderAyahsRequested(surah, ayah);
        }
        // Finished on both paths, so a caller waiting on the future is released even when nothing
        // was opened.
        done->finish();
    });
    return done->future();
}

} // namespace sq
