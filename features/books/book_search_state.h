#pragma once

// The printed book's search: every change of the field starts a run; the hits (the printed
// lines holding the query, with their page labels) are shown once the line boxes are in, and
// only for the newest run, so fast typing never shows an older query's hits over a newer one.

#include "data/book_pack/book_manifest.h"
#include "data/book_pack/book_text.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace sq {

class BookPack;

class BookSearchState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // {page, line, text, pageLabel, box}, in page and line order.
    Q_PROPERTY(QVariantList hits READ hits NOTIFY hitsChanged)
    // The trimmed query the hits answer.
    Q_PROPERTY(QString searchedQuery READ searchedQuery NOTIFY hitsChanged)
    // "لا نتائج", "N نتيجة", or nothing before a query of two characters was searched.
    Q_PROPERTY(QString countText READ countText NOTIFY hitsChanged)

public:
    explicit BookSearchState(QObject* parent = nullptr);

    QVariantList hits() const { return m_hits; }
    QString searchedQuery() const { return m_query; }
    QString countText() const;
    int runs() const { return m_run; }

    Q_INVOKABLE void run(const QString& query);

    void setPackForTesting(BookPack* pack) { m_pack = pack; }

signals:
    void hitsChanged();

private:
    BookPack& pack() const;
    void show(int serial, const QList<BookTextHit>& found, const std::optional<BookManifest>& manifest, const QString& trimmed);

    int m_run = 0;
    QVariantList m_hits;
    QString m_query;
    BookPack* m_pack = nullptr;
};

} // namespace sq
