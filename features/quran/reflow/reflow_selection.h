#pragma once

// What the reader has selected, as the reflow view paints it: the ayah whose tray is open,
// the selected words and the picked range (a one-ayah range for the anchor of a range still
// being picked). A value: publishing an equal one repaints nothing.

#include "data/mushaf_words/mushaf_word_asset.h"
#include "features/quran/controller/ayah_range.h"

#include <QtCore/QList>

#include <optional>

namespace sq {

struct ReflowAyah
{
    int surah = 0;
    int ayah = 0;
    bool operator==(const ReflowAyah&) const = default;
};

struct ReflowSelection
{
    std::optional<ReflowAyah> ayah;
    QList<MushafWordKey> words;
    std::optional<AyahRange> range;

    bool isEmpty() const { return !ayah && words.isEmpty() && !range; }
    bool operator==(const ReflowSelection&) const = default;
};

size_t qHash(const ReflowSelection& selection, size_t seed = 0) noexcept;

} // namespace sq
