// Every sample page through the whole road: read as a document, compiled, decoded in a
// palette, with no format error and no sentinel colour left. Skipped when the sample assets
// have not been built.

#include "core/theme/mushaf_palettes.h"
#include "features/quran/view/widgets/mushaf/libyan_mushaf_svg.h"
#include "features/quran/view/widgets/mushaf/mushaf_page_recolor.h"
#include "packages/mushaf_share/inflate.h"
#include "packages/mushaf_share/page_compile.h"
#include "packages/mushaf_share/svg_document.h"

#include <QtCore/QFile>
#include <QtTest/QTest>

#include <set>

using namespace sq;

// One slot loops over the whole set, and a failed check returns from it, so a run reports the
// first bad page and leaves the later ones unread.
class TestMushafSamplePages : public QObject
{
    Q_OBJECT

private slots:
    void everyPageReadsCompilesAndDecodes()
    {
        // An unset or empty variable falls back to the directory compiled in.
        QString root = qEnvironmentVariable("SQ_ASSET_DIR");
        if (root.isEmpty())
            root = QStringLiteral(SQ_DEFAULT_ASSET_DIR);
        // Only page 1 decides whether to skip. Once it exists, any other missing page is a
        // failure.
        if (!QFile::exists(root + u'/' + mushafPageSvgAsset(1)))
            QSKIP("the sample page art has not been built");
        std::set<QRgb> sentinels;
        for (const MushafPageSentinel& s : kMushafPageSentinels)
            sentinels.insert(s.sentinel);
        const MushafRecolourMap map = mushafRecolourMap(libyanMushafInks(MushafPalettes::defaultLight()));
        int pages = 0;
        for (int p = 1; p <= 602; ++p) {
            QFile file(root + u'/' + mushafPageSvgAsset(p));
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
            const QByteArray svgz = file.readAll();
            // The reader needs the inflated text, while compileMushafPage() below takes the
            // compressed bytes as they are.
            const auto doc = readMushafSvg(QString::fromUtf8(inflatePageBytes(svgz)));
            QVERIFY2(doc, qPrintable(QString("page %1 does not read").arg(p)));
            // The emptiness test must come first, as it guards first(). Paper has to be the first
            // path, since later paths are painted over it.
            QVERIFY2(!doc->paths.isEmpty() && doc->isPaper(doc->paths.first()), qPrintable(QString("page %1 has no paper").arg(p)));
            const auto picture = decodeRecolouredMushafPage(compileMushafPage(svgz, file.fileName()), map);
            QCOMPARE(picture->size(), doc->size);
            // A lower bound: a path may give more than one draw, but fewer draws than paths would
            // mean lost art.
            QVERIFY(picture->drawCount() >= doc->paths.size());
            for (QRgb c : picture->drawnColours())
                QVERIFY2(!sentinels.count(c), qPrintable(QString("page %1 keeps a sentinel").arg(p)));
            // The precompiled page, when built, is read as the stream its art compiles to.
            QFile vec(root + u'/' + mushafPageVecAsset(p));
            // A page without a precompiled file passes; one that has it must match a fresh compile
            // exactly, so stale files fail here.
            if (vec.open(QIODevice::ReadOnly))
                QVERIFY2(runMushafCompileRequest({vec.readAll(), vec.fileName(), true, {}}) == compileMushafPage(svgz, file.fileName()),
                         qPrintable(QString("page %1's precompiled stream differs").arg(p)));
            ++pages;
        }
        QCOMPARE(pages, 602);
    }
};

QTEST_MAIN(TestMushafSamplePages)
#include "tst_mushaf_sample_pages.moc"
