/*
 * Works out which division and sajda cues a newly settled page announces, as a chain of
 * asynchronous steps over one shared Run. The chain gathers the ayahs of the pages in view one
 * page at a time, readies the thumun table, reads the verses, builds the events and resolves the
 * surah name before publishing. Each settled page raises the generation, and a step that finds
 * itself outdated, unmounted or failed simply ends the chain. The cue is cleared at the start, so
 * a chain that ends early leaves none.
 */
#include "features/quran/reader/reader_page_cue.h"

#include "core/async/when_finished.h"

#include <memory>

namespace sq {

namespace {

template <class T>
bool cueAnswered(const QFuture<T>& f)
{
    try {
        // The count is checked before result(), which needs a result to read and rethrows a stored
        // exception; the comma turns a successful read into true.
        return f.isValid() && !f.isCanceled() && f.resultCount() > 0 && (f.result(), true);
    } catch (...) {
        return false;
    }
}

bool cueStepDone(QFuture<void> f)
{
    try {
        if (!f.isValid() || f.isCanceled())
            return false;
        // A void future has no result to count, so waiting is what brings out a stored exception.
        f.waitForFinished();
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

QSet<CueAyah> sajdaAyahsOf(const QList<VerseModel>& verses)
{
    QSet<CueAyah> out;
    for (const VerseModel& v : verses) {
        if (v.textAr.contains(QChar(0x06E9)))
            out.insert({v.surahNum, v.ayahNum});
    }
    return out;
}

// What one page's chain carries between its callbacks, which keep it alive by shared pointer. The
// switches are read once at the start, so a setting changed midway counts from the next page.
struct ReaderPageCue::Run
{
    int page = 0;
    int generation = 0;
    PageCueSwitches switches;
    QList<int> pages;
    QSet<CueAyah> ayahs;
    QList<PageCueEvent> events;
};

ReaderPageCue::ReaderPageCue(Ports ports, QObject* parent)
    : QObject(parent)
    , m_ports(std::move(ports))
{
}

bool ReaderPageCue::alive(int generation) const
{
    // Without a mounted port the answer is false, and the chain stops at its first callback.
    return generation == m_generation && m_ports.mounted && m_ports.mounted();
}

void ReaderPageCue::cueSettledPage(int page)
{
    // Settling on 5 twice running cues it once; settling on 5, 6 and 5 again cues 5 a second time.
    if (m_lastCuedPage == page)
        return;
    // Recorded before the checks below, so a page settled under the overview counts as cued and
    // gets no cue when the overview closes.
    m_lastCuedPage = page;
    auto run = std::make_shared<Run>();
    run->page = page;
    run->generation = ++m_generation;
    setCue(std::nullopt);
    run->switches = m_ports.switches ? m_ports.switches() : PageCueSwitches{};
    const std::optional<bool> foreground = m_ports.foreground ? m_ports.foreground() : std::nullopt;
    // An unknown life cycle does not hold the cue back; only a known background state does.
    if ((m_ports.overviewOpen && m_ports.overviewOpen()) || (!run->switches.divisions && !run->switches.sajdas)
        || (foreground && !*foreground))
        return;
    if (!m_ports.ayahsOnPage || !m_ports.pagesInView)
        return;
    run->pages = m_ports.pagesInView(page);
    collect(run, 0);
}

void ReaderPageCue::collect(std::shared_ptr<Run> run, int index)
{
    // Also the way out when no page is in view: the chain goes on with no ayahs.
    if (index >= run->pages.size()) {
        afterAyahs(run);
        return;
    }
    const int q = run->pages.at(index);
    // For pages 10 and 11 the second is asked only once the first has answered. One failed page
    // ends the whole chain, so no cue is built from part of the view.
    whenFinished(this, m_ports.ayahsOnPage(q), [run, index, q](ReaderPageCue& self, QFuture<QList<LibyanAyahRegion>> done) {
        if (!self.alive(run->generation) || !cueAnswered(done))
            return;
        for (const LibyanAyahRegion& region : done.result()) {
            // An ayah that began on page 9 and runs on to page 10 is left out when 10 is read,
            // since only the page where it starts announces it.
            if (region.startPage() == q)
                run->ayahs.insert({region.surah, region.ayah});
        }
        self.collect(run, index + 1);
    });
}

void ReaderPageCue::afterAyahs(std::shared_ptr<Run> run)
{
    if (!m_ports.initThumuns) {
        afterThumuns(run);
        return;
    }
    whenFinished(this, m_ports.initThumuns(), [run](ReaderPageCue& self, QFuture<void> done) {
        if (!self.alive(run->generation) || !cueStepDone(done))
            return;
        self.afterThumuns(run);
    });
}

void ReaderPageCue::afterThumuns(std::shared_ptr<Run> run)
{
    if (!m_ports.allVerses)
        return;
    whenFinished(this, m_ports.allVerses(), [run](ReaderPageCue& self, QFuture<QList<VerseModel>> done) {
        if (!self.alive(run->generation) || !cueAnswered(done))
            return;
        self.afterVerses(run, done.result());
    });
}

void ReaderPageCue::afterVerses(std::shared_ptr<Run> run, const QList<VerseModel>& verses)
{
    // Scanning the whole text is done again only when the list is no longer the same shared data;
    // later pages otherwise reuse the set.
    if (!m_sajdaSource || !m_sajdaSource->isSharedWith(verses) || m_sajdaSource->size() != verses.size()) {
        m_sajdaAyahs = sajdaAyahsOf(verses);
        m_sajdaSource = verses;
        ++m_sajdaBuilds;
    }
    const QList<ThumunModel> table = m_ports.thumuns ? m_ports.thumuns() : QList<ThumunModel>();
    run->events = pageCueEvents(run->switches.divisions, run->switches.sajdas, m_sajdaAyahs, run->ayahs, table);
    // Without events the cue stays cleared, and the surah name is not looked up.
    if (run->events.isEmpty() || !m_ports.resolveChrome)
        return;
    whenFinished(this, m_ports.resolveChrome(run->page), [run](ReaderPageCue& self, QFuture<MushafPageChrome> done) {
        // The generation is not tested here because publish does so, together with the current
        // page.
        if (!cueAnswered(done))
            return;
        self.publish(run, done.result().surahName);
    });
}

void ReaderPageCue::publish(std::shared_ptr<Run> run, const QString& surahName)
{
    // The reader may have left the page without settling on another, which leaves the generation
    // unchanged, so the page itself is compared too.
    if (!alive(run->generation) || !m_ports.currentPage || m_ports.currentPage() != run->page)
        return;
    setCue(PageCue{run->page, run->events, surahName});
}

void ReaderPageCue::setCue(std::optional<PageCue> cue)
{
    // Clearing a cue that is already empty sends no signal.
    if (cue == m_cue)
        return;
    m_cue = std::move(cue);
    emit cueChanged();
}

QVariant ReaderPageCue::cueValue() const
{
    return cueToVariant(m_cue);
}

QVariant ReaderPageCue::cueToVariant(const std::optional<PageCue>& cue)
{
    if (!cue)
        return {};
    QVariantList events;
    for (const PageCueEvent& e : cue->events) {
        // Every kind other than Sajda reaches QML as "division".
        events.append(QVariantMap{{QStringLiteral("kind"), e.kind == PageCueKind::Sajda ? QStringLiteral("sajda")
                                                                                          : QStringLiteral("division")},
                                  {QStringLiteral("label"), e.label},
                                  {QStringLiteral("surah"), e.surah},
                                  {QStringLiteral("ayah"), e.ayah}});
    }
    return QVariantMap{{QStringLiteral("page"), cue->page},
                       {QStringLiteral("surahName"), cue->surahName},
                       {QStringLiteral("events"), events}};
}

} // namespace sq
