/*
 * Ties each icon to its name and its file stem through one constant table. Going from an icon to
 * text indexes the table by the enumerator's value, while going from a name to an icon searches it
 * row by row. The asset path and the prefixed text are built from those two strings.
 */
#include "core/theme/islamicon.h"

namespace sq {

namespace {

struct Entry
{
    Islamicon icon;
    const char* name;
    const char* stem;
};

// Rows must stand in the order of the enum, because entryOf uses the enumerator's value as the
// index: ayah has value 2 and is the third row. Add a new icon at the same place in both lists.
constexpr Entry kEntries[] = {
    {Islamicon::quranSearch, "quranSearch", "quran-search"},
    {Islamicon::surahPage, "surahPage", "surah-page"},
    {Islamicon::ayah, "ayah", "ayah"},
    {Islamicon::surah, "surah", "surah"},
    {Islamicon::juz, "juz", "juz"},
    {Islamicon::rubElHizb, "rubElHizb", "rub-el-hizb"},
    {Islamicon::tafsir, "tafsir", "tafsir"},
    {Islamicon::islamicLibrary, "islamicLibrary", "islamic-library"},
    {Islamicon::books, "books", "books"},
    {Islamicon::asbabAlNuzul, "asbabAlNuzul", "asbab-al-nuzul"},
    {Islamicon::ayahMeaning, "ayahMeaning", "ayah-meaning"},
    {Islamicon::gharib, "gharib", "gharib"},
    {Islamicon::grammar, "grammar", "grammar"},
    {Islamicon::grammarSukun, "grammarSukun", "grammar-sukun"},
    {Islamicon::tajweed, "tajweed", "tajweed"},
    {Islamicon::ayahRepeat, "ayahRepeat", "ayah-repeat"},
    {Islamicon::hifz, "hifz", "hifz"},
    {Islamicon::biographies, "biographies", "biographies"},
    {Islamicon::islamicLibraryUpright, "islamicLibraryUpright", "islamic-library-upright"},
    {Islamicon::ayahTranslation, "ayahTranslation", "ayah-translation"},
    {Islamicon::fatwa, "fatwa", "fatwa"},
    {Islamicon::quranBookmark, "quranBookmark", "quran-bookmark"},
    {Islamicon::khatm, "khatm", "khatm"},
    {Islamicon::wird, "wird", "wird"},
    {Islamicon::listeningAyah, "listeningAyah", "listening-ayah"},
    {Islamicon::placeOfSajdah, "placeOfSajdah", "place-of-sajdah"},
};

const Entry& entryOf(Islamicon icon)
{
    // The icon must be a declared enumerator; the index is not checked against the table.
    return kEntries[int(icon)];
}

} // namespace

const QList<Islamicon>& allIslamicons()
{
    // Filled once, on the first call; later calls return the same list.
    static const QList<Islamicon> icons = [] {
        QList<Islamicon> list;
        for (const Entry& e : kEntries)
            list.append(e.icon);
        return list;
    }();
    return icons;
}

QString islamiconName(Islamicon icon)
{
    return QString::fromLatin1(entryOf(icon).name);
}

QString islamiconText(Islamicon icon)
{
    return QStringLiteral("Islamicon.") + islamiconName(icon);
}

QString islamiconStem(Islamicon icon)
{
    return QString::fromLatin1(entryOf(icon).stem);
}

QString islamiconAssetPath(Islamicon icon)
{
    // The path has no resource prefix, so a caller reading from Qt resources puts ":/" in front.
    // rubElHizb gives "assets/icons/islamicons/rub-el-hizb.svg".
    return QStringLiteral("assets/icons/islamicons/") + islamiconStem(icon) + QStringLiteral(".svg");
}

std::optional<Islamicon> islamiconFromName(QStringView name)
{
    for (const Entry& e : kEntries) {
        // The whole name must match, case included: "quranSearch" is found, but the stem
        // "quran-search" and an empty name are not.
        if (name == QLatin1String(e.name))
            return e.icon;
    }
    return std::nullopt;
}

} // namespace sq
