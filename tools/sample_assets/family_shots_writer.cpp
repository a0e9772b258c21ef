// This system's four product screenshots on the family apps' page, served by the sample
// server's web host under "apps/sadafiyyah-quran/<n>.webp" as the product page asks for them:
// pages 1, 2, 50 and 602 of our own page art on the reader's paper, in a phone-shaped frame
// (6 : 13, the page's thumbnails), each marked with the sample label. Lossless WebP, so equal
// input gives equal bytes.

#include "tools/sample_assets/asset_build.h"
#include "tools/sample_assets/page_document.h"
#include "tools/sample_assets/page_preview.h"
#include "tools/sample_assets/served_tree.h"

#include <QtCore/QBuffer>
#include <QtGui/QFont>
#include <QtGui/QFontDatabase>
#include <QtGui/QImage>
#include <QtGui/QImageWriter>
#include <QtGui/QPainter>

#include <stdexcept>

namespace sq::sample_assets {

using namespace Qt::StringLiterals;

namespace {

constexpr QSize kShotSize(540, 1170);
constexpr int kShotPages[] = {1, 2, 50, 602};

QString labelFamily(const AssetBuild& build)
{
    for (const QString& file : build.sources.notoFonts) {
        const int id = QFontDatabase::addApplicationFont(file);
        if (id >= 0 && !QFontDatabase::applicationFontFamilies(id).isEmpty())
            return QFontDatabase::applicationFontFamilies(id).first();
    }
    throw std::runtime_error("family shots: no Naskh font to draw the label with");
}

QImage drawShot(const QImage& page, const QString& family, int number)
{
    QImage shot(kShotSize, QImage::Format_RGB32);
    const QColor paper(0xFB, 0xF6, 0xEA);
    const QColor ink(0x5B, 0x43, 0x1F);
    shot.fill(paper);
    QPainter painter(&shot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // The page, as wide as the frame less its margins, centred under the label.
    const int margin = 24;
    const QImage scaled = page.scaledToWidth(kShotSize.width() - 2 * margin, Qt::SmoothTransformation);
    const int top = 150 + (kShotSize.height() - 150 - 110 - scaled.height()) / 2;
    painter.drawImage(QPoint(margin, top), scaled);

    QFont font(family);
    font.setPixelSize(60);
    font.setBold(true);
    painter.setFont(font);
    const QRectF pill(kShotSize.width() / 2.0 - 120, 40, 240, 84);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x8A, 0x6D, 0x2F));
    painter.drawRoundedRect(pill, 42, 42);
    painter.setPen(Qt::white);
    painter.drawText(pill, Qt::AlignCenter, u"عيّنة"_s);

    font.setPixelSize(30);
    font.setBold(false);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QRectF(0, kShotSize.height() - 100, kShotSize.width(), 60), Qt::AlignCenter,
                     u"صفحة "_s + QString::number(number));
    painter.end();
    return shot;
}

QByteArray webpOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "webp");
    writer.setQuality(100); // lossless
    if (!writer.write(image))
        throw std::runtime_error("family shots: cannot write WebP: " + writer.errorString().toStdString());
    return bytes;
}

} // namespace

void writeFamilyShots(AssetBuild& build, const OutputFolder& out)
{
    const QString family = labelFamily(build);
    int n = 0;
    for (const int number : kShotPages) {
        const QImage page = renderPagePreview(pageSvg(build.layout, build.layout.pages.at(number - 1)), kShotSize.width());
        if (page.isNull())
            throw std::runtime_error("family shots: page " + std::to_string(number) + " was not drawn");
        out.write(servedPath(kFamilyWebService, u"apps/sadafiyyah-quran/%1.webp"_s.arg(++n)),
                  webpOf(drawShot(page, family, number)));
    }
}

} // namespace sq::sample_assets
