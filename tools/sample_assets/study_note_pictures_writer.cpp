// The pictures the sample study notes name, served by the sample server's content service
// under "vererivoru/notes/" as the note views fetch them: WebP (lossless, so equal input
// gives equal bytes), each drawn with the sample label, the place of its note's ayah in Hafs
// numbering and the ayah's first words.

#include "tools/sample_assets/served_tree.h"
#include "tools/sample_assets/study_sample_text.h"

#include <QtCore/QBuffer>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QImageWriter>
#include <QtGui/QPainter>
#include <QtGui/QTextOption>

#include <stdexcept>

namespace sq::sample_assets {

using namespace Qt::StringLiterals;

namespace {

constexpr QSize kPictureSize(480, 270);

QByteArray drawPicture(const QString& family, const StudyNotePicture& picture)
{
    QImage image(kPictureSize, QImage::Format_RGB32);
    image.fill(QColor(0xF4, 0xEE, 0xE0));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(QPen(QColor(0x8A, 0x6D, 0x3B), 4));
    painter.drawRoundedRect(QRectF(8, 8, kPictureSize.width() - 16, kPictureSize.height() - 16), 18, 18);
    QFont font(family);
    font.setPixelSize(54);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0x5B, 0x43, 0x1F));
    painter.drawText(QRectF(20, 24, kPictureSize.width() - 40, 80), Qt::AlignCenter, kSampleField);
    font.setPixelSize(30);
    font.setBold(false);
    painter.setFont(font);
    painter.drawText(QRectF(20, 110, kPictureSize.width() - 40, 44), Qt::AlignCenter,
                     QString::number(picture.surah) + u':' + QString::number(picture.ayah));
    font.setPixelSize(24);
    painter.setFont(font);
    const QStringList words = picture.words.split(u' ', Qt::SkipEmptyParts).mid(0, 5);
    QTextOption option(Qt::AlignCenter);
    option.setTextDirection(Qt::RightToLeft);
    option.setWrapMode(QTextOption::WordWrap);
    painter.drawText(QRectF(24, 160, kPictureSize.width() - 48, 90), quotedAyah(words.join(u' ')), option);
    painter.end();

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "webp");
    writer.setQuality(100); // lossless
    if (!writer.write(image))
        throw std::runtime_error("note pictures: cannot write WebP: " + writer.errorString().toStdString());
    return bytes;
}

} // namespace

void writeStudyNotePictures(AssetBuild& build, const OutputFolder& out)
{
    const QString family = sampleNaskhFamily(build);
    for (const StudyNotePicture& picture : studyNotePictures(build))
        out.write(servedPath(kContentService, u"vererivoru/notes/"_s + picture.file), drawPicture(family, picture));
}

} // namespace sq::sample_assets
