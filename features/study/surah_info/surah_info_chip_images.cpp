/*
 * Turns a short text into a small outlined picture and the link markup that shows it. chipHtml
 * packs colour, pixel size and text into an image address; when the engine asks for that address,
 * requestImage unpacks the same three and paints them. Both sides measure with chipSize, so the
 * box in the markup and the picture agree.
 */
#include "features/study/surah_info/surah_info_chip_images.h"

#include "core/theme/app_theme.h"

#include <QtCore/QUrl>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtQml/QQmlEngine>

namespace sq {

using namespace Qt::StringLiterals;

namespace {

constexpr double kScale = 2;
constexpr double kPadX = 7;
constexpr double kPadY = 2;

QFont chipFont(int pixelSize)
{
    QFont font = AppTheme::instance()->current().font;
    font.setPixelSize(std::max(1, pixelSize));
    // A size of 0, which is what an unreadable number in an id becomes, is raised to 1 because a
    // font refuses pixel sizes below that.
    font.setWeight(QFont::Bold);
    return font;
}

} // namespace

SurahInfoChipImages::SurahInfoChipImages()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

void SurahInfoChipImages::installOn(QQmlEngine* engine)
{
    // The engine takes ownership of the provider; the lookup keeps a second call from replacing
    // it.
    if (engine && !engine->imageProvider(QString::fromLatin1(kId)))
        engine->addImageProvider(QString::fromLatin1(kId), new SurahInfoChipImages);
}

QSizeF SurahInfoChipImages::chipSize(const QString& text, int pixelSize)
{
    const QFontMetricsF metrics(chipFont(pixelSize));
    // Rounded up so the text is not cut: an advance of 40.3 gives 54.3 with the padding, so 55.
    return {std::ceil(metrics.horizontalAdvance(text) + 2 * kPadX), std::ceil(metrics.height() + 2 * kPadY)};
}

QString SurahInfoChipImages::chipHtml(const QString& text, int ayah, int pixelSize, const QColor& accent)
{
    const QSizeF size = chipSize(text, pixelSize);
    // The leading # is dropped, since it would start a fragment in the address; requestImage puts
    // it back.
    const QString id = accent.name(QColor::HexArgb).mid(1) + u'/' + QString::number(pixelSize) + u'/'
                     + QString::fromLatin1(QUrl::toPercentEncoding(text));
    return u"<a href=\"ayah:%1\"><img src=\"image://%2/%3\" width=\"%4\" height=\"%5\" style=\"vertical-align: middle\"></a>"_s
        .arg(QString::number(ayah), QString::fromLatin1(kId), id.toHtmlEscaped(), QString::number(size.width()),
             QString::number(size.height()));
}

QImage SurahInfoChipImages::requestImage(const QString& id, QSize* size, const QSize&)
{
    // The first two slashes separate the fields; a text that arrives decoded may hold more, and
    // joining the rest restores them.
    const QStringList parts = id.split(u'/');
    if (parts.size() < 3) {
        if (size)
            *size = {};
        return {};
    }
    const QColor accent(u'#' + parts[0]);
    const int pixelSize = parts[1].toInt();
    // The engine may hand the id over decoded already; decoding again leaves that as it is.
    const QString text = QUrl::fromPercentEncoding(parts.mid(2).join(u'/').toUtf8());
    const QSizeF logical = chipSize(text, pixelSize);
    QImage image((logical * kScale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Set before the painter starts, so that drawing below uses logical units: a 55 × 21 chip
    // fills 110 × 42 pixels.
    image.setDevicePixelRatio(kScale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor outline = accent;
    outline.setAlphaF(accent.alphaF() * 0.35f);
    painter.setPen(QPen(outline, 1));
    painter.setBrush(Qt::NoBrush);
    // The half-unit inset keeps the one-unit outline wholly inside the picture.
    painter.drawRoundedRect(QRectF(QPointF(0.5, 0.5), logical - QSizeF(1, 1)), 7, 7);
    painter.setPen(accent);
    painter.setFont(chipFont(pixelSize));
    painter.drawText(QRectF(QPointF(0, 0), logical), Qt::AlignCenter, text);
    painter.end();
    if (size)
        *size = logical.toSize();
    return image;
}

} // namespace sq
