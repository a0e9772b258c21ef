#pragma once

// The typed text of one card's ayah, read from its list's `CorpusPlacesState`: asked when the
// card has its entry, and read again only when that ayah's text arrives, so a text arriving
// for one card leaves the other cards' bindings alone.

#include "features/study_tools/corpus/corpus_places_state.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantMap>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace sq {

class CorpusAyahText : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(CorpusPlacesState* places READ places WRITE setPlaces NOTIFY placesChanged)
    // The card's entry ({card, surah, ayah, …}); an empty entry of a run asks nothing.
    Q_PROPERTY(QVariantMap entry READ entry WRITE setEntry NOTIFY entryChanged)
    // Empty until the text has come, and without a Quran text.
    Q_PROPERTY(QString text READ text NOTIFY textChanged)

public:
    explicit CorpusAyahText(QObject* parent = nullptr);

    void classBegin() override { m_complete = false; }
    void componentComplete() override;

    CorpusPlacesState* places() const { return m_places; }
    void setPlaces(CorpusPlacesState* places);
    QVariantMap entry() const { return m_entry; }
    void setEntry(const QVariantMap& entry);
    QString text() const { return m_text; }

signals:
    void placesChanged();
    void entryChanged();
    void textChanged();

private:
    void read();
    void arrived(int surah, int ayah);

    bool m_complete = true;
    QPointer<CorpusPlacesState> m_places;
    QMetaObject::Connection m_arrivals;
    QVariantMap m_entry;
    int m_surah = 0;
    int m_ayah = 0;
    QString m_text;
};

} // namespace sq
