#pragma once

// Checked reads of the study assets' positional JSON: a short row, a value of another type,
// a key that is not "surah:ayah" in decimal, or an index outside its table raises
// StudyFormatError naming what was read; nothing reads past an end.

#include "core/json/json_value.h"
#include "core/platform/error.h"

#include <QtCore/QString>
#include <QtCore/QStringView>

#include <utility>

namespace sq {

SQ_DECLARE_ERROR(StudyFormatError);

// The value as an array (a list row), else StudyFormatError naming `what`.
const JsonArray& studyArray(const JsonValue& value, const char* what);
// Position `index` of a row as an integer / a text / an array.
int studyIntAt(const JsonArray& row, qsizetype index, const char* what);
QString studyTextAt(const JsonArray& row, qsizetype index, const char* what);
const JsonArray& studyArrayAt(const JsonArray& row, qsizetype index, const char* what);
// The text at `index` of a table of texts; an index outside it is a range error.
QString studyTableText(const JsonArray& table, qint64 index, const char* table_name);
// "2:196" as (2, 196): two decimal integers joined by the first ":".
std::pair<int, int> studyAyahKey(QStringView key);
// The key of an ayah as the assets write it: "surah:ayah".
QString studyKeyOf(int surah, int ayah);

} // namespace sq
