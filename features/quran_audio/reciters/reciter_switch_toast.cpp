/*
 * Turns the outcome of a voice switch into one Arabic sentence and shows it as a toast.
 * showReciterSwitchToast() drives the rest: it looks up a name when one is needed, gets the text,
 * finds the item to show it over and hands a request to AppToast. The two text functions depend on
 * their arguments alone. The one piece of state kept between calls is the replaceable context
 * function behind contextSource().
 */
#include "features/quran_audio/reciters/reciter_switch_toast.h"

#include "core/kit/app_toast.h"
#include "core/registry/service_registry.h"
#include "packages/quran_audio/quran_audio_service.h"
#include "packages/quran_audio/quran_audio_source_provider.h"

#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

namespace sq {

namespace {

// A function-local static is built on first use, and the reference lets the setter assign to it.
// An empty function means the default window search.
std::function<QQuickItem*()>& contextSource()
{
    static std::function<QQuickItem*()> source;
    return source;
}

QQuickItem* shownWindowContent()
{
    // Under a plain QCoreApplication, or with no application at all, the cast gives null and the
    // window list is not asked for.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        auto* quick = qobject_cast<QQuickWindow*>(window);
        if (quick && quick->isExposed())
            return quick->contentItem();
    }
    return nullptr;
}

std::optional<QString> currentVoiceName()
{
    ServiceRegistry& registry = ServiceRegistry::global();
    auto* service = registry.isRegistered<QuranAudioService>() ? registry.tryFind<QuranAudioService>() : nullptr;
    auto* provider = registry.isRegistered<QuranAudioSourceProvider>() ? registry.tryFind<QuranAudioSourceProvider>()
                                                                       : nullptr;
    if (!service || !provider)
        return std::nullopt;
    const std::optional<Recitation> voice = provider->recitationOrNull(service->voiceId());
    // An unknown voice and an absent or empty Arabic name all end as no name, so the sentence
    // takes its nameless form instead of leaving a gap before the full stop.
    return voice && voice->arabicName && !voice->arabicName->isEmpty() ? voice->arabicName : std::nullopt;
}

} // namespace

QString keptReciterSwitchText(const std::optional<QString>& message, const std::optional<QString>& currentVoiceName)
{
    const QString sentence = currentVoiceName
        ? QStringLiteral("تستمر التلاوة بصوت ") + *currentVoiceName + u'.'
        : QStringLiteral("تستمر التلاوة بالصوت السابق.");
    return message ? *message + u' ' + sentence : sentence;
}

std::optional<QString> reciterSwitchToastText(const QuranReciterSwitch& outcome,
                                              const std::optional<QString>& currentVoiceName)
{
    switch (outcome.outcome) {
    case QuranReciterSwitchOutcome::fromSurahStart:
        return QStringLiteral("هذا القارئ لا يدعم التحديد آية بآية، فبدأت السورة من أولها.");
    case QuranReciterSwitchOutcome::kept:
        return keptReciterSwitchText(outcome.message, currentVoiceName);
    default:
        return std::nullopt;
    }
}

void showReciterSwitchToast(const QuranReciterSwitch& outcome)
{
    // The name is looked up only for a kept voice.
    const std::optional<QString> name =
        outcome.outcome == QuranReciterSwitchOutcome::kept ? currentVoiceName() : std::nullopt;
    const std::optional<QString> text = reciterSwitchToastText(outcome, name);
    if (!text)
        return;
    // A set context function decides alone: when it returns null, the window search is not tried
    // as a second choice.
    QQuickItem* context = contextSource() ? contextSource()() : shownWindowContent();
    if (!context || !context->window())
        return;
    ToastRequest request;
    request.message = *text;
    request.icon = 0xF05A; // circle-info
    request.durationMs = kReciterSwitchToastMs;
    AppToast::instance()->show(context, std::move(request));
}

void setReciterSwitchToastContext(std::function<QQuickItem*()> context)
{
    contextSource() = std::move(context);
}

} // namespace sq
