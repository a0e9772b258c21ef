#pragma once

// What the reader hands the surah card and the thumun card of a printed page: what each card
// shows (filled from the page's divisions, the thumun table and the Quran data) and what it
// can do (an absent action is not offered). The openers are in division_card_sheets.h.

#include "data/quran/division_mark.h"
#include "data/quran/quran_models.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <array>
#include <functional>
#include <optional>

namespace sq {

struct SurahCardData
{
    SurahModel surah;
    // The page on which the card was opened.
    int page = 0;
    // The juz in which the surah starts (1 when unknown).
    int startJuz = 1;
};

struct SurahCardActions
{
    std::function<void()> play;
    std::function<void()> recite;
    std::function<void()> tafsir;
    std::function<void()> exportSurah;
};

// The eight eighths of a hizb by position (slot 0: the hizb's start); any may be absent.
using HizbMarks = std::array<std::optional<DivisionMark>, 8>;

// Marks placed in their slot by their position in the hizb; marks without a position 1..8
// are left out (a later one of the same position wins).
HizbMarks hizbMarksByPosition(const QList<DivisionMark>& marks);

struct ThumnCardData
{
    // The tapped mark; no thumun for a mark that is only a sajda place.
    DivisionMark mark;
    HizbMarks hizb;
    std::optional<int> juz;
    // The name of the surah of the mark's ayah.
    std::optional<QString> surahName;
    // The thumun's opening words.
    std::optional<QString> opening;
};

struct ThumnCardActions
{
    std::function<void()> listen;
    std::function<void()> reciteThumn;
    std::function<void()> reciteHizb;
    std::function<void()> tafsir;
    std::function<void(int thumn)> goToThumn;
};

} // namespace sq
