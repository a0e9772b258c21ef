#pragma once

// The saved pages screen's state: the saved pages read once when it opens (integers only,
// ascending), the query with its search field from nine pages, the rows with the header
// values the reader has already computed, and removal. A removed row leaves at once; when the
// store cannot write it, the row comes back with "تعذّر حذف الصفحة" and the reader is not told.

#include "core/kit/app_toast.h"
#include "data/bookmarks/saved_pages_filter.h"

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class QQuickItem;

namespace sq {

class BookmarksScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY pagesChanged)
    Q_PROPERTY(int count READ count NOTIFY pagesChanged)
    Q_PROPERTY(bool showsSearch READ showsSearch NOTIFY pagesChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY pagesChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    // "loading", "empty", "noResults" or "list".
    Q_PROPERTY(QString body READ body NOTIFY rowsChanged)
    Q_PROPERTY(QString emptyText READ emptyText CONSTANT)
    Q_PROPERTY(QString noResultsText READ noResultsText CONSTANT)

public:
    static constexpr int kSearchFrom = 9;
    static QString emptyText() { return QStringLiteral("لا توجد صفحات محفوظة بعد"); }
    static QString noResultsText() { return QStringLiteral("لا توجد نتائج مطابقة"); }
    static QString removeFailedToast() { return QStringLiteral("تعذّر حذف الصفحة"); }

    struct Ports
    {
        std::function<QFuture<QList<int>>()> pages;
        std::function<QFuture<void>(int page)> remove;
        // From the reader controller's cache only; none for a page never computed.
        PeekSavedPageHeader peek;
        std::function<void(QQuickItem* context, const ToastRequest&)> toast;
    };

    // Over the shared page-bookmark store, the registered reader controller's cache and AppToast.
    explicit BookmarksScreenState(QObject* parent = nullptr);
    BookmarksScreenState(Ports ports, QObject* parent = nullptr);

    bool loading() const { return m_loading; }
    // The saved pages less those being removed.
    QList<int> pages() const;
    int count() const { return int(pages().size()); }
    bool showsSearch() const { return count() >= kSearchFrom; }
    QString subtitle() const;
    QString query() const { return m_query; }
    void setQuery(const QString& query);
    QList<int> shownPages() const;
    QVariantList rows() const;
    QString body() const;

    // Takes the page off the list at once and removes it from the store; changed() once
    // written, unless the screen has closed.
    Q_INVOKABLE void remove(int page, QQuickItem* context);
    // The screen has gone: late answers no longer touch it.
    Q_INVOKABLE void close() { m_closed = true; }

signals:
    void pagesChanged();
    void queryChanged();
    void rowsChanged();
    // A removal has been written while the screen was open.
    void changed();

private:
    void load();

    Ports m_ports;
    QList<int> m_pages;
    QSet<int> m_removing;
    QString m_query;
    bool m_loading = true;
    bool m_closed = false;
};

} // namespace sq
