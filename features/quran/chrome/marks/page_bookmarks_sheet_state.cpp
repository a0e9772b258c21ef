/*
 * Holds the list of saved pages a sheet works on and derives its rows, count and empty text from
 * that list and the query. Nothing derived is stored: filtering and row building run again on each
 * read, and the signals tell the view when to read. Header values come through peek, which both
 * the filter and the rows use. A removal is asynchronous, and the list changes after its future
 * has finished without an error.
 */
#include "features/quran/chrome/marks/page_bookmarks_sheet_state.h"

#include "core/async/when_finished.h"
#include "core/numerals/numerals.h"
#include "core/platform/debug_log.h"
#include "core/platform/error.h"
#include "data/bookmarks/page_bookmark_store.h"
#include "data/bookmarks/saved_pages_filter.h"

namespace sq {

// The empty peek function makes peek() fall through to the controller, which can be set later.
PageBookmarksSheetState::PageBookmarksSheetState(QObject* parent)
    : PageBookmarksSheetState(PeekChrome(), [](int page) { return PageBookmarkStore::shared().remove(page); }, parent)
{
}

PageBookmarksSheetState::PageBookmarksSheetState(PeekChrome peek, RemovePage remove, QObject* parent)
    : QObject(parent)
    , m_peek(std::move(peek))
    , m_remove(std::move(remove))
{
}

QList<int> PageBookmarksSheetState::filterPages(const QList<int>& pages, const QString& query, const PeekChrome& peek)
{
    // A page without header values stays in the input; the filter gets nullopt for it and decides
    // by its own rule.
    return filterSavedPages(pages, query, [&peek](int page) -> std::optional<SavedPageHeader> {
        const std::optional<MushafPageChrome> chrome = peek ? peek(page) : std::nullopt;
        if (!chrome)
            return std::nullopt;
        return SavedPageHeader{chrome->surahName, chrome->juz};
    });
}

std::optional<MushafPageChrome> PageBookmarksSheetState::peek(int page) const
{
    // An injected function wins over the controller, even when it returns nothing for a page.
    if (m_peek)
        return m_peek(page);
    if (m_controller)
        return m_controller->peekChromeForLibyanPage(page);
    return std::nullopt;
}

void PageBookmarksSheetState::setPages(const QList<int>& pages)
{
    // The sheet's own copy, taken once.
    if (m_pagesTaken)
        return;
    // Set even when the given list is empty, so a first write of an empty list also blocks later
    // ones.
    m_pagesTaken = true;
    m_pages = pages;
    emit pagesChanged();
    emit rowsChanged();
}

QVariantList PageBookmarksSheetState::pagesValue() const
{
    QVariantList out;
    for (int page : m_pages)
        out << page;
    return out;
}

void PageBookmarksSheetState::setPagesValue(const QVariantList& pages)
{
    QList<int> list;
    for (const QVariant& page : pages)
        list << page.toInt();
    setPages(list);
}

void PageBookmarksSheetState::setController(QuranController* controller)
{
    if (controller == m_controller)
        return;
    // Without this, the previous controller's chromeResolved would keep refreshing the rows and a
    // controller set again would be connected twice.
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    m_controller = controller;
    // A page's header values arriving later fill its row.
    if (m_controller) {
        connect(m_controller, &QuranController::chromeResolved, this, [this](int page) {
            // Pages outside the list are skipped because their header cannot change a row. The
            // test uses the whole list, not the filtered one, since a newly known name can make a
            // page match the query.
            if (m_pages.contains(page))
                emit rowsChanged();
        });
    }
    emit controllerChanged();
    emit rowsChanged();
}

void PageBookmarksSheetState::setQuery(const QString& query)
{
    if (query == m_query)
        return;
    m_query = query;
    emit queryChanged();
    emit rowsChanged();
}

QList<int> PageBookmarksSheetState::filteredPages() const
{
    return filterPages(m_pages, m_query, [this](int page) { return peek(page); });
}

QVariantList PageBookmarksSheetState::rows() const
{
    QVariantList rows;
    for (int page : filteredPages()) {
        // Without header values the row still shows: the page text serves as title and the juz
        // part is left off the subtitle.
        const std::optional<MushafPageChrome> chrome = peek(page);
        const QString number = formatNumerals(QString::number(page));
        const QString pageText = QStringLiteral("صفحة ") + number;
        QString subtitle = pageText;
        if (chrome)
            subtitle += QStringLiteral(" · الجزء ") + formatNumerals(QString::number(chrome->juz));
        const QString surah = chrome ? chrome->surahName : QString();
        rows << QVariantMap{{QStringLiteral("page"), page},
                            {QStringLiteral("number"), number},
                            {QStringLiteral("surahName"), surah},
                            {QStringLiteral("title"), surah.isEmpty() ? pageText : surah},
                            {QStringLiteral("subtitle"), subtitle}};
    }
    return rows;
}

QString PageBookmarksSheetState::countText() const
{
    // Counts the whole list whatever the query, which is why pagesChanged is enough to notify it.
    if (m_pages.isEmpty())
        return {};
    return formatNumerals(QString::number(m_pages.size())) + QStringLiteral(" صفحة");
}

QString PageBookmarksSheetState::emptyText() const
{
    // Checked first, since an empty list would also filter to nothing and get the no-match text.
    if (m_pages.isEmpty())
        return QStringLiteral("لا توجد صفحات محفوظة بعد.");
    if (filteredPages().isEmpty())
        return QStringLiteral("لا توجد نتائج مطابقة.");
    return {};
}

void PageBookmarksSheetState::removePage(int page)
{
    if (!m_remove)
        return;
    whenFinished(this, m_remove(page), [page](PageBookmarksSheetState& self, QFuture<void> done) {
        try {
            // Rethrows an exception stored in the future, so a failed removal lands in the catch
            // and the page stays listed.
            done.waitForFinished();
        } catch (...) {
            debugLog(QStringLiteral("[PageBookmarks] "),
                     QStringLiteral("page %1 not removed: ").arg(page) + exceptionText(std::current_exception()));
            return;
        }
        // Checked after the write, not before: closing the sheet leaves the removal running and
        // just drops its effect on this list.
        if (self.m_closed)
            return;
        self.m_pages.removeAll(page);
        emit self.pagesChanged();
        emit self.rowsChanged();
        emit self.changed();
    });
}

} // namespace sq
