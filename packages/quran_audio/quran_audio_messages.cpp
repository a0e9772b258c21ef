/*
 * Builds the listener-facing texts for failed or missing recitations. playerErrorMessage goes by
 * the exception's type first and falls back to searching its text, while recoveryGivenUp chooses
 * its wording from a reason already put into words. Several choices rest on substrings, so
 * rewording a message can change which branch a later call takes.
 */
#include "packages/quran_audio/quran_audio_messages.h"

#include "core/audio/audio_player.h"
#include "core/platform/error.h"
#include "packages/quran_audio/quran_audio_error.h"
#include "packages/quran_audio/quran_audio_units.h"

#include <QtCore/QRegularExpression>

namespace sq::audio_messages {

namespace {

// Searched for anywhere in the text, ignoring case. Being static, it is compiled once and then
// shared.
const QRegularExpression& networkPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("-1009|-1001|-1003|-1004|-1005|-1018|-1020|offline|internet|network|connection|timed "
                       "out|host|unable to connect|2001|2002|2004"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// The code and message are joined so that one search covers both: a "-1009" code gives kNetwork
// whatever the message says. Otherwise the message is shown, or the code when the message is
// blank.
QString fromCodeAndMessage(const QString& code, const QString& message)
{
    if (networkPattern().match(code + u' ' + message).hasMatch())
        return kNetwork;
    if (!message.trimmed().isEmpty())
        return QStringLiteral("تعذر فتح مصدر التلاوة: ") + message;
    return QStringLiteral("تعذر فتح مصدر التلاوة (") + code + QStringLiteral(").");
}

} // namespace

QString localIncomplete(qint64 bytes)
{
    return QStringLiteral("ملف التلاوة المحلي غير مكتمل (") + QString::number(bytes)
        + QStringLiteral(" بايت). احذف السورة وأعد تنزيلها.");
}

QString noAyahTiming(int surah, int ayah)
{
    return QStringLiteral("لا تتوفر توقيتات هذه الآية بعد: ") + QString::number(surah) + u':' + QString::number(ayah);
}

// Rethrowing is how the type behind an exception_ptr is recovered. Other types are swallowed by
// the last handler and, like a null pointer, go on to the text search after the try block.
QString playerErrorMessage(const std::exception_ptr& error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const AudioPlayerException& e) {
        return fromCodeAndMessage(QString::number(e.code()), e.playerMessage());
    } catch (const AudioPlatformException& e) {
        return fromCodeAndMessage(e.code(), e.platformMessage());
    } catch (const QuranAudioException& e) {
        // These errors already carry their own wording, so it passes through unchanged.
        return e.message();
    } catch (...) {
    }
    const QString text = exceptionText(error);
    // Network signs are looked for before "404", so a text holding both reports the network.
    if (text.contains(QLatin1String("SocketException")) || text.contains(QLatin1String("Failed host lookup")))
        return kNetwork;
    if (text.contains(QLatin1String("404")))
        return kNotFound;
    return kGeneral;
}

// Only a platform error that mentions "session" in its code or message counts as lasting.
// Everything else, a null pointer and unknown types included, is transient. Lowercasing first lets
// "AudioSession" match as well.
bool isTransient(const std::exception_ptr& error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const AudioPlatformException& e) {
        return !(e.code() + u' ' + e.platformMessage()).toLower().contains(QLatin1String("session"));
    } catch (...) {
    }
    return true;
}

QString recoveryGivenUp(const QString& reason, std::optional<int> ayah, int surah)
{
    const QString place = ayah ? QStringLiteral("عند الآية ") + QString::number(*ayah) + QStringLiteral(" من سورة ")
                                     + quranAudioSurahName(surah)
                               : QStringLiteral("في سورة ") + quranAudioSurahName(surah);
    // The Arabic word for "connection" in the reason selects the text that also suggests
    // downloading the surah. Reasons must keep that word to reach this branch.
    if (reason.contains(QStringLiteral("الاتصال")))
        return QStringLiteral("انقطع الاتصال بمصدر التلاوة، فتوقفت ") + place
            + QStringLiteral(". اضغط ▶ للمتابعة من حيث توقفت، أو نزّل السورة للاستماع دون اتصال.");
    return QStringLiteral("تعذر متابعة التلاوة، فتوقفت ") + place + QStringLiteral(". اضغط ▶ للمتابعة من حيث توقفت.");
}

// An empty name is replaced by the Arabic for "this reciter", so the sentence still has a subject.
QString voiceLacksSurah(const QString& voiceName, int surah)
{
    const QString name = voiceName.isEmpty() ? QStringLiteral("هذا القارئ") : voiceName;
    return name + QStringLiteral(" لم يسجّل سورة ") + quranAudioSurahName(surah) + u'.';
}

} // namespace sq::audio_messages
