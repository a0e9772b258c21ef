// The full-page placement of the built sample assets, read by the reader's own parser: every
// page from 3 on, its body centred by a pure scale and translation, its text block inside the
// body, its side, and a medallion in the outer margin beside the line of each thumun and
// sajda sign the page prints. Skipped when the sample assets have not been built.
#include "features/quran/view/widgets/mushaf/sdq_full_page_art.h"
#include "core/compression/compression.h"
#include "packages/mushaf_share/frame_art.h"
#include "packages/vector_stream/vector_picture.h"
#include "tools/sample_assets/full_page_art.h"
#include "tools/sample_assets/output_folder.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtTest/QTest>

using namespace sq;
using namespace sq::sample_assets;

namespace {

QByteArray readAssetBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class SampleFullPageTest : public QObject
{
    Q_OBJECT

    SdqFullPageDataPtr m_table;
    QJsonArray m_layoutPages;
    QString m_dir;

    QByteArray asset(const QString& key) const { return readAssetBytes(m_dir + QLatin1Char('/') + key); }

    // The picture drawn at a tenth of its size on a transparent image.
    static QImage tenth(const VectorPicture& picture)
    {
        QImage image(int(std::ceil(picture.size().width() / 10)), int(std::ceil(picture.size().height() / 10)),
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        picture.paint(painter, QRectF(0, 0, picture.size().width() / 10, picture.size().height() / 10));
        return image;
    }

private slots:
    void initTestCase()
    {
        const QString dir = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
        const QString path = dir + QLatin1Char('/') + QLatin1String(kFullPagePlacementKey);
        if (dir.isEmpty() || !QFile::exists(path))
            QSKIP("sample assets not built: scripts/test builds them and sets SQ_SAMPLE_ASSET_DIR");
        m_dir = dir;
        QString why;
        m_table = SdqFullPageArt::decodePlacement(readAssetBytes(path), &why);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        m_layoutPages = QJsonDocument::fromJson(gunzip(readAssetBytes(dir + QStringLiteral("/layout/mushaf_libya_layout.json.gz"))))
                            .object()
                            .value(QLatin1String("pages"))
                            .toArray();
        QCOMPARE(m_layoutPages.size(), 602);
    }

    void everyPageFromThreeIsPlaced()
    {
        QCOMPARE(m_table->canvas(), QSizeF(5220, 7291));
        QCOMPARE(m_table->placements().size(), 600);
        QVERIFY(!m_table->hasFrame(1) && !m_table->hasFrame(2));
        const QRectF body(QPointF(658, 893.5), QSizeF(3904, 5504));
        for (int page = 3; page <= 602; ++page) {
            const auto p = m_table->placementOf(page);
            QVERIFY2(p, qPrintable(QString::number(page)));
            QCOMPARE(p->odd, page % 2 == 1);
            QCOMPARE(p->matrix, SdqMat3::scaleTranslate(1, 658, 1, 893.5));
            QCOMPARE(p->corners.size(), 4);
            for (const QPointF& c : p->corners)
                QVERIFY(body.contains(c));
            // An axis-aligned block: top-left, top-right, bottom-right, bottom-left.
            QCOMPARE(p->corners[0].y(), p->corners[1].y());
            QCOMPARE(p->corners[1].x(), p->corners[2].x());
        }
        QVERIFY(m_table->textSpan().top > 893.5 && m_table->textSpan().bottom < 893.5 + 5504);
    }

    void medallionsStandBesideTheirLines()
    {
        int thumuns = 0, sajdas = 0, signs = 0;
        for (int page = 3; page <= 602; ++page) {
            const SdqPagePlacement p = *m_table->placementOf(page);
            const QJsonObject layout = m_layoutPages.at(page - 1).toObject();
            const QJsonArray lines = layout.value(QLatin1String("lines")).toArray();
            QList<std::pair<QString, double>> printed; // ayah key and line centre of each sign
            for (const QJsonValue& v : layout.value(QLatin1String("items")).toArray()) {
                const QJsonObject item = v.toObject();
                const QString kind = item.value(QLatin1String("kind")).toString();
                if (kind != QLatin1String("hizb_sign") && kind != QLatin1String("sajda_sign"))
                    continue;
                const int line = item.value(QLatin1String("line")).toInt();
                printed.append({kind + item.value(QLatin1String("ayah")).toString(),
                                lines.at(line).toObject().value(QLatin1String("centre")).toDouble()});
            }
            signs += printed.size();
            QCOMPARE(p.medallions.size(), printed.size());
            for (int k = 0; k < p.medallions.size(); ++k) {
                const SdqMedallion& m = p.medallions[k];
                // In the outer margin, off the body, on the canvas.
                if (p.odd)
                    QVERIFY(m.bounds.left() > 658 + 3904 && m.bounds.right() < 5220);
                else
                    QVERIFY(m.bounds.right() < 658 && m.bounds.left() > 0);
                QVERIFY(m.bounds.contains(m.dot));
                QVERIFY(m.surah && m.ayah && m.label);
                const QString key = QStringLiteral("%1:%2").arg(*m.surah).arg(*m.ayah);
                const auto& [sign, centre] = printed[k];
                QCOMPARE(sign, (m.sajda ? QStringLiteral("sajda_sign") : QStringLiteral("hizb_sign")) + key);
                // Beside its line (a second mark on one line stands below the first).
                const double y = m.bounds.center().y() - 893.5;
                QVERIFY2(y >= centre - 1 && y <= centre + 3 * 260, qPrintable(QStringLiteral("page %1").arg(page)));
                if (m.sajda) {
                    ++sajdas;
                    QVERIFY(!m.thumn);
                } else {
                    ++thumuns;
                    QVERIFY(m.thumn && m.hizb && m.indexInHizb);
                    QCOMPARE(*m.hizb, (*m.thumn + 7) / 8);
                    QCOMPARE(*m.indexInHizb, (*m.thumn - 1) % 8 + 1);
                }
            }
        }
        QCOMPARE(thumuns + sajdas, signs);
        QVERIFY(thumuns > 470);
        QCOMPARE(sajdas, 12);
    }

    void framesSplitAndPrecompileAsTheReaderDoes()
    {
        for (bool odd : {true, false}) {
            const QByteArray compressed = asset(sdqFrameAsset(odd));
            const QString svg = QString::fromUtf8(unbrotli(compressed, 1 << 20));
            // Every colour token, one of them nested, and one the reader does not know.
            for (const SdqFrameToken& token : kSdqFrameTokens)
                QVERIFY2(svg.contains(QStringLiteral("--mushaf-%1,").arg(token.name)), qPrintable(token.name.toString()));
            QVERIFY(svg.contains(QLatin1String("var(--mushaf-ink,var(--mushaf-text,")));
            QVERIFY(svg.contains(QLatin1String("--mushaf-shade,")));
            // The box is the one path that starts in the box window: just outside the body.
            const SdqFrameSplit split = splitSdqFrame(svg);
            QVERIFY(split.box);
            QVERIFY(split.box->contains(QLatin1String("M620.0 859.5")));
            QVERIFY(!splitSdqFrame(split.outer).box);
            // The precompiled streams are the reader's own compile of the parts.
            for (SdqFramePart part : {SdqFramePart::outer, SdqFramePart::box}) {
                const QByteArray stream = gunzip(asset(*sdqPrecompiledFrameAsset(odd, part)));
                QCOMPARE(stream, *compileSdqFrameLayer(compressed, part));
            }
            // Nothing comes within 60 units of the spine edge.
            const QImage outer = tenth(*decodeVectorPicture(*compileSdqFrameLayer(compressed, SdqFramePart::outer)));
            for (int y = 0; y < outer.height(); y += 3) {
                for (int x = 0; x < 6; ++x)
                    QCOMPARE(qAlpha(outer.pixel(odd ? x : outer.width() - 1 - x, y)), 0);
            }
            // The fore-edge half is complete: its band and beads show.
            QVERIFY(qAlpha(outer.pixel(odd ? 509 : 12, 360)) > 0);
        }
    }

    void rosettesStandInTheirMedallions()
    {
        int checked = 0;
        for (int page = 3; page <= 602; page += 7) {
            const QList<SdqMedallion> medallions = m_table->placementOf(page)->medallions;
            const QImage image =
                tenth(*decodeVectorPicture(*compileSdqFrameLayer(asset(sdqMarginAsset(page)), SdqFramePart::whole)));
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if (qAlpha(image.pixel(x, y)) == 0)
                        continue;
                    bool inside = false;
                    for (const SdqMedallion& m : medallions)
                        inside = inside || m.bounds.adjusted(-10, -10, 10, 10).contains(QPointF(x * 10 + 5, y * 10 + 5));
                    QVERIFY2(inside, qPrintable(QStringLiteral("page %1 at %2,%3").arg(page).arg(x).arg(y)));
                }
            }
            for (const SdqMedallion& m : medallions) {
                const QPoint centre = (m.bounds.center() / 10).toPoint();
                QVERIFY(qAlpha(image.pixel(centre + QPoint(6, 0))) > 0);
                ++checked;
            }
        }
        QVERIFY(checked > 40);
    }
};

QTEST_GUILESS_MAIN(SampleFullPageTest)
#include "tst_sample_full_page.moc"
