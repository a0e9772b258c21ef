#pragma once

// Texts of a tafsir voice that several screens show: sizes in megabytes or gigabytes and the
// line that says how much of a voice is on the device. Numbers through the numerals setting.

#include <QtCore/QString>

namespace sq {

// Under 1 GiB: MiB with one decimal under 10 MiB, none from there ("٣٫٢ م.ب", "١٢ م.ب");
// from 1 GiB: GiB with one decimal ("١٫٠ ج.ب").
QString tafsirMegabytes(qint64 bytes);
// "على الجهاز: ٣ سورة", or "يُسمع من الإنترنت" while none is.
QString voiceOnDeviceLine(int downloadedSurahs);

} // namespace sq
