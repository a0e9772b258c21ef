#pragma once

// One page of the per-ayah tafsir reader: what it shows of its entry (the hero numbers, the
// labels, the heading, the printed ayahs, the tafsir text and the part of it the asked ayah
// owns) once its surah's Quran text has arrived, and the short tafsir's listening range.

#include "features/library/tafsir_ayah_reader_state.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace sq {

class TafsirPageState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(sq::TafsirAyahReaderState* reader READ reader WRITE setReader NOTIFY inputsChanged)
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY inputsChanged)
    Q_PROPERTY(QString entryId READ entryId NOTIFY entryChanged)
    Q_PROPERTY(int surah READ surah NOTIFY entryChanged)
    Q_PROPERTY(QString surahTitle READ surahTitle NOTIFY entryChanged)
    Q_PROPERTY(QString ayahLabel READ ayahLabel NOTIFY entryChanged)
    Q_PROPERTY(bool spans READ spans NOTIFY entryChanged)
    // The hero's figures: "٥–٨" for a spanning entry, else the one number.
    Q_PROPERTY(QString heroNumbers READ heroNumbers NOTIFY entryChanged)
    // "نص الآيات" or "نص الآية".
    Q_PROPERTY(QString cardLabel READ cardLabel NOTIFY entryChanged)
    // "تفسير الآيات ٥–٨ معًا" for a spanning entry, else empty.
    Q_PROPERTY(QString heading READ heading NOTIFY entryChanged)
    Q_PROPERTY(QString tafsirText READ tafsirText NOTIFY entryChanged)
    Q_PROPERTY(QList<int> printedAyahs READ printedAyahs NOTIFY entryChanged)
    // The short tafsir's edition ayahs of the entry: first and last, 0 for other books.
    Q_PROPERTY(int listenFirst READ listenFirst NOTIFY entryChanged)
    Q_PROPERTY(int listenLast READ listenLast NOTIFY entryChanged)
    Q_PROPERTY(bool quranReady READ quranReady NOTIFY quranChanged)
    Q_PROPERTY(QString quranText READ quranText NOTIFY quranChanged)
    // The focus range in tafsirText; -1 for none.
    Q_PROPERTY(int focusStart READ focusStart NOTIFY quranChanged)
    Q_PROPERTY(int focusEnd READ focusEnd NOTIFY quranChanged)

public:
    explicit TafsirPageState(QObject* parent = nullptr);

    void classBegin() override {}
    void componentComplete() override;

    TafsirAyahReaderState* reader() const { return m_reader; }
    void setReader(TafsirAyahReaderState* reader);
    int index() const { return m_index; }
    void setIndex(int index);

    QString entryId() const { return m_entryId; }
    int surah() const { return m_surah; }
    QString surahTitle() const { return m_surahTitle; }
    QString ayahLabel() const { return m_ayahLabel; }
    bool spans() const { return m_spans; }
    QString heroNumbers() const { return m_heroNumbers; }
    QString cardLabel() const;
    QString heading() const;
    QString tafsirText() const { return m_tafsirText; }
    QList<int> printedAyahs() const { return m_printedAyahs; }
    int listenFirst() const { return m_listenFirst; }
    int listenLast() const { return m_listenLast; }
    bool quranReady() const { return m_quranReady; }
    QString quranText() const { return m_quranText; }
    int focusStart() const { return m_focusStart; }
    int focusEnd() const { return m_focusEnd; }

signals:
    void inputsChanged();
    void entryChanged();
    void quranChanged();

private:
    void refresh();

    QPointer<TafsirAyahReaderState> m_reader;
    int m_index = -1;
    bool m_complete = false;
    int m_request = 0;
    QString m_entryId;
    int m_surah = 0;
    QString m_surahTitle;
    QString m_ayahLabel;
    bool m_spans = false;
    QString m_heroNumbers;
    QString m_tafsirText;
    QList<int> m_printedAyahs;
    int m_listenFirst = 0;
    int m_listenLast = 0;
    bool m_quranReady = false;
    QString m_quranText;
    int m_focusStart = -1;
    int m_focusEnd = -1;
};

} // namespace sq
