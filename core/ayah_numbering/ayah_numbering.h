#pragma once

#include <QtCore/QList>

#include <optional>

// Conversions between the edition's Qalun ayah numbering and the Hafs numbering that tafsir,
// translation, word-by-word data and many audio timings use. One Hafs ayah may cover one or
// two Qalun ayahs, and one Qalun ayah one or more Hafs ayahs. Pure functions, no state.
namespace sq {

// The ayahs of a surah in the Hafs count; 0 outside 1..114.
int hafsAyahCount(int surah);

// The Qalun ayahs that cover a Hafs (tafsir) ayah of the surah, in ascending order.
QList<int> qalunAyahNumbersForTafsir(int surah, int hafsAyah);

// The Hafs ayahs that a Qalun ayah of the surah covers.
QList<int> tafsirAyahNumbersForQalun(int surah, int qalunAyah);

// The Hafs ayahs to use for word-by-word data of a Qalun ayah: as tafsirAyahNumbersForQalun,
// except that in surah 1 the basmala (Hafs 1:1) is left out of a list of two or more.
QList<int> wordAyahNumbersForQalun(int surah, int qalunAyah);

// The tafsir ayahs of an ayah selected on the printed page where this print differs from the
// general conversion; nullopt where the general conversion applies.
std::optional<QList<int>> libyanMushafTafsirAyahNumbers(int surah, int qalunAyah);

// The tafsir ayahs of an ayah selected on the printed page: the print's own where it differs,
// else the general conversion; none for an ayah out of range.
QList<int> pageTafsirAyahNumbers(int surah, int qalunAyah);

} // namespace sq
