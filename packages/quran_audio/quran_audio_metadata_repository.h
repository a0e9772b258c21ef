#pragma once

// The interface of every source of ayah timings, and the chain that asks them in order.

#include "packages/quran_audio/ayah_timing.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace sq {

class QuranAudioMetadataRepository
{
public:
    virtual ~QuranAudioMetadataRepository() = default;
    // A short English name for logs and the audio console ("file", "asset"...).
    virtual QString sourceName() const = 0;

    virtual QFuture<std::optional<SurahAyahTimings>> getSurahTimings(const QString& id, int surah) = 0;
    virtual QFuture<std::optional<AyahTiming>> getAyahTiming(const QString& id, int surah, int ayah) = 0;

protected:
    // getSurahTimings, then the ayah's entry.
    QFuture<std::optional<AyahTiming>> ayahFromSurah(const QString& id, int surah, int ayah);
};

// The chain's answer with the source that gave it.
struct AnsweredSurahTimings
{
    SurahAyahTimings timings;
    QString source;
};

// Asks its sources in order and answers with the first usable answer; a source that raises
// or answers nothing (or no ayahs) is passed over. Never raises. It owns the sources given
// as owned; the others (the registered word timings) outlive it.
class FallbackQuranAudioMetadataRepository final : public QuranAudioMetadataRepository
{
public:
    struct Member
    {
        QuranAudioMetadataRepository* repository = nullptr;
        std::unique_ptr<QuranAudioMetadataRepository> owned;
    };
    explicit FallbackQuranAudioMetadataRepository(std::vector<Member> members);
    ~FallbackQuranAudioMetadataRepository() override;

    QString sourceName() const override { return QStringLiteral("fallback"); }
    // The members' source names in the order they are asked.
    QStringList order() const;

    QFuture<std::optional<SurahAyahTimings>> getSurahTimings(const QString& id, int surah) override;
    QFuture<std::optional<AyahTiming>> getAyahTiming(const QString& id, int surah, int ayah) override;
    // The same as getSurahTimings, naming the source that answered.
    QFuture<std::optional<AnsweredSurahTimings>> getSurahTimingsFrom(const QString& id, int surah);

private:
    struct Shared;
    // Each next source is asked on the chain's thread, whichever thread the last one
    // answered on.
    QObject m_context;
    std::shared_ptr<Shared> m_shared;
};

} // namespace sq
