/*
 * Turns database rows into typed records. Each record reads its columns through small checking
 * helpers, which throw on the first value that is missing or of the wrong type, so a record is
 * either built whole or not at all. Columns that may be null are tested for null before the strict
 * check.
 */
#include "data/quran/quran_models.h"

#include "data/quran/quran_repository.h"

#include "core/database/sql_row.h"

namespace sq {

namespace {

[[noreturn]] void wrongType(const SqlRow& row, QStringView column, const char* expected)
{
    throw QuranRowError(QStringLiteral("%1: expected %2, got %3")
                            .arg(column, QLatin1StringView(expected), row.value(column).typeName()
                                     ? QString::fromLatin1(row.value(column).typeName())
                                     : QStringLiteral("null")));
}

int requireInt(const SqlRow& row, QStringView column)
{
    const std::optional<qint64> v = row.integer(column);
    // The column is read as 64 bits, so a value outside the range of int is reported here instead
    // of being changed by the cast below.
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
        wrongType(row, column, "an integer");
    return int(*v);
}

QString requireText(const SqlRow& row, QStringView column)
{
    const std::optional<QString> v = row.text(column);
    if (!v)
        wrongType(row, column, "a text");
    return *v;
}

std::optional<int> optionalInt(const SqlRow& row, QStringView column)
{
    // Only null gives an empty result; a value of another type still throws through requireInt.
    if (row.isNull(column))
        return std::nullopt;
    return requireInt(row, column);
}

} // namespace

QString surahNameAsPrinted(int number, const QString& name)
{
    // Only a final U+064A is replaced, so a name that already ends in U+0649 passes unchanged.
    if (number == 42 && name.endsWith(QChar(0x064A)))
        return name.left(name.size() - 1) + QChar(0x0649);
    return name;
}

VerseModel VerseModel::fromMap(const SqlRow& row)
{
    VerseModel verse;
    verse.surahNum = requireInt(row, u"surah_num");
    verse.ayahNum = requireInt(row, u"ayah_num");
    verse.textAr = requireText(row, u"text_ar");
    verse.kfgqpcPage = optionalInt(row, u"kfgqpc_page");
    optionalInt(row, u"line_start");
    optionalInt(row, u"line_end");
    return verse;
}

SurahModel SurahModel::fromMap(const SqlRow& row)
{
    SurahModel surah;
    surah.num = requireInt(row, u"num");
    // The number must be read before the name, because the spelling depends on it.
    surah.nameAr = surahNameAsPrinted(surah.num, requireText(row, u"name_ar"));
    surah.nameEn = requireText(row, u"name_en");
    surah.ayahCount = requireInt(row, u"ayah_count");
    surah.revelationType = row.isNull(u"revelation_type") ? QStringLiteral("M") : requireText(row, u"revelation_type");
    return surah;
}

JuzStartRow JuzStartRow::fromMap(const SqlRow& row)
{
    return {requireInt(row, u"num"), requireInt(row, u"surah_num"), requireInt(row, u"ayah_num")};
}

} // namespace sq
