#pragma once

// The endowment book's search sheet (QML AwqafBookSearchSheetState): every edit of the field
// searches the whole book at once on this thread, and the sheet lists what it found — a row per
// hit (its topic or section, "في الحاشية" for a footnote, its page, the snippet with the match)
// under the count line. A row chosen goes to the reader with the text as typed and the hits
// listed, unless the reader is gone by then.
// In QML: AwqafBookSearchSheetState { reader: readerState }; run(text); choose(i).

#include "features/books/model/book_search.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

namespace sq {

class AwqafBookReaderState;

class AwqafBookSearchSheetState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(sq::AwqafBookReaderState* reader READ reader WRITE setReader NOTIFY readerChanged)
    // The query the sheet opens with: the reader's last one.
    Q_PROPERTY(QString initialQuery READ initialQuery NOTIFY readerChanged)
    // [{label, page, snippet, matchStart, matchEnd, inNote}], in book order.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY hitsChanged)
    // "لا نتائج" or "في …"; "" while the text folds to fewer than two characters.
    Q_PROPERTY(QString statusText READ statusText NOTIFY hitsChanged)

public:
    explicit AwqafBookSearchSheetState(QObject* parent = nullptr);

    AwqafBookReaderState* reader() const { return m_reader; }
    void setReader(AwqafBookReaderState* reader);
    QString initialQuery() const;
    QVariantList rows() const;
    QString statusText() const;
    const QList<BookSearchHit>& hits() const { return m_hits; }

    Q_INVOKABLE void run(const QString& text);
    // Row i handed to the reader with the text and the hits; whether the reader took it.
    Q_INVOKABLE bool choose(int index);

signals:
    void readerChanged();
    void hitsChanged();

private:
    QPointer<AwqafBookReaderState> m_reader;
    QString m_text;
    bool m_searched = false; // the text folds to two characters or more
    QList<BookSearchHit> m_hits;
};

} // namespace sq
