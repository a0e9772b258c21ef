/*
 * Exposes the play queue of a QuranAudioService to QML and passes queue and voice commands to it.
 * Simple values are read from the service on demand, while the item list is cached and rebuilt
 * when the service reports a new queue snapshot. Steps and voice switches finish asynchronously:
 * their callbacks store the answer as text and then emit changed, so QML reads the result from
 * properties. Commands find the service in the registry if none was set; getters work with
 * defaults instead.
 */
#include "features/quran_audio/audio_queue_panel.h"

#include "core/async/when_finished.h"
#include "core/platform/error.h"
#include "core/registry/service_registry.h"
#include "core/settings/settings_controller.h"
#include "packages/quran_audio/quran_audio_error.h"

#include <QtCore/QMetaEnum>

namespace sq {

AudioQueuePanel::AudioQueuePanel(QObject* parent)
    : QObject(parent)
{
}

void AudioQueuePanel::setService(QuranAudioService* service)
{
    // Disconnecting by handle needs no old service pointer, which may already have become null if
    // that service was destroyed.
    for (const auto& c : std::as_const(m_connections))
        QObject::disconnect(c);
    m_connections.clear();
    m_service = service;
    if (m_service) {
        m_connections << connect(m_service, &QuranAudioService::stateChanged, this, &AudioQueuePanel::changed);
        m_connections << connect(m_service, &QuranAudioService::continueToNextSurahChanged, this,
                                 &AudioQueuePanel::changed);
        m_connections << connect(m_service, &QuranAudioService::queueSnapshotChanged, this,
                                 &AudioQueuePanel::rebuildItems);
    }
    // Refreshes the cached items for the new service, or empties them for null, before changed is
    // emitted, so listeners do not meet the old service's list.
    rebuildItems();
    emit changed();
}

bool AudioQueuePanel::ensureService()
{
    if (!m_service) {
        if (auto* found = ServiceRegistry::global().tryFind<QuranAudioService>())
            setService(found);
    }
    return m_service != nullptr;
}

bool AudioQueuePanel::continueToNextSurah() const
{
    return m_service && m_service->continueToNextSurah();
}

// The service is set directly whether or not a SettingsController exists, so the choice takes
// effect without one. In that case this panel does not store it anywhere.
void AudioQueuePanel::setContinueToNextSurah(bool on)
{
    if (!ensureService())
        return;
    if (auto* settings = ServiceRegistry::global().tryFind<SettingsController>())
        settings->setAudioContinueToNextSurah(on);
    m_service->setContinueToNextSurah(on);
}

// Returns the enum's key name from Qt's meta-object data, so renaming a QuranRepeatMode value also
// changes the strings that QML compares with and passes to setRepeatMode().
QString AudioQueuePanel::repeatMode() const
{
    const QuranRepeatMode mode = m_service ? m_service->queue().repeatMode() : QuranRepeatMode::off;
    return QString::fromLatin1(QMetaEnum::fromType<QuranRepeatMode>().valueToKey(static_cast<int>(mode)));
}

bool AudioQueuePanel::shuffle() const
{
    return m_service && m_service->queue().shuffle();
}

void AudioQueuePanel::setShuffle(bool on)
{
    if (ensureService())
        m_service->setShuffle(on);
}

int AudioQueuePanel::currentIndex() const
{
    return m_service ? m_service->queueSnapshot().currentIndex : -1;
}

bool AudioQueuePanel::canStepBack() const
{
    return m_service && m_service->currentState().canStepBack;
}

bool AudioQueuePanel::canStepForward() const
{
    return m_service && m_service->currentState().canStepForward;
}

void AudioQueuePanel::setRepeatMode(const QString& name)
{
    bool ok = false;
    const int value = QMetaEnum::fromType<QuranRepeatMode>().keyToValue(name.toLatin1().constData(), &ok);
    // The name is checked first, so an unknown one does not even start a service lookup.
    if (ok && ensureService())
        m_service->setRepeatMode(static_cast<QuranRepeatMode>(value));
}

void AudioQueuePanel::nextRepeatMode()
{
    if (!ensureService())
        return;
    // Reads the mode from the service's queue instead of a copy here, so the cycle continues
    // correctly after the mode was changed elsewhere.
    const QuranRepeatMode mode = m_service->queue().repeatMode();
    m_service->setRepeatMode(mode == QuranRepeatMode::off   ? QuranRepeatMode::one
                             : mode == QuranRepeatMode::one ? QuranRepeatMode::all
                                                            : QuranRepeatMode::off);
}

void AudioQueuePanel::next()
{
    if (ensureService())
        m_service->next();
}

void AudioQueuePanel::previous()
{
    if (ensureService())
        m_service->previous();
}

// Takes -1 for back and +1 for forward, and reports through lastStep and the stepped signal.
// Landing on surah 2, ayah 5 gives "2:5".
void AudioQueuePanel::step(int direction)
{
    if (!ensureService())
        return;
    nowOrWhenFinished(this, m_service->stepAyah(direction),
                      [](AudioQueuePanel& self, QFuture<std::optional<QuranStepPlace>> done) {
                          std::optional<QuranStepPlace> place;
                          try {
                              // result() rethrows a failure stored in the future. Swallowing it
                              // leaves place empty, so a failed step reads "none", just like one
                              // that did not move.
                              place = done.result();
                          } catch (...) {
                          }
                          self.m_lastStep = place ? QStringLiteral("%1:%2").arg(place->surah).arg(place->ayah)
                                                  : QStringLiteral("none");
                          // The text is stored before either signal, so a listener on stepped
                          // already sees this step's result.
                          emit self.changed();
                          emit self.stepped();
                      });
}

// Both endings fill the same two fields and emit both signals, so a caller waiting for switched
// gets its answer after a failure too.
void AudioQueuePanel::switchWhilePlaying(const QString& voiceId)
{
    if (!ensureService())
        return;
    nowOrWhenFinished(this, m_service->switchReciter(voiceId), [](AudioQueuePanel& self, QFuture<QuranReciterSwitch> done) {
        try {
            // Taken into a local first: if result() throws, neither field has been touched and the
            // handler below sets both.
            const QuranReciterSwitch s = done.result();
            self.m_switchOutcome = outcomeName(s.outcome);
            self.m_switchMessage = s.message.value_or(QString());
        } catch (...) {
            self.m_switchOutcome = QStringLiteral("failed");
            self.m_switchMessage = exceptionText(std::current_exception());
        }
        emit self.changed();
        emit self.switched();
    });
}

// Reports only a failure, through the same outcome and message as a switch. On success those
// fields keep their earlier values, and switched is not emitted in either case.
void AudioQueuePanel::useVoice(const QString& voiceId)
{
    if (!ensureService())
        return;
    QPointer<AudioQueuePanel> self = this;
    m_service->setReciter(voiceId).onFailed(this, [self](const QuranAudioException& e) {
        if (!self)
            return;
        self->m_switchOutcome = QStringLiteral("failed");
        self->m_switchMessage = e.message();
        emit self->changed();
    });
}

// Joins two sources: the snapshot gives the list and the current index, the live queue gives the
// play order. Runs on each snapshot change and emits itemsChanged even when the list ends up
// empty.
void AudioQueuePanel::rebuildItems()
{
    m_items.clear();
    if (m_service) {
        const QuranQueueSnapshot& snapshot = m_service->queueSnapshot();
        const QuranAudioQueue& queue = m_service->queue();
        QList<int> turnOf(snapshot.items->size(), 0);
        // The order holds indexes into the queue's own list, so it is applied only when the
        // snapshot shares that very list. With a different one the indexes could point at wrong
        // items or past the end; the turns then stay 0, meaning unknown.
        const bool sameList = queue.items().get() == snapshot.items.get();
        for (int place = 0; sameList && place < queue.order().size(); ++place)
            turnOf[queue.order().at(place)] = place + 1;
        for (int i = 0; i < snapshot.items->size(); ++i) {
            const QuranQueueItem& item = snapshot.items->at(i);
            m_items << QVariantMap{{QStringLiteral("index"), i},
                                   {QStringLiteral("reciterId"), item.reciterId},
                                   {QStringLiteral("surah"), item.surah},
                                   {QStringLiteral("surahName"), QuranAudioService::surahNameOf(item.surah)},
                                   {QStringLiteral("current"), i == snapshot.currentIndex},
                                   {QStringLiteral("turn"), turnOf.at(i)}};
        }
    }
    emit itemsChanged();
}

} // namespace sq
