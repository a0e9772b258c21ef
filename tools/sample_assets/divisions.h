#pragma once

#include "tools/sample_assets/qalun_text.h"
#include "tools/sample_assets/sources.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace sq::sample_assets {

// One eighth of a hizb, opening at an ayah of our Qalun numbering.
struct Thumun
{
    int id = 0; // 1..480
    int surah = 0;
    int ayah = 0;
    int referencePage = 0;
    QString name; // the opening words of its ayah

    int hizb() const { return (id + 7) / 8; }
    int quarter() const { return (id + 1) / 2; }
    int juz() const { return (hizb() + 1) / 2; }
    // A naqza spans four hizbs (two juz).
    int naqza() const { return (hizb() + 3) / 4; }
};

struct Divisions
{
    QList<Thumun> thumuns; // in mushaf order

    // The thumun that holds an ayah: the last one opening at or before it.
    const Thumun& thumunOf(int surah, int ayah) const;
    // The juz starts: the opening ayah of the first thumun of each juz.
    QList<std::pair<int, int>> juzStarts() const;
};

// Places the metadata package's Qalun hizb eighths and sajdas on our Qalun ayahs, marks the
// ayahs that open a thumun and the sajda ayahs, and sets every ayah's reference page from the
// Hafs page list. The package numbers 15 surahs differently from our tables; an eighth or a
// sajda there goes to the same ayah number, or the surah's last ayah when ours has fewer.
// Throws std::runtime_error when the eighths do not come out as 480 strictly ascending ayahs.
Divisions buildDivisions(QalunText& text, const RiwayaLists& qalunLists, const RiwayaLists& hafsLists);

} // namespace sq::sample_assets
