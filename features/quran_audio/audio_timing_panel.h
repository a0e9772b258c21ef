#pragma once

// The audio console's timing panel: for a voice and surah, which source of the timing chain
// answered, how many ayahs it timed, and the words of the surah's alignment when it has one.

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtQml/QQmlEngine>

namespace sq {

class DoreWordTimingRepository;
class FallbackQuranAudioMetadataRepository;

class AudioTimingPanel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the audio console's")
    // source (the answering source's name, empty for none), ayahCount, firstAyah ("1: 300–890
    // ms"), error; empty while loading.
    Q_PROPERTY(QVariantMap timing READ timing NOTIFY timingChanged)
    // The alignment's first words: "text", "ayah", "position", "startMs", "endMs".
    Q_PROPERTY(QVariantList words READ words NOTIFY timingChanged)
    Q_PROPERTY(int wordCount READ wordCount NOTIFY timingChanged)

public:
    static constexpr int kShownWords = 12;

    explicit AudioTimingPanel(QObject* parent = nullptr);

    // Without either, the panel finds the registered ones at its first load.
    void setSources(FallbackQuranAudioMetadataRepository* chain, DoreWordTimingRepository* words);

    QVariantMap timing() const { return m_timing; }
    QVariantList words() const { return m_words; }
    int wordCount() const { return m_wordCount; }

    void load(const QString& id, int surah);

signals:
    void timingChanged();
    // Each load's end (timings and words both in), for tests.
    void loaded();

private:
    void finishPart(quint64 generation);

    FallbackQuranAudioMetadataRepository* m_chain = nullptr;
    DoreWordTimingRepository* m_wordTimings = nullptr;
    bool m_looked = false;
    QVariantMap m_timing;
    QVariantList m_words;
    int m_wordCount = 0;
    quint64 m_generation = 0;
    int m_pending = 0;
};

} // namespace sq
