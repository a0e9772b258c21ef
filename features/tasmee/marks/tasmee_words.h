#pragma once

// An ayah's word list, the frame every flagged word position of a sitting refers to: the
// ayah's text without its number (Arabic-Indic and extended Arabic-Indic digits), split on
// white space. A sign standing alone, such as "۞", keeps its position.

#include <QtCore/QFuture>
#include <QtCore/QStringList>

namespace sq {

QStringList tasmeeSplitAyah(const QString& text);

// The registered QuranRepository's text of the ayah, split; an empty list without a
// repository, for an ayah it lacks, or on any error. Answers on the UI thread.
QFuture<QStringList> tasmeeAyahWords(int surah, int ayah);

} // namespace sq
