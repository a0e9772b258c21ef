#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace sq {

// The Islamic icon set, in declaration order. Each icon's file is
// "assets/icons/islamicons/<stem>.svg", drawn in its current colour.
enum class Islamicon {
    quranSearch,
    surahPage,
    ayah,
    surah,
    juz,
    rubElHizb,
    tafsir,
    islamicLibrary,
    books,
    asbabAlNuzul,
    ayahMeaning,
    gharib,
    grammar,
    grammarSukun,
    tajweed,
    ayahRepeat,
    hifz,
    biographies,
    islamicLibraryUpright,
    ayahTranslation,
    fatwa,
    quranBookmark,
    khatm,
    wird,
    listeningAyah,
    placeOfSajdah,
};

const QList<Islamicon>& allIslamicons();
// The member's name ("quranSearch").
QString islamiconName(Islamicon icon);
// "Islamicon." followed by the name.
QString islamiconText(Islamicon icon);
// The asset stem ("quran-search").
QString islamiconStem(Islamicon icon);
// "assets/icons/islamicons/" + stem + ".svg".
QString islamiconAssetPath(Islamicon icon);
// The member of a name; none for an unknown name.
std::optional<Islamicon> islamiconFromName(QStringView name);

} // namespace sq
