#pragma once

// The local calendar day of an instant as "yyyy-MM-dd" (four-digit year, two-digit month and
// day): the one day text of the values that count days (the crash reports sent today, the days
// the application was used), so two of them never disagree about which day it is.

#include <QtCore/QString>

namespace sq {

QString localDayText(qint64 epochMs);

} // namespace sq
