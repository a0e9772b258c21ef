// assets/fonts: the Quran text font and the families standing in for the interface and book
// families; the sources' licences and an attribution beside the assets.
#include "tools/sample_assets/asset_build.h"

#include <QtCore/QFileInfo>

namespace sq::sample_assets {
namespace {

// Written out unchanged as assets/ATTRIBUTION.txt. The paths in parentheses are relative to
// assets/, so they must change together with the output names used in writeFontsAndLicences.
constexpr char kAttribution[] =
    "Sources of the sample assets\n"
    "\n"
    "- Quran text (Uthmani script, Hafs): the npm package quran-json 3.1.2, licensed under\n"
    "  CC BY-SA 4.0 (licenses/quran-json.LICENSE.txt). The Qalun ayah numbering, the database\n"
    "  texts, the page art, the ayah regions, the labels and the catchwords are adapted from it\n"
    "  and are shared under the same licence.\n"
    "- Reference pages, hizb eighths and sajdas: the npm package quran-meta, MIT licence\n"
    "  (licenses/quran-meta.LICENSE.txt).\n"
    "- Fonts: Amiri Quran (fonts-hosny-amiri), Noto Naskh Arabic and Noto Sans Arabic\n"
    "  (fonts-noto-core), SIL Open Font License 1.1 (fonts/*.copyright).\n"
    "\n"
    "The page art is typeset from the Uthmani Hafs text in the Amiri Quran font; it is not the\n"
    "printed edition's own art.\n";

} // namespace

void writeFontsAndLicences(AssetBuild& build, const OutputFolder& out)
{
    const SourcePaths& sources = build.sources;
    QStringList fonts{sources.amiriQuranFont};
    fonts += sources.notoFonts;
    // Only the file name is kept, so two fonts of the same name from different folders would share
    // one output path.
    for (const QString& font : fonts)
        out.write(QStringLiteral("assets/fonts/") + QFileInfo(font).fileName(), readSourceFile(font));
    for (const QString& licence : sources.fontLicences) {
        // /usr/share/doc/<package>/copyright
        const QString package = QFileInfo(QFileInfo(licence).absolutePath()).fileName();
        out.write(QStringLiteral("assets/fonts/") + package + QStringLiteral(".copyright"), readSourceFile(licence));
    }
    out.write(QStringLiteral("assets/licenses/quran-json.LICENSE.txt"), readSourceFile(sources.quranJsonLicence()));
    out.write(QStringLiteral("assets/licenses/quran-meta.LICENSE.txt"), readSourceFile(sources.quranMetaLicence()));
    // Building the QByteArray from a char pointer stops at the terminating null, which therefore
    // stays out of the file.
    out.write(QStringLiteral("assets/ATTRIBUTION.txt"), QByteArray(kAttribution));
}

} // namespace sq::sample_assets
