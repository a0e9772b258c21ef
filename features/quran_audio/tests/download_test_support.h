#pragma once

// What the download controller's tests share: served surah bytes, files put in place, waits
// on futures, a timing chain that answers nothing (download_no_timings.h), and the names of
// statuses for messages.

#include "features/quran_audio/downloads/surah_download_state.h"
#include "features/quran_audio/tests/download_no_timings.h"

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QFuture>
#include <QtCore/QPromise>
#include <QtTest/QtTest>

namespace sq::download_testing {

inline QString named(SurahDownloadStatus status)
{
    return surahDownloadStatusName(status);
}
inline QString named(TimingDownloadStatus status)
{
    return timingDownloadStatusName(status);
}

// An MP3-shaped body (an ID3 head) of `size` bytes, different for every surah.
inline QByteArray surahBytes(int surah, int size = 20000)
{
    QByteArray bytes("ID3");
    bytes.append(QByteArray(size - 3, char('a' + surah % 20)));
    return bytes;
}

inline void putFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

template <class T>
bool settledWithin(const QFuture<T>& future, int ms = 20000)
{
    return QTest::qWaitFor([&future] { return future.isFinished(); }, ms);
}

} // namespace sq::download_testing
