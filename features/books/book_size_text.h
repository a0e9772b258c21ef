#pragma once

#include <QtCore/QString>

namespace sq {

// "12.5 م.ب", "٢٥ م.ب": megabytes of 1048576 bytes, whole from 10 up, one decimal below; the
// digits through the numerals setting, with the Arabic decimal separator among Arabic-Indic
// digits.
QString formatBookSize(qint64 bytes);
QString formatBookSize(qint64 bytes, bool eastern);

} // namespace sq
