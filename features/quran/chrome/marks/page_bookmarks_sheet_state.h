#pragma once

#include "features/quran/controller/quran_controller.h"

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace sq {

// The saved-pages sheet's state: its own copy of the pages (taken once), the query and the
// rows that match it. A removal goes through the page-bookmark store at once; once written,
// the page leaves the sheet's list and `changed` tells the reader, unless the sheet is gone.
class PageBookmarksSheetState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList pages READ pagesValue WRITE setPagesValue NOTIFY pagesChanged)
    Q_PROPERTY(sq::QuranController* controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(bool showsSearch READ showsSearch NOTIFY pagesChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY pagesChanged)
    // "" while rows show; else the empty or the no-match text.
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY rowsChanged)

public:
    // Above this many pages the sheet has a search field.
    static constexpr int kSearchFrom = 9;

    using PeekChrome = std::function<std::optional<MushafPageChrome>(int page)>;
    using RemovePage = std::function<QFuture<void>(int page)>;

    // Over the shared page-bookmark store; the header values from the controller, once set.
    explicit PageBookmarksSheetState(QObject* parent = nullptr);
    PageBookmarksSheetState(PeekChrome peek, RemovePage remove, QObject* parent = nullptr);

    // The saved-pages search rule (filterSavedPages) over the header values `peek` gives.
    static QList<int> filterPages(const QList<int>& pages, const QString& query, const PeekChrome& peek);

    QList<int> pages() const { return m_pages; }
    void setPages(const QList<int>& pages);
    QVariantList pagesValue() const;
    void setPagesValue(const QVariantList& pages);
    QuranController* controller() const { return m_controller; }
    void setController(QuranController* controller);
    QString query() const { return m_query; }
    void setQuery(const QString& query);
    QList<int> filteredPages() const;
    QVariantList rows() const;
    bool showsSearch() const { return m_pages.size() >= kSearchFrom; }
    QString countText() const;
    QString emptyText() const;

    // Removes the page from the store at once (no confirmation).
    Q_INVOKABLE void removePage(int page);
    // The sheet has closed: a removal still being written no longer touches the list.
    Q_INVOKABLE void close() { m_closed = true; }

signals:
    void pagesChanged();
    void controllerChanged();
    void queryChanged();
    void rowsChanged();
    // A removal has been written while the sheet was shown.
    void changed();

private:
    std::optional<MushafPageChrome> peek(int page) const;

    PeekChrome m_peek;
    RemovePage m_remove;
    QPointer<QuranController> m_controller;
    QList<int> m_pages;
    bool m_pagesTaken = false;
    QString m_query;
    bool m_closed = false;
};

} // namespace sq
