#pragma once

// The texts a listener sees when recitation fails, and which failures are worth retrying.

#include <QtCore/QString>

#include <exception>
#include <optional>

namespace sq::audio_messages {

inline const QString kNetwork = QStringLiteral("تعذر الاتصال بمصدر التلاوة. تحقق من الإنترنت أو نزّل السورة.");
inline const QString kNotFound = QStringLiteral("ملف التلاوة غير موجود في مصدر الصوت الحالي.");
inline const QString kGeneral = QStringLiteral("تعذر تشغيل التلاوة. تحقق من الاتصال أو مصدر الصوت.");
inline const QString kLoadInterrupted = QStringLiteral("انقطع تحميل ملف التلاوة.");
inline const QString kPlayInterrupted = QStringLiteral("انقطع تشغيل ملف التلاوة.");
inline const QString kLocalMissing = QStringLiteral("ملف التلاوة المحلي غير موجود.");
inline const QString kOutdatedNoTimings = QStringLiteral(
    "لا تتوفر توقيتات الآيات لنسختك المحفوظة من هذه السورة: للقارئ تسجيل أحدث يُنزَّل حين يعود الاتصال، وإلى ذلك الحين تُشغَّل السورة كاملة.");
inline const QString kStreamEndedShort = QStringLiteral("انتهى بث السورة قبل آخرها.");
inline const QString kAudioFailed = QStringLiteral("Audio failed");

// Ayah-level recitation: refusals of a command's arguments, and the timing failures.
inline const QString kEachAyahTooLow = QStringLiteral("eachAyah must be at least 2");
inline const QString kRepeatCountTooLow = QStringLiteral("repeatCount must be at least 1");
inline const QString kTimesTooLow = QStringLiteral("times must be at least 1");
inline const QString kNoPassage = QStringLiteral("لا يوجد مقطع للتشغيل.");
inline const QString kPassageEndsBeforeStart = QStringLiteral("نهاية المقطع يجب أن تكون بعد بدايته.");
inline const QString kNoWordTiming = QStringLiteral("لا يتوفر توقيت هذه الكلمة.");
inline const QString kSurahOnlyVoice = QStringLiteral("هذا القارئ يدعم تشغيل السورة فقط ولا تتوفر له توقيتات الآيات.");
inline const QString kAyahTimingsUnavailable = QStringLiteral("تعذر تحميل توقيتات الآيات. تحقق من الاتصال بالإنترنت.");
// The play queue and voice switching.
inline const QString kVoiceGone = QStringLiteral("هذا القارئ لم يعد في القائمة.");
// "<voice> لم يسجّل سورة <surah's name>.", the voice named "هذا القارئ" when it has no name.
QString voiceLacksSurah(const QString& voiceName, int surah);

// "لا تتوفر توقيتات هذه الآية بعد: <surah>:<ayah>".
QString noAyahTiming(int surah, int ayah);

QString localIncomplete(qint64 bytes);

// A recovery given up: the connection message when its reason speaks of the connection,
// else the general one, both naming the place ("عند الآية A من سورة NAME" or "في سورة NAME",
// Western digits).
QString recoveryGivenUp(const QString& reason, std::optional<int> ayah, int surah);

// The player-error text of a failure: player and platform errors by the network pattern,
// then their message or code; an engine exception's own message; then any other error's
// text (a socket failure or failed host lookup, "404", else the general text).
QString playerErrorMessage(const std::exception_ptr& error);

// False only for a platform failure that names the audio session.
bool isTransient(const std::exception_ptr& error);

} // namespace sq::audio_messages
