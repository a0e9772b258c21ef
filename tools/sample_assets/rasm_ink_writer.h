#pragma once

// The sample cut table of the rasm book's cited words, "assets/data/rasm/reviv_rasm_ink.json":
// each cited word's outline as typeset at one of its places on the sample pages.

#include "tools/sample_assets/asset_build.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace sq::sample_assets {

struct RasmCitedWord
{
    QString ruleId;
    QString text;
    // Where the word is printed (edition numbering, 1-based word); 0 when it is printed nowhere.
    int surah = 0;
    int ayah = 0;
    int word = 0;
};

// One cut per cited word with a place; a word printed nowhere gets none.
void writeRasmInkSample(const AssetBuild& build, const OutputFolder& out, const QList<RasmCitedWord>& words);

} // namespace sq::sample_assets
