#pragma once

// What the killed queue runner of tst_download_kill downloads, known to both sides: three
// surahs of one voice, each with the catalogue identity (length and hash) of its bytes.

#include <QtCore/QByteArray>
#include <QtCore/QCryptographicHash>
#include <QtCore/QRandomGenerator>
#include <QtCore/QString>

namespace sq::testing {

inline const QString kKillVoice = QStringLiteral("kill_voice");
inline constexpr int kKillQueueSurahs[] = {1, 2, 3};
inline constexpr int kKillQueueBytes = 96 * 1024;

// MP3-looking bytes (the ID3 marker first), different for each surah, the same on every call.
inline QByteArray killQueueBody(int surah)
{
    QByteArray bytes(kKillQueueBytes, Qt::Uninitialized);
    QRandomGenerator random(quint32(700 + surah));
    for (char& byte : bytes)
        byte = char(random.bounded(256));
    bytes.replace(0, 3, "ID3");
    return bytes;
}

// The surah-audio hash of the bytes: the first six hexadecimal digits of their MD5.
inline QString killQueueHash(int surah)
{
    return QString::fromLatin1(QCryptographicHash::hash(killQueueBody(surah), QCryptographicHash::Md5).toHex().left(6));
}

} // namespace sq::testing
