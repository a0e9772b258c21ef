#pragma once

// The reader's saved pages: the set the page chrome's bookmark and the leaves read, kept in
// step with the one page-bookmark store (PageBookmarkStore, which the saved-pages screen writes
// through too), the toggle with its toasts, the silent mark, and the saved-pages sheet opened
// over the pages with the bars lowered around it. The screen state composes one. UI thread only.

#include "core/kit/toast_queue.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <utility>

namespace sq {

class PageBookmarkStore;

class ReaderPageBookmarks : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the reader screen")
    // Ascending page numbers.
    Q_PROPERTY(QVariantList pages READ pagesValue NOTIFY pagesChanged)
    Q_PROPERTY(int sheetsOpened READ sheetsOpened NOTIFY sheetRequested)

public:
    static QString savedToast() { return QStringLiteral("تم حفظ الصفحة"); }
    static QString removedToast() { return QStringLiteral("تم إزالة حفظ الصفحة"); }
    // The icon font's bookmark (a toast draws the solid face only).
    static constexpr int kBookmarkIcon = 0xF02E;
    // The sheet's height factors (small, medium and large windows).
    static constexpr double kSheetSmall = 0.82;
    static constexpr double kSheetMedium = 0.72;
    static constexpr double kSheetLarge = 0.64;

    // Every port may be empty: no store is the process-wide one, an empty flag counts as
    // mounted, an empty action does nothing.
    struct Ports
    {
        std::function<PageBookmarkStore&()> store;
        std::function<bool()> mounted;
        std::function<void(const ToastRequest&)> toast;
        std::function<void()> pauseAutoScroll;
        std::function<void()> cancelAutoHide;
        // Records the bars (shown, page chrome shown) and lowers them for a sheet.
        std::function<std::pair<bool, bool>()> lowerBarsForSheet;
        // Puts them back as recorded once the sheet has closed.
        std::function<void(bool wasVisible, bool wasPageChrome)> restoreBarsAfterSheet;
        // The sheet's height factor for the small, medium and large factors.
        std::function<double(double, double, double)> sheetHeightFactor;
    };

    explicit ReaderPageBookmarks(Ports ports, QObject* parent = nullptr);

    const QSet<int>& pages() const { return m_pages; }
    QList<int> sortedPages() const;
    QVariantList pagesValue() const;
    bool contains(int page) const { return m_pages.contains(page); }
    int sheetsOpened() const { return m_sheetsOpened; }
    PageBookmarkStore& store() const;

    // Follows the store: reads the list now and again whenever its revision moves.
    void start();
    // Nothing of a finished write or read reaches the screen afterwards.
    void stop();

    // Adds the page when the set in memory lacks it, else removes it from the stored list; the
    // set follows at once, the toast after the write. A failed write puts the set back and
    // fails the future (no toast).
    QFuture<void> toggle(int page);
    // The page chrome's bookmark: the toggle, a failure logged here.
    Q_INVOKABLE void togglePage(int page);
    // Adds the page unless it is stored already (then nothing is written); no toast.
    QFuture<void> markPageBookmarked(int page);
    // Reads the stored list afresh (a failed read keeps the set as it is).
    Q_INVOKABLE void load();
    // Pauses the auto-scroll, cancels the bars' auto-hide, lowers the bars and asks the view
    // for the sheet over the pages in ascending order (sheetRequested); the view calls
    // sheetClosed with the serial once it has closed, on a failure too.
    Q_INVOKABLE void openBookmarksSheet();
    Q_INVOKABLE void sheetClosed(int serial);

signals:
    void pagesChanged();
    void sheetRequested(const QVariantList& pages, double heightFactor, int serial);

private:
    bool isMounted() const { return !m_stopped && (!m_ports.mounted || m_ports.mounted()); }
    void setPages(QSet<int> pages);

    Ports m_ports;
    QSet<int> m_pages;
    bool m_stopped = false;
    quint64 m_generation = 0;
    QMetaObject::Connection m_revisionSub;
    int m_sheetsOpened = 0;
    int m_nextSerial = 0;
    QHash<int, std::pair<bool, bool>> m_openSheets;
};

} // namespace sq
