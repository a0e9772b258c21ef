#pragma once

#include "data/quran/thumun_model.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace sq {

// One mark on the thumun card of a printed page.
struct DivisionMark
{
    std::optional<int> thumn;  // the thumun id
    std::optional<int> hizb;
    std::optional<int> eighth; // 1..8 within the hizb
    QString title;
    // Where the mark's thumun opens.
    std::optional<int> surah;
    std::optional<int> ayah;
    // The printed page the card belongs to.
    int page = 0;
    bool sajda = false;

    // A sajda medallion: "سجدة", no thumun, hizb or eighth.
    static DivisionMark sajdaMark(int page);

    bool operator==(const DivisionMark&) const = default;
};

// "حزب" for the first eighth, "ربع" for the third, fifth and seventh, "ثمن" for the others.
QString divisionEighthTitle(int eighth);

// The eight marks of a hizb: thumun (hizb - 1) * 8 + i for i = 1..8, with the opening of the
// thumun of that id (none when there is none or it has no reference).
QList<DivisionMark> divisionMarksOfHizb(const QList<ThumunModel>& thumuns, int hizb, int page);

} // namespace sq
