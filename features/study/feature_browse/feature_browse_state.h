#pragma once

// The feature browse screen's two states. FeatureBrowseState: the surahs (read once), the
// surah filter and the chosen surah; the screen opens on its initial surah when that lies
// within the list, and hands the initial ayah on only for that surah. BrowseAyahListState:
// one surah's verses for one feature, the ayah filter, the read mode (one preference for every
// feature and surah), the first scroll to the initial ayah, and the study visits: the initial
// ayah (or the first) on open, then the topmost ayah once a scroll has rested 400 ms with no
// query, once per rest. Every read checks that its state still lives.

#include "core/async/clock.h"
#include "core/study_marks/study_place.h"
#include "data/quran/quran_models.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace sq {

class FeatureBrowseState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString feature READ feature WRITE setFeature NOTIFY featureChanged)
    // 0: none.
    Q_PROPERTY(int initialSurah READ initialSurah WRITE setInitialSurah NOTIFY initialChanged)
    Q_PROPERTY(int initialAyah READ initialAyah WRITE setInitialAyah NOTIFY initialChanged)
    // {label, subtitle, glyph, regular, rgb} of the feature.
    Q_PROPERTY(QVariantMap meta READ meta NOTIFY featureChanged)
    Q_PROPERTY(QString title READ title NOTIFY featureChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY surahsChanged)
    // The surahs the query shows: {num, nameAr, nameEn, ayahCount, makki}.
    Q_PROPERTY(QVariantList surahs READ surahs NOTIFY surahsChanged)
    Q_PROPERTY(int chosenSurah READ chosenSurah NOTIFY chosenChanged)
    Q_PROPERTY(QString chosenName READ chosenName NOTIFY chosenChanged)
    // The initial ayah while the chosen surah is the initial one, else 0.
    Q_PROPERTY(int chosenAyah READ chosenAyah NOTIFY chosenChanged)

public:
    using SurahsPort = std::function<QFuture<QList<SurahModel>>()>;
    // The Quran text's surahs (none without the Quran text).
    static SurahsPort appSurahs();

    explicit FeatureBrowseState(QObject* parent = nullptr);
    FeatureBrowseState(SurahsPort surahs, QObject* parent = nullptr);

    void classBegin() override {}
    void componentComplete() override { start(); }
    // Reads the surahs once.
    void start();

    QString feature() const { return m_feature; }
    void setFeature(const QString& feature);
    int initialSurah() const { return m_initialSurah; }
    void setInitialSurah(int surah);
    int initialAyah() const { return m_initialAyah; }
    void setInitialAyah(int ayah);
    QVariantMap meta() const;
    QString title() const;
    QString query() const { return m_query; }
    void setQuery(const QString& query);
    bool loaded() const { return m_loaded; }
    QVariantList surahs() const;
    int chosenSurah() const { return m_chosen ? m_chosen->num : 0; }
    QString chosenName() const { return m_chosen ? m_chosen->nameAr : QString(); }
    int chosenAyah() const;

    Q_INVOKABLE void choose(int surah);
    Q_INVOKABLE void back();

signals:
    void featureChanged();
    void initialChanged();
    void queryChanged();
    void surahsChanged();
    void chosenChanged();

private:
    SurahsPort m_port;
    QString m_feature;
    int m_initialSurah = 0;
    int m_initialAyah = 0;
    QString m_query;
    bool m_started = false;
    bool m_loaded = false;
    QList<SurahModel> m_all;
    std::optional<SurahModel> m_chosen;
};

class BrowseAyahListState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString feature READ feature WRITE setFeature NOTIFY inputsChanged)
    Q_PROPERTY(int surah READ surah WRITE setSurah NOTIFY inputsChanged)
    Q_PROPERTY(QString surahName READ surahName WRITE setSurahName NOTIFY inputsChanged)
    Q_PROPERTY(int initialAyah READ initialAyah WRITE setInitialAyah NOTIFY inputsChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY versesChanged)
    // The verses the query shows: {ayah, text}.
    Q_PROPERTY(QVariantList verses READ verses NOTIFY versesChanged)
    Q_PROPERTY(bool reading READ reading NOTIFY readingChanged)

public:
    static constexpr qint64 kSettleMs = 400;
    static constexpr auto kReadingKey = "study_browse_reading_mode";

    struct Ports
    {
        std::function<QFuture<QList<VerseModel>>(int surah)> verses;
        std::function<void(const StudyPlace&)> visit;
        // The stored mode (none when absent) and its store.
        std::function<QFuture<std::optional<bool>>()> loadReading;
        std::function<void(bool)> storeReading;
    };
    static Ports appPorts();

    explicit BrowseAyahListState(QObject* parent = nullptr);
    BrowseAyahListState(Ports ports, Clock& clock, QObject* parent = nullptr);
    ~BrowseAyahListState() override;

    void classBegin() override {}
    void componentComplete() override { start(); }
    // Reads the verses and the mode and visits the initial ayah (or the first); once.
    void start();

    QString feature() const { return m_feature; }
    void setFeature(const QString& feature);
    int surah() const { return m_surah; }
    void setSurah(int surah);
    QString surahName() const { return m_surahName; }
    void setSurahName(const QString& name);
    int initialAyah() const { return m_initialAyah; }
    void setInitialAyah(int ayah);
    QString query() const { return m_query; }
    void setQuery(const QString& query);
    bool loading() const { return m_loading; }
    QVariantList verses() const;
    bool reading() const { return m_reading; }

    // The place of an ayah of this list; none without a known feature.
    std::optional<StudyPlace> place(int ayah) const;
    // Sets the mode at once, then stores it.
    Q_INVOKABLE void setReading(bool reading);
    // A scroll came to rest with `topAyah` the topmost card shown (0: none): with no query, the
    // rest restarts the 400 ms wait after which that ayah is visited.
    Q_INVOKABLE void scrollRested(int topAyah);
    // A card opened: its ayah becomes the feature's last place.
    Q_INVOKABLE void visitAyah(int ayah);

signals:
    void inputsChanged();
    void queryChanged();
    void versesChanged();
    void readingChanged();
    // Once the verses are in, when the initial ayah lies past the first: where to scroll.
    void scrollToIndex(int index, int ayah);

private:
    Ports m_ports;
    Clock* m_clock;
    QString m_feature;
    int m_surah = 0;
    QString m_surahName;
    int m_initialAyah = 0;
    QString m_query;
    bool m_started = false;
    bool m_loading = true;
    bool m_reading = false;
    bool m_readingSet = false;
    QList<VerseModel> m_all;
    TimerHandle m_settle;
    int m_restAyah = 0;
};

} // namespace sq
