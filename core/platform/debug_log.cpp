/*
 * Streams prefix and message through qDebug without added quotes or spaces.
 */
#include "core/platform/debug_log.h"

#include <QtCore/QDebug>

namespace sq {

void debugLog(QStringView prefix, const QString& message)
{
    qDebug().noquote().nospace() << prefix << message;
}

} // namespace sq
