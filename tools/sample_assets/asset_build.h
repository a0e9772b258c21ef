#pragma once

#include "tools/sample_assets/divisions.h"
#include "tools/sample_assets/glyph_shaper.h"
#include "tools/sample_assets/mark_settling.h"
#include "tools/sample_assets/output_folder.h"
#include "tools/sample_assets/page_layout.h"
#include "tools/sample_assets/qalun_text.h"
#include "tools/sample_assets/sources.h"

#include <QtCore/QList>
#include <QtGui/QImage>

#include <memory>

namespace sq::sample_assets {

// Everything the writers share: the sources, the Qalun text with its divisions and the
// typeset pages. Built once per run; writers read it and write their own assets.
struct AssetBuild
{
    SourcePaths sources;
    QList<HafsSurah> hafs;
    RiwayaLists qalunLists;
    RiwayaLists hafsLists;
    QalunText text;
    Divisions divisions;
    std::unique_ptr<GlyphShaper> shaper; // the Quran text font; used on the main thread only
    MushafLayout layout;
    MarkSettling settling; // how the marks were settled after typesetting

    // Reads the sources, typesets the pages and settles their marks. Throws std::runtime_error on bad input.
    static std::unique_ptr<AssetBuild> make(const SourcePaths& sources);
};

// One writer a group of assets. Writers run one after the other on the main thread; a
// writer may spread its own work over threads.
struct AssetWriter
{
    const char* name;
    void (*write)(AssetBuild& build, const OutputFolder& out);
};

// Every writer, in the order they run.
const QList<AssetWriter>& assetWriters();

void writeQuranDatabase(AssetBuild& build, const OutputFolder& out);
void writeThumunTable(AssetBuild& build, const OutputFolder& out);
void writeLibyaPrayerTimes(AssetBuild& build, const OutputFolder& out);
void writePageArt(AssetBuild& build, const OutputFolder& out);
void writePrecompiledPages(AssetBuild& build, const OutputFolder& out);
void writeAyahRegions(AssetBuild& build, const OutputFolder& out);
void writePrintLabels(AssetBuild& build, const OutputFolder& out);
void writeLayoutRecord(AssetBuild& build, const OutputFolder& out);
void writeFontsAndLicences(AssetBuild& build, const OutputFolder& out);
void writeSampleRecitations(AssetBuild& build, const OutputFolder& out);
void writeSampleTafsir(AssetBuild& build, const OutputFolder& out);
void writeSampleVoice(AssetBuild& build, const OutputFolder& out);
void writeSampleServerServices(AssetBuild& build, const OutputFolder& out);
void writeWordAsset(AssetBuild& build, const OutputFolder& out);
void writePrintedBaselines(AssetBuild& build, const OutputFolder& out);
void writeReciterPortraits(AssetBuild& build, const OutputFolder& out);
void writeFamilyAppIcons(AssetBuild& build, const OutputFolder& out);
void writeFamilyShots(AssetBuild& build, const OutputFolder& out);
void writeCardBackgrounds(AssetBuild& build, const OutputFolder& out);
void writeFullPagePlacement(AssetBuild& build, const OutputFolder& out);
void writeFullPageFrames(AssetBuild& build, const OutputFolder& out);
void writeStudyDatabases(AssetBuild& build, const OutputFolder& out);
void writeStudyAssets(AssetBuild& build, const OutputFolder& out);
void writeStudyNotePictures(AssetBuild& build, const OutputFolder& out);
void writeTafsirLibrary(AssetBuild& build, const OutputFolder& out);
void writeRasmSample(AssetBuild& build, const OutputFolder& out);
void writeCorpusDatabase(AssetBuild& build, const OutputFolder& out);
void writeSignedPagePatch(AssetBuild& build, const OutputFolder& out);
void writeWordInfoPack(AssetBuild& build, const OutputFolder& out);
void writeBookPack(AssetBuild& build, const OutputFolder& out);
void writeSayingsPack(AssetBuild& build, const OutputFolder& out);
void writeSampleSupportFiles(AssetBuild& build, const OutputFolder& out);
void writeEncyclopediaSample(AssetBuild& build, const OutputFolder& out);
// The family of the Naskh book font the pictures are drawn in, loaded once; throws
// std::runtime_error when none of the fonts loads.
QString sampleNaskhFamily(const AssetBuild& build);
void writeEndowmentBookSamples(AssetBuild& build, const OutputFolder& out);
void writeWhatsNew(AssetBuild& build, const OutputFolder& out);
// The release notes' file of three releases, `currentVersion` ("0.1.0+1") the newest.
QByteArray whatsNewSample(const QString& currentVersion);
// A shipped portrait: a disc of the colour with the letter in the shaper's font, size pixels square.
QImage drawReciterPortrait(GlyphShaper& shaper, const QString& letter, QRgb colour, int size);

// Asset keys.
inline constexpr char kQuranDatabaseKey[] = "assets/data/quran.db";
inline constexpr char kLibyaPrayerTimesKey[] = "assets/data/libya_prayer_times.db";
inline constexpr char kThumunKey[] = "assets/data/quran_thumun.json";
inline constexpr char kAyahRegionsKey[] = "assets/data/mushaf_libya_ayah_regions.json.gz";
inline constexpr char kPrintLabelsKey[] = "assets/mushaf_print/sdq_print_labels.json.gz";
inline constexpr char kCatchwordsKey[] = "assets/mushaf_print/sdq_catchwords.json.gz";
inline constexpr char kWordAssetKey[] = "assets/data/mushaf_libya_words.bin.br";
inline constexpr char kPrintedBaselinesKey[] = "assets/data/mushaf_libya_baselines.bin.gz";
inline constexpr char kLayoutRecordKey[] = "layout/mushaf_libya_layout.json.gz";
// The study databases (each written in its compressed form: key + ".br" or ".gz"), the
// built-in translation and the marker saying the study data is the generated sample.
inline constexpr char kStudyDatabaseKey[] = "assets/data/vererivoru_data.db";
inline constexpr char kIrabDatabaseKey[] = "assets/data/irab_full.db";
inline constexpr char kTranslationKey[] = "assets/data/quran_translation_en.json";
inline constexpr char kStudySampleMarkerKey[] = "assets/data/study_sample.json";
// The corpus database, written Brotli-compressed (key + ".br").
inline constexpr char kCorpusDatabaseKey[] = "assets/data/quran_corpus.db";
QString pageArtKey(int page);
// A page's precompiled drawing stream, packed and gzip-compressed.
QString precompiledPageKey(int page);

} // namespace sq::sample_assets
