/*
 * Paints an ayah card in layers and renders it to an image with twice the card's measures.
 * cardColours chooses ink, accent, halo and veil, and cardLayout divides the card into boxes;
 * paintMushafCard then draws ground, header, ayah, mark and caption in that order, the ground
 * first because it covers the whole card. Lengths are fractions of the card's width or height, so
 * the same code serves every shape. Whether there is a photo is decided once from the background
 * image, and the veil exists just in that case. renderMushafCard does the same work on a thread of
 * its own.
 */
#include "packages/mushaf_share/card_renderer.h"

#include "core/async/one_shot_thread.h"
#include "core/theme/app_text_styles.h"
#include "packages/mushaf_share/card_text.h"
#include "packages/mushaf_share/share_backgrounds.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QTextLayout>
#include <QtGui/QTransform>

#include <algorithm>
#include <cmath>

namespace sq {

namespace {

const QColor kPhotoAccent(0xD8, 0xB2, 0x67);

// Undoes the sRGB curve for one component in 0..1, with a straight piece near black. A component
// of 0.5 gives about 0.214.
double channel(double c)
{
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The relative luminance of a colour (sRGB, linearised).
double relativeLuminance(const QColor& colour)
{
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

// A luminance held in the options wins over the catalogue's. With neither there is none, and
// cardColours then picks white ink.
std::optional<double> luminanceOf(const MushafCardOptions& options)
{
    if (options.backgroundLuminance)
        return options.backgroundLuminance;
    if (const ShareBackground* entry = shareBackgroundById(options.backgroundId))
        return entry->luminance;
    return std::nullopt;
}

// The clamp matters for the veil: dim is read from the saved options as it stands, and 1.4 must
// still give a valid, opaque colour.
QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return colour;
}

void paintGround(QPainter& painter, const QImage& background, const MushafCardOptions& options,
                 const MushafInks& inks, QSizeF size, const CardLayout& layout, const CardColours& colours)
{
    const QRectF card(QPointF(0, 0), size);
    // The return has to come before the veil is read below, because cardColours sets no veil for a
    // card on paper.
    if (background.isNull()) {
        painter.fillRect(card, QColor::fromRgb(inks.paper));
        return;
    }
    // Scaled to cover the card, centred and cropped.
    const double cover = std::max(size.width() / background.width(), size.height() / background.height());
    // The larger ratio leaves no edge bare. A 2160 × 1080 picture on a 1080 square has ratios 0.5
    // and 1, so it is drawn at full size from x = -540 and loses 540 at each side.
    const QSizeF drawn(background.width() * cover, background.height() * cover);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRect(card);
    painter.drawImage(QRectF(QPointF((size.width() - drawn.width()) / 2, (size.height() - drawn.height()) / 2), drawn),
                      background);
    painter.restore();
    const QColor veil = *colours.veil;
    const double h = size.height();
    // The foot gradient lies over the even veil, so the two add up. With dim 0.45 the bottom edge
    // gets a further 0.225, which covers 1 - 0.55 · 0.775, about 0.57 of the photo.
    if (options.dim > 0) {
        painter.fillRect(card, withAlpha(veil, options.dim));
        QLinearGradient foot(0, 0.62 * h, 0, h);
        foot.setColorAt(0, withAlpha(veil, 0));
        foot.setColorAt(1, withAlpha(veil, options.dim * 0.5));
        painter.fillRect(QRectF(0, 0.62 * h, size.width(), 0.38 * h), foot);
    }
    // A soft band behind the ayah, drawn even when dim is 0. It reaches 0.08 of the card's height
    // past the text area on both sides, and the fades fill just that overhang.
    const double bandTop = layout.textArea.top() - 0.08 * h;
    const double bandBottom = layout.textArea.bottom() + 0.08 * h;
    const double bandHeight = bandBottom - bandTop;
    if (bandHeight > 0) {
        // The fade's length as a share of the band. On a square card with caption and mark but no
        // header the text area runs from 108 to 815.4, the band is 880.2 high and s is 86.4 /
        // 880.2, about 0.098. A text area without height gives 0.5, where the two inner stops
        // meet.
        const double s = std::clamp(0.08 * h / bandHeight, 0.0, 0.5);
        QLinearGradient band(0, bandTop, 0, bandBottom);
        band.setColorAt(0, withAlpha(veil, 0));
        band.setColorAt(s, withAlpha(veil, 0.28));
        band.setColorAt(1 - s, withAlpha(veil, 0.28));
        band.setColorAt(1, withAlpha(veil, 0));
        painter.fillRect(QRectF(0, bandTop, size.width(), bandHeight), band);
    }
}

// The app's name with its icon at its right, 0.038 W high and 0.03 W above its foot's margin
// (the caption's foot is moved up by both).
void paintMark(QPainter& painter, const MushafCardSubject& subject, QSizeF size, double bottom,
                 const CardColours& colours)
{
    const double w = size.width();
    const QString name = subject.appName.isEmpty() ? QString::fromUtf8(kMushafCardAppName) : subject.appName;
    QTextLayout layout(name, cardFont(AppFonts::kInterface, 0.026 * w, QFont::DemiBold, 0.2), cardTextDevice());
    layOutCardText(layout, w);
    const QTextLine line = layout.lineAt(0);
    const double textWidth = line.naturalTextWidth();
    const double textHeight = line.height();
    const double icon = 0.038 * w;
    const bool hasIcon = !subject.appIcon.isNull();
    // Without an icon the gap is dropped too, so the name alone is centred.
    const double gap = hasIcon ? 0.018 * w : 0;
    const double total = textWidth + (hasIcon ? icon + gap : 0);
    // Name, gap and icon are centred as one group. On a 1080 card a name 200 wide makes a total of
    // 260.48, so the name starts at 409.76 and the icon at 629.2.
    const double x0 = (w - total) / 2;
    const double top = bottom - icon;
    if (hasIcon) {
        const QRectF square(x0 + textWidth + gap, top, icon, icon);
        QPainterPath rounded;
        rounded.addRoundedRect(square, 0.28 * icon, 0.28 * icon);
        const QImage& image = subject.appIcon;
        const double cover = std::max(icon / image.width(), icon / image.height());
        const QSizeF drawn(image.width() * cover, image.height() * cover);
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Intersecting keeps a clip the caller may have set, where the default operation would
        // replace it.
        painter.setClipPath(rounded, Qt::IntersectClip);
        painter.setOpacity(0.85);
        painter.drawImage(QRectF(QPointF(square.center().x() - drawn.width() / 2, square.center().y() - drawn.height() / 2),
                                 drawn),
                          image);
        painter.restore();
    }
    painter.save();
    painter.setPen(withAlpha(colours.ink, 0.5));
    // The line is centred in the layout's width; move it so its ink starts at x0.
    const double lineLeft = line.naturalTextRect().left();
    // The name is centred on the icon's height, which is kept as the row's height even without an
    // icon, so the name stays at the same level either way.
    layout.draw(&painter, QPointF(x0 - lineLeft, top + (icon - textHeight) / 2));
    painter.restore();
}

// The header's colour for a role: on a photo the gold and green take the accent and the rest
// the ink (the tint is left out); on paper each role its palette colour.
std::optional<QColor> headerColour(const MushafCardHeader::Path& path, const MushafInks& inks,
                                   const CardColours& colours, bool photo)
{
    // On a photo the palette's own colours are given up, literal ones included, so that the header
    // follows the ink chosen for the picture.
    if (photo) {
        switch (path.role) {
        case MushafLayerRole::gold:
        case MushafLayerRole::green:
            return colours.accent;
        case MushafLayerRole::tint:
        case MushafLayerRole::background:
            return std::nullopt;
        default:
            return colours.ink;
        }
    }
    switch (path.role) {
    case MushafLayerRole::gold:
        return colours.accent;
    case MushafLayerRole::ornament:
        return QColor::fromRgb(inks.ornament);
    case MushafLayerRole::green:
        return QColor::fromRgb(inks.green);
    case MushafLayerRole::text:
        return colours.ink;
    case MushafLayerRole::rule:
        return QColor::fromRgb(inks.text);
    case MushafLayerRole::tint: {
        const QColor paper = QColor::fromRgb(inks.paper);
        const QColor gold = QColor::fromRgb(inks.gold);
        // An opaque mix 45 % of the way from paper to gold: a component of 1.0 in the paper and
        // 0.6 in the gold gives 0.82.
        return QColor::fromRgbF(paper.redF() + 0.45f * (gold.redF() - paper.redF()),
                                paper.greenF() + 0.45f * (gold.greenF() - paper.greenF()),
                                paper.blueF() + 0.45f * (gold.blueF() - paper.blueF()));
    }
    case MushafLayerRole::mark:
        return QColor::fromRgb(inks.mark);
    case MushafLayerRole::sajda:
        return QColor::fromRgb(inks.sajda);
    case MushafLayerRole::literal:
        // A literal path without a colour of its own falls back to the ink.
        return path.literal ? QColor::fromRgb(*path.literal) : colours.ink;
    case MushafLayerRole::background:
        return std::nullopt;
    }
    return std::nullopt;
}

// The header's own box laid on the card's with one scale for both axes.
void paintHeader(QPainter& painter, const MushafCardHeader& header, QRectF target, const MushafInks& inks,
                 const CardColours& colours, bool photo)
{
    const double pageWidth = header.pageSize.width();
    const double pageHeight = header.pageSize.height();
    // Written as negated comparisons so that NaN is turned away along with zero and negative
    // sizes, before the division below.
    if (!(header.box.width() > 0) || !(pageWidth > 0) || !(pageHeight > 0))
        return;
    // The box is in fractions of the page and the paths are in page units. A box at 0.1 and 0.8
    // wide on a page 500 wide, drawn 950.4 wide, gives a = 950.4 / 400 = 2.376. The shift then
    // brings the box's left edge, x = 50, onto the target's left edge.
    const double a = target.width() / (header.box.width() * pageWidth);
    QTransform transform(a, 0, 0, a, target.left() - header.box.left() * pageWidth * a,
                         target.top() - header.box.top() * pageHeight * a);
    // The clip is let out by 2 % of the target's height, so outlines that slightly overhang the
    // box are not cut off.
    const double grow = 0.02 * target.height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(target.adjusted(-grow, -grow, grow, grow), Qt::IntersectClip);
    painter.setPen(Qt::NoPen);
    for (const MushafCardHeader::Path& path : header.paths) {
        const std::optional<QColor> colour = headerColour(path, inks, colours, photo);
        if (!colour)
            continue;
        painter.setBrush(*colour);
        painter.drawPath(transform.map(path.path));
    }
    painter.restore();
}

// Draws upward from the given bottom, so a longer caption grows towards the ayah and its last line
// stays put. A blank caption draws nothing, though cardLayout still keeps its room while
// showCaption is set.
void paintCaption(QPainter& painter, const QString& caption, QSizeF size, double bottom, const CardColours& colours)
{
    if (caption.trimmed().isEmpty())
        return;
    const double w = size.width();
    const double fontSize = 0.032 * w;
    const double width = w - 2 * 0.1 * w;
    QTextLayout layout(caption, cardFont(AppFonts::kInterface, fontSize, QFont::Normal, 0.2), cardTextDevice());
    const int lines = layOutCardText(layout, width);
    // A fixed pitch replaces the font's own line heights, with each line centred in its slot. On a
    // 1080 card the pitch is 1.4 · 34.56 = 48.384, so two lines start 96.768 above the bottom.
    const double lineHeight = 1.4 * fontSize;
    for (int i = 0; i < layout.lineCount(); ++i) {
        QTextLine line = layout.lineAt(i);
        line.setPosition(QPointF(0, i * lineHeight + (lineHeight - line.height()) / 2));
    }
    painter.save();
    painter.setPen(withAlpha(colours.ink, 0.72));
    layout.draw(&painter, QPointF((w - width) / 2, bottom - lines * lineHeight));
    painter.restore();
}

} // namespace

// On paper the halo and veil stay unset, and paintGround relies on the veil being set for a photo.
// The photo flag must therefore match the image that gets painted.
CardColours cardColours(const MushafCardOptions& options, const MushafInks& inks, bool photo)
{
    CardColours colours;
    if (photo) {
        const std::optional<double> luminance = luminanceOf(options);
        // An unknown luminance, or one exactly at the limit, keeps the light ink.
        colours.darkInk = luminance && *luminance > kCardDarkInkLuminance;
    } else {
        colours.darkInk = !inks.dark;
    }
    colours.ink = colours.darkInk ? QColor::fromRgb(inks.text) : QColor(Qt::white);
    colours.accent = photo ? kPhotoAccent : QColor::fromRgb(inks.gold);
    if (photo) {
        // Judged from the ink itself rather than from darkInk, because the dark ink is the
        // palette's text colour and the halo has to contrast with whatever that is.
        colours.halo = relativeLuminance(colours.ink) > 0.5 ? QColor(Qt::black) : QColor(Qt::white);
        colours.veil = colours.darkInk ? QColor(Qt::white) : QColor(Qt::black);
    }
    return colours;
}

// Places the header from the top and the mark and caption from the bottom; the ayah gets what is
// left between them.
CardLayout cardLayout(const MushafCardOptions& options, const MushafCardSubject& subject, QSizeF size)
{
    const double w = size.width();
    const double h = size.height();
    const double c = 0.1 * w;
    CardLayout layout;
    const double markBand = options.showMark ? 0.075 * w : 0;
    if (options.showHeader && subject.header && subject.header->aspect() > 0) {
        const double aspect = subject.header->aspect();
        double width = w - 1.2 * c;
        double height = width / aspect;
        // A header too tall at full width is limited by height and narrowed to keep its
        // proportions. At 1080 × 1080 with aspect 4, the width 950.4 would need 237.6, so it
        // becomes 216 high and 864 wide.
        if (height > 0.2 * h) {
            height = 0.2 * h;
            width = aspect * height;
        }
        layout.headerBox = QRectF((w - width) / 2, 0.8 * c, width, height);
    }
    const double top = layout.headerBox ? layout.headerBox->bottom() + 0.5 * c : c;
    // On a 1080 square with caption and mark this is 1080 - 75.6 - 108 - 81 = 815.4. Hidden parts
    // give their room to the ayah: with neither it is 1004.4.
    const double bottom = h - 0.7 * c - (options.showCaption ? c : 0) - markBand;
    // Taking the larger value keeps the height from going negative when header and foot leave no
    // room.
    layout.textArea = QRectF(QPointF(c, top), QPointF(w - c, std::max(top, bottom)));
    layout.markBottom = h - 0.7 * c;
    // The 0.068 is the icon's 0.038 plus the 0.03 of space above it, so it must follow the icon
    // size in paintMark. At 1080 wide the caption ends at 930.96, which leaves room for two lines
    // below a text area ending at 815.4.
    layout.captionBottom = h - 0.7 * c - (options.showMark ? 0.068 * w : 0);
    return layout;
}

void paintMushafCard(QPainter& painter, const QImage& background, const MushafCardOptions& options,
                     const MushafInks& inks, QSizeF size, const MushafCardSubject& subject)
{
    // Taken from the image and not from backgroundId, so a card whose picture is null gets paper
    // colours to match its paper ground.
    const bool photo = !background.isNull();
    const CardColours colours = cardColours(options, inks, photo);
    const CardLayout layout = cardLayout(options, subject, size);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintGround(painter, background, options, inks, size, layout, colours);
    if (layout.headerBox)
        paintHeader(painter, *subject.header, *layout.headerBox, inks, colours, photo);
    paintCardAyah(painter, layout.textArea, subject, options, {colours.ink, colours.accent, colours.halo});
    if (options.showMark)
        paintMark(painter, subject, size, layout.markBottom, colours);
    if (options.showCaption)
        paintCaption(painter, subject.caption, size, layout.captionBottom, colours);
    painter.restore();
}

QImage renderMushafCardNow(const QImage& background, const MushafCardOptions& options, const MushafInks& inks,
                           const MushafCardSubject& subject)
{
    const QSizeF size = mushafCardShapeSize(options.shape);
    // The painter is scaled by two as well, so the drawing code keeps working in card units: a
    // portrait card of 1080 × 1350 becomes 2160 × 2700 pixels. The format has no transparency.
    QImage image(int(2 * size.width()), int(2 * size.height()), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.scale(2, 2);
    paintMushafCard(painter, background, options, inks, size, subject);
    // Painting has to end before the image is handed back, as the painter is still active on it.
    painter.end();
    return image;
}

// The arguments are taken by value and moved or copied into the task, so it does not depend on the
// caller's variables. A null subject yields a null image.
QFuture<QImage> renderMushafCard(QImage background, MushafCardOptions options, MushafInks inks,
                                 MushafCardSubjectPtr subject)
{
    return runInOwnThread(
        QStringLiteral("card render"),
        [background = std::move(background), options, inks, subject = std::move(subject)] {
            return subject ? renderMushafCardNow(background, options, inks, *subject) : QImage();
        });
}

} // namespace sq
