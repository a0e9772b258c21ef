#pragma once

// The sample surah list of the set-up sheet's test screen and tests: every surah with its
// real ayah count; the Arabic names of the few the screens show, a numbered stand-in for the
// rest.

#include "data/quran/quran_models.h"

#include <QtCore/QList>

namespace sq {

const QList<int>& listeningSampleAyahCounts();
QList<SurahModel> listeningSampleSurahs();

} // namespace sq
