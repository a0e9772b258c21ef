#pragma once

// The verses of the sample quran.db that scripts/test builds (SQ_SAMPLE_ASSET_DIR), for the
// tests and benchmarks that run the engine over the real text.

#include <QtCore/QList>
#include <QtCore/QString>

namespace sq::testing {

struct SampleVerse
{
    int surah = 0;
    int ayah = 0;
    QString text; // as stored: the printed ayah with its Arabic-Indic number
};

// The sample database's path under an asset folder (default: SQ_SAMPLE_ASSET_DIR); empty
// when the folder holds none.
QString sampleQuranDatabase(const QString& assetDir = {});
// Every verse in mushaf order; empty when there is no database.
QList<SampleVerse> loadSampleVerses(const QString& assetDir = {});

} // namespace sq::testing
