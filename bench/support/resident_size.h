#pragma once

// The resident size of the benchmark's own process.

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QList>

namespace sq::bench {

// In MB (0 where the system does not say).
inline double residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096 / (1024 * 1024) : 0;
}

} // namespace sq::bench
