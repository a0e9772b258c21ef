#pragma once

// The endowment book reader's search mode: the query last chosen in the search sheet, its
// folded form while the search is active (every title, block and footnote marks it), the hits
// of that search and the one last jumped to. A choice starts the mode; stepping wraps at both
// ends; ending it drops the mark and the hits but keeps the query, so the next sheet opens
// with it. Held by AwqafBookReaderState, which does the jumps.

#include "features/books/model/book_search.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace sq {

class AwqafBookSearchState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("held by the endowment book reader")
    Q_PROPERTY(QString query READ query NOTIFY changed)
    // The folded query while the search is active; "" otherwise.
    Q_PROPERTY(QString highlight READ highlight NOTIFY changed)
    Q_PROPERTY(bool active READ active NOTIFY changed)
    Q_PROPERTY(int hitCount READ hitCount NOTIFY changed)
    Q_PROPERTY(int current READ current NOTIFY changed)
    // "«query»" alone without hits, else "«query»  n من m".
    Q_PROPERTY(QString counterText READ counterText NOTIFY changed)
    // Previous and next: from two hits on.
    Q_PROPERTY(bool canStep READ canStep NOTIFY changed)

public:
    explicit AwqafBookSearchState(QObject* parent = nullptr);

    QString query() const { return m_query; }
    QString highlight() const { return m_highlight.value_or(QString()); }
    bool active() const { return m_highlight.has_value(); }
    const QList<BookSearchHit>& hits() const { return m_hits; }
    int hitCount() const { return int(m_hits.size()); }
    int current() const { return m_current; }
    QString counterText() const;
    bool canStep() const { return m_hits.size() >= 2; }

    // The sheet's choice: the query as typed, the hits it listed and the row chosen. The
    // chosen hit, or none when the index is not in the list (the mode starts all the same).
    std::optional<BookSearchHit> choose(const QString& query, const QList<BookSearchHit>& hits, int index);
    // The hit at i modulo the count (−1 the last, count the first), now the current one; none
    // without hits.
    std::optional<BookSearchHit> step(int index);
    void end();

signals:
    void changed();

private:
    QString m_query;
    std::optional<QString> m_highlight;
    QList<BookSearchHit> m_hits;
    int m_current = 0;
};

// The search sheet's count line for n hits: "في موضع واحد", "في موضعان", "في ٣ مواضع",
// "في ١١ موضعًا"…; "لا نتائج" for none.
QString awqafBookHitCountText(qint64 n);

} // namespace sq
