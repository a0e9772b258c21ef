#include "features/quran/reader/stand_ins/ayah_action_services.h"

#include "core/platform/debug_log.h"
#include "packages/quran_audio/quran_audio_error.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include <stdexcept>

namespace sq {

namespace {

int& markSheets()
{
    static int count = 0;
    return count;
}

QList<SystemShareSheet::Shared>& shares()
{
    static QList<SystemShareSheet::Shared> list;
    return list;
}

std::function<void(const QString&)>& clipboardSink()
{
    static std::function<void(const QString&)> sink;
    return sink;
}

QList<AyahRecitationCalls::Call>& calls()
{
    static QList<AyahRecitationCalls::Call> list;
    return list;
}

std::function<QFuture<void>(const AyahRecitationCalls::Call&)>& callAnswer()
{
    static std::function<QFuture<void>(const AyahRecitationCalls::Call&)> answer;
    return answer;
}

QFuture<void> answerCall(AyahRecitationCalls::Call call)
{
    calls().append(call);
    if (callAnswer())
        return callAnswer()(call);
    return QtFuture::makeExceptionalFuture(
        std::make_exception_ptr(QuranAudioException(AyahRecitationCalls::unavailableMessage())));
}

} // namespace

QFuture<bool> AyahMarkSheet::show(QQuickItem*, int, int, const QString&, const QString&)
{
    ++markSheets();
    return QtFuture::makeReadyFuture(false);
}

int AyahMarkSheet::shown()
{
    return markSheets();
}

QFuture<std::optional<ShareChoice>> AyahShareMenu::show(QQuickItem*, std::optional<QRectF>)
{
    return QtFuture::makeReadyFuture(std::optional(ShareChoice::Text));
}

QFuture<void> SystemShareSheet::shareText(const QString& text, std::optional<QRectF> anchor)
{
    shares().append({text, anchor});
    debugLog(QStringLiteral("[MushafReader] "), QStringLiteral("share sheet: %1 characters").arg(text.size()));
    return QtFuture::makeReadyFuture();
}

const QList<SystemShareSheet::Shared>& SystemShareSheet::sharedForTesting()
{
    return shares();
}

void SystemShareSheet::resetForTesting()
{
    shares().clear();
}

QFuture<bool> AyahCardExport::ayahSubject(int, int, const QString&)
{
    return QtFuture::makeExceptionalFuture<bool>(std::make_exception_ptr(std::runtime_error("page export not built")));
}

void ClipboardPort::setText(const QString& text)
{
    if (clipboardSink()) {
        clipboardSink()(text);
        return;
    }
    if (QGuiApplication::clipboard())
        QGuiApplication::clipboard()->setText(text);
}

void ClipboardPort::install(std::function<void(const QString&)> sink)
{
    clipboardSink() = std::move(sink);
}

QFuture<void> AyahRecitationCalls::playFromAyah(int surah, int ayah, int eachAyahRepeat, int gapSeconds)
{
    return answerCall({QStringLiteral("playFromAyah"), {surah, ayah, eachAyahRepeat, gapSeconds}});
}

QFuture<void> AyahRecitationCalls::setReciter(const QString& id)
{
    Q_UNUSED(id);
    return answerCall({QStringLiteral("setReciter"), {}});
}

const QList<AyahRecitationCalls::Call>& AyahRecitationCalls::callsForTesting()
{
    return calls();
}

void AyahRecitationCalls::install(std::function<QFuture<void>(const Call&)> answer)
{
    calls().clear();
    callAnswer() = std::move(answer);
}

} // namespace sq
