#pragma once

// What a browse card shows under its ayah, per feature. Each feature has one source, the
// repository call its card awaits (`BrowseContentLoader`, over the registry's repositories;
// the asbab repository made once for the process when the registry has none), answering the
// raw records; `browseContentOf` shapes them into the content the card's view draws, or none
// when the ayah has nothing. Shapes, by `kind`:
//   "text": {text, ltr}            translation (left to right), irab, sarf, asbab
//   "words": {words: [{word, meaning}]}
//   "notes": {notes: [{text, source}]}         balagha, waqafat
//   "topics": {topics: [name]}
//   "readings": {words: groupReadings, count}  qiraat
//   "similar": {groups: groupSimilarAyahs, count, source}
// BrowseAyahContent is one card's content: it loads when its feature, surah and ayah are all
// set and again whenever one changes, so a card never shows another ayah's content; a failed
// load leaves the card without content.

#include "core/study_marks/study_places.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace sq {

class ServiceRegistry;

// The raw answer of a feature's source: a text (or none), or a list of the records' maps; for
// the similar ayahs the list of {surah, ayah, text, surahName} whose verses could be read,
// under "entries", with "listed" the similar ayahs the list named.
QVariant browseContentOf(BrowseFeature feature, const QVariant& raw, const QString& verseText);

class BrowseContentLoader
{
public:
    using Source = std::function<QFuture<QVariant>(BrowseFeature feature, int surah, int ayah)>;
    // The registry's repositories; a repository missing answers none.
    static Source registrySource(ServiceRegistry& registry);
    // The loader the cards use; tests hand in their own.
    static Source& current();
    // The shaped content of an ayah; none on failure or when the ayah has nothing.
    static QFuture<QVariant> load(const Source& source, BrowseFeature feature, int surah, int ayah,
                                  const QString& verseText);
};

class BrowseAyahContent : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString feature READ feature WRITE setFeature NOTIFY inputsChanged)
    Q_PROPERTY(int surah READ surah WRITE setSurah NOTIFY inputsChanged)
    Q_PROPERTY(int ayah READ ayah WRITE setAyah NOTIFY inputsChanged)
    Q_PROPERTY(QString verseText READ verseText WRITE setVerseText NOTIFY inputsChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY contentChanged)
    Q_PROPERTY(bool hasContent READ hasContent NOTIFY contentChanged)
    Q_PROPERTY(QVariant content READ content NOTIFY contentChanged)
    // The ayah the content belongs to (0 while none has come).
    Q_PROPERTY(int contentAyah READ contentAyah NOTIFY contentChanged)

public:
    using QObject::QObject;

    QString feature() const { return m_feature; }
    void setFeature(const QString& feature);
    int surah() const { return m_surah; }
    void setSurah(int surah);
    int ayah() const { return m_ayah; }
    void setAyah(int ayah);
    QString verseText() const { return m_verseText; }
    void setVerseText(const QString& text);
    bool loading() const { return m_loading; }
    bool hasContent() const { return m_content.isValid(); }
    QVariant content() const { return m_content; }
    int contentAyah() const { return m_contentAyah; }
    // A similar ayah's typed text as styled text, the shared phrase in `mark` (escaped).
    Q_INVOKABLE QString highlightedHtml(const QString& text, const QString& phrase, const QColor& mark) const;

signals:
    void inputsChanged();
    void contentChanged();

private:
    void reload();

    QString m_feature;
    int m_surah = 0;
    int m_ayah = 0;
    QString m_verseText;
    bool m_loading = true;
    QVariant m_content;
    int m_contentAyah = 0;
    quint64 m_generation = 0;
};

} // namespace sq
