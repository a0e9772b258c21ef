// sample_assets: builds the sample asset set (text database, thumun table, page art, ayah
// regions, printed labels, fonts) from the pinned sources.
//
//   sample_assets --out <dir> [--sources <node_modules>] [--force]
//   sample_assets --out <dir> --preview <page> <png> [--width <px>]
//   sample_assets --out <dir> --patch-sample <support folder> [--build <version+build>]
#include "tools/sample_assets/asset_build.h"
#include "tools/sample_assets/build_stamp.h"
#include "tools/sample_assets/page_preview.h"
#include "tools/sample_assets/patch_sample.h"

#include <QtCore/QCommandLineParser>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtGui/QGuiApplication>

#include <cstdio>
#include <exception>

using namespace sq::sample_assets;

namespace {

// Works only from page art already built under `outRoot`; it typesets nothing. A missing file and
// a failed render or save each give exit code 1 with their own message.
int preview(const QString& outRoot, int page, const QString& png, int width)
{
    QFile file(OutputFolder(outRoot).pathOf(pageArtKey(page)));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "sample assets: no page art for page %d under %s\n", page, qPrintable(outRoot));
        return 1;
    }
    const QImage image = renderPagePreview(gunzip(file.readAll()), width);
    // QImage picks the image format from the suffix of the path, so a name with an unknown suffix
    // fails here too.
    if (image.isNull() || !image.save(png)) {
        std::fprintf(stderr, "sample assets: cannot render page %d to %s\n", page, qPrintable(png));
        return 1;
    }
    return 0;
}

// Runs in a fixed order: digest, freshness check, typesetting, writers, stamp. Failures in the
// steps it calls are not handled here but reach the catch in main as exceptions.
int build(const QString& outRoot, const SourcePaths& sources, bool force)
{
    QElapsedTimer total;
    total.start();
    // Taken even with `force`, because the stamp at the end records it. The running program's own
    // path goes in beside the source files.
    const QByteArray digest = inputDigest(QCoreApplication::applicationFilePath(), sources.inputFiles());
    if (!force && outputsAreFresh(outRoot, digest)) {
        std::printf("sample assets: up to date in %s\n", qPrintable(outRoot));
        return 0;
    }
    QElapsedTimer step;
    step.start();
    std::unique_ptr<AssetBuild> assets = AssetBuild::make(sources);
    std::printf("sample assets: typeset %d ayahs on %d pages (text size %.2f, surahs %.2f..%.2f) in %.1f s\n",
                assets->text.ayahCount(), int(assets->layout.pages.size()), assets->layout.em,
                assets->layout.smallestTextEm, assets->layout.largestTextEm, step.elapsed() / 1000.0);
    const MarkSettling& settling = assets->settling;
    // `remaining` can hold more descriptions than are useful on one line, so at most three are
    // printed, and the "first" label is left out when there are none. The temporary strings behind
    // qPrintable live until the call returns.
    std::printf("sample assets: marks settled: %d of %d word contours off their line, %d after moving %d marks "
                "(at most %.0f units), %d words sideways (at most %.0f units) and %d words shorter (to %.2f of their "
                "height), %d rounds, in %.1f s%s%s\n",
                settling.offBefore, settling.wordContours, settling.offAfter, settling.movedGlyphs,
                settling.largestMove, settling.shiftedWords, settling.largestShift, settling.squashedWords,
                settling.leastFactor, settling.rounds, settling.seconds,
                settling.remaining.isEmpty() ? "" : "; first: ",
                qPrintable(settling.remaining.mid(0, 3).join(QStringLiteral("; "))));
    const OutputFolder out(outRoot);
    for (const AssetWriter& writer : assetWriters()) {
        // Restarted for each writer so that its line shows its own time, while `total` keeps
        // running over the whole build.
        step.restart();
        writer.write(*assets, out);
        std::printf("sample assets: %s in %.1f s\n", writer.name, step.elapsed() / 1000.0);
    }
    // Comes after the loop because `out` has by then gathered the files written, and because a
    // writer that throws then skips the stamp.
    writeStamp(outRoot, digest, out.written());
    std::printf("sample assets: built %d files in %s in %.1f s\n", int(out.written().size()), qPrintable(outRoot),
                total.elapsed() / 1000.0);
    return 0;
}

} // namespace

