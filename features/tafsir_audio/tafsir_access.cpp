/*
 * Gives other screens free functions over the tafsir controller, so that they need not hold it or
 * check for it themselves. Queries read the engine's current state and let the controller's audio
 * object interpret it against the timings. Starting playback goes through playTafsirFrom, which
 * adds the haptic click and the toast. The one piece of state kept here is the function that
 * pushes the voice page.
 */
#include "features/tafsir_audio/tafsir_access.h"

#include "core/ayah_numbering/ayah_numbering.h"
#include "core/kit/app_toast.h"
#include "core/numerals/numerals.h"
#include "core/platform/haptics.h"
#include "core/registry/service_registry.h"
#include "features/tafsir_audio/tafsir_audio.h"
#include "features/tafsir_audio/tafsir_audio_controller.h"
#include "packages/quran_audio/quran_audio_service.h"

#include <QtCore/QPointer>
#include <QtQuick/QQuickItem>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace sq {

namespace {

// The setter and the reader share this one object. As a function-local static it is built on first
// use, so a call during start-up cannot meet it unbuilt.
std::function<bool(const QString&)>& voicePagePusher()
{
    static std::function<bool(const QString&)> pusher;
    return pusher;
}

} // namespace

// A later call replaces the earlier function, and an empty one makes openTafsirVoicePage return
// false again.
void setTafsirVoicePagePusher(std::function<bool(const QString& route)> pusher)
{
    voicePagePusher() = std::move(pusher);
}

bool openTafsirVoicePage(const QString& voiceId)
{
    const auto& pusher = voicePagePusher();
    // The order of the tests matters: calling an empty std::function throws, and an empty id would
    // push the bare prefix. Otherwise the pusher's own answer is returned.
    return pusher && !voiceId.isEmpty() && pusher(QString::fromUtf16(kTafsirVoiceRoutePrefix) + voiceId);
}

TafsirAudioController* tafsirAudioController()
{
    return ServiceRegistry::global().tryFind<TafsirAudioController>();
}

TafsirAudioController* tafsirAudioIfShown()
{
    TafsirAudioController* controller = tafsirAudioController();
    return controller && controller->audio().catalog().loaded ? controller : nullptr;
}

std::function<void()> tafsirTapToListen(QQuickItem* context, int surah, int from, int to)
{
    if (!tafsirAudioIfShown())
        return {};
    // The closure may run long after it was made, so it holds the item weakly and looks the
    // controller up again at the tap.
    QPointer<QQuickItem> view(context);
    return [view, surah, from, to] {
        TafsirAudioController* controller = tafsirAudioController();
        if (!controller)
            return;
        const std::optional<TafsirNowPlaying> now = controller->audio().nowPlaying(controller->engine().currentState());
        // Two closed ranges overlap when each starts no later than the other ends. With 5..8 held,
        // a tap on 8..10 does nothing (8 <= 8, 10 >= 5), while a tap on 9..10 plays. Without a
        // known passage the tap plays.
        if (now && now->surah == surah && now->fromAyah && now->toAyah && from <= *now->toAyah && to >= *now->fromAyah)
            return;
        playTafsirFrom(view, surah, from);
    };
}

QList<int> tafsirPassageMushafAyahs(int surah, int from, int to)
{
    QList<int> ayahs;
    for (int ayah = from; ayah <= to; ++ayah) {
        // One tafsir ayah can map to several edition ayahs and neighbours can share one, hence the
        // duplicate check. If from is greater than to, the list stays empty.
        for (int edition : qalunAyahNumbersForTafsir(surah, ayah)) {
            if (!ayahs.contains(edition))
                ayahs.append(edition);
        }
    }
    std::sort(ayahs.begin(), ayahs.end());
    return ayahs;
}

std::optional<TafsirHeardPassage> heardTafsirPassage(int surah)
{
    TafsirAudioController* controller = tafsirAudioController();
    if (!controller)
        return std::nullopt;
    const QuranAudioPlaybackState& state = controller->engine().currentState();
    // A state without a surah number also stops here, since an empty optional never equals a
    // number.
    if (!controller->engine().isTafsirVoice(state.voiceId) || state.surahNumber != surah)
        return std::nullopt;
    const std::optional<TafsirNowPlaying> now = controller->audio().nowPlaying(state);
    // The engine's own ayah is the fallback when the position lies in no passage. heardPassage
    // then turns the ayah into the Hafs range, and gives nothing if the timings are not cached.
    const std::optional<int> ayah = now && now->fromAyah ? now->fromAyah : state.ayahNumber;
    if (!ayah)
        return std::nullopt;
    const std::optional<std::pair<int, int>> passage = controller->audio().heardPassage(state.voiceId, surah, *ayah);
    if (!passage)
        return std::nullopt;
    return TafsirHeardPassage{passage->first, passage->second};
}

// The caller gets its own copy, which does not follow the playback; ask again after each
// stateChanged.
std::optional<QuranAudioPlaybackState> tafsirAudioState()
{
    TafsirAudioController* controller = tafsirAudioController();
    return controller ? std::optional<QuranAudioPlaybackState>(controller->engine().currentState()) : std::nullopt;
}

QuranAudioService* tafsirAudioPlayback()
{
    TafsirAudioController* controller = tafsirAudioController();
    return controller ? &controller->engine() : nullptr;
}

std::optional<TafsirNowPlaying> tafsirNowPlaying(const QuranAudioPlaybackState& state)
{
    TafsirAudioController* controller = tafsirAudioController();
    return controller ? controller->audio().nowPlaying(state) : std::nullopt;
}

// The ends are printed in the order given, so the caller passes the smaller first.
QString tafsirAyahsLabel(int first, int last)
{
    if (first == last)
        return u"الآية "_s + formatNumerals(QString::number(first));
    return u"الآيات "_s + formatNumerals(QString::number(first)) + u'\u2013' + formatNumerals(QString::number(last));
}

QFuture<void> playTafsirFrom(QQuickItem* context, int surah, int ayah)
{
    TafsirAudioController* controller = tafsirAudioController();
    if (!controller)
        return QtFuture::makeReadyFuture();
    // The click comes before playback is requested, so it is felt even when the start is refused.
    Haptics::selectionClick();
    QPointer<QQuickItem> view(context);
    return controller->playFromAyah(surah, ayah).then([view](const TafsirAudioController::Message& message) {
        // An empty message means there is nothing to tell. An item can outlive its place on
        // screen, so its window is tested as well as the pointer. If playFromAyah's future fails
        // with an exception, this step is skipped and the returned future carries the exception.
        if (!message || !view || !view->window())
            return;
        ToastRequest request;
        request.message = *message;
        request.icon = 0xF05A;
        request.maxLines = 3;
        AppToast::instance()->show(view, std::move(request));
    });
}

} // namespace sq
