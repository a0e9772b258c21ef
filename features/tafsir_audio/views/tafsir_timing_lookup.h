#pragma once

// The listen panel's timings of one voice and surah, looked up by the key "<voice>/<surah>":
// the repository's cached ones at once, else one shared load whose answer counts only while
// the key is still the same. A missing or failed answer is not asked again until the key
// moves, so rebuilds never start repeated loads.

#include "features/tafsir_audio/tafsir_timings.h"

#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>

namespace sq {

class TafsirTimingRepository;

class TafsirTimingLookup : public QObject
{
    Q_OBJECT

public:
    explicit TafsirTimingLookup(QObject* parent = nullptr);

    // False when the key is the one looked up last.
    bool lookUp(TafsirTimingRepository& repository, const QString& voiceId, int surah);
    const TafsirSurahTimings* timings() const { return m_timings.get(); }
    QString key() const { return m_key; }

signals:
    // A load started by lookUp answered for the key still current.
    void arrived();

private:
    QString m_key;
    std::shared_ptr<const TafsirSurahTimings> m_timings;
};

} // namespace sq
