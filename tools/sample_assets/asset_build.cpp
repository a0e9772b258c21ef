/*
 * Prepares the data that the asset writers share and lists those writers in running order. The
 * build is a chain in which a step reads what earlier ones stored: the Hafs text and the Qalun
 * lists give the Qalun text, that text gives the divisions and, with the shaper, the typeset
 * pages, whose marks are settled last. Small helpers give the writers a font family, cached for
 * the whole process, and the asset keys of single pages.
 */
#include "tools/sample_assets/asset_build.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QFontDatabase>

#include <stdexcept>

namespace sq::sample_assets {

std::unique_ptr<AssetBuild> AssetBuild::make(const SourcePaths& sources)
{
    auto build = std::make_unique<AssetBuild>();
    build->sources = sources;
    build->hafs = readHafsText(sources.quranJson());
    build->qalunLists = readRiwayaLists(sources.quranMetaLists(QStringLiteral("Qalun")));
    build->hafsLists = readRiwayaLists(sources.quranMetaLists(QStringLiteral("Hafs")));
    build->text = buildQalunText(build->hafs, build->qalunLists);
    build->divisions = buildDivisions(build->text, build->qalunLists, build->hafsLists);
    build->shaper = std::make_unique<GlyphShaper>(sources.amiriQuranFont);
    build->layout = typesetMushaf(build->text, *build->shaper);
    // Started before the marks are collected, so the recorded seconds cover the collecting as well
    // as the settling.
    QElapsedTimer settling;
    settling.start();
    QSet<quint32> marks;
    for (const PageLayout& page : build->layout.pages)
        for (const PrintedItem& item : page.items)
            for (const GlyphPlacement& g : item.glyphs)
                if (!marks.contains(g.glyph) && build->shaper->isMark(g.glyph))
                    marks.insert(g.glyph);
    build->settling = settleMarks(build->layout, *build->shaper, marks);
    // Set after the assignment above, which replaces the whole struct and would overwrite an
    // earlier value. Elapsed time is in milliseconds, so 1500 becomes 1.5.
    build->settling.seconds = settling.elapsed() / 1000.0;
    return build;
}

const QList<AssetWriter>& assetWriters()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<AssetWriter> writers = {
        {"quran database", writeQuranDatabase},
        {"thumun table", writeThumunTable},
        {"page art", writePageArt},
        {"precompiled pages", writePrecompiledPages},
        {"ayah regions", writeAyahRegions},
        {"print labels", writePrintLabels},
        {"layout record", writeLayoutRecord},
        {"word asset", writeWordAsset},
        {"printed baselines", writePrintedBaselines},
        {"fonts and licences", writeFontsAndLicences},
        {"sample recitations", writeSampleRecitations},
        {"sample tafsir", writeSampleTafsir},
        {"sample voice", writeSampleVoice},
        {"sample server", writeSampleServerServices},
        {"study databases", writeStudyDatabases},
        {"study assets", writeStudyAssets},
        {"study note pictures", writeStudyNotePictures},
        {"reciter portraits", writeReciterPortraits},
        {"family app icons", writeFamilyAppIcons},
        {"family app screenshots", writeFamilyShots},
        {"card backgrounds", writeCardBackgrounds},
        {"full-page placement", writeFullPagePlacement},
        {"full-page frames", writeFullPageFrames},
        {"tafsir library", writeTafsirLibrary},
        {"prayer timetable", writeLibyaPrayerTimes},
        {"rasm sample", writeRasmSample},
        {"corpus database", writeCorpusDatabase},
        {"signed page patch", writeSignedPagePatch},
        {"word-info pack", writeWordInfoPack},
        {"book pack", writeBookPack},
        {"sayings pack", writeSayingsPack},
        {"support samples", writeSampleSupportFiles},
        {"encyclopedia sample", writeEncyclopediaSample},
        {"endowment book samples", writeEndowmentBookSamples},
        {"release notes", writeWhatsNew},
    };
    return writers;
}

QString sampleNaskhFamily(const AssetBuild& build)
{
    static QString family;
    // The first successful call decides the family for the whole process; later calls return it
    // whatever build they are given. After a failure it is still empty, so the next call tries the
    // fonts again.
    if (family.isEmpty()) {
        for (const QString& file : build.sources.notoFonts) {
            const int id = QFontDatabase::addApplicationFont(file);
            // addApplicationFont returns -1 for a font it cannot load. The loop goes on after a
            // family is found, so the remaining files are registered too, but the first family is
            // kept.
            if (id >= 0 && family.isEmpty())
                family = QFontDatabase::applicationFontFamilies(id).value(0);
        }
        if (family.isEmpty())
            throw std::runtime_error("no Naskh font to draw the sample pictures with");
    }
    return family;
}

// The page number is padded with zeros to three digits: page 7 gives "007.svgz".
QString pageArtKey(int page)
{
    return QStringLiteral("assets/images/mushaf_libya/pages_svgz/%1.svgz").arg(page, 3, 10, QLatin1Char('0'));
}

QString precompiledPageKey(int page)
{
    return QStringLiteral("assets/images/mushaf_libya/pages_vec/%1.vec.gz").arg(page, 3, 10, QLatin1Char('0'));
}

} // namespace sq::sample_assets