// Exit codes: 0 for success, 1 for work that failed, 2 for a missing `--out` or a wrong number of
// preview paths. Of the three modes preview is tested first, then the patch, and a build is what
// remains, so `--preview` given with `--patch-sample` only previews.
int main(int argc, char** argv)
{
    // Shaping needs a GUI application but no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt chooses its platform plugin while this object is constructed, so the variable has to be
    // set before it. The parser and applicationFilePath() also rely on the object existing.
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("Asset folder."), QStringLiteral("dir"));
    const QCommandLineOption sourcesOption(QStringLiteral("sources"),
                                           QStringLiteral("node_modules holding quran-json and quran-meta."),
                                           QStringLiteral("dir"));
    // Has no value name, unlike the other options here, so it is a plain switch and takes no
    // argument.
    const QCommandLineOption forceOption(QStringLiteral("force"), QStringLiteral("Build even when up to date."));
    const QCommandLineOption previewOption(QStringLiteral("preview"),
                                           QStringLiteral("Render the built page art of a page to a PNG."),
                                           QStringLiteral("page"));
    const QCommandLineOption widthOption(QStringLiteral("width"), QStringLiteral("Preview width in pixels."),
                                         QStringLiteral("px"), QStringLiteral("1200"));
    const QCommandLineOption patchOption(QStringLiteral("patch-sample"),
                                         QStringLiteral("Write an active page patch of page 3 (its paper in gold) "
                                                        "into the folder's \"mushaf_patch\", from the built assets."),
                                         QStringLiteral("folder"));
    // The default is fixed when the program is compiled; SQ_APP_BUILD_TEXT must be a string
    // literal for QStringLiteral to accept it.
    const QCommandLineOption buildOption(QStringLiteral("build"), QStringLiteral("The build the patch is for."),
                                         QStringLiteral("version+build"), QStringLiteral(SQ_APP_BUILD_TEXT));
    parser.addOptions({outOption, sourcesOption, forceOption, previewOption, widthOption, patchOption, buildOption});
    parser.addPositionalArgument(QStringLiteral("png"), QStringLiteral("Preview file (with --preview)."));
    // Ends the process itself on `--help`, an unknown option or a missing value, so the code below
    // sees only a command line that parsed.
    parser.process(app);
    if (!parser.isSet(outOption)) {
        std::fprintf(stderr, "sample assets: --out <dir> is required\n");
        return 2;
    }
    try {
        if (parser.isSet(previewOption)) {
            // Exactly one path is accepted: none or two both stop here. The other modes do not
            // look at positional arguments.
            if (parser.positionalArguments().size() != 1) {
                std::fprintf(stderr, "sample assets: --preview <page> needs a PNG path\n");
                return 2;
            }
            return preview(parser.value(outOption), parser.value(previewOption).toInt(),
                           parser.positionalArguments().first(), parser.value(widthOption).toInt());
        }
        if (parser.isSet(patchOption)) {
            // Reads the assets from the `--out` folder, so a build has to have filled it first.
            const QString folder =
                writePatchSample(parser.value(outOption), parser.value(patchOption), parser.value(buildOption));
            std::printf("sample assets: page patch for %s in %s\n", qPrintable(parser.value(buildOption)), qPrintable(folder));
            return 0;
        }
        // `--sources` replaces only the node_modules folder; the other default paths stay as they
        // are.
        SourcePaths sources = SourcePaths::defaults();
        if (parser.isSet(sourcesOption))
            sources.nodeModules = parser.value(sourcesOption);
        return build(parser.value(outOption), sources, parser.isSet(forceOption));
    } catch (const std::exception& e) {
        // Turns an exception from any of the three modes into one line on stderr and a failing
        // exit code, so a calling build script can stop.
        std::fprintf(stderr, "sample assets: %s\n", e.what());
        return 1;
    }
}
