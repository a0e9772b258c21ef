#include "tools/sample_assets/asset_build.h"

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
    return build;
}

const QList<AssetWriter>& assetWriters()
{
    static const QList<AssetWriter> writers = {
        {"quran database", writeQuranDatabase},
        {"thumun table", writeThumunTable},
        {"page art", writePageArt},
        {"precompiled opening pages", writePrecompiledPages},
        {"ayah regions", writeAyahRegions},
        {"print labels", writePrintLabels},
        {"layout record", writeLayoutRecord},
        {"word asset", writeWordAsset},
        {"fonts and licences", writeFontsAndLicences},
        {"sample recitations", writeSampleRecitations},
    };
    return writers;
}

QString pageArtKey(int page)
{
    return QStringLiteral("assets/images/mushaf_libya/pages_svgz/%1.svgz").arg(page, 3, 10, QLatin1Char('0'));
}

QString precompiledPageKey(int page)
{
    return QStringLiteral("assets/images/mushaf_libya/pages_vec/%1.vec.gz").arg(page, 3, 10, QLatin1Char('0'));
}

} // namespace sq::sample_assets
