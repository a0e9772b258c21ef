#pragma once

// The state of the tafsir books screen: the library's index read once per opening, and the
// books it lists under the search query (each with its identity line and cover colours). A
// failed read lists nothing until the screen is opened again. UI thread.

#include "data/library/library_index.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace sq {

// How the index is read: the registered library's by default; tests hand in their own.
using LibraryIndexLoader = std::function<QFuture<LibraryIndex>()>;
LibraryIndexLoader registeredLibraryIndexLoader();

class TafsirBooksScreenState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // "loading", "failed" or "ready".
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    // The books shown: the book's values, with "identity", "cover_first" and "cover_second".
    Q_PROPERTY(QVariantList books READ books NOTIFY booksChanged)

public:
    static constexpr auto kNoMatchText = "لا توجد نتائج مطابقة.";

    explicit TafsirBooksScreenState(QObject* parent = nullptr);

    void classBegin() override {}
    void componentComplete() override;

    QString status() const { return m_status; }
    QString query() const { return m_query; }
    void setQuery(const QString& query);
    QVariantList books() const;

    // A tile's height at a body text scale.
    Q_INVOKABLE static double tileHeight(double textScale);

    // For tests: how the index is read (before the screen is complete).
    void setLoader(LibraryIndexLoader loader) { m_loader = std::move(loader); }

signals:
    void statusChanged();
    void queryChanged();
    void booksChanged();

private:
    void setStatus(const QString& status);

    QString m_status = QStringLiteral("loading");
    QString m_query;
    QList<LibraryBook> m_books;
    bool m_started = false;
    LibraryIndexLoader m_loader;
};

} // namespace sq
