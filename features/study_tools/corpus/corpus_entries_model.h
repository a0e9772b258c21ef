#pragma once

// The rows of a corpus places list. The screens hand over their whole list of entries each
// time it changes; a list that only grew at its end (the next page of a grammar chapter,
// whose first places may continue the last card's ayah) becomes an insertion at the end and
// the changed rows of that last card's run, so the cards already built stay as they are and
// the list stays where it is. Any other change starts the rows again. A screen's state given
// as the `source` is read here directly: handed through QML, its whole list would be copied
// into script objects and back on every change.
// The words of the cards that come (a reset's, or a page's at the end) are cut ahead in list
// order at the sizes the cards print them, before the list makes the cards.

#include <QtCore/QAbstractListModel>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

namespace sq {

class CorpusEntriesModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList entries READ entries WRITE setEntries NOTIFY entriesChanged)
    // An object whose QVariantList property "entries" (and its notify signal) the rows follow.
    Q_PROPERTY(QObject* source READ source WRITE setSource NOTIFY sourceChanged)
    // The printed sizes of a card's ayah and of its marked words; 0: not printed, nothing cut.
    Q_PROPERTY(double aheadAyahSize MEMBER m_aheadAyahSize NOTIFY aheadChanged)
    Q_PROPERTY(double aheadWordsSize MEMBER m_aheadWordsSize NOTIFY aheadChanged)

public:
    // The entry of the row, as `corpusPlaceEntries` made it.
    enum Role { EntryRole = Qt::UserRole + 1 };

    explicit CorpusEntriesModel(QObject* parent = nullptr);

    QVariantList entries() const { return m_entries; }
    void setEntries(const QVariantList& entries);
    QObject* source() const { return m_source; }
    void setSource(QObject* source);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void entriesChanged();
    void sourceChanged();
    void aheadChanged();

private slots:
    void readSource();

private:
    void cutAheadOf(const QVariantList& entries, qsizetype from) const;

    QVariantList m_entries;
    double m_aheadAyahSize = 0;
    double m_aheadWordsSize = 0;
    QPointer<QObject> m_source;
    QMetaObject::Connection m_sourceChanges;
};

} // namespace sq
