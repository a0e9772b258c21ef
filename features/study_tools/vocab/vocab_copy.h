#pragma once

// The vocabulary round's texts built from numbers, every number through formatNumerals.

#include <QtCore/QString>

namespace sq {

namespace VocabCopy {
QString words(int n);
QString progress(int i, int n);
QString score(int known, int n);
QString review(int n);
QString ayahRef(const QString& surahName, int ayah);
QString pageSubtitle(int page);
QString pageDetail(const QString& surahName, int page);
QString juzDetail(int juz);
QString wardSubtitle(const QString& label);
} // namespace VocabCopy

} // namespace sq
