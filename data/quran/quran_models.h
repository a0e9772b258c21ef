#pragma once

// The records of the Quran text database: plain immutable values.

#include <QtCore/QMetaType>
#include <QtCore/QString>

#include <optional>

namespace sq {

class SqlRow;

// The name as the print writes it: surah 42's final yeh is an alif maqsura.
QString surahNameAsPrinted(int number, const QString& name);

struct VerseModel
{
    int surahNum = 0;
    int ayahNum = 0;
    QString textAr;
    // The page in the reference numbering of the text database, not a printed page.
    std::optional<int> kfgqpcPage;

    // Throws QuranRowError when a value has another type (line_start and line_end are checked
    // to be integers or null, and not kept).
    static VerseModel fromMap(const SqlRow& row);
    bool operator==(const VerseModel&) const = default;
};

struct SurahModel
{
    int num = 0;
    QString nameAr;
    QString nameEn;
    int ayahCount = 0;
    // "M" for a Makki surah (also when the column is null).
    QString revelationType;

    bool isMakki() const { return revelationType == QLatin1StringView("M"); }
    static SurahModel fromMap(const SqlRow& row);
    bool operator==(const SurahModel&) const = default;
};

// The ayah at which a juz starts.
struct JuzStartRow
{
    int num = 0;
    int surahNum = 0;
    int ayahNum = 0;

    static JuzStartRow fromMap(const SqlRow& row);
    bool operator==(const JuzStartRow&) const = default;
};

} // namespace sq
