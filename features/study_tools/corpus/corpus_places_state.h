#pragma once

// What a corpus places list reads beside its entries: the surahs' printed names (asked once,
// when a Quran text is registered), each ayah's typed text asked once per list however often
// its card is rebuilt, and the opening of an ayah in the mushaf reader. Also a proper name's
// printed word: its first place, asked once per process and name.

#include "features/study_tools/corpus/corpus_ports.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

namespace sq {

class CorpusPlacesState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Raised when the surah names arrive, for the headers that read them. An ayah's text
    // arriving is told by `verseArrived` alone, so only the cards of that ayah look again.
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    // How many ayah texts this list asked for.
    Q_PROPERTY(int verseRequests READ verseRequests NOTIFY verseRequestsChanged)

public:
    explicit CorpusPlacesState(QObject* parent = nullptr);

    // The card's header: the surah's printed name (its number until the names come), a blank
    // and the ayah, through the numerals.
    Q_INVOKABLE QString header(int surah, int ayah) const;
    // The ayah's typed text, empty until it comes or without a Quran text; asks once.
    Q_INVOKABLE QString verseText(int surah, int ayah);
    // Moves the reader to the ayah and brings the mushaf up when it could.
    Q_INVOKABLE void open(int surah, int ayah);

    int revision() const { return m_revision; }
    int verseRequests() const { return m_verseRequests; }

signals:
    void revisionChanged();
    void verseRequestsChanged();
    void verseArrived(int surah, int ayah);

private:
    CorpusPorts m_ports;
    QHash<int, QString> m_surahNames;
    QHash<QString, std::optional<QString>> m_verses; // none: asked, not come
    int m_revision = 0;
    int m_verseRequests = 0;
};

// A proper name's title: printed at its first place when the name is one word and the place
// maps onto this mushaf, else typed.
class CorpusNameWordState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int nameId READ nameId WRITE setNameId NOTIFY placeChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY placeChanged)
    Q_PROPERTY(bool printed READ printed NOTIFY placeChanged)
    Q_PROPERTY(int surah READ surah NOTIFY placeChanged)
    Q_PROPERTY(int ayah READ ayah NOTIFY placeChanged)
    Q_PROPERTY(int word READ word NOTIFY placeChanged)

public:
    explicit CorpusNameWordState(QObject* parent = nullptr);

    int nameId() const { return m_id; }
    void setNameId(int id);
    QString name() const { return m_name; }
    void setName(const QString& name);
    bool printed() const { return m_word > 0; }
    int surah() const { return m_surah; }
    int ayah() const { return m_ayah; }
    int word() const { return m_word; }

    // For tests: how many first places were asked in this process.
    static int firstPlaceRequests();

signals:
    void placeChanged();

private:
    void resolve();

    CorpusPorts m_ports;
    int m_id = -1;
    QString m_name;
    int m_surah = 0;
    int m_ayah = 0;
    int m_word = 0;
};

} // namespace sq
