/*
 * Runs the reader's full-page frame from start() to tearDown(). start() builds the controller from
 * the current setting, subscribes to setting and art changes and defers the art warm-up;
 * tearDown(), which the destructor also runs, cancels these and drops the controller. In between,
 * here() decides from the placement table whether the visible page has a frame, and nudge() passes
 * a step on only when it does. The functions in the ports may be empty, so each is tested before
 * it is called.
 */
#include "features/quran/reader/reader_full_page.h"

#include "core/settings/settings_controller.h"
#include "features/quran/view/widgets/mushaf/sdq_full_page_art.h"
#include "features/quran/view/widgets/mushaf/sdq_full_page_controller.h"

namespace sq {

ReaderFullPage::ReaderFullPage(Ports ports, Clock& clock, QObject* parent)
    : QObject(parent)
    , m_ports(std::move(ports))
    , m_clock(clock)
{
}

ReaderFullPage::~ReaderFullPage()
{
    tearDown();
}

SdqFullPageArt& ReaderFullPage::art() const
{
    return m_ports.art ? *m_ports.art : SdqFullPageArt::instance();
}

void ReaderFullPage::start()
{
    SettingsController* s = m_ports.settings ? m_ports.settings() : nullptr;
    m_controller = std::make_unique<SdqFullPageController>(s && s->readerFullPageFrame(),
                                                           m_ports.ticks ? m_ports.ticks() : nullptr, m_clock);
    if (s) {
        m_subscriptions << connect(s, &SettingsController::readerFullPageFrameChanged, this, [this, s] {
            if (!m_controller || (m_ports.mounted && !m_ports.mounted()))
                return;
            if (s->readerFullPageFrame())
                art().warm();
            m_controller->setAlways(s->readerFullPageFrame());
        });
    }
    m_subscriptions << connect(&art(), &SdqFullPageArt::revisionChanged, this, &ReaderFullPage::tableArrived);
    art().data();
    // tearDown() raises the count too, so a callback still waiting in afterFrame with 1 finds 2
    // and arms no timer. Once the timer is armed, its cancel() does that work.
    const quint64 generation = ++m_generation;
    const auto warmLater = [this, generation] {
        if (generation != m_generation)
            return;
        m_warmTimer = m_clock.singleShot(kWarmMs, this, [this] {
            if (!m_ports.mounted || m_ports.mounted())
                art().warm();
        });
    };
    if (m_ports.afterFrame)
        m_ports.afterFrame(warmLater);
    else
        warmLater();
}

void ReaderFullPage::tearDown()
{
    ++m_generation;
    m_warmTimer.cancel();
    // Disconnected before the controller is disposed, so a setting change can't reach it halfway.
    for (const auto& c : std::as_const(m_subscriptions))
        disconnect(c);
    m_subscriptions.clear();
    if (m_controller)
        m_controller->dispose();
    m_controller.reset();
}

bool ReaderFullPage::here() const
{
    if (!m_controller || m_controller->always())
        return false;
    const SdqFullPageDataPtr table = art().loaded();
    if (!table)
        return false;
    const int page = m_ports.currentPage ? m_ports.currentPage() : 1;
    if (m_ports.spreadMode && m_ports.spreadMode()) {
        // A spread pairs an odd page with the even one after it: page 6 tries 5 then 6, and page 5
        // tries the same two.
        const int odd = page % 2 == 1 ? page : page - 1;
        if (table->hasFrame(odd))
            return true;
        return table->hasFrame(page % 2 == 0 ? page : page + 1);
    }
    return table->hasFrame(page);
}

bool ReaderFullPage::nudge(double factor)
{
    if ((m_ports.overviewOpen && m_ports.overviewOpen()) || !here())
        return false;
    return m_controller->nudge(factor);
}

void ReaderFullPage::settleNudge()
{
    if (m_controller)
        m_controller->settleNudge();
}

} // namespace sq
