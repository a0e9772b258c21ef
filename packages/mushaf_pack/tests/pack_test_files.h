#pragma once

// Files and futures for the pack room's tests.

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QFuture>
#include <QtTest/QTest>

#include <type_traits>

namespace sq::testing {

inline QByteArray packTestFileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void packTestPutFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(bytes);
}

// The future's value once it has finished, spinning the event loop meanwhile.
template <class T>
T packTestAwait(QFuture<T> f)
{
    if (!QTest::qWaitFor([&] { return f.isFinished(); }, 20000))
        qFatal("a pack test never finished");
    if constexpr (!std::is_void_v<T>)
        return f.result();
    else
        f.waitForFinished();
}

} // namespace sq::testing
