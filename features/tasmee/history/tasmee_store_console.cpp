/*
 * Reads the stored history once for a console in QML and turns it into plain text and variant
 * maps. The constructor builds the voice player, notes the recorder's label and starts the read;
 * the three queries run one after the other, and their continuation fills the properties and
 * announces them with a single signal. A failed read also ends in the loaded state, with an error
 * text instead of figures.
 */
#include "features/tasmee/history/tasmee_store_console.h"

#include "core/async/co_future.h"
#include "data/tasmee_history/tasmee_history_repository.h"
#include "features/tasmee/voice/tasmee_microphone_recorder.h"

#include <QtCore/QPointer>
#include <QtCore/QVariantMap>

namespace sq {

namespace {

// Holds the factory for the whole process, default-constructed until a test sets one. A console
// reads it only in its constructor, so a later change does not reach existing consoles.
TasmeeVoicePlayer::PlayerFactory& consolePlayerFactory()
{
    static TasmeeVoicePlayer::PlayerFactory factory;
    return factory;
}

struct ConsoleLists
{
    TasmeeStats stats;
    QList<TasmeeTroubleSpot> spots;
    QList<TasmeeStaleAyah> stale;
};

CoFuture<ConsoleLists> readConsoleLists(TasmeeHistoryRepository* history)
{
    ConsoleLists lists;
    QFuture<TasmeeStats> stats = history->stats();
    lists.stats = co_await stats;
    QFuture<QList<TasmeeTroubleSpot>> spots = history->troubleSpots();
    lists.spots = co_await spots;
    QFuture<QList<TasmeeStaleAyah>> stale = history->stale();
    lists.stale = co_await stale;
    co_return lists;
}

QString ayahTitle(int surah, int ayah)
{
    return QStringLiteral("سورة %1 · الآية %2").arg(surah).arg(ayah);
}

} // namespace

// m_store is declared before m_player, so it exists when the player is built and is destroyed
// after it. The recorder is made only to ask for its label and is not kept.
TasmeeStoreConsole::TasmeeStoreConsole(QObject* parent)
    : QObject(parent)
    , m_player(std::make_unique<TasmeeVoicePlayer>(m_store, TasmeeVoicePlayer::BeforePlay(), consolePlayerFactory()))
    , m_recorderText(makeTasmeeVoiceRecorder(m_store, tasmeeAudioInput(), qEnvironmentVariable("SQ_TASMEE_SEED"))->sourceLabel())
{
    load();
}

TasmeeStoreConsole::~TasmeeStoreConsole() = default;

void TasmeeStoreConsole::setPlayerFactoryForTesting(TasmeeVoicePlayer::PlayerFactory factory)
{
    consolePlayerFactory() = std::move(factory);
}

void TasmeeStoreConsole::load()
{
    // The console can be destroyed while the read is running; the guarded pointer is then null and
    // both handlers return without touching it.
    QPointer<TasmeeStoreConsole> self(this);
    readConsoleLists(&TasmeeHistoryRepository::instance()).future().then([self](const ConsoleLists& lists) {
        if (!self)
            return;
        self->m_statsText = QStringLiteral("%1 جلسة · %2 آية · %3 ث · %4 يوم متتابع")
                                .arg(lists.stats.sittings)
                                .arg(lists.stats.distinctAyahs)
                                .arg(lists.stats.totalSeconds)
                                .arg(lists.stats.streakDays);
        self->m_spots.clear();
        for (const TasmeeTroubleSpot& spot : lists.spots) {
            // A spot without a clip still gets its row, with start and length 0.
            const std::optional<TasmeeVoiceClip> clip = spot.clip();
            self->m_spots.append(QVariantMap{{QStringLiteral("title"), ayahTitle(spot.surah, spot.ayah)},
                                             {QStringLiteral("occasions"), spot.occasions},
                                             {QStringLiteral("sittingId"), spot.sittingId},
                                             {QStringLiteral("key"), spot.key()},
                                             {QStringLiteral("start"), clip ? clip->start : 0},
                                             {QStringLiteral("length"), clip ? clip->length : 0}});
        }
        self->m_stale.clear();
        // Taken once, so that all rows count their days from the same moment.
        const QDateTime now = QDateTime::currentDateTime();
        for (const TasmeeStaleAyah& ayah : lists.stale)
            self->m_stale.append(QVariantMap{{QStringLiteral("title"), ayahTitle(ayah.surah, ayah.ayah)},
                                             {QStringLiteral("days"), ayah.daysSince(now)}});
        // Set after the texts and lists are filled, because their properties share this one notify
        // signal.
        self->m_loaded = true;
        emit self->loadedChanged();
    }).onFailed([self] {
        if (!self)
            return;
        self->m_statsText = QStringLiteral("تعذّر قراءة السجل");
        self->m_loaded = true;
        emit self->loadedChanged();
    });
}

} // namespace sq
