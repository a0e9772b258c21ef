/*
 * Builds a QuranAudioService on fakes that a test steers while it runs. The rig's constructor
 * hands the player and the session to the service and keeps plain pointers to them, then appends
 * the service's current state to `published` at each stateChanged. FakeTimings and FakeSession
 * read their switches at the moment of a call, so a test sets them before the call they should
 * affect. errorTextOf and failureOf turn a failed future into something a test can compare.
 */
#pragma once

// A playback service over a scripted player, a session that may hang, a manual clock, a
// store the test fills and timings the test gives.

#include "core/async/clock.h"
#include "core/audio/audio_session.h"
#include "core/audio/testing/fake_audio_player.h"
#include "core/platform/error.h"
#include "packages/quran_audio/quran_audio_error.h"
#include "packages/quran_audio/quran_audio_metadata_repository.h"
#include "packages/quran_audio/quran_audio_service.h"
#include "packages/quran_audio/quran_audio_source_provider.h"
#include "packages/quran_audio/tests/fake_cache_store.h"

#include <QtCore/QHash>
#include <QtCore/QPromise>

namespace sq::testing {

inline const QuranAudioEndpoints kRigEndpoints{QUrl(QStringLiteral("https://audio.example")),
                                               QUrl(QStringLiteral("https://timing.example")),
                                               QUrl(QStringLiteral("https://recitations.example"))};

class FakeTimings final : public QuranAudioMetadataRepository
{
public:
    QHash<int, SurahAyahTimings> surahs;
    // A voice's own timings, keyed "<voice>:<surah>", in place of the shared ones.
    QHash<QString, SurahAyahTimings> ofVoice;
    // Counts getSurahTimings calls, those that answer none included.
    int asked = 0;
    // Answers as timings of this voice when set (timings another voice's).
    QString answerAs;
    QString sourceName() const override { return QStringLiteral("fake"); }
    QFuture<std::optional<SurahAyahTimings>> getSurahTimings(const QString& id, int surah) override
    {
        ++asked;
        const QString key = id + u':' + QString::number(surah);
        // A voice's own entry wins over the shared one; with neither, the future is ready and
        // holds none, not a failure.
        if (!ofVoice.contains(key) && !surahs.contains(surah))
            return QtFuture::makeReadyFuture(std::optional<SurahAyahTimings>());
        // Works on a copy, so stamping the voice below leaves the stored timings as the test set
        // them.
        SurahAyahTimings t = ofVoice.contains(key) ? ofVoice.value(key) : surahs.value(surah);
        t.reciterId = answerAs.isEmpty() ? id : answerAs;
        return QtFuture::makeReadyFuture(std::optional<SurahAyahTimings>(t));
    }
    QFuture<std::optional<AyahTiming>> getAyahTiming(const QString& id, int surah, int ayah) override
    {
        return ayahFromSurah(id, surah, ayah);
    }
};

class FakeSession final : public AudioSession
{
public:
    bool hangs = false;
    QStringList log;
    // Keeps the promises alive: destroying an unfinished QPromise cancels and finishes its future,
    // which would end the hang.
    std::vector<std::shared_ptr<QPromise<void>>> hanging;
    QFuture<void> configureForMusic() override
    {
        log << QStringLiteral("configure");
        return QtFuture::makeReadyFuture();
    }
    QFuture<void> setActive(bool active) override
    {
        // Logged before the hang is decided, so a call that never finishes still shows in the log.
        log << (active ? QStringLiteral("activate") : QStringLiteral("release"));
        if (!hangs)
            return QtFuture::makeReadyFuture();
        auto p = std::make_shared<QPromise<void>>();
        p->start();
        hanging.push_back(p);
        return p->future();
    }
};

// Ayahs of `lengthMs` each with `gapMs` between them, the first starting at `firstMs`.
inline SurahAyahTimings evenTimings(int surah, int count, qint64 firstMs, qint64 lengthMs, qint64 gapMs = 0)
{
    // With firstMs 100, lengthMs 500 and gapMs 50 the ayahs run 100..600, 650..1150 and so on. The
    // voice stays unset here; FakeTimings fills it in when it answers.
    SurahAyahTimings t;
    t.surah = surah;
    qint64 at = firstMs;
    for (int a = 1; a <= count; ++a) {
        t.ayahs << AyahTiming::fromMs(a, at, at + lengthMs);
        at += lengthMs + gapMs;
    }
    return t;
}

// The rig must stay at one address, since the service gets a pointer to `clock` and the slot
// captures `this`. `store` is declared before `provider` because members are initialised in that
// order.
struct AudioServiceRig
{
    ManualClock clock{1'000'000};
    FakeCacheStore store;
    std::unique_ptr<QuranAudioSourceProvider> provider = QuranAudioSourceProvider::qaloonDefaults(store, kRigEndpoints);
    FakeTimings timings;
    FakeAudioPlayer* player = nullptr;
    FakeSession* session = nullptr;
    std::unique_ptr<QuranAudioService> service;
    QList<QuranAudioPlaybackState> published;

    AudioServiceRig()
    {
        auto p = std::make_unique<FakeAudioPlayer>(clock);
        auto s = std::make_unique<FakeSession>();
        // Taken before the moves into the ports, which leave `p` and `s` null.
        player = p.get();
        session = s.get();
        QuranAudioService::Ports ports;
        ports.player = std::move(p);
        ports.session = std::move(s);
        ports.clock = &clock;
        service = std::make_unique<QuranAudioService>(timings, *provider, std::move(ports));
        // Connected after construction, so anything emitted by the service's constructor is not
        // recorded.
        QObject::connect(service.get(), &QuranAudioService::stateChanged, service.get(),
                         [this] { published << service->currentState(); });
    }
    const QuranAudioPlaybackState& state() const { return service->currentState(); }
    QString voice() const { return service->voiceId(); }
    // Folds runs of the same status into one: A, A, B, A gives A, B, A.
    QList<QuranPlaybackStatus> statuses() const
    {
        QList<QuranPlaybackStatus> out;
        for (const auto& s : published) {
            if (out.isEmpty() || out.last() != s.status)
                out << s.status;
        }
        return out;
    }
};

// An engine exception's message, else "other: " and the error's text; empty for none.
inline QString errorTextOf(const std::exception_ptr& e)
{
    try {
        // A null pointer must not be rethrown; it falls through to the empty text.
        if (e)
            std::rethrow_exception(e);
    } catch (const QuranAudioException& q) {
        return q.message();
    } catch (...) {
        return QStringLiteral("other: ") + exceptionText(e);
    }
    return {};
}

template <class T>
std::exception_ptr failureOf(const QFuture<T>& future)
{
    try {
        // Rethrows the future's stored exception. It blocks without running this thread's event
        // loop, so the future must not depend on that loop.
        QFuture<T>(future).waitForFinished();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

} // namespace sq::testing
