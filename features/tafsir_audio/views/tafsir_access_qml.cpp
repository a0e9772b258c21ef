/*
 * Gives QML one shared object that passes its calls on to the tafsir access functions and the
 * audio controller. It keeps no playback state: each question is answered afresh, and the audio's
 * changed signal is passed on so that bindings read again. Without a controller, picking a voice
 * does nothing.
 */
#include "features/tafsir_audio/views/tafsir_access_qml.h"

#include "core/platform/haptics.h"
#include "core/registry/service_registry.h"
#include "features/tafsir_audio/tafsir_access.h"
#include "features/tafsir_audio/tafsir_audio.h"
#include "features/tafsir_audio/tafsir_audio_controller.h"

#include <QtQml/QJSEngine>

namespace sq {

TafsirAccess::TafsirAccess()
{
    follow();
    // The controller is registered at start-up; a test may register it later.
    connect(&ServiceRegistry::global().notifier(), &ServiceRegistryNotifier::registered, this, [this] { follow(); });
}

TafsirAccess* TafsirAccess::create(QQmlEngine*, QJSEngine*)
{
    // Made on first use and never deleted. C++ ownership keeps a JavaScript engine from collecting
    // an object that later calls return again.
    static TafsirAccess* access = new TafsirAccess;
    QJSEngine::setObjectOwnership(access, QJSEngine::CppOwnership);
    return access;
}

void TafsirAccess::follow()
{
    TafsirAudioController* controller = tafsirAudioController();
    // Runs on every service registration, so audio already followed is skipped; connecting again
    // would repeat each changed signal.
    if (!controller || m_followed == &controller->audio())
        return;
    m_followed = &controller->audio();
    connect(&controller->audio(), &TafsirAudio::changed, this, &TafsirAccess::changed);
    emit changed();
}

bool TafsirAccess::shown() const
{
    return tafsirAudioIfShown() != nullptr;
}

void TafsirAccess::tapToListen(QQuickItem* context, int surah, int from, int to)
{
    // An empty function means there is nothing to do for this tap.
    if (const std::function<void()> tap = tafsirTapToListen(context, surah, from, to))
        tap();
}

void TafsirAccess::playFrom(QQuickItem* context, int surah, int ayah)
{
    playTafsirFrom(context, surah, ayah);
}

bool TafsirAccess::openVoicePage(const QString& voiceId)
{
    return openTafsirVoicePage(voiceId);
}

bool TafsirAccess::hasController() const
{
    return tafsirAudioController() != nullptr;
}

void TafsirAccess::pickVoice(const QString& voiceId)
{
    if (TafsirAudioController* controller = tafsirAudioController()) {
        Haptics::selectionClick();
        controller->setVoice(voiceId);
    }
}

QString TafsirAccess::ayahsLabel(int first, int last) const
{
    return tafsirAyahsLabel(first, last);
}

} // namespace sq
