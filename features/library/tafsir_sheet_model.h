#pragma once

// What the tafsir reader's sheets show over the book a reader or a surah index has loaded:
// the contents' surah and passage rows and the text search's results under the query, the
// saved entries of the book (read from its stored bookmarks), and the display settings'
// labels. Each list row is {title, subtitle, index}. UI thread.

#include "core/settings/reader_display_settings.h"
#include "features/library/tafsir_reader_data.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

namespace sq {

class TafsirSheetModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // A TafsirAyahReaderState or a TafsirReaderScreenState: whose book the sheet lists.
    Q_PROPERTY(QObject* source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QVariantList surahRows READ surahRows NOTIFY queryChanged)
    Q_PROPERTY(QVariantList passageRows READ passageRows NOTIFY queryChanged)
    Q_PROPERTY(QVariantList searchRows READ searchRows NOTIFY queryChanged)
    Q_PROPERTY(QVariantList savedRows READ savedRows NOTIFY sourceChanged)

public:
    explicit TafsirSheetModel(QObject* parent = nullptr);

    QObject* source() const { return m_source; }
    void setSource(QObject* source);
    QString query() const { return m_query; }
    void setQuery(const QString& query);

    QVariantList surahRows() const;
    QVariantList passageRows() const;
    QVariantList searchRows() const;
    QVariantList savedRows() const;

    Q_INVOKABLE static QString textSizeLabel(double fontScale);
    Q_INVOKABLE static QString lineSpacingLabel(double lineHeightScale);

signals:
    void sourceChanged();
    void queryChanged();

private:
    TafsirReaderDataPtr data() const;
    QString bookId() const;

    QPointer<QObject> m_source;
    QString m_query;
};

} // namespace sq
