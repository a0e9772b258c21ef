#pragma once

// What the crash writer writes in its round `generation`, and how the test reads it back: each
// file holds its generation and a body long enough that a kill lands inside a write, and a mix
// of two rounds, or a cut, no longer reads as any round.

#include <QtCore/QByteArray>
#include <QtCore/QEventLoop>
#include <QtCore/QFuture>
#include <QtCore/QFutureWatcher>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace sq::testing {

// The downloaded file: "SQCW <generation> <body length>\n" then the body, each byte a function
// of the generation and its place.
inline QByteArray crashDownloadBytes(qint64 generation)
{
    constexpr int kBody = 384 * 1024;
    QByteArray bytes = QByteArray("SQCW ") + QByteArray::number(generation) + ' ' + QByteArray::number(kBody) + '\n';
    const qsizetype header = bytes.size();
    bytes.resize(header + kBody);
    for (int i = 0; i < kBody; ++i)
        bytes[header + i] = char('a' + (generation * 7 + i / 4096) % 26);
    return bytes;
}

// The generation the file holds whole, or none.
inline std::optional<qint64> crashDownloadGeneration(const QByteArray& bytes)
{
    const qsizetype newline = bytes.indexOf('\n');
    if (!bytes.startsWith("SQCW ") || newline < 0)
        return std::nullopt;
    bool ok = false;
    const qint64 generation = bytes.mid(5, newline - 5).split(' ').value(0).toLongLong(&ok);
    if (!ok || crashDownloadBytes(generation) != bytes)
        return std::nullopt;
    return generation;
}

// The text a preference and a note hold: the generation, then a long tail of its own.
inline QString crashText(qint64 generation)
{
    return QString::number(generation) + QLatin1Char(':') + QString(8 * 1024, QChar(u'ا' + int(generation % 20)));
}

inline std::optional<qint64> crashTextGeneration(const QString& text)
{
    bool ok = false;
    const qint64 generation = text.section(QLatin1Char(':'), 0, 0).toLongLong(&ok);
    if (!ok || text != crashText(generation))
        return std::nullopt;
    return generation;
}

// Runs the event loop until the future is finished: the notes store finishes its work through
// continuations on the calling thread.
template<typename T>
void waitWithEvents(const QFuture<T>& future)
{
    if (future.isFinished())
        return;
    QEventLoop loop;
    QFutureWatcher<T> watcher;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    if (!future.isFinished())
        loop.exec();
}

} // namespace sq::testing
