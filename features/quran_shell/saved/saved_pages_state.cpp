/*
 * Keeps the list of saved pages for the saved tab and builds a card for each on request. A load
 * reads the page numbers, sorts and publishes them with whatever names are at hand, then
 * resolveNames asks the controller for the others one after another. Both steps are asynchronous
 * and share m_generation, so starting a new load makes the answers still on their way from earlier
 * ones void. Removing a page does not touch the list directly; it ends in a fresh load.
 */
#include "features/quran_shell/saved/saved_pages_state.h"

#include "core/async/when_finished.h"
#include "core/numerals/numerals.h"
#include "core/numerals/numerals_switch.h"
#include "core/platform/debug_log.h"
#include "core/registry/service_registry.h"
#include "data/bookmarks/page_bookmark_store.h"
#include "features/quran/controller/quran_controller.h"

#include <algorithm>

namespace sq {

using namespace Qt::Literals::StringLiterals;

// The controller is looked up once, here. Without one the tab still works, but its cards stay
// without surah names.
SavedPagesState::SavedPagesState(QObject* parent)
    : SavedPagesState([] { return PageBookmarkStore::shared().pages(); },
                      [](int page) { return PageBookmarkStore::shared().remove(page); },
                      ServiceRegistry::global().tryFind<QuranController>(), parent)
{
}

SavedPagesState::SavedPagesState(ReadPages read, RemovePage remove, QuranController* controller, QObject* parent)
    : QObject(parent)
    , m_read(std::move(read))
    , m_remove(std::move(remove))
    , m_controller(controller)
{
    // The cards hold formatted digits and are built on each read, so announcing a change is enough
    // to redraw them in the other numerals.
    connect(NumeralsSwitch::instance(), &NumeralsSwitch::useEasternChanged, this, &SavedPagesState::changed);
    // Created with the shell, so the list is read at the shell's start.
    load();
}

SavedPageCard SavedPagesState::cardFor(int page, const std::optional<MushafPageChrome>& chrome)
{
    const QString number = formatNumerals(QString::number(page));
    if (chrome && !chrome->surahName.isEmpty())
        return {u"سورة "_s + chrome->surahName,
                u"صفحة "_s + number + u" · الجزء "_s + formatNumerals(QString::number(chrome->juz))};
    return {u"صفحة "_s + number, u"انتقال سريع إلى موضع محفوظ."_s};
}

void SavedPagesState::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged();
    // Pages saved in the reader meanwhile appear.
    if (active)
        load();
}

void SavedPagesState::setSegment(int segment)
{
    segment = std::clamp(segment, 0, 1);
    if (segment == m_segment)
        return;
    m_segment = segment;
    emit segmentChanged();
}

std::optional<MushafPageChrome> SavedPagesState::peek(int page) const
{
    if (!m_controller)
        return std::nullopt;
    // The clamp needs totalPages() to be at least 1. The controller is held by a QPointer, so the
    // check above also covers one destroyed meanwhile.
    return m_controller->peekChromeForLibyanPage(std::clamp(page, 1, m_controller->totalPages()));
}

QVariantList SavedPagesState::cards() const
{
    QVariantList out;
    for (int page : m_pages) {
        const SavedPageCard card = cardFor(page, peek(page));
        out << QVariantMap{{u"page"_s, page}, {u"title"_s, card.title}, {u"subtitle"_s, card.subtitle}};
    }
    return out;
}

void SavedPagesState::load()
{
    const quint64 generation = ++m_generation;
    // m_loading starts out true, so the first load, from the constructor, announces nothing here;
    // a reload during a running load is silent too.
    if (!m_loading) {
        m_loading = true;
        emit changed();
    }
    whenFinished(this, m_read(), [generation](SavedPagesState& self, QFuture<QList<int>> done) {
        // Only the newest load applies: an older answer may hold a page removed since.
        if (generation != self.m_generation)
            return;
        QList<int> pages;
        try {
            // A future without a result must not be asked for one; the list then becomes empty.
            if (done.resultCount() > 0)
                pages = done.result();
        } catch (...) {
            debugLog(u"saved pages: "_s, u"could not read the saved pages"_s);
        }
        std::sort(pages.begin(), pages.end());
        self.m_pages = pages;
        self.m_loading = false;
        emit self.changed();
        // The plain cards are already published at this point, so slow name lookups do not hold up
        // the list.
        self.resolveNames(generation, 0, false);
    });
}

// Walks m_pages by index with one request at a time, each answer starting the next step. With
// pages 5, 9 and 20 where only 9 is known, it asks for 5, skips 9, asks for 20, then emits
// changed() once if either answer held a result.
void SavedPagesState::resolveNames(quint64 generation, int from, bool resolvedAny)
{
    QuranController* c = m_controller;
    int i = from;
    while (c && i < m_pages.size() && peek(m_pages[i]))
        ++i;
    if (!c || i >= m_pages.size()) {
        if (resolvedAny)
            emit changed();
        return;
    }
    const int page = std::clamp(m_pages[i], 1, c->totalPages());
    whenFinished(this, c->resolveChromeForLibyanPage(page),
                 [generation, i, resolvedAny](SavedPagesState& self, QFuture<MushafPageChrome> done) {
                     // The index i belongs to the list of this generation, so a newer load must
                     // end the walk.
                     if (generation != self.m_generation)
                         return;
                     bool resolved = false;
                     try {
                         resolved = done.resultCount() > 0;
                     } catch (...) {
                     }
                     // A page that cannot be resolved keeps its plain card; the next follows.
                     self.resolveNames(generation, i + 1, resolvedAny || resolved);
                 });
}

void SavedPagesState::remove(int page)
{
    whenFinished(this, m_remove(page), [](SavedPagesState& self, QFuture<void> done) {
        try {
            // Rethrows a failure stored in the future, so removed() is emitted only after a
            // removal that succeeded. The reload below runs in both cases.
            done.waitForFinished();
            emit self.removed();
        } catch (...) {
            debugLog(u"saved pages: "_s, u"could not remove a saved page"_s);
        }
        self.load();
    });
}

} // namespace sq
