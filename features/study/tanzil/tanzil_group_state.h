#pragma once

// One memorisation group as its view shows it (QML: TanzilGroupState). Given the group's map
// (`TanzilGroup::toMap`) and the ayah it was opened from, it reads the surahs' names and, one
// after another, the verses of every place, keeping each verse's spoken words; it publishes
// both at once, then loads the printed words of every ayah read and publishes again. A group
// with another id reads again; the same id keeps what was read. A read that a newer one has
// replaced is dropped, so the words never belong to the previous group. Without the Quran text
// the places show their first lines only.

#include "data/quran/quran_models.h"
#include "data/study/study_content_repository.h"
#include "features/study/tanzil/tanzil_rules.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

class TanzilGroupState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap group READ group WRITE setGroup NOTIFY groupChanged)
    Q_PROPERTY(int hereSurah READ hereSurah WRITE setHereSurah NOTIFY hereChanged)
    Q_PROPERTY(int hereAyah READ hereAyah WRITE setHereAyah NOTIFY hereChanged)
    Q_PROPERTY(QString title READ title NOTIFY groupChanged)
    Q_PROPERTY(QString countLine READ countLine NOTIFY groupChanged)
    Q_PROPERTY(QStringList mnemonicLines READ mnemonicLines NOTIFY groupChanged)
    // Per place: {surah, ayah, heading, here, plain, printed: [{surah, ayah, fromWord, toWord,
    // before, after, highlighted}] or [] while the printed words are not all known}.
    Q_PROPERTY(QVariantList places READ places NOTIFY placesChanged)
    // The places' number, known from the group alone: the view's cards are made once per group
    // and read their place again (`place(i)`) on every update, rather than made again each time.
    Q_PROPERTY(int placeCount READ placeCount NOTIFY groupChanged)
    // Reads started, for tests.
    Q_PROPERTY(int reads READ reads NOTIFY placesChanged)

public:
    struct Ports
    {
        // Null without the Quran text.
        std::function<QFuture<QList<SurahModel>>()> surahs;
        std::function<QFuture<std::optional<VerseModel>>(int surah, int ayah)> verse;
        // Loads the printed words (urgent); fails when a page fails to load.
        std::function<QFuture<void>(int surah, int ayah)> loadPrinted;
        // Whether the printed words are known now.
        std::function<bool(int surah, int ayah)> printedKnown;
    };
    static Ports appPorts();

    explicit TanzilGroupState(QObject* parent = nullptr);
    TanzilGroupState(Ports ports, QObject* parent = nullptr);

    QVariantMap group() const { return m_groupMap; }
    void setGroup(const QVariantMap& group);
    int hereSurah() const { return m_hereSurah; }
    void setHereSurah(int surah);
    int hereAyah() const { return m_hereAyah; }
    void setHereAyah(int ayah);

    QString title() const;
    QString countLine() const { return tanzilCountLine(m_group); }
    QStringList mnemonicLines() const { return tanzilMnemonicLines(m_group.b); }
    QVariantList places() const;
    int placeCount() const { return int(m_group.places.size()); }
    // One place as `places` gives it; {} past the end.
    Q_INVOKABLE QVariantMap place(int index) const;
    int reads() const { return m_reads; }

    // The place's typed text as styled text (Text.StyledText, laid out without a document): the
    // group's words bold in the tone.
    Q_INVOKABLE QString snippetHtml(int place, const QColor& tone) const;

    const TanzilGroup& groupRecord() const { return m_group; }
    const TanzilAyahWords& words() const { return m_words; }

signals:
    void groupChanged();
    void hereChanged();
    void placesChanged();

private:
    struct Read;
    void read();
    void nextVerse(const std::shared_ptr<Read>& load);
    void publish(const std::shared_ptr<Read>& load);
    QVariantMap placeMap(const TanzilPlace& place) const;

    Ports m_ports;
    QVariantMap m_groupMap;
    TanzilGroup m_group;
    bool m_hasGroup = false;
    int m_hereSurah = 0;
    int m_hereAyah = 0;
    QHash<int, QString> m_surahNames;
    TanzilAyahWords m_words;
    bool m_printedLoaded = false;
    quint64 m_generation = 0;
    int m_reads = 0;
};

} // namespace sq
