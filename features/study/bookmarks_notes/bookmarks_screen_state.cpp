/*
 * Lists the saved pages for QML and removes them on request. load() fills m_pages once, from the
 * constructor; pages() takes out those in m_removing, shownPages() applies the query to the rest,
 * and rows() adds headers from the peek port. Rows are computed on each read, so the signals only
 * tell the view when to read again. remove() hides a page first and settles m_pages when the store
 * answers; after close(), late answers from the store send no signals.
 */
#include "features/study/bookmarks_notes/bookmarks_screen_state.h"

#include "core/async/when_finished.h"
#include "core/numerals/numerals.h"
#include "core/platform/debug_log.h"
#include "core/platform/error.h"
#include "core/registry/service_registry.h"
#include "data/bookmarks/page_bookmark_store.h"
#include "features/quran/controller/quran_controller.h"

#include <QtCore/QPointer>
#include <QtQuick/QQuickItem>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

BookmarksScreenState::Ports screenPorts()
{
    BookmarksScreenState::Ports ports;
    ports.pages = [] { return PageBookmarkStore::shared().pages(); };
    ports.remove = [](int page) { return PageBookmarkStore::shared().remove(page); };
    ports.peek = [](int page) -> std::optional<SavedPageHeader> {
        QuranController* controller = ServiceRegistry::global().tryFind<QuranController>();
        const std::optional<MushafPageChrome> chrome = controller ? controller->peekChromeForLibyanPage(page) : std::nullopt;
        if (!chrome)
            return std::nullopt;
        return SavedPageHeader{chrome->surahName, chrome->juz};
    };
    ports.toast = [](QQuickItem* context, const ToastRequest& request) { AppToast::instance()->show(context, request); };
    return ports;
}

constexpr int kWarningGlyph = 0xF071;

} // namespace

BookmarksScreenState::BookmarksScreenState(QObject* parent)
    : BookmarksScreenState(screenPorts(), parent)
{
    // Header values the reader computes while the screen is open fill their rows.
    if (QuranController* controller = ServiceRegistry::global().tryFind<QuranController>()) {
        // rows() peeks again on each read, so the signal alone fills in the header; pages that are
        // not saved cause no refresh.
        connect(controller, &QuranController::chromeResolved, this, [this](int page) {
            if (m_pages.contains(page))
                emit rowsChanged();
        });
    }
}

BookmarksScreenState::BookmarksScreenState(Ports ports, QObject* parent)
    : QObject(parent)
    , m_ports(std::move(ports))
{
    load();
}

void BookmarksScreenState::load()
{
    if (!m_ports.pages) {
        // Called from the constructor, before anything can be connected, so no signal is needed.
        m_loading = false;
        return;
    }
    whenFinished(this, m_ports.pages(), [](BookmarksScreenState& self, QFuture<QList<int>> read) {
        if (self.m_closed)
            return;
        try {
            read.waitForFinished();
            self.m_pages = read.result();
        } catch (...) {
            // An unreadable store leaves the screen empty rather than loading for ever.
            debugLog(u"[SavedPages] "_s, u"the saved pages could not be read: "_s + exceptionText(std::current_exception()));
        }
        // Reached on success and on failure alike; m_pages is still empty after a failure, so body
        // becomes "empty".
        self.m_loading = false;
        emit self.pagesChanged();
        emit self.rowsChanged();
    });
}

// With 3, 50 and 120 saved and 50 being removed, this gives 3 and 120 and count() is 2, while
// m_pages keeps all three until the store has answered.
QList<int> BookmarksScreenState::pages() const
{
    if (m_removing.isEmpty())
        return m_pages;
    QList<int> out;
    for (int page : m_pages) {
        if (!m_removing.contains(page))
            out << page;
    }
    return out;
}

QString BookmarksScreenState::subtitle() const
{
    return formatNumerals(QString::number(count())) + u" صفحة محفوظة"_s;
}

void BookmarksScreenState::setQuery(const QString& query)
{
    if (query == m_query)
        return;
    m_query = query;
    emit queryChanged();
    emit rowsChanged();
}

QList<int> BookmarksScreenState::shownPages() const
{
    return filterSavedPages(pages(), m_query, m_ports.peek);
}

QVariantList BookmarksScreenState::rows() const
{
    QVariantList rows;
    for (int page : shownPages()) {
        const std::optional<SavedPageHeader> header = m_ports.peek ? m_ports.peek(page) : std::nullopt;
        const QString number = formatNumerals(QString::number(page));
        const QString pageText = u"صفحة "_s + number;
        // Without a cached header the title falls back to the page text and juz is 0, which leaves
        // the juz out of the accessible label too.
        const QString surah = header ? header->surahName : QString();
        const int juz = header ? header->juz : 0;
        rows << QVariantMap{{u"page"_s, page},
                            {u"number"_s, number},
                            {u"surahName"_s, surah},
                            {u"title"_s, surah.isEmpty() ? pageText : surah},
                            {u"pageText"_s, pageText},
                            {u"juz"_s, juz},
                            {u"accessibleLabel"_s, juz > 0 ? pageText + u" · الجزء "_s + formatNumerals(QString::number(juz)) : pageText}};
    }
    return rows;
}

// Loading is tested first because m_pages is empty until the read ends; "noResults" means that
// pages are saved but the query matches none.
QString BookmarksScreenState::body() const
{
    if (m_loading)
        return u"loading"_s;
    if (count() == 0)
        return u"empty"_s;
    if (shownPages().isEmpty())
        return u"noResults"_s;
    return u"list"_s;
}

void BookmarksScreenState::remove(int page, QQuickItem* context)
{
    // A page already being removed is refused, so a second tap starts no second write.
    if (!m_ports.remove || !m_pages.contains(page) || m_removing.contains(page))
        return;
    m_removing.insert(page);
    emit pagesChanged();
    emit rowsChanged();
    QPointer<QQuickItem> guard(context);
    whenFinished(this, m_ports.remove(page), [page, guard](BookmarksScreenState& self, QFuture<void> done) {
        // Cleared whatever the outcome. After a failure the page shows again in its old place,
        // since m_pages never lost it.
        self.m_removing.remove(page);
        bool written = true;
        try {
            done.waitForFinished();
        } catch (...) {
            written = false;
            debugLog(u"[SavedPages] "_s,
                     u"page %1 not removed: "_s.arg(page) + exceptionText(std::current_exception()));
        }
        // Done before the signals, so the view does not see a removed page return for a moment.
        if (written)
            self.m_pages.removeAll(page);
        if (self.m_closed)
            return;
        emit self.pagesChanged();
        emit self.rowsChanged();
        if (written) {
            emit self.changed();
        } else if (self.m_ports.toast) {
            ToastRequest request;
            request.message = removeFailedToast();
            request.icon = kWarningGlyph;
            self.m_ports.toast(guard, request);
        }
    });
}

} // namespace sq
