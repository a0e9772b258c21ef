#pragma once

#include <QtCore/QString>

#include <optional>

namespace sq {

class JsonValue;

// A verse reference: surah and ayah.
struct ThumunAyahRef
{
    int surah = 0;
    int ayah = 0;

    // None when the value is missing or null, or either key is missing or null; a key of
    // another type throws JsonFormatError.
    static std::optional<ThumunAyahRef> fromJson(const JsonValue& json);
    bool operator==(const ThumunAyahRef&) const = default;
};

// One eighth of a hizb. id mod 8 gives its place in the hizb: 1 opens it, 3 opens its second
// quarter, 5 its half, 7 its last quarter.
struct ThumunModel
{
    int id = 0;
    // The opening words, vocalised or plain.
    QString name;
    // The name of the surah in which it opens.
    QString surah;
    std::optional<int> surahNumber;
    // The page of the opening in the text database's reference numbering.
    int page = 0;
    int hizb = 0;
    int quarter = 0;
    int juz = 0;
    int naqza = 0;
    std::optional<ThumunAyahRef> openingAyah;

    // "surahNumber" when present, else the number of the surah name when it is one of the
    // spellings the table uses without one. Throws JsonFormatError on a missing required key
    // or a value of another type.
    static ThumunModel fromJson(const JsonValue& json);
    bool operator==(const ThumunModel&) const = default;
};

// The surah of a name the thumun table leaves without a number ("آل عمران", "سبأ", "النبأ",
// "الليل" and their variants), after the table's own fold; none for any other.
std::optional<int> thumunSurahNumberFromName(const QString& name);

} // namespace sq
